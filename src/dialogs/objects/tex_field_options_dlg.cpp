/*
 * Lets the user give a TeX field an optional number and one of three letters. The dialog works on
 * its own copies, where number 0 means that no number is used. The check box governs both the
 * enabling of the number field and whether accept() reads it. Choose() runs the dialog and copies
 * the results to the caller's variables only after OK.
 */
#include "dialogs/objects/tex_field_options_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/object_controls.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The letters in the order of their buttons.
constexpr char kTexFieldLetters[] = {'m', 't', 'b'};
// This must equal the size of kTexFieldLetters, as it bounds the search and, less one, gives the
// index of the default letter.
constexpr int kTexFieldLetterCount = 3;

} // namespace

CTexFieldOptionsDlg::CTexFieldOptionsDlg(uint16_t number, char letter, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_number(number), m_letter(letter),
      m_useNumber(new QCheckBox(ResText(STRING_TEX_FIELD_USE_NUMBER), this)),
      m_label(MakeObjectLabel(this, STRING_TEX_FIELD_NUMBER, CONTROL_NUMBER_LABEL)),
      m_field(MakeNumberField(this, CONTROL_NUMBER, CONTROL_NUMBER_SPIN)),
      m_letters(std::make_unique<CChoiceGroup>(this, STRING_TEX_FIELD_LETTERS, CONTROL_LETTER_FIRST)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_TEX_FIELD_OPTIONS_TITLE));
    m_useNumber->setObjectName(QString::number(CONTROL_USE_NUMBER));
    m_label->setBuddy(m_field);
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(m_useNumber, 0, 0, 1, 2);
    grid->addWidget(m_label, 1, 0);
    grid->addWidget(m_field, 1, 1);
    auto* letters = new QVBoxLayout;
    m_letters->AddTo(*letters);
    grid->addLayout(letters, 2, 0, 1, 2);
    grid->addWidget(AddOkCancelButtons(*this), 3, 0, 1, 2);
    // A number of 0 cannot serve as the starting value, so the field then begins at NUMBER_MIN,
    // ready for when the box is ticked.
    m_field->SetValues(NUMBER_MIN, NUMBER_MAX, number != 0 ? int32_t{number} : int32_t{NUMBER_MIN}, false, 0, 0);
    m_useNumber->setChecked(number != 0);
    // Any other letter is shown as the default 'b'.
    int index = kTexFieldLetterCount - 1;
    // The index found is also the button's index: 't' gives 1, while an unknown letter such as 'x'
    // matches nothing and leaves 2, the button for 'b'.
    for (int n = 0; n < kTexFieldLetterCount; ++n)
        if (kTexFieldLetters[n] == letter)
            index = n;
    m_letters->SetIndex(index);
    // Needed once by hand, because setChecked() does not emit the clicked signal connected below.
    ShowNumberState();
    connect(m_useNumber, &QCheckBox::clicked, this, [this] { ShowNumberState(); });
}

CTexFieldOptionsDlg::~CTexFieldOptionsDlg() = default;

void CTexFieldOptionsDlg::ShowNumberState() {
    const bool used = m_useNumber->isChecked();
    m_label->setEnabled(used);
    m_field->setEnabled(used);
}

void CTexFieldOptionsDlg::accept() {
    int32_t value = 0;
    // The field is read only while the box is ticked, so an invalid entry left in the disabled
    // field cannot keep the dialog open.
    if (m_useNumber->isChecked()) {
        if (!m_field->GetValue(value)) {
            m_field->ReportInvalid(this, m_label);
            return;
        }
    }
    // An unticked box is returned as 0, which the constructor turns back into an unticked box the
    // next time.
    m_number = static_cast<uint16_t>(m_useNumber->isChecked() ? value : 0);
    // This is the reverse of the constructor's search and depends on the buttons having the same
    // order as the letters.
    m_letter = kTexFieldLetters[m_letters->GetIndex()];
    CZJCustomDlg::accept();
}

// On cancel both arguments keep their values, so a caller can pass its current settings directly.
bool CTexFieldOptionsDlg::Choose(uint16_t& number, char& letter, QWidget* parent) {
    CTexFieldOptionsDlg dialog(number, letter, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    number = dialog.GetNumber();
    letter = dialog.GetLetter();
    return true;
}
