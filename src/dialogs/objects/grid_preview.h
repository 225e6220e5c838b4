#pragma once

#include <QWidget>

// The preview of a matrix or table size: the grid of its cells, or, from 16 rows or columns on, a grey panel with
// the text "rows x columns". The rows-and-columns dialog shows the grid one cell further in and an arrow where the
// new rows or columns go. Nothing is drawn for a count of 0 or beyond its limit.
class CGridPreview : public QWidget {
public:
    enum : int { CONTROL_ID = 6011 };
    // The count from which the panel replaces the grid.
    enum : int { PANEL_COUNT = 16 };

    // `margin` is the cells left free above and left of the grid: 1, or 2 to make room for the arrow.
    CGridPreview(QWidget* parent, int margin);

    void SetLimits(int rows, int columns);
    void SetSize(int rows, int columns);
    // The arrow before the row (or column) at the 1-based position; 0 draws none.
    void SetArrow(bool rows, int position);

    bool ShowsPanel() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_margin;
    int m_maxRows = 0;
    int m_maxColumns = 0;
    int m_rows = 0;
    int m_columns = 0;
    bool m_arrowRows = true;
    int m_arrowPosition = 0;
};
