/*
 * Lets the user pick an entry of a topic index through two linked lists. Choose reads the file,
 * runs the dialog and hands back the target. Inside, the typed text moves the topic row, the topic
 * row fills the entry list, and the entry row decides whether OK is enabled. Topic rows follow the
 * order of the map, so a row number is also the distance from the map's beginning; sorting or
 * filtering the list on its own would break that.
 */
#include "dialogs/help/index_dlg.h"

#include "app/program_messages.h"
#include "dialogs/framework/chooser_run.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "platform/code_pages/ansi_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <iterator>
#include <utility>

CIndexDlg::CIndexDlg(CTopicIndex index, const CCharString& initial, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_index(std::move(index)), m_prefix(&GetControl<QLineEdit>(CONTROL_PREFIX)),
      m_topics(&GetControl<QListWidget>(CONTROL_TOPIC_LIST)), m_entries(&GetControl<QListWidget>(CONTROL_ENTRY_LIST)) {
    for (const auto& topic : m_index)
        m_topics->addItem(FromAnsi(topic.first));
    GetOkButton().setEnabled(false);
    QObject::connect(m_prefix, &QLineEdit::textChanged, this, [this](const QString& text) { FindTopic(text); });
    QObject::connect(m_topics, &QListWidget::currentRowChanged, this, [this](int topic) { ShowEntries(topic); });
    QObject::connect(m_entries, &QListWidget::currentRowChanged, this, [this](int entry) {
        // The row is -1 when no entry is current; testing it first avoids asking for an item that
        // does not exist.
        GetOkButton().setEnabled(entry >= 0 && !m_entries->item(entry)->text().isEmpty());
    });
    QObject::connect(m_entries, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    // Set after the connections, so that the change signal runs FindTopic and selects the matching
    // topic at once.
    if (!initial.IsEmpty())
        m_prefix->setText(FromAnsi(initial));
    m_prefix->setFocus();
}

// The first match in row order wins, and an empty text matches row 0. Without a match the current
// topic and its entries stay as they are.
void CIndexDlg::FindTopic(const QString& start) {
    for (int row = 0; row < m_topics->count(); ++row)
        if (m_topics->item(row)->text().startsWith(start, Qt::CaseInsensitive)) {
            // A row already current gives no signal: its entries are shown here.
            if (m_topics->currentRow() == row)
                ShowEntries(row);
            else
                m_topics->setCurrentRow(row);
            return;
        }
}

void CIndexDlg::ShowEntries(int topic) {
    m_entries->clear();
    GetOkButton().setEnabled(false);
    if (topic < 0 || topic >= static_cast<int>(m_index.size()))
        return;
    for (const CTopicEntry& entry : std::next(m_index.begin(), topic)->second)
        m_entries->addItem(FromAnsi(entry.name));
}

const std::vector<CTopicEntry>* CIndexDlg::ChosenTopic() const {
    const int topic = m_topics->currentRow();
    if (topic < 0 || topic >= static_cast<int>(m_index.size()))
        return nullptr;
    return &std::next(m_index.begin(), topic)->second;
}

void CIndexDlg::accept() {
    // Emptied first, so that accepting without a current entry leaves an empty target.
    m_target.Empty();
    const std::vector<CTopicEntry>* topic = ChosenTopic();
    const int entry = m_entries->currentRow();
    if (topic && entry >= 0 && entry < static_cast<int>(topic->size()))
        m_target = (*topic)[static_cast<size_t>(entry)].target;
    CDescribedDlg::accept();
}

// The caller's target is written only after OK; a missing file or a cancel leaves it untouched.
bool CIndexDlg::Choose(const CPathName& path, const CCharString& initial, CCharString& target) {
    CTopicIndex index;
    if (!ReadTopicIndex(path, index)) {
        ShowMessage(MSG_WARNING, MSG_INDEX_FILE_MISSING, path.GetOsText().GetString());
        return false;
    }
    QWidget* owner = QApplication::activeWindow();
    CIndexDlg dialog(std::move(index), initial, owner);
    if (!RunChooser(dialog, owner))
        return false;
    target = dialog.GetTarget();
    return true;
}
