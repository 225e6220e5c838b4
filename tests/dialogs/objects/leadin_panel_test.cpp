/*
 * Opens a lead-in panel from a hand-built properties request for one list level, checks which mode
 * buttons are on offer and when OK becomes available, then cancels it.
 */
#include "request_panels_fixture.h"

#include "dialogs/objects/leadin_panel.h"
#include "foundation/keyword_ids.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>

namespace {

using LeadinPanelTest = RequestPanelsTest;

// The lead-in of a single-level list can never be set to no label; custom content waits for the pane to hold
// something.
TEST_F(LeadinPanelTest, ASingleLevelListKeepsALabelAndCustomContentWaitsForThePane) {
    m_view = OpenView("Text.");
    ASSERT_NE(m_view, nullptr);
    CCommandMessage request = Request(CMD_LEADIN_PROPERTIES);
    request.SetUnsigned(0, 1);
    request.SetUnsigned(1, 1);
    // The id array has one element to match the single level, and its size goes into the request
    // in bytes, not in elements.
    const uint16_t ids[1] = {KEYWORD_QLD};
    request.SetBytes(2, ids, sizeof(ids));
    // The length 10 is the nine letters of the name plus the terminating null.
    request.SetBytes(3, "enumerate", 10);
    // Zero-initialised, so no level brings content of its own, and the panel is expected to open
    // on MODE_DEFAULT.
    CObjectList* contents[CLeadinPanel::MAX_LEVELS] = {};
    request.SetPointer(4, contents);
    QPointer<CLeadinPanel> panel = OpenRequest<CLeadinPanel>(request);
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
    Click(*panel, CLeadinPanel::CONTROL_CANCEL);
    EXPECT_FALSE(panel);
}

} // namespace
