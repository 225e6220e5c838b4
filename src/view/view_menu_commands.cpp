/*
 * Carries out view commands: it flips display flags, sets the zoom, tells the editor that display
 * options changed and runs the heading moves. Flags are read from the view's mapping, altered and
 * written back, and zoom changes end in SetZoom. Both heading handlers share one helper, which
 * consults the current input state before it runs an editor action.
 */
#include "view/view_menu_commands.h"

#include "app/program_settings.h"
#include "document/objects/input_state.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "editing/edit_controller.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/settings_store.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"
#include "view/view_render_state.h"

namespace {

// Bits of the selection state's value 6: the headings before and after the caret.
constexpr int32_t kPreviousHeading = 0x1;
constexpr int32_t kNextHeading = 0x2;
// Input-state value of the heading bits.
constexpr int kHeadingValue = 6;

} // namespace

void CViewMenuCommands::ToggleDisplayFlag(unsigned command) {
    if (!m_view.GetRenderState(nullptr))
        return;
    uint32_t flags = 0;
    m_view.Mapping().AccessDisplayFlags(nullptr, true, flags);
    // The distance from the base command is the bit number: base + 2 gives 1u << 2 = 4, so flags 5
    // become 1 and flags 1 become 5. The command must lie between the base and base + 31.
    flags ^= 1u << (command - ID_VIEW_INVISIBLE_OBJECTS);
    m_view.Mapping().AccessDisplayFlags(nullptr, false, flags);
}

void CViewMenuCommands::Zoom100(unsigned) {
    m_view.SetZoom(100);
}

void CViewMenuCommands::Zoom200(unsigned) {
    m_view.SetZoom(200);
}

void CViewMenuCommands::ChooseZoom(unsigned) {
    int zoom = m_view.Scrolling().GetZoom();
    // The dialog gets the current zoom and hands its choice back in the same variable, which
    // counts only when it returns true.
    if (m_view.GetEditor() && InstalledDialog<ZoomDialog>()(zoom, m_view.IsSubDocument()))
        m_view.SetZoom(zoom);
}

void CViewMenuCommands::DisplayOptionsChanged(unsigned) {
    // Straight to the editor: the executor would hold it back while the program is busy.
    CEditController* editor = m_view.GetEditor();
    if (!editor)
        return;
    // EndDrawing runs only if this call opened the drawing, so one already under way stays open.
    const bool opened = m_view.BeginDrawing(nullptr, nullptr);
    CCommandMessage message(CMD_DISPLAY_OPTIONS_CHANGED, m_view.GetDocumentEngine());
    editor->ProcessMessage(message);
    if (opened)
        m_view.EndDrawing(nullptr, nullptr);
    m_view.GetPainter().InvalidateRect(m_view.GetClientRect(), true);
}

void CViewMenuCommands::PreviousHeading(unsigned) {
    RunHeadingAction(kPreviousHeading, ACT_PREVIOUS_HEADING);
}

void CViewMenuCommands::NextHeading(unsigned) {
    RunHeadingAction(kNextHeading, ACT_NEXT_HEADING);
}

void CViewMenuCommands::RunHeadingAction(int32_t bit, int action) {
    CAppServices* app = m_view.GetAppServices();
    const CInputState* state = app != nullptr ? app->GetCurrentInputState() : nullptr;
    // With heading value 2 only NextHeading gets past this test; without an input state neither
    // does.
    if (state == nullptr || (state->GetValue(kHeadingValue) & bit) == 0)
        return;
    CActionRef ref(action, g_Settings.get());
    ref.Execute(m_view.GetDocumentEngine());
}
