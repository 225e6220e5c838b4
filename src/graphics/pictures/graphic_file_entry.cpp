/*
 * Tracks picture files by path: one entry holds a file's flags, its time and its uses per slot,
 * and is filed in a sorted bucket of the cache. Reachability and times are asked of the manager,
 * which may supply a local copy that is then read in place of the source. The use counts decide
 * which entries TakeUnused removes. The cache owns its entries, so the pointers it returns hold
 * only while the entry stays filed or its new owner keeps it.
 */
#include "graphics/pictures/graphic_file_entry.h"

#include "foundation/atomic_file.h"
#include "foundation/char_string.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/pictures/picture_paths.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

CGraphicFileEntry::CGraphicFileEntry(const std::string& source, uint32_t flags) : m_source(source), m_flags(flags) {
    // The path alone decides FILE_REMOTE, whatever the caller passed for that bit.
    if (IsUrlText(source) || IsRemoteFile(source))
        m_flags |= FILE_REMOTE;
    else
        m_flags &= ~FILE_REMOTE;
}

uint32_t CGraphicFileEntry::RefreshExists(CGraphicsManager& manager) {
    int status = 0;
    if (HasLocalCopy()) {
        status = manager.CheckPath(m_localCopy, nullptr);
    } else {
        std::string local;
        status = manager.CheckPath(m_source, &local);
        // The copy is kept only when the check succeeded; from then on the checks test the copy
        // and no longer the source.
        if (status == 0 && !local.empty())
            m_localCopy = local;
    }
    m_flags = status == 0 ? m_flags | FILE_REACHABLE : m_flags & ~FILE_REACHABLE;
    return m_flags;
}

bool CGraphicFileEntry::RefreshTime(CGraphicsManager& manager) {
    // A URL has to be fetched first, since the time recorded below is meant to be that of the
    // copy.
    if (IsUrlText(m_source) && !HasLocalCopy()) {
        m_flags |= FILE_REMOTE;
        std::string local;
        if (manager.CheckPath(m_source, &local) == 0)
            m_localCopy = local;
    }
    m_fileTime = manager.GetFileTime(GetReadPath());
    return m_fileTime != 0;
}

bool CGraphicFileEntry::HasChanged(CGraphicsManager& manager) const {
    if (HasLocalCopy())
        return FileTimeOf(m_localCopy) != m_fileTime;
    // A URL without a copy has no file time to compare and counts as unchanged.
    if (IsUrlText(m_source))
        return false;
    return manager.GetFileTime(m_source) != m_fileTime;
}

bool CGraphicFileEntry::IsExclusive() const {
    return TotalUses(true) == 0 && m_uses[0] < 2 && !(m_flags & (FILE_PROTECTED | FILE_SHARED));
}

int CGraphicFileEntry::TotalUses(bool skipSlotZero) const {
    int total = 0;
    for (size_t slot = skipSlotZero ? 1 : 0; slot < m_uses.size(); ++slot)
        total += std::max<int>(m_uses[slot], 0);
    return total;
}

bool CGraphicFileEntry::MoveTo(const CGraphicFileEntry& other, bool force) {
    if (!force && (m_flags & (FILE_PROTECTED_MOVE | FILE_PROTECTED)))
        return false;
    if (IsUrlText(m_source) || IsUrlText(other.m_source))
        return false;
    // rename replaces a file that is already at this path, and it fails when the two paths lie on
    // different file systems.
    return std::rename(other.GetReadPath().c_str(), m_source.c_str()) == 0;
}

bool CGraphicFileEntry::CopyFrom(const CGraphicFileEntry& other, bool force) {
    if (IsUrlText(m_source))
        return false;
    struct stat status;
    if (!force && stat(m_source.c_str(), &status) == 0)
        return false;
    std::ifstream in(other.GetReadPath(), std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    // The copy replaces a file only once it is whole.
    return ReplaceFileContents(CCharString(m_source.c_str()), bytes.data(), bytes.size(), 0666);
}

uint32_t CGraphicFileEntry::ChangeFlags(uint32_t set, uint32_t clear) {
    // The test sees the flags from before this call. With flags 0x6 and no uses, clearing 0x6
    // removes only 0x2, because 0x2 still guards 0x4; a second call can then clear 0x4. A bit in
    // both set and clear ends up set.
    if (m_uses[2] != 0 || m_uses[3] != 0 || (m_flags & (FILE_PROTECTED_MOVE | FILE_PROTECTED)))
        clear &= ~FILE_PROTECTED_CHANGE;
    const uint32_t old = m_flags;
    m_flags = set | (m_flags & ~clear);
    return old;
}

int CGraphicFileCache::BucketOf(const std::string& path) {
    // The bytes of the file name with its extension, as signed bytes.
    const size_t slash = path.find_last_of('/');
    int sum = 0;
    for (size_t n = slash == std::string::npos ? 0 : slash + 1; n < path.size(); ++n)
        sum += static_cast<signed char>(path[n]);
    // The mask keeps the low three bits, which gives 0 to 7 for a negative sum too: -3 gives 5.
    // For "/a/b.c" the sum is 98 + 46 + 99 = 243, so bucket 3.
    return sum & (BUCKETS - 1);
}

CGraphicFileEntry* CGraphicFileCache::Find(const std::string& path) const {
    if (path.empty())
        return nullptr;
    const auto& bucket = m_buckets[static_cast<size_t>(BucketOf(path))];
    const auto at = std::lower_bound(bucket.begin(), bucket.end(), path, [](const auto& entry, const std::string& key) {
        return entry->GetSource() < key;
    });
    return at != bucket.end() && (*at)->GetSource() == path ? at->get() : nullptr;
}

CGraphicFileEntry* CGraphicFileCache::Create(const std::string& path, uint32_t flags) {
    auto& bucket = m_buckets[static_cast<size_t>(BucketOf(path))];
    const auto at = std::lower_bound(bucket.begin(), bucket.end(), path, [](const auto& entry, const std::string& key) {
        return entry->GetSource() < key;
    });
    if (path.empty() || (at != bucket.end() && (*at)->GetSource() == path))
        return nullptr;
    // Inserting at the lower bound keeps the bucket sorted, which Find's binary search relies on.
    // Shifting the vector moves only the owning pointers, so entry addresses handed out earlier
    // stay valid.
    return bucket.insert(at, std::make_unique<CGraphicFileEntry>(path, flags))->get();
}

CGraphicFileEntry* CGraphicFileCache::Acquire(const std::string& path, uint32_t flags, int slot, bool countIt) {
    if (CGraphicFileEntry* found = Find(path))
        return found;
    CGraphicFileEntry* created = Create(path, flags);
    // Only a new entry is counted here; for one already filed the slot and the flags are ignored.
    if (created && countIt && slot >= 0 && slot < PICTURE_USAGE_SLOTS)
        created->AddUses(slot, 1);
    return created;
}

std::vector<std::unique_ptr<CGraphicFileEntry>> CGraphicFileCache::TakeUnused() {
    std::vector<std::unique_ptr<CGraphicFileEntry>> taken;
    for (auto& bucket : m_buckets) {
        for (auto& entry : bucket) {
            if (entry->TotalUses(false) == 0)
                taken.push_back(std::move(entry));
        }
        // Moving an entry out leaves a null pointer behind, which must go before the next search
        // dereferences it.
        std::erase(bucket, nullptr);
    }
    return taken;
}

std::vector<std::unique_ptr<CGraphicFileEntry>> CGraphicFileCache::TakeAll() {
    std::vector<std::unique_ptr<CGraphicFileEntry>> taken;
    for (auto& bucket : m_buckets) {
        for (auto& entry : bucket)
            taken.push_back(std::move(entry));
        bucket.clear();
    }
    return taken;
}
