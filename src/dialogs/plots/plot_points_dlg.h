#pragma once

#include "app/frame_tool_windows.h"
#include "dialogs/framework/zj_custom_dlg.h"
#include "foundation/char_string.h"

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// The plot coordinates window: shows the plot coordinates under the mouse over a 2D plot, in Cartesian form or as
// polar radius and angle, keeps the points clicked with the keep flag in a list, and inserts the selected ones as a
// matrix of one row per point and two columns. One for the whole program, made hidden over the main frame.
class CPlotPointsDlg : public CZJCustomDlg, public CPlotCoordinatesWindow {
public:
    enum : int {
        TEMPLATE_ID = 6341,
        FIRST_CAPTION_ID = 6010,
        FIRST_ID = 6011,
        SECOND_CAPTION_ID = 6012,
        SECOND_ID = 6013,
        POLAR_CAPTION_FIRST_ID = 6014,
        CARTESIAN_CAPTION_FIRST_ID = 6016,
        POLAR_ID = 6100,
        DEGREES_ID = 6074,
        RADIANS_ID = 6075,
        LIST_ID = 6061,
        INSERT_ID = 6064,
        REMOVE_ID = 6065,
        SELECT_ALL_ID = 6066,
        // A list line is the first coordinate padded to this many characters, then the second.
        FIRST_COLUMN_WIDTH = 20,
        // Entries the list shows at once.
        VISIBLE_ENTRIES = 6,
    };

    explicit CPlotPointsDlg(QWidget* frame);
    // The maker the main frame's registry entry calls.
    static std::unique_ptr<CPlotCoordinatesWindow> Make(QWidget& frame);

    void SetCoordinates(const CCharString& text) override;
    void AddPoint(const CCharString& text) override;
    bool IsShown() const override { return isVisible(); }
    void Show() override;

    void OnPolar();
    void OnSelectionChange();
    void OnSelectAll();
    void OnRemove();
    void OnInsert();
    // OK and Cancel hide the window; its list stays.
    void accept() override;
    void reject() override;

    // The matrix markup of the selected entries' coordinates; empty without a selection.
    CCharString SelectedMatrix() const;

private:
    void EnableButtons(bool insertAndRemove);

    QLabel* m_captions[2] = {};
    QLabel* m_values[2] = {};
    QLabel* m_polarCaptions[2] = {};
    QLabel* m_cartesianCaptions[2] = {};
    QCheckBox* m_polar = nullptr;
    QRadioButton* m_degrees = nullptr;
    QRadioButton* m_radians = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_selectAll = nullptr;
};

// "a,b" cut at its first comma into a and b, each trimmed of blanks (both empty without a comma).
void SplitCoordinates(const CCharString& text, CCharString& first, CCharString& second);
// A coordinate as the document writes it: an exponent after "e+", "E+", "e" or "E" becomes "\times 10^{...}".
CCharString CoordinateMarkup(const CCharString& coordinate);
