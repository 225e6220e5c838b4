#pragma once

#include "foundation/command_message.h"

class CTesvikView;

// The answer of one page of the table sheet: the table's request turned into the change of the table at the
// selection, carrying the request's selection flags, its rectangle and line records, and the kind of change in
// slot 7. The page adds its own values and sends it at once.
CCommandMessage MakeTableAnswer(const CCommandMessage& request, unsigned change);
// Sends the answer through the normal editing road of the view the request came from, so that it is one undo step.
void SendTableAnswer(CTesvikView& view, CCommandMessage& answer);

// The table request's slots that the pages read.
enum : int {
    TABLE_FLAGS_SLOT = 0,
    TABLE_SIZE_SLOT = 1,
    TABLE_RECT_SLOT = 2,
    TABLE_ALIGNMENT_SLOT = 3,
    TABLE_LINES_SLOT = 4,
    TABLE_KIND_SLOT = 5,
    TABLE_WIDTH_SLOT = 6,
    TABLE_CHANGE_SLOT = 7,
    TABLE_VALUE_SLOT = 8,
};
// Selection flags: every row, every column.
enum : unsigned { TABLE_ALL_ROWS = 0x2, TABLE_ALL_COLUMNS = 0x4 };
