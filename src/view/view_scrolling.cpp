// The view's scrolling and zoom.

#include "view/view_scrolling.h"

#include "editing/edit_controller.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/fixed_point.h"
#include "view/tesvik_view.h"
#include "view/view_painter.h"
#include "view/view_render_state.h"
#include "view/view_text.h"
#include "view/view_waiting_pictures.h"

#include <QApplication>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

namespace {

// Scroll codes of CMD_SCROLL.
enum : int {
    // The same numbers as the scroll bar codes of Windows. ScrollHorizontally tests the first five
    // by value, so they must not be renumbered.
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
};
// ScrollRect's mode that leaves the editor out of the notice (its own horizontal scroll).
constexpr int SCROLL_MODE_HORIZONTAL = 2;

// Actions not listed, such as dragging the slider, become SB_THUMBTRACK, which OnScrollBarAction
// ignores.
int ScrollCodeOfAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderNoAction:
        return SB_THUMBPOSITION;
    default:
        return SB_THUMBTRACK;
    }
}

// The largest multiple of the step below nine tenths of the width.
int32_t PageShift(int32_t width, int32_t step) {
    // Strictly below: a width of 1000 with step 50 has the limit 900, and 899 / 50 * 50 gives 850.
    // The step must not be zero; ScrollHorizontally returns before it could be.
    const int64_t limit = int64_t(width) * 9 / 10;
    return limit > 0 ? static_cast<int32_t>((limit - 1) / step * step) : 0;
}

} // namespace

// Other editors, such as that of a print job, have no say over the view's bars.
void CViewScrolling::SetScrollPosition(LayoutKey key, bool vertical, int position) {
    if (key != m_view.GetEditor())
        return;
    if (QScrollBar* bar = m_view.GetScrollBar(vertical))
        bar->setSliderPosition(position);
}

void CViewScrolling::OnScrollBarAction(bool vertical, int action) {
    QScrollBar* bar = m_view.GetScrollBar(vertical);
    const int code = ScrollCodeOfAction(action);
    if (!bar || code == SB_THUMBTRACK)
        return;
    // Read before the bar is set back below, or the request would carry the old position.
    const int position = bar->sliderPosition();
    // The bar shows what the editor makes of the request, not the step the bar took on its own.
    if (code != SB_THUMBPOSITION)
        bar->setSliderPosition(bar->value());
    CCommandMessage message(CMD_SCROLL, m_view.GetDocumentEngine());
    message.SetInt(0, vertical ? 1 : 0);
    message.SetInt(1, code);
    // Only the low 16 bits travel: 70000 would arrive as 4464.
    message.SetInt(2, position & 0xFFFF);
    m_view.ExecuteRequest(message);
    if (vertical && code == SB_LINEUP)
        m_view.GetPainter().UpdateViewWindow();
}

// The offset is 0 at the left end and grows negative as the view moves right. Codes above 4, the
// jumps to either end, are refused. False means that nothing moved.
bool CViewScrolling::ScrollHorizontally(LayoutKey key, int code, int position) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (!state || code < 0 || code > 4)
        return false;
    const int32_t w = m_view.Mapping().GetAreaWidth(key);
    const int32_t c = state->m_hScroll;
    const int32_t step = w / 20;
    if (step <= 0)
        return false;
    // The furthest offset: the width less MAX_LINE_WIDTH, cut toward zero to a whole number of
    // steps. With step 50 a difference of -4230 becomes -4200.
    const int32_t far = w - (w - CTesvikView::MAX_LINE_WIDTH) % step - CTesvikView::MAX_LINE_WIDTH;
    int32_t g = 0;
    switch (code) {
    case 0:
        // The last step is shortened to stop exactly at 0: from -30 with step 50 the shift is 30.
        // The other directions stop at their ends in the same way.
        if (c < 0)
            g = c + step > 0 ? -c : step;
        break;
    case 1:
        if (c > far)
            g = c - step < far ? far - c : -step;
        break;
    case 2:
        if (c < 0) {
            g = PageShift(w, step);
            if (c + g > 0)
                g = -c;
        }
        break;
    case 3:
        if (c > far) {
            g = -PageShift(w, step);
            if (c + g < far)
                g = far - c;
        }
        break;
    case 4: {
        // Maps the bar's range onto the distance to the far end, cut to whole steps. With far
        // -4200, half the range gives 2100; from offset -100 the shift is then -2000.
        const int32_t a = FixMulDiv(position, -far, CTesvikView::SCROLL_RANGE);
        g = -(a - a % step) - c;
        break;
    }
    }
    if (g == 0)
        return false;
    // True only if this call opened the bracket; a bracket that was already open is left for its
    // opener to close.
    const bool opened = m_view.BeginDrawing(key, nullptr);
    state->m_hScroll = static_cast<int16_t>(c + g);
    // The origins take the new offset before the client rectangle is read and the pixels are
    // moved.
    if (CViewDeviceContext* dc = m_view.GetDrawingDC())
        m_view.Mapping().PlaceScreenOrigins(*dc, *state);
    const ViewRect client = m_view.Mapping().LogicalClientRect();
    ScrollRect(key, DevicePoint{client.left, client.top}, DevicePoint{client.right, client.bottom}, g, 0,
               SCROLL_MODE_HORIZONTAL);
    // The reverse of the thumb case: offset -2100 of -4200 puts the bar at half its range. The
    // test of far avoids a division by zero.
    if (QScrollBar* bar = m_view.GetScrollBar(false); far != 0 && bar)
        bar->setSliderPosition(FixMulDiv(-(c + g), CTesvikView::SCROLL_RANGE, -far));
    if (opened)
        m_view.EndDrawing(key, nullptr);
    return true;
}

// Rectangle and shift come in logical units. Fails only when there is no context to draw on.
bool CViewScrolling::ScrollRect(LayoutKey key, DevicePoint from, DevicePoint to, int32_t dx, int32_t dy, int mode) {
    const bool opened = m_view.BeginDrawing(key, nullptr);
    CViewDeviceContext* dc = m_view.GetDrawingDC();
    if (!dc) {
        if (opened)
            m_view.EndDrawing(key, nullptr);
        return false;
    }
    const ViewRect logical{from.x, from.y, to.x, to.y};
    // Normalised because the corners may change order when y is turned over.
    const ViewRect device = dc->LPtoDP(logical).Normalized();
    const DevicePoint shift = dc->LPtoDPOffset(DevicePoint{dx, dy});
    const int ddx = shift.x;
    const int ddy = shift.y;
    // Pixels, waiting pictures and collected paints must all move by the same device shift, or
    // later drawing would land where the content used to be.
    dc->ScrollDevicePixels(device, device, ddx, ddy);
    m_view.GetWaitingPictures().MoveWaitingPictures(device, ddx, ddy);

    // Collected paints inside the rectangle move with what they showed.
    m_view.GetPainter().MovePendingArea(device, ddx, ddy);

    // What the move uncovered: a strip along the edge it moved away from.
    ViewRect uncovered = device;
    // In a rectangle from 0 to 600 a shift of 20 uncovers 0 to 20, and one of -20 uncovers 580 to
    // 600. The limits keep a shift larger than the rectangle inside it.
    if (ddy > 0)
        uncovered.bottom = std::min(device.bottom, device.top + ddy);
    else if (ddy < 0)
        uncovered.top = std::max(device.top, device.bottom + ddy);
    if (ddx > 0)
        uncovered.right = std::min(device.right, device.left + ddx);
    else if (ddx < 0)
        uncovered.left = std::max(device.left, device.right + ddx);
    const ViewRect area = dc->DPtoLP(uncovered);
    if (!uncovered.IsEmpty()) {
        m_view.GetPainter().FillBackground(key, DevicePoint{area.left, area.top}, DevicePoint{area.right, area.bottom});
        // In mode 0 the strip is only filled with the background, not marked for repainting.
        if (mode != 0)
            m_view.GetPainter().InvalidateRect(uncovered, true);
    }
    if (m_view.GetEditor() && mode != SCROLL_MODE_HORIZONTAL)
        m_view.GetEditor()->NotifyScrolled(DevicePoint{dx, dy}, from, to, DevicePoint{area.left, area.top},
                                           DevicePoint{area.right, area.bottom});
    if (opened)
        m_view.EndDrawing(key, nullptr);
    return true;
}

int CViewScrolling::GetZoom() const {
    // The null key asks for the view's own state rather than that of a given editor.
    const CViewRenderState* state = m_view.GetEditor() ? m_view.GetRenderState(nullptr) : nullptr;
    return state ? state->m_zoom : 100;
}

// A sub-document lowers only the maximum, from 400 to 150. Without a document the range is
// reported as not read-only.
CViewScrolling::ZoomRange CViewScrolling::GetZoomRange() const {
    ZoomRange range;
    range.readOnly = m_view.GetSource().document && m_view.GetSource().document->IsReadOnly();
    if (m_view.IsSubDocument())
        range.maximum = SUB_DOCUMENT_MAX_ZOOM;
    return range;
}
