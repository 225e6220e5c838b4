#include "request_panels_fixture.h"

#include "dialogs/objects/leadin_panel.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>

namespace {

using LeadinPanelTest = RequestPanelsTest;

// The lead-in of a single-level list can never be set to no label; custom content waits for the pane to hold
// something, and its answer labels the item, undone in one step.
TEST_F(LeadinPanelTest, ASingleLevelListKeepsALabelAndTakesACustomOne) {
    m_view = OpenView("\\begin{enumerate}\n\\item First\n\\end{enumerate}");
    ASSERT_NE(m_view, nullptr);
    const std::string before = SavedBody();
    AskPropertiesAt(0);
    QPointer<CLeadinPanel> panel = OpenPanel<CLeadinPanel>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->ModeButton(CLeadinPanel::MODE_NO_LABEL)->isEnabled());
    EXPECT_TRUE(panel->ModeButton(CLeadinPanel::MODE_DEFAULT)->isChecked());
    panel->ModeButton(CLeadinPanel::MODE_CUSTOM)->click();
    EXPECT_FALSE(panel->ModeButton(CLeadinPanel::MODE_NO_LABEL)->isEnabled());
    EXPECT_FALSE(panel->OkButton()->isEnabled());
    CTesvikView* pane = panel->Panes().GetPaneView(0);
    ASSERT_NE(pane, nullptr);
    pane->setFocus();
    QTest::keyClicks(pane, "b");
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    Click(*panel, CLeadinPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    const std::string after = SavedBody();
    EXPECT_NE(after.find("b}"), std::string::npos) << after;
    EXPECT_NE(after, before);
}

} // namespace
