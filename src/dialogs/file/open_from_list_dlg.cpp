/*
 * Lets the user type or pick a document location and keeps the remembered ones in the settings.
 * The constructor reads the stored entries into the combo box, accept() moves a new choice to the
 * front and writes the list back, and Choose() hands the location to the caller. Reading also
 * notes the highest stored index, which writing needs to delete surplus entries.
 */
#include "dialogs/file/open_from_list_dlg.h"

#include "app/program_settings.h"
#include "dialogs/framework/chooser_run.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

CSettingsKey LocationKey(int index) {
    return CSettingsKey(SECTION_DOCUMENT_LIST, CSettingsKey::NO_INDEX, KEY_DOCUMENT_LIST_LOCATION, index);
}

} // namespace

COpenFromListDlg::COpenFromListDlg(QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_combo(&GetControl<QComboBox>(CONTROL_LOCATION)) {
    m_combo->setEditable(true);
    // Typed text does not become an item by itself, so the items stay the remembered locations
    // that accept() compares with.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMinimumContentsLength(48);
    GetOkButton().setEnabled(false);
    ReadLocations();
    if (m_combo->count() > 0)
        m_combo->setCurrentIndex(0);
    QObject::connect(m_combo, &QComboBox::editTextChanged, this, [this] { UpdateOkButton(); });
    QObject::connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { UpdateOkButton(); });
    // Needed once by hand, since the first row was set before the signals were connected.
    UpdateOkButton();
    m_combo->setFocus();
}

void COpenFromListDlg::UpdateOkButton() {
    GetOkButton().setEnabled(!m_combo->currentText().isEmpty());
}

void COpenFromListDlg::ReadLocations() {
    if (!g_Settings)
        return;
    g_Settings->GetInt(SECTION_DOCUMENT_LIST_OPTIONS, KEY_DOCUMENT_LIST_OPTIONS_MAX_LOCATIONS, m_maxCount,
                       SETTINGS_LEVEL_USER_MACHINE);
    // A stored count of zero or less still keeps one location.
    m_maxCount = std::max(m_maxCount, 1);
    // The list runs from index 1 up to the first index not stored.
    CCharString value;
    // Entries over the maximum are counted though not shown: with a maximum of 2 and indices 1 to
    // 4 stored, the combo box gets two items and m_highestStored ends at 4.
    while (g_Settings->ReadValue(LocationKey(m_highestStored + 1), value, SETTINGS_LEVEL_USER_MACHINE)) {
        ++m_highestStored;
        if (!value.IsEmpty() && m_combo->count() < m_maxCount)
            m_combo->addItem(FileNameString(value));
    }
}

void COpenFromListDlg::WriteLocations(const std::vector<CCharString>& locations) {
    if (!g_Settings)
        return;
    const int written = std::min(static_cast<int>(locations.size()), m_maxCount);
    for (int i = 0; i < written; ++i)
        g_Settings->WriteValue(LocationKey(i + 1), locations[static_cast<size_t>(i)], SETTINGS_LEVEL_USER);
    // Removes the old tail, as reading goes on to the first gap: with 2 written and 4 stored,
    // indices 3 and 4 go.
    for (int i = written + 1; i <= m_highestStored; ++i)
        g_Settings->DeleteKey(LocationKey(i));
}

void COpenFromListDlg::accept() {
    CCharString text = FileNameText(m_combo->currentText());
    text.TrimLeft();
    text.TrimRight();
    // The OK button looks at the untrimmed text, so blanks alone can get here; the dialog then
    // stays open.
    if (text.IsEmpty())
        return;
    m_location = text;
    std::vector<CCharString> locations;
    for (int i = 0; i < m_combo->count(); ++i)
        locations.push_back(FileNameText(m_combo->itemText(i)));
    // A location that is already first needs no writing. Otherwise its older copy is removed
    // before it goes in front: A, B, C with C chosen becomes C, A, B.
    if (locations.empty() || locations.front() != text) {
        locations.erase(std::remove(locations.begin(), locations.end(), text), locations.end());
        locations.insert(locations.begin(), text);
        WriteLocations(locations);
    }
    CDescribedDlg::accept();
}

bool COpenFromListDlg::Choose(CCharString& location) {
    QWidget* owner = QApplication::activeWindow();
    COpenFromListDlg dialog(owner);
    if (!RunChooser(dialog, owner))
        return false;
    location = dialog.GetLocation();
    return true;
}
