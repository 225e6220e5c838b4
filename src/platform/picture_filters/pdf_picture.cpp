/*
 * Shows a PDF's first page through Poppler. Read opens the document, rejects locked or empty ones
 * and fixes the page's extent; Paint renders at the target's pixel size and reuses that image
 * until the size changes or ReleaseHeld drops it.
 */
#include "platform/picture_filters/pdf_picture.h"

#include "graphics/pictures/image_stream_errors.h"

#include <QPainter>
#include <QRect>
#include <cmath>
#include <poppler-qt6.h>

namespace {

constexpr double kPointsPerInch = 72.0;
// The most pixels one rendering of the page may have.
constexpr qint64 kRenderLimitPixels = qint64{64} << 20;

} // namespace

// Defined here because the header only declares Poppler's types. Members go in reverse order:
// page, document, then the converted file.
CPdfPicture::~CPdfPicture() = default;

std::unique_ptr<CPdfPicture> CPdfPicture::Read(const QString& path, int& code,
                                               std::unique_ptr<QTemporaryFile> converted) {
    std::unique_ptr<CPdfPicture> picture(new CPdfPicture());
    // Taken over before loading, so a failed read also disposes of the converted file.
    picture->m_converted = std::move(converted);
    picture->m_document = Poppler::Document::load(path);
    if (!picture->m_document || picture->m_document->isLocked() || picture->m_document->numPages() < 1) {
        code = PICTURE_CODE_BAD_DATA;
        return nullptr;
    }
    picture->m_page = picture->m_document->page(0);
    const QSizeF points = picture->m_page ? picture->m_page->pageSizeF() : QSizeF();
    // A missing page arrives here as an invalid size and fails the same test.
    if (!(points.width() > 0 && points.height() > 0)) {
        code = PICTURE_CODE_BAD_DATA;
        return nullptr;
    }
    // A page 595 points wide becomes 59500 units.
    picture->m_width = static_cast<int32_t>(std::lround(points.width() * UNITS_PER_INCH / kPointsPerInch));
    picture->m_height = static_cast<int32_t>(std::lround(points.height() * UNITS_PER_INCH / kPointsPerInch));
    picture->m_document->setRenderHint(Poppler::Document::Antialiasing);
    picture->m_document->setRenderHint(Poppler::Document::TextAntialiasing);
    code = 0;
    return picture;
}

bool CPdfPicture::Paint(QPainter& painter, const QRect& target) {
    if (target.isEmpty() || !m_page)
        return false;
    // Tested before rendering, since the image takes memory for each target pixel; 8192 by 8192 is
    // just allowed.
    if (qint64{target.width()} * target.height() > kRenderLimitPixels)
        return false;
    if (m_held.size() != target.size()) {
        const double inchesWide = static_cast<double>(m_width) / UNITS_PER_INCH;
        const double inchesHigh = static_cast<double>(m_height) / UNITS_PER_INCH;
        // Pixels over inches give the resolution: 850 pixels across 8.5 inches ask for 100 dots
        // per inch, separately for each axis, so the page fills the target even when its
        // proportions differ.
        QImage rendered = m_page->renderToImage(target.width() / inchesWide, target.height() / inchesHigh, 0, 0,
                                                target.width(), target.height());
        if (rendered.isNull())
            return false;
        m_held = std::move(rendered);
    }
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.drawImage(target, m_held);
    painter.restore();
    return true;
}
