#pragma once

#include "platform/picture_filters/qt_picture.h"

#include <QImage>
#include <QString>
#include <QTemporaryFile>
#include <memory>

namespace Poppler {
class Document;
class Page;
} // namespace Poppler

// The first page of a PDF file, rendered at the size it is drawn and held until drawn at another size.
class CPdfPicture : public CQtPicture {
public:
    // The page's extent is kept in hundredths of a point.
    static constexpr int UNITS_PER_INCH = 7200;

    // The first page of the file; null with the failure code. A picture made of a converted file keeps that file
    // (removed with the picture).
    static std::unique_ptr<CPdfPicture> Read(const QString& path, int& code,
                                             std::unique_ptr<QTemporaryFile> converted = nullptr);
    ~CPdfPicture() override;

    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetUnitsPerInch() const override { return UNITS_PER_INCH; }
    bool IsVector() const override { return true; }
    size_t GetHeldBytes() const override { return static_cast<size_t>(m_held.sizeInBytes()); }
    void ReleaseHeld() override { m_held = QImage(); }
    bool Paint(QPainter& painter, const QRect& target) override;

private:
    CPdfPicture() = default;

    std::unique_ptr<QTemporaryFile> m_converted;
    std::unique_ptr<Poppler::Document> m_document;
    std::unique_ptr<Poppler::Page> m_page;
    int32_t m_width = 0;
    int32_t m_height = 0;
    QImage m_held;
};
