#include "view/tesvik_view.h"

#include <QApplication>
#include <algorithm>
#include <cstdlib>

namespace {

// One point in logical units at the state's scale.
int32_t OnePoint(const CRenderState& state) {
    return (state.m_scale + 0x8000) >> 16;
}

} // namespace

void CTesvikView::CreateCaret(LayoutKey key, int32_t height) {
    s_caretHeight = height;
    const CViewRenderState* state = GetRenderState(key);
    UpdateCaretArea();
    m_caret.size = DeviceSize{state ? OnePoint(*state) : 16, height};
    // A new caret starts hidden, as the platform's does.
    m_caret.hideCount = 1;
}

void CTesvikView::ShowCaretAt(LayoutKey key, DevicePoint position) {
    const int32_t unit = GetUnitsPerPixel(key);
    // To the nearest multiple of the pixel's units, halves down.
    const int32_t x = static_cast<int16_t>(position.x);
    const int32_t below = x - ((x % unit) + unit) % unit;
    m_caret.position = DevicePoint{x - below > unit / 2 ? below + unit : below, static_cast<int16_t>(position.y)};
    UpdateCaretArea();
    if (m_caret.hideCount > 0)
        --m_caret.hideCount;
    RestartCaretBlink();
    UpdateCaretArea();
}

void CTesvikView::HideCaret(LayoutKey) {
    UpdateCaretArea();
    ++m_caret.hideCount;
}

DeviceSize CTesvikView::GetCaretSize(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    if (IsSpecialOutput(key))
        return DeviceSize{};
    return DeviceSize{state ? OnePoint(*state) : 16, s_caretHeight};
}

QRect CTesvikView::GetCaretRect() const {
    const CViewRenderState* state = const_cast<CTesvikView*>(this)->GetRenderState(nullptr);
    if (!state || m_caret.size.height <= 0)
        return {};
    // The caret is placed in the screen mapping, as the window's own device context maps it.
    const CViewDeviceContext* dc = state->GetDC();
    if (!dc)
        return {};
    // It stands on its point and reaches up by its height, as logical units grow upwards.
    const DevicePoint base = dc->LPtoDP(m_caret.position);
    const DevicePoint far =
        dc->LPtoDP(DevicePoint{m_caret.position.x + m_caret.size.width, m_caret.position.y + m_caret.size.height});
    const int width = std::max(1, std::abs(far.x - base.x));
    const int height = std::max(1, std::abs(far.y - base.y));
    return QRect(std::min(base.x, far.x), std::min(base.y, far.y), width, height);
}

bool CTesvikView::IsCaretVisible() const {
    return m_caret.hideCount <= 0 && m_caret.blinkOn;
}

void CTesvikView::UpdateCaretArea() {
    const QRect rect = GetCaretRect();
    if (!rect.isEmpty())
        update(rect);
}

void CTesvikView::RestartCaretBlink() {
    m_caret.blinkOn = true;
    if (m_caret.timerId != 0)
        killTimer(m_caret.timerId);
    m_caret.timerId = 0;
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0 && m_caret.hideCount <= 0)
        m_caret.timerId = startTimer(flash / 2);
}

void CTesvikView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_caret.timerId) {
        QWidget::timerEvent(event);
        return;
    }
    m_caret.blinkOn = !m_caret.blinkOn;
    UpdateCaretArea();
}

void CTesvikView::ShowInvertBox(LayoutKey key, DevicePoint point, DeviceSize& size) {
    if (m_invertBox.showCount != 0)
        return;
    if (size.width == 0) {
        const CViewRenderState* state = GetRenderState(key);
        size.width = (state ? OnePoint(*state) : 16) - 1;
    }
    m_invertBox.width = size.width;
    m_invertBox.height = size.height;
    m_invertBox.x = point.x;
    m_invertBox.y = point.y;
    InvertBox(key, DevicePoint{point.x, point.y + size.height}, DevicePoint{point.x + size.width, point.y});
    m_invertBox.showCount = 1;
}

int CTesvikView::HideInvertBox(LayoutKey key) {
    --m_invertBox.showCount;
    if (m_invertBox.showCount < 0)
        return m_invertBox.showCount;
    m_invertBox.showCount = 0;
    InvertBox(key, DevicePoint{m_invertBox.x, m_invertBox.y + m_invertBox.height},
              DevicePoint{m_invertBox.x + m_invertBox.width, m_invertBox.y});
    return 0;
}

void CTesvikView::RestoreInvertBox(LayoutKey key) {
    if (m_invertBox.showCount > 0)
        return;
    const int16_t before = m_invertBox.showCount++;
    if (before < 0)
        return;
    InvertBox(key, DevicePoint{m_invertBox.x, m_invertBox.y + m_invertBox.height},
              DevicePoint{m_invertBox.x + m_invertBox.width, m_invertBox.y});
}

void CTesvikView::InvertBox(LayoutKey key, DevicePoint from, DevicePoint to) {
    const int32_t height = GetAreaHeight(key);
    auto clamp = [height](DevicePoint point) {
        return DevicePoint{std::clamp(point.x, 0, MAX_LINE_WIDTH), std::clamp(point.y, 0, height)};
    };
    const bool opened = BeginDrawing(key, nullptr);
    if (m_drawingDc)
        m_drawingDc->InvertDeviceRect(
            m_drawingDc->LPtoDP(ViewRect{clamp(from).x, clamp(from).y, clamp(to).x, clamp(to).y}));
    if (opened)
        EndDrawing(key, nullptr);
}
