// References moved between an entry's slots and between entries: a frame's pending replacement, a frame's block
// that names its files by alias, and the references of a record whose text is copied.
#include "foundation/byte_buffer.h"
#include "graphics/store/graphics_store.h"

#include <string>
#include <vector>

bool CGraphicsStore::CommitPending(int handle) {
    CGraphicEntry* entry = GetEntry(handle);
    if (!entry || !entry->CopySlot(GRAPHIC_SLOT_PENDING, GRAPHIC_SLOT_LIVE))
        return false;
    entry->ClearSlot(GRAPHIC_SLOT_PENDING);
    entry->ClearSlot(GRAPHIC_SLOT_ASIDE);
    MarkModified();
    return true;
}

bool CGraphicsStore::SetAsidePending(int handle) {
    CGraphicEntry* entry = GetEntry(handle);
    if (!entry || !entry->CopySlot(GRAPHIC_SLOT_LIVE, GRAPHIC_SLOT_PENDING))
        return false;
    entry->ClearSlot(GRAPHIC_SLOT_LIVE);
    MarkModified();
    return true;
}

int CGraphicsStore::CopyIntoNewEntry(int handle, int from, int to) {
    const CGraphicEntry* model = GetEntry(handle);
    if (!model || from < 0 || !model->GetSlot(from))
        return 0;
    const bool modified = m_modified;
    const int made =
        NewEntryForHandle(handle, static_cast<uint32_t>(from) << 16 | static_cast<uint32_t>(to), "", "", "", true);
    m_modified = modified;
    return made;
}

int CGraphicsStore::DuplicateRef(int handle, uint32_t word) {
    const int slot = TargetSlot(word);
    return CopyIntoNewEntry(handle, slot, slot);
}

int CGraphicsStore::AddByAlias(const std::string& fileAlias, uint32_t fileStates, const std::string& tempAlias,
                               uint32_t tempStates, uint32_t word) {
    CGraphicEntry* found = FindByAlias(tempAlias.empty() ? fileAlias : tempAlias);
    if (!found)
        return 0;
    const int target = TargetSlot(word);
    if (target != GRAPHIC_SLOT_LIVE || (word >> 16) != SLOT_NONE)
        return TakeAliasReference(*found, fileStates, tempStates, word);
    // A live frame's reference changes nothing the records hold. A second live frame naming the entry (its paragraph
    // read again while the first still stands) takes a copy of the first's rather than taking its slot away; so
    // does a frame whose entry holds no stored reference (an undo brought its text back before its record was
    // written again).
    if (found->GetSlot(GRAPHIC_SLOT_LIVE))
        return CopyIntoNewEntry(found->handle, GRAPHIC_SLOT_LIVE, GRAPHIC_SLOT_LIVE);
    if (!found->GetSlot(GRAPHIC_SLOT_STORED))
        return CopyIntoNewEntry(found->handle, found->FirstFilledSlot(), GRAPHIC_SLOT_LIVE);
    const bool modified = m_modified;
    const int handle = TakeAliasReference(*found, fileStates, tempStates, word);
    m_modified = modified;
    return handle;
}

int CGraphicsStore::TakeAliasReference(CGraphicEntry& named, uint32_t fileStates, uint32_t tempStates, uint32_t word) {
    CGraphicEntry* found = &named;
    const int target = TargetSlot(word);
    const int source = (word >> 16) == SLOT_NONE ? GRAPHIC_SLOT_STORED : static_cast<int>(word >> 16);
    // Whether the transfer makes a frame's text of its own: the stored text read into a live frame, a typesetting
    // copy stored again and a set-aside record brought back (or pending again) stay within the entry.
    bool fresh = true;
    if (source == GRAPHIC_SLOT_STORED)
        fresh = target != GRAPHIC_SLOT_LIVE;
    else if (source == GRAPHIC_SLOT_TYPESET)
        fresh = target != GRAPHIC_SLOT_STORED;
    else if (source == GRAPHIC_SLOT_ASIDE)
        fresh = target != GRAPHIC_SLOT_STORED && target != GRAPHIC_SLOT_PENDING;
    int handle = found->handle;
    if (!fresh && found->record == m_currentRecord) {
        if (!found->CopySlot(source, target))
            return 0;
        MarkModified();
    } else {
        handle = NewEntryForHandle(found->handle, static_cast<uint32_t>(source) << 16 | static_cast<uint32_t>(target),
                                   nullptr, nullptr, nullptr, false);
    }
    CGraphicEntry* entry = GetEntry(handle);
    if (!entry)
        return 0;
    // A source slot the entry does not hold gives no reference.
    if (!entry->GetSlot(target)) {
        if (entry->IsEmpty())
            RemoveEntry(handle);
        return 0;
    }
    if (fileStates & FILE_STATE_RELATIVE)
        entry->relativeFlags |= 1;
    if (tempStates & FILE_STATE_RELATIVE)
        entry->relativeFlags |= 2;
    return handle;
}

bool CGraphicsStore::CopyRecordReferences(const char* record, const CByteBuffer& text, CByteBuffer& out,
                                          bool copyLive) {
    if (!record)
        return false;
    const uint32_t previous = m_mode;
    const uint32_t given = m_mode & 0xFFFF;
    const int target = given == GRAPHIC_SLOT_ASIDE ? GRAPHIC_SLOT_ASIDE : GRAPHIC_SLOT_STORED;
    m_mode = static_cast<uint32_t>(GRAPHIC_SLOT_STORED) << 16 | static_cast<uint32_t>(target);
    // The entries are listed first: the copies join the table being walked.
    std::vector<int> handles;
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle)) {
        if (GetEntry(handle)->record == record)
            handles.push_back(handle);
    }
    AliasRenames renames;
    for (const int handle : handles) {
        CGraphicEntry* entry = GetEntry(handle);
        int made = 0;
        if (copyLive && entry->GetSlot(GRAPHIC_SLOT_LIVE))
            made = NewEntryForHandle(handle, 0, "", nullptr, nullptr, true);
        if (entry->GetSlot(GRAPHIC_SLOT_STORED)) {
            if (made)
                GetEntry(made)->SetSlotRef(target, *entry->GetSlot(GRAPHIC_SLOT_STORED));
            else
                made = NewEntryForHandle(handle, m_mode, "", nullptr, nullptr, true);
        }
        if (target == GRAPHIC_SLOT_ASIDE)
            entry->ClearSlot(GRAPHIC_SLOT_PENDING);
        if (const CGraphicEntry* copy = GetEntry(made)) {
            for (const auto& [from, to] :
                 {std::pair{&entry->fileAlias, &copy->fileAlias}, std::pair{&entry->tempAlias, &copy->tempAlias}}) {
                if (!from->empty() && !to->empty())
                    renames[*from] = *to;
            }
        }
        if (entry->IsEmpty())
            RemoveEntry(handle);
    }
    const bool renamed = !renames.empty() && RenameAliasesInText(text, out, renames);
    m_mode = previous;
    m_currentRecord.clear();
    return renamed;
}
