/*
 * Builds a dialog from a table of controls and carries bound settings between the store and the
 * widgets. The constructor makes the controls in table order; MakeControl() places each in its
 * group's grid and loads its setting, and accept() writes the values back. The order of the table
 * matters: a group must come before its members and a field before its spin button, since both are
 * looked up by id.
 */
#include "dialogs/framework/described_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The widget of a control's kind; null for a spin button, which its field makes.
QWidget* NewControl(const CDialogControl& control, QWidget& parent) {
    switch (control.kind) {
    case CDialogControl::LABEL:
        return MakeSettingsLabel(&parent, control.text, control.id);
    case CDialogControl::CHECK:
        return MakeSettingsCheck(&parent, control.text, control.id);
    case CDialogControl::RADIO:
        return MakeSettingsRadio(&parent, control.text, control.id);
    case CDialogControl::BUTTON:
        return MakeSettingsButton(&parent, control.text, control.id);
    case CDialogControl::EDIT:
        return new QLineEdit(&parent);
    case CDialogControl::TEXT: {
        auto* text = new QPlainTextEdit(&parent);
        text->setReadOnly(true);
        return text;
    }
    case CDialogControl::SPIN:
        return new CSpinEdit(&parent);
    case CDialogControl::COMBO:
        return new QComboBox(&parent);
    case CDialogControl::LIST:
        return new QListWidget(&parent);
    case CDialogControl::GROUP:
        return new QGroupBox(ResText(control.text), &parent);
    case CDialogControl::SPIN_BUTTON:
        break;
    }
    return nullptr;
}

} // namespace

// Only a reference to the description is kept, and accept() reads it again, so the description
// must outlive the dialog.
CDescribedDlg::CDescribedDlg(const CDialogDescription& description, QWidget* parent)
    : CZJCustomDlg(description.templateId, parent), m_description(description), m_grid(new QGridLayout) {
    if (description.templateId)
        setObjectName(QString::number(description.templateId));
    if (description.title)
        setWindowTitle(ResText(description.title));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_grid);
    QLabel* label = nullptr;
    for (const CDialogControl& control : description.controls) {
        // The field already owns its spin button, so only the object name is set here.
        // MakeControl() must not see this kind, for which NewControl() returns null.
        if (control.kind == CDialogControl::SPIN_BUTTON) {
            GetControl<CSpinEdit>(control.group).GetButton().setObjectName(QString::number(control.id));
            continue;
        }
        QWidget& widget = MakeControl(control);
        // A label names the control after it, which its mnemonic focuses.
        if (label && !dynamic_cast<QLabel*>(&widget))
            label->setBuddy(&widget);
        // Null after a control that is not a label, so a label is paired only with the control
        // that follows it. Of two labels in a row, the second gets the buddy.
        label = dynamic_cast<QLabel*>(&widget);
    }
    if (description.buttons != CDialogDescription::NO_BUTTONS) {
        m_buttons = description.buttons == CDialogDescription::OK ? AddOkButton(*this) : AddOkCancelButtons(*this);
        layout->addWidget(m_buttons);
    }
}

void CDescribedDlg::accept() {
    for (const CDialogControl& control : m_description.controls) {
        if (control.key == 0)
            continue;
        // A bound control needs an id other than 0, since only those are entered in m_controls.
        QWidget& widget = ControlWidget(control.id);
        int value = 0;
        // A check box is stored as 0 or 1 and a spin field by its number. A field that yields no
        // value keeps its old setting, and bound controls of other kinds are skipped.
        if (auto* check = dynamic_cast<QCheckBox*>(&widget))
            value = check->isChecked() ? 1 : 0;
        else if (auto* spin = dynamic_cast<CSpinEdit*>(&widget); !spin || !spin->GetValue(value))
            continue;
        WriteUserInt(control.section, control.key, value);
    }
    QDialog::accept();
}

// An id that is not in the table throws std::out_of_range.
QWidget& CDescribedDlg::ControlWidget(int id) const {
    return *m_controls.at(id);
}

// Needs a description with buttons; m_buttons is null otherwise.
QPushButton& CDescribedDlg::GetOkButton() const {
    return *m_buttons->button(QDialogButtonBox::Ok);
}

// The description must ask for Cancel as well, since the button box returns null for a button it
// does not hold.
QPushButton& CDescribedDlg::GetCancelButton() const {
    return *m_buttons->button(QDialogButtonBox::Cancel);
}

const QLabel* CDescribedDlg::LabelOf(int id) const {
    const QWidget* control = &ControlWidget(id);
    for (const QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

// Group 0 is the dialog's own grid. Another group must have been made already, or the lookup
// throws.
QGridLayout& CDescribedDlg::GridOf(int group) {
    return group == 0 ? *m_grid : *m_groupGrids.at(group);
}

QWidget& CDescribedDlg::MakeControl(const CDialogControl& control) {
    QWidget* widget = NewControl(control, *this);
    widget->setObjectName(control.id ? QString::number(control.id) : QString());
    if (control.id)
        m_controls[control.id] = widget;
    // A group box is itself placed in the grid of the group it belongs to, so groups can be
    // nested.
    QGridLayout& grid = GridOf(control.group);
    if (control.kind == CDialogControl::SPIN) {
        // Room for the spin control, which the field keeps at its right.
        auto* cell = new QHBoxLayout;
        cell->addWidget(widget);
        cell->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
        grid.addLayout(cell, control.row, control.column, control.rowSpan, control.columnSpan);
    } else {
        // The widget was made as a child of the dialog; the layout moves it under the group box
        // when the grid belongs to one.
        grid.addWidget(widget, control.row, control.column, control.rowSpan, control.columnSpan);
    }
    // The grid is installed on the group box itself, ready for the members that follow in the
    // table.
    if (control.kind == CDialogControl::GROUP)
        m_groupGrids[control.id] = new QGridLayout(widget);
    if (control.key != 0) {
        // Any value but 0 checks the box, and accept() stores 1 for it: a setting of 5 comes back
        // as 1. This runs while the base class is being constructed, before a derived dialog sets
        // its ranges or connects its signals.
        const int value = ReadUserInt(control.section, control.key);
        if (auto* check = dynamic_cast<QCheckBox*>(widget))
            check->setChecked(value != 0);
        else if (auto* spin = dynamic_cast<CSpinEdit*>(widget))
            spin->SetValue(value, true, 0);
    }
    return *widget;
}
