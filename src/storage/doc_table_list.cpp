/*
 * Ties editors to table handles and answers which table and flags belong to an editor. Handle 0
 * means no table and also ends a walk over the handles. New associations go to the front of the
 * list and searches start there, so the latest one for an editor is found first.
 */
#include "storage/doc_table_list.h"

CDocTableList::~CDocTableList() {
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle))
        Remove(handle);
}

int CDocTableList::FindByName(const CCharString& name) const {
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle)) {
        if (Get(handle)->GetName() == name)
            return handle;
    }
    return 0;
}

bool CDocTableList::AttachEditor(CEditController* editor, int flags, int tableHandle) {
    int known = 0;
    // An editor already held with nonzero flags keeps its entry. One held with flags 0 gets a
    // second entry that hides the first: after (0, handle 3) and (2, handle 5) the lookup gives 5,
    // and one detach brings back 3.
    if (!GetEditorTable(editor, known) || known == 0)
        m_associations.push_front({editor, flags, tableHandle});
    return true;
}

bool CDocTableList::DetachEditor(CEditController* editor) {
    // The list is singly linked, so erasing needs the element before the match.
    for (auto before = m_associations.before_begin(), at = m_associations.begin(); at != m_associations.end();
         before = at++) {
        if (at->editor != editor)
            continue;
        Remove(at->tableHandle);
        m_associations.erase_after(before);
        return true;
    }
    return false;
}

int CDocTableList::GetEditorTable(CEditController* editor, int& flags) const {
    for (const Association& association : m_associations) {
        if (association.editor == editor) {
            flags = association.flags;
            return association.tableHandle;
        }
    }
    // Flags of 0 can also belong to a known editor; the returned handle tells the two apart.
    flags = 0;
    return 0;
}

bool CDocTableList::FindEditorFlags(const CRecordTable* table, int& flags) const {
    for (const Association& association : m_associations) {
        if (Get(association.tableHandle) == table) {
            flags = association.flags;
            return true;
        }
    }
    return false;
}

// Tables that no editor is associated with are not asked.
bool CDocTableList::AnyModified() const {
    for (const Association& association : m_associations) {
        const CRecordTable* table = Get(association.tableHandle);
        if (table && table->IsModified())
            return true;
    }
    return false;
}

void CDocTableList::ClearAllModified() {
    for (const Association& association : m_associations) {
        if (CRecordTable* table = Get(association.tableHandle))
            table->ClearModified();
    }
}

CDocHandleTable::~CDocHandleTable() {
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle))
        Remove(handle);
}
