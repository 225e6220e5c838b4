/*
 * Edits a TeX button's name, text and picture, starting from an optional request message and
 * ending in the caller's record. The request's slots determine the mode, the caption and the first
 * contents of the fields; without a request the defaults apply. While the dialog is open, signals
 * keep the name's visibility and the OK button in step with the input. The record receives the
 * results only in accept(), so cancelling leaves it alone.
 */
#include "dialogs/objects/tex_button_dlg.h"

#include "app/program_resources.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/request_panel_parts.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The fallback is used both when there is no request and when GetString() fails for the slot.
CCharString SlotText(const CCommandMessage* request, int slot, const CCharString& missing = CCharString()) {
    CCharString text;
    return request && request->GetString(slot, text) ? text : missing;
}

// What the caption adds for the kinds of text a button may hold.
QString KindWords(unsigned keyword) {
    switch (keyword) {
    case KEYWORD_RAWTEX:
        return ResText(STRING_TEX_BUTTON_RAW);
    case KEYWORD_VERBATIM:
        return ResText(STRING_TEX_BUTTON_VERBATIM);
    case KEYWORD_VERBATIMSTAR:
        return ResText(STRING_TEX_BUTTON_VERBATIM) + "*";
    default:
        return QString();
    }
}

} // namespace

// The data is kept by reference and written in accept(), so it must outlive the dialog. Without a
// request the dialog is in the ordinary mode, not the whole-text one.
CTexButtonDlg::CTexButtonDlg(TexButtonDialogData& data, CTesvikView& view)
    : CZJCustomDlg(TEMPLATE_ID, &view), m_data(data),
      m_wholeText(data.request && data.request->GetUnsignedOr(0) == KIND_WHOLE_TEXT),
      m_nameLabel(Identified(new QLabel(ResText(STRING_TEX_BUTTON_NAME), this), CONTROL_NAME_LABEL)),
      m_name(Identified(new QLineEdit(this), CONTROL_NAME)), m_text(Identified(new QLineEdit(this), CONTROL_TEXT)),
      m_showName(Identified(new QCheckBox(ResText(STRING_TEX_BUTTON_SHOW_NAME), this), CONTROL_SHOW_NAME)) {
    setObjectName(QString::number(TEMPLATE_ID));
    const CCommandMessage* request = data.request;
    // A non-zero slot 5 puts the prefix in front of the caption in both modes.
    const bool prefixed = request && request->GetUnsignedOr(5) != 0;
    const QString prefix = prefixed ? ResText(STRING_TEX_BUTTON_PREFIX) : QString();
    m_nameLabel->setBuddy(m_name);
    auto* textLabel = new QLabel(ResText(STRING_TEX_BUTTON_TEXT), this);
    textLabel->setBuddy(m_text);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_showName);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(textLabel);
    layout->addWidget(m_text);
    // The picture row works on its own copy, which goes back to the record in accept().
    m_picture.Choice().CopyFrom(data.picture);
    layout->addLayout(m_picture.MakeRow(*this, CONTROL_PICTURE, CONTROL_PICTURE_SHOWN));
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    layout->addWidget(buttons);
    // This must be set before follow() first runs, because that lambda dereferences it.
    m_ok = buttons->button(QDialogButtonBox::Ok);

    const bool showName = request && request->GetUnsignedOr(1) != 0;
    // The toggled signal is not connected yet, so this does not change the name's visibility;
    // ShowName() is called directly below for that.
    m_showName->setChecked(showName);
    m_name->setText(FromAnsi(SlotText(request, 2, ResString(STRING_TEX_BUTTON_DEFAULT_NAME))));
    // The hidden controls keep their values, so accept() still returns the name and the state of
    // the box for a whole-text button.
    if (m_wholeText) {
        m_showName->hide();
        m_nameLabel->hide();
        m_name->hide();
        // Unlike the name field, the caption has no default name to fall back on: if slot 2 gives
        // no text, only the prefix is left, if there is one.
        setWindowTitle(prefix + FromAnsi(SlotText(request, 2)));
    } else {
        setWindowTitle(prefix + ResText(STRING_TEX_BUTTON_TITLE) + KindWords(request ? request->GetUnsignedOr(7) : 0));
        ShowName(showName);
    }
    m_text->setText(FromAnsi(SlotText(request, 3)));
    auto follow = [this] { m_ok->setEnabled(m_wholeText || !m_text->text().isEmpty()); };
    connect(m_text, &QLineEdit::textChanged, this, follow);
    connect(m_showName, &QCheckBox::toggled, this, [this](bool on) { ShowName(on); });
    // The text was filled in before textChanged was connected, so the first state of OK has to be
    // set by hand.
    follow();
    m_text->setFocus();
}

void CTexButtonDlg::ShowName(bool shown) {
    m_nameLabel->setVisible(shown);
    m_name->setVisible(shown);
}

void CTexButtonDlg::accept() {
    m_data.subtype = m_showName->isChecked() ? 1 : 0;
    // The name is returned even when its box is unticked; subtype tells whether it is to be shown.
    m_data.text1 = ToAnsi(m_name->text());
    m_data.text2 = ToAnsi(m_text->text());
    m_data.picture.CopyFrom(m_picture.Choice());
    QDialog::accept();
}

bool CTexButtonDlg::Run(CTesvikView& view, TexButtonDialogData& data) {
    CTexButtonDlg dialog(data, view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
