/*
 * Translates between a frame's placement letters and the separate fields for placement, positions,
 * type and options. The constructor maps the flags of the shared parser onto the fields and lets a
 * formula context override the placement. ToLetters goes the other way and writes the letters in a
 * fixed order.
 */
#include "graphics/frames/frame_placement_code.h"

#include "foundation/frame_defaults_record.h"

CFramePlacementCode::CFramePlacementCode(const char* letters, bool plot, bool inMath) {
    // The letters are read by the one parser that the frame defaults share; its flags are mapped onto the fields.
    int kind = -1;
    const int flags = ParsePlacementLetters(letters ? letters : "", &kind);
    // `kind` stays negative when the letters name no placement, and the default depends on the
    // plot flag. Otherwise adding 1 moves it to the enum's range, so 2 becomes PLACEMENT_FLOATING.
    m_placement = kind < 0 ? (plot ? PLACEMENT_INLINE : PLACEMENT_FLOATING) : kind + 1;
    // The parser supplies t, b and p when no position is given.
    m_positions = static_cast<uint16_t>(
        ((flags & PLACE_HERE) ? POSITION_HERE : 0) | ((flags & PLACE_TOP) ? POSITION_TOP : 0) |
        ((flags & PLACE_BOTTOM) ? POSITION_BOTTOM : 0) | ((flags & PLACE_PAGE) ? POSITION_PAGE : 0));
    // The text flag outranks `plot`.
    m_frameType = (flags & PLACE_TEXT_FRAME) ? TYPE_TEXT : plot ? TYPE_PLOT : TYPE_PICTURE;
    if (flags & PLACE_STARRED)
        m_frameType |= TYPE_STARRED;
    if (flags & PLACE_BORDER)
        m_options |= OPTION_PRINT_BORDER;
    if (flags & PLACE_NO_CONTENTS)
        m_options &= ~OPTION_PRINT_CONTENTS;
    // Comes last, so that it overrides whatever the letters asked for.
    if (inMath)
        m_placement = PLACEMENT_INLINE;
}

std::string CFramePlacementCode::ToLetters() const {
    std::string text;
    // The range test also guards the index: 3 picks 'f' at index 2, and a value outside 1 to 3
    // writes no letter.
    if (m_placement >= PLACEMENT_INLINE && m_placement <= PLACEMENT_FLOATING)
        text += "idf"[m_placement - 1];
    const struct {
        uint16_t bit;
        char letter;
    } positions[] = {{POSITION_TOP, 't'}, {POSITION_BOTTOM, 'b'}, {POSITION_PAGE, 'p'}, {POSITION_HERE, 'h'}};
    for (const auto& position : positions) {
        if (m_positions & position.bit)
            text += position.letter;
    }
    if (m_extra)
        text += 'x';
    // Pictures and plots both give 'F', so reading the letters back needs the `plot` argument to
    // tell them apart.
    text += (m_frameType & TYPE_MASK) == TYPE_TEXT ? 'T' : 'F';
    if (m_frameType & TYPE_STARRED)
        text += '*';
    if (m_sides & SIDE_CAPTION_BELOW)
        text += 'U';
    if (m_sides & SIDE_CAPTION_ABOVE)
        text += 'O';
    if (m_options & OPTION_PRINT_BORDER)
        text += 'X';
    // An inverted letter: 'w' appears when the contents are not printed.
    if (!(m_options & OPTION_PRINT_CONTENTS))
        text += 'w';
    return text;
}
