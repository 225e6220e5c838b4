/*
 * Edits the numbers of a document's counters, which live partly in the preamble text and partly in
 * a list slot. The main dialog shows the first two entries in its own fields, and a second dialog
 * handles those from index 2 on. That dialog edits a copy, which replaces the main dialog's
 * entries on its OK; the preamble itself is written only when the main dialog is accepted. Both
 * dialogs therefore rely on the first two entries keeping their places.
 */
#include "dialogs/typeset/counter_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/typeset/preamble_dlg.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"
#include "storage/preamble.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace {

enum : int { kCounterDigits = 4 };
// The standard names are read from this many consecutive string ids.
constexpr unsigned kStandardCounters = 10;

// A counter's number field: 0 to 1000, at most four digits.
void SetUpCounterEdit(CSpinEdit& edit, int id, int value) {
    edit.setObjectName(QString::number(id));
    edit.setMaxLength(kCounterDigits);
    edit.SetValues(0, CCounterDlg::MAXIMUM, value, false, 0, UNIT_TWIPS);
}

// The field's number; false for a text that is none in range.
bool CounterValueOf(CSpinEdit& edit, int32_t& value) {
    CCharString text;
    // On failure the caller's value is left as it was. The conversion below runs only on text that
    // has passed validation.
    if (!edit.Validate() || !edit.GetValueText(text, 0))
        return false;
    value = std::atoi(text.GetString());
    return true;
}

// A missing slot reads as an empty text, so callers treat it the same as an empty list.
std::string SlotTextOf(const CPreamble& preamble, int slot) {
    CCharString text;
    if (!preamble.GetSlotString(slot, text))
        return {};
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

} // namespace

CounterTexts CCounterDlg::Texts() {
    return {ResString(STRING_COUNTER_FIRST).GetString(), ResString(STRING_COUNTER_LATER).GetString(),
            ResString(STRING_COUNTER_MARKER).GetString(), ResString(STRING_COUNTER_LINE).GetString()};
}

CCounterDlg::CCounterDlg(CPreamble& preamble, QWidget* parent)
    : QDialog(parent), m_preamble(preamble), m_firstLabel(new QLabel(ResText(STRING_COUNTER_FIRST_LABEL), this)),
      m_secondLabel(new QLabel(ResText(STRING_COUNTER_SECOND_LABEL), this)), m_first(new CSpinEdit(this)),
      m_second(new CSpinEdit(this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_COUNTERS_TITLE));
    const std::string list = SlotTextOf(preamble, LIST_SLOT);
    // Entries 0 and 1 are indexed without a size check below, so ReadCounterList has to return at
    // least two entries even for an empty list.
    m_entries = ReadCounterList(list, Texts());
    SetUpCounterEdit(*m_second, SECOND_ID, m_entries[1].number);
    // With nothing stored the first field starts at 1, whatever number entry 0 holds.
    SetUpCounterEdit(*m_first, FIRST_ID, list.empty() ? 1 : m_entries[0].number);
    m_firstLabel->setObjectName("6174");
    m_secondLabel->setObjectName("6175");
    m_firstLabel->setBuddy(m_first);
    m_secondLabel->setBuddy(m_second);
    auto* more = new QPushButton(ResText(STRING_BUTTON_OTHER_COUNTERS), this);
    more->setObjectName(QString::number(LIST_BUTTON_ID));
    more->setAutoDefault(false);
    QObject::connect(more, &QPushButton::clicked, this, [this] { EditList(); });
    auto* grid = new QGridLayout;
    grid->addWidget(m_firstLabel, 0, 0);
    grid->addWidget(m_first, 0, 1);
    grid->addWidget(m_secondLabel, 1, 0);
    grid->addWidget(m_second, 1, 1);
    grid->setColumnMinimumWidth(2, CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    grid->addWidget(more, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(AddOkCancelButtons(*this));
    m_first->setFocus();
    m_first->selectAll();
}

// Changes from the list dialog are only held in m_entries here; cancelling the main dialog
// afterwards drops them.
void CCounterDlg::EditList() {
    CCounterListDlg dialog(m_entries, PreambleTextOf(m_preamble), this);
    if (RunModal(dialog) == QDialog::Accepted)
        m_entries = dialog.GetEntries();
}

// Both fields are read before anything is written, so a bad second number leaves the preamble
// unchanged. The field at fault is reported and the dialog stays open.
void CCounterDlg::accept() {
    int32_t first = 0;
    int32_t second = 0;
    if (!CounterValueOf(*m_first, first)) {
        m_first->ReportInvalid(this, m_firstLabel);
        return;
    }
    if (!CounterValueOf(*m_second, second)) {
        m_second->ReportInvalid(this, m_secondLabel);
        return;
    }
    // The two field values are passed separately because m_entries still holds the numbers entries
    // 0 and 1 had when they were read.
    const CounterWrite write = WriteCounters(PreambleTextOf(m_preamble), m_entries, first, second, Texts());
    SetPreambleText(m_preamble, write.preamble);
    // The slot is written only if its text differs from what is stored.
    if (write.list != SlotTextOf(m_preamble, LIST_SLOT))
        m_preamble.SetSlot(LIST_SLOT, write.list.data(), static_cast<int>(write.list.size()), CPreamble::TYPE_RAW);
    QDialog::accept();
}

bool CCounterDlg::Edit(CPreamble& preamble) {
    QWidget* owner = QApplication::activeWindow();
    CCounterDlg dialog(preamble, owner);
    const bool accepted = RunModal(dialog) == QDialog::Accepted;
    if (owner)
        owner->activateWindow();
    return accepted;
}

CCounterListDlg::CCounterListDlg(const std::vector<CounterEntry>& entries, const std::string& preamble, QWidget* parent)
    : QDialog(parent), m_entries(entries), m_list(new QListWidget(this)), m_value(new CSpinEdit(this)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_COUNTER_LIST_TITLE));
    // Appends a name that is not yet present, with the number 1. The search covers entries 0 and 1
    // too, so the main dialog's counters are not repeated in the list, and a counter already set
    // to 5 keeps its 5. The comparison is case-sensitive.
    const auto add = [this](const std::string& name) {
        const bool present = std::any_of(m_entries.begin(), m_entries.end(),
                                         [&](const CounterEntry& entry) { return entry.name == name; });
        if (!present)
            m_entries.push_back({name, 1});
    };
    for (unsigned id = STRING_COUNTER_STANDARD_FIRST; id < unsigned{STRING_COUNTER_STANDARD_FIRST} + kStandardCounters;
         ++id)
        add(ResString(id).GetString());
    for (const std::string& name : DefinedCounters(preamble, ResString(STRING_COUNTER_DEFINE).GetString(),
                                                   ResString(STRING_COUNTER_DEFINE_TITLED).GetString()))
        add(name);
    m_list->setObjectName(QString::number(LIST_ID));
    // Row r of the widget stands for entry r + 2, so row 3 is entry 5. ShowSelected and TakeValue
    // count on this, so the rows must not be sorted or the entries reordered.
    for (size_t i = 2; i < m_entries.size(); ++i)
        m_list->addItem(LineOf(m_entries[i]));
    SetUpCounterEdit(*m_value, VALUE_ID, 1);
    auto* label = new QLabel(ResText(STRING_COUNTER_VALUE_LABEL), this);
    label->setBuddy(m_value);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_value);
    row->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(row);
    layout->addWidget(AddOkCancelButtons(*this));
    QObject::connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    QObject::connect(m_value, &QLineEdit::textChanged, this, [this] { TakeValue(); });
    // Done after the connections, so that selecting the first row loads its number into the edit
    // through ShowSelected.
    m_list->setCurrentRow(0);
    m_list->setFocus();
}

QString CCounterListDlg::LineOf(const CounterEntry& entry) {
    return QString::fromUtf8(entry.name) + "\t" + QString::number(entry.number);
}

void CCounterListDlg::ShowSelected() {
    const int row = m_list->currentRow();
    if (row >= 0 && static_cast<size_t>(row) + 2 < m_entries.size())
        m_value->SetValue(m_entries[static_cast<size_t>(row) + 2].number, true, UNIT_TWIPS);
}

// Runs on each change of the text and stores the number at once, so typing 25 stores 2 and then
// 25. Text that is not a number in range is ignored, and the entry keeps its last good number.
void CCounterListDlg::TakeValue() {
    const int row = m_list->currentRow();
    int32_t value = 0;
    if (row < 0 || static_cast<size_t>(row) + 2 >= m_entries.size() || !CounterValueOf(*m_value, value))
        return;
    CounterEntry& entry = m_entries[static_cast<size_t>(row) + 2];
    // Loading a number in ShowSelected can change the text and lead back here; the number is then
    // equal and the row is not rewritten.
    if (entry.number == value)
        return;
    entry.number = value;
    m_list->item(row)->setText(LineOf(entry));
}
