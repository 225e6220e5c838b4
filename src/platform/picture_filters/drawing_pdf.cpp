/*
 * Renders an SVG into a PDF held in memory and passes the bytes to ReplaceFileContents only once
 * the document is finished, so a failure while drawing leaves the target file untouched. An
 * invalid SVG, an extent that is not positive or an empty path is refused before anything is
 * drawn.
 */
#include "platform/picture_filters/drawing_pdf.h"

#include "foundation/atomic_file.h"
#include "foundation/char_string.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QSvgRenderer>

namespace {

// The page is laid out at this resolution; the drawing stays vectors whatever it is.
constexpr int kPdfDotsPerInch = 1200;

} // namespace

bool WriteDrawingPdf(const QByteArray& svg, int widthHimetric, int heightHimetric, const std::string& path) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || widthHimetric <= 0 || heightHimetric <= 0 || path.empty())
        return false;
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    {
        // The enclosing block destroys the writer before pdf is read below, so nothing is still to
        // be written to the buffer by then.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDotsPerInch);
        writer.setCreator(QStringLiteral("tesvik"));
        // Hundredths of a millimetre to millimetres: 21000 by 29700 gives a page of 210 by 297.
        const QSizeF millimetres(widthHimetric / 100.0, heightHimetric / 100.0);
        // ExactMatch keeps a size close to a standard one from being snapped to it. Without
        // margins the writer's width and height cover the whole page.
        if (!writer.setPageSize(QPageSize(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)) ||
            !writer.setPageMargins(QMarginsF(0, 0, 0, 0)))
            return false;
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        // The drawing is stretched to fill the page, so the extent given decides the proportions.
        renderer.render(&painter, QRectF(0, 0, writer.width(), writer.height()));
        if (!painter.end())
            return false;
    }
    return !pdf.isEmpty() &&
           ReplaceFileContents(CCharString(path.c_str()), pdf.constData(), static_cast<size_t>(pdf.size()), 0666);
}
