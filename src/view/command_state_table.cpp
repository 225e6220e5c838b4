/*
 * Turns the facts that the view has gathered into a command's enabled and checked marks.
 * DecideCommandState finds the command's row in the registry and passes its rule to
 * ApplyCommandRule, which writes the answer into the caller's state. Undo and paste have functions
 * of their own that the rules call. Nothing is remembered between calls, so the answer is as fresh
 * as the facts handed in.
 */
#include "view/command_state_table.h"

#include "app/command_route.h"
#include "foundation/command_ids.h"
#include "view/command_registry.h"

namespace {

// Information flag: while it is set, commands under the PRINTABLE rule are disabled.
constexpr uint32_t kInfoNoSaveNoCopy = 0x8000;
// Information flag: a working file is kept beside the document.
constexpr uint32_t kInfoKeepsWorkingFile = 0x800;
constexpr unsigned kDocFlag40 = 0x40;
// Bits of the selection state's value 6: the headings before and after the caret.
constexpr int32_t kPreviousHeading = 0x1;
constexpr int32_t kNextHeading = 0x2;

} // namespace

int32_t UndoState(const CCommandFacts& facts) {
    return facts.IsWritable() ? facts.m_undoKind : 0;
}

// Writability is tested first, so clipboard contents never matter where editing is impossible; the
// editor's own data then wins over other clipboard data.
int PasteState(const CCommandFacts& facts) {
    if (!facts.IsWritable())
        return PASTE_NONE;
    if (facts.m_editorCanPaste)
        return PASTE_OWN;
    return facts.m_clipboardHasData ? PASTE_OTHER : PASTE_NONE;
}

// Each case writes just the fields it decides: DISPLAY_FLAG, for example, leaves m_enabled as the
// caller set it.
void ApplyCommandRule(CommandRule rule, unsigned id, const CCommandFacts& facts, CCommandState& state) {
    const bool writable = facts.IsWritable();
    switch (rule) {
    // DecideCommandState returns before this for NONE, so NONE enables a command only when a
    // caller applies the rule directly.
    case CommandRule::NONE:
    case CommandRule::ALWAYS:
        state.m_enabled = true;
        return;
    case CommandRule::WRITABLE:
        state.m_enabled = writable;
        return;
    case CommandRule::SELECTION:
        state.m_enabled = facts.m_selection;
        return;
    case CommandRule::RELATION:
        state.m_enabled = facts.m_selectionRelation != 0;
        return;
    // This rule and the next test m_readOnly itself, not `writable`: an editable field inside a
    // read-only document does not enable them.
    case CommandRule::PLAIN_DOCUMENT:
        state.m_enabled = !facts.m_readOnly && facts.m_documentFlags == 0;
        return;
    case CommandRule::NO_FLAG_40:
        state.m_enabled = !facts.m_readOnly && (facts.m_documentFlags & kDocFlag40) == 0;
        return;
    case CommandRule::COMPUTE:
        state.m_enabled = facts.m_computeAllowed && writable;
        return;
    case CommandRule::PRINTABLE:
        state.m_enabled = (facts.m_infoFlags & kInfoNoSaveNoCopy) == 0;
        return;
    case CommandRule::UNDO:
        state.m_enabled = UndoState(facts) != 0;
        return;
    case CommandRule::REDO:
        state.m_enabled = facts.m_redo != 0 && writable;
        return;
    case CommandRule::CUT:
        state.m_enabled = (facts.m_selection || facts.m_selectionHasContent) && writable;
        return;
    case CommandRule::COPY:
        state.m_enabled = facts.m_selection || facts.m_selectionHasContent;
        return;
    case CommandRule::PASTE: {
        const int paste = PasteState(facts);
        if (paste == PASTE_OTHER)
            state.m_keepEnabled = true;
        else
            state.m_enabled = paste == PASTE_OWN;
        return;
    }
    case CommandRule::DELETE:
        state.m_enabled = facts.m_selection && writable;
        return;
    // The command number must lie 0 to 31 above ID_VIEW_INVISIBLE_OBJECTS, or the shift is
    // undefined. The third command (n = 2) tests mask 4: flags of 4 uncheck it, flags of 0 check
    // it.
    case CommandRule::DISPLAY_FLAG:
        if (facts.m_displayFlags)
            state.m_checked = (*facts.m_displayFlags & (1u << (id - ID_VIEW_INVISIBLE_OBJECTS))) == 0;
        else
            state.m_keepChecked = true;
        return;
    // Any command other than ID_VIEW_ZOOM_100 is compared with 200, so a further fixed percentage
    // needs its own branch here.
    case CommandRule::ZOOM:
        if (facts.m_zoom)
            state.m_checked = *facts.m_zoom == (id == ID_VIEW_ZOOM_100 ? 100 : 200);
        else
            state.m_keepChecked = true;
        return;
    // A zoom of 150 checks the command, 100 or 200 unchecks it; with no zoom it is disabled and
    // its check mark is kept.
    case CommandRule::OTHER_ZOOM:
        state.m_enabled = facts.m_zoom.has_value();
        if (facts.m_zoom)
            state.m_checked = *facts.m_zoom != 100 && *facts.m_zoom != 200;
        else
            state.m_keepChecked = true;
        return;
    case CommandRule::PREVIOUS_HEADING:
        state.m_enabled = (facts.m_indexFlags & kPreviousHeading) != 0;
        return;
    case CommandRule::NEXT_HEADING:
        state.m_enabled = (facts.m_indexFlags & kNextHeading) != 0;
        return;
    case CommandRule::STYLE_COMMAND:
        state.m_enabled = !facts.m_readOnly && !facts.m_hostedInDialog && facts.m_activeDocMode != 1;
        return;
    case CommandRule::DOCUMENT_COMMAND:
        state.m_enabled = !facts.m_hostedInDialog && !facts.m_readOnly;
        return;
    case CommandRule::SUBDOCUMENT:
        state.m_enabled = !facts.m_untitled && !facts.m_readOnly && facts.m_hasSaveFilter &&
                          (facts.m_infoFlags & kInfoKeepsWorkingFile) == 0;
        return;
    case CommandRule::BIBLIOGRAPHY:
        state.m_enabled = !facts.m_readOnly && facts.m_hasSaveFilter && facts.m_bibliographyModeSet;
        return;
    case CommandRule::FIND:
        state.m_enabled = facts.m_findDialog;
        return;
    case CommandRule::NOT_IN_DIALOG:
        state.m_enabled = !facts.m_hostedInDialog;
        return;
    }
}

// On false the state has not been touched, for an unknown number as well as for the NONE rule.
bool DecideCommandState(unsigned id, const CCommandFacts& facts, CCommandState& state) {
    const CCommandRow* row = FindCommandRow(id);
    if (row == nullptr || row->rule == CommandRule::NONE)
        return false;
    ApplyCommandRule(row->rule, id, facts, state);
    return true;
}
