/*
 * Collects the user's input for a random matrix, a matrix reshape, an approximate area and a
 * definition style. InitDialog builds the controls, in the first three dialogs from the public
 * fields, and accept reads them back. Each accept does its checks first and writes the fields just
 * before QDialog::accept, so a refused or cancelled dialog leaves the earlier values in place.
 * Controls are found again through their object name, which is the id in decimal.
 */
#include "dialogs/compute/matrix_dlgs.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/spin_edit.h"
#include "editing/action_settings.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "foundation/unit_value.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

namespace {

constexpr int32_t kMaximumBoxes = 1000;
constexpr int kEntryKinds = 4;

// The radio must already exist under this id: findChild gives null otherwise, and the callers
// dereference the result directly.
QRadioButton* RadioOf(const QWidget& dialog, int id) {
    return dialog.findChild<QRadioButton*>(QString::number(id));
}

QLineEdit* EditOf(const QWidget& dialog, int id) {
    return dialog.findChild<QLineEdit*>(QString::number(id));
}

} // namespace

CRandomMatrixDlg::CRandomMatrixDlg(QWidget* parent) : CComputeDlg(TEMPLATE_ID, STRING_RANDOM_MATRIX_TITLE, parent) {}

void CRandomMatrixDlg::InitDialog() {
    m_rowsLabel = AddLabel(6017, ResText(STRING_ROWS_LABEL), 0);
    m_rows = AddSpin(ROWS_ID, m_rowsLabel, 1, MaxMatrixRows(g_Settings.get()), Rows, 0);
    m_columnsLabel = AddLabel(6018, ResText(STRING_COLUMNS_LABEL), 1);
    m_columns = AddSpin(COLUMNS_ID, m_columnsLabel, 1, MaxMatrixColumns(g_Settings.get()), Columns, 1);
    AddEdit(LOW_ID, AddLabel(6012, ResText(STRING_LOW_LABEL), 2), LowText, 2);
    AddEdit(HIGH_ID, AddLabel(6013, ResText(STRING_HIGH_LABEL), 3), HighText, 3);
    const QStringList kinds = ResourceList(STRING_MATRIX_ENTRY_KINDS);
    // Rows 0 to 3 hold the sizes and the bounds, so the radios start at row 4. value() gives an
    // empty caption when the resource list is too short, where plain indexing would run past its
    // end.
    for (int i = 0; i < kEntryKinds; ++i)
        AddRadio(KIND_FIRST + i, kinds.value(i), 4 + i);
    // EntryKind counts from 1 and the radio ids from KIND_FIRST, so kind 3 checks radio 6077.
    // Anything outside 1 to 4 checks the first radio.
    RadioOf(*this, KIND_FIRST + (EntryKind >= 1 && EntryKind <= kEntryKinds ? EntryKind - 1 : 0))->setChecked(true);
    AddHidden(ORDER_TEXT, ResText(STRING_BOUNDS_ORDER));
    AddHidden(NUMBER_TEXT, ResText(STRING_BOUNDS_NUMBERS));
    FinishLayout();
}

void CRandomMatrixDlg::accept() {
    int32_t rows = 0;
    int32_t columns = 0;
    if (!ReadSpin(*m_rows, this, m_rowsLabel, rows) || !ReadSpin(*m_columns, this, m_columnsLabel, columns))
        return;
    const CCharString low = EditText(LOW_ID);
    const CCharString high = EditText(HIGH_ID);
    // An empty bound leaves the engine's own; one that is not a number is refused, not dropped.
    for (const CCharString* text : {&low, &high}) {
        if (!text->IsEmpty() && !IsNumberText(text->GetString())) {
            Refuse(NUMBER_TEXT);
            return;
        }
    }
    if (!low.IsEmpty() && !high.IsEmpty() && std::atoi(high.GetString()) < std::atoi(low.GetString())) {
        Refuse(ORDER_TEXT);
        return;
    }
    Rows = rows;
    Columns = columns;
    LowText = low;
    HighText = high;
    for (int i = 0; i < kEntryKinds; ++i)
        if (RadioOf(*this, KIND_FIRST + i)->isChecked())
            EntryKind = i + 1;
    QDialog::accept();
}

CReshapeMatrixDlg::CReshapeMatrixDlg(QWidget* parent) : CComputeDlg(TEMPLATE_ID, STRING_RESHAPE_TITLE, parent) {}

void CReshapeMatrixDlg::InitDialog() {
    m_label = AddLabel(6174, ResText(STRING_COLUMNS_LABEL), 0);
    m_columns = AddSpin(COLUMNS_ID, m_label, 1, MaxMatrixColumns(g_Settings.get()), Columns, 0);
    FinishLayout();
}

void CReshapeMatrixDlg::accept() {
    int32_t columns = 0;
    if (!ReadSpin(*m_columns, this, m_label, columns))
        return;
    Columns = static_cast<uint16_t>(columns);
    QDialog::accept();
}

CApproxAreaDlg::CApproxAreaDlg(QWidget* parent) : CComputeDlg(TEMPLATE_ID, STRING_APPROX_AREA_TITLE, parent) {}

void CApproxAreaDlg::InitDialog() {
    m_countLabel = AddLabel(COUNT_LABEL, ResText(STRING_APPROX_COUNT_LABEL), 0);
    m_count = AddSpin(COUNT_ID, m_countLabel, 1, kMaximumBoxes, BoxCount, 0);
    auto* kinds = new QComboBox(this);
    kinds->setObjectName(QString::number(KIND_ID));
    kinds->addItems(ResourceList(STRING_APPROX_KINDS));
    AddLabel(6011, ResText(STRING_APPROX_KIND_LABEL), 1)->setBuddy(kinds);
    Grid().addWidget(kinds, 1, 1);
    QLabel* lowLabel = AddLabel(6012, ResText(STRING_LOW_BOUND_LABEL), 2);
    QLabel* highLabel = AddLabel(6013, ResText(STRING_HIGH_BOUND_LABEL), 3);
    AddEdit(LOW_ID, lowLabel, LowText, 2);
    AddEdit(HIGH_ID, highLabel, HighText, 3);
    AddHidden(ORDER_TEXT, ResText(STRING_BOUNDS_ORDER));
    AddHidden(NUMBER_TEXT, ResText(STRING_BOUNDS_NUMBERS));
    FinishLayout();
    // NoBounds is read while the dialog is being built, so it must be set before InitDialog. The
    // bound edits and labels are created in both modes, which keeps the lookups by id valid.
    if (NoBounds) {
        // The integral's bounds are in the selection: the dialog ends above them.
        for (int id : {LOW_ID, HIGH_ID}) {
            EditOf(*this, id)->setEnabled(false);
            EditOf(*this, id)->hide();
        }
        for (QLabel* label : {lowLabel, highLabel}) {
            label->setEnabled(false);
            label->hide();
        }
        // Has to follow the hiding, because the size is computed from the widgets still shown.
        adjustSize();
    } else {
        for (int id : {LOW_ID, HIGH_ID})
            QObject::connect(EditOf(*this, id), &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    }
    // A stored kind past the end of the list starts on entry 0. The signal is connected after this
    // selection, so OnKindChosen is called by hand below to bring the count in line with it.
    kinds->setCurrentIndex(BoxKind < kinds->count() ? BoxKind : 0);
    QObject::connect(kinds, &QComboBox::currentIndexChanged, this, [this] { OnKindChosen(); });
    OnKindChosen();
    UpdateOk();
}

int CApproxAreaDlg::ChosenKind() const {
    return findChild<QComboBox*>(QString::number(KIND_ID))->currentIndex();
}

// Under the even kind an odd count moves up by one, 7 becoming 8, and the spin mode gets 2 instead
// of 1 as its last argument. A count that cannot be read is left as it stands.
void CApproxAreaDlg::OnKindChosen() {
    const bool even = ChosenKind() == EVEN_KIND;
    int32_t count = 0;
    if (even && m_count->GetValue(count) && count % 2 != 0)
        m_count->SetValue(count + 1, true, UNIT_TWIPS);
    m_count->SetMode(UNIT_TWIPS, -1, even ? 2 : 1);
}

// With NoBounds the hidden edits are not consulted. Otherwise both need some text, and whether
// that text is a number is left to accept.
void CApproxAreaDlg::UpdateOk() {
    OkButton()->setEnabled(NoBounds ||
                           (!EditOf(*this, LOW_ID)->text().isEmpty() && !EditOf(*this, HIGH_ID)->text().isEmpty()));
}

void CApproxAreaDlg::accept() {
    const int kind = ChosenKind();
    int32_t count = 0;
    if (!ReadSpin(*m_count, this, m_countLabel, count))
        return;
    // An odd count can still be typed after the even kind was chosen, so it is rounded up again.
    // 999 becomes 1000, and as kMaximumBoxes is itself even, rounding a count within the range
    // cannot leave it.
    if (kind == EVEN_KIND && count % 2 != 0)
        ++count;
    if (!NoBounds) {
        const CCharString low = EditText(LOW_ID);
        const CCharString high = EditText(HIGH_ID);
        if (!IsNumberText(low.GetString()) || !IsNumberText(high.GetString())) {
            Refuse(NUMBER_TEXT);
            return;
        }
        // Equal bounds pass: 2 and 2 are accepted, 3 and 2 are refused.
        if (NumberOf(high) < NumberOf(low)) {
            Refuse(ORDER_TEXT);
            return;
        }
        LowText = low;
        HighText = high;
    }
    BoxKind = static_cast<uint16_t>(kind);
    BoxCount = static_cast<uint16_t>(count);
    QDialog::accept();
}

CDefinitionStyleDlg::CDefinitionStyleDlg(QWidget* parent)
    : CComputeDlg(TEMPLATE_ID, STRING_DEFINITION_STYLE_TITLE, parent) {}

void CDefinitionStyleDlg::InitDialog() {
    const QStringList styles = ResourceList(STRING_DEFINITION_STYLES);
    AddRadio(FIRST_STYLE_ID, styles.value(0), 0)->setChecked(true);
    AddRadio(FIRST_STYLE_ID + 1, styles.value(1), 1);
    FinishLayout();
}

void CDefinitionStyleDlg::accept() {
    // The second radio, id 6076, gives 2; any other state gives 1.
    DefinitionStyle = RadioOf(*this, FIRST_STYLE_ID + 1)->isChecked() ? 2 : 1;
    QDialog::accept();
}
