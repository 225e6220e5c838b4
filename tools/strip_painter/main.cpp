// strip_painter TABLE SMALL LARGE
//
// Draws the pictures of a strip table (see strip_table.h) into two image strips: SMALL with 16 x 15 cells and LARGE
// with 24 x 23 cells, one cell per picture in table order, on a transparent ground. A bad table fails with
// "TABLE:LINE: what is wrong" on the standard error and exit status 1.

#include "common/tool_files.h"
#include "strip_painter/strip_table.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// The face every picture is drawn in: its symbols are the ones the documents show.
const char kFace[] = "Latin Modern Math";

QImage PaintStrip(const CStripTable& table, int width, int height) {
    QImage strip(width * static_cast<int>(table.m_pictures.size()), height, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    for (size_t i = 0; i < table.m_pictures.size(); ++i) {
        const QString text = QString::fromUtf8(table.m_pictures[i].c_str());
        // The largest size at which the text's ink fits the cell less a one-pixel margin.
        QFont font(QString::fromLatin1(kFace));
        QRectF ink;
        for (double size = height * 1.5; size >= 4; size -= 0.5) {
            font.setPixelSize(static_cast<int>(size));
            ink = QFontMetricsF(font).tightBoundingRect(text);
            if (ink.width() <= width - 2 && ink.height() <= height - 2)
                break;
        }
        painter.setFont(font);
        const QPointF cell(static_cast<double>(i) * width, 0);
        const QPointF origin = cell + QPointF((width - ink.width()) / 2 - ink.left(), (height - ink.height()) / 2 - ink.top());
        painter.drawText(origin, text);
    }
    return strip;
}

bool WriteStrip(const QImage& strip, const char* path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return strip.save(&buffer, "PNG") && WriteOutputFile(path, bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: strip_painter TABLE SMALL LARGE\n");
        return 2;
    }
    const std::string tablePath = argv[1];
    std::string text;
    if (!ReadTableFile(tablePath, text))
        return Fail(tablePath + ": cannot be read");
    CStripTable table;
    std::string error;
    if (!ParseStripTable(text, tablePath, table, error))
        return Fail(error);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (!WriteStrip(PaintStrip(table, 16, 15), argv[2]))
        return Fail(std::string(argv[2]) + ": cannot be written");
    if (!WriteStrip(PaintStrip(table, 24, 23), argv[3]))
        return Fail(std::string(argv[3]) + ": cannot be written");
    return 0;
}
