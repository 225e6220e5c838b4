#pragma once

#include "foundation/char_string.h"

#include <vector>

class CDocumentHost;
class CWorkspaceReader;
struct CSavedEditPosition;

// The position texts of one window of a saved workspace, read back while its view's editor is made: the top of the
// window first, then the caret and, when the window had a selection, the selection's other end.
class CWorkspaceRestoreList {
public:
    CWorkspaceRestoreList(CDocumentHost* host, std::vector<CCharString> texts)
        : m_host(host), m_texts(std::move(texts)) {}
    // The position texts of the workspace's current window entry, from its first position number to its last.
    static CWorkspaceRestoreList FromWorkspace(CDocumentHost* host, CWorkspaceReader& workspace);

    // The top-of-window position; empty without entries.
    CCharString First() const;
    // Where the caret's entries begin.
    static int StartIndex() { return 1; }
    // Entry `index` (the index then moves on); empty beyond the list.
    CCharString Next(int& index) const;
    int GetCount() const { return static_cast<int>(m_texts.size()); }
    // The caret and the selection's other end as the editor takes them.
    CSavedEditPosition ToSavedPosition() const;

private:
    CDocumentHost* m_host;
    std::vector<CCharString> m_texts;
};
