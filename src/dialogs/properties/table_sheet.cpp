/*
 * Builds the alignment, lines and column width pages from one table request and runs them as a
 * modal sheet over the view.
 */
#include "dialogs/properties/table_sheet.h"

#include "dialogs/properties/table_align_page.h"
#include "dialogs/properties/table_col_width_page.h"
#include "dialogs/properties/table_lines_page.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

CRevTable::CRevTable(const CCommandMessage& request, CTesvikView& view)
    : CZJPropertySheet(STRING_TABLE_PROPERTIES_TITLE, &view, 0) {
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_TABLE_PROPERTIES);
    AddPage(new CTableAlignPg(request, view));
    AddPage(new CTableLinesPg(request, view));
    AddPage(new CTableColWidthPg(request, view));
}

// The pages keep references to the request and the view, so both must outlive the sheet, which
// lasts only for this call.
void CRevTable::Run(CTesvikView& view, CCommandMessage& request) {
    CRevTable sheet(request, view);
    sheet.Create();
    // Through the view, which gives its window the keyboard back when the sheet goes.
    view.DoModalDialog(sheet);
}
