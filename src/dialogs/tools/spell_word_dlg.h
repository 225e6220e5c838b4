#pragma once

#include "dialog_tables/tools/spell_word_dlg.h"

#include "dialogs/framework/described_dlg.h"

class CProofingSession;
class QLineEdit;
class QListWidget;
class QPushButton;

// The word dialog of a spell check: the word the reader reported, its suggestions and a replacement to type or
// choose. It ends with the proofing action: 1 change all, 2 change, 3 ignore all, 4 ignore, 5 add, 0 for Cancel.
class CSpellWordDlg : public CDescribedDlg, public CSpellWordDlgTable {
public:
    // The longest replacement that can be typed.
    enum : int { MAX_REPLACEMENT = 63 };

    CSpellWordDlg(CProofingSession& record, QWidget* parent);
    ~CSpellWordDlg() override;

    void reject() override;

private:
    void OnReplacementEdited();
    // Change or change all: a confirmed replacement ends the dialog with the action.
    void ChangeWith(int action);

    CProofingSession& m_record;
    QLineEdit* m_replacement;
    QListWidget* m_suggestions;
    QPushButton* m_changeAll;
    QPushButton* m_change;
    QPushButton* m_ignore;
};
