#pragma once

#include "dialogs/help/topic_index.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

// The topic index: a topic picked from the list, or found by the start of its name typed above it, shows its
// entries; OK (or a double click on an entry) gives the chosen entry's target.
class CIndexDlg : public QDialog {
public:
    enum : int { PREFIX_EDIT_ID = 6035, TOPIC_LIST_ID = 6061, ENTRY_LIST_ID = 6062 };

    CIndexDlg(CTopicIndex index, const CCharString& initial, QWidget* parent = nullptr);

    QLineEdit& GetPrefixEdit() { return *m_prefix; }
    QListWidget& GetTopics() { return *m_topics; }
    QListWidget& GetEntries() { return *m_entries; }
    QPushButton& GetOkButton() { return *m_ok; }
    // The chosen entry's target after OK; empty when no entry was chosen.
    const CCharString& GetTarget() const { return m_target; }

    void accept() override;

    // Reads the index file and runs the dialog over the active window; a missing file is reported and cancels.
    static bool Choose(const CPathName& path, const CCharString& initial, CCharString& target);

private:
    void FindTopic(const QString& start);
    void ShowEntries(int topic);
    const std::vector<CTopicEntry>* ChosenTopic() const;

    CTopicIndex m_index;
    QLineEdit* m_prefix;
    QListWidget* m_topics;
    QListWidget* m_entries;
    QPushButton* m_ok;
    CCharString m_target;
};
