/*
 * Edits a key, with a remark for citations and a picture for either kind, and stores them in the
 * caller's record. The mode steers it all: it decides whether the remark is shown, which keys are
 * listed and whether an existing key is refused. The constructor copies the record into the
 * controls, and accept() writes it back once the checks have passed, so Cancel leaves it alone.
 */
#include "dialogs/objects/key_name_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/dialog_items.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kKeyNameCaptionLimit = 30;
// The key kind of citation keys; 0 lists every kind.
constexpr int kCitationKeyKind = 7;

} // namespace

CKeyNameDlg::CKeyNameDlg(KeyFieldDialogData& data, CTesvikView& view)
    : CZJCustomDlg(TEMPLATE_ID, &view), m_data(data), m_key(Identified(new QComboBox(this), CONTROL_KEY)),
      m_remark(Identified(new QLineEdit(this), CONTROL_REMARK)) {
    setObjectName(QString::number(TEMPLATE_ID));
    SetPipeCaption(*this, STRING_KEY_NAME_TITLE, data.mode, kKeyNameCaptionLimit);
    m_key->setEditable(true);
    // Keeps typed text out of the list when Enter is pressed, so the list holds the document's
    // keys and nothing else.
    m_key->setInsertPolicy(QComboBox::NoInsert);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* keyLabel = Identified(new QLabel(ResText(STRING_KEY_NAME_KEY), this), CONTROL_KEY_LABEL);
    keyLabel->setBuddy(m_key);
    auto* remarkLabel = Identified(new QLabel(ResText(STRING_KEY_NAME_REMARK), this), CONTROL_REMARK_LABEL);
    remarkLabel->setBuddy(m_remark);
    layout->addWidget(keyLabel);
    layout->addWidget(m_key);
    layout->addWidget(remarkLabel);
    layout->addWidget(m_remark);
    m_picture.Choice().CopyFrom(data.picture);
    layout->addLayout(m_picture.MakeRow(*this, CONTROL_PICTURE, CONTROL_PICTURE_SHOWN));
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    layout->addWidget(buttons);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // A key field has no remark. The controls are hidden but still exist, so accept() can read
    // m_remark in either case.
    if (!IsCitation()) {
        remarkLabel->hide();
        m_remark->hide();
        remarkLabel->setEnabled(false);
        m_remark->setEnabled(false);
    }
    // The document's keys are few: the list is filled at once rather than at its first opening.
    FillKeyNameCombo(view.GetSource().owner, *m_key, IsCitation() ? kCitationKeyKind : 0);
    // Set after the list is filled, because adding the first item to an empty editable combo puts
    // that item into the edit.
    m_key->setEditText(FromAnsi(data.text1));
    m_remark->setText(FromAnsi(data.text2));
    // A key of blanks alone keeps OK disabled.
    connect(m_key, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_ok->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_key, &QComboBox::activated, this, [this] { m_ok->setEnabled(true); });
    // The texts were set before the signals were connected, so the first state is worked out here.
    m_ok->setEnabled(!data.text1.IsEmpty());
    m_key->setFocus();
}

void CKeyNameDlg::accept() {
    const CCharString key = ToAnsi(m_key->currentText());
    const CCharString remark = ToAnsi(m_remark->text());
    // Only a new key field must bring an unused key. A citation may name a key the document
    // already has, and a changed key field may keep its own.
    if (m_data.mode == MODE_NEW_KEY && !RejectDuplicateComboText(m_key, key))
        return;
    if (!IsValidKeyName(key)) {
        ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
        m_key->setFocus();
        return;
    }
    // The remark is optional, so an empty one skips the check.
    if (IsCitation() && !remark.IsEmpty() && !IsValidKeyName(remark)) {
        ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
        m_remark->setFocus();
        return;
    }
    m_data.text1 = key;
    // For a key field the second text is emptied, even if the record arrived with one.
    m_data.text2 = IsCitation() ? remark : CCharString();
    m_data.picture.CopyFrom(m_picture.Choice());
    QDialog::accept();
}

// True means that OK was accepted and `data` holds the new values.
bool CKeyNameDlg::Run(CTesvikView& view, KeyFieldDialogData& data) {
    CKeyNameDlg dialog(data, view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
