#pragma once

#include "dialog_tables/tools/lexicon_info_dlg.h"
#include "dialog_tables/tools/spell_languages_dlg.h"
#include "dialog_tables/tools/spell_option_flags_dlg.h"
#include "dialog_tables/tools/spell_options_dlg.h"

#include "dialogs/framework/described_dlg.h"
#include "foundation/char_string.h"
#include "view/view_dialog_keys.h"

class CTesvikView;
class QCheckBox;
class QListWidget;

// The spelling options dialog shown before a check without a selection: whether the whole document is checked
// (the choice is kept for the life of the program), and the ways to the languages, the personal dictionary, the
// check options and the lexicons' descriptions. OK sets the choice's scope: 1 the whole document, 2 from the caret.
class CSpellOptionsDlg : public CDescribedDlg, public CSpellOptionsDlgTable {
public:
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
};

// The default language and the document's language, chosen from the installed ones by name.
class CSpellLanguagesDlg : public CDescribedDlg, public CSpellLanguagesDlgTable {
public:
    CSpellLanguagesDlg(CCharString& defaultName, CCharString& documentName, QWidget* parent);
    void accept() override;

private:
    CCharString& m_defaultName;
    CCharString& m_documentName;
    QListWidget* m_defaults;
    QListWidget* m_documents;
};

// The check options that have boxes: repeated words, words with digits, words that begin with a capital.
class CSpellOptionFlagsDlg : public CDescribedDlg, public CSpellOptionFlagsDlgTable {
public:
    CSpellOptionFlagsDlg(unsigned options, QWidget* parent);
    // Exactly the bits whose boxes are set.
    unsigned GetOptions() const;

private:
    QCheckBox* m_boxes[3];
};

// Every user lexicon's name and description.
class CLexiconInfoDlg : public CDescribedDlg, public CLexiconInfoDlgTable {
public:
    CLexiconInfoDlg(CSpellChecker& checker, QWidget* parent);
};
