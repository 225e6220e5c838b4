/*
 * Shows a picture through a movable offset and keeps the scroll bars in step with it. Scroll bar
 * actions arrive in OnScrollAction, which turns them into requests for Scroll; that moves the
 * offset, sets the bar and repaints. SetContent and resizing go through UpdateScrollState, which
 * has to run whenever the picture or view size changes, since Scroll relies on the steps it
 * derives. The bars hold a percentage of the excess, not pixels.
 */
#include "dialogs/controls/display_icon_ctrl.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

CDisplayIconCtrl::CDisplayIconCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    for (auto [bar, direction] : {std::pair{horizontalScrollBar(), Qt::Horizontal}, {verticalScrollBar(), Qt::Vertical}}) {
        bar->setRange(0, SCROLL_RANGE);
        // The direction is copied under its own name in the capture because a structured binding
        // may not be capturable directly.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, this,
                         [this, direction = direction](int action) { OnScrollAction(direction, action); });
    }
    m_view = contentsRect().size();
    UpdateScrollState();
}

// Negative in a direction where the picture is smaller than the view, so callers must test the
// sign before dividing by it.
QSize CDisplayIconCtrl::GetExcess() const {
    return QSize(m_content.width() - m_view.width(), m_content.height() - m_view.height());
}

void CDisplayIconCtrl::SetContent(const QImage& picture) {
    m_picture = picture;
    m_view = contentsRect().size();
    m_content = picture.isNull() ? QSize(0, 0) : picture.size();
    UpdateScrollState();
    viewport()->update();
}

void CDisplayIconCtrl::UpdateScrollState() {
    const QSize excess = GetExcess();
    // Adding 4 rounds the fifth up, so any excess gives a step of at least 1 and thereby turns its
    // bar on. An excess of 12 gives 16 / 5 = 3; five steps would make 15, which Scroll limits to
    // 12.
    m_step = QSize(excess.width() > 0 ? (excess.width() + 4) / STEPS_PER_EXCESS : 0,
                   excess.height() > 0 ? (excess.height() + 4) / STEPS_PER_EXCESS : 0);
    m_offset = QPoint(std::min(m_offset.x(), m_step.width()), std::min(m_offset.y(), m_step.height()));
    setHorizontalScrollBarPolicy(m_step.width() != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(m_step.height() != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void CDisplayIconCtrl::Scroll(Qt::Orientation direction, int request, int thumb) {
    const bool across = direction == Qt::Horizontal;
    const int excess = across ? GetExcess().width() : GetExcess().height();
    if (!across && excess < 1)
        return;
    const int step = across ? m_step.width() : m_step.height();
    const int old = across ? m_offset.x() : m_offset.y();
    int offset = old;
    switch (request) {
    case SCROLL_LINE_BACK:
        offset -= step;
        break;
    case SCROLL_LINE_FORWARD:
        offset += step;
        break;
    case SCROLL_PAGE_BACK:
        offset -= STEPS_PER_PAGE * step;
        break;
    case SCROLL_PAGE_FORWARD:
        offset += STEPS_PER_PAGE * step;
        break;
    case SCROLL_START:
        offset = 0;
        break;
    case SCROLL_END:
        offset = excess;
        break;
    case SCROLL_THUMB_POSITION:
    case SCROLL_THUMB_TRACK:
        // Multiplied before dividing to keep the fraction: with an excess of 12, position 50 gives
        // offset 6 and position 33 gives 396 / 100 = 3.
        offset = excess * thumb / SCROLL_RANGE;
        break;
    default:
        break;
    }
    // The upper bound is raised to 0 for a picture that fits, as std::clamp needs its bounds in
    // order.
    offset = std::clamp(offset, 0, std::max(excess, 0));
    // Also guards the division below: without an excess the step is 0, so old and new offset are
    // both 0 and the function ends here.
    if (offset == old)
        return;
    (across ? m_offset.rx() : m_offset.ry()) = offset;
    QScrollBar* bar = across ? horizontalScrollBar() : verticalScrollBar();
    bar->setSliderPosition(offset * SCROLL_RANGE / excess);
    viewport()->repaint();
}

void CDisplayIconCtrl::OnScrollAction(Qt::Orientation direction, int action) {
    QScrollBar* bar = direction == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // While actionTriggered is being handled, the slider position is already the one asked for,
    // although the bar's value has not changed yet. A drag is read from it.
    const int position = bar->sliderPosition();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        Scroll(direction, SCROLL_LINE_BACK);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        Scroll(direction, SCROLL_LINE_FORWARD);
        break;
    case QAbstractSlider::SliderPageStepSub:
        Scroll(direction, SCROLL_PAGE_BACK);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        Scroll(direction, SCROLL_PAGE_FORWARD);
        break;
    case QAbstractSlider::SliderToMinimum:
        Scroll(direction, SCROLL_START);
        break;
    case QAbstractSlider::SliderToMaximum:
        Scroll(direction, SCROLL_END);
        break;
    case QAbstractSlider::SliderMove:
        Scroll(direction, SCROLL_THUMB_TRACK, position);
        break;
    default:
        return;
    }
    // The bar shows the control's offset, not the step the bar would have taken.
    const QSize excess = GetExcess();
    const int extent = direction == Qt::Horizontal ? excess.width() : excess.height();
    const int offset = direction == Qt::Horizontal ? m_offset.x() : m_offset.y();
    // Needed even when Scroll changed nothing, as at either end, because the bar would otherwise
    // move by its own step.
    if (extent > 0)
        bar->setSliderPosition(offset * SCROLL_RANGE / extent);
}

void CDisplayIconCtrl::paintEvent(QPaintEvent*) {
    // Background and picture are put together off screen and drawn in one go. The base colour
    // stays visible where the picture does not reach.
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Base));
    if (!m_picture.isNull()) {
        QPainter painter(&image);
        painter.drawImage(-m_offset.x(), -m_offset.y(), m_picture);
    }
    QPainter(viewport()).drawImage(0, 0, image);
}

void CDisplayIconCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Measured with contentsRect, which the scroll bars do not shrink, so switching a bar on here
    // leaves the view size alone and a further resize reaches the same result.
    m_view = contentsRect().size();
    UpdateScrollState();
}
