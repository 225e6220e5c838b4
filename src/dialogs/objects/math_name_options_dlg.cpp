/*
 * Offers two defaults for math names, a limits choice and a check box, in a small modal dialog.
 * Choose fills it from the caller's variables, runs it and copies both controls back after
 * acceptance, so the same variables are input and output and keep their values on a cancel.
 */
#include "dialogs/objects/math_name_options_dlg.h"

#include "app/program_resources.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

CMathNameOptionsDlg::CMathNameOptionsDlg(int limits, bool addNewNames, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent),
      m_limits(std::make_unique<CChoiceGroup>(this, STRING_MATH_NAME_LIMITS, LIMITS_FIRST_ID)),
      m_addNewNames(new QCheckBox(ResText(STRING_MATH_NAME_ADD_NEW), this)) {
    setWindowTitle(ResText(STRING_MATH_NAME_OPTIONS_TITLE));
    m_addNewNames->setObjectName(QString::number(ADD_NAMES_ID));
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize holds the window at the layout's size hint, so it fits the texts and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_limits->AddTo(*layout);
    layout->addWidget(m_addNewNames);
    layout->addWidget(AddOkCancelButtons(*this));
    m_limits->SetIndex(limits);
    m_addNewNames->setChecked(addNewNames);
}

// Defined here because deleting the unique_ptr member needs the complete CChoiceGroup, which the
// header only declares.
CMathNameOptionsDlg::~CMathNameOptionsDlg() = default;

int CMathNameOptionsDlg::GetLimits() const {
    return m_limits->GetIndex();
}

bool CMathNameOptionsDlg::GetAddNewNames() const {
    return m_addNewNames->isChecked();
}

bool CMathNameOptionsDlg::Choose(int& limits, bool& addNewNames, QWidget* parent) {
    CMathNameOptionsDlg dialog(limits, addNewNames, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    limits = dialog.GetLimits();
    addNewNames = dialog.GetAddNewNames();
    return true;
}
