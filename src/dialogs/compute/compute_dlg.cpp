/*
 * Provides the common frame of the compute dialogs: a grid of labels and entries above an OK and
 * Cancel row. Each control carries its numeric id as its object name, and the reading methods find
 * it again by that id. A dialog adds its controls first and then calls FinishLayout, which puts
 * the grid into the window. Text for refusals is kept in hidden labels, and the free functions
 * offer the same checks and messages to code outside the class.
 */
#include "dialogs/compute/compute_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "platform/code_pages/ansi_text.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace {
// Characters a text entry of the compute dialogs keeps.
constexpr int kTextLength = 62;
} // namespace

// The grid has no parent until FinishLayout adds it to the dialog's layout. Column 2 is kept wide
// enough for a spin entry's buttons beside column 1.
CComputeDlg::CComputeDlg(int templateId, unsigned titleId, QWidget* parent) : QDialog(parent), m_grid(new QGridLayout) {
    setObjectName(QString::number(templateId));
    setWindowTitle(ResText(titleId));
    m_grid->setColumnMinimumWidth(2, CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
}

QLabel* CComputeDlg::AddLabel(int id, const QString& text, int row, int column) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(id));
    m_grid->addWidget(label, row, column);
    return label;
}

CSpinEdit* CComputeDlg::AddSpin(int id, QLabel* label, int32_t minimum, int32_t maximum, int32_t value, int row) {
    auto* spin = new CSpinEdit(this);
    spin->setObjectName(QString::number(id));
    spin->SetValues(minimum, maximum, value, false, 0, UNIT_TWIPS);
    if (label)
        label->setBuddy(spin);
    m_grid->addWidget(spin, row, 1);
    return spin;
}

QWidget* CComputeDlg::AddEdit(int id, QLabel* label, const CCharString& text, int row) {
    auto* edit = new QLineEdit(FromAnsi(text), this);
    edit->setObjectName(QString::number(id));
    // An initial text longer than the limit is cut to it as well.
    edit->setMaxLength(kTextLength);
    if (label)
        label->setBuddy(edit);
    m_grid->addWidget(edit, row, 1);
    return edit;
}

QRadioButton* CComputeDlg::AddRadio(int id, const QString& text, int row, int column) {
    auto* radio = new QRadioButton(text, this);
    radio->setObjectName(QString::number(id));
    // In column 0 a radio button spans the label and entry columns, elsewhere just its own. Having
    // the dialog as their parent makes the buttons mutually exclusive unless they are grouped
    // otherwise.
    m_grid->addWidget(radio, row, column, 1, column == 0 ? 2 : 1);
    return radio;
}

// The label stays out of the grid and serves as storage for a text that ControlText and Refuse
// fetch by id. The explicit hide keeps it invisible when the dialog is shown.
QLabel* CComputeDlg::AddHidden(int id, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(id));
    label->hide();
    return label;
}

// To be called once, since a widget takes a single top-level layout. OkButton depends on the
// button box made here.
void CComputeDlg::FinishLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_grid);
    m_buttons = AddOkCancelButtons(*this);
    layout->addWidget(m_buttons);
}

bool CComputeDlg::ReadSpin(CSpinEdit& spin, QWidget* dialog, const QLabel* label, int32_t& value) {
    return ReadSpinValue(spin, dialog, label, value);
}

bool ReadSpinValue(CSpinEdit& spin, QWidget* dialog, const QLabel* label, int32_t& value) {
    CCharString text;
    // On failure the entry reports the problem itself, with the label to identify it, and value
    // keeps what it had.
    if (!spin.Validate() || !spin.GetValueText(text, 0)) {
        spin.ReportInvalid(dialog, label);
        return false;
    }
    value = std::atoi(text.GetString());
    return true;
}

void CComputeDlg::Refuse(int hiddenId) {
    RefuseEntry(this, ControlText(hiddenId));
}

void RefuseEntry(QWidget* dialog, const QString& explanation) {
    // The converted text is a temporary that lives until the call returns, so its pointer must not
    // be kept beyond it.
    ShowMessageFor(dialog, MSG_WARNING, MSG_TEXT, ToAnsi(explanation).GetString());
}

QString CComputeDlg::ControlText(int id) const {
    const auto* label = findChild<QLabel*>(QString::number(id));
    // An unknown id gives an empty text and not a failure.
    return label ? label->text() : QString();
}

CCharString CComputeDlg::EditText(int id) const {
    const auto* edit = findChild<QLineEdit*>(QString::number(id));
    return edit ? ToAnsi(edit->text()) : CCharString();
}

QPushButton* CComputeDlg::OkButton() const {
    return m_buttons ? m_buttons->button(QDialogButtonBox::Ok) : nullptr;
}

QStringList ResourceList(unsigned id) {
    CCharString text;
    LoadResStringLong(text, id);
    // One entry for each line: "A\nB" gives two. Empty parts are kept, so an empty text still
    // gives a list with one empty entry.
    return FromAnsi(text).split(QLatin1Char('\n'));
}

double NumberOf(const CCharString& text) {
    // Reads the leading number and ignores what follows, "2.5 cm" giving 2.5; text that does not
    // start with a number gives 0.
    return std::strtod(text.GetString(), nullptr);
}
