#pragma once

#include "dialog_tables/edit/apply_tag_dlg.h"

#include "dialogs/edit/tag_key_list.h"
#include "dialogs/framework/described_dlg.h"
#include "foundation/char_string.h"

#include <QListWidget>

class CTesvikView;

// The tag to apply, chosen from the list of the document's tags with their function keys; a double click acts as OK.
// The line chosen is the answer: the tag's name, perhaps followed by a tab and its key.
class CApplyTagDlg : public CDescribedDlg, public CApplyTagDlgTable {
public:
    explicit CApplyTagDlg(CTesvikView& view);

    const CCharString& GetLine() const { return m_line; }
    // The list line of the tag bound to function key n (1-12), -1 for none.
    int GetKeyLine(int key) const { return key >= 0 && key < TAG_KEY_TABLE_SIZE ? m_keys[key] : -1; }
    QListWidget& GetList() { return GetControl<QListWidget>(CONTROL_LIST); }

    void accept() override;

    static bool Choose(CTesvikView& view, CCharString& line);

private:
    CCharString m_line;
    int m_keys[TAG_KEY_TABLE_SIZE];
};
