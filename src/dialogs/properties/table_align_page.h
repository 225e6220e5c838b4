#pragma once

#include "dialogs/framework/property_sheet.h"

#include <memory>

class CChoiceGroup;
class CCommandMessage;
class CTesvikView;

// The alignment of the selected cells and, when the whole table is selected, of the table on its baseline. Once
// shown it answers on OK, also untouched: cells of mixed alignment then all take the choice shown.
class CTableAlignPg : public CZJPropertyPage {
public:
    enum : int { TEMPLATE_ID = 6408, CELLS_FIRST_ID = 6074, TABLE_FIRST_ID = 6077, TABLE_LABEL_ID = 6143 };

    // The view the table's request came from executes the page's answer.
    CTableAlignPg(const CCommandMessage& request, CTesvikView& view);
    ~CTableAlignPg() override;

    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    const CCommandMessage& m_request;
    CTesvikView& m_view;
    std::unique_ptr<CChoiceGroup> m_cells;
    std::unique_ptr<CChoiceGroup> m_table;
};
