// Which opener a request code or an Insert command runs, and the answers the openers send.

#include "app/document_dialogs.h"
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
    {59, &CTesvikView::EditFrameProperties},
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
    {159, &CTesvikView::ShowPlotBar},
    {160, &CTesvikView::UpdatePlotBar},
};

// Subtypes of the key-field request (slot 1): the key-pair dialogs, the key dialog.
enum : unsigned { REQUEST_KEY_PAIR = 2, REQUEST_KEY_PAIR_LIST = 16, REQUEST_KEY_SINGLE = 3 };
// The function request that asks for the function panel (slot 2).
constexpr unsigned kFunctionPanelMark = 0xF700;

// The Insert menu's object commands: the opener and whether its dialog is installed.
struct MenuOpener {
    unsigned command;
    Opener opener;
    bool (*installed)(const CDocumentDialogs& dialogs);
};
const MenuOpener kMenuOpeners[] = {
    {6504, &CTesvikView::EditFence, [](const CDocumentDialogs& d) { return bool(d.editFence); }},
    {6505, &CTesvikView::EditOperator, [](const CDocumentDialogs& d) { return bool(d.editOperator); }},
    {6506, &CTesvikView::InsertMatrix, [](const CDocumentDialogs& d) { return bool(d.chooseMatrixSize); }},
    {6507, &CTesvikView::InsertTable, [](const CDocumentDialogs& d) { return bool(d.chooseTableSize); }},
    {6508, &CTesvikView::EditFunction, [](const CDocumentDialogs& d) { return bool(d.editFunction); }},
    {6509, &CTesvikView::ShowFunctionBar, [](const CDocumentDialogs& d) { return bool(d.makeFunctionPanel); }},
    {6510, &CTesvikView::EditHorizontalSpace, [](const CDocumentDialogs& d) { return d.horizontalSpace.IsInstalled(); }},
    {6511, &CTesvikView::EditVerticalSpace, [](const CDocumentDialogs& d) { return d.verticalSpace.IsInstalled(); }},
    {6512, &CTesvikView::EditRuleSpace, [](const CDocumentDialogs& d) { return d.ruleSpace.IsInstalled(); }},
    {6513, &CTesvikView::EditBreakSpace, [](const CDocumentDialogs& d) { return d.breakSpace.IsInstalled(); }},
    {6514, &CTesvikView::EditGeneralizedFraction,
     [](const CDocumentDialogs& d) { return bool(d.editGeneralizedFraction); }},
    {6515, &CTesvikView::EditLabel, [](const CDocumentDialogs& d) { return bool(d.editLabel); }},
    {6516, &CTesvikView::EditDecoration, [](const CDocumentDialogs& d) { return bool(d.editDecoration); }},
    {6518, &CTesvikView::EditTexCommandField, [](const CDocumentDialogs& d) { return bool(d.makeTexCommandDialog); }},
    {6519, &CTesvikView::EditFormula, [](const CDocumentDialogs& d) { return bool(d.makeFormulaDialog); }},
    {6520, &CTesvikView::EditTexLink, [](const CDocumentDialogs& d) { return bool(d.makeTexLinkDialog); }},
    {6521, &CTesvikView::EditExtCall, [](const CDocumentDialogs& d) { return bool(d.makeExtCallDialog); }},
    {6522, &CTesvikView::EditKeyField, [](const CDocumentDialogs& d) { return bool(d.editKeyField); }},
    {6523, &CTesvikView::EditIndexEntry, [](const CDocumentDialogs& d) { return bool(d.makeIndexEntryDialog); }},
    {6524, &CTesvikView::EditKeyOptionField, [](const CDocumentDialogs& d) { return bool(d.editKeyOption); }},
    // A BibTeX document takes the citation dialog, the others the key field dialog: either may be there alone.
    {6525, &CTesvikView::EditKeyPairField, [](const CDocumentDialogs& d) { return d.editKeyPair || d.editKeyField; }},
    {6527, &CTesvikView::EditTexButton, [](const CDocumentDialogs& d) { return bool(d.editTexButton); }},
};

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
        // A read-only document only shows the command.
        ran = GetDocument() && GetDocument()->IsReadOnly() ? ViewTexCommandField(&request)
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

void CTesvikView::RegisterOpenerCommands() {
    const CDocumentDialogs& dialogs = InstalledDocumentDialogs();
    for (const MenuOpener& row : kMenuOpeners) {
        if (row.installed(dialogs))
            m_commands.SetHandler(row.command, [this, opener = row.opener] { (this->*opener)(nullptr); });
    }
}

bool CTesvikView::IsObjectRequest(const CCommandMessage* request) {
    return request != nullptr && request->GetUnsignedOr(0) != 0;
}

CCommandMessage CTesvikView::MakeAnswer(bool change, int selector) const {
    CCommandMessage answer(change ? CMD_DECORATE : CMD_INSERT_OBJECT, GetDocumentEngine());
    answer.SetPair(0, CValuePair(selector, 1));
    return answer;
}
