// Which opener a request code or an Insert command runs, and the answers the openers send.

#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/message_box.h"
#include "view/tesvik_view.h"

namespace {

using Opener = bool (CTesvikView::*)(CCommandMessage*);

// The requests with one opener each; 70, 74 and 93 choose theirs by the request.
constexpr struct {
    int code;
    Opener opener;
} kRequestOpeners[] = {
    {CMD_FRAME_PROPERTIES, &CTesvikView::EditFrameProperties},
    {CMD_FRAME_DRAGGED, &CTesvikView::ApplyFrameDrag},
    {CMD_FRACTION_PROPERTIES, &CTesvikView::EditGeneralizedFraction},
    {CMD_TEXBUTTON_PROPERTIES, &CTesvikView::EditTexButton},
    {CMD_DISPLAY_PROPERTIES, &CTesvikView::EditDisplay},
    {CMD_LEADIN_PROPERTIES, &CTesvikView::EditLeadin},
    {CMD_TABLE_PROPERTIES, &CTesvikView::EditTable},
    {CMD_CROSS_REFERENCE_PROPERTIES, &CTesvikView::EditKeyOptionField},
    {CMD_DESCRIPTION_PROPERTIES, &CTesvikView::ShowRequestPanel},
    {CMD_INDEX_ENTRY_PROPERTIES, &CTesvikView::EditIndexEntry},
    {CMD_CONFIRM_TYPESET, &CTesvikView::ConfirmTypesetRequest},
    {CMD_TABLE_CELL_PROPERTIES, &CTesvikView::EditTableCell},
    {CMD_TEXLINK_PROPERTIES, &CTesvikView::EditTexLink},
    {CMD_EXTCALL_PROPERTIES, &CTesvikView::EditExtCall},
    {CMD_INPUT_FIELD_PROPERTIES, &CTesvikView::EditInputField},
    {CMD_FENCE_PROPERTIES, &CTesvikView::EditFence},
    {CMD_OPERATOR_PROPERTIES, &CTesvikView::EditOperator},
    {CMD_DECOR_PROPERTIES, &CTesvikView::EditDecoration},
    {CMD_LABEL_PROPERTIES, &CTesvikView::EditLabel},
    {CMD_CHARACTER_PROPERTIES, &CTesvikView::EditCharacter},
    {CMD_ARRAY_PROPERTIES, &CTesvikView::EditArrayAlignment},
    {CMD_DEFAULT_SPACE, &CTesvikView::EditSpaceDefaults},
    {CMD_CHOOSE_SPACE_DEFAULTS, &CTesvikView::ChooseSpaceDefaults},
    {CMD_SPACE_PROPERTIES, &CTesvikView::EditHorizontalSpace},
    {CMD_VSPACE_PROPERTIES, &CTesvikView::EditVerticalSpace},
    {CMD_RULE_PROPERTIES, &CTesvikView::EditRuleSpace},
    {CMD_BREAK_PROPERTIES, &CTesvikView::EditBreakSpace},
    {CMD_FRACTION_VARIANT_PROPERTIES, &CTesvikView::EditFraction},
    {CMD_RADICAL_PROPERTIES, &CTesvikView::EditRadical},
    {CMD_FORMULA_PROPERTIES, &CTesvikView::EditFormula},
    {CMD_SHOW_PLOT_POINTS, &CTesvikView::ShowPlotBar},
    {CMD_PLOT_POINT, &CTesvikView::UpdatePlotBar},
};

// Subtypes of the key-field request (slot 1): the key-pair dialogs, the key dialog.
enum : unsigned { REQUEST_KEY_PAIR = 2, REQUEST_KEY_PAIR_LIST = 16, REQUEST_KEY_SINGLE = 3 };
// The TeX field request that asks for the viewer (slot 0).
constexpr unsigned kTexFieldViewOnly = 2;
// The function request that asks for the function panel (slot 2).
constexpr unsigned kFunctionPanelMark = 0xF700;

} // namespace

bool CTesvikView::RunRequestOpener(CCommandMessage& request, bool& ran) {
    const int code = request.GetCode();
    switch (code) {
    case CMD_CITATION_FIELD_PROPERTIES: {
        const unsigned subtype = request.GetUnsignedOr(1);
        if (subtype == REQUEST_KEY_PAIR || subtype == REQUEST_KEY_PAIR_LIST)
            ran = EditKeyPairField(&request);
        else if (subtype == REQUEST_KEY_SINGLE)
            ran = EditKeyField(&request);
        else
            return false;
        return true;
    }
    case CMD_TEX_COMMAND_FIELD_PROPERTIES:
        // A read-only document, or a request that asks only to see the field, shows the content.
        ran = (GetDocument() && GetDocument()->IsReadOnly()) || request.GetUnsignedOr(0) == kTexFieldViewOnly
                  ? ViewTexCommandField(&request)
                  : EditTexCommandField(&request);
        return true;
    case CMD_FUNCTION_PROPERTIES:
        ran = request.GetUnsignedOr(2) == kFunctionPanelMark ? ShowFunctionBar(&request) : EditFunction(&request);
        return true;
    default:
        break;
    }
    for (const auto& row : kRequestOpeners) {
        if (row.code == code) {
            ran = (this->*row.opener)(&request);
            return true;
        }
    }
    return false;
}

bool CTesvikView::IsObjectRequest(const CCommandMessage* request) {
    return request != nullptr && request->GetUnsignedOr(0) != 0;
}

CCommandMessage CTesvikView::MakeAnswer(bool change, int selector) const {
    CCommandMessage answer(change ? CMD_DECORATE : CMD_INSERT_OBJECT, GetDocumentEngine());
    answer.SetPair(0, CValuePair(selector, 1));
    return answer;
}
