#pragma once

#include "dialog_tables/help/index_dlg.h"

#include "dialogs/framework/described_dlg.h"
#include "dialogs/help/topic_index.h"

class QLineEdit;
class QListWidget;

// The topic index: a topic picked from the list, or found by the start of its name typed above it, shows its
// entries; OK (or a double click on an entry) gives the chosen entry's target.
class CIndexDlg : public CDescribedDlg, public CIndexDlgTable {
public:
    CIndexDlg(CTopicIndex index, const CCharString& initial, QWidget* parent = nullptr);

    QLineEdit& GetPrefixEdit() { return *m_prefix; }
    QListWidget& GetTopics() { return *m_topics; }
    QListWidget& GetEntries() { return *m_entries; }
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
    CCharString m_target;
};
