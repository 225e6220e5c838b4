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
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// The preamble slot that names the document's language.
constexpr int kDocumentLanguageSlot = 14;

// The state of the whole-document box, kept from one spelling command to the next.
bool g_WholeDocument = false;

QPushButton* MakeOptionsButton(QWidget* parent, unsigned textId, int controlId) {
    auto* button = new QPushButton(ResText(textId), parent);
    button->setObjectName(QString::number(controlId));
    button->setAutoDefault(false);
    return button;
}

QDialogButtonBox* AddOkCancel(QDialog& dialog, QLayout& layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
    return buttons;
}

CCharString LanguageName(int language) {
    CCharString name;
    if (language >= SPELL_LANGUAGE_FIRST && language <= SPELL_LANGUAGE_LAST)
        GetLanguageInfo(g_Settings.get(), g_MessageService.get(), language, LANGUAGE_NAME, name);
    return name;
}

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
        if (!selected.IsEmpty() && list.currentRow() < 0 && name.CompareNoCase(selected.GetString()) == 0)
            list.setCurrentRow(list.count() - 1);
    }
}

} // namespace

CSpellOptionsDlg::CSpellOptionsDlg(CSpellChecker& checker, CSpellChoice& choice, QWidget* parent)
    : QDialog(parent), m_checker(checker), m_choice(choice),
      m_wholeDocument(new QCheckBox(ResText(STRING_SPELL_WHOLE_DOCUMENT), this)), m_cancel(nullptr) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_SPELL_OPTIONS_TITLE));
    m_wholeDocument->setObjectName(QString::number(WHOLE_DOCUMENT_ID));
    m_wholeDocument->setChecked(g_WholeDocument);
    m_choice.scope = g_WholeDocument ? CProofingSession::SCOPE_DOCUMENT : CProofingSession::SCOPE_SELECTION;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_wholeDocument);
    auto* languages = MakeOptionsButton(this, STRING_SPELL_LANGUAGES, LANGUAGES_ID);
    auto* personal = MakeOptionsButton(this, STRING_SPELL_PERSONAL, PERSONAL_ID);
    auto* options = MakeOptionsButton(this, STRING_SPELL_OPTIONS, OPTIONS_ID);
    auto* info = MakeOptionsButton(this, STRING_SPELL_LEXICON_INFO, LEXICON_INFO_ID);
    for (QPushButton* button : {languages, personal, options, info})
        layout->addWidget(button);
    m_cancel = AddOkCancel(*this, *layout)->button(QDialogButtonBox::Cancel);
    connect(languages, &QPushButton::clicked, this, [this] { OnLanguages(); });
    connect(personal, &QPushButton::clicked, this, [this] { OnPersonalDictionary(); });
    connect(options, &QPushButton::clicked, this, [this] { OnOptions(); });
    connect(info, &QPushButton::clicked, this, [this] {
        CLexiconInfoDlg dialog(m_checker, this);
        RunModal(dialog);
    });
    PlaceSpellDialog(*this);
}

void CSpellOptionsDlg::accept() {
    RememberSpellDialogPlace(*this);
    g_WholeDocument = m_wholeDocument->isChecked();
    m_choice.scope = g_WholeDocument ? CProofingSession::SCOPE_DOCUMENT : CProofingSession::SCOPE_SELECTION;
    QDialog::accept();
}

void CSpellOptionsDlg::reject() {
    RememberSpellDialogPlace(*this);
    QDialog::reject();
}

void CSpellOptionsDlg::OnLanguages() {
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
    if (m_choice.preamble)
        m_choice.preamble->SetSlot(kDocumentLanguageSlot, documentName.GetString(), documentName.GetLength(),
                                   CPreamble::TYPE_RAW);
}

void CSpellOptionsDlg::OnPersonalDictionary() {
    CPersonalDictionaryDlg dialog(m_checker, m_choice.language, this);
    if (dialog.Run() == QDialog::Accepted)
        m_cancel->setText(ResText(STRING_CLOSE));
}

void CSpellOptionsDlg::OnOptions() {
    CSpellOptionFlagsDlg dialog(m_choice.options, this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const unsigned options = dialog.GetOptions();
    if (options == m_choice.options)
        return;
    if (g_Settings)
        g_Settings->SetInt(SECTION_SPELLING, KEY_SPELLING_CHECK_OPTIONS, static_cast<int>(options),
                           SETTINGS_LEVEL_USER);
    m_choice.options = options;
}

bool CSpellOptionsDlg::Choose(CTesvikView& view, CSpellChecker& checker, CSpellChoice& choice) {
    CSpellOptionsDlg dialog(checker, choice, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}

CSpellLanguagesDlg::CSpellLanguagesDlg(CCharString& defaultName, CCharString& documentName, QWidget* parent)
    : QDialog(parent), m_defaultName(defaultName), m_documentName(documentName), m_defaults(new QListWidget(this)),
      m_documents(new QListWidget(this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_SPELL_LANGUAGES_TITLE));
    m_defaults->setObjectName(QString::number(DEFAULT_LIST_ID));
    m_documents->setObjectName(QString::number(DOCUMENT_LIST_ID));
    auto* layout = new QVBoxLayout(this);
    auto* defaultLabel = new QLabel(ResText(STRING_SPELL_DEFAULT_LANGUAGE), this);
    defaultLabel->setBuddy(m_defaults);
    auto* documentLabel = new QLabel(ResText(STRING_SPELL_DOCUMENT_LANGUAGE), this);
    documentLabel->setBuddy(m_documents);
    for (QWidget* widget : std::initializer_list<QWidget*>{defaultLabel, m_defaults, documentLabel, m_documents})
        layout->addWidget(widget);
    AddOkCancel(*this, *layout);
    FillLanguages(*m_defaults, defaultName);
    FillLanguages(*m_documents, documentName);
}

void CSpellLanguagesDlg::accept() {
    const QListWidgetItem* chosenDefault = m_defaults->currentItem();
    const QListWidgetItem* chosenDocument = m_documents->currentItem();
    m_defaultName = chosenDefault ? ToAnsi(chosenDefault->text()) : CCharString();
    m_documentName = chosenDocument ? ToAnsi(chosenDocument->text()) : CCharString();
    QDialog::accept();
}

CSpellOptionFlagsDlg::CSpellOptionFlagsDlg(unsigned options, QWidget* parent) : QDialog(parent), m_boxes() {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_SPELL_FLAGS_TITLE));
    auto* layout = new QVBoxLayout(this);
    const struct {
        unsigned text;
        int id;
        unsigned bit;
    } boxes[3] = {
        {STRING_SPELL_OPTION_REPEATED, REPEATED_ID, CProofReader::OPTION_REPEATED},
        {STRING_SPELL_OPTION_DIGITS, DIGITS_ID, CProofReader::OPTION_DIGITS},
        {STRING_SPELL_OPTION_CAPITALS, CAPITALS_ID, CProofReader::OPTION_CAPITALS},
    };
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] = new QCheckBox(ResText(boxes[i].text), this);
        m_boxes[i]->setObjectName(QString::number(boxes[i].id));
        m_boxes[i]->setChecked((options & boxes[i].bit) != 0);
        layout->addWidget(m_boxes[i]);
    }
    AddOkCancel(*this, *layout);
    m_boxes[0]->setFocus();
}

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

CLexiconInfoDlg::CLexiconInfoDlg(CSpellChecker& checker, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_LEXICON_INFO_TITLE));
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QString::number(TEXT_ID));
    text->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    CCharString description;
    checker.DescribeLexicons(description);
    if (!description.IsEmpty()) {
        text->setPlainText(FromAnsi(description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        buttons->button(QDialogButtonBox::Ok)->setFocus();
    }
}
