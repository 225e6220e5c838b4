#pragma once

#include "dialogs/framework/dlg_view.h"
#include "foundation/command_message.h"
#include "view/object_dialog_records.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// An index entry's three levels of index text, each with an optional appearance of its own in panes 0 to 2, and its
// page-number format or a cross reference in pane 3. Insert sends an entry and keeps the panel open for the next;
// OK sends and closes. An edited entry can only be answered by OK.
class CIndexEntryPanel : public CDlgView {
public:
    enum : int {
        TEMPLATE_ID = 6309,
        PANE_KIND = 503,
        PANE_COUNT = 4,
        PANE_CROSS_REFERENCE = 3,
        CONTROL_OK = 1,
        CONTROL_CANCEL = 2,
        CONTROL_INSERT = 6064,
        CONTROL_PRIMARY = 6035,
        CONTROL_SEE_LABEL = 6015,
        CONTROL_OWN_PRIMARY = 6100,
        CONTROL_PLAIN = 6075,
        CONTROL_PAGE_NUMBER = 6078,
        CONTROL_CROSS_REFERENCE = 6079,
    };
    // The TeX button kind of an index entry.
    enum : unsigned { BUTTON_KIND = 7 };

    // Without a request the panel makes new entries.
    CIndexEntryPanel(CTesvikView& owner, const CCommandMessage* request);

    // The maker the view's request 73 and its Insert command run.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);

    // OK (close) and Insert (stay open for the next entry).
    void Send(bool close);
    QLineEdit* LevelEdit(int level) const { return m_levels[level]; }
    QCheckBox* OwnAppearance(int level) const { return m_own[level]; }
    QRadioButton* FormatButton(int format) const { return m_formats[format]; }
    QRadioButton* CrossReferenceButton() const { return m_crossReference; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* InsertButton() const { return m_insert; }

protected:
    InitResult OnInitDialog() override;

private:
    void LoadEntry();
    void ShowPageNumberMode();
    void ShowCrossReferenceMode();
    void OnLevelChanged(int level);
    void OnOwnAppearance(int level);
    bool LevelsAreValid();

    CCommandMessage m_request;
    bool m_editing;
    QLineEdit* m_levels[3] = {};
    QCheckBox* m_own[3] = {};
    QRadioButton* m_formats[3] = {};
    QRadioButton* m_pageNumber = nullptr;
    QRadioButton* m_crossReference = nullptr;
    QWidget* m_seeLabel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_insert = nullptr;
};
