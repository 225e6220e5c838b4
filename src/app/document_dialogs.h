#pragma once

#include "foundation/char_string.h"

#include <functional>
#include <memory>

class CDocClassRecord;
class CDocumentView;
class CPreamble;
class CStyleTable;
class CTagDlgState;
class CTesvikDoc;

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
};

// The dialogs the program installed in the application; none installed without an application.
const CDocumentDialogs& InstalledDocumentDialogs();
