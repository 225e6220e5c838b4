#pragma once

#include "document/objects/device_types.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>

// A rectangle of logical or device units, edges inclusive-exclusive as the mapping gives them; y may grow either way.
struct ViewRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    // The same rectangle with left <= right and top <= bottom.
    ViewRect Normalized() const;
    bool Contains(DevicePoint point) const;
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// What the engine draws with: the mapping from logical units (y up) to the device pixels of an image, the current
// font, pen, brush, colours, raster operation and clip, and the painter over the image while a drawing bracket holds
// the context. The mapping is integer arithmetic of our own, never a painter transform: a flipped transform would
// mirror text. Device units are the widget's pixels; the image may have more of them by its device pixel ratio.
class CViewDeviceContext {
public:
    // Binary raster operations (1-16) that the drawing services use.
    enum : int { ROP_NOT = 6, ROP_XOR_PEN = 7, ROP_COPY_PEN = 13 };
    // Background modes.
    enum : int { BACK_TRANSPARENT = 1, BACK_OPAQUE = 2 };

    // A context drawing on the image (borrowed); `printing` marks a printer's context.
    explicit CViewDeviceContext(QImage* image, bool printing = false);
    // A context drawing through the painter of its device (a printer's, or a picture's when not `printing`), which the
    // caller opened and keeps open for the context's life; the device has `pixels` of drawing area. Pixel operations
    // that read the device do nothing.
    CViewDeviceContext(QPainter* painter, QSize pixels, bool printing = true);
    CViewDeviceContext(const CViewDeviceContext&) = delete;
    CViewDeviceContext& operator=(const CViewDeviceContext&) = delete;
    ~CViewDeviceContext();

    // The image drawn on; changed when the view's client area changes size. A painter that is open moves along.
    QImage* GetImage() const { return m_image; }
    void SetImage(QImage* image);
    bool IsPrinting() const { return m_printing; }

    // The painter over the image: opened by Begin (or by the first GetPainter), closed by End and before the pixel
    // operations. Begin answers whether it opened it; GetPainter is null only without an image.
    bool Begin();
    void End();
    QPainter* GetPainter();

    // Dots per logical inch of the device, horizontally and vertically.
    int GetDpiX() const { return m_dpiX; }
    int GetDpiY() const { return m_dpiY; }
    void SetDpi(int x, int y);

    // The mapping: device = (logical - window origin) * viewport extent / window extent + viewport origin.
    void SetWindowOrigin(DevicePoint origin) { m_windowOrigin = origin; }
    void SetViewportOrigin(DevicePoint origin) { m_viewportOrigin = origin; }
    void SetWindowExtent(DeviceSize extent) { m_windowExtent = extent; }
    void SetViewportExtent(DeviceSize extent) { m_viewportExtent = extent; }
    DevicePoint GetWindowOrigin() const { return m_windowOrigin; }
    DevicePoint GetViewportOrigin() const { return m_viewportOrigin; }
    DeviceSize GetWindowExtent() const { return m_windowExtent; }
    DeviceSize GetViewportExtent() const { return m_viewportExtent; }
    DevicePoint LPtoDP(DevicePoint point) const;
    DevicePoint DPtoLP(DevicePoint point) const;
    ViewRect LPtoDP(const ViewRect& rect) const;
    // A distance (not a point): its length in device units.
    DevicePoint LPtoDPOffset(DevicePoint offset) const;
    ViewRect DPtoLP(const ViewRect& rect) const;
    // A device rectangle in the image's own pixels (by the device pixel ratio), normalised and cut to the image.
    QRect ToImagePixels(const ViewRect& deviceRect) const;

    // Drawing state that the services select. A colour is 0x00BBGGRR.
    const QFont* GetFont() const { return m_font; }
    void SetFont(const QFont* font) { m_font = font; }
    const QPen& GetPen() const { return m_pen; }
    void SetPen(const QPen& pen) { m_pen = pen; }
    const QBrush& GetBrush() const { return m_brush; }
    void SetBrush(const QBrush& brush) { m_brush = brush; }
    int32_t GetTextColour() const { return m_textColour; }
    void SetTextColour(int32_t colour) { m_textColour = colour; }
    int32_t GetBackColour() const { return m_backColour; }
    void SetBackColour(int32_t colour) { m_backColour = colour; }
    int GetBackMode() const { return m_backMode; }
    void SetBackMode(int mode) { m_backMode = mode; }
    int GetRasterOperation() const { return m_rasterOperation; }
    void SetRasterOperation(int operation) { m_rasterOperation = operation; }
    // The clip in device units; an empty one clips nothing.
    const ViewRect& GetClip() const { return m_clip; }
    void SetClip(const ViewRect& deviceRect) { m_clip = deviceRect; }
    // The clip box in logical units: the clip, else the whole image.
    ViewRect GetClipBox() const;
    // The current point of MoveTo / LineTo, logical.
    DevicePoint GetCurrentPoint() const { return m_currentPoint; }
    void SetCurrentPoint(DevicePoint point) { m_currentPoint = point; }

    // Pixel operations on the image, in device units.
    void FillDeviceRect(const ViewRect& deviceRect, int32_t colour);
    void InvertDeviceRect(const ViewRect& deviceRect);
    // Moves what the rectangle shows by (dx, dy) pixels inside the clip rectangle; the part left behind keeps its old
    // pixels.
    void ScrollDevicePixels(const ViewRect& deviceRect, const ViewRect& deviceClip, int dx, int dy);

    static QColor ToQColor(int32_t colour);
    static int32_t FromQColor(const QColor& colour);

private:
    QImage* m_image;
    bool m_printing;
    std::unique_ptr<QPainter> m_painter;
    QPainter* m_devicePainter = nullptr;
    QSize m_devicePixels;
    int m_dpiX = 96;
    int m_dpiY = 96;
    DevicePoint m_windowOrigin;
    DevicePoint m_viewportOrigin;
    DeviceSize m_windowExtent{1, 1};
    DeviceSize m_viewportExtent{1, 1};
    const QFont* m_font = nullptr;
    QPen m_pen;
    QBrush m_brush;
    int32_t m_textColour = 0;
    int32_t m_backColour = 0xFFFFFF;
    int m_backMode = BACK_TRANSPARENT;
    int m_rasterOperation = ROP_COPY_PEN;
    ViewRect m_clip;
    DevicePoint m_currentPoint;
};
