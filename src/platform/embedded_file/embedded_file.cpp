/*
 * Holds a file on disk by its path and shows it as a picture or as an icon with its name. LoadFile
 * stores the path, records a signature of the file's state, reads the picture and starts the
 * watch. From then on the watcher's signals restart a timer, and when it runs out Recheck compares
 * signatures, reads the picture again if the file changed, and calls NotifyChanged. Draw and
 * Picture give nothing until a LoadFile has succeeded.
 */
#include "platform/embedded_file/embedded_file.h"

#include "foundation/char_string.h"
#include "foundation/path_name.h"
#include "foundation/plot_canvas.h"
#include "foundation/plot_picture.h"
#include "graphics/pictures/picture_filter.h"
#include "platform/embedded_file/file_icon.h"
#include "platform/picture_filters/qt_picture.h"
#include "platform/picture_filters/raster_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QSvgGenerator>
#include <QUrl>
#include <algorithm>
#include <sys/stat.h>

CEmbeddedFile::CEmbeddedFile(std::vector<const CPictureFilter*> filters) : m_filters(std::move(filters)) {
    // Each signal starts the single-shot timer afresh, so a burst of writes ends in one Recheck,
    // 150 ms after the last signal.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { Recheck(); });
    // A program that saves by renaming a new file over the old one drops the file from the watch: the folder's
    // change tells of it.
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, [this] { m_settle.start(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, [this] { m_settle.start(); });
}

CEmbeddedFile::~CEmbeddedFile() = default;

// A call that fails leaves the path, picture and watch as they were.
bool CEmbeddedFile::LoadFile(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    if (!info.isFile() || !info.isReadable())
        return false;
    m_path = info.absoluteFilePath();
    // Taken before the picture is read: a write during the reading then leaves a signature that no
    // longer matches, and the next Recheck reads the file again.
    m_signature = Signature();
    ReadPicture();
    Watch();
    return true;
}

bool CEmbeddedFile::Exists() const {
    return QFileInfo(m_path).isFile();
}

// Inode, size and modification time, compared only for equality. A file renamed over the old one
// differs by its inode even when size and time agree. Empty means that there is no path or that
// stat failed.
QString CEmbeddedFile::Signature() const {
    struct stat status {};
    if (m_path.isEmpty() || ::stat(QFile::encodeName(m_path).constData(), &status) != 0)
        return {};
    return QStringLiteral("%1:%2:%3.%4")
        .arg(status.st_ino)
        .arg(status.st_size)
        .arg(status.st_mtim.tv_sec)
        .arg(status.st_mtim.tv_nsec);
}

void CEmbeddedFile::ReadPicture() {
    const std::string path = QFile::encodeName(m_path).toStdString();
    const CPathName name = CPathName::FromNative(CCharString(path.c_str()));
    // The first filter that accepts the name, imports the file and yields a CQtPicture ends the
    // search. Each failure passes on to the next filter, and if none succeeds m_picture is not
    // touched.
    for (const CPictureFilter* filter : m_filters) {
        bool vector = false;
        if (!filter->CheckFileType(name, vector))
            continue;
        std::unique_ptr<CDevicePicture> read;
        int code = 0;
        if (!filter->ImportFile(path, read, code))
            continue;
        // A file another program is still writing reads whole only once it is done: its pixels are proved here,
        // where a failure keeps the last good picture, not when they are first drawn.
        if (auto* raster = dynamic_cast<CRasterPicture*>(read.get()); raster && !raster->ReadResolution(code))
            continue;
        // The pointer is released only after the cast has succeeded, so a picture of another type
        // is still freed by its unique_ptr.
        if (auto* picture = dynamic_cast<CQtPicture*>(read.get())) {
            read.release();
            m_picture.reset(picture);
            return;
        }
    }
}

void CEmbeddedFile::Watch() {
    // Qt drops a file from the watch when it is removed or replaced, so Recheck calls this every
    // time. The folder stays watched so that a file that comes back is noticed.
    if (!m_watcher.files().contains(m_path) && Exists())
        m_watcher.addPath(m_path);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
}

void CEmbeddedFile::Recheck() {
    const QString signature = Signature();
    Watch();
    // The folder's signal also comes for changes to its other files; an equal signature shows that
    // ours is the same. The watch is renewed before this return, as the file may have left it.
    if (signature == m_signature)
        return;
    m_signature = signature;
    // A file that is gone keeps its last picture and is told as closed. When it appears again its
    // signature is no longer empty, so it is read and told as changed.
    if (!signature.isEmpty())
        ReadPicture();
    NotifyChanged(signature.isEmpty() ? EMBEDDED_CLOSED : EMBEDDED_CHANGED, 0);
}

QSize CEmbeddedFile::NaturalSize() const {
    if (m_picture && m_picture->GetWidth() > 0 && m_picture->GetHeight() > 0) {
        // A width of 300 units at 150 per inch gives 300 * 96 / 150 = 192 pixels. The lower limit
        // of 1 prevents a division by zero, and the 64-bit product cannot overflow.
        const int perInch = std::max(1, m_picture->GetUnitsPerInch());
        return {static_cast<int>(int64_t{m_picture->GetWidth()} * 96 / perInch),
                static_cast<int>(int64_t{m_picture->GetHeight()} * 96 / perInch)};
    }
    return FileIconSize(m_path);
}

void CEmbeddedFile::Paint(QPainter& painter, const QRect& target) const {
    if (m_picture && m_picture->Paint(painter, target))
        return;
    PaintFileIcon(painter, target, m_path);
}

QByteArray CEmbeddedFile::SvgDrawing() const {
    QBuffer buffer;
    const QSize size = NaturalSize();
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QFileInfo(m_path).fileName());
    {
        // The painter lives in its own block because its destruction finishes the SVG document;
        // the buffer is complete only after that.
        QPainter painter(&generator);
        Paint(painter, QRect(QPoint(0, 0), size));
    }
    return buffer.data();
}

bool CEmbeddedFile::Draw(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect) {
    if (m_path.isEmpty())
        return false;
    // A plot surface draws no pixels: the outline of a page and the file's name stand for the file.
    const int32_t right = rect.left + rect.width;
    const int32_t bottom = rect.top + rect.height;
    const CPlotCanvas::Point page[] = {{rect.left, rect.top}, {right, rect.top}, {right, bottom}, {rect.left, bottom}};
    target.SetPen(0, 0x808080);
    target.SetBrush(0xFFFFFF);
    target.DrawPolygon(page);
    const std::string name = QFileInfo(m_path).fileName().toStdString();
    const int32_t width = attribute.TextWidth(name);
    // The name is centred: 80 wide in a rectangle 200 wide, it starts (200 - 80) / 2 = 60 from the
    // left. A name wider than the rectangle starts at its left edge.
    target.DrawText(
        {rect.left + std::max(0, (rect.width - width) / 2), rect.top + rect.height / 2 + attribute.TextAscent() / 2},
        name);
    return true;
}

std::unique_ptr<CPlotPictureRecord> CEmbeddedFile::Picture(CPlotCanvas& measure) {
    if (m_path.isEmpty())
        return nullptr;
    auto picture = std::make_shared<CPlotPicture>();
    CPlotPicture::CRecorder recorder(*picture, measure);
    const QSize size = NaturalSize();
    Draw(recorder, measure, CItemRect{0, 0, size.width(), size.height()});
    auto record = std::make_unique<CPlotPictureRecord>();
    record->picture = std::move(picture);
    // From pixels at 96 per inch to hundredths of a millimetre, 2540 per inch: 192 pixels give
    // 5080.
    record->width = size.width() * 2540 / 96;
    record->height = size.height() * 2540 / 96;
    return record;
}

int32_t CEmbeddedFile::Invoke(COlePropertyRecord& /*record*/) {
    return kNoMembers;
}

bool CEmbeddedFile::OpenWithProgram() const {
    if (m_path.isEmpty())
        return false;
    // The arguments go as a list, with no shell to split them, and the encoded URL turns a blank
    // into "%20". True means that the opener started, not that a program has shown the file.
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {QUrl::fromLocalFile(m_path).toString(QUrl::FullyEncoded)});
}
