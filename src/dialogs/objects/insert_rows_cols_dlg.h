#pragma once

#include "dialogs/framework/zj_custom_dlg.h"

#include <cstdint>

class CCommandMessage;
class CGridPreview;
class CSpinEdit;
class CTesvikView;
class QLabel;

// How many rows (or columns) to insert into the matrix or table at the caret, and before which one, over a preview
// of the grid with an arrow at the place. It reads the structure's size and selection from the editor's answer to
// the view's query and sends its own change on OK.
class CInsertRowsColsDlg : public CZJCustomDlg {
public:
    enum : int { TEMPLATE_ID = 6273, COUNT_ID = 6035, COUNT_SPIN_ID = 6207, POSITION_ID = 6036, POSITION_SPIN_ID = 6208 };
    enum : int { COUNT_LABEL_ID = 6174, POSITION_LABEL_ID = 6175 };

    // The structure's size and selection as the editor answers the query: rows, columns, then the selection's first
    // column and row and its ends (exclusive).
    struct Selection {
        uint16_t rows;
        uint16_t columns;
        uint16_t left;
        uint16_t top;
        uint16_t right;
        uint16_t bottom;
    };

    // Rows when `rows`, else columns; `room` is how many the structure can still take (at least 1).
    CInsertRowsColsDlg(const CCommandMessage& query, const Selection& selection, bool rows, int room, QWidget* parent);

    void accept() override;

    // Mode 1 inserts rows, 0 columns; a structure already at its limit is reported and nothing opens.
    static void Run(int mode, CCommandMessage& query, CTesvikView& view);

private:
    void OnPositionEdited();

    const CCommandMessage& m_query;
    bool m_rows;
    QLabel* m_countLabel;
    QLabel* m_positionLabel;
    CSpinEdit* m_count;
    CSpinEdit* m_position;
    CGridPreview* m_preview;
};
