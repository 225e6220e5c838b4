/*
 * Lays out, paints and operates a grid of selectable tiles. SetLayout sets the tiles and columns,
 * ComputeCells derives the cell size from the widget's size, and TileRect and TileAt convert
 * between index and position with the same gaps. Mouse and keys go through Select for the
 * selection and MoveFocus for the dotted frame; these are separate states, and losing the keyboard
 * focus drops the frame but not the selection. SetLayout must come before SetTile, which ignores
 * an index without a tile.
 */
#include "dialogs/controls/tile_picker.h"

#include "app/program_resources.h"
#include "platform/resources/resource_pictures.h"

#include <QDialog>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

CTilePicker::CTilePicker(QWidget* parent, int controlId) : QWidget(parent), m_controlId(controlId) {
    setFocusPolicy(Qt::StrongFocus);
}

void CTilePicker::SetLayout(int count, int rows, bool notify) {
    m_tiles.assign(static_cast<size_t>(std::max(count, 0)), Tile());
    m_enabled = true;
    m_notify = notify;
    m_mode = MODE_SINGLE;
    m_counter = 0;
    m_lastSelected = -1;
    m_focus = -1;
    m_insetX = 3;
    m_insetY = 4;
    m_gapX = 6;
    m_gapY = 8;
    m_rows = std::max(rows, 1);
    // Rounds up: 10 tiles in 3 rows give (10 + 2) / 3 = 4 columns. The minimum of 1 matters
    // because ComputeCells and TileRect divide by it.
    m_columns = std::max((count + m_rows - 1) / m_rows, 1);
    ComputeCells();
    update();
}

void CTilePicker::ComputeCells() {
    const int rows = std::max((static_cast<int>(m_tiles.size()) + m_columns - 1) / m_columns, 1);
    // There is one gap more than there are columns. A width of 200 with 4 columns and gaps of 6
    // gives (200 - 30) / 4 = 42; the 2 pixels left over stay at the right.
    m_cellWidth = std::max((width() - m_gapX * (m_columns + 1)) / m_columns, 0);
    m_cellHeight = std::max((height() - m_gapY * (std::max(rows, m_rows) + 1)) / std::max(rows, m_rows), 0);
}

void CTilePicker::SetTile(int index, unsigned imageId) {
    if (index < 0 || index >= static_cast<int>(m_tiles.size()))
        return;
    m_tiles[static_cast<size_t>(index)].image = ResourceImage(GetResourceModule(), imageId);
    m_tiles[static_cast<size_t>(index)].stamp = 0;
}

void CTilePicker::SetMetric(int kind, int value) {
    switch (kind) {
    case METRIC_INSET_X:
        m_insetX = value;
        break;
    case METRIC_INSET_Y:
        m_insetY = value;
        break;
    case METRIC_MODE:
        m_mode = value;
        break;
    case METRIC_GAP_X:
        m_gapX = value;
        break;
    case METRIC_GAP_Y:
        m_gapY = value;
        // Drops rows that the tiles don't fill: 5 tiles laid out for 4 rows take 2 columns, so the
        // height is now shared by 3 rows.
        m_rows = std::max((static_cast<int>(m_tiles.size()) + m_columns - 1) / m_columns, 1);
        break;
    default:
        return;
    }
    ComputeCells();
    update();
}

bool CTilePicker::IsSelected(int tile) const {
    return tile >= 0 && tile < static_cast<int>(m_tiles.size()) && m_tiles[static_cast<size_t>(tile)].stamp != 0;
}

bool CTilePicker::AnySelected() const {
    return std::any_of(m_tiles.begin(), m_tiles.end(), [](const Tile& tile) { return tile.stamp != 0; });
}

void CTilePicker::Select(int tile, bool notify) {
    if (m_mode == MODE_NONE)
        return;
    if (m_mode == MODE_SINGLE || m_mode == MODE_TOGGLE) {
        const int previous = m_lastSelected;
        // No range check is needed: m_lastSelected is set only to a checked index, and SetLayout
        // resets it.
        if (previous >= 0)
            m_tiles[static_cast<size_t>(previous)].stamp = 0;
        m_lastSelected = -1;
        // Choosing the selected tile again only clears it, and the return skips the notification.
        if (m_mode == MODE_TOGGLE && previous == tile && previous >= 0) {
            update();
            return;
        }
    }
    if (tile >= 0 && tile < static_cast<int>(m_tiles.size())) {
        // Raised before use, so the first selection after SetLayout gets stamp 1 and not 0, the
        // mark of an unselected tile.
        m_tiles[static_cast<size_t>(tile)].stamp = ++m_counter;
        m_lastSelected = tile;
    }
    update();
    // An index without a tile selects nothing but is still reported.
    if (m_notify && notify && m_onSelect)
        m_onSelect(m_controlId, tile);
}

bool CTilePicker::GetFirstSelected(int& index) const {
    for (size_t n = 0; n < m_tiles.size(); ++n) {
        if (m_tiles[n].stamp != 0) {
            index = static_cast<int>(n);
            return true;
        }
    }
    return false;
}

void CTilePicker::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    // Set before setEnabled, whose change event calls this method again; the comparison above then
    // ends the second call.
    m_enabled = enabled;
    update();
    setEnabled(enabled);
}

void CTilePicker::MoveFocus(int tile) {
    m_focus = tile;
    update();
}

QRect CTilePicker::TileRect(int tile) const {
    const int column = tile % m_columns;
    const int row = tile / m_columns;
    return QRect(m_gapX + column * (m_gapX + m_cellWidth), m_gapY + row * (m_gapY + m_cellHeight), m_cellWidth,
                 m_cellHeight);
}

int CTilePicker::TileAt(QPoint point) const {
    const int pitchX = m_gapX + m_cellWidth;
    const int pitchY = m_gapY + m_cellHeight;
    if (point.x() < 0 || point.y() < 0 || pitchX <= 0 || pitchY <= 0)
        return -1;
    // A pitch starts with its gap. With gap 6 and cell width 42, x = 100 leaves 4 and is in a gap,
    // while x = 102 leaves 6 and is the left edge of column 2.
    if (point.y() % pitchY < m_gapY || point.x() % pitchX < m_gapX)
        return -1;
    const int column = point.x() / pitchX;
    const int tile = point.y() / pitchY * m_columns + column;
    // Without the column test, a point right of the last column would count as the first tile of
    // the next row.
    return column < m_columns && tile < static_cast<int>(m_tiles.size()) ? tile : -1;
}

void CTilePicker::DrawTile(QPainter& painter, int tile) const {
    const QRect box = TileRect(tile);
    const bool selected = m_enabled && IsSelected(tile);
    const QPalette& colors = palette();
    painter.setPen(m_enabled ? colors.color(QPalette::WindowText) : QColor(Qt::white));
    painter.setBrush(selected ? QColor(Qt::white) : colors.color(QPalette::Button));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const int l = box.left(), t = box.top(), r = box.left() + box.width(), b = box.top() + box.height();
    // Light left and top edges and dark right and bottom ones make the tile look raised; a
    // selected tile stays flat.
    if (!selected) {
        painter.setPen(colors.color(QPalette::Light));
        painter.drawLine(l + 1, b - 2, l + 1, t + 1);
        painter.drawLine(l + 1, t + 1, r - 2, t + 1);
        painter.setPen(colors.color(QPalette::Dark));
        painter.drawLine(r - 2, t + 1, r - 2, b - 2);
        painter.drawLine(r - 2, b - 2, l + 1, b - 2);
        painter.drawLine(r - 3, t + 2, r - 3, b - 3);
        painter.drawLine(r - 3, b - 3, l + 2, b - 3);
    }
    const QPixmap& image = m_tiles[static_cast<size_t>(tile)].image;
    if (image.isNull())
        return;
    painter.save();
    painter.setClipRect(box);
    // Combines picture and face bit by bit: white parts of the picture let the face colour
    // through, black parts stay black.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawPixmap(l + m_insetX, t + m_insetY, image);
    painter.restore();
}

void CTilePicker::paintEvent(QPaintEvent*) {
    // Painting into an image first gives DrawTile the raster engine, which supports its bitwise
    // composition mode.
    QImage image(size(), QImage::Format_RGB32);
    {
        // The inner block ends this painter before the image is drawn on the widget.
        QPainter painter(&image);
        painter.fillRect(image.rect(), palette().color(QPalette::Button));
        for (int tile = 0; tile < static_cast<int>(m_tiles.size()); ++tile)
            DrawTile(painter, tile);
        if (m_focus >= 0 && m_focus < static_cast<int>(m_tiles.size())) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
            // The frame runs 4 pixels outside the tile, so it fits into the default gaps of 6 and
            // 8.
            painter.drawRect(TileRect(m_focus).adjusted(-4, -4, 3, 3));
        }
    }
    QPainter(this).drawImage(0, 0, image);
}

void CTilePicker::resizeEvent(QResizeEvent*) {
    ComputeCells();
}

void CTilePicker::focusInEvent(QFocusEvent*) {
    if (m_focus >= 0 || m_tiles.empty())
        return;
    if (m_lastSelected >= 0) {
        MoveFocus(m_lastSelected);
    } else if (m_mode == MODE_SINGLE) {
        // In single mode, taking the focus with nothing selected is itself a choice, and it is
        // reported.
        Select(0, true);
        MoveFocus(0);
    } else {
        MoveFocus(0);
    }
}

void CTilePicker::focusOutEvent(QFocusEvent*) {
    MoveFocus(-1);
}

void CTilePicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int tile = TileAt(event->position().toPoint());
    if (tile < 0)
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    Select(tile, true);
    MoveFocus(tile);
}

void CTilePicker::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int tile = TileAt(event->position().toPoint());
    // The first press of the double click has already gone through Select. In toggle mode a second
    // call would clear the tile again, so only an unselected one is chosen here.
    if (tile >= 0 && !IsSelected(tile))
        Select(tile, true);
    // The dialog's OK, after this input has been handled.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(up)) {
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            break;
        }
    }
}

void CTilePicker::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(m_tiles.size());
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Home:
        // A target of -1 means no move.
        target = m_focus > 0 ? 0 : -1;
        break;
    case Qt::Key_End:
        target = m_focus < count - 1 ? count - 1 : -1;
        break;
    case Qt::Key_Left:
        target = m_focus >= 1 ? m_focus - 1 : -1;
        break;
    case Qt::Key_Right:
        target = m_focus + 1 < count ? m_focus + 1 : -1;
        break;
    case Qt::Key_Up:
        target = m_focus >= m_columns ? m_focus - m_columns : -1;
        break;
    case Qt::Key_Down:
        // With 10 tiles in 4 columns, Down goes from 5 to 9 but does nothing at 6, as there is no
        // tile 10.
        target = m_focus + m_columns < count ? m_focus + m_columns : -1;
        break;
    case Qt::Key_Space:
        if (m_mode == MODE_TOGGLE && m_focus >= 0)
            Select(m_focus, true);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (target < 0)
        return;
    // In toggle mode the selection follows the keys only when there is one; otherwise just the
    // frame moves, and Space selects.
    if (m_mode == MODE_SINGLE || (m_mode == MODE_TOGGLE && AnySelected()))
        Select(target, true);
    MoveFocus(target);
}

void CTilePicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Brings m_enabled into line when the state changes through Qt, for example with the parent.
    if (event->type() == QEvent::EnabledChange)
        SetEnabled(isEnabled());
}
