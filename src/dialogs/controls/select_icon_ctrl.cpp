/*
 * Shows a row of pictures in equal cells and lets the mouse or keyboard select one. Drawing and
 * scrolling start from m_first, the item in the leftmost cell, and the scroll bar's value is
 * derived from it in pixels. The cell width is a divisor in several places, so ComputeMetrics runs
 * in the constructor and again on a resize. Input goes through SelectAt, which clamps the index
 * and scrolls it into view; Notify then queues the callback.
 */
#include "dialogs/controls/select_icon_ctrl.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

CSelectIconCtrl::CSelectIconCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // The bar stays even when the items fit, so the height ComputeMetrics takes off for it does
    // not depend on their number.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
                     [this](int action) { OnScrollAction(action); });
    ComputeMetrics();
}

void CSelectIconCtrl::ComputeMetrics() {
    m_view = QSize(std::max(contentsRect().width(), 0),
                   std::max(contentsRect().height() - horizontalScrollBar()->sizeHint().height(), 0));
    // A view of 398 by 98 gives half = 50 and a cell of 100 by 75: a quarter of the width, three
    // quarters of the height. Neither side drops below 1.
    const int half = (m_view.height() + 2) / 2;
    m_cell = QSize(std::max((m_view.width() + 2) / 4, 1), half + half / 2);
}

QSize CSelectIconCtrl::MeasureItem(const QImage& picture) const {
    const QSize natural = picture.size();
    const int roomX = m_cell.width() * 3 / 4;
    const int roomY = m_cell.height() * 3 / 4;
    if (natural.width() <= roomX && natural.height() <= roomY)
        return natural;
    // One factor, the smaller of the two ratios, in 16.16.
    const int64_t byX = natural.width() > 0 ? (int64_t{roomX} << 16) / natural.width() : (int64_t{1} << 16);
    const int64_t byY = natural.height() > 0 ? (int64_t{roomY} << 16) / natural.height() : (int64_t{1} << 16);
    // In a cell of 100 by 75 the room is 75 by 56. A picture of 150 by 56 gives 32768 across and
    // 65536 down; the smaller factor makes it 75 by 28 and keeps its proportions.
    const int64_t factor = std::min(byX, byY);
    return QSize(static_cast<int>(natural.width() * factor >> 16), static_cast<int>(natural.height() * factor >> 16));
}

void CSelectIconCtrl::SetItems(std::vector<QImage> items, int selected) {
    m_items = std::move(items);
    m_selected = selected >= 0 && selected < static_cast<int>(m_items.size()) ? selected : 0;
    // Reset before UpdateScrollBar, which takes the bar's value from m_first;
    // EnsureSelectedVisible then scrolls on from the first cell.
    m_first = 0;
    UpdateScrollBar();
    EnsureSelectedVisible();
    viewport()->update();
}

void CSelectIconCtrl::ClearItems() {
    m_items.clear();
    m_selected = 0;
    m_first = 0;
    UpdateScrollBar();
    viewport()->update();
}

const QImage* CSelectIconCtrl::GetSelectedPicture() const {
    if (m_items.empty())
        return nullptr;
    // Points into m_items, so it holds only until SetItems or ClearItems replaces them.
    return &m_items[static_cast<size_t>(std::min(m_selected, static_cast<int>(m_items.size()) - 1))];
}

int CSelectIconCtrl::CellsPerPage() const {
    return std::max(m_view.width() / m_cell.width(), 1);
}

void CSelectIconCtrl::UpdateScrollBar() {
    QScrollBar* bar = horizontalScrollBar();
    const int total = static_cast<int>(m_items.size()) * m_cell.width();
    bar->setRange(0, std::max(total - m_view.width(), 0));
    bar->setPageStep(m_view.width());
    bar->setSingleStep(m_cell.width());
    // The bar limits its value to the range, while m_first may go up to the last item: six cells
    // of 100 in a view of 398 give a range of 0 to 202, so m_first = 5 shows the bar at 202.
    bar->setValue(m_first * m_cell.width());
    bar->setEnabled(total > m_view.width());
}

void CSelectIconCtrl::ScrollItems(int cells) {
    const int last = std::max(static_cast<int>(m_items.size()) - 1, 0);
    const int first = std::clamp(m_first + cells, 0, last);
    if (first == m_first)
        return;
    m_first = first;
    // Setting the value does not emit actionTriggered, so OnScrollAction is not entered again from
    // here.
    horizontalScrollBar()->setValue(m_first * m_cell.width());
    viewport()->repaint();
}

void CSelectIconCtrl::EnsureSelectedVisible() {
    if (m_items.empty())
        return;
    if (m_selected < m_first)
        ScrollItems(m_selected - m_first);
    int forward = 0;
    // Counts the fewest cells to scroll until the selected one fits whole. With cells of 100, a
    // view of 398 and item 3 selected from m_first = 0, 400 exceeds 398 and one step leaves 300.
    // The second condition stops the count when the view is narrower than a cell.
    while ((m_selected - m_first - forward + 1) * m_cell.width() > m_view.width() && m_first + forward < m_selected)
        ++forward;
    ScrollItems(forward);
}

bool CSelectIconCtrl::SelectAt(int index) {
    if (m_items.empty())
        return false;
    index = std::clamp(index, 0, static_cast<int>(m_items.size()) - 1);
    const bool changed = index != m_selected;
    m_selected = index;
    // Runs for an unchanged selection too, which brings an item scrolled out of view back.
    EnsureSelectedVisible();
    if (changed)
        viewport()->update();
    return changed;
}

// The call is bound to this object, so Qt drops it if the control is destroyed first.
void CSelectIconCtrl::Notify() {
    // Told after the input message has been handled, as a posted message would be.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_onSelect)
                m_onSelect();
        },
        Qt::QueuedConnection);
}

void CSelectIconCtrl::OnScrollAction(int action) {
    QScrollBar* bar = horizontalScrollBar();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        ScrollItems(-1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        ScrollItems(1);
        break;
    case QAbstractSlider::SliderPageStepSub:
        ScrollItems(-CellsPerPage());
        break;
    case QAbstractSlider::SliderPageStepAdd:
        ScrollItems(CellsPerPage());
        break;
    case QAbstractSlider::SliderToMinimum:
        ScrollItems(-m_first);
        break;
    case QAbstractSlider::SliderToMaximum:
        // With 10 items and 3 whole cells per page, item 7 becomes the first.
        ScrollItems(static_cast<int>(m_items.size()) - CellsPerPage() - m_first);
        break;
    case QAbstractSlider::SliderMove:
        // A drag is cut down to a whole cell: position 250 with cells of 100 makes item 2 the
        // first.
        ScrollItems(bar->sliderPosition() / m_cell.width() - m_first);
        break;
    default:
        return;
    }
    // Qt takes the bar's value from the slider position once this signal returns, so the position
    // is moved to the cell boundary here.
    bar->setSliderPosition(m_first * m_cell.width());
}

void CSelectIconCtrl::paintEvent(QPaintEvent*) {
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Base));
    QPainter painter(&image);
    for (int index = m_first, x = 0; index < static_cast<int>(m_items.size()) && x < m_view.width();
         ++index, x += m_cell.width()) {
        const QSize size = MeasureItem(m_items[static_cast<size_t>(index)]);
        const int left = x + std::max((m_cell.width() - size.width()) / 2, 0);
        const int top = (m_cell.height() - size.height()) / 2;
        painter.drawImage(QRect(QPoint(left, top), size), m_items[static_cast<size_t>(index)]);
        if (index == m_selected) {
            // XOR with white inverts a full-height column as wide as the picture. The normal mode
            // must come back afterwards, or the next pictures would be XORed as well.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(QRect(left, 0, size.width(), image.height()), Qt::white);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    painter.end();
    QPainter(viewport()).drawImage(0, 0, image);
}

void CSelectIconCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    ComputeMetrics();
    UpdateScrollBar();
}

void CSelectIconCtrl::keyPressEvent(QKeyEvent* event) {
    const int moves = std::max(event->count(), 1);
    const int count = static_cast<int>(m_items.size());
    int key = event->key();
    // The numeric pad's digits move as the arrows and page keys above them.
    if (event->modifiers() & Qt::KeypadModifier) {
        // Indexed by the digit; 0 and 5 have no move and keep their own key.
        constexpr int kPadKeys[] = {0, Qt::Key_End, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left, 0,
                                    Qt::Key_Right, Qt::Key_Home, Qt::Key_Left, Qt::Key_PageUp};
        if (key >= Qt::Key_1 && key <= Qt::Key_9 && kPadKeys[key - Qt::Key_0] != 0)
            key = kPadKeys[key - Qt::Key_0];
    }
    int target = m_selected;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        target -= moves;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        target += moves;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_PageUp:
        target -= moves * CellsPerPage();
        break;
    case Qt::Key_PageDown:
        target += moves * CellsPerPage();
        break;
    case Qt::Key_Space:
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The target may lie outside the items, such as -1 for End in an empty list; SelectAt clamps
    // it or refuses.
    if (SelectAt(target))
        Notify();
}

void CSelectIconCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_items.empty())
        return;
    if (SelectAt(m_first + static_cast<int>(event->position().x()) / m_cell.width()))
        viewport()->update();
    // Unlike a key, a click is told even when it hits the item already selected.
    Notify();
    setFocus(Qt::MouseFocusReason);
}

void CSelectIconCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_items.empty())
        return;
    SelectAt(m_first + static_cast<int>(event->position().x()) / m_cell.width());
    m_doubleClicked = true;
    Notify();
}
