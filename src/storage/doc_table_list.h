#pragma once

#include "foundation/handle_array.h"
#include "storage/record_ref.h"
#include "storage/record_table.h"

#include <forward_list>

class CEditController;
class CRecordStore;

// The open paragraph tables of a document by handle (the list owns them; new ones are made on the current store),
// and which editor works on which table with the flags it was attached with.
class CDocTableList : public CHandleArray {
public:
    CDocTableList() = default;
    ~CDocTableList() override;

    void SetCurrentStore(CRecordStore* store) { m_store = store; }
    CRecordStore* GetCurrentStore() const { return m_store; }
    CRecordTable* Get(int handle) const { return static_cast<CRecordTable*>(Lookup(handle)); }

    // The handle of the open table of exactly that name; 0 when none.
    int FindByName(const CCharString& name) const;
    // Adds the editor's association unless it has one; true.
    bool AttachEditor(CEditController* editor, int flags, int tableHandle);
    // Removes the editor's table (deleting it) and its association; false when the editor has none.
    bool DetachEditor(CEditController* editor);
    // The editor's table handle and flags; 0 when it has none.
    int GetEditorTable(CEditController* editor, int& flags) const;
    // Whether an editor works on the table, and with which flags.
    bool FindEditorFlags(const CRecordTable* table, int& flags) const;
    bool AnyModified() const;
    void ClearAllModified();

    void CreateItem() override { m_pendingItem = m_store ? new CRecordTable(*m_store) : nullptr; }
    void DestroyItem(void* table) override { delete static_cast<CRecordTable*>(table); }

private:
    struct Association {
        CEditController* editor;
        int flags;
        int tableHandle;
    };

    CRecordStore* m_store = nullptr;
    // Newest first.
    std::forward_list<Association> m_associations;
};

// The document's paragraph handles: small integers naming record references.
class CDocHandleTable : public CHandleArray {
public:
    ~CDocHandleTable() override;
    CRecordRef* GetPtr(int handle) const { return static_cast<CRecordRef*>(Lookup(handle)); }

    void CreateItem() override { m_pendingItem = new CRecordRef(); }
    void CopyItem(void* reference) override { m_pendingItem = new CRecordRef(*static_cast<CRecordRef*>(reference)); }
    void DestroyItem(void* reference) override { delete static_cast<CRecordRef*>(reference); }
};
