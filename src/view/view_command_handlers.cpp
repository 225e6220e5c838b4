// The view's work for its menu and tool-bar commands, as the command registry names it: most commands build one
// command message and execute it; the others toggle a display flag, change the zoom or run a dialog that the program
// installed (a command whose dialog is missing has no handler, and so shows disabled).

#include "app/dialog_registry.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/input_state.h"
#include "document/objects/object_factory.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "editing/edit_controller.h"
#include "foundation/app_services.h"
#include "foundation/clipboard.h"
#include "foundation/command_codes.h"
#include "foundation/doc_services.h"
#include "foundation/settings_store.h"
#include "storage/style_table.h"
#include "view/tesvik_view.h"
#include "view/view_command_messages.h"
#include "view/view_dialog_keys.h"

namespace {

// Document flag: pasted text keeps to the caret's paragraph.
constexpr unsigned kDocPasteFlag = 0x1;
// Bits of the selection state's value 6: the headings before and after the caret.
constexpr int32_t kPreviousHeading = 0x1;
constexpr int32_t kNextHeading = 0x2;
// Input-state value of the heading bits.
constexpr int kHeadingValue = 6;

} // namespace

void CTesvikView::RegisterCommandHandlers() {
    // Only the work available when the view is made is bound: the program installs the dialogs before start-up.
    for (const CCommandRow& row : CommandRows()) {
        if (row.runner != CCommandRoute::STOP_VIEW || !row.handler || (row.available && !row.available(*this, row.id)))
            continue;
        m_commands.SetHandler(row.id, [this, handler = row.handler, id = row.id] { handler(*this, id); });
    }
    RegisterSymbolCommands();
}

void CTesvikView::EditDocumentInfo() {
    if (InstalledDialog<DocumentInfoSheet>()(*m_source.owner, *this))
        m_source.owner->MarkContentModified();
}

void CTesvikView::EditPreamble() {
    CTesvikDoc* owner = m_source.owner;
    if (owner->GetPreamble() && InstalledDialog<PreambleDialog>()(*owner->GetPreamble()))
        owner->MarkContentModified();
}

void CTesvikView::EditBibliographyMode() {
    CTesvikDoc* owner = m_source.owner;
    if (owner->GetPreamble() && InstalledDialog<BibliographyModeDialog>()(*owner->GetPreamble()))
        owner->MarkContentModified();
}

void CTesvikView::ChooseZoom() {
    int zoom = m_scrolling.GetZoom();
    if (m_editor && InstalledDialog<ZoomDialog>()(zoom, IsSubDocument()))
        SetZoom(zoom);
}

void CTesvikView::GoToPreviousHeading() {
    RunHeadingAction(kPreviousHeading, ACT_PREVIOUS_HEADING);
}

void CTesvikView::GoToNextHeading() {
    RunHeadingAction(kNextHeading, ACT_NEXT_HEADING);
}

void CTesvikView::RunCommandMessage(unsigned command) {
    CCommandMessage message(GetDocumentEngine());
    if (MakeViewCommandMessage(command, message))
        ExecuteRequest(message);
}

void CTesvikView::OnEditPaste() {
    CClipboard* clipboard = g_App != nullptr ? g_App->GetClipboard() : nullptr;
    const int kind = clipboard != nullptr ? clipboard->BestAvailableKind() : CClipboard::KIND_NOTHING;
    if (clipboard != nullptr)
        clipboard->CloseIfOpen();
    if (kind != CClipboard::KIND_NOTHING)
        PasteKind(kind, false);
}

void CTesvikView::OnPasteSpecial() {
    if (const int kind = InstalledDialog<PasteSpecialDialog>()(g_App != nullptr ? g_App->GetClipboard() : nullptr))
        PasteKind(kind, true);
}

void CTesvikView::PasteKind(int kind, bool withKind) {
    CCommandMessage message(GetDocumentEngine());
    if (kind == CClipboard::KIND_PICTURE) {
        message.SetCode(CMD_INSERT_OBJECT);
        message.SetPair(0, CValuePair(SELECT_FRAME_FROM_MESSAGE, 1));
    } else {
        message.SetCode(CMD_PASTE);
        message.SetUnsigned(1, GetDocumentFlags() & kDocPasteFlag);
    }
    if (withKind)
        message.SetUnsigned(10, static_cast<unsigned>(kind));
    ExecuteRequest(message);
}

void CTesvikView::ToggleDisplayFlag(uint32_t bit) {
    if (!GetRenderState(nullptr))
        return;
    uint32_t flags = 0;
    m_mapping.AccessDisplayFlags(nullptr, true, flags);
    flags ^= bit;
    m_mapping.AccessDisplayFlags(nullptr, false, flags);
}

void CTesvikView::OnDisplayOptionsChanged() {
    // Straight to the editor: the executor would hold it back while the program is busy.
    if (!m_editor)
        return;
    const bool opened = BeginDrawing(nullptr, nullptr);
    CCommandMessage message(CMD_DISPLAY_OPTIONS_CHANGED, GetDocumentEngine());
    m_editor->ProcessMessage(message);
    if (opened)
        EndDrawing(nullptr, nullptr);
    InvalidateRect(GetClientRect(), true);
}

void CTesvikView::RunHeadingAction(int32_t bit, int action) {
    CAppServices* app = GetAppServices();
    const CInputState* state = app != nullptr ? app->GetCurrentInputState() : nullptr;
    if (state == nullptr || (state->GetValue(kHeadingValue) & bit) == 0)
        return;
    CActionRef ref(action, g_Settings.get());
    ref.Execute(GetDocumentEngine());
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

void CTesvikView::InsertRowsOrColumns(int mode) {
    CCommandMessage request(CMD_MODIFY_OBJECT, GetDocumentEngine());
    request.SetUnsigned(1, mode == 1 ? 0u : 1u);
    if (!ExecuteRequest(request))
        return;
    const unsigned structure = request.GetUnsignedOr(0);
    if (structure == SELECT_MATRIX || structure == SELECT_TABLE)
        InstalledDialog<RowsColumnsDialog>()(mode, request, *this);
}

void CTesvikView::GoToMarker() {
    CCharString marker;
    if (!InstalledDialog<GoToMarkerDialog>()(*this, marker))
        return;
    CCommandMessage message(CMD_FOLLOW_LINK, GetDocumentEngine());
    marker.TrimLeft();
    marker.TrimRight();
    message.SetString(0, marker);
    ExecuteRequest(message);
}

void CTesvikView::GoToParagraph() {
    int number = 0;
    int count = 0;
    if (!m_editor || !m_editor->GetCaretDisplayBlock(number, count))
        return;
    if (!InstalledDialog<GoToParagraphDialog>()(*this, number, count))
        return;
    CCommandMessage message(CMD_PARAGRAPH_STEP, GetDocumentEngine());
    message.SetUnsigned(0, 0);
    message.SetInt(1, number);
    ExecuteRequest(message);
}
