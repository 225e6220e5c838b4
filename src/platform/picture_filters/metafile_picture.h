#pragma once

#include "platform/picture_filters/qt_picture.h"

#include <QByteArray>
#include <QSvgRenderer>
#include <memory>

// An old metafile converted into an SVG drawing: drawn as vectors at any size, with the extent and resolution its
// own header gave (the drawing's size is the converter's guess).
class CMetafilePicture : public CQtPicture {
public:
    // The drawing of the SVG bytes over the extent; null when the bytes hold no drawing.
    static std::unique_ptr<CMetafilePicture> FromSvg(const QByteArray& svg, int32_t width, int32_t height,
                                                     int32_t unitsPerInch);

    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetUnitsPerInch() const override { return m_unitsPerInch; }
    bool IsVector() const override { return true; }
    size_t GetHeldBytes() const override { return 0; }
    void ReleaseHeld() override {}
    bool Paint(QPainter& painter, const QRect& target) override;

private:
    CMetafilePicture() = default;

    QSvgRenderer m_renderer;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_unitsPerInch = 0;
};
