// The states of the view's menu and tool-bar commands, decided by the command-state table from what the view, its
// editor, its document, the clipboard and the application report.

#include "app/command_route.h"
#include "app/dialog_registry.h"
#include "app/tesvik_doc.h"
#include "app/view_shell.h"
#include "document/objects/input_state.h"
#include "editing/edit_controller.h"
#include "foundation/app_services.h"
#include "foundation/cas_session.h"
#include "foundation/clipboard.h"
#include "foundation/doc_services.h"
#include "storage/preamble.h"
#include "view/command_state_table.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

// Gathers the facts once for an update pass and hands the same ones to each command decided in it,
// as gathering asks many objects. The reference is to a member that a later call may overwrite, so
// it should not be kept.
const CCommandFacts& CTesvikView::PassCommandFacts() {
    const unsigned pass = m_shell != nullptr ? m_shell->GetCommandRoute().GetUpdatePass() : 0;
    // Pass 0, which also stands for a view without a shell, never reuses facts. Calls in passes 5,
    // 5, 6 gather at the first and the third.
    if (pass == 0 || pass != m_factsPass)
        m_facts = GatherCommandFacts();
    // A 0 is stored too, so a call outside a pass makes the next numbered pass gather again.
    m_factsPass = pass;
    return m_facts;
}

// Builds the facts from nothing on each call. A source that is absent (editor, document, shell,
// input state) is skipped or gives false or 0, so the rules can be applied to a view that is only
// partly set up.
CCommandFacts CTesvikView::GatherCommandFacts() {
    CCommandFacts facts;
    CEditController* editor = m_editor.get();
    facts.m_readOnly = GetDocument() != nullptr && GetDocument()->IsReadOnly();
    facts.m_documentFlags = GetDocumentFlags();
    facts.m_infoFlags = GetDocument() != nullptr ? GetDocument()->GetInfoFlags() : 0;
    facts.m_hasEditor = editor != nullptr;
    facts.m_hostedInDialog = IsHostedInDialog();
    // The zoom is the view's own, yet it is reported only with an editor; without one it keeps its
    // default.
    if (editor) {
        facts.m_inEditableField = editor->IsInEditableField();
        facts.m_selection = editor->HasSelection();
        facts.m_selectionHasContent = editor->CanCutAtCaret();
        facts.m_editorCanPaste = editor->CanPasteHere();
        facts.m_zoom = m_scrolling.GetZoom();
    }
    if (const CViewRenderState* state = GetRenderState(nullptr))
        facts.m_displayFlags = state->m_displayFlags;
    if (const CTesvikDoc* owner = m_source.owner) {
        facts.m_untitled = owner->IsUntitled();
        facts.m_hasSaveFilter = !owner->GetSaveFilterName().IsEmpty();
        const void* value = nullptr;
        int length = 0, type = 0;
        // The mode itself is compared in `length`, once `type` says the slot holds an integer. The
        // order of the tests matters: the three results are looked at only after GetSlot has
        // succeeded.
        facts.m_bibliographyModeSet =
            owner->GetPreamble() != nullptr &&
            owner->GetPreamble()->GetSlot(CPreamble::SLOT_BIBLIOGRAPHY_MODE, value, length, type) &&
            type == CPreamble::TYPE_INTEGER && length == CPreamble::BIBLIOGRAPHY_BIBTEX;
    }
    CClipboard* clipboard = m_shell != nullptr ? m_shell->GetClipboard() : nullptr;
    facts.m_clipboardHasData = clipboard != nullptr && clipboard->HasAnyOf(CClipboard::MASK_ALL);
    facts.m_computeAllowed = m_shell != nullptr && m_shell->IsComputeAvailable();
    facts.m_activeDocMode = m_shell != nullptr ? m_shell->GetActiveDocMode() : 0;
    facts.m_findDialog = static_cast<bool>(InstalledDialog<FindDialog>());
    CAppServices* app = GetAppServices();
    // The undo, redo, selection and index facts come from the application's current input state,
    // not from this view's editor.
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
        // Set before the work, so that a call back into GetCommands while the handlers are
        // registered does not start a second registration.
        m_commandsRegistered = true;
        RegisterCommandHandlers();
        for (const CCommandRow& row : CommandRows()) {
            // The update handler keeps a reference to the row and to the view, so both must
            // outlive the command target's use of it. Rows without a rule get no update handler.
            if (row.runner == CCommandRoute::STOP_VIEW && row.rule != CommandRule::NONE)
                m_commands.SetUpdateHandler(row.id, [this, &row](CCommandState& state) { DecideState(row, state); });
        }
    }
    return m_commands;
}

// Decides one command's state in two steps: first whether anything can run it, then what its rule
// says of the facts.
void CTesvikView::DecideState(const CCommandRow& row, CCommandState& state) {
    // A command whose work is the view's is disabled whatever its rule says while neither the view nor another stop
    // on the road runs it: its work (a dialog) is not there.
    if (row.handler != nullptr || row.greyed != nullptr) {
        // Asked at each update and not once at registration, so a handler that another stop gains
        // later enables the command.
        const bool handled =
            m_commands.HasHandler(row.id) || (m_shell != nullptr && m_shell->GetCommandRoute().IsHandled(row.id));
        if (!handled) {
            // Returning here keeps the rule from enabling the command again.
            state.m_enabled = false;
            state.m_keepChecked = true;
            return;
        }
    }
    ApplyCommandRule(row.rule, row.id, PassCommandFacts(), state);
}
