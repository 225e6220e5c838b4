/*
 * Runs a drawing callback on a painter whose output is collected in memory as SVG text.
 */
#include "platform/picture_filters/svg_recording.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QByteArray RecordSvg(int resolution, const QSize& size, const QRect& viewBox,
                     const std::function<bool(QPainter&)>& draw) {
    QByteArray svg;
    QBuffer buffer(&svg);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(resolution);
    generator.setSize(size);
    generator.setViewBox(viewBox);
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    painter.setBackgroundMode(Qt::TransparentMode);
    const bool drawn = draw(painter);
    // The painter must end before the bytes are read, because the generator completes the document
    // then. It is ended even when the callback reports nothing drawn.
    return painter.end() && drawn ? svg : QByteArray();
}
