// The states of the view's menu and tool-bar commands, decided by the command-state table from what the view, its
// editor, its document, the clipboard and the application report.

#include "app/command_ids.h"
#include "app/command_route.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "document/objects/input_state.h"
#include "editing/edit_controller.h"
#include "foundation/app_services.h"
#include "foundation/cas_session.h"
#include "foundation/clipboard.h"
#include "foundation/doc_services.h"
#include "storage/preamble.h"
#include "view/command_state_table.h"
#include "view/tesvik_view.h"

namespace {

// The menu key's command: the context menu at the caret.
constexpr unsigned CMD_CONTEXT_MENU_KEY = 6596;
// The commands of the table, by ranges.
constexpr struct {
    unsigned first;
    unsigned last;
} kStateCommands[] = {
    {6481, 6485},   {6487, 6487},   {6491, 6528},   {6529, 6536},   {6538, 6542},   {6547, 6549},
    {6554, 6554},   {6557, 6559},   {6583, 6595},   {6609, 6612},   {7000, 7127},   {57607, 57607},
    {57634, 57635}, {57637, 57637}, {57639, 57639}, {57641, 57641}, {57643, 57643}, {59648, 59651},
};

// The view's own commands, whose work lies in the view or in the dialogs it runs: each is disabled while nobody on
// the command road runs it.
constexpr struct {
    unsigned first;
    unsigned last;
} kOwnCommands[] = {
    {6481, 6485}, {6487, 6487}, {6491, 6496}, {6499, 6536},   {6538, 6542},   {6547, 6549},   {6554, 6554},
    {6557, 6559}, {6584, 6594}, {6609, 6612}, {57634, 57637}, {57639, 57639}, {57641, 57641}, {57643, 57643},
};
// The compute menu's commands whose handlers the view binds from the installed compute dialogs: one without a handler
// (a plot, a panel not there) is disabled.
constexpr unsigned kComputeMenuFirst = 7001;
constexpr unsigned kComputeMenuLast = 7117;

bool IsOwnCommand(unsigned id) {
    for (const auto& range : kOwnCommands) {
        if (id >= range.first && id <= range.last)
            return true;
    }
    return false;
}

} // namespace

const CCommandFacts& CTesvikView::PassCommandFacts() {
    const unsigned pass = g_App != nullptr ? g_App->GetCommandRoute().GetUpdatePass() : 0;
    if (pass == 0 || pass != m_factsPass)
        m_facts = GatherCommandFacts();
    m_factsPass = pass;
    return m_facts;
}

CCommandFacts CTesvikView::GatherCommandFacts() {
    CCommandFacts facts;
    CEditController* editor = m_editor.get();
    facts.m_readOnly = GetDocument() != nullptr && GetDocument()->IsReadOnly();
    facts.m_documentFlags = GetDocumentFlags();
    facts.m_infoFlags = GetDocument() != nullptr ? GetDocument()->GetInfoFlags() : 0;
    facts.m_hasEditor = editor != nullptr;
    facts.m_hostedInDialog = IsHostedInDialog();
    if (editor) {
        facts.m_inEditableField = editor->IsInEditableField();
        facts.m_selection = editor->HasSelection();
        facts.m_selectionHasContent = editor->CanCutAtCaret();
        facts.m_editorCanPaste = editor->CanPasteHere();
        facts.m_zoom = GetZoom();
    }
    if (const CViewRenderState* state = GetRenderState(nullptr))
        facts.m_displayFlags = state->m_displayFlags;
    if (const CTesvikDoc* owner = m_source.owner) {
        facts.m_untitled = owner->IsUntitled();
        facts.m_hasSaveFilter = !owner->GetSaveFilterName().IsEmpty();
        const void* value = nullptr;
        int length = 0, type = 0;
        facts.m_bibliographyModeSet =
            owner->GetPreamble() != nullptr &&
            owner->GetPreamble()->GetSlot(CPreamble::SLOT_BIBLIOGRAPHY_MODE, value, length, type) &&
            type == CPreamble::TYPE_INTEGER && length == CPreamble::BIBLIOGRAPHY_BIBTEX;
    }
    CClipboard* clipboard = GetClipboard();
    facts.m_clipboardHasData = clipboard != nullptr && clipboard->HasAnyOf(CClipboard::MASK_ALL);
    facts.m_computeAllowed = g_App != nullptr && g_App->IsComputeAvailable();
    CAppServices* app = GetAppServices();
    if (const CInputState* input = app != nullptr ? app->GetCurrentInputState() : nullptr) {
        facts.m_undoKind = input->GetValue(1);
        facts.m_redo = input->GetValue(2);
        facts.m_selectionRelation = input->GetValue(3);
        facts.m_indexFlags = input->GetValue(6);
    }
    return facts;
}

CCommandTarget& CTesvikView::GetCommands() {
    if (!m_commandsRegistered) {
        m_commandsRegistered = true;
        m_commands.SetHandler(CMD_CONTEXT_MENU_KEY, [this] { OnContextMenuKey(); });
        RegisterCommandHandlers();
        m_commands.SetHandler(ID_EDIT_FIND, [this] { OnEditFind(); });
        m_commands.SetHandler(ID_SPELL_CHECK, [this] { OnSpellCheck(); });
        m_commands.SetUpdateHandler(ID_EDIT_FIND, [](CCommandState& state) {
            state.m_enabled = g_App != nullptr && static_cast<bool>(g_App->GetViewDialogs().find);
        });
        for (const auto& range : kStateCommands) {
            for (unsigned id = range.first; id <= range.last; ++id)
                m_commands.SetUpdateHandler(id, [this, id](CCommandState& state) { DecideState(id, state); });
        }
    }
    return m_commands;
}

void CTesvikView::DecideState(unsigned id, CCommandState& state) {
    // A command of the view's own that nobody on the road runs is disabled whatever the table says: its work (a
    // dialog) is not there. Outside the application no road tells.
    if (g_App != nullptr && IsOwnCommand(id) && !g_App->GetCommandRoute().IsHandled(id)) {
        state.m_enabled = false;
        state.m_keepChecked = true;
        return;
    }
    if (id >= kComputeMenuFirst && id <= kComputeMenuLast && !m_commands.HasHandler(id)) {
        state.m_enabled = false;
        return;
    }
    if (!DecideCommandState(id, PassCommandFacts(), state))
        state.m_enabled = true;
}
