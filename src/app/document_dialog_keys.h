#pragma once

#include "foundation/char_string.h"
#include "foundation/command_ids.h"

#include <memory>

class CDocClassRecord;
class CDocumentView;
class CPreamble;
class CStyleTable;
class CTagDlgState;
class CTesvikDoc;

// The keys of the document's dialogs in the dialog registry, and what those dialogs are given.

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
    // The document whose style file the dialog may copy and name (preamble slot 30).
    CTesvikDoc* document = nullptr;
};

// The style chooser, modal over the view: one of the style chooser's answers.
struct StyleChooserDialog {
    static constexpr unsigned id = ID_CHOOSE_STYLE;
    using Opener = int(StyleChooserInput& input);
};
// The class options: edits the class record; true for OK.
struct ClassOptionsDialog {
    static constexpr unsigned id = ID_CLASS_OPTIONS;
    using Opener = bool(CDocClassRecord& record);
};
// The tag appearance: true for OK.
struct TagAppearanceDialog {
    static constexpr unsigned id = ID_TAG_APPEARANCE;
    using Opener = bool(TagAppearanceInput& input);
};
// Preview, print, compile and the typesetting options, each registered under its command; a command nobody
// registered is disabled.
struct TypesetCommand {
    using Opener = void(CTesvikDoc& document, unsigned command);
};
