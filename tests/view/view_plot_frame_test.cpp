#include "view_engine_fixture.h"

#include "app/program_session.h"
#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "foundation/plot_canvas.h"
#include "foundation/plot_draw_record.h"
#include "plots/plot_record.h"
#include "support/scripted_cas_session.h"

#include <QPainter>
#include <optional>

namespace {

constexpr uint32_t kPlotRed = 0xff0000;

// Keeps what the view hands over to make and draw a plot; the canvas lives only while the call lasts, so the session
// fills the record's area on it in red, to be found on the surface afterwards.
class CPlotRecordingSession : public CScriptedCasSession {
public:
    void NewPlot(CDocObject*, const CPlotDrawRecord&, CPlotRecord& plot, const void*) override {
        plot.SetMustRecompute(0);
        ++m_made;
    }
    void DrawPlot(const CPlotDrawRecord& record, CPlotRecord&, CDocObject* frame, const void* key) override {
        m_key = key;
        m_record = record;
        m_frame = frame;
        if (record.target) {
            const CPlotCanvas::Point corners[] = {{record.left, record.top},
                                                  {record.left + record.width, record.top},
                                                  {record.left + record.width, record.top + record.height},
                                                  {record.left, record.top + record.height}};
            record.target->SetNullPen();
            record.target->SetBrush(kPlotRed);
            record.target->DrawPolygon(corners);
        }
        ++m_calls;
    }

    const void* m_key = nullptr;
    std::optional<CPlotDrawRecord> m_record;
    CDocObject* m_frame = nullptr;
    int m_calls = 0;
    int m_made = 0;
};

bool IsPlotRed(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0xffffff) == kPlotRed;
}

class ViewPlotFrameTest : public EngineViewFixture {
protected:
    void SetUp() override {
        EngineViewFixture::SetUp();
        m_previous = g_CasSession;
        g_CasSession = &m_session;
    }
    void TearDown() override {
        g_CasSession = m_previous;
        EngineViewFixture::TearDown();
    }

    // The area of the size in pixels whose lower left corner is at the pixel point.
    FixRect Area(int x, int y, int width, int height) {
        const int32_t u = m_view->Mapping().GetUnitsPerPixel(ViewKey());
        return FixRect{x * u, (y + height) * u, (x + width) * u, y * u};
    }
    bool Draw(const FixRect& area) {
        return m_view->GetOutputDevice()->DrawPlotFrame(ViewKey(), area, m_plot, &m_frame);
    }

    CPlotRecordingSession m_session;
    CCasSession* m_previous = nullptr;
    CDocObject m_frame{GEOSPACE, 0};
    CPlotRecord m_plot{nullptr, nullptr, nullptr, nullptr};
};

// The record gives the frame's area on the view's image in its pixels (y downward), its corner again as the second
// point, the picture flag, zoom 100, one canvas over the view's image as both contexts and the document. The plot
// is made first while the record asks for it, and only then.
TEST_F(ViewPlotFrameTest, TheSessionDrawsAVisibleFrameIntoThePainterOfTheViewsImage) {
    // The lower left corner 24 pixels from the left and 48 above the client area's bottom.
    ASSERT_TRUE(Draw(Area(24, 48, 120, 60)));
    ASSERT_EQ(m_session.m_calls, 1);
    EXPECT_EQ(m_session.m_made, 1);
    ASSERT_TRUE(m_session.m_record);
    const CPlotDrawRecord& record = *m_session.m_record;
    const int top = m_view->GetClientRect().bottom - 48 - 60;
    EXPECT_EQ(record.left, 24);
    EXPECT_EQ(record.top, top);
    EXPECT_EQ(record.width, 120);
    EXPECT_EQ(record.height, 60);
    EXPECT_EQ(record.secondX, record.left);
    EXPECT_EQ(record.secondY, record.top);
    EXPECT_EQ(record.flags, int{CPlotDrawRecord::FLAG_PICTURE});
    EXPECT_EQ(record.zoom, 100);
    EXPECT_EQ(record.attribute, record.target);
    EXPECT_TRUE(IsPlotRed(m_view->GetBackingImage(), 24 + 60, top + 30));
    EXPECT_EQ(record.host, m_view->GetDocumentEngine());
    EXPECT_EQ(m_session.m_key, ViewKey());
    EXPECT_EQ(m_session.m_frame, &m_frame);
    ASSERT_TRUE(Draw(Area(24, 48, 120, 60)));
    EXPECT_EQ(m_session.m_calls, 2);
    EXPECT_EQ(m_session.m_made, 1);
    // A plot the engine could not make is not asked for again.
    m_plot.SetMustRecompute(1);
    m_plot.SetState(CPlotRecord::STATE_UNPLOTTABLE);
    ASSERT_TRUE(Draw(Area(24, 48, 120, 60)));
    EXPECT_EQ(m_session.m_made, 1);
}

// On the zoomed screen the plot is measured in the image's pixels, which show the zoom, and drawn 1:1 on them.
TEST_F(ViewPlotFrameTest, OnAZoomedScreenThePlotIsMeasuredInTheImagesPixels) {
    m_view->SetZoom(200);
    ASSERT_EQ(m_view->Mapping().GetUnitsPerPixel(ViewKey()), 6);
    ASSERT_TRUE(Draw(Area(10, 20, 100, 50)));
    ASSERT_TRUE(m_session.m_record);
    EXPECT_EQ(m_session.m_record->zoom, 100);
    EXPECT_EQ(m_session.m_record->left, 10);
    EXPECT_EQ(m_session.m_record->width, 100);
}

// A frame below the view's area or left of it is not drawn, and the session is not asked.
TEST_F(ViewPlotFrameTest, AFrameOutsideTheAreaIsNotDrawn) {
    for (const FixRect& area : {Area(0, -31, 40, 30), Area(-41, 10, 40, 30)})
        EXPECT_FALSE(Draw(area));
    EXPECT_EQ(m_session.m_calls, 0);
}

// A picture lends its own context to the drawing (its painter over the picture's image or drawing, mapped at 100 per
// cent): the plot goes onto a canvas over the picture's painter at zoom 100, whatever the screen shows.
TEST_F(ViewPlotFrameTest, APictureDrawsThePlotIntoItsOwnPainterAtFullSize) {
    m_view->SetZoom(200);
    QImage picture(300, 200, QImage::Format_RGB32);
    QPainter painter(&picture);
    CViewDeviceContext lent(&painter, picture.size(), false);
    lent.SetDpi(m_view->logicalDpiX(), m_view->logicalDpiY());
    m_view->BeginDrawing(ViewKey(), &lent);
    m_view->Mapping().SetMapping(ViewKey(), 100, false, nullptr, 0, nullptr);
    EXPECT_TRUE(Draw(Area(10, 150, 100, 50)));
    m_view->EndDrawing(ViewKey(), &lent);
    ASSERT_TRUE(m_session.m_record);
    painter.end();
    EXPECT_EQ(m_session.m_record->zoom, 100);
    EXPECT_EQ(m_session.m_record->left, 10);
    EXPECT_EQ(m_session.m_record->width, 100);
    EXPECT_TRUE(IsPlotRed(picture, 60, m_session.m_record->top + 25));
}

} // namespace
