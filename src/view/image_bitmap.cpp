/*
 * Holds one picture with its extent, and draws or measures it through a view's device context. The
 * three From functions all end in the private constructor, which turns an empty image into a null
 * one, so HasBitmap is the single test of success. Draw maps the logical target to device pixels
 * and picks a one-pass composition or a sequence of fills. The extent is kept apart from the
 * image's pixel size because a screen copy may differ from it, and measuring uses the extent.
 */
#include "view/image_bitmap.h"

#include "app/program_resources.h"
#include "platform/resources/resource_pictures.h"
#include "view/dib_view.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cstdlib>

namespace {

// The most pixels a picture file may have: a button or field image is small.
constexpr qint64 kLargestPixels = qint64{4096} * 4096;

// The one-pass operations: how the image meets what is there.
bool ImageComposition(int operation, QPainter::CompositionMode& mode) {
    // False means the operation needs the pattern or a plain fill, or is unknown; the mode is then
    // left unset and Draw's own switch decides.
    switch (operation) {
    case CImageBitmap::ROP_SOURCE_COPY:
        mode = QPainter::CompositionMode_Source;
        return true;
    case CImageBitmap::ROP_SOURCE_PAINT:
        mode = QPainter::RasterOp_SourceOrDestination;
        return true;
    case CImageBitmap::ROP_SOURCE_AND:
        mode = QPainter::RasterOp_SourceAndDestination;
        return true;
    case CImageBitmap::ROP_SOURCE_INVERT:
        mode = QPainter::RasterOp_SourceXorDestination;
        return true;
    case CImageBitmap::ROP_SOURCE_ERASE:
        mode = QPainter::RasterOp_SourceAndNotDestination;
        return true;
    case CImageBitmap::ROP_NOT_SOURCE_COPY:
        mode = QPainter::RasterOp_NotSource;
        return true;
    case CImageBitmap::ROP_NOT_SOURCE_ERASE:
        mode = QPainter::RasterOp_NotSourceAndNotDestination;
        return true;
    case CImageBitmap::ROP_MERGE_PAINT:
        mode = QPainter::RasterOp_NotSourceOrDestination;
        return true;
    default:
        return false;
    }
}

// Leaves the painter's composition mode changed, as DrawImage does too; the save and restore in
// Draw undo it.
void FillWith(QPainter& painter, const QRect& target, const QBrush& brush, QPainter::CompositionMode mode) {
    painter.setCompositionMode(mode);
    painter.fillRect(target, brush);
}

void DrawImage(QPainter& painter, const QRect& target, const QImage& image, QPainter::CompositionMode mode) {
    painter.setCompositionMode(mode);
    painter.drawImage(target, image);
}

} // namespace

CImageBitmap::CImageBitmap(QImage bitmap) : m_bitmap(std::move(bitmap)) {
    if (m_bitmap.isNull() || m_bitmap.width() == 0 || m_bitmap.height() == 0)
        m_bitmap = QImage();
    else
        m_extent = {0, 0, m_bitmap.width(), m_bitmap.height()};
}

// Returns an empty record when the context has no image or the rectangle covers none of its
// pixels.
CImageBitmap CImageBitmap::FromScreen(CViewDeviceContext& dc, const ViewRect& rect) {
    const QImage* image = dc.GetImage();
    if (image == nullptr)
        return CImageBitmap();
    const QRect pixels = dc.ToImagePixels(dc.LPtoDP(rect));
    if (pixels.isEmpty())
        return CImageBitmap();
    dc.End();
    const ViewRect device = dc.LPtoDP(rect).Normalized();
    QImage copy = image->copy(pixels);
    // A copied QImage keeps its device pixel ratio; with 1 the copy is plain pixels, and the size
    // on the device is carried by the extent below.
    copy.setDevicePixelRatio(1);
    CImageBitmap bitmap(std::move(copy));
    // Replaces the pixel extent set by the constructor: on a scaled screen the copy can hold more
    // pixels than the rectangle has device units.
    if (bitmap.HasBitmap())
        bitmap.m_extent = {0, 0, device.right - device.left, device.bottom - device.top};
    return bitmap;
}

CImageBitmap CImageBitmap::FromResource(unsigned id) {
    return CImageBitmap(ResourceImage(GetResourceModule(), id).toImage());
}

CImageBitmap CImageBitmap::FromFile(const QString& path) {
    // Only a regular file is read: a device or a pipe named by a document would never end.
    if (!QFileInfo(path).isFile())
        return CImageBitmap();
    QImage image;
    // The DIB loader goes first; Qt's reader is asked only when it refuses the file.
    if (!LoadDibFile(path, &image, nullptr)) {
        QImageReader reader(path);
        const QSize size = reader.size();
        // The size is tested before the pixels are decoded, and in 64 bits so that the product
        // cannot overflow. Exactly 4096 x 4096 still passes, as does 8192 x 2048; a format that
        // cannot tell its size in advance is refused.
        if (!size.isValid() || qint64{size.width()} * size.height() > kLargestPixels || !reader.read(&image))
            return CImageBitmap();
    }
    return CImageBitmap(std::move(image));
}

bool CImageBitmap::Draw(CViewDeviceContext* dc, const ViewRect& target, int operation) {
    if (!HasBitmap() || dc == nullptr)
        return false;
    QPainter* painter = dc->GetPainter();
    if (painter == nullptr)
        return false;
    // True-colour devices realise no palette: a changed one is simply taken.
    m_paletteChanged = false;
    // Normalized puts the corners in order, so a target given backwards or a mapping that flips an
    // axis still yields a positive rectangle.
    const ViewRect device = dc->LPtoDP(target).Normalized();
    // QRect's corners are inclusive, hence the 1 taken off: left 10 and right 30 give 10 to 29, a
    // width of 20. Equal edges give an empty rectangle, and nothing is drawn.
    const QRect rect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1));
    if (rect.isEmpty())
        return false;
    // A context without a brush fills with white, which leaves the image as it is under the AND of
    // ROP_MERGE_COPY.
    const QBrush pattern = dc->GetBrush().style() == Qt::NoBrush ? QBrush(Qt::white) : dc->GetBrush();
    painter->save();
    QPainter::CompositionMode mode;
    bool drawn = true;
    if (ImageComposition(operation, mode)) {
        DrawImage(*painter, rect, m_bitmap, mode);
    } else {
        switch (operation) {
        case ROP_MERGE_COPY:
            // The pattern AND the image: the image first, then the pattern over it.
            DrawImage(*painter, rect, m_bitmap, QPainter::CompositionMode_Source);
            // Bit by bit: an image byte 0xF0 under a pattern byte 0x3C leaves 0x30.
            FillWith(*painter, rect, pattern, QPainter::RasterOp_SourceAndDestination);
            break;
        case ROP_PATTERN_PAINT:
            // The pattern OR the inverted image OR what is there.
            DrawImage(*painter, rect, m_bitmap, QPainter::RasterOp_NotSourceOrDestination);
            // Image 0xF0 over 0x05 gave 0x0F in the first pass; a pattern of 0x30 then makes it
            // 0x3F.
            FillWith(*painter, rect, pattern, QPainter::RasterOp_SourceOrDestination);
            break;
        case ROP_PATTERN_COPY:
            FillWith(*painter, rect, pattern, QPainter::CompositionMode_Source);
            break;
        case ROP_PATTERN_INVERT:
            FillWith(*painter, rect, pattern, QPainter::RasterOp_SourceXorDestination);
            break;
        case ROP_DESTINATION_INVERT:
            // This mode inverts what is there and ignores the source, so the colour given has no
            // effect.
            FillWith(*painter, rect, Qt::black, QPainter::RasterOp_NotDestination);
            break;
        case ROP_BLACKNESS:
            FillWith(*painter, rect, Qt::black, QPainter::CompositionMode_Source);
            break;
        case ROP_WHITENESS:
            FillWith(*painter, rect, Qt::white, QPainter::CompositionMode_Source);
            break;
        default:
            // ROP_NONE and unknown indexes end here; the painter is still restored before false is
            // returned.
            drawn = false;
            break;
        }
    }
    painter->restore();
    return drawn;
}

// Works from the extent alone and does not fall back to the image; GetSize fills in a missing
// extent first.
bool CImageBitmap::GetExtentSize(const CViewDeviceContext* dc, QSize& size, bool twips) const {
    int width = std::abs(m_extent.right - m_extent.left), height = std::abs(m_extent.top - m_extent.bottom);
    if (dc != nullptr && twips) {
        // Through hundredths of millimetres, as the device measures them.
        width = width * 2540 / dc->GetDpiX() * 1440 / 2540;
        // Both divisions cut off the fraction, so the order matters: 10 pixels at 96 dpi give 264
        // hundredths of a millimetre and then 149 twips, where a direct 10 * 1440 / 96 would give
        // 150.
        height = height * 2540 / dc->GetDpiY() * 1440 / 2540;
    } else if (dc != nullptr) {
        // Two points are mapped and subtracted so that the context's origin drops out; the
        // absolute value covers an axis that runs the other way.
        const DevicePoint origin = dc->DPtoLP(DevicePoint{0, 0});
        const DevicePoint corner = dc->DPtoLP(DevicePoint{width, height});
        width = std::abs(corner.x - origin.x);
        height = std::abs(corner.y - origin.y);
    }
    size = QSize(width, height);
    return width != 0 && height != 0;
}

bool CImageBitmap::GetSize(const CViewDeviceContext* dc, QSize& size, bool twips) {
    // An extent with no width or no height counts as missing and is replaced by the image's pixel
    // size.
    if (m_extent.right == m_extent.left || m_extent.top == m_extent.bottom) {
        if (!HasBitmap()) {
            size = QSize(0, 0);
            return false;
        }
        m_extent = {0, 0, m_bitmap.width(), m_bitmap.height()};
    }
    return GetExtentSize(dc, size, twips);
}

void CImageBitmap::SetPalette(const QList<QRgb>* palette) {
    m_palette = palette;
    m_paletteChanged = palette != nullptr;
}

// The extent goes with the image; otherwise GetSize would go on reporting the size of a picture
// that is gone.
void CImageBitmap::Release() {
    m_bitmap = QImage();
    m_palette = nullptr;
    m_extent = {};
}
