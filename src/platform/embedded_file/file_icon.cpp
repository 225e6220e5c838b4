/*
 * Draws a file as its type's icon with its name below, and measures that drawing. PaintFileIcon
 * fits both into the rectangle it is given, while FileIconSize gives the size with room for the
 * full icon and the whole name in the default font. CFileIconPicture joins the two behind the
 * picture interface, and MakeFileIconPicture builds one for a path that is a file.
 */
#include "platform/embedded_file/file_icon.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <algorithm>
#include <utility>

namespace {

constexpr int kIconSide = 48;
constexpr int kNameHeight = 20;
constexpr int kMargin = 8;

// Our own icon where the desktop theme has none for the type: a page with a folded corner.
void PaintPageIcon(QPainter& painter, const QRect& box) {
    // The corner takes a quarter of the width: 12 pixels of an icon 48 wide.
    const int fold = box.width() / 4;
    QPainterPath page;
    page.moveTo(box.left(), box.top());
    page.lineTo(box.right() - fold, box.top());
    page.lineTo(box.right(), box.top() + fold);
    page.lineTo(box.right(), box.bottom());
    page.lineTo(box.left(), box.bottom());
    page.closeSubpath();
    painter.save();
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.drawLine(box.right() - fold, box.top(), box.right() - fold, box.top() + fold);
    painter.drawLine(box.right() - fold, box.top() + fold, box.right(), box.top() + fold);
    painter.restore();
}

QIcon TypeIcon(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QIcon icon = QIcon::fromTheme(type.iconName());
    // The generic icon stands in when the theme lacks the exact one; if it lacks both, the null
    // icon makes PaintFileIcon draw the page.
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

} // namespace

void PaintFileIcon(QPainter& painter, const QRect& target, const QString& path) {
    // The name keeps its 20 pixels and the icon takes what is left, from 1 to 48: a target of 100
    // by 50 gives min(48, 100, 30) = 30.
    const int side = std::max(1, std::min({kIconSide, target.width(), target.height() - kNameHeight}));
    // Icon and name are centred as one block: in a height of 100, (100 - 48 - 20) / 2 = 16 pixels
    // stay free above the icon.
    const QRect iconBox(target.center().x() - side / 2,
                        target.top() + std::max(0, (target.height() - side - kNameHeight) / 2), side, side);
    const QIcon icon = TypeIcon(path);
    if (icon.isNull())
        PaintPageIcon(painter, iconBox);
    else
        icon.paint(&painter, iconBox);
    const QRect nameBox(target.left(), iconBox.bottom() + 1, target.width(), kNameHeight);
    painter.save();
    painter.setPen(Qt::black);
    // A long name is shortened in the middle, so its beginning and its extension stay readable.
    painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(QFileInfo(path).fileName(), Qt::ElideMiddle, target.width()));
    painter.restore();
}

QSize FileIconSize(const QString& path) {
    const QFontMetrics metrics{QFont()};
    const int nameWidth = metrics.horizontalAdvance(QFileInfo(path).fileName());
    // A name 80 pixels wide gives 80 + 16 = 96 by 48 + 20 + 16 = 84.
    return {std::max(kIconSide, nameWidth) + 2 * kMargin, kIconSide + kNameHeight + 2 * kMargin};
}

bool CFileIconPicture::Paint(QPainter& painter, const QRect& target) {
    PaintFileIcon(painter, target, m_path);
    return true;
}

std::unique_ptr<CDevicePicture> MakeFileIconPicture(const std::string& path) {
    if (!QFileInfo(QString::fromStdString(path)).isFile())
        return nullptr;
    return std::make_unique<CFileIconPicture>(QString::fromStdString(path));
}
