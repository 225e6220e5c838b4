/*
 * Paints a schematic fraction on a grid of sixteenths of the widget. The setters only store values
 * and ask for a repaint, and paintEvent works out the whole picture from them.
 */
#include "dialogs/objects/fraction_preview.h"

#include <QPainter>

namespace {

constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 96;
// The size drawn larger; the others look alike.
constexpr int kLargeSize = 1;
constexpr int kThickBar = 2;

} // namespace

CFractionPreview::CFractionPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(CONTROL_ID));
    setFixedSize(kPreviewWidth, kPreviewHeight);
}

void CFractionPreview::SetFraction(int bar, int size) {
    m_bar = bar;
    m_size = size;
    update();
}

void CFractionPreview::SetDelimiters(const QPixmap& left, const QPixmap& right) {
    m_left = left;
    m_right = right;
    update();
}

void CFractionPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The client area in sixteenths.
    const int a = width() >> 4;
    // At the fixed size of 160 by 96 a grid cell is 10 by 6 pixels.
    const int b = height() >> 4;
    const bool large = m_size == kLargeSize;
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_left.isNull())
        painter.drawPixmap(3 * a, 5 * b, m_left);
    // The right picture moves out one column at the large size, because the bar then ends at
    // column 11 instead of 10.
    if (!m_right.isNull())
        painter.drawPixmap((large ? 12 : 11) * a, 5 * b, m_right);
    // The numerator's corners are (70, 24) and (100, 42) when large, otherwise (70, 30) and (90,
    // 42).
    painter.drawRect(QRect(QPoint(7 * a, (large ? 4 : 5) * b), QPoint((large ? 10 : 9) * a, 7 * b)));
    painter.drawRect(QRect(QPoint(7 * a, 9 * b), QPoint((large ? 10 : 9) * a, (large ? 12 : 11) * b)));
    if (m_bar == 0)
        return;
    // Other nonzero values keep the painter's default thin pen.
    if (m_bar == kThickBar)
        painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(6 * a, 8 * b, (large ? 11 : 10) * a, 8 * b);
}
