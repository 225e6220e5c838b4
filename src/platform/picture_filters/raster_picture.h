#pragma once

#include "platform/picture_filters/qt_picture.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class QImageReader;

// Points the reader at the file. Qt's "dib" format is a bitmap without its file header, the clipboard's form; a
// ".dib" file holds the header, so its format is read from its content rather than from its name.
void ReadFormatOf(QImageReader& reader, const QString& path);

// A raster picture file (PNG, JPEG, TIFF, ...) read through Qt's image readers. Reading it reads its header only;
// its pixels are decoded at the size it is drawn, never larger than its own, and held until it is drawn at another
// size or let go of; a smaller size is scaled from the decoding held.
class CRasterPicture : public CQtPicture {
public:
    // A screen pixel is the picture's unit: a picture shows pixel for pixel at 100 per cent.
    static constexpr int UNITS_PER_INCH = 96;
    // The longest side of a raster on which the program paints any picture at full detail: a decoding beyond the byte
    // limit is scaled down to fit it, and pictures drawn for other programs are no larger.
    static constexpr int LARGEST_SIDE = 8192;
    // The most bytes one decoding may take: a square of the longest side.
    static constexpr qint64 DECODE_LIMIT_BYTES = qint64{LARGEST_SIDE} * LARGEST_SIDE * 4;

    // The picture of the file as its header gives it; null with the failure code. Damaged pixels show when they are
    // decoded (GetFailureCode).
    static std::unique_ptr<CRasterPicture> Read(const QString& path, int& code);
    // Decodes the picture once at the size it is first shown, which proves it whole and gives the resolution its
    // file states (GetDotsPerMetre); false with the failure code for damaged pixels.
    bool ReadResolution(int& code);

    int32_t GetWidth() const override { return m_size.width(); }
    int32_t GetHeight() const override { return m_size.height(); }
    int32_t GetUnitsPerInch() const override { return m_unitsPerInch; }
    // The resolution the file gives, per metre on each axis (Qt's screen resolution when it gives none), once
    // ReadResolution has read it.
    QSize GetDotsPerMetre() const { return m_dotsPerMetre; }
    // A filter that takes the file's resolution as the picture's sets it here.
    void SetUnitsPerInch(int32_t units) { m_unitsPerInch = units; }
    bool IsVector() const override { return false; }
    size_t GetHeldBytes() const override { return static_cast<size_t>(m_held.sizeInBytes()); }
    void ReleaseHeld() override { m_held = QImage(); }
    int GetFailureCode() const override { return m_failure; }
    // Decodes here when the decoding held does not serve the target.
    bool Paint(QPainter& painter, const QRect& target) override;
    // Leaves a decoding the target needs to a worker and draws a placeholder box until it is taken.
    bool PaintReady(QPainter& painter, const QRect& target) override;
    bool IsDecoding() const override { return m_decoding.isValid(); }

private:
    CRasterPicture(const QString& path, QSize size);
    // The held decoding made to serve the size without decoding again: true when it does (scaled down from a
    // larger one when needed).
    bool ServeFromHeld(QSize wanted);
    // Draws the held decoding over the target, clipped to it.
    void DrawHeld(QPainter& painter, const QRect& target) const;
    // Takes a decoding made for the size, or the failure of a null one.
    bool TakeDecoding(QImage decoded);
    // The pixels at the size, as the reader gives them; null on failure.
    QImage Decode(QSize size) const;
    // The size to decode for a target: the target's, at most the picture's own and within the decode limit.
    QSize DecodeSizeFor(QSize target) const;

    QString m_path;
    QSize m_size;
    QSize m_dotsPerMetre;
    int32_t m_unitsPerInch = UNITS_PER_INCH;
    QImage m_held;
    // The size a worker is decoding, invalid while none is.
    QSize m_decoding;
    int m_failure = 0;
    // Stands while the picture does: a decoding finished after it went is dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
