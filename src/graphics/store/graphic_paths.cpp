// Locating a document's picture files: names as the document gave them (relative names, absolute paths, paths of
// another system's drives with either separator) are resolved against the store's four folders; new names and
// temporary names for copies; bringing files into the work folder when the document is saved.
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/tex_path_check.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/pictures/picture_paths.h"
#include "graphics/store/graphics_store.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Digits of the numbers that make a name unique.
constexpr char kUniqueDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr long kUniqueLimit = 2147483647;

// The length of a drive prefix ("C:/"), 0 when there is none.
size_t DrivePrefix(const std::string& path) {
    return path.size() >= 3 && isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '/' ? 3 : 0;
}

// A name of another system read with both separators.
std::string ReadSeparators(const std::string& path) {
    std::string read = path;
    if (read.find('\\') != std::string::npos && !IsUrlText(read))
        std::replace(read.begin(), read.end(), '\\', '/');
    return read;
}

bool IsAbsoluteName(const std::string& path) {
    return (!path.empty() && path[0] == '/') || DrivePrefix(path) > 0;
}

std::string Normal(const std::string& path) {
    return fs::path(path).lexically_normal().string();
}

// 1 no such file (its folder exists), 2 its folder is missing, 0 something exists under the name.
int NameStatus(const std::string& path) {
    struct stat status;
    if (lstat(path.c_str(), &status) == 0)
        return 0;
    return stat(ContainingFolder(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? 1 : 2;
}

std::string ToBase62(long number) {
    std::string digits;
    do {
        digits.insert(digits.begin(), kUniqueDigits[number % 62]);
        number /= 62;
    } while (number > 0);
    return digits;
}

} // namespace

// Whether two regular files hold the same bytes: a picture brought in before is not copied again.
bool CGraphicsStore::SameContents(const std::string& a, const std::string& b) {
    std::error_code error;
    if (!fs::is_regular_file(b, error) || fs::file_size(a, error) != fs::file_size(b, error) || error)
        return false;
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

bool CGraphicsStore::IsRegularFileAt(const std::string& path) const {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void CGraphicsStore::NoteMissing(const std::string& path) {
    if (std::find(m_missing.begin(), m_missing.end(), path) == m_missing.end())
        m_missing.push_back(path);
}

void CGraphicsStore::NoteRefused(const std::string& path) {
    if (std::find(m_refused.begin(), m_refused.end(), path) != m_refused.end())
        return;
    m_refused.push_back(path);
    QueueMessageF(m_messages, MSG_WARNING, MSG_PICTURE_NOT_A_FILE, path.c_str());
}

void CGraphicsStore::ReportMissingFiles() {
    std::string names;
    for (size_t n = m_missingReported; n < m_missing.size(); ++n)
        names += (names.empty() ? "" : ", ") + m_missing[n];
    m_missingReported = m_missing.size();
    if (!names.empty())
        QueueMessageF(m_messages, MSG_INFO, MSG_PICTURES_MISSING, names.c_str());
}

bool CGraphicsStore::ResolvePath(std::string& path, std::string& written) {
    written.clear();
    if (path.empty())
        return false;
    const std::string given = path;
    const std::string read = ReadSeparators(path);
    if (IsUrlText(read))
        return true;
    // A document read from a web address finds its pictures beside it on the web, fetched when they are drawn.
    if (!IsAbsoluteName(read) && IsUrlText(m_folders[FOLDER_DOCUMENT])) {
        path = ResolveAgainstWebFolder(m_folders[FOLDER_DOCUMENT], read);
        written = given;
        return true;
    }
    struct stat status;
    if (read[0] == '/' && stat(read.c_str(), &status) == 0) {
        path = read;
        if (S_ISREG(status.st_mode))
            return true;
        // Folders, devices and pipes are never pictures: nothing is read from them.
        NoteRefused(given);
        written = given;
        return false;
    }
    written = given;
    const std::string name = fs::path(read).filename().string();
    for (int n = 0; n < FOLDERS; ++n) {
        const std::string& folder = m_folders[static_cast<size_t>(n)];
        if (folder.empty() || (n == FOLDER_WORK && folder == m_folders[FOLDER_DOCUMENT]))
            continue;
        std::string candidates[2];
        if (!IsAbsoluteName(read)) {
            candidates[0] = Normal(folder + read);
        } else {
            // Another root (a drive letter, a missing mount) is taken as the root of the folder's file system.
            const size_t drive = DrivePrefix(read);
            const std::string rest = drive ? read.substr(drive) : read.substr(MountRootOf(read).size());
            std::string root = MountRootOf(folder);
            if (root.back() != '/')
                root += '/';
            candidates[0] = Normal(root + rest);
        }
        candidates[1] = folder + name;
        for (const std::string& candidate : candidates) {
            if (stat(candidate.c_str(), &status) != 0)
                continue;
            if (!S_ISREG(status.st_mode)) {
                NoteRefused(given);
                continue;
            }
            path = candidate;
            return true;
        }
    }
    path =
        IsAbsoluteName(read) || m_folders[FOLDER_DOCUMENT].empty() ? read : Normal(m_folders[FOLDER_DOCUMENT] + read);
    return false;
}

bool CGraphicsStore::LocateFolder(std::string& path, std::string& written, int& status) {
    written.clear();
    status = PATH_STATUS_NOT_WRITABLE;
    if (path.empty())
        return false;
    const std::string read = ReadSeparators(path);
    const auto takesFiles = [](const std::string& folder) { return access(folder.c_str(), W_OK | X_OK) == 0; };
    if (IsAbsoluteName(read) && !IsUrlText(read) && takesFiles(ContainingFolder(read))) {
        path = read;
        status = NameStatus(path);
        return true;
    }
    written = path;
    const std::string name = fs::path(read).filename().string();
    for (const std::string& folder : m_folders) {
        if (folder.empty() || IsUrlText(read))
            continue;
        // A relative name keeps its folders below the folder; an absolute one (of another machine) its name alone.
        const std::string candidate = IsAbsoluteName(read) ? folder + name : Normal(folder + read);
        if (takesFiles(ContainingFolder(candidate))) {
            path = candidate;
            status = NameStatus(path);
            return true;
        }
    }
    const std::string& work = m_folders[FOLDER_WORK];
    if (!work.empty())
        path = work + name;
    else
        written.clear();
    return false;
}

bool CGraphicsStore::MakeUniqueName(std::string& path) const {
    if (path.empty() || IsUrlText(path))
        return false;
    switch (NameStatus(path)) {
    case 1:
        return true;
    case 2: {
        std::error_code error;
        fs::create_directories(ContainingFolder(path), error);
        return !error && NameStatus(path) == 1;
    }
    default:
        break;
    }
    const fs::path original(path);
    const std::string stem = (original.parent_path() / original.stem()).string();
    const std::string extension = original.extension().string();
    for (long number = 0; number < kUniqueLimit; ++number) {
        const std::string candidate = stem + ToBase62(number) + extension;
        const int status = NameStatus(candidate);
        if (status == 0)
            continue;
        if (status != 1)
            return false;
        path = candidate;
        return true;
    }
    return false;
}

void CGraphicsStore::MakeTempName(std::string& path, const std::string& folder) const {
    std::string extension = fs::path(path).extension().string();
    if (extension.empty())
        extension = m_tempExtension;
    std::string name = m_manager ? m_manager->MakeTempName() : "picture";
    std::string into = folder.empty() ? m_folders[FOLDER_WORK] : folder;
    if (!into.empty() && into.back() != '/')
        into += '/';
    path = into + name + extension;
}

std::string CGraphicsStore::WrittenPath(const CGraphicEntry& entry, const std::string& path, const std::string& written,
                                        bool temp) const {
    const bool relative = (entry.relativeFlags & (temp ? 2 : 1)) != 0;
    if (!written.empty() && (relative || !IsRegularFileAt(path)))
        return written;
    const std::string& folder = m_folders[FOLDER_DOCUMENT];
    if (relative && !folder.empty() && !IsUrlText(path)) {
        const std::string made = fs::path(path).lexically_relative(folder).string();
        if (!made.empty())
            return made;
    }
    return path;
}

void CGraphicsStore::SetDocumentFolders(const char* documentPath, const char* previousPath) {
    const std::string before = m_folders[FOLDER_DOCUMENT];
    const std::string document = documentPath ? documentPath : "";
    const std::string previous = previousPath ? previousPath : "";
    SetFolder(FOLDER_DOCUMENT, document.empty() ? std::string() : ContainingFolder(document));
    // Without a previous path given, a document that changed folder still finds its pictures where it was.
    const std::string earlier = previous.empty() ? before : ContainingFolder(previous);
    SetFolder(FOLDER_PREVIOUS, earlier == m_folders[FOLDER_DOCUMENT] ? std::string() : earlier);
    // The document's folder takes the copies when files can be made there, else the manager's picture folder.
    const std::string& folder = m_folders[FOLDER_DOCUMENT];
    m_folders[FOLDER_WORK] = !folder.empty() && access(folder.c_str(), W_OK) == 0 ? folder : std::string();
}

std::string CGraphicsStore::BringIntoWorkFolder(const std::string& path, const std::string& written, bool madeHere) {
    const std::string& work = m_folders[FOLDER_WORK];
    const std::string read = ReadSeparators(written);
    std::string target = Normal(work + read);
    // A written path that leads out of the work folder brings the file in under its name alone.
    if (read.empty() || IsAbsoluteName(read) || !IsInsideLocation(target, work))
        target = work + fs::path(path).filename().string();
    if (target == path || SameContents(path, target))
        return target;
    if (!MakeUniqueName(target))
        return std::string();
    std::error_code error;
    // Users' files are copied, never taken away; only the program's own temporary copies are moved.
    if (!madeHere || std::rename(path.c_str(), target.c_str()) != 0)
        fs::copy_file(path, target, fs::copy_options::none, error);
    return error ? std::string() : target;
}

const CGraphicFileRef* CGraphicsStore::SavedSlot(const CGraphicEntry& entry, int slot) {
    // A live reference counts for its record's frame: not for a frame's copy that no record holds yet, nor for a
    // deleted frame that only an undo step keeps.
    if (slot == GRAPHIC_SLOT_LIVE && (entry.record.empty() || entry.pending ||
                                      (entry.GetSlot(GRAPHIC_SLOT_ASIDE) && !entry.GetSlot(GRAPHIC_SLOT_STORED))))
        return nullptr;
    return entry.GetSlot(slot);
}

void CGraphicsStore::SetSaveKind(uint32_t kind, uint32_t flags) {
    // A typesetting copy is written from the files where they are.
    if (kind & GRAPHICS_SAVE_FLAG_LEAVE_FILES)
        m_options |= (kind | flags) & 0xFFFF;
    else
        SyncForSave(kind | flags);
}

void CGraphicsStore::SyncForSave(uint32_t flags) {
    m_options |= flags & 0xFFFF;
    const int travel = m_travel;
    m_travel = PICTURES_TRAVEL_UNASKED;
    const bool leaveFiles = (m_options & GRAPHICS_SAVE_FLAG_LEAVE_FILES) != 0;
    const bool allRelative = (m_options & GRAPHICS_SAVE_RELATIVE) != 0;
    const std::string& folder = m_folders[FOLDER_DOCUMENT];
    // The two questions about a record are asked once for its run of entries.
    const std::string* record = nullptr;
    bool live = false;
    bool suppressed = false;
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle)) {
        CGraphicEntry& entry = *GetEntry(handle);
        if (!record || entry.record != *record) {
            record = &entry.record;
            const char* text = record->c_str();
            live = m_queries && !record->empty() && m_queries->RecordIsLive(text);
            suppressed = m_queries && !record->empty() && m_queries->RecordIsSuppressed(text);
        }
        // A scratch copy's frames never reach the document's file.
        if (suppressed)
            continue;
        for (int slot : {GRAPHIC_SLOT_LIVE, GRAPHIC_SLOT_STORED}) {
            const CGraphicFileRef* reference = SavedSlot(entry, slot);
            if (!reference || m_folders[FOLDER_WORK].empty())
                continue;
            CGraphicFileRef moved = *reference;
            bool changed = false;
            for (const bool temp : {false, true}) {
                std::string& path = temp ? moved.temp : moved.file;
                std::string& written = temp ? moved.tempWritten : moved.fileWritten;
                const uint16_t kind = temp ? 2 : 1;
                const bool relative = allRelative || (entry.relativeFlags & kind) != 0;
                if (!IsRegularFileAt(path) || IsInsideLocation(path, folder))
                    continue;
                // The program's own files (clipboard copies, temporary pictures) go along whatever was answered:
                // left in the temporary folder they would be lost.
                const bool own = m_manager && m_manager->IsOwnFile(path);
                if (travel == PICTURES_STAY && relative && !own) {
                    // Left where it is, named by its whole path, which finds it from the new folder too.
                    entry.relativeFlags = static_cast<uint16_t>(entry.relativeFlags & ~kind);
                    written.clear();
                    m_modified = true;
                    continue;
                }
                // The user's answer takes pictures along even where files are otherwise left where they are.
                if (!own && travel != PICTURES_TRAVEL && (!relative || leaveFiles))
                    continue;
                const std::string target = BringIntoWorkFolder(path, written, temp);
                if (target.empty() || target == path)
                    continue;
                path = target;
                written = fs::path(target).lexically_relative(folder).string();
                entry.relativeFlags |= kind;
                changed = true;
            }
            if (changed) {
                entry.SetSlotRef(slot, moved);
                m_modified = true;
            }
        }
        // The frames of a record that is not loaded are saved as the live references left them.
        if (m_queries && !live && !record->empty() && SavedSlot(entry, GRAPHIC_SLOT_LIVE) &&
            entry.CopySlot(GRAPHIC_SLOT_LIVE, GRAPHIC_SLOT_STORED))
            m_modified = true;
    }
}

bool CGraphicsStore::HasPicturesOutside(const char* folder) const {
    const std::string location = folder ? folder : "";
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle)) {
        const CGraphicEntry* entry = GetEntry(handle);
        for (const int slot : {GRAPHIC_SLOT_LIVE, GRAPHIC_SLOT_STORED}) {
            const CGraphicFileRef* reference = SavedSlot(*entry, slot);
            if (!reference)
                continue;
            for (const std::string* path : {&reference->file, &reference->temp}) {
                if (IsRegularFileAt(*path) && !IsInsideLocation(*path, location) &&
                    !(m_manager && m_manager->IsOwnFile(*path)))
                    return true;
            }
        }
    }
    return false;
}

void CGraphicsStore::SetTypesetFolder(const char* folder) {
    const std::string given = folder ? folder : "";
    const std::string into = given.empty() || given.back() == '/' ? given : given + "/";
    if (into != m_typesetFolder)
        m_typesetCopies.clear();
    m_typesetFolder = into;
}

std::string CGraphicsStore::ExportedName(const CGraphicEntry& entry, const std::string& located,
                                         const std::string& written, bool temp, int target) {
    if (target == GRAPHIC_SLOT_CLIPBOARD)
        return ClipboardCopy(located);
    std::string text = WrittenPath(entry, located, written, temp);
    // A picture the document names by no text of its own (one imported, pasted or brought along) is saved named
    // relative to the document's folder when it lies in or below it: the document and its pictures move together.
    const std::string& folder = m_folders[FOLDER_DOCUMENT];
    if (target != GRAPHIC_SLOT_TYPESET && written.empty() && text == located && !folder.empty() &&
        !IsUrlText(located) && IsInsideLocation(located, folder)) {
        const std::string made = fs::path(located).lexically_relative(folder).string();
        if (!made.empty() && made != ".")
            text = made;
    }
    return target == GRAPHIC_SLOT_TYPESET ? TypesetName(located, text) : text;
}

std::string CGraphicsStore::TypesetName(const std::string& located, const std::string& text) {
    if (!IsUnsafeTexFileName(text.c_str()))
        return text;
    if (m_typesetFolder.empty() || !IsRegularFileAt(located))
        return std::string();
    std::string& copy = m_typesetCopies[located];
    if (copy.empty()) {
        std::string made = located;
        MakeTempName(made, m_typesetFolder);
        if (IsUnsafeTexFileName(fs::path(made).filename().string().c_str()) || !MakeUniqueName(made))
            return std::string();
        copy = made;
    }
    // Copied again at every export: the picture may have changed since.
    std::error_code error;
    fs::copy_file(located, copy, fs::copy_options::overwrite_existing, error);
    if (error) {
        m_typesetCopies.erase(located);
        return std::string();
    }
    // Beside the file TeX reads, which is where it looks first.
    return fs::path(copy).filename().string();
}

bool CGraphicsStore::NamesFilesTexCannotRead() const {
    for (int handle = NextHandle(0); handle; handle = NextHandle(handle)) {
        const CGraphicEntry* entry = GetEntry(handle);
        for (const int slot : {GRAPHIC_SLOT_LIVE, GRAPHIC_SLOT_STORED}) {
            const CGraphicFileRef* reference = SavedSlot(*entry, slot);
            if (!reference)
                continue;
            if ((!reference->file.empty() &&
                 IsUnsafeTexFileName(WrittenPath(*entry, reference->file, reference->fileWritten, false).c_str())) ||
                (!reference->temp.empty() &&
                 IsUnsafeTexFileName(WrittenPath(*entry, reference->temp, reference->tempWritten, true).c_str())))
                return true;
        }
    }
    return false;
}
