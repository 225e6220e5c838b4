/*
 * Drives the plot coordinates window with the requests a view executes, then checks its labels,
 * list and buttons and the document it inserts into. Point sends one coordinate pair and Window
 * shows the window and finds it among the top-level widgets. Both act on m_view, so each test that
 * uses them opens a view first. The last test calls the markup conversion directly and needs
 * neither.
 */
#include "../objects/request_panels_fixture.h"

#include "dialogs/plots/plot_points_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>

namespace {

// The main frame's plot coordinates window, reached through the view's requests as a plot frame sends them.
class PlotPointsTest : public RequestPanelsTest {
protected:
    // Request 160 with the coordinates; `keep` adds them to the list.
    bool Point(const char* text, bool keep) {
        CCommandMessage request = Request(CMD_PLOT_POINT);
        request.SetString(1, CCharString(text));
        request.SetUnsigned(0, keep ? 1 : 0);
        return m_view->ExecuteRequest(request) != 0;
    }
    CPlotPointsDlg* Window() {
        CCommandMessage request = Request(CMD_SHOW_PLOT_POINTS);
        m_view->ExecuteRequest(request);
        Settle();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<CPlotPointsDlg*>(widget))
                return window;
        return nullptr;
    }
    // Trimmed because the window pads its numbers with spaces; a test of the padding reads the
    // label itself.
    static std::string Text(QWidget& window, int id) {
        return Item<QLabel>(window, id)->text().trimmed().toStdString();
    }
    static std::vector<std::string> Lines(QWidget& window) {
        std::vector<std::string> lines;
        auto* list = Item<QListWidget>(window, CPlotPointsDlg::LIST_ID);
        for (int row = 0; row < list->count(); ++row)
            lines.push_back(list->item(row)->text().toStdString());
        return lines;
    }
};

TEST_F(PlotPointsTest, CoordinatesAreShownCartesianOrPolarAndKeptOnlyWithTheFlag) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    CPlotPointsDlg* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(Item<QWidget>(*window, CPlotPointsDlg::DEGREES_ID)->isEnabled());
    EXPECT_FALSE(Item<QWidget>(*window, CPlotPointsDlg::SELECT_ALL_ID)->isEnabled());

    // The spaces around the numbers are dropped, and without the flag the labels change while the
    // list stays empty.
    ASSERT_TRUE(Point(" 0.5 , -2", false));
    EXPECT_EQ(Text(*window, 6011), "0.5");
    EXPECT_EQ(Text(*window, 6013), "-2");
    EXPECT_TRUE(Lines(*window).empty());

    Item<QCheckBox>(*window, CPlotPointsDlg::POLAR_ID)->click();
    EXPECT_EQ(Text(*window, 6010), "r:");
    EXPECT_TRUE(Item<QWidget>(*window, CPlotPointsDlg::RADIANS_ID)->isEnabled());
    // The point (0,1) has radius 1 and lies at 90 degrees. Both labels are read untrimmed to check
    // that the numbers are right-aligned to seven characters.
    ASSERT_TRUE(Point("0,1", true));
    EXPECT_EQ(Item<QLabel>(*window, 6011)->text().toStdString(), "      1");
    EXPECT_EQ(Item<QLabel>(*window, 6013)->text().toStdString(), "     90");
    Item<QRadioButton>(*window, CPlotPointsDlg::RADIANS_ID)->click();
    // The same point sent again now reads pi/2, rounded to 1.571. It is sent without the flag, so
    // the list still holds one line.
    ASSERT_TRUE(Point("0,1", false));
    EXPECT_EQ(Text(*window, 6013), "1.571");
    // The list keeps what the plot sent, lined up.
    EXPECT_EQ(Lines(*window), (std::vector<std::string>{"0" + std::string(19, ' ') + " 1"}));
    EXPECT_TRUE(Item<QWidget>(*window, CPlotPointsDlg::SELECT_ALL_ID)->isEnabled());
    EXPECT_FALSE(Item<QWidget>(*window, CPlotPointsDlg::INSERT_ID)->isEnabled());
}

TEST_F(PlotPointsTest, SelectedPointsAreInsertedAsAMatrixInOneUndoStep) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    CPlotPointsDlg* window = Window();
    ASSERT_NE(window, nullptr);
    for (const char* point : {"1.5e+03,-2.5e-04", "-1,2", "3,4", "5,6"})
        ASSERT_TRUE(Point(point, true));
    // The first coordinate is filled up to 20 characters, here 8 and 12 spaces. A positive number
    // begins with a space where a negative one has its minus, so the digits line up.
    EXPECT_EQ(Lines(*window)[0], " 1.5e+03" + std::string(12, ' ') + "-2.5e-04");
    // Three of the four, the second left out.
    auto* list = Item<QListWidget>(*window, CPlotPointsDlg::LIST_ID);
    for (int row : {0, 2, 3})
        list->item(row)->setSelected(true);
    EXPECT_TRUE(Item<QWidget>(*window, CPlotPointsDlg::INSERT_ID)->isEnabled());
    const std::string before = SavedBody();
    // The caret goes to the end of the text, where the matrix is to be inserted.
    QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
    Click(*window, CPlotPointsDlg::INSERT_ID);
    const std::string body = SavedBody();
    EXPECT_NE(body.find("1.5\\times 10^{03}"), std::string::npos) << body;
    EXPECT_NE(body.find("-2.5\\times 10^{-04}"), std::string::npos) << body;
    EXPECT_NE(body.find("3 & 4"), std::string::npos) << body;
    EXPECT_EQ(body.find("-1 & 2"), std::string::npos) << body;
    // Each row of two columns has one separator, so three selected points give three; the text
    // itself has none.
    EXPECT_EQ(std::count(body.begin(), body.end(), '&'), 3) << body;
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_EQ(SavedBody(), before);

    // Removing the selection leaves the other point; an empty list disables the buttons.
    Click(*window, CPlotPointsDlg::REMOVE_ID);
    // The three rows are still selected after the insertion and its undo, so Remove takes them out
    // and leaves only the second point.
    EXPECT_EQ(Lines(*window), (std::vector<std::string>{"-1" + std::string(18, ' ') + " 2"}));
    Click(*window, CPlotPointsDlg::SELECT_ALL_ID);
    Click(*window, CPlotPointsDlg::REMOVE_ID);
    EXPECT_TRUE(Lines(*window).empty());
    EXPECT_FALSE(Item<QWidget>(*window, CPlotPointsDlg::SELECT_ALL_ID)->isEnabled());
    EXPECT_FALSE(Item<QWidget>(*window, CPlotPointsDlg::INSERT_ID)->isEnabled());
}

TEST_F(PlotPointsTest, ExponentsBecomePowersOfTen) {
    const struct {
        const char* coordinate;
        const char* markup;
    } cases[] = {
        {"1.5e+03", "1.5\\times 10^{03}"},
        {"-2.5e-04", "-2.5\\times 10^{-04}"},
        {"2E+10", "2\\times 10^{10}"},
        {"3E-2", "3\\times 10^{-2}"},
        {"0.25", "0.25"},
    };
    // Either letter case marks an exponent. A plus sign is dropped, while a minus and leading
    // zeros stay: e+03 gives 10^{03} and E-2 gives 10^{-2}. A number without an exponent comes
    // back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(CoordinateMarkup(CCharString(c.coordinate)), c.markup) << c.coordinate;
}

} // namespace
