/*
 * Holds the panels that ask for math before a computation, and the functions that open them from a
 * menu command or a view request. Each panel adds its fields, and on OK its BuildMessage checks
 * them and fills in the code, the operation and the slots. The pane's math goes into the message
 * as a pointer, so the panel has to outlive the call that runs it. For a request, the variables
 * panel starts from the request itself and completes it.
 */
#include "dialogs/compute/compute_panels.h"

#include "app/program_resources.h"
#include "app/program_session.h"
#include "compute/engines/computation_session.h"
#include "dialogs/compute/compute_dlg.h"
#include "dialogs/compute/compute_settings.h"
#include "dialogs/compute/definition_panels.h"
#include "dialogs/compute/fill_matrix_dlg.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/pane_set.h"
#include "document/objects/object_list.h"
#include "editing/range_compute.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int32_t kMaximumIterations = 1000;

// The answer of each purpose: its code, and the operation for the purposes that the menu opens (0 keeps the
// request's).
struct PurposeAnswer {
    int code;
    unsigned operation;
};
// Indexed by purpose, so the order must agree with PurposeOfRequest and with the purposes 0, 1 and
// 2 given in OpenCommandPanel. For example, a polynomial request maps to purpose 5, whose entry is
// CMD_POLYNOMIAL_OP.
constexpr PurposeAnswer kPurposeAnswers[CComputeVariablesDlg::PURPOSE_COUNT] = {
    {CMD_IMPLICIT_DIFF, 20095},      {CMD_INTEGRATE_PARTS, 20086}, {CMD_CHANGE_VARIABLE, 20087}, {CMD_SOLVE_EXACT, 0},
    {CMD_COMPUTE_WITH_VARIABLES, 0}, {CMD_POLYNOMIAL_OP, 0},       {CMD_SOLVE_ODE, 0},           {CMD_EXTREMA, 0},
};

// The purpose of the panel that answers each request.
int PurposeOfRequest(int code) {
    switch (code) {
    case REQUEST_SOLVE_VARIABLES:
        return 3;
    case REQUEST_FIELD_VARIABLES:
        return 4;
    case REQUEST_POLYNOMIAL_VARIABLES:
        return 5;
    case REQUEST_ODE_VARIABLES:
        return 6;
    case REQUEST_EXTREMA_VARIABLES:
        return 7;
    default:
        // Tells OpenVariablesPanel that the request is not one for this panel.
        return -1;
    }
}

} // namespace

CComputeVariablesDlg::CComputeVariablesDlg(CTesvikView& owner, int purpose)
    : CComputePanel(TEMPLATE_ID, STRING_VARIABLES_TITLE, owner), Purpose(purpose), Answer(owner.GetDocumentEngine()) {}

void CComputeVariablesDlg::AddFields(QGridLayout& grid) {
    const QStringList texts = ResourceList(STRING_VARIABLES_TEXTS);
    // The resource holds two lines for each purpose, a heading and a label. Purposes 0 to 6 fill
    // the ids 6227 to 6240, and the last two lines go to 6242 and 6243. A missing line gives an
    // empty text.
    for (int i = 0; i < 2 * (PURPOSE_COUNT - 1); ++i)
        AddHidden(FIRST_TEXT + i, texts.value(i));
    AddHidden(EXTREMA_TEXTS, texts.value(2 * (PURPOSE_COUNT - 1)));
    AddHidden(EXTREMA_TEXTS + 1, texts.value(2 * PURPOSE_COUNT - 1));
    // A purpose out of range is treated as 0. BuildMessage does the same, so the texts shown and
    // the code sent agree.
    const int purpose = Purpose >= 0 && Purpose < PURPOSE_COUNT ? Purpose : 0;
    // Purpose 2 takes its heading from 6231 and its label from 6232. For purpose 7 the heading's
    // id would be 6241, which no hidden text has, so the heading stays empty and the two extrema
    // texts are set below.
    auto* heading = AddLabel(grid, HEADING_ID, ControlText(FIRST_TEXT + 2 * purpose), 0);
    QLabel* above = AddLabel(grid, 6011, QString(), 1);
    QLabel* label = AddLabel(grid, 6012, ControlText(FIRST_TEXT + 1 + 2 * purpose), 2);
    if (purpose == PURPOSE_COUNT - 1) {
        above->setText(ControlText(EXTREMA_TEXTS));
        label->setText(ControlText(EXTREMA_TEXTS + 1));
    }
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
}

bool CComputeVariablesDlg::BuildMessage(CCommandMessage& message) {
    const int purpose = Purpose >= 0 && Purpose < PURPOSE_COUNT ? Purpose : 0;
    // Replaces the message that Send prepared, so whatever the request carried is kept; after this
    // only the code, slot 6 and, for purposes 0 to 2, the operation are overwritten.
    message = Answer;
    message.SetCode(kPurposeAnswers[purpose].code);
    if (kPurposeAnswers[purpose].operation != 0)
        message.SetUnsigned(4, kPurposeAnswers[purpose].operation);
    // The message takes a bare pointer, so the member keeps ownership of the list until the
    // computation has returned and the panel goes.
    m_list = Panes().GetPaneText(0);
    message.SetPointer(6, m_list.get());
    return true;
}

CIteratesDlg::CIteratesDlg(CTesvikView& owner) : CComputePanel(TEMPLATE_ID, STRING_ITERATES_TITLE, owner) {}

void CIteratesDlg::AddFields(QGridLayout& grid) {
    m_countLabel = AddLabel(grid, 6011, ResText(STRING_ITERATES_COUNT_LABEL), 0);
    m_count = AddSpin(grid, COUNT_ID, m_countLabel, 1, kMaximumIterations, DEFAULT_COUNT, 0);
    m_start = new QLineEdit(this);
    m_start->setObjectName(QString::number(START_ID));
    m_start->setMaxLength(START_LENGTH);
    AddLabel(grid, 6012, ResText(STRING_START_VALUE_LABEL), 1)->setBuddy(m_start);
    grid.addWidget(m_start, 1, 1);
    AddHidden(NUMBER_TEXT, ResText(STRING_START_VALUE_NUMBER));
    // Pane changes reach UpdateOk through OnPaneChanged; the start value needs its own connection,
    // or OK would not follow the typing.
    QObject::connect(m_start, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
}

bool CIteratesDlg::FieldsReady() const {
    // Asks only that something is typed. Whether it is a number is tested on OK, so that the user
    // gets an explanation instead of a disabled button.
    return m_start && !m_start->text().isEmpty();
}

bool CIteratesDlg::BuildMessage(CCommandMessage& message) {
    int32_t count = 0;
    // The spin has reported the bad count itself, so returning false is enough to keep the panel
    // open.
    if (!ReadSpinValue(*m_count, this, m_countLabel, count))
        return false;
    const CCharString start = ToAnsi(m_start->text());
    if (!IsNumberText(start.GetString())) {
        RefuseEntry(this, ControlText(NUMBER_TEXT));
        return false;
    }
    message.SetCode(CMD_ITERATES);
    message.SetUnsigned(4, 20094);
    message.SetUnsigned(5, static_cast<unsigned>(count));
    // The start value is sent as the text typed, after the number test, while the count goes as a
    // number in slot 5.
    message.SetString(6, start);
    message.SetPointer(3, Panes().GetPaneContents(0));
    return true;
}

CPowerSeriesDlg::CPowerSeriesDlg(CTesvikView& owner, int32_t order)
    : CComputePanel(TEMPLATE_ID, STRING_POWER_SERIES_TITLE, owner), m_order(order) {}

void CPowerSeriesDlg::AddFields(QGridLayout& grid) {
    m_label = AddLabel(grid, 6174, ResText(STRING_POWER_SERIES_ORDER_LABEL), 0);
    m_spin = AddSpin(grid, ORDER_ID, m_label, 1, MAXIMUM_ORDER, m_order, 0);
    AddLabel(grid, 6011, ResText(STRING_EXPANSION_POINT_LABEL), 1);
}

bool CPowerSeriesDlg::BuildMessage(CCommandMessage& message) {
    int32_t order = 0;
    if (!ReadSpinValue(*m_spin, this, m_label, order))
        return false;
    // Remembered as soon as the spin's value is accepted, so the next opening offers this order
    // even if the computation then fails.
    WriteComputeInt(SECTION_POWER_SERIES, KEY_POWER_SERIES_ORDER, order);
    message.SetCode(CMD_POWER_SERIES);
    message.SetUnsigned(4, 20085);
    message.SetUnsigned(5, static_cast<unsigned>(order));
    message.SetPointer(6, Panes().GetPaneContents(0));
    return true;
}

CVectorBasisDlg::CVectorBasisDlg(CTesvikView& owner) : CComputePanel(TEMPLATE_ID, STRING_VECTOR_BASIS_TITLE, owner) {}

void CVectorBasisDlg::AddFields(QGridLayout& grid) {
    AddLabel(grid, 6011, ResText(STRING_VECTOR_BASIS_LABEL), 0);
}

bool CVectorBasisDlg::BuildMessage(CCommandMessage& message) {
    // Emptied first, because an earlier refused press may have left records in the buffer.
    m_records.SetLength(0);
    if (!Panes().GetPaneRecords(0, m_records))
        return false;
    // The records are kept as bytes with their length, so zero bytes inside them survive.
    // OpenCommandPanel puts them back into the pane at the next opening.
    if (auto* session = dynamic_cast<CComputationSession*>(g_CasSession))
        session->SetBasisPanelText(
            std::string(reinterpret_cast<const char*>(m_records.GetData()), m_records.GetLength()));
    message.SetCode(CMD_VECTOR_BASIS);
    message.SetUnsigned(4, 20132);
    message.SetPointer(3, Panes().GetPaneContents(0));
    return true;
}

// Must list the same commands as the switch in OpenCommandPanel. ServesComputeCommand asks here,
// so a command added only there would not be offered.
bool IsPanelCommand(unsigned command) {
    switch (command) {
    case ID_COMPUTE_SHOW_DEFINITIONS:
    case ID_COMPUTE_VECTOR_BASIS:
    case ID_COMPUTE_DEFINE_ENGINE_FUNCTION:
    case ID_COMPUTE_FILL_MATRIX:
    case ID_COMPUTE_CHANGE_VARIABLE:
    case ID_COMPUTE_IMPLICIT_DIFFERENTIATION:
    case ID_COMPUTE_INTEGRATE_BY_PARTS:
    case ID_COMPUTE_ITERATE:
    case ID_COMPUTE_POWER_SERIES:
        return true;
    default:
        return false;
    }
}

bool OpenCommandPanel(CTesvikView& view, unsigned command) {
    switch (command) {
    case ID_COMPUTE_SHOW_DEFINITIONS:
        return OpenDefinitionsView(view);
    case ID_COMPUTE_VECTOR_BASIS: {
        CByteBuffer text;
        if (auto* session = dynamic_cast<CComputationSession*>(g_CasSession))
            session->WriteBasisPanelText(text);
        const CCharString content(reinterpret_cast<const char*>(text.GetData()), static_cast<int>(text.GetLength()));
        // With no remembered basis a null is passed, which opens an empty pane.
        return CComputePanel::Open(std::make_unique<CVectorBasisDlg>(view), view,
                                   text.GetLength() ? &content : nullptr);
    }
    case ID_COMPUTE_DEFINE_ENGINE_FUNCTION:
        return OpenEngineFunctionPanel(view);
    case ID_COMPUTE_FILL_MATRIX:
        return OpenFillMatrix(view);
    case ID_COMPUTE_CHANGE_VARIABLE:
        return CComputePanel::Open(std::make_unique<CComputeVariablesDlg>(view, 2), view);
    case ID_COMPUTE_IMPLICIT_DIFFERENTIATION:
        return CComputePanel::Open(std::make_unique<CComputeVariablesDlg>(view, 0), view);
    case ID_COMPUTE_INTEGRATE_BY_PARTS:
        return CComputePanel::Open(std::make_unique<CComputeVariablesDlg>(view, 1), view);
    case ID_COMPUTE_ITERATE:
        return CComputePanel::Open(std::make_unique<CIteratesDlg>(view), view);
    case ID_COMPUTE_POWER_SERIES:
        // The order last used, with 5 as the fallback; the panel's spin runs from 1 to 200.
        return CComputePanel::Open(
            std::make_unique<CPowerSeriesDlg>(view, ReadComputeInt(SECTION_POWER_SERIES, KEY_POWER_SERIES_ORDER, 5)),
            view);
    default:
        return false;
    }
}

bool OpenVariablesPanel(CTesvikView& view, const CCommandMessage& request) {
    const int purpose = PurposeOfRequest(request.GetCode());
    if (purpose < 0)
        return false;
    auto panel = std::make_unique<CComputeVariablesDlg>(view, purpose);
    // The request is copied in before Open takes the panel over, as the pointer is empty after the
    // move. The copy lets the panel stay open after the caller's request is gone.
    panel->Answer = request;
    return CComputePanel::Open(std::move(panel), view);
}
