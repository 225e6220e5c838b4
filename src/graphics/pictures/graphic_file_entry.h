#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGraphicsManager;

// Usage slots of pictures and their files: 0 the frame in the document, 4 the clipboard.
enum : int { PICTURE_USAGE_SLOTS = 7, PICTURE_LIVE_SLOT = 0, PICTURE_CLIPBOARD_SLOT = 4 };

// File-entry flags: reachable at the last check, the callers' protections, non-exclusive use, an output written
// but not committed, and a remote file or URL.
enum : uint32_t {
    FILE_REACHABLE = 0x1,
    FILE_PROTECTED_MOVE = 0x2,
    FILE_PROTECTED_CHANGE = 0x4,
    FILE_PROTECTED = 0x8,
    FILE_SHARED = 0x10,
    FILE_UNCOMMITTED = 0x40,
    FILE_REMOTE = 0x1000
};

// One distinct picture file: its path (the cache key), a local copy when it was fetched from a URL, the time it had
// when last seen, and the uses of every picture that links to it, per usage slot.
class CGraphicFileEntry {
public:
    CGraphicFileEntry(const std::string& source, uint32_t flags);

    const std::string& GetSource() const { return m_source; }
    const std::string& GetLocalCopy() const { return m_localCopy; }
    bool HasLocalCopy() const { return !m_localCopy.empty(); }
    // The local copy when there is one, else the source.
    const std::string& GetReadPath() const { return HasLocalCopy() ? m_localCopy : m_source; }
    uint32_t GetFlags() const { return m_flags; }
    int64_t GetFileTime() const { return m_fileTime; }
    int16_t GetUses(int slot) const { return m_uses[static_cast<size_t>(slot)]; }
    void AddUses(int slot, int count) { m_uses[static_cast<size_t>(slot)] += static_cast<int16_t>(count); }

    // Reachability through the manager's location memory (a URL is fetched once into a local copy); sets or clears
    // FILE_REACHABLE and answers the flags.
    uint32_t RefreshExists(CGraphicsManager& manager);
    // Records the file's time (of the local copy when there is one); whether it is known.
    bool RefreshTime(CGraphicsManager& manager);
    bool HasChanged(CGraphicsManager& manager) const;
    // The non-negative uses of slots 1 to 6 are 0, slot 0 has fewer than 2 and nobody shares the file.
    bool IsExclusive() const;
    // Non-negative uses of every slot, or of slots 1 to 6.
    int TotalUses(bool skipSlotZero) const;
    // Carries the other entry's file to this entry's path: moved on disk (refused unforced when this entry is
    // protected, FILE_PROTECTED_MOVE or FILE_PROTECTED), or copied (unforced, refused when this path has a file);
    // the other's file stays where it was when either fails. Whether the file is now at this path.
    bool MoveTo(const CGraphicFileEntry& other, bool force);
    bool CopyFrom(const CGraphicFileEntry& other, bool force);
    // Sets and clears flags (the protection 0x4 stays while slots 2 or 3 are used or 0x2 or 0x8 is set); the old
    // flags.
    uint32_t ChangeFlags(uint32_t set, uint32_t clear);

private:
    std::string m_localCopy;
    std::string m_source;
    int64_t m_fileTime = 0;
    std::array<int16_t, PICTURE_USAGE_SLOTS> m_uses{};
    uint32_t m_flags;
};

// One entry per distinct path, in eight buckets chosen by the bytes of the file name, each sorted by path.
class CGraphicFileCache {
public:
    enum : int { BUCKETS = 8 };

    // Null for an empty or unfiled path.
    CGraphicFileEntry* Find(const std::string& path) const;
    // Null when the path is already filed.
    CGraphicFileEntry* Create(const std::string& path, uint32_t flags);
    // The filed entry (its flags untouched), else a new one with a use in the slot when counting is asked.
    CGraphicFileEntry* Acquire(const std::string& path, uint32_t flags, int slot, bool countIt);
    // Takes every entry no slot uses out of the cache and hands them over; the caller deletes their files.
    std::vector<std::unique_ptr<CGraphicFileEntry>> TakeUnused();
    std::vector<std::unique_ptr<CGraphicFileEntry>> TakeAll();

private:
    static int BucketOf(const std::string& path);

    std::array<std::vector<std::unique_ptr<CGraphicFileEntry>>, BUCKETS> m_buckets;
};
