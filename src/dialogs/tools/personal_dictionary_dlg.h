#pragma once

#include "dialog_tables/tools/personal_dictionary_dlg.h"

#include "dialogs/framework/described_dlg.h"

#include <string>
#include <vector>

class CSpellChecker;
class QLineEdit;
class QListWidget;
class QPushButton;

// The words of one language's personal dictionary, to look at, add and delete. The changes are collected while the
// dialog is open and made, in the order they were made, only on OK.
class CPersonalDictionaryDlg : public CDescribedDlg, public CPersonalDictionaryDlgTable {
public:
    CPersonalDictionaryDlg(CSpellChecker& checker, int language, QWidget* parent);

    // Prepares the language and runs the dialog: Accepted after OK, Rejected after Cancel and when the language
    // (its personal dictionary among its files) cannot be prepared.
    int Run();

    void accept() override;
    void reject() override;

private:
    struct Change {
        bool add;
        std::u16string word;
    };

    void FillList();
    void OnEdited();
    void OnSelected();
    void OnAdd();
    void OnDelete();
    // Puts the text into the edit without counting it as typing.
    void CopyToEdit(const QString& text);

    CSpellChecker& m_checker;
    int m_language;
    std::vector<Change> m_changes;
    bool m_typing = false;
    bool m_suppress = false;
    QLineEdit* m_edit;
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
};
