/*
 * Asks for the kind of filling and the size of a matrix and turns them into a fill command. Before
 * the panel opens, the editor is asked whether a matrix is selected, and its answer is kept in
 * SelectionAnswer. That answer steers the rest: with a selected matrix the size fields are fixed
 * and its corners go into the command, otherwise the numbers typed describe a new matrix and are
 * remembered. The chosen kind decides whether the expression pane is shown and needed.
 */
#include "dialogs/compute/fill_matrix_dlg.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/compute/compute_dlg.h"
#include "dialogs/compute/compute_settings.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/pane_set.h"
#include "editing/action_settings.h"
#include "editing/edit_controller.h"
#include "foundation/command_codes.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "view/tesvik_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kDefaultSize = 3;
// The editor's answer to the matrix query: a matrix is selected.
constexpr unsigned kMatrixSelected = 2;
constexpr int kFillOperation = 20021;

bool AnswerSlot(const CCommandMessage& answer, int slot, unsigned& value) {
    return answer.GetUnsigned(slot, value);
}

} // namespace

CFillMatrixDlg::CFillMatrixDlg(CTesvikView& owner)
    : CComputePanel(TEMPLATE_ID, STRING_FILL_MATRIX_TITLE, owner), SelectionAnswer(owner.GetDocumentEngine()) {}

// Besides the code for a matrix, slot 5 must be present, the last of the four corner slots that
// are read later.
bool CFillMatrixDlg::HasSelectedMatrix() const {
    unsigned value = 0;
    return AnswerSlot(SelectionAnswer, 0, value) && value == kMatrixSelected && AnswerSlot(SelectionAnswer, 5, value);
}

void CFillMatrixDlg::AddFields(QGridLayout& grid) {
    m_kinds = new QComboBox(this);
    m_kinds->setObjectName(QString::number(KIND_ID));
    m_kinds->addItems(ResourceList(STRING_FILL_KINDS));
    AddLabel(grid, 6010, ResText(STRING_FILL_KIND_LABEL), 0)->setBuddy(m_kinds);
    grid.addWidget(m_kinds, 0, 1);
    int32_t rows = ReadComputeInt(SECTION_FILL_MATRIX, KEY_FILL_MATRIX_ROWS, kDefaultSize);
    int32_t columns = ReadComputeInt(SECTION_FILL_MATRIX, KEY_FILL_MATRIX_COLUMNS, kDefaultSize);
    const bool selected = HasSelectedMatrix();
    if (selected) {
        unsigned corners[4] = {};
        for (int i = 0; i < 4; ++i)
            AnswerSlot(SelectionAnswer, 2 + i, corners[i]);
        // The corners are first row, first column, last row and last column, both ends included:
        // rows 2 to 4 give 4 - 2 + 1 = 3.
        rows = static_cast<int32_t>(corners[2] - corners[0] + 1);
        columns = static_cast<int32_t>(corners[3] - corners[1] + 1);
    }
    m_maxColumns = MaxMatrixColumns(g_Settings.get());
    m_rowsLabel = AddLabel(grid, 6174, ResText(STRING_ROWS_LABEL), 1);
    m_rows = AddSpin(grid, ROWS_ID, m_rowsLabel, 1, MaxMatrixRows(g_Settings.get()), rows, 1);
    m_columnsLabel = AddLabel(grid, 6175, ResText(STRING_COLUMNS_LABEL), 2);
    m_columns = AddSpin(grid, COLUMNS_ID, m_columnsLabel, 1, m_maxColumns, columns, 2);
    m_rows->setEnabled(!selected);
    m_columns->setEnabled(!selected);
    AddLabel(grid, KIND_TEXT, QString(), 3);
    const QStringList texts = ResourceList(STRING_FILL_TEXTS);
    // The texts for the expression kinds wait in hidden controls with consecutive ids;
    // OnKindChosen picks one by id, so kind 4 shows the text of KIND_TEXTS + 1.
    for (int i = 0; i < texts.size(); ++i)
        AddHidden(KIND_TEXTS + i, texts[i]);
}

// The base class goes first, because m_kinds must exist before it can be connected. The direct
// call then sets up the initial kind, for which no change signal comes.
CZJCustomDlg::InitResult CFillMatrixDlg::OnInitDialog() {
    const InitResult result = CComputePanel::OnInitDialog();
    QObject::connect(m_kinds, &QComboBox::currentIndexChanged, this, [this] { OnKindChosen(); });
    OnKindChosen();
    return result;
}

// Counts as kind 0 until the combo box is made, so NeedsPane can be asked before that and answers
// false.
int CFillMatrixDlg::Kind() const {
    return m_kinds ? m_kinds->currentIndex() : 0;
}

void CFillMatrixDlg::OnKindChosen() {
    const int kind = Kind();
    const bool expression = kind >= FIRST_EXPRESSION_KIND;
    if (QWidget* pane = CPaneSet::FindControl(*this, PANE_CONTROL))
        pane->setVisible(expression);
    if (CTesvikView* paneView = Panes().GetPaneView(0))
        paneView->setVisible(expression);
    findChild<QLabel*>(QString::number(KIND_TEXT))
        ->setText(expression ? ControlText(KIND_TEXTS + kind - FIRST_EXPRESSION_KIND) : QString());
    // The narrow kind leaves room for one more column.
    const int32_t maximum = kind == NARROW_KIND ? m_maxColumns - 1 : m_maxColumns;
    int32_t columns = 0;
    // Read before the range shrinks, then lowered if it no longer fits: with a maximum of 20 and
    // 20 columns entered, the narrow kind sets 19. A field without a readable number is left as it
    // is.
    const bool known = m_columns->GetValue(columns);
    m_columns->SetRange(1, maximum);
    if (known && columns > maximum)
        m_columns->SetValue(maximum, true, UNIT_TWIPS);
    adjustSize();
    UpdateOk();
    if (expression && Panes().GetPaneView(0))
        Panes().GetPaneView(0)->setFocus();
    else
        m_kinds->setFocus();
}

bool CFillMatrixDlg::NeedsPane() const {
    return Kind() >= FIRST_EXPRESSION_KIND;
}

bool CFillMatrixDlg::BuildMessage(CCommandMessage& message) {
    const int kind = Kind();
    int32_t rows = 0;
    int32_t columns = 0;
    // Both numbers are read before the message is touched, so a failure leaves it unchanged.
    if (!ReadSpinValue(*m_rows, this, m_rowsLabel, rows) || !ReadSpinValue(*m_columns, this, m_columnsLabel, columns))
        return false;
    message.SetCode(CMD_FILL_MATRIX);
    message.SetUnsigned(4, kFillOperation);
    message.SetUnsigned(5, static_cast<unsigned>(kind));
    if (HasSelectedMatrix()) {
        // Pairs of answer slot and message slot: first row 2 to 6, first column 3 to 7, last row 4
        // to 1, last column 5 to 9.
        constexpr int kCornerSlots[4][2] = {{2, 6}, {3, 7}, {4, 1}, {5, 9}};
        for (const auto& slots : kCornerSlots) {
            unsigned value = 0;
            AnswerSlot(SelectionAnswer, slots[0], value);
            message.SetUnsigned(slots[1], value);
        }
    } else {
        // A new matrix starts at row 1 and column 1, so its last row and column equal its size: 4
        // by 2 sends 1, 1, 4 and 2.
        message.SetUnsigned(6, 1);
        message.SetUnsigned(7, 1);
        message.SetUnsigned(1, static_cast<unsigned>(rows));
        message.SetUnsigned(9, static_cast<unsigned>(columns));
        WriteComputeInt(SECTION_FILL_MATRIX, KEY_FILL_MATRIX_ROWS, rows);
        WriteComputeInt(SECTION_FILL_MATRIX, KEY_FILL_MATRIX_COLUMNS, columns);
    }
    message.SetPointer(3, kind >= FIRST_EXPRESSION_KIND ? Panes().GetPaneContents(0) : nullptr);
    return true;
}

bool OpenFillMatrix(CTesvikView& view) {
    auto panel = std::make_unique<CFillMatrixDlg>(view);
    CEditController* editor = view.GetEditor();
    if (editor && editor->HasSelection()) {
        CCommandMessage query(CMD_MODIFY_OBJECT, view.GetDocumentEngine());
        query.SetUnsigned(0, 1);
        editor->ProcessMessage(query);
        unsigned answer = 0;
        // The query must run before Open, since AddFields takes the size from this answer. Slot 0
        // goes out as 1, so a query that comes back with it unchanged does not pass for a selected
        // matrix.
        if (query.GetUnsigned(0, answer) && answer == kMatrixSelected)
            panel->SelectionAnswer = query;
    }
    return CComputePanel::Open(std::move(panel), view);
}
