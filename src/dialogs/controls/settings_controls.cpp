/*
 * Builds the controls of the settings pages and carries integers between them and the settings
 * store. Each control gets its id in decimal as its object name, which is how RefuseField finds a
 * label again. Without a store, reads give 0 and writes do nothing.
 */
#include "dialogs/controls/settings_controls.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/spin_edit.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"
#include "foundation/unit_value.h"
#include "platform/code_pages/ansi_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>

namespace {

template <class Control>
Control* Named(Control* control, int controlId) {
    control->setObjectName(QString::number(controlId));
    return control;
}

} // namespace

QLabel* MakeSettingsLabel(QWidget* page, unsigned textId, int controlId) {
    return Named(new QLabel(ResText(textId), page), controlId);
}

QRadioButton* MakeSettingsRadio(QWidget* page, unsigned textId, int controlId) {
    return Named(new QRadioButton(ResText(textId), page), controlId);
}

QCheckBox* MakeSettingsCheck(QWidget* page, unsigned textId, int controlId) {
    return Named(new QCheckBox(ResText(textId), page), controlId);
}

QPushButton* MakeSettingsButton(QWidget* page, unsigned textId, int controlId) {
    auto* button = Named(new QPushButton(ResText(textId), page), controlId);
    // Inside a QDialog a push button is auto-default, and Enter could then press it.
    button->setAutoDefault(false);
    return button;
}

CSpinEdit* MakeSettingsSpinEdit(QWidget* page, int editId, int spinId, int minimum, int maximum, int value,
                                int maxCharacters) {
    auto* edit = Named(new CSpinEdit(page), editId);
    edit->GetButton().setObjectName(QString::number(spinId));
    // std::clamp needs minimum <= maximum.
    edit->SetValues(minimum, maximum, std::clamp(value, minimum, maximum), false, 0, UNIT_TWIPS);
    // Qt cuts a longer text, so maxCharacters must leave room for the widest value of the range.
    edit->setMaxLength(maxCharacters);
    return edit;
}

bool SpinValue(CSpinEdit* edit, int& value) {
    CCharString text;
    if (!edit->GetValueText(text, 0))
        return false;
    // The text was formatted without decimals from the field's stored value. On refusal `value`
    // stays as it was.
    value = std::atoi(text.GetString());
    return true;
}

int CheckedIndex(const std::vector<QRadioButton*>& group) {
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

void CheckIndex(const std::vector<QRadioButton*>& group, int index) {
    if (group.empty())
        return;
    // A stored index of 7 in a group of three checks the last button. The empty group has returned
    // already, as its upper bound would be -1.
    group[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(group.size()) - 1))]->setChecked(true);
}

// A CSpinEdit among them passes the change on to its spin button in changeEvent.
void EnableAll(const std::vector<QWidget*>& controls, bool enable) {
    for (QWidget* control : controls)
        control->setEnabled(enable);
}

int ReadUserInt(int section, int key) {
    int value = 0;
    if (g_Settings)
        g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
    return value;
}

void WriteUserInt(int section, int key, int value) {
    if (g_Settings)
        g_Settings->SetInt(section, key, value, SETTINGS_LEVEL_USER);
}

bool RefuseField(QWidget* page, int textId, QLineEdit* field) {
    // The label must exist on the page, since the result of the search is used unchecked.
    ShowMessageFor(page, MSG_WARNING, MSG_TEXT,
                   ToAnsi(page->findChild<QLabel*>(QString::number(textId))->text()).GetString());
    field->setFocus();
    field->selectAll();
    return false;
}
