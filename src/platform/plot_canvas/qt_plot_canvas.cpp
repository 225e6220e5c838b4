/*
 * Carries out plot drawing calls on a QPainter that the caller owns. The constructor saves the
 * painter's state and sets the defaults, later calls change pen and brush for the shapes that
 * follow, and the destructor restores the state. Measuring and drawing text share one font, so
 * measured widths match what is drawn.
 */
#include "platform/plot_canvas/qt_plot_canvas.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QString>
#include <QVarLengthArray>

namespace {

// The plot font: a serif face at 9 points, as the plot's tick marks and labels have it.
QFont PlotFont(const QPaintDevice* device) {
    QFont font(QStringLiteral("Latin Modern Roman"), 9);
    font.setStyleHint(QFont::Serif);
    // Binding the font to the device makes its point size follow that device's resolution: 9
    // points are 12 pixels at 96 to the inch.
    return device ? QFont(font, device) : font;
}

QColor QtColorOf(uint32_t rgb) {
    // The bytes run red, green, blue from the high end: 0xFF8000 gives 255, 128, 0.
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

QString QtTextOf(std::string_view text) {
    // The length is passed because a string_view need not end in a null. Each byte becomes one
    // character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QVarLengthArray<QPoint, 64> PointsOf(std::span<const CPlotCanvas::Point> points) {
    // Up to 64 points stay in the object itself; longer lists go to the heap.
    QVarLengthArray<QPoint, 64> result;
    result.reserve(static_cast<qsizetype>(points.size()));
    for (const CPlotCanvas::Point& point : points)
        result.append(QPoint(point.x, point.y));
    return result;
}

} // namespace

CQtPlotCanvas::CQtPlotCanvas(QPainter& painter)
    : m_painter(painter), m_font(PlotFont(painter.device())), m_metrics(m_font, painter.device()) {
    // Pairs with the restore in the destructor, so the painter must outlive the canvas, and saves
    // made in between must be balanced.
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setFont(m_font);
    // Width 0 is Qt's cosmetic pen: one pixel wide whatever the painter's transformation.
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.setBrush(Qt::black);
}

CQtPlotCanvas::~CQtPlotCanvas() {
    m_painter.restore();
}

void CQtPlotCanvas::SetPen(int32_t width, uint32_t rgb) {
    QPen pen(QtColorOf(rgb), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(pen);
}

void CQtPlotCanvas::SetNullPen() {
    m_painter.setPen(Qt::NoPen);
}

void CQtPlotCanvas::SetBrush(uint32_t rgb) {
    m_painter.setBrush(QtColorOf(rgb));
}

void CQtPlotCanvas::DrawLine(Point from, Point to) {
    m_painter.drawLine(from.x, from.y, to.x, to.y);
}

void CQtPlotCanvas::DrawPolyline(std::span<const Point> points) {
    const auto qtPoints = PointsOf(points);
    m_painter.drawPolyline(qtPoints.data(), static_cast<int>(qtPoints.size()));
}

void CQtPlotCanvas::DrawPolygon(std::span<const Point> points) {
    const auto qtPoints = PointsOf(points);
    m_painter.drawPolygon(qtPoints.data(), static_cast<int>(qtPoints.size()));
}

void CQtPlotCanvas::DrawText(Point baselineStart, std::string_view text) {
    m_painter.drawText(QPoint(baselineStart.x, baselineStart.y), QtTextOf(text));
}

int32_t CQtPlotCanvas::TextWidth(std::string_view text) {
    return m_metrics.horizontalAdvance(QtTextOf(text));
}

int32_t CQtPlotCanvas::TextAscent() {
    return m_metrics.ascent();
}

int32_t CQtPlotCanvas::ResolutionY() {
    const QPaintDevice* device = m_painter.device();
    return device ? device->logicalDpiY() : 96;
}
