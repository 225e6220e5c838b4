#include "dialogs/help/index_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/framework/chooser_run.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <iterator>
#include <utility>

CIndexDlg::CIndexDlg(CTopicIndex index, const CCharString& initial, QWidget* parent)
    : QDialog(parent), m_index(std::move(index)), m_prefix(new QLineEdit(this)), m_topics(new QListWidget(this)),
      m_entries(new QListWidget(this)) {
    setWindowTitle(ResText(STRING_INDEX_TITLE));
    m_prefix->setObjectName(QString::number(PREFIX_EDIT_ID));
    m_topics->setObjectName(QString::number(TOPIC_LIST_ID));
    m_entries->setObjectName(QString::number(ENTRY_LIST_ID));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QGridLayout(this);
    const std::pair<unsigned, QWidget*> labelled[] = {{STRING_INDEX_PREFIX_LABEL, m_prefix},
                                                      {STRING_INDEX_TOPICS_LABEL, m_topics},
                                                      {STRING_INDEX_ENTRIES_LABEL, m_entries}};
    int row = 0;
    for (const auto& [text, control] : labelled) {
        auto* label = new QLabel(ResText(text), this);
        label->setBuddy(control);
        layout->addWidget(label, row, 0);
        layout->addWidget(control, row + 1, 0);
        row += 2;
    }
    layout->addWidget(buttons, row, 0);
    for (const auto& topic : m_index)
        m_topics->addItem(FromAnsi(topic.first));
    m_ok->setEnabled(false);
    QObject::connect(m_prefix, &QLineEdit::textChanged, this, [this](const QString& text) { FindTopic(text); });
    QObject::connect(m_topics, &QListWidget::currentRowChanged, this, [this](int topic) { ShowEntries(topic); });
    QObject::connect(m_entries, &QListWidget::currentRowChanged, this,
                     [this](int entry) { m_ok->setEnabled(entry >= 0 && !m_entries->item(entry)->text().isEmpty()); });
    QObject::connect(m_entries, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    if (!initial.IsEmpty())
        m_prefix->setText(FromAnsi(initial));
    m_prefix->setFocus();
}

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
    m_ok->setEnabled(false);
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
    m_target.Empty();
    const std::vector<CTopicEntry>* topic = ChosenTopic();
    const int entry = m_entries->currentRow();
    if (topic && entry >= 0 && entry < static_cast<int>(topic->size()))
        m_target = (*topic)[static_cast<size_t>(entry)].target;
    QDialog::accept();
}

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
