#pragma once

#include "document/objects/device_types.h"
#include "view/view_device_context.h"

#include <QRegion>
#include <chrono>

class CTesvikView;
class QPaintEvent;
class QWidget;

// How a view paints: the editor draws at once into the view's backing image while drawing is possible, and the
// paint event copies the image and draws the caret over it. While the program is busy or the view's drawing is held,
// the areas asked for are collected and drawn later (at the idle step or by a posted repaint request). The painter
// also keeps the palette selected for the window that has the focus.
class CViewPainter {
public:
    explicit CViewPainter(CTesvikView& view) : m_view(view) {}
    CViewPainter(const CViewPainter&) = delete;
    CViewPainter& operator=(const CViewPainter&) = delete;

    // The view's paint event: the part of the region still to be drawn is drawn by the editor, then the image is
    // copied to the window and the caret inverted over it.
    void Paint(const QPaintEvent& event);
    // After the view's size changed: a new client area is stored as the screen editor's and drawn anew.
    void Resize();
    // Whether the device rectangle is to be drawn now; otherwise it joins the collected area, and a repaint is
    // posted for it unless the idle step will draw it.
    bool TakePaint(const ViewRect& paint);
    // The screen editor draws the device rectangle in a drawing bracket, after its area follows the client's.
    void DrawEditor(const ViewRect& paint);
    // While the paint event runs, drawing needs no window update of its own.
    bool IsPainting() const { return m_inPaint; }

    // Device units that the editor must draw again (an update alone only copies the image to the window).
    const QRegion& GetInvalidRegion() const { return m_invalid; }
    void AddInvalid(const QRegion& region) { m_invalid += region; }
    // A new image holds nothing yet: all of it is to be drawn.
    void SetInvalid(const QRegion& region) { m_invalid = region; }

    // Device units; what was not drawn while drawing was not possible.
    const ViewRect& GetPendingArea() const { return m_pendingArea; }
    // The collected area grows by the part of it inside the scrolled rectangle, moved with the pixels.
    void MovePendingArea(const ViewRect& device, int dx, int dy);
    // The collected area is drawn: through a request posted to the window with `post`, else now. False when nothing
    // was collected.
    bool RepaintPending(bool post);

    // The document changed: the idle step lays out and draws again.
    void OnUpdate() { m_idlePending = true; }
    bool IsIdlePending() const { return m_idlePending; }
    // The idle step: the editor completes its layout and draws the collected area; true when it has nothing left to
    // draw.
    bool RunIdleLayout();

    // The window's base colour, which erases the image.
    int32_t GetScreenBackground() const;
    // The editor's logical rectangle is filled with the background, unless the editor's display flags keep it.
    void FillBackground(LayoutKey key, DevicePoint from, DevicePoint to);
    // All of the client area is erased and drawn again, when `key` is the screen editor.
    void InvalidateIfEditor(LayoutKey key);
    void InvalidateAll();
    // A device rectangle is drawn again: with `erase` the background is filled in the image first.
    void InvalidateRect(const ViewRect& deviceRect, bool erase);
    // What is to be drawn again is drawn now.
    void UpdateViewWindow();

    // The system palette changed while `window` had the focus: the palette is realised again for the view, which
    // then draws anew unless `noRedraw`. Nothing happens when that window realised it last.
    void RealizePalette(const QWidget* window, bool noRedraw);
    // The view got the focus in an active window: the palette is selected as the foreground one, unless it was last.
    void SelectFocusPalette();

private:
    // Selects the application palette into the drawing context (as a background palette when `background`).
    void SelectPalette(bool background);

    CTesvikView& m_view;
    QRegion m_invalid;
    ViewRect m_pendingArea;
    bool m_inPaint = false;
    bool m_idlePending = false;
    std::chrono::steady_clock::time_point m_lastIdle = std::chrono::steady_clock::now();
    const QWidget* m_lastPaletteWindow = nullptr;
};
