// strip_painter TABLE SMALL LARGE
// strip_painter TABLE FOLDER
//
// Draws the pictures of a strip table (see strip_table.h) into two image strips: SMALL with 16 x 15 cells and LARGE
// with 24 x 23 cells, one cell per picture in table order, on a transparent ground. A table of tiles is drawn into
// FOLDER instead, each picture as <id>.png of the table's tile size, black on white: the pickers combine their tiles
// with the ground by a logical AND, which would blacken a transparent one. A bad table fails with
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
#include <string>

namespace {

// The face every picture is drawn in: its symbols are the ones the documents show.
const char kFace[] = "Latin Modern Math";

// Draws the text as large as its ink fits the cell less a one-pixel margin, centred in the cell.
void PaintPicture(QPainter& painter, const std::string& picture, const QRectF& cell) {
    const QString text = QString::fromUtf8(picture.c_str());
    QFont font(QString::fromLatin1(kFace));
    QRectF ink;
    for (double size = cell.height() * 1.5; size >= 4; size -= 0.5) {
        font.setPixelSize(static_cast<int>(size));
        ink = QFontMetricsF(font).tightBoundingRect(text);
        if (ink.width() <= cell.width() - 2 && ink.height() <= cell.height() - 2)
            break;
    }
    painter.setFont(font);
    painter.drawText(cell.topLeft() + QPointF((cell.width() - ink.width()) / 2 - ink.left(),
                                              (cell.height() - ink.height()) / 2 - ink.top()),
                     text);
}

// Strips are smoothed over their transparent ground; tiles are drawn in whole black pixels, which the pickers' AND
// keeps as crisp as the button faces they sit on.
void StartPainting(QPainter& painter, bool smooth) {
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.setPen(Qt::black);
}

QImage PaintStrip(const CStripTable& table, int width, int height) {
    QImage strip(width * static_cast<int>(table.m_pictures.size()), height, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    StartPainting(painter, true);
    for (size_t i = 0; i < table.m_pictures.size(); ++i)
        PaintPicture(painter, table.m_pictures[i], QRectF(static_cast<double>(i) * width, 0, width, height));
    return strip;
}

QImage PaintTile(const CStripTable& table, size_t index) {
    const int width = static_cast<int>(table.m_tileWidth);
    const int height = static_cast<int>(table.m_tileHeight);
    QImage tile(width, height, QImage::Format_RGB32);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    StartPainting(painter, false);
    PaintPicture(painter, table.m_pictures[index], QRectF(0, 0, width, height));
    return tile;
}

bool WriteImage(const QImage& strip, const char* path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return strip.save(&buffer, "PNG") && WriteOutputFile(path, bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: strip_painter TABLE SMALL LARGE | strip_painter TABLE FOLDER\n");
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
    const bool tiles = table.m_tileWidth != 0;
    if (tiles != (argc == 3))
        return Fail(tablePath + (tiles ? ": a table of tiles is drawn into a folder" : ": a strip takes two images"));

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (tiles) {
        for (size_t i = 0; i < table.m_ids.size(); ++i) {
            const std::string path = std::string(argv[2]) + "/" + std::to_string(table.m_ids[i]) + ".png";
            if (!WriteImage(PaintTile(table, i), path.c_str()))
                return Fail(path + ": cannot be written");
        }
        return 0;
    }
    if (!WriteImage(PaintStrip(table, 16, 15), argv[2]))
        return Fail(std::string(argv[2]) + ": cannot be written");
    if (!WriteImage(PaintStrip(table, 24, 23), argv[3]))
        return Fail(std::string(argv[3]) + ": cannot be written");
    return 0;
}
