/*
 * Asks for the rows, columns and two alignments of a new matrix or a new table. One protected
 * constructor builds both dialogs, and a Texts value supplies the caption, label ids and vertical
 * choices that differ. Each edit of a count goes to the preview at once, while the caller's record
 * is written in accept, after both counts have passed. A cancelled Run thus leaves the record as
 * it was.
 */
#include "dialogs/objects/matrix_dlg.h"

#include "app/program_settings.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/grid_preview.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/objects/pipe_caption.h"
#include "editing/action_settings.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kSizeCaptionLimit = 30;
constexpr int kTableCaptionLimit = 29;

// The field's count, or 0 while its text is no number in range.
int CountOf(CSpinEdit& field) {
    int32_t value = 0;
    return field.GetValue(value) ? value : 0;
}

// Either a failed Validate or a failed read reports the field with its label and leaves count
// untouched. The cast to unsigned relies on the minimum of 1 that the constructor gives both
// fields.
bool ReadCount(CSpinEdit& field, QWidget* dialog, const QLabel* label, unsigned& count) {
    int32_t value = 0;
    if (!field.Validate() || !field.GetValue(value)) {
        field.ReportInvalid(dialog, label);
        return false;
    }
    count = static_cast<unsigned>(value);
    return true;
}

// Limits a stored alignment to the indexes 0 to 2 before it reaches a choice group: 2 stays 2,
// while 7 becomes 1.
int Choice(unsigned value) {
    return value < 3 ? static_cast<int>(value) : 1;
}

} // namespace

CMatrixDlg::CMatrixDlg(ArraySizeDialogData& data, QWidget* parent)
    : CMatrixDlg(data, parent, Texts{STRING_MATRIX_TITLE, 0, kSizeCaptionLimit, 6174, 6175, STRING_MATRIX_ALIGNMENTS}) {
}

CMatrixDlg::CMatrixDlg(ArraySizeDialogData& data, QWidget* parent, const Texts& texts)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data),
      m_rowsLabel(MakeObjectLabel(this, STRING_ROWS_LABEL, texts.rowsLabelId)),
      m_columnsLabel(MakeObjectLabel(this, STRING_COLUMNS_LABEL, texts.columnsLabelId)),
      m_rows(MakeNumberField(this, ROWS_ID, ROWS_SPIN_ID)),
      m_columns(MakeNumberField(this, COLUMNS_ID, COLUMNS_SPIN_ID)),
      m_horizontal(std::make_unique<CChoiceGroup>(this, STRING_COLUMN_ALIGNMENTS, HORIZONTAL_FIRST_ID)),
      m_vertical(std::make_unique<CChoiceGroup>(this, texts.verticalChoices, VERTICAL_FIRST_ID)),
      m_preview(new CGridPreview(this, 1)) {
    SetPipeCaption(*this, texts.caption, texts.captionPart, texts.captionLimit);
    // The fields and the preview get the same limits, so a count that the fields accept also lies
    // within the preview's range. A change of one must reach the other.
    const int maxRows = MaxMatrixRows(g_Settings.get());
    const int maxColumns = MaxMatrixColumns(g_Settings.get());
    m_rows->SetValues(1, maxRows, static_cast<int32_t>(m_data.rows), false, 0, UNIT_TWIPS);
    m_columns->SetValues(1, maxColumns, static_cast<int32_t>(m_data.columns), false, 0, UNIT_TWIPS);
    m_rowsLabel->setBuddy(m_rows);
    m_columnsLabel->setBuddy(m_columns);
    m_horizontal->SetIndex(Choice(m_data.third));
    m_vertical->SetIndex(Choice(m_data.fourth));
    m_preview->SetLimits(maxRows, maxColumns);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    auto* fields = new QGridLayout;
    fields->addWidget(m_rowsLabel, 0, 0);
    fields->addWidget(m_rows, 0, 1);
    fields->addWidget(m_columnsLabel, 1, 0);
    fields->addWidget(m_columns, 1, 1);
    // No widget is put in column 2; its minimum width keeps room beside the fields for a gap and a
    // spin button.
    fields->setColumnMinimumWidth(2, CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    m_horizontal->AddTo(*left);
    m_vertical->AddTo(*left);
    top->addLayout(left);
    top->addWidget(m_preview);
    layout->addLayout(top);
    layout->addWidget(AddOkCancelButtons(*this));

    // Connected after the fields have their starting values, so filling them does not call
    // OnCountEdited. The direct call below then sets the preview once for both counts.
    QObject::connect(m_rows, &QLineEdit::textChanged, this, [this] { OnCountEdited(); });
    QObject::connect(m_columns, &QLineEdit::textChanged, this, [this] { OnCountEdited(); });
    OnCountEdited();
    m_rows->FocusAndSelect();
}

// Defined where CChoiceGroup is complete, as the unique_ptr members need it for deletion.
CMatrixDlg::~CMatrixDlg() = default;

void CMatrixDlg::OnCountEdited() {
    // A field that is empty or half typed counts as 0 here and raises no message, since the user
    // may still be typing; the message waits for accept.
    m_preview->SetSize(CountOf(*m_rows), CountOf(*m_columns));
}

void CMatrixDlg::accept() {
    unsigned rows = 0;
    unsigned columns = 0;
    // Both counts go into locals first, so a bad column count cannot leave a new row count in the
    // record. The rows are checked first, and if they fail the columns are not read, which gives
    // one message at a time.
    if (!ReadCount(*m_rows, this, m_rowsLabel, rows) || !ReadCount(*m_columns, this, m_columnsLabel, columns))
        return;
    m_data.rows = rows;
    m_data.columns = columns;
    m_data.third = static_cast<unsigned>(m_horizontal->GetIndex());
    m_data.fourth = static_cast<unsigned>(m_vertical->GetIndex());
    QDialog::accept();
}

bool CMatrixDlg::Run(CTesvikView& view, ArraySizeDialogData& data) {
    CMatrixDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}

// Apart from these texts the table dialog is the matrix dialog, with the same template id, the
// same count limits and the same accept. A change to any of those affects both.
CTableSizeDlg::CTableSizeDlg(ArraySizeDialogData& data, QWidget* parent)
    : CMatrixDlg(data, parent,
                 Texts{STRING_TABLE_SIZE_TITLE, 2, kTableCaptionLimit, 6176, 6177, STRING_TABLE_ALIGNMENTS}) {}

// Static functions are not virtual, so this Run hides the base one in order to build a
// CTableSizeDlg with the table's texts.
bool CTableSizeDlg::Run(CTesvikView& view, ArraySizeDialogData& data) {
    CTableSizeDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
