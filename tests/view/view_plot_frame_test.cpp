#include "view_engine_fixture.h"

#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "foundation/plot_canvas.h"
#include "support/scripted_cas_session.h"

#include <QPainter>
#include <optional>

namespace {

constexpr uint32_t kPlotRed = 0xff0000;

// Keeps what the view hands over to draw a plot; the canvas lives only while the call lasts, so the session fills
// the record's area on it in red, to be found on the surface afterwards.
class CPlotRecordingSession : public CScriptedCasSession {
public:
    void DrawPlotInto(const void* key, const CPlotDrawRecord& record, CDocObject* frame) override {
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

    // A frame whose box for the view is the size in pixels.
    void SizeFrame(int width, int height) {
        const int32_t u = m_view->GetUnitsPerPixel(ViewKey());
        m_frame.GetOrCreateBox(ViewKey())->SetBox(CBox{height * u, 0, width * u}, 1);
    }

    CPlotRecordingSession m_session;
    CCasSession* m_previous = nullptr;
    CDocObject m_frame{FRAME, 0};
};

// The record gives the frame's area on the view's image in its pixels (y downward), its corner again as the second
// point, the picture flag, zoom 100, one canvas over the view's image as both contexts and the document.
TEST_F(ViewPlotFrameTest, TheSessionDrawsAVisibleFrameIntoThePainterOfTheViewsImage) {
    const int32_t u = m_view->GetUnitsPerPixel(ViewKey());
    SizeFrame(120, 60);
    // The lower left corner 24 pixels from the left and 48 above the client area's bottom.
    ASSERT_TRUE(m_view->GetOutputDevice()->DrawPlotFrame(ViewKey(), DevicePoint{24 * u, 48 * u}, &m_frame));
    ASSERT_EQ(m_session.m_calls, 1);
    ASSERT_TRUE(m_session.m_record);
    const CPlotDrawRecord& record = *m_session.m_record;
    const int top = m_view->GetClientRect().bottom - 48 - 60;
    EXPECT_EQ(record.left, 24);
    EXPECT_EQ(record.top, top);
    EXPECT_EQ(record.width, 120);
    EXPECT_EQ(record.height, 60);
    EXPECT_EQ(record.secondX, record.left);
    EXPECT_EQ(record.secondY, record.top);
    EXPECT_EQ(record.flags, int{CTesvikView::PLOT_AS_PICTURE} | int{CPlotDrawRecord::FLAG_PICTURE});
    EXPECT_EQ(record.zoom, 100);
    EXPECT_EQ(record.attribute, record.target);
    EXPECT_TRUE(IsPlotRed(m_view->GetBackingImage(), 24 + 60, top + 30));
    EXPECT_EQ(record.host, m_view->GetDocumentEngine());
    EXPECT_EQ(m_session.m_key, ViewKey());
    EXPECT_EQ(m_session.m_frame, &m_frame);
}

// On the zoomed screen the plot is measured in the image's pixels, which show the zoom, and drawn 1:1 on them.
TEST_F(ViewPlotFrameTest, OnAZoomedScreenThePlotIsMeasuredInTheImagesPixels) {
    m_view->SetZoom(200);
    const int32_t u = m_view->GetUnitsPerPixel(ViewKey());
    ASSERT_EQ(u, 6);
    SizeFrame(100, 50);
    ASSERT_TRUE(m_view->GetOutputDevice()->DrawPlotFrame(ViewKey(), DevicePoint{10 * u, 20 * u}, &m_frame));
    ASSERT_TRUE(m_session.m_record);
    EXPECT_EQ(m_session.m_record->zoom, 100);
    EXPECT_EQ(m_session.m_record->left, 10);
    EXPECT_EQ(m_session.m_record->width, 100);
}

// A frame below the view's area or left of it is not drawn, and the session is not asked.
TEST_F(ViewPlotFrameTest, AFrameOutsideTheAreaIsNotDrawn) {
    const int32_t u = m_view->GetUnitsPerPixel(ViewKey());
    SizeFrame(40, 30);
    for (const DevicePoint position : {DevicePoint{0, -31 * u}, DevicePoint{-41 * u, 10 * u}})
        EXPECT_FALSE(m_view->GetOutputDevice()->DrawPlotFrame(ViewKey(), position, &m_frame));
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
    m_view->SetMapping(ViewKey(), 100, false, nullptr, 0, nullptr);
    SizeFrame(100, 50);
    const int32_t u = m_view->GetUnitsPerPixel(ViewKey());
    EXPECT_TRUE(m_view->GetOutputDevice()->DrawPlotFrame(ViewKey(), DevicePoint{10 * u, 150 * u}, &m_frame));
    m_view->EndDrawing(ViewKey(), &lent);
    ASSERT_TRUE(m_session.m_record);
    painter.end();
    EXPECT_EQ(m_session.m_record->zoom, 100);
    EXPECT_EQ(m_session.m_record->left, 10);
    EXPECT_EQ(m_session.m_record->width, 100);
    EXPECT_TRUE(IsPlotRed(picture, 60, m_session.m_record->top + 25));
}

} // namespace
