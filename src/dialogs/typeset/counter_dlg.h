#pragma once

#include "typeset/counter_list.h"

#include <QDialog>
#include <vector>

class CPreamble;
class CSpinEdit;
class QLabel;
class QListWidget;

// The counters a document's typesetting starts from: the first page and section directly, the others in the counter
// list. OK writes them into the preamble text behind their marker line and keeps the list in preamble slot 7.
class CCounterDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6311, FIRST_ID = 6035, SECOND_ID = 6036, LIST_BUTTON_ID = 6064 };
    enum : int { LIST_SLOT = 7, MAXIMUM = 1000 };

    CCounterDlg(CPreamble& preamble, QWidget* parent);

    // Runs the dialog over the active window; true for OK, when the preamble holds the counters.
    static bool Edit(CPreamble& preamble);
    // The texts of the string resources the counters are written with.
    static CounterTexts Texts();

    void accept() override;

private:
    void EditList();

    CPreamble& m_preamble;
    std::vector<CounterEntry> m_entries;
    QLabel* m_firstLabel;
    QLabel* m_secondLabel;
    CSpinEdit* m_first;
    CSpinEdit* m_second;
};

// The counters beyond the first two with their starting numbers: the given ones, the standard counters and those the
// preamble text defines; a change of the number edits the selected counter.
class CCounterListDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6350, LIST_ID = 6061, VALUE_ID = 6035 };

    CCounterListDlg(const std::vector<CounterEntry>& entries, const std::string& preamble, QWidget* parent);

    const std::vector<CounterEntry>& GetEntries() const { return m_entries; }

private:
    void ShowSelected();
    void TakeValue();
    static QString LineOf(const CounterEntry& entry);

    std::vector<CounterEntry> m_entries;
    QListWidget* m_list;
    CSpinEdit* m_value;
};
