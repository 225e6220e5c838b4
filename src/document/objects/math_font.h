#pragma once

#include "document/objects/device_types.h"

#include <cstdint>

class CDocObject;
class CFormatState;

// The roles of the font parameters that math layout reads (in device units). Where a role has a display and an
// other parameter, mode words below 768 take the display one.
enum : int {
    // Clearance between the axis and a fraction's numerator or denominator.
    FONT_PARAM_NUMERATOR_GAP_DISPLAY = 0,
    FONT_PARAM_NUMERATOR_GAP = 1,
    FONT_PARAM_DENOMINATOR_GAP_DISPLAY = 2,
    FONT_PARAM_DENOMINATOR_GAP = 3,
    // Least raise of a superscript.
    FONT_PARAM_SUPERSCRIPT_RAISE_DISPLAY = 4,
    FONT_PARAM_SUPERSCRIPT_RAISE = 5,
    // Least drop of a subscript alone (every style) or beside a superscript (display styles).
    FONT_PARAM_SUBSCRIPT_DROP_MIN = 7,
    // Least drop of a subscript beside a superscript in the other styles.
    FONT_PARAM_SUBSCRIPT_DROP_WITH_SUPERSCRIPT = 8,
    // Drop of a superscript's baseline below the top, and of a subscript's below the bottom, of a nucleus that is
    // no character; read in the script's own font.
    FONT_PARAM_SUPERSCRIPT_DROP = 9,
    FONT_PARAM_SUBSCRIPT_DROP = 10,
    // Added on both sides of every script.
    FONT_PARAM_SCRIPT_SPACE = 11,
    FONT_PARAM_AXIS_HEIGHT = 12,
    FONT_PARAM_RULE_THICKNESS = 13,
    // An upper limit clears the nucleus by the gap and its baseline rises at least the rise above the nucleus; a
    // lower limit likewise with the gap and the drop.
    FONT_PARAM_UPPER_LIMIT_GAP = 14,
    FONT_PARAM_LOWER_LIMIT_GAP = 15,
    FONT_PARAM_UPPER_LIMIT_RISE = 16,
    FONT_PARAM_LOWER_LIMIT_DROP = 17,
    // Extra space above an upper and below a lower limit.
    FONT_PARAM_LIMIT_EXTRA = 18,
    FONT_PARAM_ASCENT = 19,
    // The descent, also the gap above and below the body of a frame.
    FONT_PARAM_DESCENT = 20,
    // The interword space, also the side margin of a frame with margin.
    FONT_PARAM_SPACE = 28,
    FONT_PARAM_THIN_SPACE = 30,
    FONT_PARAM_MEDIUM_SPACE = 31,
    FONT_PARAM_THICK_SPACE = 32,
    // Side margin of a fraction and of its rule.
    FONT_PARAM_FRACTION_MARGIN = 35,
    FONT_PARAM_CELL_WIDTH = 36, // matrix cells, rows and columns
    FONT_PARAM_CELL_HEIGHT = 37,
    FONT_PARAM_ROW_SEP = 38,
    FONT_PARAM_COL_SEP = 39,
    // A root index wider than half of it widens a radical's left hit margin.
    FONT_PARAM_REFERENCE_WIDTH = 40,
    FONT_PARAM_RADICAND_EXTRA_DEPTH = 41,
    FONT_PARAM_RADICAL_RIGHT_MARGIN = 42,
    FONT_PARAM_RADICAL_GAP = 43,
    FONT_PARAM_X_HEIGHT = 44,
    // How far a fraction's numerator baseline is shifted up and its denominator's down from the baseline at the
    // least; the clearances above push them further when the parts are tall.
    FONT_PARAM_NUMERATOR_SHIFT_DISPLAY = 45,
    FONT_PARAM_NUMERATOR_SHIFT = 46,
    FONT_PARAM_DENOMINATOR_SHIFT_DISPLAY = 47,
    FONT_PARAM_DENOMINATOR_SHIFT = 48,
};

// Display styles are the mode words below 768: no style, display and cramped display.
constexpr bool IsDisplayMode(uint16_t mode) {
    return mode < 768;
}

// Selects the font of an object in a mode word: face, size and colour kinds from the mode word's content bits and
// math style and, with `byKind`, from the object's kind (graphics, frames, input fields, functions, operators).
// Without `byKind` the object is not looked at, which restores the font of a surrounding mode word. Answers what
// the formatting state answers.
FontHandle SelectMathFont(const CDocObject* object, CFormatState& state, uint16_t mode, bool byKind);
// The math style options of the current tag: tag property 5550 (1 when unreadable) while property 5580 is set and
// not 0, else 0.
int GetMathStyleOptions(CFormatState& state);
// Font parameter n of the current font, read after the tag font is made valid; 0 without an output device.
int32_t GetMathFontParam(CFormatState& state, int n);
