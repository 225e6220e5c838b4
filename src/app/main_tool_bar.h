#pragma once

#include "app/app_tool_bar.h"

class CZoomCombo;

// The main tool bar (8001): file, clipboard, undo and view buttons, the mode button and the zoom box, which holds
// the place of the last separator while the bar lies horizontally.
class CMainToolBar : public CAppToolBar {
public:
    enum : int { BAR_ID = 8001, MODE_BUTTON = 15, ZOOM_ENTRY = 19 };
    enum : int { IMAGE_MODE_TEXT = 12, IMAGE_MODE_MATH = 15 };

    CMainToolBar();
    bool Create(QMainWindow& frame, bool large);
    CZoomCombo* GetZoomCombo() const { return m_zoom; }
    // The selected entry's percentage; 0 when nothing is selected.
    int16_t GetZoomPercent() const;
    void SetZoomPercent(int percent);

protected:
    QWidget* GetEntryWidget(int index) override;
    int GetEntryWidgetWidth(int index) const override;

private:
    // Lying along a side, the bar holds the first 18 entries only.
    void OnOrientation(Qt::Orientation orientation);

    CZoomCombo* m_zoom = nullptr;
};
