#include "view/command_state_table.h"

#include "app/command_ids.h"
#include "app/command_route.h"

namespace {

// Commands of the view's table.
enum : unsigned {
    CMD_SELECTION_TO_OBJECT = 6481,
    CMD_NEEDS_RELATION = 6482,
    CMD_NEEDS_PLAIN_DOCUMENT = 6485,
    CMD_NEEDS_SELECTION = 6494,
    CMD_NEEDS_NO_FLAG_40 = 6518,
    CMD_COMPUTE_SETTINGS = 6519,
    CMD_HIDE_FIRST = 6529, // to 6533: one display flag each
    CMD_ZOOM_100 = 6534,
    CMD_ZOOM_200 = 6535,
    CMD_ZOOM_OTHER = 6536,
    CMD_INDEX_FIRST = 6539,
    CMD_INDEX_SECOND = 6540,
    CMD_BIBLIOGRAPHY = 6526,
    CMD_SUBDOCUMENT = 6528,
    CMD_STYLE_COMMAND = 6558,
    CMD_DOCUMENT_COMMAND_A = 6557,
    CMD_DOCUMENT_COMMAND_B = 6559,
    CMD_COMPUTE_FIRST = 7000,
    CMD_COMPUTE_LAST = 7127,
    CMD_WINDOW_FIRST = 59648,
    CMD_WINDOW_LAST = 59651,
};

constexpr uint32_t kInfoNoSaveNoCopy = 0x8000;
// Information flag: a working file is kept beside the document.
constexpr uint32_t kInfoKeepsWorkingFile = 0x800;
constexpr unsigned kDocFlag40 = 0x40;

bool IsWritableCommand(unsigned id) {
    switch (id) {
    case 6483:
    case 6484:
    case 57641:
    case 6526:
    case 6527:
    case 6548:
    case 6554:
        return true;
    default:
        return (id >= 6583 && id <= 6595) || (id >= 6495 && id <= 6525) || (id >= 6609 && id <= 6612);
    }
}

} // namespace

int32_t UndoState(const CCommandFacts& facts) {
    return facts.IsWritable() ? facts.m_undoKind : 0;
}

int PasteState(const CCommandFacts& facts) {
    if (!facts.IsWritable())
        return PASTE_NONE;
    if (facts.m_editorCanPaste)
        return PASTE_OWN;
    return facts.m_clipboardHasData ? PASTE_OTHER : PASTE_NONE;
}

bool DecideCommandState(unsigned id, const CCommandFacts& facts, CCommandState& state) {
    const bool writable = facts.IsWritable();
    // The commands with rules of their own come first: some of them lie in the ranges of the writable rule.
    switch (id) {
    case CMD_NEEDS_NO_FLAG_40:
        state.m_enabled = !facts.m_readOnly && (facts.m_documentFlags & kDocFlag40) == 0;
        return true;
    case CMD_COMPUTE_SETTINGS:
        state.m_enabled = facts.m_computeAllowed && writable;
        return true;
    case CMD_NEEDS_RELATION:
        state.m_enabled = facts.m_selectionRelation != 0;
        return true;
    case CMD_SELECTION_TO_OBJECT:
    case CMD_NEEDS_SELECTION:
        state.m_enabled = facts.m_selection;
        return true;
    case CMD_NEEDS_PLAIN_DOCUMENT:
        state.m_enabled = !facts.m_readOnly && facts.m_documentFlags == 0;
        return true;
    case ID_FILE_PRINT:
        state.m_enabled = (facts.m_infoFlags & kInfoNoSaveNoCopy) == 0;
        return true;
    case ID_EDIT_UNDO:
        state.m_enabled = UndoState(facts) != 0;
        return true;
    case ID_EDIT_PROPERTIES:
        state.m_enabled = facts.m_redo != 0 && writable;
        return true;
    case ID_EDIT_CUT:
        state.m_enabled = (facts.m_selection || facts.m_selectionHasContent) && writable;
        return true;
    case ID_EDIT_COPY:
        state.m_enabled = facts.m_selection || facts.m_selectionHasContent;
        return true;
    case ID_EDIT_PASTE:
    case ID_EDIT_PASTE_SPECIAL: {
        const int paste = PasteState(facts);
        if (paste == PASTE_OTHER)
            state.m_keepEnabled = true;
        else
            state.m_enabled = paste == PASTE_OWN;
        return true;
    }
    case ID_EDIT_DELETE:
        state.m_enabled = facts.m_selection && writable;
        return true;
    case CMD_ZOOM_100:
    case CMD_ZOOM_200:
        if (facts.m_zoom)
            state.m_checked = *facts.m_zoom == (id == CMD_ZOOM_100 ? 100 : 200);
        else
            state.m_keepChecked = true;
        return true;
    case CMD_ZOOM_OTHER:
        state.m_enabled = facts.m_zoom.has_value();
        if (facts.m_zoom)
            state.m_checked = *facts.m_zoom != 100 && *facts.m_zoom != 200;
        else
            state.m_keepChecked = true;
        return true;
    case CMD_INDEX_FIRST:
    case CMD_INDEX_SECOND:
        state.m_enabled = (facts.m_indexFlags & (id == CMD_INDEX_FIRST ? 1 : 2)) != 0;
        return true;
    case CMD_STYLE_COMMAND:
        state.m_enabled = !facts.m_readOnly && !facts.m_hostedInDialog && facts.m_activeDocMode != 1;
        return true;
    case CMD_SUBDOCUMENT:
        state.m_enabled = !facts.m_untitled && !facts.m_readOnly && facts.m_hasSaveFilter &&
                          (facts.m_infoFlags & kInfoKeepsWorkingFile) == 0;
        return true;
    case CMD_BIBLIOGRAPHY:
        state.m_enabled = !facts.m_readOnly && facts.m_hasSaveFilter && facts.m_bibliographyModeSet;
        return true;
    case CMD_DOCUMENT_COMMAND_A:
    case CMD_DOCUMENT_COMMAND_B:
        state.m_enabled = !facts.m_hostedInDialog && !facts.m_readOnly;
        return true;
    default:
        break;
    }
    if (id >= CMD_HIDE_FIRST && id < CMD_HIDE_FIRST + 5) {
        if (facts.m_displayFlags)
            state.m_checked = (*facts.m_displayFlags & (1u << (id - CMD_HIDE_FIRST))) == 0;
        else
            state.m_keepChecked = true;
        return true;
    }
    if (id >= CMD_COMPUTE_FIRST && id <= CMD_COMPUTE_LAST) {
        state.m_enabled = facts.m_computeAllowed && writable;
        return true;
    }
    if (id >= CMD_WINDOW_FIRST && id <= CMD_WINDOW_LAST) {
        state.m_enabled = !facts.m_hostedInDialog;
        return true;
    }
    if (IsWritableCommand(id)) {
        state.m_enabled = writable;
        return true;
    }
    return false;
}
