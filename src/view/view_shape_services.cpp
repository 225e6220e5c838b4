// Clipping, editor origins, frame boxes and rules of the view.
#include "view/symbol_painter.h"
#include "view/tesvik_view.h"
#include "view/view_shape_drawing.h"
#include "view/view_shapes.h"
#include "view/view_symbol_surface.h"
#include "view/view_text.h"

#include <algorithm>

namespace {

constexpr uint32_t kBit31 = 0x80000000u;
// Display flag: frame boxes are not drawn.
constexpr uint32_t kHideFrameBoxes = 0x4;
// Output-mode bits whose clip is the editor's own area.
constexpr int32_t kOwnAreaModes = CTesvikView::OUTPUT_ENHANCED_PICTURE | CTesvikView::OUTPUT_PICTURE;

// Both extents must be zero: {5, 0, 5, 10} has no width but still counts as a given rectangle.
bool IsEmptyRect(const ViewRect& rect) {
    return rect.left == rect.right && rect.top == rect.bottom;
}

// A clip that no pixel passes: the context reads an empty clip as none.
constexpr ViewRect kClipNothing{-2, -2, -1, -1};

// The device rectangle common to both (normalised); an empty clip counts as none.
ViewRect Intersect(const ViewRect& clip, const ViewRect& area) {
    const ViewRect a = area.Normalized();
    const ViewRect c = clip.IsEmpty() ? a : clip.Normalized();
    // {0, 0, 100, 50} and {80, 20, 140, 90} share {80, 20, 100, 50}. Rectangles that lie apart
    // give crossed edges, so the result must be tested as it is: normalising it would turn the gap
    // between them into a clip.
    const ViewRect common{std::max(c.left, a.left), std::max(c.top, a.top), std::min(c.right, a.right),
                          std::min(c.bottom, a.bottom)};
    return common.IsEmpty() ? kClipNothing : common;
}

} // namespace

// The clip box is read before anything changes, so the caller gets the state from before the call.
// In the special output modes an empty rectangle leaves the editor's area as the clip.
ViewRect CViewShapes::SetClipArea(LayoutKey key, const ViewRect& rect) {
    CShapeScope scope(m_view, key);
    CViewDeviceContext* dc = scope.GetDC();
    CViewRenderState* state = m_view.GetRenderState(key);
    if (dc == nullptr || state == nullptr)
        return {};
    const ViewRect previous = dc->GetClipBox();
    const int32_t u = m_view.Mapping().GetUnitsPerPixel(key);
    const int32_t mode = state->GetEditorMode(key);
    // Outside these modes the old clip is dropped first, so the new area replaces it; within them
    // the new area can only narrow the clip in force.
    if ((mode & kOwnAreaModes) == 0)
        dc->SetClip({});
    ViewRect area;
    if ((mode & CTesvikView::OUTPUT_SPECIAL_MASK) != 0) {
        const DevicePoint s = state->GetSecondaryPoint(key), o = state->GetOrigin(key);
        // The area runs from the secondary point by the origin's offsets, one pixel wider on each
        // side. With s (100, 200), o (300, -150) and u 10 it is 90 to 410 across and 40 to 210 in
        // y.
        area = ViewRect{s.x - u, s.y + u, s.x + o.x + u, s.y + o.y - u}.Normalized();
        if (!IsEmptyRect(rect)) {
            const ViewRect given = rect.Normalized();
            area = {std::max(area.left, given.left), std::max(area.top, given.top), std::min(area.right, given.right),
                    std::min(area.bottom, given.bottom)};
        }
    } else if (!IsEmptyRect(rect)) {
        const ViewRect given = rect.Normalized();
        // After normalising, top is the smaller y, so subtracting u there widens the area.
        area = {given.left - u, given.top - u, given.right + u, given.bottom + u};
    } else {
        return previous;
    }
    // An area limited to nothing (a rectangle outside the editor's area) clips everything away.
    dc->SetClip(area.IsEmpty() ? kClipNothing : Intersect(dc->GetClip(), dc->LPtoDP(area)));
    return previous;
}

// Null when the key has no render state.
CRenderState::Entry* CViewShapes::SetEditorOrigin(LayoutKey key, DevicePoint point) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr)
        return nullptr;
    state->SetOrigin(key, point, true);
    return state->FindEntry(key);
}

void CViewShapes::DrawFrameBox(LayoutKey key, DevicePoint position, const CBox& box) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (state == nullptr || (state->m_displayFlags & kHideFrameBoxes) != 0)
        return;
    const int32_t x = position.x;
    const int32_t y = position.y;
    const int32_t a = m_view.GetText().GetFontParam(key, 23);
    // With y upwards, height rises from the position and depth falls below it, and the box is
    // inset by a. Position (100, 500), width 200, height 80, depth 30 and a 10 give (110, 570) to
    // (290, 480).
    const DevicePoint from{x + a, y + box.height - a}, to{x + box.width - a, y - box.depth + a};
    if (!m_view.GetText().IsSegmentVisible(key, from, to))
        return;
    CShapeScope scope(m_view, key);
    // The remembered pen colour is the text colour, although the box itself is drawn in the marker
    // colour.
    state->m_lastPenColour = m_view.GetText().ConvertLineColour(key, state->m_textColour.value_or(0));
    const int32_t marker =
        (state->m_displayFlags & COutputDevice::DISPLAY_BLACK_AND_WHITE) != 0 ? 0 : CTesvikView::GetMarkerColour();
    const QPen pen = MakeDevicePen(CViewDeviceContext::ToQColor(m_view.GetText().ConvertLineColour(key, marker)),
                                   state->m_penWidth, m_view.Mapping().GetUnitsPerPixel(key));
    scope.DrawRectangle(from, to, pen, scope.GetDC()->GetBrush());
}

void CViewShapes::DrawRule(LayoutKey key, DevicePoint position, int32_t halfHeight, int32_t length, int mask,
                           bool doubled, uint32_t colour) {
    CViewRenderState* state = m_view.GetRenderState(key);
    // A mask of 0 ties the rule to no display flag, so it is never hidden here.
    if (state == nullptr || (mask != 0 && (state->m_displayFlags & static_cast<uint32_t>(mask)) != 0))
        return;
    // A length beyond the 16-bit range is drawn to the right as far as it goes, never wrapped to the left.
    int32_t l = static_cast<int16_t>(length);
    if (length > 0 && l < 0)
        l = 32767;
    const int32_t h = static_cast<int16_t>(2 * halfHeight);
    int32_t drawn = static_cast<int32_t>(colour);
    // Black and white outranks the text colour; with no text colour set, the given colour is used
    // unchanged.
    if ((state->m_displayFlags & COutputDevice::DISPLAY_BLACK_AND_WHITE) != 0)
        drawn = 0;
    else if ((colour & kBit31) != 0 && state->m_textColour)
        drawn = *state->m_textColour;
    // Set before the visibility test, so a rule out of sight still changes the remembered colour.
    state->m_lastPenColour = m_view.GetText().ConvertLineColour(key, drawn);
    int32_t width = mask != 0 ? state->m_penWidth : m_view.GetText().GetFontParam(key, 13);
    if (doubled)
        width *= 2;
    // The rule is centred on position.y: at y 500 a half height of 20 spans 520 to 480.
    const int32_t top = position.y + halfHeight;
    const DevicePoint from{position.x, top}, to{position.x + l, top - h};
    if (!m_view.GetText().IsSegmentVisible(key, from, to))
        return;
    CShapeScope scope(m_view, key);
    const QPen pen = MakeDevicePen(CViewDeviceContext::ToQColor(state->m_lastPenColour), width,
                                   m_view.Mapping().GetUnitsPerPixel(key));
    // Without height or length the two corners make a single stroke; otherwise only the outline is
    // drawn.
    if (h != 0 && l != 0)
        scope.DrawRectangle(from, to, pen, Qt::NoBrush);
    else
        scope.DrawLines({from, to}, pen, false);
}

void CViewShapes::DrawSymbol(LayoutKey key, char16_t code, DevicePoint position, const CBox& box) {
    CShapeScope scope(m_view, key);
    if (scope.GetDC() == nullptr)
        return;
    // The surface is not given the scope, which must still outlive Draw to keep the drawing
    // bracket held.
    CViewSymbolSurface surface(m_view, key);
    g_SymbolPainter.Draw(surface, code, position, box);
}
