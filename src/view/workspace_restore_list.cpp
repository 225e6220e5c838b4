/*
 * Collects a window's numbered position texts and hands them out by place: 0 is the top, 1 the
 * caret, 2 the selection's other end.
 */
#include "view/workspace_restore_list.h"

#include "app/workspace_reader.h"
#include "editing/saved_edit_position.h"

CWorkspaceRestoreList CWorkspaceRestoreList::FromWorkspace(CDocumentHost* host, CWorkspaceReader& workspace) {
    std::vector<CCharString> texts;
    const int first = workspace.GetFirstPosition();
    const int last = workspace.GetLastPosition();
    // A window saved without positions has its last number one below its first, such as 5 and 4,
    // and gives an empty list.
    for (int number = first; number <= last && number > 0; ++number) {
        workspace.SetPositionNumber(number);
        texts.push_back(workspace.GetPositionText());
    }
    return CWorkspaceRestoreList(host, std::move(texts));
}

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
    saved.topPath = First();
    int index = StartIndex();
    // With two texts this moves the index to 2, so otherPath stays empty.
    saved.caretPath = Next(index);
    saved.otherPath = Next(index);
    saved.host = m_host;
    return saved;
}
