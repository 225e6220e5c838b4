#pragma once

#include "foundation/char_string.h"
#include "view/view_dialog_keys.h"

#include <QDialog>

class CTesvikView;
class QCheckBox;
class QListWidget;
class QPushButton;
class QWidget;

// The spelling options dialog shown before a check without a selection: whether the whole document is checked
// (the choice is kept for the life of the program), and the ways to the languages, the personal dictionary, the
// check options and the lexicons' descriptions. OK sets the choice's scope: 1 the whole document, 2 from the caret.
class CSpellOptionsDlg : public QDialog {
public:
    enum : int {
        TEMPLATE_ID = 6297,
        LANGUAGES_ID = 6064,
        PERSONAL_ID = 6065,
        OPTIONS_ID = 6066,
        LEXICON_INFO_ID = 6067,
        WHOLE_DOCUMENT_ID = 6100,
    };

    CSpellOptionsDlg(CSpellChecker& checker, CSpellChoice& choice, QWidget* parent);

    void accept() override;
    void reject() override;

    // Runs the dialog over the view; false on Cancel.
    static bool Choose(CTesvikView& view, CSpellChecker& checker, CSpellChoice& choice);

private:
    void OnLanguages();
    void OnPersonalDictionary();
    void OnOptions();

    CSpellChecker& m_checker;
    CSpellChoice& m_choice;
    QCheckBox* m_wholeDocument;
    QPushButton* m_cancel;
};

// The default language and the document's language, chosen from the installed ones by name.
class CSpellLanguagesDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6299, DEFAULT_LIST_ID = 6061, DOCUMENT_LIST_ID = 6062 };

    CSpellLanguagesDlg(CCharString& defaultName, CCharString& documentName, QWidget* parent);
    void accept() override;

private:
    CCharString& m_defaultName;
    CCharString& m_documentName;
    QListWidget* m_defaults;
    QListWidget* m_documents;
};

// The check options that have boxes: repeated words, words with digits, words that begin with a capital.
class CSpellOptionFlagsDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6300, REPEATED_ID = 6100, DIGITS_ID = 6101, CAPITALS_ID = 6102 };

    CSpellOptionFlagsDlg(unsigned options, QWidget* parent);
    // Exactly the bits whose boxes are set.
    unsigned GetOptions() const;

private:
    QCheckBox* m_boxes[3];
};

// Every user lexicon's name and description.
class CLexiconInfoDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6301, TEXT_ID = 6035 };

    CLexiconInfoDlg(CSpellChecker& checker, QWidget* parent);
};
