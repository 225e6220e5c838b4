/*
 * Draws two letters in a frame with a gap that depends on the space type. SetType() stores the
 * type, decides whether the box is visible and requests a repaint; paintEvent() then measures the
 * gap in the widget's current font.
 */
#include "dialogs/objects/space_sample.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The first type that shows no sample.
constexpr int kFirstUnsampledType = 11;
constexpr int kLetterX = 20;
constexpr int kSampleHeight = 40;

// The gap between the letters for a space type.
int SampleGap(int type, const QFontMetrics& metrics) {
    const int em = metrics.horizontalAdvance('M');
    switch (type) {
    case 0:
    case 1:
    case 2:
        return metrics.horizontalAdvance(' ');
    case 3:
        return em;
    case 4:
        return 2 * em;
    case 5:
        return em / 6;
    case 6:
        // Multiplying first keeps the integer result useful: an em of 18 pixels gives 5, while 5 /
        // 18 alone would be 0.
        return em * 5 / 18;
    default:
        return 0;
    }
}

} // namespace

CSpaceSample::CSpaceSample(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(kSampleHeight);
}

void CSpaceSample::SetType(int type) {
    m_type = type;
    // Types 7 to 10 remain visible although SampleGap() gives them no gap, so their letters stand
    // side by side.
    setVisible(type < kFirstUnsampledType);
    update();
}

void CSpaceSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The outline is drawn one pixel beyond the rectangle's width and height, so without the -1
    // its right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());
    // drawText() takes the baseline, so half the ascent is added to centre the letters roughly.
    const int y = height() / 2 + metrics.ascent() / 2;
    painter.drawText(kLetterX, y, QStringLiteral("a"));
    painter.drawText(kLetterX + metrics.horizontalAdvance('a') + SampleGap(m_type, metrics), y, QStringLiteral("b"));
}
