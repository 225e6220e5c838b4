// The simplest input services, so that the view links: the keyboard, mouse and request executor replace this file
// (it is removed when they define these members).
#include "editing/edit_controller.h"
#include "foundation/command_message.h"
#include "view/tesvik_view.h"

int CTesvikView::ExecuteRequest(CCommandMessage& message) {
    if (message.GetCode() == CODE_REPAINT_PENDING)
        return RepaintPending(false);
    if (!m_editor)
        return 0;
    const bool made = BeginDrawing(nullptr, nullptr);
    const bool result = m_editor->ProcessMessage(message);
    if (made)
        EndDrawing(nullptr, nullptr);
    return result;
}
int CTesvikView::SetCursorShape(LayoutKey, int kind) {
    return kind;
}
void CTesvikView::PlaceCompositionWindow(LayoutKey, DevicePoint) {}
bool CTesvikView::GetMousePosition(LayoutKey, DevicePoint&) {
    return false;
}
