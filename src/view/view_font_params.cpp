// The font parameters of math layout, space widths, struts and line metrics.
#include "document/objects/math_font.h"
#include "foundation/app_services.h"
#include "platform/fonts/char_map_tables.h"
#include "platform/fonts/font_cache.h"
#include "view/font_param_recipe.h"
#include "view/tesvik_view.h"
#include "view/view_text.h"
#include "view/view_text_scope.h"

namespace {

constexpr char16_t MINUS_SIGN = 0x2212;

} // namespace

// The SetFont below changes the current request, so it is held in CSavedFontRequest first.
// Parameters up to 18 and the fraction shifts are scaled from the character tables, 12 is measured
// on a glyph, and the others come from the font cache or, on a miss, from a recipe whose result is
// then cached. A missing render state or font cache, or a negative n, gives 0.
int32_t CViewText::GetFontParam(LayoutKey key, int n) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr || !g_FontCache || n < 0)
        return 0;
    CSavedFontRequest saved(*this, key);
    const bool styled = n == 21 || n == 24 || n == 25 || n == 44;
    const bool weighted = n == 24 || n == 25;
    SetFont(key, nullptr, styled ? GetStyleDefault(STYLE_TEXT_ITALIC) : -1,
            weighted ? GetStyleDefault(STYLE_WEIGHT) : -1, 0, AnsiCharsetOf(m_view.GetAppServices()), 0);

    // The metrics of the font the request names: cached ones without selecting it, else those of the realised font.
    const QFont* font = nullptr;
    // The scale is 16.16 fixed point, rounded to a whole number: 0x18000 (one and a half) plus
    // 0x8000 is 0x20000, which shifts to 2.
    if (state->m_fontDirty)
        font = g_FontCache->GetFont(key, state->m_fontRequest, (state->m_scale + 0x8000) >> 16);
    else if (CViewDeviceContext* dc = GetTextDC(key, *state))
        font = dc->GetFont();
    int ascent = 0;
    int descent = 0;
    int overhang = 0;
    // One missing metric is enough to select the font and take all three from the render state;
    // font is then read again, as the one now in the device context.
    if (font == nullptr || !g_FontCache->GetCachedParam(font, CFontCache::PARAM_ASCENT, ascent) ||
        !g_FontCache->GetCachedParam(font, CFontCache::PARAM_DESCENT, descent) ||
        !g_FontCache->GetCachedParam(font, CFontCache::PARAM_OVERHANG, overhang)) {
        SelectFont(key);
        ascent = state->m_ascent;
        descent = state->m_descent;
        overhang = state->m_overhang;
        font = state->GetDC() != nullptr ? state->GetDC()->GetFont() : nullptr;
    }

    if (n <= 18 && n != 12)
        return g_CharMapTables ? g_CharMapTables->ScaleFontDimension(n, ascent + descent) : 0;
    // The fraction shifts come after the other parameters: the table's dimensions 19 to 22.
    if (n >= FONT_PARAM_NUMERATOR_SHIFT_DISPLAY && n <= FONT_PARAM_DENOMINATOR_SHIFT)
        return g_CharMapTables
                   ? g_CharMapTables->ScaleFontDimension(n - FONT_PARAM_NUMERATOR_SHIFT_DISPLAY + 19, ascent + descent)
                   : 0;
    if (n == 12) {
        // The math axis: the centre line of the minus sign's ink.
        CGlyphChoice choice;
        SetFontOfChar(key, MINUS_SIGN, -1, -1, true, choice);
        const CGlyphMetrics minus = GlyphMetrics(key, MINUS_SIGN, choice);
        // Height counts up from the baseline and depth down, so ink wholly above the baseline has
        // a negative depth: 300 and -200 give (300 + 200) / 2 = 250.
        return (minus.height - minus.depth) / 2;
    }
    const CFontParamRecipe* recipe = FindFontParamRecipe(n);
    if (n > CFontCache::PARAM_LAST)
        return 0;
    int value = 0;
    if (font != nullptr && g_FontCache->GetCachedParam(font, n, value))
        return value;
    if (recipe == nullptr)
        return n == CFontCache::PARAM_ASCENT ? ascent : n == CFontCache::PARAM_DESCENT ? descent : overhang;
    int measured = ascent + descent;
    if (recipe->source == CFontParamRecipe::WIDTH) {
        measured = CharExtent(key, recipe->character, false);
    } else if (recipe->source != CFontParamRecipe::HEIGHT) {
        // Extents from the metric table of the request's face.
        SyncCharMapFont(key);
        int height = 0;
        int depth = 0;
        int third = 0;
        if (g_CharMapTables)
            g_CharMapTables->GetCharExtents(recipe->character, ascent, descent, height, depth, third);
        measured = recipe->source == CFontParamRecipe::HEIGHT_EXTENT ? height : depth;
    }
    value = recipe->Apply(measured);
    // With no font to file it under, the value is worked out again at the next call.
    if (font != nullptr)
        g_FontCache->SetCachedParam(font, n, value);
    return value;
}

// Measures the glyph that the choice names, which need not equal the marker's code, and passes on
// the narrow flag that belongs to it.
int32_t CViewText::MarkerGlyphWidth(LayoutKey key, char16_t marker) {
    CSavedFontRequest saved(*this, key);
    CGlyphChoice choice;
    SetFontOfChar(key, marker, GetStyleDefault(STYLE_TEXT_ITALIC), GetStyleDefault(STYLE_WEIGHT), true, choice);
    return CharExtent(key, choice.glyph, (choice.flags & ENTRY_NARROW) != 0);
}

// Kinds 3, 4, 5 and 10 are settled before the marker test because they have a width even with
// markers hidden; every other kind is then 0 wide. With parameter 33 at 5, kind 3 gives 5 and kind
// 4 gives 10.
int32_t CViewText::GetSpaceWidth(LayoutKey key, int spaceKind, bool* shown) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    const bool markers = state != nullptr && (state->m_displayFlags & DISPLAY_NO_MARKERS) == 0;
    if (shown != nullptr)
        *shown = markers;
    switch (spaceKind) {
    case 3:
        return GetFontParam(key, 33);
    case 4:
        return 2 * GetFontParam(key, 33);
    case 5:
        return GetFontParam(key, 30) + (markers ? GetFontParam(key, 34) : 0);
    case 10:
        return MarkerGlyphWidth(key, PILCROW);
    default:
        break;
    }
    if (!markers)
        return 0;
    switch (spaceKind) {
    case 12:
        return MarkerGlyphWidth(key, 0x2010);
    case 27:
        return MarkerGlyphWidth(key, 0x21E4);
    case 28:
    case 31:
    case 32:
    case 33:
        return MeasureSymbolWidth(key, 0xE0B0);
    case 29:
    case 30:
        return MarkerGlyphWidth(key, 0xE0AF);
    case 34:
    case 36:
        return 2 * GetFontParam(key, 34);
    case 35:
        return MarkerGlyphWidth(key, 0xE0B1);
    case 37:
    case 38:
    case 39:
        return MarkerGlyphWidth(key, 0x21B5);
    case 40:
    case 41:
        return MarkerGlyphWidth(key, 0xE0AE);
    // A kind without a case of its own still takes room while markers show.
    default:
        return GetFontParam(key, 28);
    }
}

// The plain strut sets the glyph to M directly, without the character mapping that
// MarkerGlyphWidth goes through.
CBox CViewText::GetStrutBox(LayoutKey key, int flag) {
    if (flag != 0)
        return CBox{GetFontParam(key, 19), GetFontParam(key, 20), GetFontParam(key, 24)};
    CGlyphChoice choice;
    choice.glyph = u'M';
    const CGlyphMetrics m = GlyphMetricsPlain(key, u'M', choice);
    return CBox{m.height, m.depth, m.width};
}

// The leading travels in the box's width field, which is 0 when it is not asked for.
CBox CViewText::GetLineMetrics(LayoutKey key, bool withLeading) {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t overhang = 0;
    GetFontMetrics(key, ascent, descent, overhang);
    return CBox{ascent, descent, withLeading ? GetFontParam(key, 28) : 0};
}

// Scales size by factor / 1024, adding 512 to round: 100 and 51 give 5612, which shifts to 5. That
// full amount goes out through value, while the return depends on the letter: for b, h and k it is
// half, rounded up, here (5 + 1) >> 1 = 3.
int CViewText::LetterSpacingAdjust(char16_t letter, int size, int factor, int& value) {
    value = 0;
    if (size >= 1 && factor >= 1)
        value = static_cast<int16_t>(size * factor + 512) >> 10;
    switch (letter) {
    case u'A':
    case u'L':
        return 0;
    case u'b':
    case u'h':
    case u'k':
        return (value + 1) >> 1;
    default:
        return value;
    }
}
