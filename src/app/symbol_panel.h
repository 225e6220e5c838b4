#pragma once

#include "app/symbol_panel_tables.h"

#include <QPoint>
#include <QSize>
#include <QToolBar>
#include <functional>
#include <vector>

class QAbstractButton;
class QGridLayout;
class QMouseEvent;

// A symbol panel: a tool bar that never docks. It floats in a small frame window of its own, whose caption moves it,
// or is hidden. Its buttons stand in rows of its number of columns; a left-button press records which button it hit
// (the clicked index) before the button's command runs, so that the command knows the character chosen.
class CSymbolPanel : public QToolBar {
public:
    // Normal and large button and picture sizes.
    static constexpr QSize kSmallButton{24, 22};
    static constexpr QSize kLargeButton{32, 30};
    // The border around the buttons.
    static constexpr int kBorder = 5;

    CSymbolPanel();

    // Makes the panel's floating frame (a window owned by `frame`, which then owns the panel), captioned with the
    // text, for the buttons of the panel spec, which must outlive the panel. The panel is hidden after it; the buttons,
    // with their pictures and tool tips, come with its first showing.
    void Create(QWidget* frame, const CSymbolPanelSpec& spec, const QString& caption, bool large);
    // Loads the pictures, tool tips and sizes of the current button size and sets the columns again; false without
    // pictures.
    bool LoadButtons();
    // Reloads the buttons in the other size, keeping the columns.
    bool SetLargeButtons(bool large);
    // The buttons whose index + 1 is a multiple of n end their row (the wrap state); every other does not.
    void SetColumns(int columns);
    int GetColumns() const { return m_columns; }
    bool IsWrapped(int index);

    // The buttons are made by the first of these, the panel's first showing or its first load.
    int GetButtonCount();
    // The button widget at an index (null for a separator or beyond the list).
    QAbstractButton* GetButton(int index);
    QSize GetButtonSize() const { return m_large ? kLargeButton : kSmallButton; }
    // The index of the button last pressed with the left button, -1 when that press hit no button.
    int GetClickedIndex() const { return m_clickedIndex; }

    // The floating frame: shown, hidden and placed in place of the panel.
    QWidget* GetFloatingFrame() const { return m_floatingFrame; }
    bool IsPanelVisible() const;
    void ShowAt(QPoint topLeft);
    void HidePanel();
    // Called when the user has moved the visible panel.
    void SetMovedHandler(std::function<void()> handler) { m_moved = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A press on the border around the buttons chooses nothing.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void MakeButtons();
    void MakeButtonsOnce();
    // The buttons' sizes of the current button size, in the columns.
    void SizeButtons();
    void PlaceButtons();

    const CSymbolPanelSpec* m_spec = nullptr;
    int m_columns = 1;
    bool m_large = false;
    int m_clickedIndex = -1;
    bool m_buttonsMade = false;
    bool m_picturesLoaded = false;
    // The pictures were drawn through the character maps, the tool tips with the markup's names.
    bool m_loadedWithServices = false;
    QWidget* m_floatingFrame = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    // One widget per button list entry: a tool button, or a plain cell for a separator.
    std::vector<QWidget*> m_cells;
    std::vector<bool> m_wrap;
    std::function<void()> m_moved;
};
