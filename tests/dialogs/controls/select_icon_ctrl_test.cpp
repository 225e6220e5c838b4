/*
 * Checks a horizontal strip of pictures: selection by key and mouse, scrolling to the selected
 * item, the delayed notification, and the size at which pictures are measured. SetUp gives the
 * strip its final size before ComputeMetrics, and the tests then fill it through SetItems.
 */
#include "controls_fixture.h"
#include "dialogs/controls/select_icon_ctrl.h"

#include <QScrollBar>
#include <QTest>

namespace {

class SelectIconCtrlTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_strip = new CSelectIconCtrl(&m_dialog);
        m_strip->setFrameShape(QFrame::NoFrame);
        // With cells 100 wide, 398 pixels hold three whole cells and 98 pixels of a fourth.
        m_strip->resize(398, 100);
        m_strip->ComputeMetrics();
        m_strip->SetNotify([this] { ++m_told; });
    }
    static std::vector<QImage> Pictures(int count) {
        std::vector<QImage> pictures;
        for (int n = 0; n < count; ++n) {
            pictures.emplace_back(20, 20, QImage::Format_RGB32);
            pictures.back().fill(Qt::darkGreen);
        }
        return pictures;
    }

    CSelectIconCtrl* m_strip = nullptr;
    int m_told = 0;
};

TEST_F(SelectIconCtrlTest, KeysMoveTheSelectionAndKeepItInView) {
    EXPECT_EQ(m_strip->CellSize().width(), 100);
    m_strip->SetItems(Pictures(6), 0);
    struct Case {
        Qt::Key key;
        int repeat;
        int selected;
        int first;
    };
    // Each key acts on the state the one before left. The second Right would go from 3 to 6 and
    // stops at 5, the last item; Left to 4 needs no scrolling; PageUp goes back three items.
    const Case cases[] = {
        // Three cells and most of a fourth fit: the fourth item is scrolled into view whole.
        {Qt::Key_Right, 3, 3, 1}, {Qt::Key_Right, 3, 5, 3}, {Qt::Key_Left, 1, 4, 3}, {Qt::Key_Home, 1, 0, 0},
        {Qt::Key_End, 1, 5, 3},   {Qt::Key_PageUp, 1, 2, 2}, {Qt::Key_Space, 1, 2, 2},
    };
    for (const Case& c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), false, static_cast<ushort>(c.repeat));
        QCoreApplication::sendEvent(m_strip, &press);
        EXPECT_EQ(m_strip->GetSelected(), c.selected) << c.key;
        EXPECT_EQ(m_strip->GetFirstVisible(), c.first) << c.key;
    }
    // The dialog hears of it after the key was handled.
    EXPECT_EQ(m_told, 0);
    QCoreApplication::processEvents();
    // Seven keys were sent, but Space left the selection at 2. A press with a repeat count of 3 is
    // told once.
    EXPECT_EQ(m_told, 6);
}

TEST_F(SelectIconCtrlTest, AClickPastTheLastItemSelectsIt) {
    m_strip->SetItems(Pictures(2), 0);
    // Two cells end at x 200, so 350 lies in the empty part of the strip.
    QTest::mouseClick(m_strip->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 30));
    EXPECT_EQ(m_strip->GetSelected(), 1);
    EXPECT_FALSE(m_strip->WasDoubleClicked());
    QTest::mouseDClick(m_strip->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 30));
    EXPECT_EQ(m_strip->GetSelected(), 0);
    EXPECT_TRUE(m_strip->WasDoubleClicked());

    m_strip->ClearItems();
    EXPECT_EQ(m_strip->GetSelectedPicture(), nullptr);
    EXPECT_EQ(m_strip->horizontalScrollBar()->maximum(), 0);
}

TEST_F(SelectIconCtrlTest, LargePicturesShrinkToThreeQuartersOfACell) {
    const QSize cell = m_strip->CellSize();
    EXPECT_EQ(m_strip->MeasureItem(QImage(20, 10, QImage::Format_RGB32)), QSize(20, 10));
    const QSize wide = m_strip->MeasureItem(QImage(300, 30, QImage::Format_RGB32));
    EXPECT_EQ(wide.width(), cell.width() * 3 / 4);
    // The width shrinks from 300 to 75, and the height in proportion: 30 * 75 / 300 is 7.5, cut to
    // 7. The 20 by 10 picture above is not enlarged.
    EXPECT_EQ(wide.height(), 7);
}

} // namespace
