/*
 * A pair of stacked spin buttons that draws itself and reports steps to its owner. A press marks
 * its button as tracked, starts the timer and sends the first step; OnTimer sends more while the
 * pointer stays on that button, and the release ends the run with OnSpinEnd. The flags drive both
 * drawing and stepping. OnSpin gets false for the upper button and true for the lower.
 */
#include "dialogs/controls/micro_ctl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Values of m_timerId that tell the two phases of the one timer apart: the wait before repeating,
// and the repeating itself.
constexpr int kFirstTimer = 1000;
constexpr int kRepeatTimer = 1001;

// QRect's right and bottom are inclusive, as the control's button rectangles are.
QRect Inclusive(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

CMicroCtl::CMicroCtl(QWidget* parent) : QWidget(parent) {
    setObjectName("CMicroCtl");
    // Clicking a button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    m_timer.setSingleShot(false);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

void CMicroCtl::EnableButtons(bool upper, bool lower) {
    const uint16_t before = m_flags;
    m_flags = static_cast<uint16_t>((m_flags & ~(UPPER_DISABLED | LOWER_DISABLED)) | (upper ? 0 : UPPER_DISABLED) |
                                    (lower ? 0 : LOWER_DISABLED));
    // Only a button that has just become disabled ends the repeating; disabling it again does not.
    // The tracked bits stay set, so the release still frees the mouse and reaches the owner.
    if ((m_flags & ~before) & (UPPER_DISABLED | LOWER_DISABLED))
        StopTimer();
    if (m_flags != before)
        update();
}

void CMicroCtl::resizeEvent(QResizeEvent*) {
    const int cx = width();
    const int cy = height();
    // The separator takes one row. At height 21 it is row 10, with ten rows on either side; at
    // height 20 it is row 9, and the lower button gets ten rows against nine.
    m_separator = (cy - 1) / 2;
    m_upper = Inclusive(0, 0, cx - 1, m_separator - 1);
    m_lower = Inclusive(0, m_separator + 1, cx - 1, cy - 1);
}

void CMicroCtl::DrawButton(QPainter& painter, const QRect& rect, bool upper) const {
    const QPalette& colors = palette();
    const bool disabled = m_flags & (upper ? UPPER_DISABLED : LOWER_DISABLED);
    // Drawn sunken only while the pointer is over the button the press began on; dragging off
    // raises it again.
    const bool pressed = !disabled && (m_flags & (upper ? UPPER_TRACKED : LOWER_TRACKED)) &&
                         (m_flags & (upper ? UPPER_PRESSED : LOWER_PRESSED));
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    if (pressed) {
        painter.setPen(colors.color(QPalette::Dark));
        painter.drawLine(l, b, l, t);
        painter.drawLine(l, t, r, t);
    } else {
        painter.setPen(colors.color(QPalette::Dark));
        painter.drawLine(l, b, r, b);
        painter.drawLine(r, b, r, t);
        painter.drawLine(l + 1, b - 1, r - 1, b - 1);
        painter.drawLine(r - 1, b - 1, r - 1, t + 1);
        // The light edges stop one pixel short, leaving the bottom left and top right corners
        // dark.
        painter.setPen(colors.color(QPalette::Light));
        painter.drawLine(l, b - 1, l, t);
        painter.drawLine(l, t, r - 1, t);
    }
    // The arrow moves one pixel right and down with a pressed button.
    const int shift = pressed ? 1 : 0;
    const int left = l + 2 + shift, top = t + 2 + shift, right = r - 3 + shift, bottom = b - 3 + shift;
    const int w = right - left;
    const int h = bottom - top + 1;
    if (w < 1 || h < 1)
        return;
    // The arrow widens by one pixel on each side per row, so width and height both limit its rows.
    // A button of 16 by 10 pixels at the origin gives w 10 and h 5, hence 5 rows, with the apex at
    // x 7 and the last row from 3 to 11.
    const int rows = std::min((w + 2) / 2, h);
    const int apex = left + (w + 1) / 2;
    const int margin = (h - rows) / 2;
    // Row i (0 at the apex) spans apex - i to apex + i.
    auto rowY = [&](int i) { return upper ? top + margin + i : bottom - margin - i; };
    if (!disabled) {
        painter.setPen(colors.color(QPalette::ButtonText));
        for (int i = 0; i < rows; ++i)
            painter.drawLine(apex - i, rowY(i), apex + i, rowY(i));
        return;
    }
    // A disabled arrow is just its base and one slope, dark towards the top left and light towards
    // the bottom right, which makes it look engraved.
    const QColor shadow = colors.color(QPalette::Dark);
    const QColor highlight = colors.color(QPalette::Light);
    if (upper) {
        painter.setPen(shadow);
        for (int i = 1; i < rows; ++i)
            painter.drawPoint(apex - i, rowY(i));
        painter.setPen(highlight);
        painter.drawLine(apex - rows + 1, rowY(rows - 1), apex + rows - 1, rowY(rows - 1));
    } else {
        painter.setPen(shadow);
        painter.drawLine(apex - rows + 1, rowY(rows - 1), apex + rows - 1, rowY(rows - 1));
        painter.setPen(highlight);
        for (int i = 1; i < rows; ++i)
            painter.drawPoint(apex + i, rowY(i));
    }
}

void CMicroCtl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(0, m_separator, width() - 1, m_separator);
    DrawButton(painter, m_upper, true);
    DrawButton(painter, m_lower, false);
}

void CMicroCtl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // Tracked marks the button the press began on and lasts until the release; pressed follows
    // whether the pointer is over it. A press on the separator or a disabled button is ignored.
    if (!(m_flags & UPPER_DISABLED) && m_upper.contains(at))
        m_flags |= UPPER_TRACKED | UPPER_PRESSED;
    else if (!(m_flags & LOWER_DISABLED) && m_lower.contains(at))
        m_flags |= LOWER_TRACKED | LOWER_PRESSED;
    else
        return;
    m_timerId = kFirstTimer;
    // Started before the owner is told, so that if the owner disables a button from within OnSpin,
    // EnableButtons can still stop the timer.
    m_timer.start(FIRST_REPEAT_MS);
    update();
    grabMouse();
    if (m_owner)
        m_owner->OnSpin(!(m_flags & UPPER_TRACKED));
}

// The second press of a quick pair arrives as a double click and has to step like any other.
void CMicroCtl::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void CMicroCtl::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    const uint16_t before = m_flags;
    // Leaving the button clears just the pressed bit. The timer runs on, so stepping resumes when
    // the pointer comes back.
    if (m_flags & UPPER_TRACKED)
        m_flags = static_cast<uint16_t>(m_upper.contains(at) ? m_flags | UPPER_PRESSED : m_flags & ~UPPER_PRESSED);
    if (m_flags & LOWER_TRACKED)
        m_flags = static_cast<uint16_t>(m_lower.contains(at) ? m_flags | LOWER_PRESSED : m_flags & ~LOWER_PRESSED);
    if (m_flags != before)
        update();
}

void CMicroCtl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !(m_flags & (UPPER_TRACKED | LOWER_TRACKED)))
        return;
    // All tracking is cleared before the owner is called, so OnSpinEnd finds the control at rest.
    m_flags &= static_cast<uint16_t>(~(UPPER_TRACKED | UPPER_PRESSED | LOWER_TRACKED | LOWER_PRESSED));
    StopTimer();
    releaseMouse();
    update();
    if (m_owner)
        m_owner->OnSpinEnd();
}

void CMicroCtl::OnTimer() {
    // The first timeout sends no step, it only switches to the repeat interval. The second step
    // thus comes FIRST_REPEAT_MS plus REPEAT_MS after the press.
    if (m_timerId == kFirstTimer) {
        m_timer.stop();
        m_timerId = 0;
        if (m_flags & (UPPER_TRACKED | LOWER_TRACKED)) {
            m_timerId = kRepeatTimer;
            m_timer.start(REPEAT_MS);
        }
        return;
    }
    const bool pressed = ((m_flags & UPPER_TRACKED) && (m_flags & UPPER_PRESSED)) ||
                         ((m_flags & LOWER_TRACKED) && (m_flags & LOWER_PRESSED));
    if (pressed && m_owner)
        m_owner->OnSpin(!(m_flags & UPPER_TRACKED));
}

void CMicroCtl::StopTimer() {
    m_timer.stop();
    m_timerId = 0;
}
