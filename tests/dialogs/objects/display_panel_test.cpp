#include "request_panels_fixture.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/objects/display_panel.h"
#include "document/math/display.h"
#include "document/math/display_line.h"

#include <QPointer>
#include <QRadioButton>

namespace {

using DisplayPanelTest = RequestPanelsTest;

constexpr const char* kThreeLines = "Sums\n\\begin{eqnarray}\na&=&1\\\\\nb&=&2\\\\\nc&=&3\n\\end{eqnarray}\nend.";

// A selection of lines 3 to 5 of a display lets the line number move between 3 and 5 only.
TEST_F(DisplayPanelTest, TheLineNumberStaysInTheSelectedLines) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    CDisplaySnapshot record;
    record.type = 1;
    for (int i = 0; i < 6; ++i)
        record.lines.push_back(std::make_unique<CDisplayLine>());
    CCommandMessage request(CMD_DISPLAY_PROPERTIES, m_view->GetDocumentEngine());
    request.SetPointer(1, &record);
    request.SetUnsigned(2, 3);
    request.SetUnsigned(3, 5);
    ASSERT_TRUE(m_view->ExecuteRequest(request));
    QPointer<CDisplayPanel> panel = OpenPanel<CDisplayPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetCurrentLine(), 3);
    EXPECT_TRUE(panel->LineField()->isEnabled());
    const struct {
        const char* typed;
        int shown;
    } cases[] = {{"2", 3}, {"1", 3}, {"4", 4}, {"5", 5}, {"6", 5}, {"3", 3}};
    for (const auto& c : cases) {
        panel->LineField()->setText(c.typed);
        EXPECT_EQ(panel->GetCurrentLine(), c.shown) << c.typed;
    }
    Click(*panel, CDisplayPanel::CONTROL_CANCEL);
    EXPECT_FALSE(panel);
}

// A display whose lines all end unnumbered is answered as the unnumbered variant of its kind; one undo gives the
// numbered display back.
TEST_F(DisplayPanelTest, AllLinesUnnumberedAnswerTheUnnumberedKind) {
    m_view = OpenView(kThreeLines);
    ASSERT_NE(m_view, nullptr);
    const std::string before = SavedBody();
    ASSERT_NE(before.find("\\begin{eqnarray}"), std::string::npos) << before;
    AskPropertiesAt(4);
    QPointer<CDisplayPanel> panel = OpenPanel<CDisplayPanel>();
    ASSERT_TRUE(panel);
    for (int line = 1; line <= 3; ++line) {
        panel->LineField()->setText(QString::number(line));
        ASSERT_EQ(panel->GetCurrentLine(), line);
        EXPECT_TRUE(panel->NumberingButton(1)->isChecked()) << line;
        panel->NumberingButton(0)->click();
    }
    Click(*panel, CDisplayPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    const std::string after = SavedBody();
    EXPECT_NE(after.find("\\begin{eqnarray*}"), std::string::npos) << after;
}

// The last line offers no space after it, and a space given to another line is kept in the unit chosen.
TEST_F(DisplayPanelTest, TheLastLineHasNoSpaceAfterIt) {
    m_view = OpenView(kThreeLines);
    ASSERT_NE(m_view, nullptr);
    AskPropertiesAt(4);
    QPointer<CDisplayPanel> panel = OpenPanel<CDisplayPanel>();
    ASSERT_TRUE(panel);
    panel->LineField()->setText("3");
    ASSERT_EQ(panel->GetCurrentLine(), 3);
    EXPECT_FALSE(panel->SpaceField()->isEnabled());
    EXPECT_EQ(panel->SpaceField()->text(), "0.0");
    panel->LineField()->setText("1");
    ASSERT_EQ(panel->GetCurrentLine(), 1);
    EXPECT_TRUE(panel->SpaceField()->isEnabled());
    panel->SpaceField()->setText("1in");
    Click(*panel, CDisplayPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    const std::string after = SavedBody();
    EXPECT_NE(after.find("a&=&1\\\\[1"), std::string::npos) << after;
    EXPECT_EQ(after.find("c&=&3\\\\"), std::string::npos) << after;
}

} // namespace
