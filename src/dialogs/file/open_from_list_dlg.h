#pragma once

#include "dialog_tables/file/open_from_list_dlg.h"

#include "dialogs/framework/described_dlg.h"
#include "foundation/char_string.h"

#include <vector>

class QComboBox;

// A document location typed or picked from the remembered ones, newest first. OK with a new location puts it first
// and writes the list back, at most the largest count of entries.
class COpenFromListDlg : public CDescribedDlg, public COpenFromListDlgTable {
public:
    explicit COpenFromListDlg(QWidget* parent = nullptr);

    QComboBox& GetCombo() { return *m_combo; }
    // The location chosen on OK, without surrounding blanks.
    const CCharString& GetLocation() const { return m_location; }

    void accept() override;

    // Runs the dialog over the active window; the location chosen on OK.
    static bool Choose(CCharString& location);

private:
    void UpdateOkButton();
    // The remembered locations from the settings, at most the largest count of them.
    void ReadLocations();
    void WriteLocations(const std::vector<CCharString>& locations);

    QComboBox* m_combo;
    CCharString m_location;
    int m_maxCount = 1;
    // The highest index of a location stored when the list was read: those beyond the written ones go.
    int m_highestStored = 0;
};
