#pragma once

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

// A grid of picture tiles in a dialog, chosen with the mouse or the keyboard. Tiles are drawn as button faces with
// an image of the resource library; a double click chooses and presses the dialog's OK.
class CTilePicker : public QWidget {
public:
    // Selection modes: none, one tile, one tile that a second choice clears; any other value adds each tile chosen.
    enum : int { MODE_NONE = 0, MODE_SINGLE = 1, MODE_TOGGLE = 2 };
    // Kinds of SetMetric.
    enum : int { METRIC_INSET_X = 0, METRIC_INSET_Y = 1, METRIC_MODE = 2, METRIC_GAP_X = 3, METRIC_GAP_Y = 4 };
    // Told of each selection by the user: the picker's control id and the tile.
    using Notify = std::function<void(int controlId, int tile)>;

    CTilePicker(QWidget* parent, int controlId);

    // Makes the tiles: enabled, single selection, nothing selected, insets 3 and 4, gaps 6 and 8, the columns that
    // fit the count in the rows, the cells sized to the client area.
    void SetLayout(int count, int rows, bool notify);
    // The tile's image id; clears its selection.
    void SetTile(int index, unsigned imageId);
    void SetMetric(int kind, int value);
    // Selects the tile as the mode says and tells the parent when both the picker and the caller ask for it.
    void Select(int tile, bool notify);
    // The lowest selected tile; false when none is.
    bool GetFirstSelected(int& index) const;
    void SetEnabled(bool enabled);
    // Moves the focus frame; -1 removes it.
    void MoveFocus(int tile);
    void SetNotify(Notify notify) { m_onSelect = std::move(notify); }

    // The tile under the point, -1 in a gap, beyond the last column or past the last tile.
    int TileAt(QPoint point) const;
    QRect TileRect(int tile) const;
    int GetColumns() const { return m_columns; }
    int GetFocusTile() const { return m_focus; }
    bool IsSelected(int tile) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Tile {
        QPixmap image;
        uint16_t stamp = 0;
    };
    void ComputeCells();
    bool AnySelected() const;
    void DrawTile(QPainter& painter, int tile) const;

    int m_controlId;
    bool m_enabled = true;
    bool m_notify = false;
    int m_mode = MODE_SINGLE;
    uint16_t m_counter = 0;
    int m_lastSelected = -1;
    int m_rows = 1;
    int m_columns = 1;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_insetX = 3;
    int m_insetY = 4;
    int m_gapX = 6;
    int m_gapY = 8;
    int m_focus = -1;
    std::vector<Tile> m_tiles;
    Notify m_onSelect;
};
