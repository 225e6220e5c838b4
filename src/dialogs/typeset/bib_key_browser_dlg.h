#pragma once

#include "foundation/char_string.h"
#include "typeset/bib_browse_state.h"

#include <QDialog>

class CSpinEdit;
class QLabel;
class QListWidget;
class QPushButton;

// The BibTeX database browser: the entries of one database of the database folder whose type is chosen and whose
// chosen field holds the search text, seventeen to a page as the key, a tab and the field's value. OK (or a
// double-click) answers the key of the line chosen. A database that cannot be opened, or that does not read to its
// end, is reported, and the entries before the problem are listed.
class CBibKeyBrowserDlg : public QDialog {
public:
    enum : int {
        CONTROL_RESULTS = 6062,
        CONTROL_SHOW_ENTRY = 6065,
        CONTROL_OPTIONS = 6064,
        CONTROL_PAGE = 6037,
        CONTROL_PAGE_SPIN = 6207,
        CONTROL_PAGE_LABEL = 6013,
        CONTROL_SUMMARY = 6012,
        CONTROL_SEARCH = 6019,
    };
    // The search text shown in the "not found" line: at most this many characters before "..".
    enum : int { SHOWN_SEARCH_CHARS = 13 };

    CBibKeyBrowserDlg(const CCharString& name, QWidget* parent);

    // Runs the browser on the database; true for OK with a line chosen, the key given.
    static bool Browse(const CCharString& name, CCharString& key, QWidget* parent);

    const CCharString& GetKey() const { return m_key; }
    BibBrowseState& GetState() { return m_state; }
    void accept() override;

private:
    void ReadSearchSettings();
    void DescribeSearch();
    void Scan();
    void ShowPage(int page);
    void OnPageEdited();
    void OnOptions();
    void OnShowEntry();

    CCharString m_name;
    CCharString m_key;
    CPathName m_folder;
    BibBrowseState m_state;
    QListWidget* m_results;
    QPushButton* m_showEntry;
    QPushButton* m_options;
    CSpinEdit* m_page;
    QLabel* m_pageLabel;
    QLabel* m_summary;
    QLabel* m_search;
    // Set while the dialog sets the page edit itself.
    bool m_settingPage = false;
};
