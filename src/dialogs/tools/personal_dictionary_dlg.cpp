/*
 * Lets the user edit a personal word list as a queue of additions and deletions that is replayed
 * into the spell checker on OK and dropped on Cancel. Run prepares the language before the list is
 * filled, and both ways of closing end that preparation. The word field and the list mirror each
 * other: m_suppress silences handlers while code changes a control, and m_typing records whether
 * the field holds typed text or a copy of a list entry. The buttons follow from that state.
 */
#include "dialogs/tools/personal_dictionary_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "editing/spell_checker.h"
#include "foundation/app_services.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QString FromWord(const std::u16string& word) {
    return QString::fromUtf16(word.data(), static_cast<qsizetype>(word.size()));
}

} // namespace

CPersonalDictionaryDlg::CPersonalDictionaryDlg(CSpellChecker& checker, int language, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_checker(checker), m_language(language),
      m_edit(&GetControl<QLineEdit>(CONTROL_WORD_EDIT)), m_list(&GetControl<QListWidget>(CONTROL_WORD_LIST)),
      m_add(&GetControl<QPushButton>(CONTROL_ADD)), m_delete(&GetControl<QPushButton>(CONTROL_DELETE)) {
    auto* fileLabel = &GetControl<QLabel>(CONTROL_FILE_LABEL);
    // Plain text keeps characters in the path from being read as markup.
    fileLabel->setTextFormat(Qt::PlainText);
    const CCharString file =
        CSpellChecker::PersonalDictionaryPath(g_Settings.get(), g_MessageService.get(), g_App, language);
    if (!file.IsEmpty())
        fileLabel->setText(FromAnsi(FormatResString(STRING_PERSONAL_FILE, file.GetString())));
    connect(m_edit, &QLineEdit::textChanged, this, [this] { OnEdited(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelected(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

int CPersonalDictionaryDlg::Run() {
    // Only the result 2 lets the dialog run; the list is read afterwards because it comes from the
    // prepared checker.
    if (m_checker.PrepareLanguage(m_language) != 2)
        return QDialog::Rejected;
    FillList();
    return RunModal(*this);
}

void CPersonalDictionaryDlg::FillList() {
    std::vector<std::u16string> words;
    m_checker.ListPersonalWords(words);
    m_suppress = true;
    for (const std::u16string& word : words) {
        if (!word.empty())
            m_list->addItem(FromWord(word));
    }
    m_suppress = false;
    m_add->setEnabled(false);
    // The first word is selected and copied while both handlers' effects are settled by hand, so
    // the dialog opens in the state of a chosen entry, not of typing.
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        CopyToEdit(m_list->item(0)->text());
    } else {
        m_delete->setEnabled(false);
    }
    m_typing = false;
    m_edit->setFocus();
}

void CPersonalDictionaryDlg::CopyToEdit(const QString& text) {
    m_suppress = true;
    m_edit->setText(text);
    m_suppress = false;
    // With everything selected, the next key typed replaces the copied word.
    m_edit->selectAll();
}

void CPersonalDictionaryDlg::OnEdited() {
    if (m_suppress)
        return;
    const QString text = m_edit->text();
    m_add->setEnabled(!text.isEmpty());
    // Only the first edit after a selection switches to typing and turns Delete off.
    if (!m_typing) {
        m_delete->setEnabled(false);
        m_typing = true;
    }
    if (text.isEmpty())
        return;
    for (int row = 0; row < m_list->count(); ++row) {
        // The match is by beginning and ignores case: "ha" matches "Haus" and turns Delete on.
        if (m_list->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            m_delete->setEnabled(true);
            break;
        }
    }
}

void CPersonalDictionaryDlg::OnSelected() {
    // There is no current item when the list has been emptied.
    if (m_suppress || !m_list->currentItem())
        return;
    CopyToEdit(m_list->currentItem()->text());
    if (m_typing) {
        m_add->setEnabled(false);
        m_delete->setEnabled(true);
        m_typing = false;
    }
}

void CPersonalDictionaryDlg::OnAdd() {
    const QString text = m_edit->text();
    // An entry is a single word, so empty text and text with a blank are refused.
    if (text.isEmpty() || text.contains(QLatin1Char(' '))) {
        m_list->setFocus();
        return;
    }
    for (int row = 0; row < m_list->count(); ++row) {
        const QString entry = m_list->item(row)->text();
        // The search ends at the first entry equal apart from case. If that entry is identical,
        // nothing is added; if only the case differs, as with "haus" against "Haus", the word
        // becomes an entry of its own.
        if (entry.compare(text, Qt::CaseInsensitive) == 0) {
            if (entry == text)
                return;
            break;
        }
    }
    m_suppress = true;
    m_list->addItem(text);
    m_list->setCurrentRow(m_list->count() - 1);
    m_suppress = false;
    m_add->setEnabled(false);
    m_delete->setEnabled(true);
    m_typing = false;
    // The checker is not touched yet; accept makes the change.
    m_changes.push_back({true, text.toStdU16String()});
    m_list->setFocus();
}

void CPersonalDictionaryDlg::OnDelete() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    QListWidgetItem* removed = m_list->takeItem(row);
    // The word is copied into the queue before its item is deleted. Deleting a word added in this
    // session queues a second change, and replaying both in order gives the right end state.
    m_changes.push_back({false, removed->text().toStdU16String()});
    delete removed;
    if (m_list->count() == 0) {
        m_delete->setEnabled(false);
        CopyToEdit(QString());
    } else {
        m_suppress = true;
        // The selection stays at the same row, or moves to the new last one: deleting row 4 of 5
        // leaves 4 entries, and min(4, 3) selects row 3.
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
        m_suppress = false;
        CopyToEdit(m_list->currentItem()->text());
    }
    m_list->setFocus();
}

void CPersonalDictionaryDlg::accept() {
    for (const Change& change : m_changes) {
        if (change.add)
            m_checker.AddPersonalWord(change.word);
        else
            m_checker.DeletePersonalWord(change.word);
    }
    m_changes.clear();
    // The preparation made by Run must last until the queued words have been passed on.
    m_checker.EndPrepared();
    CDescribedDlg::accept();
}

// Escape and closing the window also arrive here in Qt, so they drop the queue like Cancel.
void CPersonalDictionaryDlg::reject() {
    m_changes.clear();
    m_checker.EndPrepared();
    QDialog::reject();
}
