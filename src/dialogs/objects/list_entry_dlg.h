#pragma once

#include "app/program_lists.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The editor of one entry of the external calls' program or location list: a name (shown, not edited, when fixed)
// and two items. OK waits for a name and a first item; a name that is no valid key name, or any text with a comma
// (the settings separate the entry's fields with commas), is refused with the focus on its field.
class CListEntryDlg : public QDialog {
public:
    enum : int {
        CONTROL_NAME_LABEL = 6001,
        CONTROL_FIXED_NAME = 6011,
        CONTROL_NAME = 6035,
        CONTROL_FIRST = 6036,
        CONTROL_SECOND = 6037,
        CONTROL_BROWSE = 6064,
    };
    // The messages of the three refusals (name, first item, second item) and the texts of the dialog.
    struct Texts {
        int templateId;
        unsigned title, firstLabel, secondLabel;
        unsigned refusals[3];
    };

    CListEntryDlg(CListEntryInput& entry, const Texts& texts, QWidget* parent);

    QLineEdit& GetName() { return *m_name; }
    QLineEdit& GetFirst() { return *m_first; }
    QLineEdit& GetSecond() { return *m_second; }
    QPushButton* OkButton() const { return m_ok; }

    void accept() override;

protected:
    // Puts the item the user chose into the first item's field.
    void SetFirst(const QString& text);
    virtual void Browse() = 0;

private:
    void UpdateOk();

    CListEntryInput& m_entry;
    const Texts& m_texts;
    QLineEdit* m_name;
    QLineEdit* m_first;
    QLineEdit* m_second;
    QPushButton* m_ok = nullptr;
};

// A program: its path, browsed for among the files, and its argument template.
class CProgramEntryDlg : public CListEntryDlg {
public:
    enum : int { TEMPLATE_ID = 6424 };
    CProgramEntryDlg(CListEntryInput& entry, QWidget* parent);
    // The opener of the registry: runs over the active window; true for OK.
    static bool Edit(CListEntryInput& entry);

protected:
    void Browse() override;
};

// A location: its folder, chosen with the folder dialog, and a file extension.
class CLocationEntryDlg : public CListEntryDlg {
public:
    enum : int { TEMPLATE_ID = 6422 };
    CLocationEntryDlg(CListEntryInput& entry, QWidget* parent);
    static bool Edit(CListEntryInput& entry);

protected:
    void Browse() override;
};
