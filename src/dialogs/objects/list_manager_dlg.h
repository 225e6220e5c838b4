#pragma once

#include "app/program_lists.h"
#include "foundation/char_string.h"

#include <QDialog>

class CListSettings;
class QLabel;
class QListWidget;

// The manager of one of the external calls' lists: its names, the selected entry's two items, and Add, Edit and
// Delete through the entry editor. OK saves the list in the settings; Cancel reloads it from them, dropping every
// change made here.
class CListManagerDlg : public QDialog {
public:
    enum : int {
        CONTROL_LIST = 6061,
        CONTROL_FIRST = 6011,
        CONTROL_SECOND = 6012,
        CONTROL_ADD = 6064,
        CONTROL_EDIT = 6065,
        CONTROL_DELETE = 6066,
    };

    CListManagerDlg(CListSettings& list, const CCharString& selected, int templateId, unsigned title, QWidget* parent);

    QListWidget& GetList() { return *m_names; }
    // The name selected, empty for none.
    CCharString GetSelected() const;
    void Add();
    void Edit();
    void Delete();

    void accept() override;
    void reject() override;

protected:
    // Runs the list's entry editor over this dialog; true for OK.
    virtual bool EditEntry(CListEntryInput& entry) = 0;

private:
    void ShowSelection();

    CListSettings& m_list;
    QListWidget* m_names;
    QLabel* m_first;
    QLabel* m_second;
};

class CProgramListDlg : public CListManagerDlg {
public:
    enum : int { TEMPLATE_ID = 6423 };
    CProgramListDlg(const CCharString& selected, QWidget* parent);

protected:
    bool EditEntry(CListEntryInput& entry) override;
};

class CLocationListDlg : public CListManagerDlg {
public:
    enum : int { TEMPLATE_ID = 6421 };
    CLocationListDlg(const CCharString& selected, QWidget* parent);

protected:
    bool EditEntry(CListEntryInput& entry) override;
};
