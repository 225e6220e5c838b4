#pragma once

#include "foundation/char_string.h"

#include <QDialog>
#include <map>
#include <vector>

class CTypesetProgram;
class CTypesetProgramList;
class QLineEdit;
class QPushButton;

// The choices of one program entry: one edit control per field (and per item of a two-item field), Browse for the
// program file and the second path, and Restore of the entry's default text. OK writes the fields into the edited
// entry, into another entry of the list that has the new title, or into a new entry, which becomes current.
// Controls are found by their item ids as object names.
class CTypesetChoicesDlg : public QDialog {
public:
    enum : int {
        TITLE_ID = 6035,
        PROGRAM_ID = 6036,
        SECOND_PATH_ID = 6037,
        INDEX_ARGUMENTS_ID = 6016,
        BROWSE_PROGRAM_ID = 6064,
        BROWSE_SECOND_ID = 6065,
        RESTORE_ID = 6066,
    };

    // Edits the list's current entry (none when the list is empty); the list stays the caller's.
    CTypesetChoicesDlg(CTypesetProgramList& list, QWidget* parent = nullptr);

    // Whether a control was edited (or the entry restored) while the dialog ran.
    bool IsChanged() const { return m_changed; }
    QLineEdit* GetEdit(int controlId) const;
    QPushButton* GetButton(int controlId) const;
    // Runs the dialog modally through the modal seam; its result.
    int DoModal();

    void accept() override;

    // Restore and Browse, as their buttons do.
    void Restore();
    void Browse(int buttonId);

private:
    // Where a control's text comes from: a field and its item.
    struct ControlPlace {
        int control;
        int field;
        int item;
        unsigned label;
    };
    static const std::vector<ControlPlace>& PlacesOf(int kind);

    void FillControls();
    // The stored text of every field, from the controls (fields without a control are empty).
    std::vector<CCharString> ReadFields() const;
    CCharString ControlText(int controlId) const;
    CCharString BrowseStartFolder(int buttonId) const;

    CTypesetProgramList& m_list;
    CTypesetProgram* m_edited;
    CCharString m_defaultText;
    std::map<int, QLineEdit*> m_edits;
    std::map<int, QPushButton*> m_buttons;
    bool m_changed = false;
    bool m_filling = false;
};
