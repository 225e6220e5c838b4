#pragma once

#include "dialogs/framework/property_sheet.h"

class CCommandMessage;
class CTesvikView;

// The properties of the selected cells of a table: alignment, ruling lines, column width. The sheet reads the
// table's request and never touches the table itself: on OK each page that was shown sends its own change, in page
// order, each one undo step. Cancel sends nothing.
class CRevTable : public CZJPropertySheet {
public:
    CRevTable(const CCommandMessage& request, CTesvikView& view);

    static void Run(CTesvikView& view, CCommandMessage& request);
};
