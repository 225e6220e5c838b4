/*
 * Checks how a picture view derives its scroll step from the picture's size and how scroll
 * requests move the offset. SetContent fixes the step and the scroll bar policies, then Scroll
 * moves the offset within the part of the picture that does not fit.
 */
#include "controls_fixture.h"
#include "dialogs/controls/display_icon_ctrl.h"

#include <QScrollBar>

namespace {

class DisplayIconCtrlTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_display = new CDisplayIconCtrl(&m_dialog);
        // A frame would take pixels from the viewport and change the excess that the expected
        // numbers rest on.
        m_display->setFrameShape(QFrame::NoFrame);
        m_display->setGeometry(0, 0, 200, 150);
    }
    CDisplayIconCtrl* m_display = nullptr;
};

TEST_F(DisplayIconCtrlTest, APictureTooWideScrollsInFifthsOfTheExcess) {
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    m_display->SetContent(picture);
    // The picture is 300 wide in a view of 200, an excess of 100, and a fifth of that is 20. Its
    // height of 100 fits.
    EXPECT_EQ(m_display->GetStep(), QSize(20, 0));
    EXPECT_EQ(m_display->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(m_display->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    struct Case {
        int request;
        int offset;
    };
    const Case cases[] = {
        {CDisplayIconCtrl::SCROLL_LINE_FORWARD, 20}, {CDisplayIconCtrl::SCROLL_PAGE_FORWARD, 100},
        {CDisplayIconCtrl::SCROLL_LINE_FORWARD, 100}, {CDisplayIconCtrl::SCROLL_PAGE_BACK, 20},
        {CDisplayIconCtrl::SCROLL_LINE_BACK, 0},      {CDisplayIconCtrl::SCROLL_LINE_BACK, 0},
        {CDisplayIconCtrl::SCROLL_PAGE_FORWARD, 80},  {CDisplayIconCtrl::SCROLL_START, 0},
        {CDisplayIconCtrl::SCROLL_END, 100},
    };
    // Each request starts from the offset the one before left, so the order of the table matters.
    // A page is four steps, 80, and the offset stays within 0 and 100.
    for (const Case& c : cases) {
        m_display->Scroll(Qt::Horizontal, c.request);
        EXPECT_EQ(m_display->GetOffset().x(), c.offset) << c.request;
        EXPECT_EQ(m_display->horizontalScrollBar()->sliderPosition(), c.offset) << c.request;
    }
    m_display->Scroll(Qt::Horizontal, CDisplayIconCtrl::SCROLL_THUMB_TRACK, 50);
    // A tracked position is taken as it is, not rounded to a multiple of the step.
    EXPECT_EQ(m_display->GetOffset().x(), 50);
    // Nothing to scroll vertically.
    m_display->Scroll(Qt::Vertical, CDisplayIconCtrl::SCROLL_LINE_FORWARD);
    EXPECT_EQ(m_display->GetOffset().y(), 0);
}

TEST_F(DisplayIconCtrlTest, ASmallPictureHasNoScrollBars) {
    QImage picture(50, 50, QImage::Format_RGB32);
    m_display->SetContent(picture);
    EXPECT_EQ(m_display->GetStep(), QSize(0, 0));
    EXPECT_EQ(m_display->GetOffset(), QPoint(0, 0));
    EXPECT_EQ(m_display->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    m_display->SetContent(QImage());
    EXPECT_EQ(m_display->GetStep(), QSize(0, 0));
}

} // namespace
