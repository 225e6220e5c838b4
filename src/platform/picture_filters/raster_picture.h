#pragma once

#include "platform/picture_filters/qt_picture.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

// A raster picture file (PNG, JPEG, TIFF, ...) read through Qt's image readers. It is decoded at the size it is
// drawn, never larger than its own, and holds that decoding until it is drawn at another size or let go of; a
// smaller size is scaled from the decoding held.
class CRasterPicture : public CQtPicture {
public:
    // A screen pixel is the picture's unit: a picture shows pixel for pixel at 100 per cent.
    static constexpr int UNITS_PER_INCH = 96;
    // The most bytes one decoding may take.
    static constexpr qint64 DECODE_LIMIT_BYTES = qint64{256} << 20;

    // The picture of the file, decoded once at the size it is first shown to prove that it is whole; null with the
    // failure code.
    static std::unique_ptr<CRasterPicture> Read(const QString& path, int& code);

    int32_t GetWidth() const override { return m_size.width(); }
    int32_t GetHeight() const override { return m_size.height(); }
    int32_t GetUnitsPerInch() const override { return m_unitsPerInch; }
    // The resolution the file gives, per metre on each axis (Qt's screen resolution when it gives none).
    QSize GetDotsPerMetre() const { return m_dotsPerMetre; }
    // A filter that takes the file's resolution as the picture's sets it here.
    void SetUnitsPerInch(int32_t units) { m_unitsPerInch = units; }
    bool IsVector() const override { return false; }
    size_t GetHeldBytes() const override { return static_cast<size_t>(m_held.sizeInBytes()); }
    void ReleaseHeld() override { m_held = QImage(); }
    bool Paint(QPainter& painter, const QRect& target) override;

private:
    CRasterPicture(const QString& path, QSize size, bool scalable);
    // The pixels at the size, as the reader gives them; null on failure.
    QImage Decode(QSize size) const;
    // The size to decode for a target: the target's, at most the picture's own and within the decode limit.
    QSize DecodeSizeFor(QSize target) const;

    QString m_path;
    QSize m_size;
    QSize m_dotsPerMetre;
    int32_t m_unitsPerInch = UNITS_PER_INCH;
    // Whether the reader decodes at a smaller size without decoding the whole picture first.
    bool m_scalable;
    QImage m_held;
};
