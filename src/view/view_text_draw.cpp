// Drawing characters, strings, runs, symbols, object texts and the markers of invisible objects.
#include "platform/fonts/char_map_tables.h"
#include "view/device_font.h"
#include "view/symbol_codes.h"
#include "view/symbol_painter.h"
#include "view/tesvik_view.h"
#include "view/view_shapes.h"
#include "view/view_text.h"
#include "view/view_text_scope.h"

#include <string>

namespace {

// A brush value that is a colour.
constexpr uint32_t BRUSH_COLOUR = 0x40000000;

// The marker glyph of a space kind; 0 for kinds drawn otherwise.
char16_t MarkerGlyphOf(int kind) {
    // Zero means no glyph, which sends DrawSpaceMarker on to its own switch. The 0xE0xx codes are
    // in Unicode's private use area and have a shape only in a suitable font, hence the caller's
    // use of SetFontOfChar.
    switch (kind) {
    case 2:
        return 0xE0B2;
    case 10:
        return 0x00B6;
    case 12:
        return 0x2010;
    case 27:
        return 0x21E4;
    case 29:
    case 30:
        return 0xE0AF;
    case 35:
        return 0xE0B1;
    case 40:
    case 41:
        return 0xE0AE;
    default:
        return 0;
    }
}

} // namespace

// The position is on the baseline and logical y grows upwards. With y at 1000, an ascent of 700
// and a descent of 200, the line tested runs from 800 to 1700.
bool CViewText::IsTextVisible(LayoutKey key, DevicePoint position) {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t unused = 0;
    GetFontMetrics(key, ascent, descent, unused);
    return IsSegmentVisible(key, DevicePoint{position.x, position.y - descent},
                            DevicePoint{position.x, position.y + ascent});
}

// The other text functions here end in this one. It draws in whatever font the key's request now
// names, so callers must set the font first; GetDeviceFont realises a changed request. Without a
// font, context or painter nothing is drawn.
void CViewText::DrawUnits(LayoutKey key, const char16_t* units, int length, DevicePoint position) {
    CDrawingScope scope(m_view, key);
    CDeviceFont* font = GetDeviceFont(key);
    CViewDeviceContext* dc = scope.GetDC();
    if (font == nullptr || dc == nullptr || !IsTextVisible(key, position))
        return;
    QPainter* painter = dc->GetPainter();
    if (painter == nullptr)
        return;
    // The painter works in device pixels, so the logical point is converted. The pen is loaded
    // from the context's text colour on every call, so a caller recolours text by changing that
    // colour beforehand.
    const DevicePoint device = dc->LPtoDP(position);
    painter->setPen(CViewDeviceContext::ToQColor(dc->GetTextColour()));
    font->Draw(*painter, device.x, device.y, units, length);
}

// An entry flagged ENTRY_NARROW holds an 8-bit code, which is widened to a UTF-16 unit. CharExtent
// widens it in the same way, so the glyph drawn is the one measured.
void CViewText::DrawWideChar(LayoutKey key, char16_t code, uint32_t entryFlags, DevicePoint position) {
    const char16_t unit = (entryFlags & ENTRY_NARROW) != 0 ? WidenByte(code) : code;
    DrawUnits(key, &unit, 1, position);
}

void CViewText::DrawWideString(LayoutKey key, const char16_t* text, int length, DevicePoint position) {
    if (text != nullptr && length > 0)
        DrawUnits(key, text, length, position);
}

// False means only that there was no text. Text out of view still gives true, because DrawUnits
// reports nothing back.
bool CViewText::DrawGlyph(LayoutKey key, const char* text, int length, DevicePoint position) {
    if (text == nullptr || length < 1)
        return false;
    std::u16string units(static_cast<size_t>(length), u'\0');
    for (int i = 0; i < length; ++i)
        units[i] = WidenByte(static_cast<unsigned char>(text[i]));
    DrawUnits(key, units.data(), length, position);
    return true;
}

void CViewText::DrawRun(LayoutKey key, const char16_t* units, int count, DevicePoint position, int option) {
    if (units == nullptr || count < 1)
        return;
    const int flags = static_cast<uint16_t>(option);
    if (IsWholeRunText(units, count, flags)) {
        CSavedFontRequest saved(*this, key);
        SetRunFont(key, units, count, 0, flags);
        DrawWideString(key, units, count, position);
        return;
    }
    // Character by character, in the fonts the run walker measures them in.
    for (int unit = 0; unit < count;) {
        int end = unit + 1;
        while (end < count && IsCombiningUnit(units[end]))
            ++end;
        // Each character starts from the caller's font request, so that a face or italic chosen
        // for one does not carry over to the next.
        CSavedFontRequest saved(*this, key);
        const CGlyphChoice choice = SetRunFont(key, units, count, unit, flags);
        const CGlyphMetrics glyph = GlyphMetrics(key, units[unit], choice);
        DrawWideChar(key, choice.glyph, choice.flags, position);
        // Marks are set on the base glyph's box and add no width. For a letter, a mark and a
        // second letter, the first pass has end 2, draws one mark, advances by the first letter's
        // width and continues at unit 2.
        DrawMarks(key, units + unit + 1, end - unit - 1, position, CBox{glyph.height, glyph.depth, glyph.width});
        position.x += glyph.width;
        unit = end;
    }
}

// Draws one character in an area that reaches halfHeight above and below the position. Where the
// font glyph is too small for the area, the symbol painter draws the shape instead.
void CViewText::DrawText(LayoutKey key, const char16_t* text, int count, DevicePoint position, int32_t halfHeight,
                         int32_t width) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (text == nullptr || count < 1 || state == nullptr)
        return;
    CSavedFontRequest saved(*this, key);
    SetFont(key, nullptr, GetStyleDefault(STYLE_TEXT_ITALIC), GetStyleDefault(STYLE_WEIGHT), 0, -1, 0);
    const char16_t c = text[0];
    if (c == 0) {
        if (count > 1)
            DrawMarks(key, text + 1, count - 1, position, CBox{halfHeight, halfHeight, width});
        return;
    }
    if (c == kNullDelimiterCode && (state->m_displayFlags & DISPLAY_NO_NULL_DELIMITER) != 0)
        return;
    const int32_t rule = GetFontParam(key, 13);
    const int32_t axis = GetFontParam(key, 12);
    const bool extensible = IsDelimiterCode(c) || IsHorizontalExtensibleCode(c);
    // Delimiters and horizontal extensibles are measured in the font before the choice is made.
    // Other codes the painter handles skip this block, and codes it does not handle are drawn from
    // the font at any area size.
    if (extensible || !CSymbolPainter::Handles(c)) {
        const char16_t glyphCode = extensible ? CSymbolPainter::FontGlyphOf(c) : c;
        CGlyphChoice choice;
        SetFontOfChar(key, glyphCode, -1, -1, true, choice);
        const CGlyphMetrics glyph = GlyphMetrics(key, glyphCode, choice);
        bool asGlyph = !extensible;
        // A delimiter's glyph is used while the axis plus half its full height reaches halfHeight
        // plus two rules. With axis 250, rule 40 and a glyph of 700 above and 200 below, 250 + 450
        // = 700, so the glyph serves up to a halfHeight of 620. MeasureWideText applies the same
        // test and must stay in step.
        if (IsDelimiterCode(c))
            asGlyph =
                axis + (glyph.height + glyph.depth + 1) / 2 >= halfHeight + 2 * rule && !CSymbolPainter::IsNullCode(c);
        else if (IsHorizontalExtensibleCode(c))
            asGlyph = glyph.width >= width && !CSymbolPainter::IsNullCode(c);
        if (asGlyph) {
            // The glyph's bottom on the bottom of the area.
            DrawWideChar(key, choice.glyph, choice.flags,
                         DevicePoint{position.x, position.y - halfHeight + glyph.depth});
            return;
        }
    }
    if (IsSegmentVisible(key, DevicePoint{position.x, position.y - halfHeight},
                         DevicePoint{position.x, position.y + halfHeight}))
        m_view.GetShapes().DrawSymbol(key, c, position, CBox{halfHeight, halfHeight, width});
}

void CViewText::Draw3DBox(CViewDeviceContext& dc, const ViewRect& rect) {
    QPainter* painter = dc.GetPainter();
    if (painter == nullptr)
        return;
    // Logical y grows upwards and device y downwards, so the converted rectangle may be upside
    // down until it is normalised. QRect corners are inclusive: edges 10 and 30 cover pixels 10 to
    // 29.
    const ViewRect device = dc.LPtoDP(rect).Normalized();
    const QRect face(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1));
    painter->save();
    painter->fillRect(face, QColor(192, 192, 192));
    painter->setPen(QColor(255, 255, 255));
    painter->drawLine(face.bottomLeft(), face.topLeft());
    painter->drawLine(face.topLeft(), face.topRight());
    painter->setPen(QColor(128, 128, 128));
    for (int inset = 1; inset <= 2; ++inset) {
        painter->drawLine(QPoint(face.left() + inset, face.bottom() - inset + 1),
                          QPoint(face.right() - inset + 1, face.bottom() - inset + 1));
        painter->drawLine(QPoint(face.right() - inset + 1, face.top() + inset),
                          QPoint(face.right() - inset + 1, face.bottom() - inset + 1));
    }
    painter->restore();
}

void CViewText::DrawObjectText(LayoutKey key, DevicePoint position, const char* text, int length, const CBox& box,
                               int alignment) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr ||
        !IsSegmentVisible(key, position, DevicePoint{position.x + box.width, position.y + box.height}))
        return;
    CDrawingScope scope(m_view, key);
    // MeasureObjectText adds the same space on each side, so the drawn text takes the width that
    // was measured. A null text leaves just the two spaces.
    std::u16string padded = u" ";
    for (int i = 0; text != nullptr && i < length; ++i)
        padded += WidenByte(static_cast<unsigned char>(text[i]));
    padded += u' ';
    CGlyphChoice choice;
    SetFontOfChar(key, u' ', -1, -1, true, choice);
    int32_t ascent = box.height;
    int32_t descent = box.depth;
    if (box.height < 1) {
        int32_t unused = 0;
        GetFontMetrics(key, ascent, descent, unused);
    }
    // The face has to be painted before the text, which it would otherwise cover.
    if ((state->m_displayFlags & DISPLAY_NO_BUTTON_FACE) == 0 && scope.GetDC() != nullptr)
        Draw3DBox(*scope.GetDC(),
                  ViewRect{position.x, position.y + ascent, position.x + box.width, position.y - descent});
    if (box.height >= 1) {
        const int32_t textWidth = TextExtentW(key, padded.data(), static_cast<int>(padded.size()));
        // In a box 400 wide, a text of 300 moves right by 50 for alignment 0 or 3 and by 100 for
        // 2. Other values leave it at the left.
        if ((alignment == 0 || alignment == 3) && textWidth < box.width)
            position.x += (box.width - textWidth) / 2;
        else if (alignment == 2)
            position.x += box.width - textWidth;
    }
    DrawWideString(key, padded.data(), static_cast<int>(padded.size()), position);
}

// Kinds with a marker glyph are drawn as text, the rest as a symbol, a filled box or a rule. Kind
// 34 is drawn even when markers are switched off, and in the text colour instead of the marker
// colour.
void CViewText::DrawSpaceMarker(LayoutKey key, DevicePoint position, const CBox& box, int spaceKind) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr || !IsTextVisible(key, position) ||
        ((state->m_displayFlags & DISPLAY_NO_MARKERS) != 0 && spaceKind != 34))
        return;
    CDrawingScope scope(m_view, key);
    CViewDeviceContext* dc = scope.GetDC();
    const int32_t marker = CTesvikView::GetMarkerColour();
    if (const char16_t glyph = MarkerGlyphOf(spaceKind)) {
        CSavedFontRequest saved(*this, key);
        CGlyphChoice choice;
        SetFontOfChar(key, glyph, GetStyleDefault(STYLE_TEXT_ITALIC), GetStyleDefault(STYLE_WEIGHT), true, choice);
        // The colour is read before SetTextColour changes it and put back after drawing, or later
        // text in this context would take the marker colour.
        const int32_t previous = dc != nullptr ? dc->GetTextColour() : 0;
        SetTextColour(key, marker);
        DrawWideChar(key, choice.glyph, choice.flags, position);
        if (dc != nullptr)
            dc->SetTextColour(previous);
        return;
    }
    switch (spaceKind) {
    case 28:
    case 31:
    case 32:
    case 33:
    case 37:
    case 38:
    case 39: {
        const int32_t previous = dc != nullptr ? dc->GetTextColour() : 0;
        SetTextColour(key, marker);
        m_view.GetShapes().DrawSymbol(key, spaceKind >= 37 ? 0xE0AD : 0xE0B0, position, box);
        if (dc != nullptr)
            dc->SetTextColour(previous);
        return;
    }
    case 34:
        FillBox(key, position, box, BRUSH_COLOUR | static_cast<uint32_t>(dc != nullptr ? dc->GetTextColour() : 0),
                FILL_PLAIN);
        return;
    case 36: {
        CBox lowered = box;
        // A smaller depth raises the lower edge of the filled box by one caret unit.
        lowered.depth -= state->GetCaretUnit();
        FillBox(key, position, lowered, BRUSH_COLOUR | static_cast<uint32_t>(marker), FILL_PLAIN);
        return;
    }
    default:
        m_view.GetShapes().DrawRule(key, position, 0, box.width - 2 * GetFontParam(key, 34), 0x1, false,
                                    static_cast<uint32_t>(marker));
        return;
    }
}
