#pragma once

#include "document/objects/device_types.h"

#include <QRect>
#include <cstdint>

class CTesvikView;

// The view's caret and the block marker drawn by inversion. The caret is kept in logical units while it is placed
// and drawn by the view's paint event only; it blinks on a timer of the view's, which the view's timer event hands
// here.
class CViewCaret {
public:
    explicit CViewCaret(CTesvikView& view) : m_view(view) {}
    CViewCaret(const CViewCaret&) = delete;
    CViewCaret& operator=(const CViewCaret&) = delete;

    void ShowCaretAt(LayoutKey key, DevicePoint position);
    void HideCaret(LayoutKey key);
    DeviceSize GetCaretSize(LayoutKey key);
    void CreateCaret(LayoutKey key, int32_t height);
    // The caret in device pixels and whether it is drawn now (shown and in the on phase of its blinking).
    QRect GetCaretRect() const;
    bool IsCaretVisible() const;
    // The blink timer's tick: whether the timer was the caret's.
    bool OnTimer(int timerId);

    void ShowInvertBox(LayoutKey key, DevicePoint point, DeviceSize& size);
    int HideInvertBox(LayoutKey key);
    void RestoreInvertBox(LayoutKey key);
    void InvertBox(LayoutKey key, DevicePoint from, DevicePoint to);
    bool GetShowCount() const { return m_invertBox.showCount > 0; }
    void SetShowCount(int value) { m_invertBox.showCount = static_cast<int16_t>(value); }

private:
    // The block marker; the count makes hiding and showing nestable.
    struct InvertBoxState {
        int16_t showCount = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t x = 0;
        int32_t y = 0;
    };

    // A repaint of where the caret stands.
    void UpdateCaretArea();
    void RestartCaretBlink();

    CTesvikView& m_view;
    DevicePoint m_position;
    DeviceSize m_size;
    int m_hideCount = 1;
    bool m_blinkOn = true;
    int m_timerId = 0;
    InvertBoxState m_invertBox;
    // The caret height of the last caret made, one value for the whole program.
    static int32_t s_caretHeight;
};
