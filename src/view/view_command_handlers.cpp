// The view's work for its menu and tool-bar commands: the registry's rows name the member of a menu's handler object
// that does a command's work, and the view binds those that can be done in it (a command whose dialog is missing has
// no handler, and so shows disabled). Paste, Paste Special and the tag chooser stay the view's: the first two ask
// the application's clipboard, and requests open the chooser too.

#include "app/dialog_registry.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "app/view_shell.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/input_state.h"
#include "document/objects/object_factory.h"
#include "foundation/clipboard.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/value_pair.h"
#include "storage/style_table.h"
#include "view/menu_command_set.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"
#include "view/view_symbol_commands.h"

CMenuCommandSet& CTesvikView::GetMenuCommands() {
    if (!m_menuCommands)
        m_menuCommands = std::make_unique<CMenuCommandSet>(*this);
    return *m_menuCommands;
}

void CTesvikView::RegisterCommandHandlers() {
    // Only the work available when the view is made is bound: the program installs the dialogs before start-up.
    CMenuCommandSet& menus = GetMenuCommands();
    for (const CCommandRow& row : CommandRows()) {
        if (row.runner != CCommandRoute::STOP_VIEW || !row.handler || !IsCommandAvailable(row, menus))
            continue;
        m_commands.SetHandler(row.id, [&menus, &row] { RunCommandRow(row, menus); });
    }
    RegisterSymbolCommands(m_commands, m_shell);
}

void CTesvikView::OnEditPaste() {
    CClipboard* clipboard = m_shell != nullptr ? m_shell->GetClipboard() : nullptr;
    const int kind = clipboard != nullptr ? clipboard->BestAvailableKind() : CClipboard::KIND_NOTHING;
    if (clipboard != nullptr)
        clipboard->CloseIfOpen();
    if (kind != CClipboard::KIND_NOTHING)
        PasteKind(kind, false);
}

void CTesvikView::OnPasteSpecial() {
    if (const int kind = InstalledDialog<PasteSpecialDialog>()(m_shell != nullptr ? m_shell->GetClipboard() : nullptr))
        PasteKind(kind, true);
}

void CTesvikView::PasteKind(int kind, bool withKind) {
    CCommandMessage message(GetDocumentEngine());
    if (kind == CClipboard::KIND_PICTURE) {
        message.SetCode(CMD_INSERT_OBJECT);
        message.SetPair(0, CValuePair(SELECT_FRAME_FROM_MESSAGE, 1));
    } else {
        message.SetCode(CMD_PASTE);
        message.SetUnsigned(1, GetDocumentFlags() & DOC_PASTE_KEEPS_PARAGRAPH);
    }
    if (withKind)
        message.SetUnsigned(10, static_cast<unsigned>(kind));
    ExecuteRequest(message);
}

void CTesvikView::ChooseTag() {
    CCharString entry;
    if (!m_source.styles || !InstalledDialog<TagChooserDialog>()(*this, entry))
        return;
    const int tab = entry.Find('\t');
    const CCharString name = tab >= 0 ? entry.Left(tab) : entry;
    if (const uint16_t tag = m_source.styles->FindTagByName(name.GetString()))
        m_tags.ApplyTag(name, m_source.styles->GetTagDefinition(tag));
}
