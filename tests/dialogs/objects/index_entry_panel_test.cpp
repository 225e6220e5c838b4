#include "request_panels_fixture.h"

#include "dialogs/objects/index_entry_panel.h"
#include "dialogs/objects/request_panel_parts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace {

using IndexEntryPanelTest = RequestPanelsTest;

// Clearing the secondary text clears the tertiary and hides their panes; Insert sends an entry and waits for an edit
// of the primary text before it sends the next.
TEST_F(IndexEntryPanelTest, InsertTwiceInsertsTwoEntriesAndClearingALevelClearsTheOnesBelow) {
    m_view = OpenView("Alpha beta.");
    ASSERT_NE(m_view, nullptr);
    QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(Run(ID_INSERT_INDEX_ENTRY));
    QPointer<CIndexEntryPanel> panel = OpenPanel<CIndexEntryPanel>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->OkButton()->isEnabled());
    EXPECT_FALSE(panel->InsertButton()->isEnabled());
    EXPECT_FALSE(panel->LevelEdit(1)->isEnabled());
    panel->LevelEdit(0)->setText("apple");
    EXPECT_TRUE(panel->LevelEdit(1)->isEnabled());
    panel->LevelEdit(1)->setText("red");
    panel->LevelEdit(2)->setText("dark");
    for (int level : {1, 2}) {
        panel->OwnAppearance(level)->click();
        EXPECT_TRUE(PanePlace(*panel, level)->isVisible()) << level;
    }
    panel->LevelEdit(1)->clear();
    EXPECT_TRUE(panel->LevelEdit(2)->text().isEmpty());
    EXPECT_FALSE(panel->LevelEdit(2)->isEnabled());
    for (int level : {1, 2}) {
        EXPECT_FALSE(panel->OwnAppearance(level)->isChecked()) << level;
        EXPECT_FALSE(PanePlace(*panel, level)->isVisible()) << level;
    }

    panel->FormatButton(1)->click();
    Click(*panel, CIndexEntryPanel::CONTROL_INSERT);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->InsertButton()->isEnabled());
    EXPECT_FALSE(panel->OkButton()->isEnabled());
    // An edit that gives back the same text offers the next entry.
    QTest::keyClick(panel->LevelEdit(0), Qt::Key_End);
    QTest::keyClicks(panel->LevelEdit(0), "s");
    QTest::keyClick(panel->LevelEdit(0), Qt::Key_Backspace);
    EXPECT_TRUE(panel->InsertButton()->isEnabled());
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    Click(*panel, CIndexEntryPanel::CONTROL_INSERT);
    Click(*panel, CIndexEntryPanel::CONTROL_CANCEL);
    EXPECT_FALSE(panel);
    EXPECT_EQ(SavedBody(), "Alpha beta.\\index{apple|textbf}\\index{apple|textbf}");
}

// An entry's properties open on its levels and format, without Insert; a tertiary level shows under a secondary.
TEST_F(IndexEntryPanelTest, AnEditedEntryOpensOnItsLevelsAndFormat) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    CCommandMessage request = Request(CMD_INDEX_ENTRY_PROPERTIES);
    request.SetUnsigned(0, 1);
    request.SetString(2, "apple");
    request.SetString(4, "red");
    request.SetInt(9, 1);
    QPointer<CIndexEntryPanel> panel = OpenRequest<CIndexEntryPanel>(request);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->LevelEdit(0)->text(), "apple");
    EXPECT_EQ(panel->LevelEdit(1)->text(), "red");
    EXPECT_TRUE(panel->LevelEdit(2)->isEnabled());
    EXPECT_TRUE(panel->FormatButton(1)->isChecked());
    EXPECT_FALSE(panel->InsertButton()->isVisible());
    EXPECT_FALSE(panel->InsertButton()->isEnabled());
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    panel->CrossReferenceButton()->click();
    EXPECT_FALSE(panel->FormatButton(1)->isVisible());
    EXPECT_TRUE(PanePlace(*panel, CIndexEntryPanel::PANE_CROSS_REFERENCE)->isVisible());
    Click(*panel, CIndexEntryPanel::CONTROL_CANCEL);
    EXPECT_FALSE(panel);
    EXPECT_EQ(SavedBody(), "Text.");
}

// A level text that holds a character the index processor reserves, or an empty primary text, is refused: the
// message names the fault, the panel stays with the focus on the level, and nothing is inserted.
TEST_F(IndexEntryPanelTest, AReservedCharacterIsRefusedAndNothingIsSent) {
    m_view = OpenView("Alpha.");
    ASSERT_NE(m_view, nullptr);
    ASSERT_TRUE(Run(ID_INSERT_INDEX_ENTRY));
    QPointer<CIndexEntryPanel> panel = OpenPanel<CIndexEntryPanel>();
    ASSERT_TRUE(panel);
    for (const char* text : {"a!b", "a@b", "a|b", "a\"b"}) {
        panel->LevelEdit(0)->setText(text);
        Click(*panel, CIndexEntryPanel::CONTROL_OK);
        ASSERT_TRUE(panel) << text;
        EXPECT_EQ(Shown().size(), 1u) << text;
        m_presenter->m_shown.clear();
    }
    panel->LevelEdit(0)->setText("fine");
    panel->LevelEdit(1)->setText("no|good");
    Click(*panel, CIndexEntryPanel::CONTROL_OK);
    ASSERT_TRUE(panel);
    EXPECT_EQ(Shown().size(), 1u);
    Click(*panel, CIndexEntryPanel::CONTROL_CANCEL);
    EXPECT_FALSE(panel);
    EXPECT_EQ(SavedBody(), "Alpha.");
}

} // namespace
