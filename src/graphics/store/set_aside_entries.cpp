// Frames deleted from the document: their entries are set aside (the stored reference moved into the set-aside
// slot) while an undo may bring the frames back, so that the graphics records and a save under a new name leave
// their pictures out; a frame brought back finds its entry again under its own aliases.
#include "foundation/byte_buffer.h"
#include "graphics/store/graphics_store.h"

#include <set>
#include <string>

namespace {

bool EntryIsSetAside(const CGraphicEntry& entry) {
    return entry.GetSlot(GRAPHIC_SLOT_ASIDE) && !entry.GetSlot(GRAPHIC_SLOT_STORED);
}

// A record's reference text begins with its table's name.
std::string TableOfRecordText(const std::string& record) {
    return record.substr(0, record.find(';'));
}

} // namespace

void CGraphicsStore::FollowRecordText(const char* record, const CByteBuffer& text) {
    if (!record || !*record)
        return;
    const std::set<std::string> named = NamedAliases(text);
    const auto isNamed = [&named](const CGraphicEntry& entry) {
        return named.count(entry.fileAlias) > 0 || named.count(entry.tempAlias) > 0;
    };
    const uint32_t previous = m_mode;
    m_mode = GRAPHICS_MODE_SET_ASIDE;
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle)) {
        CGraphicEntry& entry = *GetEntry(handle);
        if (entry.record != record || !entry.GetSlot(GRAPHIC_SLOT_STORED) || isNamed(entry))
            continue;
        entry.CopySlot(GRAPHIC_SLOT_STORED, GRAPHIC_SLOT_ASIDE);
        entry.ClearSlot(GRAPHIC_SLOT_STORED);
        MarkModified();
    }
    m_mode = GRAPHICS_MODE_BRING_BACK;
    // Only a record of the frame's own table takes it over: a copy in another table (an editor's scratch copy of
    // the abstract) leaves the entry where it is.
    const std::string table = TableOfRecordText(record);
    for (const std::string& alias : named) {
        CGraphicEntry* entry = FindByAlias(alias);
        if (!entry || TableOfRecordText(entry->record) != table)
            continue;
        if (EntryIsSetAside(*entry)) {
            entry->CopySlot(GRAPHIC_SLOT_ASIDE, GRAPHIC_SLOT_STORED);
            entry->ClearSlot(GRAPHIC_SLOT_ASIDE);
        } else if (!entry->GetSlot(GRAPHIC_SLOT_STORED) || entry->record == record) {
            continue;
        }
        // A frame that moved to another record (a paragraph split, a deletion undone) takes its entry along.
        entry->record = record;
        entry->pending = false;
        MarkModified();
    }
    m_mode = previous;
}

bool CGraphicsStore::HasSetAside() const {
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle)) {
        if (EntryIsSetAside(*GetEntry(handle)))
            return true;
    }
    return false;
}

void CGraphicsStore::DropSetAside(const char* table, const CByteBuffer& unwritten) {
    const std::set<std::string> named = NamedAliases(unwritten);
    const uint32_t previous = m_mode;
    m_mode = GRAPHICS_MODE_SET_ASIDE;
    for (int handle = NextHandle(0); handle;) {
        const int next = NextHandle(handle);
        CGraphicEntry& entry = *GetEntry(handle);
        if (EntryIsSetAside(entry) && (!table || TableOfRecordText(entry.record) == table) &&
            named.count(entry.fileAlias) == 0 && named.count(entry.tempAlias) == 0) {
            // The copies made for typesetting and for the written records go with it.
            for (const int slot : {GRAPHIC_SLOT_ASIDE, GRAPHIC_SLOT_TYPESET, GRAPHIC_SLOT_WRITTEN})
                entry.ClearSlot(slot);
            if (entry.IsEmpty())
                RemoveEntry(handle);
        }
        handle = next;
    }
    m_mode = previous;
}

int CGraphicsStore::ReleaseRecord(const char* record) {
    if (!record || !*record)
        return 0;
    const bool deleted = m_queries && m_queries->RecordIsMarked(record);
    int kept = 0;
    for (int handle = NextHandle(0); handle;) {
        const int next = NextHandle(handle);
        CGraphicEntry& entry = *GetEntry(handle);
        if (entry.record == record) {
            if (deleted)
                entry.ClearSlot(GRAPHIC_SLOT_ASIDE);
            // The copies made for typesetting and for the written records go with the stored reference.
            for (const int slot : {GRAPHIC_SLOT_STORED, GRAPHIC_SLOT_TYPESET, GRAPHIC_SLOT_WRITTEN})
                entry.ClearSlot(slot);
            if (entry.IsEmpty()) {
                RemoveEntry(handle);
            } else {
                entry.record.clear();
                entry.pending = true;
                ++kept;
            }
        }
        handle = next;
    }
    if (m_currentRecord == record)
        m_currentRecord.clear();
    m_frameCopies.erase(record);
    return kept;
}
