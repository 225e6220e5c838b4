#pragma once

#include <QDialog>

class CProofingSession;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The word dialog of a spell check: the word the reader reported, its suggestions and a replacement to type or
// choose. It ends with the proofing action: 1 change all, 2 change, 3 ignore all, 4 ignore, 5 add, 0 for Cancel.
class CSpellWordDlg : public QDialog {
public:
    enum : int {
        TEMPLATE_ID = 6298,
        WORD_LABEL_ID = 6011,
        REPLACEMENT_EDIT_ID = 6035,
        SUGGESTIONS_ID = 6061,
        CHANGE_ALL_ID = 6064,
        CHANGE_ID = 6065,
        IGNORE_ALL_ID = 6066,
        IGNORE_ID = 6067,
        ADD_ID = 6068,
    };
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
