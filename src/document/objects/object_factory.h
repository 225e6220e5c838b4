#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CCommandMessage;
class CDocObject;
class CFormatState;
class CPositionPath;
class CSettingsStore;
class CTexParagraph;

// Object selectors of an insert request (slot 0 = {selector, 1}).
enum ObjectSelector : int {
    SELECT_SUBSCRIPT = 0,
    SELECT_SUPERSCRIPT = 1,
    SELECT_MATRIX = 2,
    SELECT_FRACTION = 3,
    SELECT_FENCE = 4,
    SELECT_RADICAL = 5,
    SELECT_OPERATOR = 6,
    SELECT_FUNCTION = 7,
    SELECT_SPECCHAR = 8,
    SELECT_DECOR = 9,
    SELECT_SPACE = 10,
    SELECT_LABEL = 11,
    SELECT_TEXBUTTON = 12,
    SELECT_FRAME = 13,
    SELECT_DISPLAY = 14,
    SELECT_LEADIN = 15,
    SELECT_GEOSPACE = 16,
    SELECT_FRAME_FROM_MESSAGE = 17,
    SELECT_TABLE = 18,
    SELECT_TEXLINK = 19,
    SELECT_EXTCALL = 21,
    SELECT_INPUT_FIELD = 22,
    SELECT_FORMULA = 23,
};

// What an insert request with an object selector asks for: the kind and the numbered parameters of the selector
// table, with the table's defaults where the message has no unsigned value.
struct CObjectRequest {
    // Classes of TeX buttons.
    enum : int { BUTTON_PLAIN = 0, BUTTON_INDEX_ENTRY = 1, BUTTON_COMMAND_FIELD = 2 };

    int selector = -1;
    int32_t kind = 0;
    // Slots 1 to 4 at indexes 1 to 4: rows, columns and layout values of a MATRIX or TABLE; bar kind, size and
    // delimiters of a FRACTION; the delimiters of a FENCE; the RADICAL's variant; symbol, limits placement and size of
    // an OPERATOR; keyword id and limits placement of a FUNCTION (2, 3); the math class of a SPECCHAR (3); the code
    // and flag of a DECOR; the type of a SPACE, TEXBUTTON or DISPLAY (1).
    unsigned values[5] = {};
    // LABEL: the kind of its label list (LBL_OVER or LBL_UNDER).
    int32_t listKind = 0;
    // TEXBUTTON: which class the button type makes.
    int buttonClass = BUTTON_PLAIN;
    // FUNCTION: the name's markup (slot 1); FRAME: the frame's name (slot 7).
    std::string name;
    // FRAME: the picture file to show (slot 8); empty for a frame of the clipboard's picture.
    std::string path;
    // FRAME: the frame's width, height and depth (slots 2 to 4) and the picture's own width and height (slots 5 and
    // 6), as dimension texts; an empty one is a zero length.
    std::string frameSizes[5];
    // FORMULA: the source to compute (slot 1), borrowed from the message.
    CDocObject* source = nullptr;
    // GEOSPACE: the insert message itself, whose slots the plot frame reads and answers; null for the reader.
    CCommandMessage* message = nullptr;
    // The paragraph the new object goes into; null for the reader.
    CTexParagraph* owner = nullptr;
};

// The request behind an object selector; false when slot 0 holds no selector pair or the selector makes no object
// (20 and above 23), or a FUNCTION has no name.
bool DecodeObjectRequest(const CCommandMessage& message, CObjectRequest& request, CSettingsStore* settings);

// The limits placement of functions when neither the request nor the markup gives one (a setting of the store; 0
// without one).
unsigned DefaultLimitsPlacement(CSettingsStore* settings);

// Space types that carry their own size.
bool IsSizedSpaceType(int type);

// One new object for an insert request: slot 0 holds an object selector pair {selector, 1} or a character pair
// {code, class}. `style` is the mode word of the insertion point. `caretPath`, when still null, receives where the
// caret enters the new object; on the character road it stays null and the caller puts the caret after the object.
// `inputFlags` go on to the objects that handle the message themselves; `forced` tells whether a character was
// taken without the mode's acceptance test. Null when nothing is made: callers then leave the document unchanged.
std::unique_ptr<CDocObject> CreateObjectFromMessage(CCommandMessage& message, uint16_t style,
                                                    std::unique_ptr<CPositionPath>& caretPath, CTexParagraph* owner,
                                                    CFormatState* state, unsigned inputFlags, bool& forced);
