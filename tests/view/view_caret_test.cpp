#include "view_fixture.h"

#include <QImage>

namespace {

class ViewInvertBoxTest : public BareViewFixture {
protected:
    void SetUp() override {
        BareViewFixture::SetUp();
        m_view->Mapping().SetMapping(Key(), 100, false, nullptr, 0, nullptr);
        CViewDeviceContext& dc = *m_view->Mapping().GetObjectDC(Key());
        dc.FillDeviceRect(m_view->GetClientRect(), 0xFFFFFF);
    }
    // The image's pixel at the middle of the box shown at (1200, 1200), 240 units wide and 360 high.
    QColor Inside() const {
        const CViewDeviceContext& dc = *m_view->Mapping().GetObjectDC(Key());
        const DevicePoint middle = dc.LPtoDP(DevicePoint{1200 + 120, 1200 + 180});
        return m_view->GetBackingImage().pixelColor(middle.x, middle.y);
    }
    void Show() {
        DeviceSize size{240, 360};
        m_view->Caret().ShowInvertBox(Key(), DevicePoint{1200, 1200}, size);
    }
};

// Hiding and showing nest: two hides need two restores before the box shows again.
TEST_F(ViewInvertBoxTest, HidesAndRestoresNest) {
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    Show();
    EXPECT_TRUE(m_view->Caret().GetShowCount());
    EXPECT_EQ(Inside(), black);
    EXPECT_EQ(m_view->Caret().HideInvertBox(Key()), 0);
    EXPECT_EQ(Inside(), white);
    EXPECT_EQ(m_view->Caret().HideInvertBox(Key()), -1);
    EXPECT_EQ(Inside(), white);
    m_view->Caret().RestoreInvertBox(Key());
    EXPECT_EQ(Inside(), white);
    EXPECT_FALSE(m_view->Caret().GetShowCount());
    m_view->Caret().RestoreInvertBox(Key());
    EXPECT_EQ(Inside(), black);
    EXPECT_TRUE(m_view->Caret().GetShowCount());
    // A shown box is not shown twice.
    Show();
    EXPECT_EQ(Inside(), black);
}

// A box of width 0 is one point less one unit wide, and the caller learns the width.
TEST_F(ViewInvertBoxTest, ZeroWidthIsOnePoint) {
    DeviceSize size{0, 360};
    m_view->Caret().ShowInvertBox(Key(), DevicePoint{1200, 1200}, size);
    EXPECT_EQ(size.width, 15);
}

// The caret's width is one point; it has no size while printing or drawing a picture.
TEST_F(ViewInvertBoxTest, CaretSizeFollowsTheOutput) {
    m_view->Caret().CreateCaret(Key(), 200);
    EXPECT_EQ(m_view->Caret().GetCaretSize(Key()), (DeviceSize{16, 200}));
    m_state->SetEditorMode(Key(), CTesvikView::OUTPUT_PICTURE);
    EXPECT_EQ(m_view->Caret().GetCaretSize(Key()), (DeviceSize{}));
}

} // namespace
