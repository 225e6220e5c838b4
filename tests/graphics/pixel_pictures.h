#pragma once

#include "raster_test_filter.h"

#include "document/objects/device_picture.h"
#include "foundation/char_string.h"
#include "foundation/file_type_list.h"
#include "foundation/fix_geometry.h"
#include "support/test_output_device.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

// Picture files read by Qt's image reader and drawn into an image, for the tests of pictures in frames.

// The pixels of a picture file.
class PixelPicture : public CDevicePicture {
public:
    explicit PixelPicture(QImage image) : m_image(std::move(image)) {}
    int32_t GetWidth() const override { return m_image.width(); }
    int32_t GetHeight() const override { return m_image.height(); }
    int32_t GetUnitsPerInch() const override { return 96; }
    bool IsVector() const override { return false; }
    size_t GetHeldBytes() const override { return static_cast<size_t>(m_image.sizeInBytes()); }
    void ReleaseHeld() override {}
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

class PixelPictureFilter : public CRasterTestFilter {
public:
    using CRasterTestFilter::CRasterTestFilter;
    bool ImportFile(const std::string& path, std::unique_ptr<CDevicePicture>& picture, int& code) const override {
        QImage image;
        if (!image.load(QString::fromStdString(path))) {
            code = 1;
            return false;
        }
        picture = std::make_unique<PixelPicture>(std::move(image));
        return true;
    }
};

inline std::unique_ptr<CPictureFilter> MakePixelFilter(const CFileTypeEntry& entry, int, int direction) {
    CCharString library;
    entry.GetField(2, library);
    return std::make_unique<PixelPictureFilter>(library, direction);
}

// Device units are the canvas's pixels, y up from its bottom edge.
class CanvasDevice : public CTestOutputDevice {
public:
    CanvasDevice() : m_canvas(100, 100, QImage::Format_RGB32) { m_canvas.fill(Qt::white); }
    bool DrawPicture(LayoutKey, CDevicePicture& picture, DevicePoint position, DeviceSize size,
                     const FixRect& shown) override {
        const int bottom = m_canvas.height();
        QPainter painter(&m_canvas);
        painter.setClipRect(QRect(shown.left, bottom - shown.top, shown.right - shown.left, shown.top - shown.bottom));
        painter.drawImage(QRect(position.x, bottom - position.y - size.height, size.width, size.height),
                          static_cast<PixelPicture&>(picture).Image());
        return true;
    }
    QColor At(int x, int y) const { return m_canvas.pixelColor(x, m_canvas.height() - 1 - y); }

private:
    QImage m_canvas;
};
