#pragma once

#include "app/object_dialog_records.h"
#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <functional>
#include <memory>
#include <vector>

class CCommandMessage;
class CDocClassRecord;
class CDocumentView;
class CPreamble;
class CStyleTable;
class CTagDlgState;
class CTesvikDoc;
struct CListEntryInput;
struct CSubdocumentChoice;
class CFunctionPanelWindow;
class CPlotCoordinatesWindow;
class QWidget;

// The style chooser's answers.
enum : int { STYLE_CANCEL = 0, STYLE_APPLY = 1, STYLE_APPLY_AND_RELOAD = 2 };

// What the style chooser is given, and the class record it hands back.
struct StyleChooserInput {
    CPreamble* preamble = nullptr;
    // A copy of the document's class record, null when it has none; the dialog leaves its choice here.
    std::unique_ptr<CDocClassRecord> record;
    // The style folder the document names, at most STYLE_FOLDER_BYTES bytes.
    CCharString styleFolder;
    bool subDocument = false;
    bool untitled = false;
    bool modified = false;
    CStyleTable* styles = nullptr;
    CDocumentView* view = nullptr;
    enum : int { STYLE_FOLDER_BYTES = 127 };
};

// What the tag-appearance dialog edits: the state it keeps between runs (made by the dialog on first use), the kept
// text and option.
struct TagAppearanceInput {
    std::shared_ptr<CTagDlgState>& state;
    CCharString text;
    bool option = false;
    CStyleTable* styles = nullptr;
    CDocumentView* view = nullptr;
};

// The dialogs and services behind the document's commands that layers above the shell bring: the style chooser and
// the tag-appearance dialog, the class-options dialog and the typesetting commands.
// The program installs them before start-up; a command whose opener is not installed is disabled.
struct CDocumentDialogs {
    // Runs modally over the view; one of the style chooser's answers.
    std::function<int(StyleChooserInput& input)> chooseStyle;
    // Edits the class record; true for OK.
    std::function<bool(CDocClassRecord& record)> editClassOptions;
    // True for OK.
    std::function<bool(TagAppearanceInput& input)> editTagAppearance;
    // Preview, print, compile and the typesetting options (commands 6561-6564) of the document.
    std::function<void(CTesvikDoc& document, unsigned command)> typeset;
    // Which of those commands the installed typesetting serves (the others are disabled); all when not set.
    std::function<bool(unsigned command)> servesTypeset;

    // The dialogs of the view's commands. The modal ones run over the view and answer true for OK; the modeless
    // ones answer whether they were shown.
    // The document information sheet (command 6487), which hands its changes to the document itself.
    std::function<bool(CTesvikDoc& document, CDocumentView& view)> editDocumentInfo;
    // The tags' function keys (6547), bound in the style table.
    std::function<void(CStyleTable& styles, CDocumentView& view)> editFunctionKeys;
    // The tag chooser (6548): the chosen entry of its list (a tag's name, perhaps followed by a tab and more).
    std::function<bool(CStyleTable& styles, CCharString& entry)> chooseTag;
    // The automatic substitution dialog (6554), modeless.
    std::function<bool(CDocumentView& view)> showAutoSubstitution;
    // The preamble dialog (6558) and the bibliography mode dialog (6559) edit the preamble.
    std::function<bool(CPreamble& preamble)> editPreamble;
    std::function<bool(CPreamble& preamble)> editBibliographyMode;
    // The paste-special chooser (57639): the format chosen, 0 for none.
    std::function<int()> choosePasteFormat;
    // The replace dialog (57641), modeless.
    std::function<bool(CDocumentView& view)> showReplace;
    // The rows-and-columns dialog of the matrix or table at the caret: mode 1 rows, 0 columns; the request is the
    // one the editor answered, and the dialog sends its own answer through the view.
    std::function<void(int mode, CCommandMessage& request, CDocumentView& view)> insertRowsColumns;
    // The zoom dialog (6536): starts with the zoom, a sub-document's limits when asked; the zoom chosen.
    std::function<bool(int& zoom, bool subDocument)> chooseZoom;
    // The go-to-marker dialog (6541): the text entered.
    std::function<bool(CCharString& marker)> goToMarker;
    // The go-to-paragraph dialog (6542): starts at the number, up to the count; the number chosen.
    std::function<bool(int& number, int count)> goToParagraph;
    // The New Document dialog that File New runs once the program has started: the shell chosen (empty for the
    // default one); false for Cancel.
    std::function<bool(CPathName& shell)> chooseNewDocumentShell;
    // The application's own choosers. The document list (command 6479): the location chosen, typed or picked from
    // the remembered ones. The list choice: the index of the text chosen among the texts up to the first empty one.
    // The topic index (command 6577): read from the index file, starts with the text, leaves the chosen entry's
    // target. The about box (57664).
    std::function<bool(CCharString& location)> openFromList;
    std::function<bool(const std::vector<CCharString>& texts, const CCharString& title, int& chosen)> chooseFromList;
    std::function<bool(const CPathName& index, const CCharString& initial, CCharString& target)> chooseIndexEntry;
    std::function<void()> showAbout;
    // The sub-document dialog (request 103, command 6528): fills the choice's answers on OK.
    std::function<bool(CSubdocumentChoice& choice, CDocumentView& view)> chooseSubdocument;
    // The bibliography dialog (request 109, command 6526): starts with the field's text (when editing) and leaves
    // the text chosen, at most 160 bytes.
    std::function<bool(CCharString& text, bool editing, CDocumentView& view)> editBibliography;
    // The entry editors of the external calls' program and location lists.
    std::function<bool(CListEntryInput& entry)> editProgramEntry;
    std::function<bool(CListEntryInput& entry)> editLocationEntry;
    // The computation settings: the user's sheet (command 6552), the active engine's sheet (6553) and the document's
    // own sheet (7000), which marks the document modified when its properties changed.
    std::function<void()> editUserComputeSettings;
    std::function<void()> editEngineSettings;
    std::function<void(CTesvikDoc& document)> editDocumentComputeSettings;

    // The object dialogs behind the view's requests and Insert commands (the request openers). Modal ones answer
    // true for OK; the modeless makers give the dialog, which the view shows; the sheets and the dialogs that send
    // their own answers get the request.
    ObjectDialog<GenFractionDialogData> editGeneralizedFraction;
    ObjectDialog<FenceDialogData> editFence;
    ObjectDialog<OperatorDialogData> editOperator;
    ObjectDialog<DecorationDialogData> editDecoration;
    ObjectDialog<LabelDialogData> editLabel;
    ObjectDialog<FractionDialogData> editFraction;
    ObjectDialog<RadicalDialogData> editRadical;
    ObjectDialog<AccentDialogData> editAccent;
    ObjectDialog<ArraySizeDialogData> chooseMatrixSize;
    ObjectDialog<ArraySizeDialogData> chooseTableSize;
    ObjectDialog<TexButtonDialogData> editTexButton;
    ObjectDialog<InputFieldDialogData> editInputField;
    ObjectDialog<FunctionDialogData> editFunction;
    ObjectDialog<KeyPairDialogData> editKeyPair;
    ObjectDialog<KeyFieldDialogData> editKeyField;
    ObjectDialog<KeyOptionDialogData> editKeyOption;
    // The typesetting confirmation before a run.
    std::function<bool(CDocumentView& view)> confirmTypeset;
    SpaceDialogEntry horizontalSpace;
    SpaceDialogEntry verticalSpace;
    SpaceDialogEntry ruleSpace;
    SpaceDialogEntry breakSpace;
    ObjectDialog<SpaceDefaultsDialogData> chooseSpaceDefaults;
    // The frame's and the plot frame's property sheets, framed over the view: the frame record, the request and
    // the caption string; whether the sheet opened. They answer with code 13 themselves.
    std::function<bool(CDocumentView& view, void* record, CCommandMessage& request, int caption)> frameProperties;
    std::function<bool(CDocumentView& view, void* record, CCommandMessage& request, int caption)> plotProperties;
    // The table sheet and the alignment dialog run modally on the request and send their own answers.
    std::function<void(CDocumentView& view, CCommandMessage& request)> tableProperties;
    std::function<void(CDocumentView& view, CCommandMessage& request)> arrayAlignment;
    ModelessDialogMaker makeDisplayDialog;
    ModelessDialogMaker makeLeadinDialog;
    ModelessDialogMaker makeTableCellDialog;
    ModelessDialogMaker makeRequestPanel;
    ModelessDialogMaker makeIndexEntryDialog;
    ModelessDialogMaker makeTexCommandViewer;
    ModelessDialogMaker makeTexCommandDialog;
    ModelessDialogMaker makeTexLinkDialog;
    ModelessDialogMaker makeExtCallDialog;
    ModelessDialogMaker makeFormulaDialog;
    // The main frame's function panel and plot coordinates window, made hidden over the frame when first needed.
    std::function<std::unique_ptr<CFunctionPanelWindow>(QWidget& frame)> makeFunctionPanel;
    std::function<std::unique_ptr<CPlotCoordinatesWindow>(QWidget& frame)> makePlotCoordinates;
    // The compute menu's commands (7001-7117): which of them are served, and running one over the view. The compute
    // road's requests (150-157) open their dialog or panel; false when refused or cancelled.
    std::function<bool(unsigned command)> servesCompute;
    std::function<void(CDocumentView& view, unsigned command)> runComputeCommand;
    std::function<bool(CDocumentView& view, CCommandMessage& request)> answerComputeRequest;
};

// The dialogs the program installed in the application; none installed without an application.
const CDocumentDialogs& InstalledDocumentDialogs();
