#pragma once

#include <QDialog>

class CMainFrame;
class QCheckBox;
class QListWidget;
class QListWidgetItem;

// The tool-bar dialog: one line per bar of the frame's bar list, checked while the bar shows; large buttons, tool
// tips and the default layout. Every change takes effect at once; OK and Cancel only close.
class CToolBarDlg : public QDialog {
public:
    enum : int { BAR_LIST_ID = 6061, DEFAULT_LAYOUT_ID = 6064, LARGE_BUTTONS_ID = 6101, TOOL_TIPS_ID = 6102 };

    explicit CToolBarDlg(CMainFrame& frame);

    // Runs the dialog modally over the frame.
    static void Run(CMainFrame& frame);

    QListWidget* GetBarList() const { return m_list; }
    QCheckBox* GetLargeButtons() const { return m_largeButtons; }
    QCheckBox* GetToolTips() const { return m_toolTips; }
    // The default layout, and every line's check set again from its bar.
    void OnDefaultLayout();

private:
    void OnLineChanged(QListWidgetItem* item);
    void CheckLinesFromBars();

    CMainFrame& m_frame;
    QListWidget* m_list = nullptr;
    QCheckBox* m_largeButtons = nullptr;
    QCheckBox* m_toolTips = nullptr;
    // Set while the lines are filled, when a check changes without the user.
    bool m_filling = false;
};
