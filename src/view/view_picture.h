#pragma once

#include "document/objects/device_types.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// A picture the view made of document content. The vector kinds hold an SVG drawing (the enhanced metafile of kind
// 0x4; kind 0x8 is the same drawing with the record {mapping mode, width, height} of a metafile picture) and its
// raster at the drawing's pixels; a bitmap holds its image. A kind with neither vector bit is a bitmap: 0x10 is the
// one that picture export asks for, held by the graphics manager.
struct CViewPicture {
    enum : int { KIND_BITMAP = 0, KIND_ENHANCED = 0x4, KIND_METAFILE = 0x8, KIND_HELD = 0x10 };
    // The mapping mode of a metafile picture's record: anisotropic.
    static constexpr int MAPPING_ANISOTROPIC = 8;

    int kind = KIND_ENHANCED;
    int mappingMode = MAPPING_ANISOTROPIC;
    // The size in 0.01 mm.
    DeviceSize himetric;
    // The drawing's size in device pixels.
    QSize pixels;
    QByteArray svg;
    QImage bitmap;

    // The picture as an image on white at its pixel size: the raster when there is one, else the drawing rendered;
    // null when there is nothing to render.
    QImage Render() const;
    static bool IsVectorKind(int kind) { return (kind & (KIND_ENHANCED | KIND_METAFILE)) != 0; }
};
