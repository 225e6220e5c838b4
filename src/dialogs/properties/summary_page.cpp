/*
 * Shows facts about the document from its path and its record, and lets the user edit the title.
 * OnInitDialog fills the fields, OnKillActive refuses a title that is not a valid key name, and
 * OnOK writes the title to both the record and the document. A missing record leaves its fields
 * empty and is skipped on writing.
 */
#include "dialogs/properties/summary_page.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/name_checks.h"
#include "dialogs/properties/page_controls.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/preamble.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A slot's bytes as shown: a stored line end (carriage return and one more character) is dropped.
QString ShownSlot(const CPreamble* record, int slot) {
    CCharString text;
    if (!record || !record->GetSlotRawText(slot, text))
        return QString();
    const int length = text.GetLength();
    // Text "abc\r\n" has length 5 and a return at index 3, so 3 characters remain. The length test
    // keeps the index from going below 0.
    if (length >= 2 && text[length - 2] == '\r')
        text = CCharString(text.GetString(), length - 2);
    return FromAnsi(text);
}

} // namespace

CSummaryPage::CSummaryPage(CTesvikDoc& document, CTesvikView* view)
    : CDocInfoPage(6365, STRING_DOC_INFO_SUMMARY_PAGE, document, view) {}

void CSummaryPage::OnInitDialog() {
    auto* layout = new QFormLayout(this);
    QLabel* values[6] = {};
    const unsigned labels[6] = {STRING_DOC_INFO_FILE,  STRING_DOC_INFO_FOLDER,   STRING_DOC_INFO_CREATED,
                                STRING_DOC_INFO_SAVED, STRING_DOC_INFO_LANGUAGE, STRING_DOC_INFO_SHELL};
    for (int i = 0; i < 6; ++i) {
        // Value i gets the id FILE_ID + i, so the order of the labels must match the order of the
        // ids.
        values[i] = MakePageValue(this, FILE_ID + i);
        layout->addRow(ResText(labels[i]), values[i]);
    }
    m_title = MakePageEdit(this, TITLE_ID);
    // Row 0 puts the title above the six values added before.
    layout->insertRow(0, ResText(STRING_DOC_INFO_TITLE), m_title);

    const CPathName path = m_document->GetPathName();
    // A document without a path shows no file, folder or dates, and its title cannot be edited;
    // language and shell are still filled below.
    if (path.IsEmpty()) {
        m_title->setEnabled(false);
    } else {
        values[0]->setText(FromAnsi(path.GetFileName(false).GetText()));
        values[1]->setText(FromAnsi(path.GetFolder().GetText()));
        values[2]->setText(ShownSlot(m_record, CTesvikDoc::SLOT_CREATED));
        values[3]->setText(ShownSlot(m_record, CTesvikDoc::SLOT_SAVED));
    }
    values[4]->setText(ShownSlot(m_record, SLOT_LANGUAGE));
    CCharString shell;
    if (m_record && m_record->GetSlotRawText(CTesvikDoc::SLOT_SHELL, shell)) {
        int end = shell.GetLength();
        // Trailing blanks and control characters are cut. The unsigned cast keeps bytes from 0x80
        // up from counting as negative and being cut too.
        while (end > 0 && static_cast<unsigned char>(shell[end - 1]) <= ' ')
            --end;
        values[5]->setText(FromAnsi(shell.GetString(), end));
    }
    if (m_record && m_record->GetSlotType(CTesvikDoc::SLOT_TITLE) != CPreamble::TYPE_EMPTY) {
        m_title->setText(ShownSlot(m_record, CTesvikDoc::SLOT_TITLE));
        m_title->setFocus();
    }
    if (m_document->IsReadOnly())
        m_title->setEnabled(false);
}

bool CSummaryPage::OnKillActive() {
    const CCharString title = ToAnsi(m_title->text());
    // An empty title is allowed; OnOK then falls back to the path.
    if (title.IsEmpty() || IsValidKeyName(title))
        return true;
    ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
    m_title->setFocus();
    return false;
}

void CSummaryPage::OnOK() {
    const CCharString title = ToAnsi(m_title->text());
    if (m_record)
        m_record->SetSlot(CTesvikDoc::SLOT_TITLE, title.GetString(), title.GetLength(), CPreamble::TYPE_RAW);
    // Without a title the document is named by its full path; if it has no path either, its
    // present title stays.
    if (!title.IsEmpty())
        m_document->SetTitle(title);
    else if (!m_document->GetPathName().IsEmpty())
        m_document->SetTitle(m_document->GetPathName().GetText());
}
