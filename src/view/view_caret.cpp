// The caret and the inverted block marker of the view.

#include "view/view_caret.h"

#include "view/tesvik_view.h"
#include "view/view_device_context.h"
#include "view/view_render_state.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>

namespace {

// One point in logical units at the state's scale.
int32_t OnePoint(const CRenderState& state) {
    // Treats the scale as 16.16 fixed point; adding half before the shift rounds to the nearest
    // unit, so 0x148000 (20.5) gives 21.
    return (state.m_scale + 0x8000) >> 16;
}

} // namespace

// Shared by all views: GetCaretSize answers the latest CreateCaret's height, while the caret
// rectangle uses the view's own m_size.
int32_t CViewCaret::s_caretHeight = 0;

void CViewCaret::CreateCaret(LayoutKey key, int32_t height) {
    s_caretHeight = height;
    const CViewRenderState* state = m_view.GetRenderState(key);
    // Runs before m_size changes, so that the area the old caret covered gets repainted.
    UpdateCaretArea();
    m_size = DeviceSize{state ? OnePoint(*state) : 16, height};
    // A new caret starts hidden, as the platform's does.
    m_hideCount = 1;
}

void CViewCaret::ShowCaretAt(LayoutKey key, DevicePoint position) {
    const int32_t unit = m_view.Mapping().GetUnitsPerPixel(key);
    // To the nearest multiple of the pixel's units, halves down.
    const int32_t x = static_cast<int16_t>(position.x);
    // The double modulo keeps the remainder non-negative left of zero. With 15 units per pixel, 22
    // goes to 15 and 23 to 30, while -5 has -15 below it and goes to 0.
    const int32_t below = x - ((x % unit) + unit) % unit;
    m_position = DevicePoint{x - below > unit / 2 ? below + unit : below, static_cast<int16_t>(position.y)};
    UpdateCaretArea();
    if (m_hideCount > 0)
        --m_hideCount;
    RestartCaretBlink();
    UpdateCaretArea();
}

void CViewCaret::HideCaret(LayoutKey) {
    UpdateCaretArea();
    // Hides nest: after two on a shown caret, ShowCaretAt must run twice before it shows again.
    ++m_hideCount;
}

DeviceSize CViewCaret::GetCaretSize(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    if (m_view.Mapping().IsSpecialOutput(key))
        return DeviceSize{};
    return DeviceSize{state ? OnePoint(*state) : 16, s_caretHeight};
}

QRect CViewCaret::GetCaretRect() const {
    const CViewRenderState* state = m_view.GetRenderState(nullptr);
    if (!state || m_size.height <= 0)
        return {};
    // The caret is placed in the screen mapping, as the window's own device context maps it.
    const CViewDeviceContext* dc = state->GetDC();
    if (!dc)
        return {};
    // It stands on its point and reaches up by its height, as logical units grow upwards.
    const DevicePoint base = dc->LPtoDP(m_position);
    const DevicePoint far = dc->LPtoDP(DevicePoint{m_position.x + m_size.width, m_position.y + m_size.height});
    // Mapping may swap the corners' order, hence the minima and absolute differences; the
    // one-pixel minimum keeps the rectangle from being empty at small scales.
    const int width = std::max(1, std::abs(far.x - base.x));
    const int height = std::max(1, std::abs(far.y - base.y));
    return QRect(std::min(base.x, far.x), std::min(base.y, far.y), width, height);
}

bool CViewCaret::IsCaretVisible() const {
    return m_hideCount <= 0 && m_blinkOn;
}

void CViewCaret::UpdateCaretArea() {
    const QRect rect = GetCaretRect();
    if (!rect.isEmpty())
        m_view.update(rect);
}

// Call this after changing the hide count, since the timer only starts for a shown caret. A flash
// time of 1000 ms toggles every 500 ms; zero or less leaves the caret lit.
void CViewCaret::RestartCaretBlink() {
    m_blinkOn = true;
    if (m_timerId != 0)
        m_view.killTimer(m_timerId);
    m_timerId = 0;
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0 && m_hideCount <= 0)
        m_timerId = m_view.startTimer(flash / 2);
}

bool CViewCaret::OnTimer(int timerId) {
    if (timerId != m_timerId)
        return false;
    m_blinkOn = !m_blinkOn;
    UpdateCaretArea();
    return true;
}

void CViewCaret::ShowInvertBox(LayoutKey key, DevicePoint point, DeviceSize& size) {
    if (m_invertBox.showCount != 0)
        return;
    // A zero width asks for the default, one point less one unit, which the caller gets back
    // through the reference.
    if (size.width == 0) {
        const CViewRenderState* state = m_view.GetRenderState(key);
        size.width = (state ? OnePoint(*state) : 16) - 1;
    }
    m_invertBox.width = size.width;
    m_invertBox.height = size.height;
    m_invertBox.x = point.x;
    m_invertBox.y = point.y;
    InvertBox(key, DevicePoint{point.x, point.y + size.height}, DevicePoint{point.x + size.width, point.y});
    m_invertBox.showCount = 1;
}

// A count of 1 means the box is inverted, 0 that it is not, and below 0 that hides still await a
// restore. From 1, two hides give 0 and -1 and only the first inverts; two RestoreInvertBox calls
// then give 0 and 1 and only the second inverts.
int CViewCaret::HideInvertBox(LayoutKey key) {
    --m_invertBox.showCount;
    if (m_invertBox.showCount < 0)
        return m_invertBox.showCount;
    m_invertBox.showCount = 0;
    InvertBox(key, DevicePoint{m_invertBox.x, m_invertBox.y + m_invertBox.height},
              DevicePoint{m_invertBox.x + m_invertBox.width, m_invertBox.y});
    return 0;
}

void CViewCaret::RestoreInvertBox(LayoutKey key) {
    if (m_invertBox.showCount > 0)
        return;
    const int16_t before = m_invertBox.showCount++;
    if (before < 0)
        return;
    InvertBox(key, DevicePoint{m_invertBox.x, m_invertBox.y + m_invertBox.height},
              DevicePoint{m_invertBox.x + m_invertBox.width, m_invertBox.y});
}

// Inverting the same pixels twice brings them back, so showing and hiding must pass equal corners.
void CViewCaret::InvertBox(LayoutKey key, DevicePoint from, DevicePoint to) {
    const int32_t height = m_view.Mapping().GetAreaHeight(key);
    auto clamp = [height](DevicePoint point) {
        return DevicePoint{std::clamp(point.x, 0, CTesvikView::MAX_LINE_WIDTH), std::clamp(point.y, 0, height)};
    };
    const bool opened = m_view.BeginDrawing(key, nullptr);
    if (CViewDeviceContext* dc = m_view.GetDrawingDC())
        dc->InvertDeviceRect(dc->LPtoDP(ViewRect{clamp(from).x, clamp(from).y, clamp(to).x, clamp(to).y}));
    // Only the call that opened the bracket closes it; within an outer drawing the context stays
    // open for its owner.
    if (opened)
        m_view.EndDrawing(key, nullptr);
}
