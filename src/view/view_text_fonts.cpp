// Font requests and their realisation, the metrics of the realised font, and the widths and metrics of glyphs.
#include "foundation/code_pages.h"
#include "platform/fonts/char_map_tables.h"
#include "platform/fonts/font_cache.h"
#include "view/device_font.h"
#include "view/tesvik_view.h"
#include "view/view_text.h"

namespace {

// The cache's size argument: the device scale (16.16 logical units per point) to the nearest integer.
int FontScale(const CViewRenderState& state) {
    return (state.m_scale + 0x8000) >> 16;
}

} // namespace

void CViewText::SetStyleDefaults(const uint16_t (&defaults)[4]) {
    for (int n = 0; n < 4; ++n)
        m_styleDefaults[n] = static_cast<int16_t>(defaults[n]);
}

FontHandle CViewText::SetFont(LayoutKey key, const char* face, int italic, int weight, int size, int charset,
                              int flags) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr || !g_FontCache)
        return 0;
    if (flags & ENTRY_STYLE_ITALIC)
        italic = GetStyleDefault(STYLE_TEXT_ITALIC);
    if (state->m_fontRequest.Update(*g_FontCache, face, size, italic, weight, charset, true))
        state->m_fontDirty = true;
    return 0;
}

CViewDeviceContext* CViewText::GetTextDC(LayoutKey key, CViewRenderState& state) {
    // A key measured before anything was drawn gets the context its first drawing bracket makes, and keeps it.
    if (state.GetDC() == nullptr && m_view.BeginDrawing(key, nullptr))
        m_view.EndDrawing(key, nullptr);
    return state.GetDC();
}

bool CViewText::SelectFont(LayoutKey key) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr)
        return false;
    state->m_fontDirty = false;
    CViewDeviceContext* dc = GetTextDC(key, *state);
    const QFont* font = g_FontCache ? g_FontCache->GetFont(key, state->m_fontRequest, FontScale(*state)) : nullptr;
    if (font == nullptr || dc == nullptr)
        return false;
    const QFont* previous = dc->GetFont();
    if (font != previous) {
        g_FontCache->AddUse(font);
        dc->SetFont(font);
        if (previous != nullptr)
            g_FontCache->Release(previous);
        SyncCharMapFont(key);
    } else if (state->m_ascent + state->m_descent > 0) {
        return true;
    }
    if (!g_FontCache->GetMetrics(font, *state)) {
        const CDeviceFont& device = m_deviceFonts.Get(*font, state->GetCaretUnit());
        state->m_ascent = device.GetAscent();
        state->m_descent = device.GetDescent();
        state->m_overhang = 0;
        g_FontCache->SetMetrics(font, *state);
    }
    return true;
}

const QFont* CViewText::RestoreSavedFont(LayoutKey key) {
    CViewRenderState* state = m_view.GetRenderState(key);
    CViewDeviceContext* dc = state ? state->GetDC() : nullptr;
    if (dc == nullptr)
        return nullptr;
    const QFont* held = dc->GetFont();
    // The view's contexts start without a font: none is what they had before.
    dc->SetFont(nullptr);
    if (held != nullptr && g_FontCache)
        g_FontCache->Release(held);
    state->m_fontDirty = true;
    return held;
}

CDeviceFont* CViewText::GetDeviceFont(LayoutKey key) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr)
        return nullptr;
    if (state->m_fontDirty)
        SelectFont(key);
    CViewDeviceContext* dc = GetTextDC(key, *state);
    if (dc == nullptr || dc->GetFont() == nullptr)
        return nullptr;
    return &m_deviceFonts.Get(*dc->GetFont(), state->GetCaretUnit());
}

void CViewText::PushFontState(LayoutKey key) {
    if (CViewRenderState* state = m_view.GetRenderState(key))
        state->m_fontStack.push_back(state->m_fontRequest);
}

void CViewText::PopFontState(LayoutKey key) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr || state->m_fontStack.empty())
        return;
    if (!(state->m_fontStack.back() == state->m_fontRequest)) {
        state->m_fontRequest = state->m_fontStack.back();
        state->m_fontDirty = true;
    }
    state->m_fontStack.pop_back();
}

void CViewText::SyncCharMapFont(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (state != nullptr && g_CharMapTables)
        g_CharMapTables->SelectPooledFace(state->m_fontRequest.m_face);
}

bool CViewText::GetFontMetrics(LayoutKey key, int32_t& ascent, int32_t& descent, int32_t& overhang) {
    ascent = descent = overhang = 0;
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr)
        return true;
    if (state->m_fontDirty)
        SelectFont(key);
    ascent = state->m_ascent;
    descent = state->m_descent;
    return true;
}

int CViewText::TextExtentW(LayoutKey key, const char16_t* text, int length) {
    CDeviceFont* font = text != nullptr && length > 0 ? GetDeviceFont(key) : nullptr;
    return font != nullptr ? static_cast<int16_t>(font->Advance(text, length)) : 0;
}

char16_t CViewText::WidenByte(char16_t code) {
    const char byte = static_cast<char>(code & 0xFF);
    char16_t unit = 0;
    return AnsiToWide(&byte, 1, &unit, 1, -1) == 1 ? unit : static_cast<char16_t>(code & 0xFF);
}

int CViewText::CharExtent(LayoutKey key, char16_t character, bool narrow) {
    CDeviceFont* font = GetDeviceFont(key);
    if (font == nullptr)
        return 0;
    return static_cast<int16_t>(font->Advance(narrow ? WidenByte(character) : character));
}

CGlyphMetrics CViewText::GlyphMetrics(LayoutKey key, char16_t code, const CGlyphChoice& choice) {
    CGlyphMetrics glyph;
    glyph.width = CharExtent(key, choice.glyph, (choice.flags & ENTRY_NARROW) != 0);
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr || !g_CharMapTables)
        return glyph;
    // The maps' current face is the program's: another key may have measured in another face since this key's font
    // was selected.
    SyncCharMapFont(key);
    int height = choice.extents.height;
    int depth = choice.extents.depth;
    int third = choice.extents.third;
    g_CharMapTables->ScaleCharExtents(code, state->m_ascent, state->m_descent, choice.designAscent,
                                      choice.designDescent, height, depth, third);
    return FinishGlyphMetrics(*state, glyph, height, depth, third);
}

CGlyphMetrics CViewText::GlyphMetricsPlain(LayoutKey key, char16_t code, const CGlyphChoice& choice) {
    CGlyphMetrics glyph;
    glyph.width = CharExtent(key, choice.glyph, (choice.flags & ENTRY_NARROW) != 0);
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr || !g_CharMapTables)
        return glyph;
    SyncCharMapFont(key);
    int height = 0;
    int depth = 0;
    int third = 0;
    g_CharMapTables->GetCharExtents(code, state->m_ascent, state->m_descent, height, depth, third);
    return FinishGlyphMetrics(*state, glyph, height, depth, third);
}

CGlyphMetrics CViewText::FinishGlyphMetrics(const CViewRenderState& state, CGlyphMetrics glyph, int height, int depth,
                                            int third) {
    // A glyph the maps know nothing of stands as tall as the font.
    if (height == 0 && depth == 0) {
        height = state.m_ascent;
        depth = state.m_descent;
    }
    glyph.height = height;
    glyph.depth = depth;
    // The maps give the italic correction in design units: the font's size makes it logical units, as it does the
    // font dimensions, so that it is the same length on the screen and on a printer.
    glyph.italic = g_CharMapTables ? g_CharMapTables->ScaleDesignLength(third, state.m_ascent + state.m_descent) : 0;
    return glyph;
}

const CCharString& CViewText::SetFontOfChar(LayoutKey key, char16_t code, int italic, int weight, bool faceChange,
                                            CGlyphChoice& choice) {
    if (!g_CharMapTables) {
        choice = CGlyphChoice();
        choice.glyph = code;
        choice.charset = -1;
    }
    const CCharString& face = g_CharMapTables ? g_CharMapTables->LookUpCharWithMetrics(code, choice) : NoFace();
    SetFont(key, faceChange && !face.IsEmpty() ? face.GetString() : nullptr, italic, weight, 0, choice.charset,
            static_cast<int>(choice.flags));
    // A character the face has no glyph for (a letter of Latin Extended-A in the math face) takes the fallback face
    // in the same italic and weight, rather than drawing nothing.
    if (faceChange && face.IsEmpty() && (choice.flags & ENTRY_NARROW) == 0) {
        CDeviceFont* font = GetDeviceFont(key);
        if (font != nullptr && !font->HasGlyph(choice.glyph)) {
            SetFont(key, CCharMapTables::FALLBACK_FACE, -1, -1, 0, choice.charset, static_cast<int>(choice.flags));
            return FallbackFace();
        }
    }
    return face;
}

const CCharString& CViewText::FallbackFace() {
    static const CCharString fallback(CCharMapTables::FALLBACK_FACE);
    return fallback;
}

const CCharString& CViewText::NoFace() {
    static const CCharString none;
    return none;
}
