#include "recording_view.h"
#include "view_fixture.h"

#include "app/main_frame.h"
#include "app/program_messages.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"

#include <QCoreApplication>
#include <QImage>
#include <vector>

namespace {

class ViewPaintingTest : public BareViewFixture {
protected:
    void SetUp() override {
        g_MessageService = std::make_unique<CMessageService>();
        m_source.document = &m_document;
        m_recording = new RecordingView(m_source, nullptr);
        m_view.reset(m_recording);
        m_view->resize(420, 300);
        m_view->show();
    }
    void TearDown() override {
        m_view.reset();
        g_MessageService.reset();
    }
    // The colour of the image's pixel.
    QColor Pixel(int x, int y) const { return m_view->GetBackingImage().pixelColor(x, y); }

    RecordingView* m_recording = nullptr;
};

// While the program is busy a paint only collects its area: one repaint request when it adds area, none when it
// lies inside what is collected; once the busy phase ends the area is repainted.
TEST_F(ViewPaintingTest, BusyPaintIsCollectedAndRepaintedLater) {
    CViewDeviceContext marker(const_cast<QImage*>(&m_view->GetBackingImage()));
    marker.FillDeviceRect(ViewRect{0, 0, 200, 200}, 0x00FF00);
    const QImage before = m_view->GetBackingImage().copy();

    g_MessageService->BeginBusy(CMessageService::BUSY_UPDATES);
    m_view->OnDraw(ViewRect{10, 10, 100, 60});
    EXPECT_EQ(m_view->GetPainter().GetPendingArea(), (ViewRect{10, 10, 100, 60}));
    ASSERT_EQ(m_recording->m_posted.size(), 1u);
    EXPECT_EQ(m_recording->m_posted[0].code, CTesvikView::CODE_REPAINT_PENDING);
    EXPECT_EQ(m_recording->m_posted[0].mode, CViewServices::POST_UPDATE);

    m_view->OnDraw(ViewRect{20, 20, 50, 50});
    EXPECT_EQ(m_recording->m_posted.size(), 1u);
    m_view->OnDraw(ViewRect{90, 50, 150, 120});
    EXPECT_EQ(m_view->GetPainter().GetPendingArea(), (ViewRect{10, 10, 150, 120}));
    EXPECT_EQ(m_recording->m_posted.size(), 2u);
    EXPECT_EQ(m_view->GetBackingImage(), before);

    g_MessageService->EndBusy(CMessageService::BUSY_UPDATES);
    QCoreApplication::sendPostedEvents(m_view.get());
    EXPECT_TRUE(m_view->GetPainter().GetPendingArea().IsEmpty());
    EXPECT_TRUE(m_view->HasPaintPending());
    // The collected area was erased for its repaint; what lay outside it was not.
    EXPECT_EQ(Pixel(30, 30), CViewDeviceContext::ToQColor(m_view->GetPainter().GetScreenBackground()));
    EXPECT_EQ(Pixel(5, 5), QColor(0, 255, 0));
}

// While the main frame holds the views' drawing a paint only collects its area, without asking for a repaint: the
// idle step draws it.
TEST_F(ViewPaintingTest, APaintWhileTheMainFrameHoldsDrawingIsCollected) {
    CMainFrame frame;
    auto* view = new RecordingView(m_source, nullptr);
    frame.setCentralWidget(view);
    frame.resize(420, 300);
    frame.show();
    EXPECT_TRUE(view->CanDrawNow());
    frame.EnableRedraw(false);
    EXPECT_FALSE(view->CanDrawNow());
    const QImage before = view->GetBackingImage().copy();
    view->OnDraw(ViewRect{10, 10, 100, 60});
    EXPECT_EQ(view->GetPainter().GetPendingArea(), (ViewRect{10, 10, 100, 60}));
    EXPECT_TRUE(view->m_posted.empty());
    EXPECT_EQ(view->GetBackingImage(), before);
    frame.EnableRedraw(true);
    EXPECT_TRUE(view->CanDrawNow());
}

// Requests posted to the window run when the window takes its posted command, the newest first.
TEST_F(ViewPaintingTest, PostedRequestsRunNewestFirst) {
    for (int code : {101, 102, 103}) {
        CCommandMessage message(code, nullptr);
        EXPECT_TRUE(m_view->PostRequest(message, CViewServices::POST_TO_WINDOW));
    }
    EXPECT_TRUE(m_recording->m_executed.empty());
    QCoreApplication::sendPostedEvents(m_view.get());
    EXPECT_EQ(m_recording->m_executed, (std::vector<int>{103, 102, 101}));
}

// The marker colour's text: digits build a number, r, g and b store it; a missing component is 0.
TEST(ViewMarkerColourTest, ParsesComponentsByLetter) {
    struct Case {
        const char* text;
        int32_t colour;
    };
    const Case cases[] = {
        {"255r,0g,128b", 0x8000FF}, {"12r", 12}, {"b7 g9", 7 << 8}, {"", 0}, {"300", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTesvikView::ParseMarkerColour(CCharString(c.text)), c.colour) << c.text;
}

} // namespace
