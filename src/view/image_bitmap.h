#pragma once

#include "view/view_device_context.h"

#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

// A picture kept for the image cache and the view's pictures: an image, a palette (borrowed) and its extent
// {x0, y0, x1, y1}, made from a view's image, a resource picture or a ".bmp" file, measured and drawn with a
// raster operation. A record whose making failed holds no image: it draws nothing and measures 0 by 0.
class CImageBitmap {
public:
    // Raster operations of Draw by index.
    enum : int {
        ROP_NONE = 0,
        ROP_SOURCE_COPY = 1,
        ROP_SOURCE_PAINT = 2,
        ROP_SOURCE_AND = 3,
        ROP_SOURCE_INVERT = 4,
        ROP_SOURCE_ERASE = 5,
        ROP_NOT_SOURCE_COPY = 6,
        ROP_NOT_SOURCE_ERASE = 7,
        ROP_MERGE_COPY = 8,
        ROP_MERGE_PAINT = 9,
        ROP_PATTERN_COPY = 10,
        ROP_PATTERN_PAINT = 11,
        ROP_PATTERN_INVERT = 12,
        ROP_DESTINATION_INVERT = 13,
        ROP_BLACKNESS = 14,
        ROP_WHITENESS = 15,
    };

    CImageBitmap() = default;
    // The pixels under the logical rectangle of the context's image; the extent their device size.
    static CImageBitmap FromScreen(CViewDeviceContext& dc, const ViewRect& rect);
    // A picture of the bitmap resource library; the extent its size.
    static CImageBitmap FromResource(unsigned id);
    // A regular file: a ".bmp" or any picture Qt reads of at most 4096 x 4096 pixels; the extent its size.
    static CImageBitmap FromFile(const QString& path);

    bool HasBitmap() const { return !m_bitmap.isNull(); }
    const QImage& GetBitmap() const { return m_bitmap; }
    const ViewRect& GetExtent() const { return m_extent; }
    const QList<QRgb>* GetPalette() const { return m_palette; }
    bool IsPaletteChanged() const { return m_paletteChanged; }

    // Stretches the image onto the logical rectangle with the raster operation of the index (the pattern is the
    // context's brush); whether it was drawn.
    bool Draw(CViewDeviceContext* dc, const ViewRect& target, int operation);
    // The extent's width and height, as they are without a context, in twips or in the context's logical units
    // with one; false when either is 0.
    bool GetExtentSize(const CViewDeviceContext* dc, QSize& size, bool twips) const;
    // The extent's size, else the image's (which then becomes the extent).
    bool GetSize(const CViewDeviceContext* dc, QSize& size, bool twips);
    // Lets go of the palette (never deleting it) and borrows the new one.
    void SetPalette(const QList<QRgb>* palette);
    // Deletes the image and lets go of the palette.
    void Release();

private:
    explicit CImageBitmap(QImage bitmap);

    QImage m_bitmap;
    const QList<QRgb>* m_palette = nullptr;
    // {x0, y0, x1, y1}: left, top, right, bottom.
    ViewRect m_extent;
    bool m_paletteChanged = false;
};
