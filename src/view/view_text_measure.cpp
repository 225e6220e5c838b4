// Measuring texts and runs, and finding positions in runs.
#include "foundation/cjk_chars.h"
#include "platform/fonts/char_map_tables.h"
#include "view/symbol_codes.h"
#include "view/symbol_painter.h"
#include "view/tesvik_view.h"
#include "view/view_symbol_surface.h"
#include "view/view_text.h"
#include "view/view_text_scope.h"

#include <algorithm>

namespace {

// The end of the character that starts at unit i: the unit and the combining marks after it.
int CharEnd(const char16_t* units, int count, int i) {
    int end = i + 1;
    while (end < count && IsCombiningUnit(units[end]))
        ++end;
    return end;
}

// The search starts at unit 1 because CharEnd takes the first unit of a run as a base, whatever it
// is. A mark standing first therefore does not count.
bool HasCombiningUnits(const char16_t* units, int count) {
    for (int i = 1; i < count; ++i)
        if (IsCombiningUnit(units[i]))
            return true;
    return false;
}

} // namespace

// Decides which characters SetRunFont gives the letter italic. Small Greek letters are in the
// range, but the capitals from 0x0391 to 0x03A9 are not.
bool CViewText::IsLetterClass(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0x00C0 && c <= 0x017E) ||
           (c >= 0x03B1 && c <= 0x03F4) || (c >= 0x0400 && c <= 0x04CC) || c == 0xE042 || IsCjkChar(c);
}

// Marks rule out whole-run treatment because they have to be placed on their own base characters.
// DrawRun, MeasureRun and SetRunFont share this test, so that a run is drawn in the same way as it
// is measured.
bool CViewText::IsWholeRunText(const char16_t* units, int count, int flags) {
    return (flags & kTextFlagKeepStyle) != 0 && !HasCombiningUnits(units, count);
}

// Changes the key's font request and does not put it back, so callers hold a CSavedFontRequest
// around it. It returns the choice that GlyphMetrics needs for the unit at first.
CGlyphChoice CViewText::SetRunFont(LayoutKey key, const char16_t* units, int count, int first, int flags) {
    CGlyphChoice choice;
    const char16_t unit = units[first];
    if (IsWholeRunText(units, count, flags)) {
        // A text run of plain characters is measured and drawn in one font, chosen by its first character.
        if (g_CharMapTables)
            g_CharMapTables->LookUpChar(units[0], choice);
        SetFont(key, nullptr, -1, -1, 0, g_CharMapTables ? choice.charset : -1, static_cast<int>(choice.flags));
        // The lookup was made for units[0], but the glyph to measure is the one at first.
        choice.glyph = unit;
        return choice;
    }
    int italic = -1;
    // The flags are read as a signed 16-bit value, so zero or a set top bit turns the letter
    // italic off: 0x8001 becomes -32767. Digits take the text italic whatever the flags are.
    if (static_cast<int16_t>(flags) > 0 && IsLetterClass(unit))
        italic = GetStyleDefault(STYLE_LETTER_ITALIC);
    else if (unit >= u'0' && unit <= u'9')
        italic = GetStyleDefault(STYLE_TEXT_ITALIC);
    SetFontOfChar(key, unit, italic, -1, true, choice);
    return choice;
}

// The index counts characters, each a base with its marks, and not units. A walk that starts at a
// later index skips that many characters first without adding their widths.
void CViewText::WalkRun(LayoutKey key, const char16_t* units, int count, int flags, CRunWalk& walk) {
    int unit = 0;
    for (int skipped = 0; skipped < walk.index && unit < count; ++skipped)
        unit = CharEnd(units, count, unit);
    while (unit < count) {
        // The limit is a width in BY_WIDTH mode and a character index in the other modes. It is
        // tested before each character, so the last one taken may carry the width past the limit.
        if (walk.mode == CRunWalk::BY_WIDTH ? walk.width >= walk.limit : walk.index >= walk.limit)
            break;
        const int end = CharEnd(units, count, unit);
        CSavedFontRequest saved(*this, key);
        const CGlyphChoice choice = SetRunFont(key, units, count, unit, flags);
        const CGlyphMetrics glyph = GlyphMetrics(key, units[unit], choice);
        if (walk.mode == CRunWalk::MEASURE) {
            int32_t above = glyph.height;
            int32_t below = glyph.depth;
            MeasureMarks(key, units + unit + 1, end - unit - 1, above, below);
            walk.ascent = std::max(walk.ascent, above);
            walk.descent = std::max(walk.descent, below);
        }
        walk.width = static_cast<int16_t>(walk.width + glyph.width);
        walk.lastWidth = glyph.width;
        walk.lastItalic = glyph.italic;
        ++walk.index;
        unit = end;
    }
}

CBox CViewText::MeasureRun(LayoutKey key, const char16_t* units, int count, int option, int32_t& overhang) {
    overhang = 0;
    if (units == nullptr || count < 1)
        return {};
    const int flags = static_cast<uint16_t>(option);
    if ((flags & kTextFlagKeepStyle) == 0) {
        // The unit count serves as the limit because a run cannot have more characters than units.
        // Three units with one mark make two characters, and the walk then ends at the end of the
        // units.
        CRunWalk walk{CRunWalk::MEASURE, count};
        WalkRun(key, units, count, flags, walk);
        // The italic correction of the last character: what its ink reaches past its advance.
        overhang = walk.lastItalic;
        return CBox{std::max(walk.ascent, 0), std::max(walk.descent, 0), walk.width};
    }
    int32_t width = 0;
    if (IsWholeRunText(units, count, flags)) {
        CSavedFontRequest saved(*this, key);
        SetRunFont(key, units, count, 0, flags);
        width = TextExtentW(key, units, count);
    } else {
        CRunWalk walk{CRunWalk::BY_INDEX, count};
        WalkRun(key, units, count, flags, walk);
        width = walk.width;
    }
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t unused = 0;
    // Text that keeps its style gets the font's ascent and descent, whatever letters it contains.
    // The saved requests have ended by now, so these belong to the caller's font and not to one
    // chosen for a character.
    GetFontMetrics(key, ascent, descent, unused);
    return CBox{ascent, descent, width};
}

int CViewText::HitTestRun(LayoutKey key, const char16_t* units, int count, int32_t x, int option) {
    if (units == nullptr || count < 1)
        return 0;
    CRunWalk walk{CRunWalk::BY_WIDTH, x};
    WalkRun(key, units, count, static_cast<uint16_t>(option), walk);
    // The walk stops at the first character whose end reaches x; in that character's left half the
    // result steps back to its start. With two characters 10 wide, x = 13 walks to width 20 and
    // index 2, and 13 < 15 gives 1, while x = 16 gives 2.
    if (walk.width > x && x < walk.width - walk.lastWidth / 2)
        --walk.index;
    return walk.index;
}

int32_t CViewText::RunPositionOfIndex(LayoutKey key, const char16_t* units, int count, int index, int option) {
    if (units == nullptr || count < 1)
        return 0;
    // An index past the end of the run gives the width of the whole run, since the walk also stops
    // when the units run out.
    CRunWalk walk{CRunWalk::BY_INDEX, index};
    WalkRun(key, units, count, static_cast<uint16_t>(option), walk);
    return walk.width;
}

CBox CViewText::MeasureNarrowText(LayoutKey key, const char* text, int length) {
    if (text == nullptr || length < 1)
        return {};
    CGlyphChoice choice;
    if (g_CharMapTables)
        g_CharMapTables->LookUpChar(static_cast<unsigned char>(text[0]), choice);
    SetFont(key, nullptr, -1, -1, 0, g_CharMapTables ? choice.charset : -1, static_cast<int>(choice.flags));
    // Widened as the 8-bit output widens them, so that the text is as wide as it is drawn.
    std::u16string units(static_cast<size_t>(length), u'\0');
    for (int i = 0; i < length; ++i)
        units[i] = WidenByte(static_cast<unsigned char>(text[i]));
    const int32_t width = TextExtentW(key, units.data(), length);
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t unused = 0;
    GetFontMetrics(key, ascent, descent, unused);
    return CBox{ascent, descent, width};
}

// Measures one character, with any marks after it. The requested box is the size an extensible
// shape has to fill; when it is null, such shapes get the size of their font glyph.
CBox CViewText::MeasureWideText(LayoutKey key, const char16_t* text, int count, int flags, const CBox* requested) {
    if (text == nullptr || count < 1)
        return {};
    const CViewRenderState* state = m_view.GetRenderState(key);
    const char16_t c = text[0];
    CBox box = requested != nullptr ? *requested : CBox{};
    if (state == nullptr || c == 0 ||
        (c == kNullDelimiterCode && (state->m_displayFlags & DISPLAY_NO_NULL_DELIMITER) != 0))
        return box;
    {
        CSavedFontRequest saved(*this, key);
        const bool keep = (flags & kTextFlagKeepStyle) != 0;
        // Here -1 stands in place of a style default. Nabla is never given the style's weight,
        // even when the other characters are.
        const int weight = keep || c == kNablaCode ? -1 : GetStyleDefault(STYLE_WEIGHT);
        const int italic = keep ? -1 : GetStyleDefault(STYLE_TEXT_ITALIC);
        CGlyphChoice choice;
        if (IsDelimiterCode(c)) {
            const char16_t glyphCode = CSymbolPainter::FontGlyphOf(c);
            SetFontOfChar(key, glyphCode, italic, weight, true, choice);
            const CGlyphMetrics glyph = GlyphMetrics(key, glyphCode, choice);
            const int32_t rule = GetFontParam(key, 13);
            const int32_t axis = GetFontParam(key, 12);
            const int32_t half = (glyph.height + glyph.depth + 1) / 2;
            if (requested == nullptr ||
                (axis + half >= 2 * rule + requested->height && !CSymbolPainter::IsNullCode(c))) {
                // The full height is split evenly above and below: a glyph of 700 and 201 gives
                // (901 + 1) / 2 = 451 for each half.
                box = CBox{half, half, glyph.width};
            } else {
                box = CBox{requested->height, requested->depth, glyph.width};
                MeasureSymbol(key, c, box);
            }
        } else if (IsHorizontalExtensibleCode(c)) {
            const char16_t glyphCode = CSymbolPainter::FontGlyphOf(c);
            SetFontOfChar(key, glyphCode, italic, weight, true, choice);
            const CGlyphMetrics glyph = GlyphMetrics(key, glyphCode, choice);
            CBox measured{glyph.height + glyph.depth, 0, glyph.width};
            // The painter is asked only when the glyph is too narrow, such as 500 for a requested
            // 800. Just the width is taken from its answer; the height stays that of the font
            // glyph, all above the baseline.
            if (requested != nullptr && glyph.width < requested->width) {
                measured.width = requested->width;
                MeasureSymbol(key, c, measured);
            }
            box = CBox{glyph.height + glyph.depth, 0, measured.width};
        } else if (!MeasureSymbol(key, c, box)) {
            SetFontOfChar(key, c, italic, weight, true, choice);
            const CGlyphMetrics glyph = GlyphMetrics(key, c, choice);
            box = CBox{glyph.height, glyph.depth, glyph.width};
        }
    }
    // Marks can change the height and depth but not the width, which is not passed on.
    if (count > 1)
        MeasureMarks(key, text + 1, count - 1, box.height, box.depth);
    return box;
}

CBox CViewText::MeasureObjectText(LayoutKey key, const char* text, int length, const CBox* inner, int displayType,
                                  int flag) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    const uint32_t display = state != nullptr ? state->m_displayFlags : 0;
    CBox box;
    bool measure = true;
    if (displayType == 3) {
        // With this display bit set, type 3 takes the inner box alone. In the other branches a set
        // bit skips the measuring altogether, and only the margin is added to the box as it
        // starts.
        if (display & 0x10) {
            box = inner != nullptr ? *inner : CBox{};
            measure = false;
        }
    } else if (displayType == 7 || displayType == 8) {
        measure = (display & 0x8) == 0;
    } else {
        measure = (display & 0x800) == 0;
    }
    if (measure) {
        std::string padded = " ";
        if (text != nullptr && length > 0)
            padded.append(text, static_cast<size_t>(length));
        padded += ' ';
        const CBox measured = MeasureNarrowText(key, padded.data(), static_cast<int>(padded.size()));
        if (inner != nullptr) {
            // Flag 4 puts the text's width next to the inner box: an inner width of 300 and a text
            // of 120 give 420. Otherwise the width stays 300, and the text affects only the height
            // and depth.
            box = CBox{std::max(inner->height, measured.height), std::max(inner->depth, measured.depth),
                       inner->width + (flag == 4 ? measured.width : 0)};
        } else {
            int32_t ascent = 0;
            int32_t descent = 0;
            int32_t unused = 0;
            GetFontMetrics(key, ascent, descent, unused);
            box = CBox{std::max(ascent, measured.height), std::max(descent, measured.depth), measured.width};
        }
    }
    // The margin goes above and below but not to the sides. A parameter of 20 adds 40 to the
    // height and 40 to the depth.
    const int32_t margin = 2 * GetFontParam(key, 13);
    box.height += margin;
    box.depth += margin;
    return box;
}

// The box is both input and result: callers put the wanted size in it and the painter works from
// that. When the painter does not handle the code, the box is left untouched and false tells the
// caller to use the font.
bool CViewText::MeasureSymbol(LayoutKey key, char16_t code, CBox& box) {
    if (!CSymbolPainter::Handles(code))
        return false;
    CViewSymbolSurface surface(m_view, key);
    g_SymbolPainter.Measure(surface, code, box);
    return true;
}

int32_t CViewText::MeasureSymbolWidth(LayoutKey key, char16_t code) {
    CBox box;
    MeasureSymbol(key, code, box);
    return box.width;
}
