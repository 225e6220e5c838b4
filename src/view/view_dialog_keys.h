#pragma once

#include "foundation/command_codes.h"
#include "foundation/command_ids.h"

#include <cstdint>

class CCharString;
class CClipboard;
class CCommandMessage;
class CPreamble;
class CProofingSession;
class CSpellChecker;
class CStyleTable;
class CTesvikDoc;
class CTesvikView;
struct CListEntryInput;

// The keys of the dialogs behind the view's commands in the dialog registry. The modal ones run over the view and
// answer true for OK; the modeless ones answer whether they were shown.

// What the spelling options dialog starts from and what it chose: the language's slot, the check options, the
// document's preamble (may be null) and the walk's scope.
struct CSpellChoice {
    int language = 0;
    unsigned options = 0;
    CPreamble* preamble = nullptr;
    int32_t scope = 0;
};

// The Edit menu: the find dialog and the replace dialog (modeless), the paste-special chooser (the format chosen, 0
// for none).
struct FindDialog {
    static constexpr unsigned id = ID_EDIT_FIND;
    using Opener = bool(CTesvikView& view);
};
struct ReplaceDialog {
    static constexpr unsigned id = ID_EDIT_REPLACE;
    using Opener = bool(CTesvikView& view);
};
struct PasteSpecialDialog {
    static constexpr unsigned id = ID_EDIT_PASTE_SPECIAL;
    using Opener = int(CClipboard* clipboard);
};

// The View menu: the zoom (starts with the zoom, a sub-document's limits when asked; the zoom chosen), the go-to
// dialogs over the view (the marker entered; the paragraph number, from the number up to the count).
struct ZoomDialog {
    static constexpr unsigned id = ID_VIEW_ZOOM;
    using Opener = bool(int& zoom, bool subDocument);
};
struct GoToMarkerDialog {
    static constexpr unsigned id = ID_GO_TO_MARKER;
    using Opener = bool(CTesvikView& view, CCharString& marker);
};
struct GoToParagraphDialog {
    static constexpr unsigned id = ID_GO_TO_PARAGRAPH;
    using Opener = bool(CTesvikView& view, int& number, int count);
};

// The document information sheet, which hands its changes to the document itself.
struct DocumentInfoSheet {
    static constexpr unsigned id = ID_DOCUMENT_INFO;
    using Opener = bool(CTesvikDoc& document, CTesvikView& view);
};
// The page setup sheet, modeless in a frame of its own, which writes the document's page setup and marks it
// modified itself: whether it was shown.
struct PageSetupSheet {
    static constexpr unsigned id = ID_FILE_PAGE_SETUP;
    using Opener = bool(CTesvikView& view);
};
// The tags' function keys, bound in the style table; the tag chooser over the view's document (the chosen entry of
// its list: a tag's name, perhaps followed by a tab and more).
struct FunctionKeysDialog {
    static constexpr unsigned id = ID_FUNCTION_KEYS;
    using Opener = void(CStyleTable& styles, CTesvikView& view);
};
struct TagChooserDialog {
    static constexpr unsigned id = ID_APPLY_TAG;
    using Opener = bool(CTesvikView& view, CCharString& entry);
};
// The preamble dialog and the bibliography mode dialog edit the preamble.
struct PreambleDialog {
    static constexpr unsigned id = ID_PREAMBLE;
    using Opener = bool(CPreamble& preamble);
};
struct BibliographyModeDialog {
    static constexpr unsigned id = ID_BIBLIOGRAPHY_MODE;
    using Opener = bool(CPreamble& preamble);
};

// The Tools menu: the automatic substitution dialog (modeless); the spelling check's options dialog before a check of
// the whole document (false on Cancel) and its word dialog for one reported word (the proofing action, 0 to stop).
struct AutoSubstitutionDialog {
    static constexpr unsigned id = ID_AUTO_SUBSTITUTION;
    using Opener = bool(CTesvikView& view);
};
// Tools > Request Panel: the pane panel over the view (modeless); false when it was not opened.
struct PanePanelDialog {
    static constexpr unsigned id = ID_REQUEST_PANEL;
    using Opener = bool(CTesvikView& view);
};
struct SpellOptionsDialog {
    static constexpr unsigned id = ID_SPELL_CHECK;
    using Opener = bool(CTesvikView& view, CSpellChecker& checker, CSpellChoice& choice);
};
struct SpellWordDialog {
    static constexpr unsigned id = ID_SPELL_CHECK;
    using Opener = int(CTesvikView& view, CProofingSession& record);
};

// The rows-and-columns dialog of the matrix or table at the caret (Insert Rows, and Insert Columns with mode 0): the
// request is the one the editor answered, and the dialog sends its own answer through the view.
struct RowsColumnsDialog {
    static constexpr unsigned id = ID_TABLE_INSERT_ROWS;
    using Opener = void(int mode, CCommandMessage& request, CTesvikView& view);
};

// The entry editors of the external calls' program and location lists.
struct ProgramEntryDialog {
    static constexpr unsigned id = CMD_RUN_EXTERNAL_CALL;
    using Opener = bool(CListEntryInput& entry);
};
struct LocationEntryDialog {
    static constexpr unsigned id = CMD_RUN_EXTERNAL_CALL;
    using Opener = bool(CListEntryInput& entry);
};

// The compute menu: the document's own computation settings, which mark the document modified when its properties
// changed; each compute command a handler serves, registered under its command; the compute road's requests, each
// registered under its code, which open their dialog or panel (false when refused or cancelled).
struct DocumentComputeSettingsSheet {
    static constexpr unsigned id = ID_DOC_COMPUTE_SETTINGS;
    using Opener = void(CTesvikDoc& document);
};
struct ComputeCommand {
    using Opener = void(CTesvikView& view, unsigned command);
};
struct ComputeRequest {
    using Opener = bool(CTesvikView& view, CCommandMessage& request);
};
