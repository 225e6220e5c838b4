/*
 * Manages a list of named entries with two items each, working directly on the caller's list
 * object. Add, Edit and Delete change that list and its view at once, so accept has only to save,
 * while reject must load the saved list to undo them. Entries are looked up by the selected name,
 * and the rows have to keep the order of m_lists because Add computes a row from it. The two
 * subclasses supply the list, the title and the entry editor.
 */
#include "dialogs/objects/list_manager_dlg.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/list_entry_dlg.h"
#include "dialogs/objects/request_panel_parts.h"
#include "foundation/list_settings.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

CListManagerDlg::CListManagerDlg(CListSettings& list, const CCharString& selected, int templateId, unsigned title,
                                 QWidget* parent)
    : QDialog(parent), m_list(list), m_names(Identified(new QListWidget(this), CONTROL_LIST)),
      m_first(Identified(new QLabel(this), CONTROL_FIRST)), m_second(Identified(new QLabel(this), CONTROL_SECOND)) {
    setObjectName(QString::number(templateId));
    setWindowTitle(ResText(title));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_names, 0, 0, 4, 1);
    const struct {
        unsigned text;
        int id;
        void (CListManagerDlg::*act)();
    } buttons[] = {{STRING_LIST_ADD, CONTROL_ADD, &CListManagerDlg::Add},
                   {STRING_LIST_EDIT, CONTROL_EDIT, &CListManagerDlg::Edit},
                   {STRING_LIST_DELETE, CONTROL_DELETE, &CListManagerDlg::Delete}};
    int row = 0;
    for (const auto& b : buttons) {
        auto* button = Identified(new QPushButton(ResText(b.text), this), b.id);
        grid->addWidget(button, row++, 1);
        // The member pointer is copied into the lambda, because the table is gone by the time a
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, act = b.act] { (this->*act)(); });
    }
    grid->addWidget(m_first, 4, 0, 1, 2);
    grid->addWidget(m_second, 5, 0, 1, 2);
    grid->addWidget(AddOkCancelButtons(*this), 6, 0, 1, 2);
    // Rows are filled in the order of m_lists, on which the row computed in Add relies.
    for (const auto& entry : m_list.m_lists)
        m_names->addItem(FromAnsi(entry.first));
    const QList<QListWidgetItem*> found =
        m_names->findItems(FromAnsi(selected), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A name that is not found falls back to the first row.
    m_names->setCurrentRow(found.isEmpty() ? 0 : m_names->row(found.front()));
    // Connected after the first row is chosen, so the labels are filled by a direct call below.
    connect(m_names, &QListWidget::currentRowChanged, this, [this] { ShowSelection(); });
    connect(m_names, &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
    ShowSelection();
}

CCharString CListManagerDlg::GetSelected() const {
    const QListWidgetItem* item = m_names->currentItem();
    // The current item can be without selection, so both are tested; otherwise Edit and Delete
    // would act on a line that is not highlighted.
    return item && item->isSelected() ? ToAnsi(item->text()) : CCharString();
}

void CListManagerDlg::ShowSelection() {
    const auto entry = m_list.m_lists.find(GetSelected());
    const bool found = entry != m_list.m_lists.end();
    // An entry may hold fewer than two items; a missing one shows as an empty label.
    m_first->setText(found && !entry->second.empty() ? FromAnsi(entry->second[0]) : QString());
    m_second->setText(found && entry->second.size() > 1 ? FromAnsi(entry->second[1]) : QString());
}

void CListManagerDlg::Add() {
    CListEntryInput entry;
    // A name the list holds already is passed over.
    if (!EditEntry(entry) || entry.name.IsEmpty() || m_list.m_lists.count(entry.name) != 0)
        return;
    // Remembered by name and not by row, as the insertion below can shift the rows.
    const CCharString selected = GetSelected();
    m_list.m_lists[entry.name] = {entry.first, entry.second};
    // The lines follow the list's order; the same entry stays selected, or the new one when none was.
    const auto at = m_list.m_lists.find(entry.name);
    // The distance from the start is the row: an entry that comes second in the list gives 1 and
    // goes in at row 1.
    const int row = static_cast<int>(std::distance(m_list.m_lists.begin(), at));
    m_names->insertItem(row, FromAnsi(entry.name));
    const CCharString shown = selected.IsEmpty() ? entry.name : selected;
    // The row is looked up after the insertion. An entry selected at row 1 is found at row 2 when
    // the new one went in above it.
    m_names->setCurrentRow(static_cast<int>(std::distance(m_list.m_lists.begin(), m_list.m_lists.find(shown))));
    ShowSelection();
}

void CListManagerDlg::Edit() {
    const auto found = m_list.m_lists.find(GetSelected());
    if (found == m_list.m_lists.end())
        return;
    CListEntryInput entry;
    entry.name = found->first;
    // The name is the entry's key, so it stays fixed and neither the key nor the order of the rows
    // changes.
    entry.nameFixed = true;
    entry.first = found->second.empty() ? CCharString() : found->second[0];
    entry.second = found->second.size() > 1 ? found->second[1] : CCharString();
    if (!EditEntry(entry))
        return;
    // Both items are replaced, so an entry that had fewer than two has two from here on.
    found->second = {entry.first, entry.second};
    ShowSelection();
}

void CListManagerDlg::Delete() {
    // Read before the line is taken out, since that can change the current row.
    const int row = m_names->currentRow();
    const auto found = m_list.m_lists.find(GetSelected());
    if (found == m_list.m_lists.end())
        return;
    m_list.m_lists.erase(found);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_names->takeItem(row);
    // The line that moved up is selected next: after row 2 of five it is row 2 again. After the
    // last, row 4, four lines are left and row 3 is taken.
    if (m_names->count() > 0)
        m_names->setCurrentRow(row < m_names->count() ? row : m_names->count() - 1);
    ShowSelection();
}

void CListManagerDlg::accept() {
    // Without a settings store the changes stay in the list in memory but are not saved.
    if (g_Settings)
        SaveListSettings(m_list, *g_Settings);
    QDialog::accept();
}

// Qt also comes here for Esc and for closing the window, so these drop the changes just as Cancel
// does.
void CListManagerDlg::reject() {
    if (g_Settings)
        LoadListSettings(m_list, *g_Settings);
    QDialog::reject();
}

CProgramListDlg::CProgramListDlg(const CCharString& selected, QWidget* parent)
    : CListManagerDlg(GetProgramList(), selected, TEMPLATE_ID, STRING_PROGRAM_LIST_TITLE, parent) {}

bool CProgramListDlg::EditEntry(CListEntryInput& entry) {
    CProgramEntryDlg dialog(entry, this);
    return RunModal(dialog) == QDialog::Accepted;
}

CLocationListDlg::CLocationListDlg(const CCharString& selected, QWidget* parent)
    : CListManagerDlg(GetLocationList(), selected, TEMPLATE_ID, STRING_LOCATION_LIST_TITLE, parent) {}

bool CLocationListDlg::EditEntry(CListEntryInput& entry) {
    CLocationEntryDlg dialog(entry, this);
    return RunModal(dialog) == QDialog::Accepted;
}
