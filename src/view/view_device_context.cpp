/*
 * Maps between logical units and device pixels with rounded integer arithmetic, and fills, inverts
 * and scrolls pixels directly in the image's memory. Other drawing goes through a painter, either
 * the caller's or one opened on the image when first asked for. The two ways must not overlap on
 * an image: a pixel operation first ends the context's own painter, and the next GetPainter opens
 * a fresh one without the old one's settings. Before memory is touched, rectangles pass through
 * ToImagePixels, which scales them and cuts them to the image.
 */
#include "view/view_device_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, as the platform's mapping rounds.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
    // A zero divisor gives 0, so a mapping with a zero extent puts all points on the origin
    // instead of dividing by zero.
    if (c == 0)
        return 0;
    // The product of two 32-bit values needs 64 bits; only the quotient has to fit 32 again.
    const int64_t product = int64_t(a) * b;
    const int64_t half = std::llabs(c) / 2;
    // Half the divisor is added with the product's sign, because the division below cuts towards
    // zero. For 7 * 1 / 2 this gives (7 + 1) / 2 = 4, for -7 it gives -8 / 2 = -4.
    const int64_t rounded =
        (product >= 0) == (c > 0) ? product + (c > 0 ? half : -half) : product - (c > 0 ? half : -half);
    return static_cast<int32_t>(rounded / c);
}

} // namespace

ViewRect ViewRect::Normalized() const {
    return ViewRect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Normalises first, since a rectangle with y up has top above bottom in value. Points on all four
// edges count as inside.
bool ViewRect::Contains(DevicePoint point) const {
    const ViewRect n = Normalized();
    return point.x >= n.left && point.x <= n.right && point.y >= n.top && point.y <= n.bottom;
}

CViewDeviceContext::CViewDeviceContext(QImage* image, bool printing) : m_image(image), m_printing(printing) {}

CViewDeviceContext::CViewDeviceContext(QPainter* painter, QSize pixels, bool printing)
    : m_image(nullptr), m_printing(printing), m_devicePainter(painter), m_devicePixels(pixels) {}

// Ends only the painter the context opened itself; a painter lent by the caller stays open.
CViewDeviceContext::~CViewDeviceContext() {
    End();
}

void CViewDeviceContext::SetImage(QImage* image) {
    // The painter must let go of the old image before it is replaced; the next GetPainter opens
    // one on the new image.
    End();
    m_image = image;
}

// False also means that a painter is already open, so a nested caller that gets false should leave
// the End to the outer one.
bool CViewDeviceContext::Begin() {
    if (m_painter || !m_image || m_image->isNull())
        return false;
    m_painter = std::make_unique<QPainter>(m_image);
    return true;
}

void CViewDeviceContext::End() {
    if (m_painter)
        m_painter->end();
    m_painter.reset();
}

QPainter* CViewDeviceContext::GetPainter() {
    if (m_devicePainter)
        return m_devicePainter;
    // The answer is not needed: with a painter already open Begin changes nothing, and without an
    // image the result below is null.
    Begin();
    return m_painter.get();
}

void CViewDeviceContext::SetDpi(int x, int y) {
    m_dpiX = std::max(1, x);
    m_dpiY = std::max(1, y);
}

// With y up the two extents differ in sign. For a window extent of 1440, a viewport extent of -96,
// a window origin of 0 and a viewport origin of 200, y = 50 maps to -3 + 200 = 197.
DevicePoint CViewDeviceContext::LPtoDP(DevicePoint point) const {
    return DevicePoint{
        MulDivRound(point.x - m_windowOrigin.x, m_viewportExtent.width, m_windowExtent.width) + m_viewportOrigin.x,
        MulDivRound(point.y - m_windowOrigin.y, m_viewportExtent.height, m_windowExtent.height) + m_viewportOrigin.y};
}

// The inverse of LPtoDP up to rounding: with the same numbers 197 maps back to 45, not 50.
// Repeated conversions can therefore drift.
DevicePoint CViewDeviceContext::DPtoLP(DevicePoint point) const {
    return DevicePoint{
        MulDivRound(point.x - m_viewportOrigin.x, m_windowExtent.width, m_viewportExtent.width) + m_windowOrigin.x,
        MulDivRound(point.y - m_viewportOrigin.y, m_windowExtent.height, m_viewportExtent.height) + m_windowOrigin.y};
}

// Leaves out both origins and keeps the sign, so an upward distance comes out negative when y is
// flipped.
DevicePoint CViewDeviceContext::LPtoDPOffset(DevicePoint offset) const {
    return DevicePoint{MulDivRound(offset.x, m_viewportExtent.width, m_windowExtent.width),
                       MulDivRound(offset.y, m_viewportExtent.height, m_windowExtent.height)};
}

// Maps two corners and does not order them, so the result may have top > bottom and then counts as
// empty until it is normalised.
ViewRect CViewDeviceContext::LPtoDP(const ViewRect& rect) const {
    const DevicePoint a = LPtoDP(DevicePoint{rect.left, rect.top});
    const DevicePoint b = LPtoDP(DevicePoint{rect.right, rect.bottom});
    return ViewRect{a.x, a.y, b.x, b.y};
}

ViewRect CViewDeviceContext::DPtoLP(const ViewRect& rect) const {
    const DevicePoint a = DPtoLP(DevicePoint{rect.left, rect.top});
    const DevicePoint b = DPtoLP(DevicePoint{rect.right, rect.bottom});
    return ViewRect{a.x, a.y, b.x, b.y};
}

QRect CViewDeviceContext::ToImagePixels(const ViewRect& deviceRect) const {
    if (!m_image && m_devicePixels.isEmpty())
        return {};
    const ViewRect n = deviceRect.Normalized();
    const qreal ratio = m_image ? m_image->devicePixelRatio() : 1.0;
    // Rounds outwards so that partly covered pixels are included; the -1 is there because QRect's
    // corner is the last pixel inside. At a ratio of 1.5, edges 1 and 3 become pixels 1 to 4.
    const QRect pixels(QPoint(qFloor(n.left * ratio), qFloor(n.top * ratio)),
                       QPoint(qCeil(n.right * ratio) - 1, qCeil(n.bottom * ratio) - 1));
    return pixels.intersected(m_image ? m_image->rect() : QRect(QPoint(0, 0), m_devicePixels));
}

ViewRect CViewDeviceContext::GetClipBox() const {
    // The test is on the clip as it was set, so one with top > bottom counts as no clip.
    if (!m_clip.IsEmpty())
        return DPtoLP(m_clip);
    if (!m_image)
        return DPtoLP(ViewRect{0, 0, m_devicePixels.width(), m_devicePixels.height()});
    // The image's size is in its own pixels and must be brought to device units before mapping:
    // 300 pixels at a ratio of 1.5 are 200 units.
    const qreal ratio = m_image->devicePixelRatio();
    return DPtoLP(ViewRect{0, 0, qRound(m_image->width() / ratio), qRound(m_image->height() / ratio)});
}

void CViewDeviceContext::FillDeviceRect(const ViewRect& deviceRect, int32_t colour) {
    const QRect pixels = ToImagePixels(deviceRect);
    if (pixels.isEmpty())
        return;
    if (m_devicePainter) {
        m_devicePainter->fillRect(pixels, ToQColor(colour));
        return;
    }
    // From here the image is written directly, which needs its painter closed. Rows are taken as
    // QRgb, so the image must have 32 bits per pixel.
    End();
    const QRgb value = ToQColor(colour).rgb();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image->scanLine(y));
        std::fill(line + pixels.left(), line + pixels.right() + 1, value);
    }
}

// Flips the colour bits and sets alpha to opaque, so inverting the same rectangle twice restores
// opaque pixels: 0xFF123456 becomes 0xFFEDCBA9 and then itself again.
void CViewDeviceContext::InvertDeviceRect(const ViewRect& deviceRect) {
    const QRect pixels = m_image ? ToImagePixels(deviceRect) : QRect();
    if (pixels.isEmpty())
        return;
    End();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image->scanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            line[x] = 0xFF000000u | (~line[x] & 0x00FFFFFFu);
    }
}

void CViewDeviceContext::ScrollDevicePixels(const ViewRect& deviceRect, const ViewRect& deviceClip, int dx, int dy) {
    if (!m_image)
        return;
    const QRect source = ToImagePixels(deviceRect);
    const QRect clip = ToImagePixels(deviceClip);
    if (source.isEmpty() || clip.isEmpty() || (dx == 0 && dy == 0))
        return;
    End();
    const qreal ratio = m_image->devicePixelRatio();
    const int px = qRound(dx * ratio);
    const int py = qRound(dy * ratio);
    // Only what lands inside the clip is moved. With source and clip both covering columns 0 to 99
    // and px = 10, the target is columns 10 to 99, read from 0 to 89.
    const QRect target = source.translated(px, py).intersected(clip);
    if (target.isEmpty())
        return;
    // Moved in place, row by row in the order that reads each row before it is overwritten (a row's own overlap is
    // memmove's): one pass over the pixels, with no copy of the window between.
    const QRect from = target.translated(-px, -py);
    // Taken once before the loop, as bits() may detach a shared image and so move its memory.
    uchar* bits = m_image->bits();
    const qsizetype stride = m_image->bytesPerLine();
    const size_t rowBytes = static_cast<size_t>(target.width()) * sizeof(QRgb);
    const auto moveRow = [&](int y) {
        std::memmove(bits + (target.top() + y) * stride + target.left() * qsizetype{sizeof(QRgb)},
                     bits + (from.top() + y) * stride + from.left() * qsizetype{sizeof(QRgb)}, rowBytes);
    };
    // Moving down starts at the bottom row, since the rows below are the ones overwritten; moving
    // up or sideways starts at the top.
    if (py > 0) {
        for (int y = target.height() - 1; y >= 0; --y)
            moveRow(y);
    } else {
        for (int y = 0; y < target.height(); ++y)
            moveRow(y);
    }
}

// Red is the lowest byte here but the third byte of a QRgb, so a colour must be converted and not
// stored as it is: 0x0000FF is red.
QColor CViewDeviceContext::ToQColor(int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Alpha is dropped, so a translucent colour does not survive the way there and back.
int32_t CViewDeviceContext::FromQColor(const QColor& colour) {
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}
