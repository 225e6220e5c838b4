/*
 * Turns a table request into a page's answer by copying it and rewriting its code and some slots,
 * and sends the finished answer through the view.
 */
#include "dialogs/properties/table_answer.h"

#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "view/dialog_answer.h"

CCommandMessage MakeTableAnswer(const CCommandMessage& request, unsigned change) {
    CCommandMessage answer(request);
    answer.SetCode(CMD_DECORATE);
    // The flags go to slot 1, as slot 0 takes the selection pair.
    answer.SetUnsigned(TABLE_SIZE_SLOT, request.GetUnsignedOr(TABLE_FLAGS_SLOT));
    answer.SetPair(TABLE_FLAGS_SLOT, CValuePair(SELECT_TABLE, 1));
    answer.SetUnsigned(TABLE_CHANGE_SLOT, change);
    return answer;
}

void SendTableAnswer(CTesvikView& view, CCommandMessage& answer) {
    ExecuteAnswer(view, answer);
}
