#include "request_panels_fixture.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/objects/display_panel.h"
#include "document/math/display.h"
#include "document/math/display_line.h"

#include <QComboBox>
#include <QPointer>
#include <QRadioButton>

namespace {

using DisplayPanelTest = RequestPanelsTest;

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

// A display whose lines all end unnumbered is answered as the unnumbered variant of its kind, and the last line's
// space is answered as none while another line keeps the space given to it.
TEST_F(DisplayPanelTest, AllLinesUnnumberedAnswerTheUnnumberedKindAndTheLastLineNoSpace) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    CDisplaySnapshot record;
    record.type = 1;
    for (int i = 0; i < 3; ++i)
        record.lines.push_back(std::make_unique<CDisplayLine>());
    record.lines.back()->SetSpaceAfter("2pt");
    CCommandMessage request = Request(CMD_DISPLAY_PROPERTIES);
    request.SetPointer(1, &record);
    request.SetUnsigned(2, 1);
    request.SetUnsigned(3, 3);
    QPointer<CDisplayPanel> panel = OpenRequest<CDisplayPanel>(request);
    ASSERT_TRUE(panel);
    for (int line = 1; line <= 3; ++line) {
        panel->LineField()->setText(QString::number(line));
        ASSERT_EQ(panel->GetCurrentLine(), line);
        EXPECT_TRUE(panel->NumberingButton(1)->isChecked()) << line;
        EXPECT_EQ(panel->SpaceField()->isEnabled(), line < 3) << line;
        if (line == 1)
            panel->SpaceField()->setText("1");
        panel->NumberingButton(0)->click();
    }
    EXPECT_EQ(panel->SpaceField()->text(), "0.0");
    // The answer is read before the closed panel goes.
    panel->Send();
    ASSERT_TRUE(panel);
    const CDisplaySnapshot& answered = panel->GetRecord();
    EXPECT_EQ(answered.type, 7);
    ASSERT_EQ(answered.lines.size(), 3u);
    EXPECT_NE(answered.lines[0]->GetSpaceAfter(), nullptr);
    EXPECT_EQ(answered.lines[2]->GetSpaceAfter(), nullptr);
    for (const auto& line : answered.lines)
        EXPECT_EQ(line->m_numbering, CDisplayLine::NUMBER_NONE);
    Settle();
    EXPECT_FALSE(panel);
}

// The unit of the space after a line is the one chosen at the last OK, in the next panel too.
TEST_F(DisplayPanelTest, TheSpaceUnitIsRemembered) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    int shown = -1;
    for (const int chosen : {1, 3, -1}) {
        CDisplaySnapshot record;
        record.type = 1;
        for (int i = 0; i < 2; ++i)
            record.lines.push_back(std::make_unique<CDisplayLine>());
        CCommandMessage request = Request(CMD_DISPLAY_PROPERTIES);
        request.SetPointer(1, &record);
        request.SetUnsigned(2, 1);
        request.SetUnsigned(3, 2);
        QPointer<CDisplayPanel> panel = OpenRequest<CDisplayPanel>(request);
        ASSERT_TRUE(panel);
        auto* unit = Item<QComboBox>(*panel, CDisplayPanel::CONTROL_UNIT);
        ASSERT_NE(unit, nullptr);
        if (shown >= 0)
            EXPECT_EQ(unit->currentIndex(), shown);
        else
            EXPECT_EQ(unit->currentIndex(), 0) << "inches at first";
        if (chosen < 0) {
            Click(*panel, CDisplayPanel::CONTROL_CANCEL);
            EXPECT_FALSE(panel);
            break;
        }
        unit->setCurrentIndex(chosen);
        Q_EMIT unit->activated(chosen);
        panel->Send();
        Settle();
        EXPECT_FALSE(panel);
        shown = chosen;
    }
}

} // namespace
