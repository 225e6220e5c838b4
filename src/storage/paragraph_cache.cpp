/*
 * Keeps loaded paragraphs in singly linked chains and finds, counts, walks and evicts them.
 * Lookups by reference go through Find, which picks the chain by record number and then compares
 * table and number. Add starts an entry with one use, GetParagraph adds one and Unpin gives one
 * back. Trim and Remove in idle mode spare entries in use, modified or holding positions; the
 * other removals do not, so pointers handed out earlier end with them.
 */
#include "storage/paragraph_cache.h"

#include "document/objects/paragraph.h"

#include <algorithm>

namespace {

// The mask equals a remainder only because BUCKETS is a power of two: 37 & 31 and 69 & 31 are both
// 5, so those records share a chain.
int BucketOf(int32_t recordNumber) {
    return recordNumber & (CParagraphCache::BUCKETS - 1);
}

} // namespace

CParagraphCache::~CParagraphCache() {
    Clear();
}

CParagraphCache::Entry* CParagraphCache::Find(const CRecordTable* table, int32_t recordNumber) const {
    for (Entry* entry = m_buckets[BucketOf(recordNumber)].get(); entry; entry = entry->next.get()) {
        if (entry->table == table && entry->recordNumber == recordNumber)
            return entry;
    }
    return nullptr;
}

CParagraphCache::Entry* CParagraphCache::Find(const CRecordRef& reference) const {
    return reference.IsValid() ? Find(reference.GetTable(), reference.GetRecordNumber()) : nullptr;
}

// The caller holds the first use and has to give it back with Unpin before the entry can become
// idle. On a refusal the caller's pointer is left untouched.
int CParagraphCache::Add(std::unique_ptr<CParagraph>& paragraph, const CRecordRef& reference) {
    if (!paragraph || !reference.IsValid() || Find(reference))
        return m_count;
    std::unique_ptr<Entry>& head = m_buckets[BucketOf(reference.GetRecordNumber())];
    // The old head moves into the new entry's next before reset runs, so reset deletes nothing and
    // the new entry comes first in its chain.
    head.reset(new Entry{reference.GetTable(), reference.GetRecordNumber(), reference, std::move(paragraph), 1,
                         std::move(head)});
    return ++m_count;
}

bool CParagraphCache::Contains(const CRecordRef& reference) const {
    return Find(reference) != nullptr;
}

CParagraph* CParagraphCache::GetParagraph(const CRecordRef& reference) {
    Entry* entry = Find(reference);
    if (!entry)
        return nullptr;
    ++entry->pins;
    return entry->paragraph.get();
}

int CParagraphCache::Unpin(const CRecordRef& reference) {
    Entry* entry = Find(reference);
    if (!entry)
        return 0;
    // A use given back twice does not make the count negative, which would keep the entry from ever going.
    entry->pins = std::max(0, entry->pins - 1);
    return entry->pins;
}

int CParagraphCache::GetPinCount(const CRecordRef& reference) const {
    const Entry* entry = Find(reference);
    return entry ? entry->pins : 0;
}

// Searches only the chain of the paragraph's id, so it relies on that id equalling the record
// number given to Add.
bool CParagraphCache::FindReference(const CParagraph* paragraph, CRecordRef& reference) const {
    if (!paragraph)
        return false;
    for (Entry* entry = m_buckets[BucketOf(paragraph->GetId())].get(); entry; entry = entry->next.get()) {
        if (entry->paragraph.get() == paragraph)
            return reference.Attach(entry->table, entry->recordNumber, entry->reference.GetKey());
    }
    return false;
}

bool CParagraphCache::IsModified(const CRecordRef& reference) const {
    const Entry* entry = Find(reference);
    return entry && entry->paragraph->IsModified();
}

bool CParagraphCache::HasModified() const {
    for (const std::unique_ptr<Entry>& head : m_buckets) {
        for (const Entry* entry = head.get(); entry; entry = entry->next.get()) {
            if (entry->paragraph && entry->paragraph->IsModified())
                return true;
        }
    }
    return false;
}

bool CParagraphCache::IsParagraphDetached(const CRecordRef& reference) const {
    const Entry* entry = Find(reference);
    return entry && entry->paragraph->IsDetached();
}

void CParagraphCache::MarkModified(const CRecordRef& reference) {
    if (Entry* entry = Find(reference)) {
        entry->paragraph->SetModified(true);
        entry->table->SetModified();
    }
}

bool CParagraphCache::IsIdle(const Entry& entry) {
    return entry.pins == 0 && !entry.paragraph->IsModified() && !entry.paragraph->HasPositions();
}

void CParagraphCache::Unlink(Entry* target) {
    std::unique_ptr<Entry>* link = &m_buckets[BucketOf(target->recordNumber)];
    while (*link && link->get() != target)
        link = &(*link)->next;
    if (!*link)
        return;
    // The rest of the chain has to be moved out of the removed entry, or it would be deleted along
    // with it.
    std::unique_ptr<Entry> removed = std::move(*link);
    *link = std::move(removed->next);
    --m_count;
}

bool CParagraphCache::Remove(const CRecordRef& reference, int mode) {
    Entry* entry = Find(reference);
    // Any mode but REMOVE_IDLE skips the idle test and deletes even a pinned or modified
    // paragraph.
    if (!entry || (mode == REMOVE_IDLE && !IsIdle(*entry)))
        return false;
    Unlink(entry);
    return true;
}

void CParagraphCache::RemoveTable(const CRecordTable* table) {
    for (std::unique_ptr<Entry>& head : m_buckets) {
        std::unique_ptr<Entry>* link = &head;
        while (*link) {
            if ((*link)->table == table) {
                // link stays in place after a removal because it now holds the following entry;
                // advancing would skip that one.
                std::unique_ptr<Entry> removed = std::move(*link);
                *link = std::move(removed->next);
                --m_count;
            } else {
                link = &(*link)->next;
            }
        }
    }
}

void CParagraphCache::Clear() {
    for (std::unique_ptr<Entry>& head : m_buckets) {
        // Unchained one by one, so that a long chain does not recurse.
        while (head) {
            std::unique_ptr<Entry> removed = std::move(head);
            head = std::move(removed->next);
        }
    }
    m_count = 0;
}

// The visitor must not remove the entry it is called for, since the loop reads that entry's next
// afterwards.
void CParagraphCache::ForEach(const std::function<void(CParagraph&)>& visitor) {
    for (const std::unique_ptr<Entry>& head : m_buckets) {
        for (Entry* entry = head.get(); entry; entry = entry->next.get())
            visitor(*entry->paragraph);
    }
}

void CParagraphCache::DropBucketHeads() {
    for (std::unique_ptr<Entry>& head : m_buckets) {
        if (head)
            Unlink(head.get());
    }
}

// The local counter drops only on accepted entries. With counter 1 and a chain of tables T, U, T,
// the first T lowers it to 0, U is passed over and the second T is answered.
CParagraphCache::Entry* CParagraphCache::NthEntry(int counter, const CRecordTable* table) const {
    for (const std::unique_ptr<Entry>& head : m_buckets) {
        for (Entry* entry = head.get(); entry; entry = entry->next.get()) {
            if ((!table || entry->table == table) && counter-- == 0)
                return entry;
        }
    }
    return nullptr;
}

// The counter is a place in the walk, so removing an already answered entry between calls shifts
// the rest down and one is missed.
CParagraph* CParagraphCache::NextOfTable(int& counter, CRecordRef& reference) {
    Entry* entry = reference.GetTable() ? NthEntry(counter, reference.GetTable()) : nullptr;
    if (!entry)
        return nullptr;
    ++counter;
    reference.Attach(entry->table, entry->recordNumber, entry->reference.GetKey());
    return entry->paragraph.get();
}

CParagraph* CParagraphCache::NextEntry(int& counter, CRecordRef& reference) {
    Entry* entry = NthEntry(counter, nullptr);
    if (!entry)
        return nullptr;
    ++counter;
    reference.Attach(entry->table, entry->recordNumber, entry->reference.GetKey());
    return entry->paragraph.get();
}

int CParagraphCache::Trim(int cacheSetting) {
    // A setting of 50 gives 50 / 5 + 10 = 20; from 110 on the limit stays at 32.
    const int limit = std::min(cacheSetting / 5 + 10, 32);
    int removed = 0;
    for (std::unique_ptr<Entry>& head : m_buckets) {
        // The count is tested between buckets only: with limit 20 and 21 loaded, a bucket whose
        // first 8 entries are idle still loses all 8, leaving 13.
        if (m_count <= limit)
            break;
        // Candidates are collected before any is removed, because Unlink deletes the entry whose
        // next the walk still needs.
        Entry* chosen[TRIM_PER_BUCKET];
        int count = 0;
        for (Entry* entry = head.get(); entry && count < TRIM_PER_BUCKET; entry = entry->next.get()) {
            if (entry->pins == 0 && entry->paragraph && !entry->paragraph->HasPositions())
                chosen[count++] = entry;
        }
        for (int i = 0; i < count; ++i) {
            // Modified paragraphs stay until they are written back.
            if (IsIdle(*chosen[i])) {
                Unlink(chosen[i]);
                ++removed;
            }
        }
    }
    return removed;
}
