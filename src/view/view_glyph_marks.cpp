// Combining marks over a base character: their classes, placing, extent and drawing.
#include "document/objects/math_font.h"
#include "platform/fonts/char_map_tables.h"
#include "view/device_font.h"
#include "view/tesvik_view.h"
#include "view/view_text.h"
#include "view/view_text_scope.h"

#include <cmath>

namespace {

// The slant of an italic drawn from an upright face (the font engine's oblique shear of the math face's letters).
constexpr double kSyntheticSlant = 0.2126;

// Both ends belong to the range.
bool InRange(char16_t c, char16_t first, char16_t last) {
    return c >= first && c <= last;
}

} // namespace

// The ranges do not overlap, so the order of the tests does not matter. For example 0x0301 is
// above, 0x0323 below, 0x0338 an overlay and 0x20DD enclosing; a code in none of the ranges, such
// as 0x0345, is no mark.
int CViewText::MarkClass(char16_t c) {
    if (InRange(c, 0x0300, 0x0315) || InRange(c, 0x031A, 0x031B) || InRange(c, 0x033D, 0x0341) || c == 0x20D0 ||
        c == 0x20D1 || InRange(c, 0x20D4, 0x20D7) || c == 0x20DB || c == 0x20DC || c == 0x20E1 ||
        InRange(c, 0xE0C0, 0xE0CA))
        return COutputDevice::COMBINING_ABOVE;
    if (InRange(c, 0x0316, 0x0319) || InRange(c, 0x031C, 0x0333) || InRange(c, 0x0339, 0x033C))
        return COutputDevice::COMBINING_BELOW;
    if (InRange(c, 0x0334, 0x0338) || c == 0x20D2 || c == 0x20D3 || InRange(c, 0x20D8, 0x20DA))
        return COutputDevice::COMBINING_OVERLAY;
    if (InRange(c, 0x20DD, 0x20E0))
        return COutputDevice::COMBINING_ENCLOSING;
    return COutputDevice::COMBINING_NONE;
}

// Leaves the request on the mark's font, so a caller that still needs the base's font must save
// the request beforehand. Without the character tables the code itself serves as the glyph, the
// font stays as it was and the metrics are the default ones.
CGlyphMetrics CViewText::SetFontOfMark(LayoutKey key, char16_t code, CGlyphChoice& choice) {
    CGlyphMetrics glyph;
    if (!g_CharMapTables) {
        choice = CGlyphChoice();
        choice.glyph = code;
        return glyph;
    }
    const CCharString& face = g_CharMapTables->LookUpAccent(code, choice);
    // Marks stand upright, as TeX's accents do (DrawMarks shifts them over a slanted base).
    SetFont(key, face.IsEmpty() ? nullptr : face.GetString(), 0, -1, 0, choice.charset, static_cast<int>(choice.flags));
    glyph = GlyphMetrics(key, choice.glyph, choice);
    // The ink edges are taken from the device font where there is one; a narrow entry keeps those
    // that GlyphMetrics gave.
    if (CDeviceFont* font = GetDeviceFont(key); font != nullptr && (choice.flags & ENTRY_NARROW) == 0)
        font->InkSpan(choice.glyph, glyph.inkLeft, glyph.inkRight);
    return glyph;
}

DevicePoint CViewText::PlaceMark(LayoutKey key, char16_t code, CMarkStack& stack, int32_t baseWidth, int32_t xOffset,
                                 int32_t limit, CGlyphChoice& choice) {
    // Both parameters belong to the base's font, so they must be read before SetFontOfMark changes
    // the request.
    const int32_t rule = GetFontParam(key, 13);
    const int32_t xHeight = GetFontParam(key, FONT_PARAM_X_HEIGHT);
    const CGlyphMetrics mark = SetFontOfMark(key, code, choice);
    return PlaceMarkGlyph(MarkClass(code), code, mark, rule, xHeight, baseWidth, xOffset, limit, stack);
}

// The caller passes in the extents reached so far, and the marks can only enlarge them. Rule and
// x-height are read once, ahead of the loop, because the request stays on a mark's font from the
// first round on.
void CViewText::MeasureMarks(LayoutKey key, const char16_t* codes, int count, int32_t& above, int32_t& below) {
    if (codes == nullptr || count < 1)
        return;
    CSavedFontRequest saved(*this, key);
    const int32_t rule = GetFontParam(key, 13);
    const int32_t xHeight = GetFontParam(key, FONT_PARAM_X_HEIGHT);
    CMarkStack stack{above, below};
    for (int i = 0; i < count; ++i) {
        CGlyphChoice choice;
        const CGlyphMetrics mark = SetFontOfMark(key, codes[i], choice);
        GrowMarkExtent(MarkClass(codes[i]), mark, rule, xHeight, stack);
    }
    above = std::max(above, stack.above);
    below = std::max(below, stack.below);
}

void CViewText::DrawMarks(LayoutKey key, const char16_t* codes, int count, DevicePoint base, const CBox& baseBox) {
    if (codes == nullptr || count < 1)
        return;
    // One stack serves all the marks, so each is placed with regard to the ones before it.
    CMarkStack stack{baseBox.height, baseBox.depth};
    // Over a base drawn slanted (sheared about its baseline), the marks above go right by the slant at the base's
    // height, where its top stands: TeX's skew.
    const CViewRenderState* state = m_view.GetRenderState(key);
    const bool slanted = state != nullptr && state->m_fontRequest.m_italic != 0;
    // A base 1000 high gives 212.6, rounded to a shift of 213.
    const auto skew = static_cast<int32_t>(slanted ? std::lround(kSyntheticSlant * baseBox.height) : 0);
    for (int i = 0; i < count; ++i) {
        // The request is saved anew for each mark: PlaceMark reads its parameters from the base's
        // font, then leaves the mark's font set for DrawWideChar, which must therefore come before
        // this scope ends.
        CSavedFontRequest saved(*this, key);
        CGlyphChoice choice;
        const DevicePoint offset = PlaceMark(key, codes[i], stack, baseBox.width, skew, 0, choice);
        DrawWideChar(key, choice.glyph, choice.flags, DevicePoint{base.x + offset.x, base.y + offset.y});
    }
}
