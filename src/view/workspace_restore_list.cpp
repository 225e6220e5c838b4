#include "view/workspace_restore_list.h"

#include "editing/saved_edit_position.h"

CCharString CWorkspaceRestoreList::First() const {
    return m_texts.empty() ? CCharString() : m_texts.front();
}

CCharString CWorkspaceRestoreList::Next(int& index) const {
    if (index < 0 || index >= GetCount())
        return CCharString();
    return m_texts[index++];
}

CSavedEditPosition CWorkspaceRestoreList::ToSavedPosition() const {
    CSavedEditPosition saved;
    int index = StartIndex();
    saved.caretPath = Next(index);
    saved.otherPath = Next(index);
    saved.host = m_host;
    return saved;
}
