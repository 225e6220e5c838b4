/*
 * Runs Edit menu commands by passing them to the view, its pictures or its dialogs. The two Go To
 * commands first ask in a dialog, then send the answer as a command message through
 * ExecuteRequest; a cancelled dialog sends nothing.
 */
#include "view/edit_menu_commands.h"

#include "editing/edit_controller.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"
#include "view/view_pictures.h"

void CEditMenuCommands::CopyPicture(unsigned) {
    m_view.GetPictures().OnCopyPicture();
}

void CEditMenuCommands::Paste(unsigned) {
    m_view.OnEditPaste();
}

void CEditMenuCommands::PasteSpecial(unsigned) {
    m_view.OnPasteSpecial();
}

void CEditMenuCommands::Find(unsigned) {
    m_view.Dialogs().OnEditFind();
}

void CEditMenuCommands::Replace(unsigned) {
    InstalledDialog<ReplaceDialog>()(m_view);
}

void CEditMenuCommands::GoToMarker(unsigned) {
    CCharString marker;
    if (!InstalledDialog<GoToMarkerDialog>()(m_view, marker))
        return;
    CCommandMessage message(CMD_FOLLOW_LINK, m_view.GetDocumentEngine());
    // Only the ends are trimmed; spaces inside the marker stay.
    marker.TrimLeft();
    marker.TrimRight();
    message.SetString(0, marker);
    m_view.ExecuteRequest(message);
}

void CEditMenuCommands::GoToParagraph(unsigned) {
    int number = 0;
    int count = 0;
    CEditController* editor = m_view.GetEditor();
    // With no editor or no block at the caret there is nothing to count from, so the dialog does
    // not open.
    if (!editor || !editor->GetCaretDisplayBlock(number, count))
        return;
    // The dialog starts from the caret's number, and the same variable is then sent as the target.
    if (!InstalledDialog<GoToParagraphDialog>()(m_view, number, count))
        return;
    CCommandMessage message(CMD_PARAGRAPH_STEP, m_view.GetDocumentEngine());
    message.SetUnsigned(0, 0);
    message.SetInt(1, number);
    m_view.ExecuteRequest(message);
}

void CEditMenuCommands::ContextMenu(unsigned) {
    m_view.OnContextMenuKey();
}
