#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <vector>

// A row of pictures side by side, one cell each, scrolled horizontally by whole cells; the user selects one with
// the mouse or the keyboard, and the dialog is told after the input has been handled.
class CSelectIconCtrl : public QAbstractScrollArea {
public:
    explicit CSelectIconCtrl(QWidget* parent);

    // Replaces the pictures; `selected` (the first when out of range) becomes the selection and is made visible.
    void SetItems(std::vector<QImage> items, int selected);
    void ClearItems();
    // The selected picture; null without items.
    const QImage* GetSelectedPicture() const;
    int GetSelected() const { return m_selected; }
    int GetFirstVisible() const { return m_first; }
    bool WasDoubleClicked() const { return m_doubleClicked; }
    void SetNotify(std::function<void()> notify) { m_onSelect = std::move(notify); }

    // The view and cell sizes, from the client area less the horizontal scroll bar.
    void ComputeMetrics();
    QSize CellSize() const { return m_cell; }
    // The picture's size in its cell: shrunk to three quarters of the cell when larger.
    QSize MeasureItem(const QImage& picture) const;
    // Scrolls the first visible cell by whole cells; the scroll position follows.
    void ScrollItems(int cells);
    void EnsureSelectedVisible();
    // Selects the item; true when the selection changed.
    bool SelectAt(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int CellsPerPage() const;
    void UpdateScrollBar();
    void Notify();
    void OnScrollAction(int action);

    std::vector<QImage> m_items;
    int m_selected = 0;
    int m_first = 0;
    QSize m_cell;
    QSize m_view;
    bool m_doubleClicked = false;
    std::function<void()> m_onSelect;
};
