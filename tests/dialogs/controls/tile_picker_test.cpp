/*
 * Exercises a grid of selectable tiles through keys, clicks and focus, using a picker whose size
 * gives whole-number cells. Moving the frame, hit testing and selection are checked against tile
 * numbers that run along the rows, and a callback collects the id and tile of each notice so that
 * tests can also prove that none was sent. The tests start in single selection; one switches to
 * toggle mode midway.
 */
#include "controls_fixture.h"
#include "dialogs/controls/tile_picker.h"

#include <QApplication>
#include <QTest>

namespace {

// 14 tiles in 2 rows over a client area of 7 x 40 + 8 x 6 by 2 x 30 + 3 x 8 pixels: cells 40 by 30.
class TilePickerTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_picker = new CTilePicker(&m_dialog, 6100);
        // Tiles repeat every 46 pixels across and 38 down: tile 10 is in the second row, fourth
        // column, with its corner at 6 + 3 * 46 = 144 and 8 + 38 = 46.
        m_picker->setGeometry(0, 0, 7 * 40 + 8 * 6, 2 * 30 + 3 * 8);
        m_picker->SetLayout(14, 2, true);
        m_picker->SetNotify([this](int id, int tile) { m_told.push_back({id, tile}); });
    }
    QPoint Centre(int tile) const { return m_picker->TileRect(tile).center(); }

    CTilePicker* m_picker = nullptr;
    std::vector<std::pair<int, int>> m_told;
};

TEST_F(TilePickerTest, ArrowKeysMoveThroughTheGrid) {
    EXPECT_EQ(m_picker->GetColumns(), 7);
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // Up and Down move by a row of 7 and stay put where there is no row, while Right passes from
    // the end of one row, 6, to the start of the next, 7. Home and End span the whole grid and not
    // just the row.
    const Case cases[] = {
        {3, Qt::Key_Down, 10}, {8, Qt::Key_Down, 8},  {10, Qt::Key_Up, 3},   {3, Qt::Key_Up, 3},
        {0, Qt::Key_Left, 0},  {13, Qt::Key_Right, 13}, {5, Qt::Key_Home, 0}, {5, Qt::Key_End, 13},
        {6, Qt::Key_Right, 7},
    };
    for (const Case& c : cases) {
        m_picker->MoveFocus(c.from);
        // Cleared after the frame is placed, so that only notices caused by the key are compared.
        m_told.clear();
        QTest::keyClick(m_picker, c.key);
        EXPECT_EQ(m_picker->GetFocusTile(), c.to) << c.from << " key " << c.key;
        int selected = -1;
        if (c.to == c.from) {
            EXPECT_TRUE(m_told.empty()) << c.from << " key " << c.key;
            continue;
        }
        // A single-selection picker selects where the frame goes and tells the dialog.
        EXPECT_TRUE(m_picker->GetFirstSelected(selected));
        EXPECT_EQ(selected, c.to);
        EXPECT_EQ(m_told, (std::vector<std::pair<int, int>>{{6100, c.to}}));
    }
}

TEST_F(TilePickerTest, ClicksHitTilesOnlyAndASecondChoiceClearsInToggleMode) {
    const QRect first = m_picker->TileRect(0);
    EXPECT_EQ(first, QRect(6, 8, 40, 30));
    // The points probe the gaps: x 3 is in the left margin, x 50 lies between tile 0 (6 to 45) and
    // tile 1 (from 52), x 332 is past the 328 pixels of width, and y 40 falls between the rows (8
    // to 37 and from 46).
    EXPECT_EQ(m_picker->TileAt(QPoint(3, 20)), -1);
    EXPECT_EQ(m_picker->TileAt(QPoint(50, 20)), -1);
    EXPECT_EQ(m_picker->TileAt(QPoint(60, 20)), 1);
    EXPECT_EQ(m_picker->TileAt(QPoint(7 * 46 + 10, 20)), -1);
    EXPECT_EQ(m_picker->TileAt(QPoint(20, 40)), -1);
    QTest::mouseClick(m_picker, Qt::LeftButton, Qt::NoModifier, QPoint(3, 20));
    int selected = -1;
    EXPECT_FALSE(m_picker->GetFirstSelected(selected));

    m_picker->SetMetric(CTilePicker::METRIC_MODE, CTilePicker::MODE_TOGGLE);
    QTest::mouseClick(m_picker, Qt::LeftButton, Qt::NoModifier, Centre(9));
    EXPECT_TRUE(m_picker->GetFirstSelected(selected));
    EXPECT_EQ(selected, 9);
    // The second click clears the selection but leaves the frame on tile 9, which is why Right
    // then reaches 10.
    QTest::mouseClick(m_picker, Qt::LeftButton, Qt::NoModifier, Centre(9));
    EXPECT_FALSE(m_picker->GetFirstSelected(selected));
    // Nothing selected: the arrows only move the frame; Space toggles the framed tile.
    QTest::keyClick(m_picker, Qt::Key_Right);
    EXPECT_EQ(m_picker->GetFocusTile(), 10);
    EXPECT_FALSE(m_picker->GetFirstSelected(selected));
    QTest::keyClick(m_picker, Qt::Key_Space);
    EXPECT_TRUE(m_picker->IsSelected(10));
    QTest::keyClick(m_picker, Qt::Key_Space);
    EXPECT_FALSE(m_picker->IsSelected(10));
}

TEST_F(TilePickerTest, FocusSelectsTheFirstTileAndADoubleClickPressesOk) {
    m_dialog.show();
    QApplication::setActiveWindow(&m_dialog);
    // Gaining the focus is enough to frame and select tile 0, with exactly one notice and no key
    // or click.
    m_picker->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_picker->GetFocusTile(), 0);
    EXPECT_TRUE(m_picker->IsSelected(0));
    EXPECT_EQ(m_told, (std::vector<std::pair<int, int>>{{6100, 0}}));

    // A double click on empty space still presses OK.
    QTest::mouseDClick(m_picker, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_picker->IsSelected(0));
}

} // namespace
