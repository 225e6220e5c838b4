/*
 * Turns the settings' filter lists into filter objects, makes fresh file names, and manages the
 * lifetime of pictures and their files. AcquirePicture links a picture to entries of the file
 * cache and hands out a handle, under which uses are then added and released. When the last use
 * goes, the picture is deleted at once, but its file entries stay cached as idle until there are
 * enough of them for a purge. Files on disk are removed only through DeleteFiles, which checks
 * uses, protection and location. The filter lists must be loaded before the filters are created
 * from them.
 */
#include "graphics/pictures/graphics_manager.h"

#include "foundation/frame_defaults_record.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "graphics/pictures/picture_paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kPictureKind[] = "G";
constexpr char kNativeFamily[] = "Native";
constexpr char kTempNameDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr uint16_t kNameCounterLimit = 36 * 36;

// The first of up to `tries` names that no file has yet, taken by creating its file (so that a file of that name made
// meanwhile moves on to the next); false when every name is taken or a file cannot be made there.
template <class NameOf>
bool TakeFreshName(int tries, mode_t mode, NameOf nameOf, std::string& path) {
    for (int n = 0; n < tries; ++n) {
        const std::string candidate = nameOf(n);
        // O_EXCL makes the test and the creation one step, so two programs trying the same name
        // cannot both succeed.
        const int handle = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (handle >= 0) {
            close(handle);
            path = candidate;
            return true;
        }
        // Any failure other than a taken name, such as a missing folder, would most likely meet
        // the next names too, so the search ends.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

CCharString EntryField(const CFileTypeEntry& entry, int n) {
    CCharString text;
    entry.GetField(n, text);
    return text;
}

// The filter kind of field 4: by prefix when filters are made, by the whole text when one is looked up.
int FilterKind(const CCharString& family, bool whole) {
    struct Kind {
        const char* name;
        int kind;
    };
    static constexpr Kind kKinds[] = {{"Imageman", 3}, {"ImageStream", 2}, {"AccuSoft", 4}, {"Native", 5}};
    for (const Kind& kind : kKinds) {
        // The two modes differ for longer names: "ImageStream2" is kind 2 by prefix but 0 by the
        // whole text. Case is ignored in both.
        const bool match = whole ? strcasecmp(family.GetString(), kind.name) == 0
                                 : strncasecmp(family.GetString(), kind.name, strlen(kind.name)) == 0;
        if (match)
            return kind.kind;
    }
    return 0;
}

// Of two import entries for one extension, the one to remove: a flag letter "1", "M" or "m" keeps its holder, the
// first letter that one of them holds deciding; else the earlier goes when the later is an ImageStream filter.
bool RemovesEarlier(const CFileTypeEntry& earlier, const CFileTypeEntry& later) {
    const CCharString earlierFlags = EntryField(earlier, 3);
    const CCharString laterFlags = EntryField(later, 3);
    // The order of the letters matters more than the order of the entries: if the earlier holds
    // "m" and the later "1", the round for "1" already decides and the earlier is removed.
    for (const char letter : {'1', 'M', 'm'}) {
        if (earlierFlags.Find(letter) >= 0)
            return false;
        if (laterFlags.Find(letter) >= 0)
            return true;
    }
    return strncasecmp(EntryField(later, 4).GetString(), "ImageStream", 11) == 0;
}

void RemoveDuplicateExtensions(CFileTypeList& list) {
    // The ids are gathered before anything is removed, so that the walk with the cursor never runs
    // over a changing list.
    std::vector<int> ids;
    int cursor = -1;
    list.NthEntry(1, cursor);
    while (cursor != -1) {
        const int id = cursor;
        list.NextEntry(cursor);
        ids.push_back(id);
    }
    // Marks ids that have left the list; they must be skipped, because the result of FindById is
    // dereferenced without a test.
    std::vector<bool> removed(ids.size(), false);
    for (size_t h = 0; h < ids.size(); ++h) {
        if (removed[h])
            continue;
        const CCharString extension = EntryField(*list.FindById(ids[h]), 5);
        for (size_t m = h + 1; m < ids.size(); ++m) {
            if (removed[m] || EntryField(*list.FindById(ids[m]), 5).CompareNoCase(extension.GetString()) != 0)
                continue;
            const size_t loser = RemovesEarlier(*list.FindById(ids[h]), *list.FindById(ids[m])) ? h : m;
            removed[loser] = true;
            list.RemoveById(ids[loser]);
            break;
        }
    }
}

} // namespace

CGraphicsManager::CGraphicsManager(const CPathName& programFolder, const std::string& tempFolder,
                                   const CGraphicsPlatform& platform, CSettingsStore* settings,
                                   CMessageService* messages)
    : m_importFilters(SECTION_PICTURE_IMPORT_FILTERS, SECTION_MORE_PICTURE_IMPORT_FILTERS),
      m_exportFilters(SECTION_PICTURE_EXPORT_FILTERS), m_tempFolder(tempFolder), m_platform(platform),
      m_messages(messages) {
    // The default 0 stands when there are no settings.
    int idleLimit = 0;
    if (settings)
        settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_IDLE_LIMIT, idleLimit,
                         SETTINGS_LEVEL_USER_MACHINE);
    m_idleLimit = static_cast<int16_t>(idleLimit);
    // An empty value reads as 0: every registration then trims all but the picture being drawn.
    int budget = 0;
    if (settings)
        settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_SIZE, budget, SETTINGS_LEVEL_USER_MACHINE);
    // A negative setting would turn into a huge unsigned budget, so it is raised to 0.
    m_budget = static_cast<uint32_t>(std::max(budget, 0));
    // Without a stored value the schema gives the letters "fbcm".
    m_optionFlags = ReadGraphicsOptionFlags(settings);
    LoadFilterLists(programFolder, settings);
    CreateFilters();
    m_lastPurge = Now();
}

// The order matters: DeleteFiles passes over an entry that still has uses, so the pictures drop
// theirs before the file entries are taken out of the cache.
CGraphicsManager::~CGraphicsManager() {
    while (!m_resources.empty())
        FreeResource(m_resources.begin(), true);
    while (!m_pictures.empty())
        DeletePicture(m_pictures.begin()->first);
    m_filters.clear();
    for (const auto& entry : m_fileCache.TakeAll())
        DeleteFiles(*entry);
}

int64_t CGraphicsManager::Now() const {
    return m_platform.clock ? m_platform.clock() : static_cast<int64_t>(time(nullptr));
}

void CGraphicsManager::LoadFilterLists(const CPathName& programFolder, CSettingsStore* settings) {
    m_importFilters.LoadSections(settings, kPictureKind, "I", programFolder, kNativeFamily);
    // Duplicates are removed before sorting, since the choice between two entries depends on which
    // came earlier in the loaded list.
    RemoveDuplicateExtensions(m_importFilters);
    m_importFilters.SortByField(5);
    m_exportFilters.LoadSections(settings, kPictureKind, "E", programFolder, kNativeFamily);
}

void CGraphicsManager::CreateFilters() {
    // The import list is walked first, so a library named in both lists gets its one filter object
    // with the import direction.
    for (const auto& [list, direction] : {std::pair{&m_importFilters, CPictureFilter::DIRECTION_IMPORT},
                                          std::pair{&m_exportFilters, CPictureFilter::DIRECTION_EXPORT}}) {
        int cursor = -1;
        list->NthEntry(1, cursor);
        // NextEntry moves the cursor on as it returns an entry, so the continue below cannot stall
        // the loop.
        while (const CFileTypeEntry* entry = list->NextEntry(cursor)) {
            // One filter object serves every entry that names its library.
            if (FindFilter(*entry, nullptr) || !m_platform.makeFilter)
                continue;
            if (auto filter = m_platform.makeFilter(*entry, FilterKind(EntryField(*entry, 4), false), direction))
                m_filters.push_back(std::move(filter));
        }
    }
}

// Matches by library name without regard to case. The kind is written even when no filter is
// found, as it comes from the entry alone.
CPictureFilter* CGraphicsManager::FindFilter(const CFileTypeEntry& entry, int* kind) const {
    const CCharString library = EntryField(entry, 2);
    if (kind)
        *kind = FilterKind(EntryField(entry, 4), true);
    for (const auto& filter : m_filters) {
        if (filter->GetLibraryName().CompareNoCase(library.GetString()) == 0)
            return filter.get();
    }
    return nullptr;
}

bool CGraphicsManager::CheckFileType(const CPathName& path, bool& vector) const {
    // Set first, so that the caller has a defined value when no entry or filter is found.
    vector = false;
    int id = -1;
    if (!m_importFilters.FindByField(path.GetExtension().GetText(), 5, id))
        return false;
    const CPictureFilter* filter = FindFilter(*m_importFilters.FindById(id), nullptr);
    return filter && filter->CheckFileType(path, vector);
}

bool CGraphicsManager::IsExportTarget(const CFileTypeEntry& entry) const {
    const CPictureFilter* filter = FindFilter(entry, nullptr);
    // Mid(1) leaves out the first character of the extension field before the filter sees it.
    return filter && filter->IsExportTarget(EntryField(entry, 5).Mid(1));
}

int CGraphicsManager::GetExportSourceForm(const CFileTypeEntry& entry) const {
    const CPictureFilter* filter = FindFilter(entry, nullptr);
    return filter ? filter->GetExportSourceForm(EntryField(entry, 5).Mid(1)) : 0;
}

std::string CGraphicsManager::MakeTempName() {
    std::string name(8, '0');
    auto seconds = static_cast<uint64_t>(Now());
    // The digits are filled from the right. A time of 1000000000 gives "GJDGXS", and with the
    // counter at 37 the name is "GJDGXS11". Six digits hold 36^6 = 2176782336 seconds; higher
    // digits are dropped.
    for (int n = 5; n >= 0; --n, seconds /= 36)
        name[static_cast<size_t>(n)] = kTempNameDigits[seconds % 36];
    name[6] = kTempNameDigits[m_nameCounter / 36];
    name[7] = kTempNameDigits[m_nameCounter % 36];
    // Wraps from 1295 ("ZZ") to 0, which keeps both digit indexes below 36.
    m_nameCounter = static_cast<uint16_t>((m_nameCounter + 1) % kNameCounterLimit);
    return name;
}

bool CGraphicsManager::MakeTempPath(const std::string& extension, std::string& path, const std::string& into) {
    const std::string& chosen = into.empty() ? m_tempFolder : into;
    if (chosen.empty())
        return false;
    const std::string folder = chosen.back() == '/' ? chosen : chosen + "/";
    // The attempt number is not needed, since each call of MakeTempName moves the counter on. The
    // 1296 tries go through every counter value once. Mode 0600 keeps the file to its owner.
    return TakeFreshName(
        kNameCounterLimit, 0600, [&](int) { return folder + MakeTempName() + extension; }, path);
}

bool CGraphicsManager::MakeNumberedPath(const std::string& folder, const std::string& stem,
                                        const std::string& extension, std::string& path) {
    if (folder.empty() || stem.empty())
        return false;
    const std::string prefix = (folder.back() == '/' ? folder : folder + "/") + stem + "-";
    // Attempts count from 0 but names from 1, so the stem "paper" first tries "paper-1". Mode 0666
    // leaves the final permissions to the process's umask.
    return TakeFreshName(
        99999, 0666, [&](int n) { return prefix + std::to_string(n + 1) + extension; }, path);
}

bool CGraphicsManager::MakeTempFolder(std::string& path) {
    if (m_tempFolder.empty())
        return false;
    const std::string folder = m_tempFolder.back() == '/' ? m_tempFolder : m_tempFolder + "/";
    for (int tries = 0; tries < kNameCounterLimit; ++tries) {
        const std::string candidate = folder + MakeTempName();
        // mkdir fails with EEXIST on a taken name, so creating the folder claims the name just as
        // creating a file does in TakeFreshName.
        if (mkdir(candidate.c_str(), 0700) == 0) {
            path = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

int CGraphicsManager::AcquirePicture(const std::string& outputPath, uint32_t outputFlags, const std::string& sourcePath,
                                     uint32_t sourceFlags, int slot) {
    // Acquire is told not to count, because the use is added once through the picture below. Equal
    // paths give the same entry for both links.
    CGraphicFileEntry* output = outputPath.empty() ? nullptr : m_fileCache.Acquire(outputPath, 0, slot, false);
    CGraphicFileEntry* source = sourcePath.empty() ? nullptr : m_fileCache.Acquire(sourcePath, 0, slot, false);
    if (!output && !source)
        return 0;
    // The flags are applied here because Acquire ignores them for an entry already filed. They are
    // only added; nothing is cleared.
    if (output)
        output->ChangeFlags(outputFlags, 0);
    if (source)
        source->ChangeFlags(sourceFlags, 0);
    CPictureEntry* picture = nullptr;
    // Files already in use may already have the picture: it is shared, not made twice.
    if ((!output || output->TotalUses(false) > 0) && (!source || source->TotalUses(false) > 0)) {
        for (const auto& [handle, entry] : m_pictures) {
            if (entry->GetOutputLink() == output && entry->GetSourceLink() == source) {
                picture = entry.get();
                break;
            }
        }
    }
    if (!picture) {
        // Handles count up from 1, which leaves 0 free to mean no picture.
        const int handle = m_nextHandle++;
        picture =
            m_pictures.emplace(handle, std::make_unique<CPictureEntry>(handle, output, source)).first->second.get();
    }
    picture->AddUse(slot);
    return picture->GetHandle();
}

const CPictureEntry* CGraphicsManager::FindPicture(int handle) const {
    const auto found = m_pictures.find(handle);
    return found == m_pictures.end() ? nullptr : found->second.get();
}

uint32_t CGraphicsManager::ChangePictureFlags(int handle, uint32_t set, uint32_t clear) {
    const auto found = m_pictures.find(handle);
    return found == m_pictures.end() ? 0 : found->second->ChangeFlags(set, clear);
}

int CGraphicsManager::AddUse(int handle, int slot) {
    const auto found = m_pictures.find(handle);
    if (found == m_pictures.end())
        return 0;
    if (slot == PICTURE_CLIPBOARD_SLOT) {
        // Outside temporary usage a clipboard use is not counted, yet the handle is still returned
        // as a success. MODE_COUNTED notes that there is something to release later.
        if (!(m_modeFlags & MODE_TEMPORARY))
            return handle;
        m_modeFlags |= MODE_COUNTED;
    }
    found->second->AddUse(slot);
    return handle;
}

void CGraphicsManager::ReleaseUse(int handle, int slot, bool onlyIfHeld, bool all) {
    const auto found = m_pictures.find(handle);
    if (found == m_pictures.end())
        return;
    CPictureEntry& picture = *found->second;
    // With onlyIfHeld a slot without uses is left alone, so its count is not taken below zero. A
    // slot out of range skips this test.
    if (onlyIfHeld && slot >= 0 && slot < PICTURE_USAGE_SLOTS && picture.GetUses(slot) < 1)
        return;
    picture.ReleaseUse(slot, all);
    if (picture.TotalUses() > 0)
        return;
    CGraphicFileEntry* output = picture.GetOutputLink();
    CGraphicFileEntry* source = picture.GetSourceLink();
    if (output && output->TotalUses(false) == 0)
        ++m_idleCount;
    // Source and output may be the same entry, which must count as idle only once.
    if (source && source != output && source->TotalUses(false) == 0)
        ++m_idleCount;
    // The links were read before this call because it destroys the picture; the file entries
    // themselves belong to the cache and live on.
    DeletePicture(handle);
    // As an unsigned value a limit of -1 becomes 65535, which the 16-bit idle count cannot exceed,
    // so it turns this purge off. With a limit of 0 the first idle file asks for one, though an
    // unforced purge may still decline by time.
    if (m_idleCount > static_cast<uint16_t>(m_idleLimit))
        PurgeFileCache(false);
}

void CGraphicsManager::DeletePicture(int handle) {
    const auto found = m_pictures.find(handle);
    if (found == m_pictures.end())
        return;
    // The pixels are released by handle, so this comes while the entry is still in the map.
    ReleaseResource(handle);
    found->second->DropUses();
    m_pictures.erase(found);
}

void CGraphicsManager::CloseTemporaryUsage() {
    m_modeFlags &= static_cast<uint16_t>(~MODE_TEMPORARY);
    // Without a counted clipboard use MODE_HELD stays off, and EndTemporaryUsage then has no
    // pictures to go through.
    if (m_modeFlags & MODE_COUNTED)
        m_modeFlags |= MODE_HELD;
}

void CGraphicsManager::EndTemporaryUsage() {
    m_modeFlags &= static_cast<uint16_t>(~MODE_TEMPORARY);
    if (!(m_modeFlags & MODE_HELD))
        return;
    // The handles are copied first, since ReleaseUse may erase pictures from the map and would
    // invalidate an iterator over it.
    std::vector<int> handles;
    for (const auto& [handle, entry] : m_pictures)
        handles.push_back(handle);
    for (const int handle : handles)
        ReleaseUse(handle, PICTURE_CLIPBOARD_SLOT, true, true);
    m_modeFlags &= static_cast<uint16_t>(~MODE_HELD);
}

void CGraphicsManager::PurgeFileCache(bool force) {
    const int64_t now = Now();
    if (!force && static_cast<uint16_t>(now - m_lastPurge) < PURGE_SECONDS)
        return;
    const auto unused = m_fileCache.TakeUnused();
    for (const auto& entry : unused)
        DeleteFiles(*entry);
    // The count is a tally and not a census: TakeUnused can return entries that never passed
    // through ReleaseUse, so the subtraction stops at 0.
    m_idleCount = static_cast<uint16_t>(m_idleCount > unused.size() ? m_idleCount - unused.size() : 0);
    m_lastPurge = now;
}

bool CGraphicsManager::IsOwnFile(const std::string& path) const {
    // Compared in their normal forms, so that ".." cannot lead a path from the document out of the folder.
    if (m_tempFolder.empty())
        return false;
    const std::string normal = std::filesystem::path(path).lexically_normal().string();
    std::string base = std::filesystem::path(m_tempFolder).lexically_normal().string();
    // The trailing slash goes so that both spellings of the folder compare alike; the size test
    // keeps "/" from becoming empty.
    if (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // The folder itself does not count as a file of its own. With the folder "/tmp/work", the path
    // "/tmp/work/../x" becomes "/tmp/x" and is refused.
    return normal != base && IsInsideLocation(normal, base);
}

void CGraphicsManager::DeleteFiles(CGraphicFileEntry& entry) const {
    if (entry.TotalUses(false) > 0)
        return;
    // A flag word comes partly from the document's text: the file is deleted only when, besides being unprotected,
    // it lies where the program makes its own files.
    const uint32_t flags = entry.GetFlags();
    // FILE_REACHABLE is required, so a source not marked as found is left alone. Any one of the
    // three protection flags is enough to keep the file.
    if ((flags & FILE_REACHABLE) && !(flags & (FILE_PROTECTED_MOVE | FILE_PROTECTED_CHANGE | FILE_PROTECTED)) &&
        !IsUrlText(entry.GetSource()) && IsOwnFile(entry.GetSource()))
        unlink(entry.GetSource().c_str());
    // The protection flags are not consulted for the local copy; being inside the temporary folder
    // is the only condition.
    if (entry.HasLocalCopy() && IsOwnFile(entry.GetLocalCopy()))
        unlink(entry.GetLocalCopy().c_str());
}
