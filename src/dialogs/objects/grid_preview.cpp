/*
 * Paints a size preview on a white ground: a grid for small sizes, a panel with the two counts for
 * larger ones, and on request an arrow at an insertion point. The setters only store values and
 * ask for a repaint; paintEvent derives the drawing from them and the widget's current size. Both
 * limits start at 0, so only the white ground appears until SetLimits is called.
 */
#include "dialogs/objects/grid_preview.h"

#include <QLineF>
#include <QPainter>

namespace {

constexpr int kPanelInset = 20;
constexpr int kBevel = 3;
const QColor kPanelGrey(128, 128, 128);
const QColor kBevelLight(192, 192, 192);

// A cell's share of the length: an eighth for few cells, a sixteenth, a thirty-second for many.
int CellLength(int length, int cellsWithMargin) {
    // The divisor exceeds the cell count, which keeps the grid inside the area: at most 15 cells
    // and a margin of 2 take 17 of 32 parts. In a length of 158, 6 cells with margin get 158 / 8 =
    // 19 pixels each.
    return length / (cellsWithMargin <= 7 ? 8 : cellsWithMargin <= 15 ? 16 : 32);
}

void DrawPanel(QPainter& painter, const QRect& area, int rows, int columns) {
    const QRect panel = area.adjusted(kPanelInset, kPanelInset, -kPanelInset, -kPanelInset);
    painter.fillRect(panel, kPanelGrey);
    for (int n = 0; n < kBevel; ++n) {
        // Each pass moves the edge out by one pixel. QRect's right and bottom are the last pixels
        // inside, so at n = 0 the black strokes cover the panel's last column and row, while the
        // light ones lie just outside it.
        const QRect edge = panel.adjusted(-n - 1, -n - 1, n, n);
        painter.setPen(kBevelLight);
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        painter.setPen(Qt::black);
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
    }
    painter.setPen(Qt::black);
    painter.drawText(panel, Qt::AlignCenter, QStringLiteral("%1 x %2").arg(rows).arg(columns));
}

// An arrow to the end point with a head of two strokes, each a quarter of the shaft at 45 degrees back.
void DrawArrow(QPainter& painter, QPointF start, QPointF end) {
    painter.drawLine(start, end);
    QLineF back(end, start);
    // setLength and setAngle keep the line's first point, so both strokes start at the arrow's
    // tip.
    back.setLength(back.length() / 4);
    for (const double turn : {45.0, -45.0}) {
        QLineF stroke = back;
        stroke.setAngle(back.angle() + turn);
        painter.drawLine(stroke);
    }
}

} // namespace

CGridPreview::CGridPreview(QWidget* parent, int margin) : QWidget(parent), m_margin(margin) {
    setObjectName(QString::number(CONTROL_ID));
    setMinimumSize(160, 120);
}

void CGridPreview::SetLimits(int rows, int columns) {
    m_maxRows = rows;
    m_maxColumns = columns;
    update();
}

void CGridPreview::SetSize(int rows, int columns) {
    m_rows = rows;
    m_columns = columns;
    update();
}

void CGridPreview::SetArrow(bool rows, int position) {
    m_arrowRows = rows;
    m_arrowPosition = position;
    update();
}

bool CGridPreview::ShowsPanel() const {
    return m_rows >= PANEL_COUNT || m_columns >= PANEL_COUNT;
}

void CGridPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(area, Qt::white);
    if (m_rows < 1 || m_columns < 1 || m_rows > m_maxRows || m_columns > m_maxColumns)
        return;
    painter.translate(area.topLeft());
    if (ShowsPanel()) {
        DrawPanel(painter, QRect(QPoint(0, 0), area.size()), m_rows, m_columns);
        return;
    }
    const int width = CellLength(area.width(), m_columns + m_margin);
    const int height = CellLength(area.height(), m_rows + m_margin);
    painter.setPen(Qt::black);
    for (int k = m_margin; k <= m_columns + m_margin; ++k)
        painter.drawLine(k * width, m_margin * height, k * width, (m_rows + m_margin) * height + 1);
    for (int k = m_margin; k <= m_rows + m_margin; ++k)
        painter.drawLine(m_margin * width, k * height, (m_columns + m_margin) * width + 1, k * height);
    const int count = m_arrowRows ? m_rows : m_columns;
    if (m_arrowPosition < 1 || m_arrowPosition > count + 1)
        return;
    const int at = m_arrowPosition + 1;
    if (m_arrowRows)
        DrawArrow(painter, QPointF(width - 2, at * height), QPointF(2 * width - 2, at * height));
    else
        DrawArrow(painter, QPointF(at * width, height - 2), QPointF(at * width, 2 * height - 2));
}
