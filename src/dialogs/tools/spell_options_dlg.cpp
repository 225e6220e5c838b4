/*
 * Runs the spelling options dialog and the smaller dialogs opened from it. The caller's
 * CSpellChoice is shared by reference and collects the scope, language and check options. The
 * scope comes from the whole-document box, while the language and option handlers write their
 * results as soon as their own dialog is accepted, so cancelling the main dialog afterwards does
 * not take those changes back. Defaults for later checks go to the user level of the settings
 * store, and the document's language goes into its preamble.
 */
#include "dialogs/tools/spell_options_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/tools/personal_dictionary_dlg.h"
#include "dialogs/tools/spell_dialog_place.h"
#include "editing/spell_checker.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"
#include "storage/preamble.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>

namespace {

// The preamble slot that names the document's language.
constexpr int kDocumentLanguageSlot = 14;

// The state of the whole-document box, kept from one spelling command to the next.
bool g_WholeDocument = false;

// Turns a language number into its name. A number outside the SPELL_LANGUAGE range skips the
// lookup and gives an empty name, which FillLanguages passes over and which selects nothing in a
// list.
CCharString LanguageName(int language) {
    CCharString name;
    if (language >= SPELL_LANGUAGE_FIRST && language <= SPELL_LANGUAGE_LAST)
        GetLanguageInfo(g_Settings.get(), g_MessageService.get(), language, LANGUAGE_NAME, name);
    return name;
}

// Gives 0 when there is no settings store or no stored value; atoi also gives 0 for text that does
// not start with a number. LanguageName checks the range afterwards.
int DefaultLanguageSetting() {
    CCharString text;
    if (!g_Settings || !g_Settings->ReadValue(CSettingsKey(SECTION_SPELLING, KEY_SPELLING_DEFAULT_LANGUAGE), text,
                                              SETTINGS_LEVEL_USER_MACHINE))
        return 0;
    return std::atoi(text.GetString());
}

// Fills a list with the installed languages' names and selects the one named so (without regard to case).
void FillLanguages(QListWidget& list, const CCharString& selected) {
    for (int language = SPELL_LANGUAGE_FIRST; language <= SPELL_LANGUAGE_LAST; ++language) {
        const CCharString name = LanguageName(language);
        if (name.IsEmpty())
            continue;
        list.addItem(FromAnsi(name));
        // The currentRow test lets the first match win, so a second language with the same name
        // cannot move the selection. An empty or unmatched name leaves the list without a current
        // row.
        if (!selected.IsEmpty() && list.currentRow() < 0 && name.CompareNoCase(selected.GetString()) == 0)
            list.setCurrentRow(list.count() - 1);
    }
}

} // namespace

CSpellOptionsDlg::CSpellOptionsDlg(CSpellChecker& checker, CSpellChoice& choice, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_checker(checker), m_choice(choice),
      m_wholeDocument(&GetControl<QCheckBox>(CONTROL_WHOLE_DOCUMENT)) {
    m_wholeDocument->setChecked(g_WholeDocument);
    // The scope is set here as well as in accept, so the choice agrees with the box from the
    // moment the dialog exists.
    m_choice.scope = g_WholeDocument ? CProofingSession::SCOPE_DOCUMENT : CProofingSession::SCOPE_SELECTION;
    connect(&GetControl<QPushButton>(CONTROL_LANGUAGES), &QPushButton::clicked, this, [this] { OnLanguages(); });
    connect(&GetControl<QPushButton>(CONTROL_PERSONAL), &QPushButton::clicked, this,
            [this] { OnPersonalDictionary(); });
    connect(&GetControl<QPushButton>(CONTROL_OPTIONS), &QPushButton::clicked, this, [this] { OnOptions(); });
    connect(&GetControl<QPushButton>(CONTROL_LEXICON_INFO), &QPushButton::clicked, this, [this] {
        CLexiconInfoDlg dialog(m_checker, this);
        RunModal(dialog);
    });
    PlaceSpellDialog(*this);
}

// The box is copied to the file-wide flag only on OK, so a cancelled dialog leaves the next one
// starting from the old state. The dialog's place is remembered on both ways out.
void CSpellOptionsDlg::accept() {
    RememberSpellDialogPlace(*this);
    g_WholeDocument = m_wholeDocument->isChecked();
    m_choice.scope = g_WholeDocument ? CProofingSession::SCOPE_DOCUMENT : CProofingSession::SCOPE_SELECTION;
    CDescribedDlg::accept();
}

void CSpellOptionsDlg::reject() {
    RememberSpellDialogPlace(*this);
    QDialog::reject();
}

void CSpellOptionsDlg::OnLanguages() {
    // Both strings carry values in and out: they preselect the rows of the languages dialog, which
    // holds references to them and overwrites them on OK. They must therefore outlive that dialog.
    CCharString defaultName = LanguageName(DefaultLanguageSetting());
    CCharString documentName = LanguageName(m_choice.language);
    CSpellLanguagesDlg dialog(defaultName, documentName, this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    m_checker.ForgetLanguage();
    if (g_Settings)
        g_Settings->SetInt(SECTION_SPELLING, KEY_SPELLING_DEFAULT_LANGUAGE, m_checker.FindLanguage(defaultName),
                           SETTINGS_LEVEL_USER);
    m_choice.language = m_checker.FindLanguage(documentName);
    // A choice without a preamble still gets its new language number; only the record in the
    // document is left out.
    if (m_choice.preamble)
        m_choice.preamble->SetSlot(kDocumentLanguageSlot, documentName.GetString(), documentName.GetLength(),
                                   CPreamble::TYPE_RAW);
}

void CSpellOptionsDlg::OnPersonalDictionary() {
    CPersonalDictionaryDlg dialog(m_checker, m_choice.language, this);
    // An accepted dictionary dialog relabels the Cancel button as Close; the button still ends
    // this dialog through reject.
    if (dialog.Run() == QDialog::Accepted)
        GetCancelButton().setText(ResText(STRING_CLOSE));
}

void CSpellOptionsDlg::OnOptions() {
    CSpellOptionFlagsDlg dialog(m_choice.options, this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const unsigned options = dialog.GetOptions();
    // Accepting the same boxes writes nothing, so an inherited setting is not copied to the user
    // level without a change.
    if (options == m_choice.options)
        return;
    if (g_Settings)
        g_Settings->SetInt(SECTION_SPELLING, KEY_SPELLING_CHECK_OPTIONS, static_cast<int>(options),
                           SETTINGS_LEVEL_USER);
    // The running choice is updated even without a settings store; the new options then last only
    // as long as the choice does.
    m_choice.options = options;
}

bool CSpellOptionsDlg::Choose(CTesvikView& view, CSpellChecker& checker, CSpellChoice& choice) {
    CSpellOptionsDlg dialog(checker, choice, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}

CSpellLanguagesDlg::CSpellLanguagesDlg(CCharString& defaultName, CCharString& documentName, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_defaultName(defaultName), m_documentName(documentName),
      m_defaults(&GetControl<QListWidget>(CONTROL_DEFAULT_LIST)),
      m_documents(&GetControl<QListWidget>(CONTROL_DOCUMENT_LIST)) {
    FillLanguages(*m_defaults, defaultName);
    FillLanguages(*m_documents, documentName);
}

// A list without a current row yields an empty name instead of keeping the old one. Names are
// converted back to ANSI because the caller looks them up again with FindLanguage.
void CSpellLanguagesDlg::accept() {
    const QListWidgetItem* chosenDefault = m_defaults->currentItem();
    const QListWidgetItem* chosenDocument = m_documents->currentItem();
    m_defaultName = chosenDefault ? ToAnsi(chosenDefault->text()) : CCharString();
    m_documentName = chosenDocument ? ToAnsi(chosenDocument->text()) : CCharString();
    CDescribedDlg::accept();
}

CSpellOptionFlagsDlg::CSpellOptionFlagsDlg(unsigned options, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_boxes() {
    // Pairs each check box with its option bit. GetOptions relies on the same order: index 0 is
    // repeated words, 1 digits and 2 capitals, so the two tables must be changed together.
    const struct {
        int id;
        unsigned bit;
    } boxes[3] = {
        {CONTROL_REPEATED, CProofReader::OPTION_REPEATED},
        {CONTROL_DIGITS, CProofReader::OPTION_DIGITS},
        {CONTROL_CAPITALS, CProofReader::OPTION_CAPITALS},
    };
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] = &GetControl<QCheckBox>(boxes[i].id);
        m_boxes[i]->setChecked((options & boxes[i].bit) != 0);
    }
    m_boxes[0]->setFocus();
}

// Builds the mask from zero by adding the bit of each checked box. With the first and third boxes
// set, the result is OPTION_REPEATED | OPTION_CAPITALS.
unsigned CSpellOptionFlagsDlg::GetOptions() const {
    const unsigned bits[3] = {CProofReader::OPTION_REPEATED, CProofReader::OPTION_DIGITS,
                              CProofReader::OPTION_CAPITALS};
    unsigned options = 0;
    for (int i = 0; i < 3; ++i) {
        if (m_boxes[i]->isChecked())
            options |= bits[i];
    }
    return options;
}

CLexiconInfoDlg::CLexiconInfoDlg(CSpellChecker& checker, QWidget* parent) : CDescribedDlg(DESCRIPTION, parent) {
    CCharString description;
    checker.DescribeLexicons(description);
    // With no description the text control keeps what it had and the focus is not moved. Otherwise
    // CR LF pairs become single line feeds, the line separator a plain text edit expects.
    if (!description.IsEmpty()) {
        GetControl<QPlainTextEdit>(CONTROL_TEXT)
            .setPlainText(FromAnsi(description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        GetOkButton().setFocus();
    }
}
