#pragma once

#include <cstdint>
#include <optional>

enum class CommandRule : uint8_t;
struct CCommandState;

// What the view's command states are decided from, gathered by the view at each query.
struct CCommandFacts {
    bool m_readOnly = false;
    bool m_hasEditor = false;
    // The editor's selection lies in an editable field of the document.
    bool m_inEditableField = false;
    bool m_selection = false;
    // The editor's selection reports content of its own (an object selected at the caret).
    bool m_selectionHasContent = false;
    bool m_editorCanPaste = false;
    // The clipboard holds one of the formats the program knows.
    bool m_clipboardHasData = false;
    bool m_hostedInDialog = false;
    // Computing is not disabled and the computation session has an engine.
    bool m_computeAllowed = false;
    // The program has its find dialog.
    bool m_findDialog = false;
    unsigned m_documentFlags = 0;
    uint32_t m_infoFlags = 0;
    // Values 1, 2, 3 and 6 of the application's selection state.
    int32_t m_undoKind = 0;
    int32_t m_redo = 0;
    int32_t m_selectionRelation = 0;
    int32_t m_indexFlags = 0;
    // The active document's style mode.
    int m_activeDocMode = 0;
    // The document as the master-document commands see it: untitled, with a filter to save through, and with the
    // bibliography made by BibTeX (preamble slot 8 holds the integer 2).
    bool m_untitled = false;
    bool m_hasSaveFilter = false;
    bool m_bibliographyModeSet = false;
    // The screen editor's display flags (none without a render state) and zoom (none without an editor).
    std::optional<uint32_t> m_displayFlags;
    std::optional<int> m_zoom;

    // Editing is possible here: the document is not read-only, or the selection lies in an editable field.
    bool IsWritable() const { return !m_readOnly || (m_hasEditor && m_inEditableField); }
};

// The undo state: the kind of the last change (0 when there is nothing to undo or nothing may be edited).
int32_t UndoState(const CCommandFacts& facts);
// The paste state: 0 nothing to paste here, 1 the editor takes its own clipboard data, 2 the clipboard holds data
// the editor cannot take itself (the command's state is then left as it is).
enum : int { PASTE_NONE = 0, PASTE_OWN = 1, PASTE_OTHER = 2 };
int PasteState(const CCommandFacts& facts);
// Sets the state of the command by the rule.
void ApplyCommandRule(CommandRule rule, unsigned command, const CCommandFacts& facts, CCommandState& state);
// Sets the state of a command of the registry by its rule; false when the view decides nothing for the command.
bool DecideCommandState(unsigned command, const CCommandFacts& facts, CCommandState& state);
