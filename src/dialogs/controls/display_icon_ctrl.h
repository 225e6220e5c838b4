#pragma once

#include <QAbstractScrollArea>
#include <QImage>

// One picture in a dialog (a graphic's preview), scrolled in both directions when it is larger than the control.
// Each direction scrolls in fifths of what does not fit; the scroll bars run 0-100 over that excess.
class CDisplayIconCtrl : public QAbstractScrollArea {
public:
    // What a scroll bar asks for.
    enum : int {
        SCROLL_LINE_BACK = 0,
        SCROLL_LINE_FORWARD = 1,
        SCROLL_PAGE_BACK = 2,
        SCROLL_PAGE_FORWARD = 3,
        SCROLL_THUMB_POSITION = 4,
        SCROLL_THUMB_TRACK = 5,
        SCROLL_START = 6,
        SCROLL_END = 7,
    };
    enum : int { SCROLL_RANGE = 100, STEPS_PER_EXCESS = 5, STEPS_PER_PAGE = 4 };

    explicit CDisplayIconCtrl(QWidget* parent);

    // Replaces the picture (a null image shows nothing) and sets the scroll state for its size.
    void SetContent(const QImage& picture);
    // Scrolls as the scroll bar's request says; `thumb` is the bar's position for the thumb requests.
    void Scroll(Qt::Orientation direction, int request, int thumb = 0);

    QPoint GetOffset() const { return m_offset; }
    QSize GetStep() const { return m_step; }
    QSize GetExcess() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollState();
    void OnScrollAction(Qt::Orientation direction, int action);

    QImage m_picture;
    QSize m_content;
    QSize m_view;
    QSize m_step;
    QPoint m_offset;
};
