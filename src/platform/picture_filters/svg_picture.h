#pragma once

#include "platform/picture_filters/qt_picture.h"

#include <QString>
#include <QSvgRenderer>
#include <memory>

// A drawing painted into the target rectangle, clipped to it; false for an empty target.
bool PaintDrawing(QSvgRenderer& renderer, QPainter& painter, const QRect& target);

// An SVG drawing, the program's vector picture: drawn as vectors at any size, holding no pixels.
class CSvgPicture : public CQtPicture {
public:
    // SVG's user unit is the CSS pixel, 96 to the inch.
    static constexpr int UNITS_PER_INCH = 96;

    // The drawing of the file; null with the failure code.
    static std::unique_ptr<CSvgPicture> Read(const QString& path, int& code);

    // A drawing without a size and a view box has the extent 0 by 0.
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetUnitsPerInch() const override { return UNITS_PER_INCH; }
    bool IsVector() const override { return true; }
    size_t GetHeldBytes() const override { return 0; }
    void ReleaseHeld() override {}
    bool Paint(QPainter& painter, const QRect& target) override;

private:
    CSvgPicture() = default;

    QSvgRenderer m_renderer;
    // Whether the drawing's root gives a width, a height or a view box.
    bool m_hasExtent = false;
};
