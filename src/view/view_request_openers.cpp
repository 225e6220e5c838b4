// Which opener a request code or an Insert command runs, and the answers the openers send.

#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/message_box.h"
#include "view/object_dialog_openers.h"
#include "view/tesvik_view.h"

namespace {

using Opener = bool (CObjectDialogOpeners::*)(CCommandMessage*);

// The requests with one opener each; 70, 74 and 93 choose theirs by the request, and the main frame's panels are the
// view's.
constexpr struct {
    // Compared with the request's code; the first row that matches is used.
    int code;
    Opener opener;
} kRequestOpeners[] = {
    {CMD_FRAME_PROPERTIES, &CObjectDialogOpeners::EditFrameProperties},
    {CMD_FRAME_DRAGGED, &CObjectDialogOpeners::ApplyFrameDrag},
    {CMD_FRACTION_PROPERTIES, &CObjectDialogOpeners::EditGeneralizedFraction},
    {CMD_TEXBUTTON_PROPERTIES, &CObjectDialogOpeners::EditTexButton},
    {CMD_DISPLAY_PROPERTIES, &CObjectDialogOpeners::EditDisplay},
    {CMD_LEADIN_PROPERTIES, &CObjectDialogOpeners::EditLeadin},
    {CMD_TABLE_PROPERTIES, &CObjectDialogOpeners::EditTable},
    {CMD_CROSS_REFERENCE_PROPERTIES, &CObjectDialogOpeners::EditKeyOptionField},
    {CMD_DESCRIPTION_PROPERTIES, &CObjectDialogOpeners::ShowRequestPanel},
    {CMD_INDEX_ENTRY_PROPERTIES, &CObjectDialogOpeners::EditIndexEntry},
    {CMD_CONFIRM_TYPESET, &CObjectDialogOpeners::ConfirmTypesetRequest},
    {CMD_TABLE_CELL_PROPERTIES, &CObjectDialogOpeners::EditTableCell},
    {CMD_TEXLINK_PROPERTIES, &CObjectDialogOpeners::EditTexLink},
    {CMD_EXTCALL_PROPERTIES, &CObjectDialogOpeners::EditExtCall},
    {CMD_INPUT_FIELD_PROPERTIES, &CObjectDialogOpeners::EditInputField},
    {CMD_FENCE_PROPERTIES, &CObjectDialogOpeners::EditFence},
    {CMD_OPERATOR_PROPERTIES, &CObjectDialogOpeners::EditOperator},
    {CMD_DECOR_PROPERTIES, &CObjectDialogOpeners::EditDecoration},
    {CMD_LABEL_PROPERTIES, &CObjectDialogOpeners::EditLabel},
    {CMD_CHARACTER_PROPERTIES, &CObjectDialogOpeners::EditCharacter},
    {CMD_ARRAY_PROPERTIES, &CObjectDialogOpeners::EditArrayAlignment},
    {CMD_DEFAULT_SPACE, &CObjectDialogOpeners::EditSpaceDefaults},
    {CMD_CHOOSE_SPACE_DEFAULTS, &CObjectDialogOpeners::ChooseSpaceDefaults},
    {CMD_SPACE_PROPERTIES, &CObjectDialogOpeners::EditHorizontalSpace},
    {CMD_VSPACE_PROPERTIES, &CObjectDialogOpeners::EditVerticalSpace},
    {CMD_RULE_PROPERTIES, &CObjectDialogOpeners::EditRuleSpace},
    {CMD_BREAK_PROPERTIES, &CObjectDialogOpeners::EditBreakSpace},
    {CMD_FRACTION_VARIANT_PROPERTIES, &CObjectDialogOpeners::EditFraction},
    {CMD_RADICAL_PROPERTIES, &CObjectDialogOpeners::EditRadical},
    {CMD_FORMULA_PROPERTIES, &CObjectDialogOpeners::EditFormula},
};

// Subtypes of the key-field request (slot 1): the key-pair dialogs, the key dialog.
enum : unsigned { REQUEST_KEY_PAIR = 2, REQUEST_KEY_PAIR_LIST = 16, REQUEST_KEY_SINGLE = 3 };
// The TeX field request that asks for the viewer (slot 0).
constexpr unsigned kTexFieldViewOnly = 2;
// The function request that asks for the function panel (slot 2).
constexpr unsigned kFunctionPanelMark = 0xF700;

} // namespace

// Gives two answers: the return value says whether the request has an opener here, and `ran` holds
// what that opener returned. `ran` is left untouched when the result is false, so it means
// something only after true. The switch is tried first, and each of its cases returns, so a code
// handled there never reaches the table.
bool CObjectDialogOpeners::RunRequestOpener(CCommandMessage& request, bool& ran) {
    const int code = request.GetCode();
    switch (code) {
    case CMD_CITATION_FIELD_PROPERTIES: {
        // The subtype decides the dialog: 2 and 16 go to the key-pair field, 3 to the single key.
        // Any other value, such as 5, reports the request as not handled although its code is
        // known.
        const unsigned subtype = request.GetUnsignedOr(1);
        if (subtype == REQUEST_KEY_PAIR || subtype == REQUEST_KEY_PAIR_LIST)
            ran = EditKeyPairField(&request);
        else if (subtype == REQUEST_KEY_SINGLE)
            ran = EditKeyField(&request);
        else
            return false;
        return true;
    }
    // Either condition is enough to choose viewing over editing. Without a document the read-only
    // test is skipped and the request's slot 0 alone decides.
    case CMD_TEX_COMMAND_FIELD_PROPERTIES:
        // A read-only document, or a request that asks only to see the field, shows the content.
        ran = (m_view.GetDocument() && m_view.GetDocument()->IsReadOnly()) ||
                      request.GetUnsignedOr(0) == kTexFieldViewOnly
                  ? ViewTexCommandField(&request)
                  : EditTexCommandField(&request);
        return true;
    case CMD_FUNCTION_PROPERTIES:
        // Only the exact mark in slot 2 leads to the panel; every other value opens the function
        // for editing.
        ran = request.GetUnsignedOr(2) == kFunctionPanelMark ? ShowFunctionBar(&request) : EditFunction(&request);
        return true;
    // The two plot requests have one fixed opener each, just like the rows of the table.
    case CMD_SHOW_PLOT_POINTS:
        ran = ShowPlotBar(&request);
        return true;
    case CMD_PLOT_POINT:
        ran = UpdatePlotBar(&request);
        return true;
    default:
        break;
    }
    // A linear search is enough for a table this short, and the order of the rows matters only if
    // a code appears twice.
    for (const auto& row : kRequestOpeners) {
        if (row.code == code) {
            // The row holds a pointer to a member function, so it is called on this object; a new
            // row needs an opener with the same signature.
            ran = (this->*row.opener)(&request);
            return true;
        }
    }
    return false;
}

// Null counts as no object request, and so does a request whose slot 0 is zero.
bool CObjectDialogOpeners::IsObjectRequest(const CCommandMessage* request) {
    return request != nullptr && request->GetUnsignedOr(0) != 0;
}

// Builds the start of an answer, returned by value and bound to the view's document engine.
// MakeAnswer(false, 7) gives CMD_INSERT_OBJECT with the pair (7, 1) in slot 0; with true the same
// pair travels under CMD_DECORATE.
CCommandMessage CObjectDialogOpeners::MakeAnswer(bool change, int selector) const {
    CCommandMessage answer(change ? CMD_DECORATE : CMD_INSERT_OBJECT, m_view.GetDocumentEngine());
    answer.SetPair(0, CValuePair(selector, 1));
    return answer;
}
