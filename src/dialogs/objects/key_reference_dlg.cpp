/*
 * Picks a key and one of two reference forms and returns both in the caller's record. The form's
 * number, 0 or 1, ties together the label table, the radio buttons and the record's option, so
 * their order must stay the same. The constructor loads the record into the controls; accept()
 * writes to it only after the key has passed the name check.
 */
#include "dialogs/objects/key_reference_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/key_name_combo.h"
#include "dialogs/controls/name_checks.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/request_panel_parts.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kKeyReferenceCaptionLimit = 80;
// Entry 0 belongs to option false, entry 1 to option true.
constexpr unsigned kFormLabels[2] = {STRING_KEY_REFERENCE_REF, STRING_KEY_REFERENCE_PAGE};

} // namespace

CKeyReferenceDlg::CKeyReferenceDlg(KeyOptionDialogData& data, CTesvikView& view)
    : CZJCustomDlg(TEMPLATE_ID, &view), m_data(data), m_key(Identified(new QComboBox(this), CONTROL_KEY)) {
    // A reference that asked always carries its key; a new one starts without.
    SetPipeCaption(*this, STRING_KEY_REFERENCE_TITLE, data.text.IsEmpty() ? 0 : 1, kKeyReferenceCaptionLimit);
    m_key->setEditable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(ResText(STRING_KEY_REFERENCE_KEY), this);
    label->setBuddy(m_key);
    layout->addWidget(label);
    layout->addWidget(m_key);
    for (int form = 0; form < 2; ++form) {
        // The two buttons get consecutive ids, 6074 and 6075. Sharing one parent makes them
        // exclusive, so checking one clears the other.
        m_forms[form] = Identified(new QRadioButton(ResText(kFormLabels[form]), this), CONTROL_FIRST_FORM + form);
        layout->addWidget(m_forms[form]);
    }
    m_forms[data.option ? 1 : 0]->setChecked(true);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    layout->addWidget(buttons);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    FillKeyNameCombo(view.GetSource().owner, *m_key, 0);
    // Follows the filling of the list, which may itself change the edit's text.
    m_key->setEditText(FromAnsi(data.text));
    // Reads the combo rather than a signal argument, so one function serves both signals, whose
    // arguments differ, and the first call below. Blanks count as text here; the name check in
    // accept() has the last word.
    auto follow = [this] { m_ok->setEnabled(!m_key->currentText().isEmpty()); };
    connect(m_key, &QComboBox::editTextChanged, this, follow);
    connect(m_key, &QComboBox::activated, this, follow);
    follow();
    m_key->setFocus();
}

void CKeyReferenceDlg::accept() {
    const CCharString key = ToAnsi(m_key->currentText());
    // A refused key keeps the dialog open with the focus on the combo, and the record stays
    // unchanged.
    if (!IsValidKeyName(key)) {
        ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
        m_key->setFocus();
        return;
    }
    m_data.text = key;
    // Reading one button is enough, since one of the two is checked from the start.
    m_data.option = m_forms[1]->isChecked();
    QDialog::accept();
}

// On Cancel the result is false and `data` keeps its old key and form.
bool CKeyReferenceDlg::Run(CTesvikView& view, KeyOptionDialogData& data) {
    CKeyReferenceDlg dialog(data, view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
