#pragma once

#include "dialogs/properties/doc_info_page.h"
#include "foundation/char_string.h"

class QListWidget;
class QLineEdit;
class QPushButton;

// The document's HTML link relations: one list entry per relation, its display name alone or followed by a tab and
// the link's reference. A reference is checked before it is set: its target (the part before "#") must name a file
// and hold only link-name characters.
class CLinkPage : public CDocInfoPage {
public:
    enum : int {
        LIST_ID = 6061,
        EDIT_ID = 6035,
        BROWSE_ID = 6064,
        SET_ID = 6065,
        REMOVE_ID = 6066,
    };

    CLinkPage(CTesvikDoc& document, CTesvikView* view);

    // What the controls do.
    void OnSelectionChanged();
    void OnEditChanged();
    void OnSet();
    void OnRemove();
    void OnBrowse(bool fromDoubleClick);
    void OnOK() override;

    // 0 when the reference may be set, else the message that refuses it.
    static unsigned CheckReference(const CCharString& reference);

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sets the reference on the selected entry (or, while filling, appends an entry of that display name); false,
    // after its message, when the reference is refused.
    bool SetLinkEntry(const CCharString& reference, const QString* displayName);
    bool SelectedHasReference() const;

    QListWidget* m_list = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_set = nullptr;
    QPushButton* m_remove = nullptr;
    bool m_filling = false;
    int m_filterIndex = 0;
};
