/*
 * Edits two texts held in raw slots of the sheet's preamble copy. SlotText and StoreText convert
 * between those bytes and the controls' Unicode text, and both tolerate a missing record.
 * OnKillActive checks the short text before the page is left; the free text is taken as it is.
 */
#include "dialogs/properties/description_page.h"

#include "app/program_messages.h"
#include "dialogs/controls/name_checks.h"
#include "dialogs/properties/page_controls.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/preamble.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// A null record or a slot that cannot be read gives an empty string, so the field simply starts
// blank.
QString SlotText(const CPreamble* record, int slot) {
    CCharString text;
    return record && record->GetSlotRawText(slot, text) ? FromAnsi(text) : QString();
}

// The bytes go in with their explicit length; an empty text is written as a slot of length 0.
void StoreText(CPreamble* record, int slot, const QString& text) {
    const CCharString bytes = ToAnsi(text);
    if (record)
        record->SetSlot(slot, bytes.GetString(), bytes.GetLength(), CPreamble::TYPE_RAW);
}

} // namespace

CDescriptionPage::CDescriptionPage(CTesvikDoc& document, CTesvikView* view)
    : CDocInfoPage(6370, STRING_DOC_INFO_DESCRIPTION_PAGE, document, view) {}

void CDescriptionPage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_short = MakePageEdit(this, SHORT_TEXT_ID);
    m_free = new QPlainTextEdit(this);
    m_free->setObjectName(QString::number(FREE_TEXT_ID));
    // A tab goes into the text; Ctrl+Tab leaves it.
    m_free->setTabChangesFocus(false);
    QLabel* shortLabel = MakePageLabel(this, STRING_DOC_INFO_SHORT_TEXT);
    shortLabel->setBuddy(m_short);
    QLabel* freeLabel = MakePageLabel(this, STRING_DOC_INFO_FREE_TEXT);
    freeLabel->setBuddy(m_free);
    layout->addWidget(shortLabel);
    layout->addWidget(m_short);
    layout->addWidget(freeLabel);
    layout->addWidget(m_free, 1);
    m_short->setText(SlotText(m_record, SLOT_SHORT_TEXT));
    m_free->setPlainText(SlotText(m_record, SLOT_DESCRIPTION));
}

bool CDescriptionPage::OnKillActive() {
    // The check runs on the converted bytes, the same form that StoreText puts into the slot. An
    // empty text passes, so the field is optional.
    const CCharString text = ToAnsi(m_short->text());
    if (text.IsEmpty() || IsValidKeyName(text))
        return true;
    ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
    m_short->setFocus();
    return false;
}

void CDescriptionPage::OnOK() {
    StoreText(m_record, SLOT_SHORT_TEXT, m_short->text());
    StoreText(m_record, SLOT_DESCRIPTION, m_free->toPlainText());
}
