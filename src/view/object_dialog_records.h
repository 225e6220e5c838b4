#pragma once

#include "foundation/char_string.h"
#include "view/button_picture_choice.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CCommandMessage;
class CDocObject;
class CModelessDialog;
class CSpaceDescriptor;
class CTesvikView;

// What the view's request openers give the object dialogs and take back from them. Each record goes in filled from
// the request (or, from a menu, from the remembered settings) and comes back with the dialog's choice on OK.

// The fence dialog: left and right delimiter tiles.
struct FenceDialogData {
    int leftTile = 0;
    int rightTile = 0;
    // The caption's alternative: 0 for a new object, 1 for one that asked for its properties.
    int captionPart = 0;
};

// The generalized fraction dialog: line type, a second value, and the delimiters when their option is on.
struct GenFractionDialogData {
    unsigned lineType = 1;
    unsigned second = 0;
    int leftTile = 0;
    int rightTile = 0;
    bool delimiters = false;
    // The caption's alternative: 0 for a new fraction, 1 for one that asked for its properties.
    int captionPart = 0;
};

// The big operator dialog: the operator's tile and its two options.
struct OperatorDialogData {
    int tile = 0;
    unsigned option1 = 0;
    unsigned option2 = 0;
    // The caption's alternative: 0 for a new object, 1 for one that asked for its properties.
    int captionPart = 0;
};

// The decoration dialog's tile, the label dialog's position choice.
struct DecorationDialogData {
    int tile = 0;
    // The caption's alternative: 0 for a new object, 1 for one that asked for its properties.
    int captionPart = 0;
};
struct LabelDialogData {
    unsigned choice = 0;
    // The caption's alternative: 0 for a new object, 1 for one that asked for its properties.
    int captionPart = 0;
};

// The fraction and radical dialogs; the caption part picks the alternative of the dialog's caption.
struct FractionDialogData {
    unsigned bar = 1;
    unsigned size = 0;
    int captionPart = 0;
};
struct RadicalDialogData {
    unsigned choice = 0;
    int captionPart = 0;
};

// The accent dialog: the base character, the negation box and the accent tile (-1 none).
struct AccentDialogData {
    char16_t base = 0;
    bool negated = false;
    int accentTile = -1;
};

// The matrix and table size dialogs.
struct ArraySizeDialogData {
    unsigned rows = 0;
    unsigned columns = 0;
    unsigned third = 0;
    unsigned fourth = 0;
};

// The dialogs that read the request themselves (null or an empty message from a menu) and give texts back.
struct TexButtonDialogData {
    const CCommandMessage* request = nullptr;
    unsigned subtype = 0;
    CCharString text1;
    CCharString text2;
    // The picture shown in place of the caption: the request's, then the picture dialog's.
    ButtonPictureChoice picture;
};
struct InputFieldDialogData {
    const CCommandMessage* request = nullptr;
    unsigned fieldType = 0;
    CCharString texts[3];
    unsigned number = 0;
};
struct FunctionDialogData {
    const CCommandMessage* request = nullptr;
    // The dialog edited the function that asked rather than making a new one.
    bool editedExisting = false;
    CCharString name;
    unsigned number1 = 0;
    unsigned number2 = 0;
};

// The key dialogs: the pair dialog (its second mode lists keys), the key field dialog in its mode, the key option.
struct KeyPairDialogData {
    // An existing field is edited.
    bool editing = false;
    CCharString text;
    bool secondMode = false;
    CCharString secondText;
};
struct KeyFieldDialogData {
    int mode = 0;
    CCharString text1;
    CCharString text2;
    // The picture shown in place of the key: the request's, then the picture dialog's.
    ButtonPictureChoice picture;
};
struct KeyOptionDialogData {
    CCharString text;
    bool option = false;
};

// A space dialog works on a descriptor in the request's mode; its loader and saver keep the remembered dimensions
// under a (section, key) pair.
struct SpaceDialogEntry {
    std::function<bool(CTesvikView& view, CSpaceDescriptor& descriptor, int mode)> run;
    std::function<void(int section, int key, CSpaceDescriptor& descriptor)> loadDefaults;
    std::function<void(int section, int key, const CSpaceDescriptor& descriptor)> saveDefaults;

    bool IsInstalled() const { return run && loadDefaults && saveDefaults; }
};

// How a class of spaces is inserted: insert with the remembered settings (box 1) and do not ask (box 2).
struct SpaceDefaultsDialogData {
    int mode = 0;
    bool box1 = false;
    bool box2 = false;
};

// A modeless dialog's panes and what it starts from. The dialog keeps the request or a copy of it as it needs.
struct ModelessPane {
    int kind = 0;
    std::optional<CCharString> content;
    // The pane document owns its content.
    bool owned = false;
};
struct ModelessDialogInput {
    CCommandMessage* request = nullptr;
    std::vector<ModelessPane> panes;
    // What the selection gave as the initial content (request 63's object, the dialog's once given), or null.
    CDocObject* initialObject = nullptr;
};
using ModelessDialogMaker =
    std::function<std::unique_ptr<CModelessDialog>(CTesvikView& view, ModelessDialogInput& input)>;

// A modal object dialog run over the view (through CTesvikView::DoModalDialog); true for OK.
template <typename Data>
using ObjectDialog = std::function<bool(CTesvikView& view, Data& data)>;
