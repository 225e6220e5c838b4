/*
 * Deletes, copies, moves and lists files, creates folders and finds unused names. Listing goes
 * through CDirEnum, which reads all names first, so the loops may delete what they visit.
 * EntryExists and IsRealFolder use lstat, so a symbolic link counts as itself and not as its
 * target. Copies are written to a CFileReplacement and committed only after the earlier steps
 * succeeded.
 */
#include "foundation/file_operations.h"

#include "foundation/atomic_file.h"
#include "foundation/dir_enum.h"
#include "foundation/disk_file.h"
#include "foundation/file_system.h"
#include "foundation/format_string.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kCopyBlock = 4096;

bool EntryExists(const CPathName& path) {
    struct stat status;
    return lstat(path.GetOsText().GetString(), &status) == 0;
}

bool IsRealFolder(const CPathName& path) {
    struct stat status;
    return lstat(path.GetOsText().GetString(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Copies as many bytes as the file held when opened: 10000 go as 4096, 4096 and 1808. A file that
// has shrunk since then gives got 0 and fails the copy instead of looping.
bool CopyBytes(CDiskFile& input, CFileReplacement& copy) {
    const int64_t size = input.GetSize();
    char block[kCopyBlock];
    for (int64_t offset = 0; offset < size;) {
        const int wanted = static_cast<int>(std::min<int64_t>(kCopyBlock, size - offset));
        int got = 0;
        if (input.ReadAt(offset, block, wanted, got) != CDiskFile::FILE_OK || got == 0 ||
            !copy.Write(block, static_cast<size_t>(got)))
            return false;
        offset += got;
    }
    return true;
}

// A copy keeps the permission bits and the last-write time of its source.
bool KeepModeAndTime(const CPathName& source, const std::string& name) {
    struct stat status;
    if (stat(source.GetOsText().GetString(), &status) != 0)
        return false;
    // UTIME_OMIT leaves the access time as it is; only the last-write time is carried over.
    const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
    return chmod(name.c_str(), status.st_mode & 0777) == 0 && utimensat(AT_FDCWD, name.c_str(), times, 0) == 0;
}

bool IsWorkExtension(const CCharString& extension) {
    static const char* const kExtensions[] = {".tex", ".aux", ".dvi", ".log", ".bbl", ".blg", ".glo", ".idx",
                                              ".ind", ".lof", ".lot", ".toc", ".tmp", ".usr", ".bdx"};
    std::string lower = extension.GetString();
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Takes extensions that begin with two a's, such as ".aa" or ".aab"; the period is at index 0.
    if (lower.size() >= 3 && lower[1] == 'a' && lower[2] == 'a')
        return true;
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return lower == e; });
}

} // namespace

bool DeletePathItem(const CPathName& path) {
    if (path.IsUrl())
        return true;
    const CCharString name = path.GetOsText();
    struct stat status;
    // A path that is already gone counts as deleted, here and for ENOENT below. Because of lstat a
    // link to a folder goes to unlink, and rmdir removes only an empty folder.
    if (lstat(name.GetString(), &status) != 0)
        return PathErrorFromLastError(path) == PATH_MISSING;
    const int result = S_ISDIR(status.st_mode) ? rmdir(name.GetString()) : unlink(name.GetString());
    return result == 0 || errno == ENOENT;
}

bool DeleteAllExtensions(const CPathName& path) {
    if (path.IsFolderForm())
        return false; // no file name, so nothing bears it
    CCharString base = path.GetFileName(false).GetText();
    if (const int dot = base.ReverseFind('.'); dot >= 0)
        base = base.Left(dot);
    // An empty base, as from ".tex", would match every name that begins with a period.
    if (base.IsEmpty())
        return false;
    const CPathName folder = path.GetFolder();
    CDirEnum entries;
    CCharString name;
    bool matched = false;
    for (bool more = entries.First(folder, "*", name); more; more = entries.Next(name)) {
        if (!IsNameWithBase(name, base))
            continue;
        matched = true;
        if (!DeletePathItem(DirEntryPath(folder, name)))
            return false;
    }
    return matched;
}

bool CopyPathItem(const CPathName& source, const CPathName& destination, const UrlFileHook* urlHook) {
    if (source.GetText() == destination.GetText())
        return true;
    CDiskFile input(source, CDiskFile::OPEN_READ, 0, urlHook);
    if (!input.IsOpen())
        return false;
    CFileReplacement copy(destination.GetOsText(), 0666);
    // The order matters: mode and time go onto the temporary file before Commit, and any failed
    // step skips Commit. A URL source has no local path of its own to take them from.
    return copy.IsOpen() && CopyBytes(input, copy) &&
           (source.IsUrl() || KeepModeAndTime(source, copy.GetTemporaryPath())) && copy.Commit();
}

bool MovePathItem(const CPathName& source, const CPathName& destination) {
    if (source.IsUrl())
        return false;
    const CCharString from = source.GetOsText();
    const CCharString to = destination.GetOsText();
    if (renameat2(AT_FDCWD, from.GetString(), AT_FDCWD, to.GetString(), RENAME_NOREPLACE) == 0)
        return true;
    // Saved at once, because the lstat in EntryExists may overwrite errno.
    const int error = errno;
    if (EntryExists(destination))
        return false;
    if (error == EINVAL || error == ENOSYS) // a file system without no-replace renames
        return rename(from.GetString(), to.GetString()) == 0;
    struct stat status;
    // A rename cannot cross file systems, so a regular file is copied and then unlinked. The
    // source goes only after the copy succeeded; if unlink fails, both remain and the result is
    // false.
    if (error == EXDEV && lstat(from.GetString(), &status) == 0 && S_ISREG(status.st_mode))
        return CopyPathItem(source, destination) && unlink(from.GetString()) == 0;
    return false;
}

bool SetFileAttrs(const CPathName& path, int flags) {
    const CCharString name = path.GetOsText();
    struct stat status;
    if (path.IsUrl() || stat(name.GetString(), &status) != 0)
        return false;
    // Writable adds the owner's bit alone, while the other case clears all three: 0664 becomes
    // 0444, and making it writable again gives 0644.
    const mode_t mode =
        (flags & FILE_ATTR_WRITABLE) ? (status.st_mode | S_IWUSR) : (status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return chmod(name.GetString(), mode & 07777) == 0;
}

bool MakeFolderPath(const CPathName& path) {
    if (path.IsEmpty() || path.IsUrl())
        return false;
    CPathName folder = path.GetFullPath();
    if (!folder.IsFolderForm())
        folder.AddTrailingSeparator();
    // For "/a/b/c/" where only "/a/" exists, this collects c and then b, and the reverse walk
    // below creates b before c.
    std::vector<CPathName> missing;
    while (!IsFolder(folder)) {
        missing.push_back(folder);
        CPathName entry(folder);
        entry.RemoveTrailingSeparator();
        const CPathName parent = entry.GetFolder();
        // The climb ends where it no longer shortens the path: a missing root or a bare drive.
        if (parent.IsEmpty() || parent.GetText().GetLength() >= folder.GetText().GetLength())
            return false;
        folder = parent;
    }
    for (auto step = missing.rbegin(); step != missing.rend(); ++step) {
        // A folder that something else created in the meantime is accepted; a file of that name is
        // not.
        if (mkdir(step->GetOsText().GetString(), 0777) != 0 && !(errno == EEXIST && IsFolder(*step)))
            return false;
    }
    return true;
}

// Prefix "report" and suffix ".tmp" give "repo0000.tmp", then "repo0001.tmp", up to 0999, and an
// empty path when no number fits. Nothing is created, so the name is not reserved.
CPathName MakeUniqueName(const CPathName& folder, const CCharString& prefix, const CCharString& suffix, bool freeBase) {
    CPathName directory(folder);
    directory.AddTrailingSeparator();
    // Only the number is formatted: a "%" in the folder, prefix or suffix stays a plain character.
    const CCharString head = directory.GetText() + prefix.Left(4);
    for (int n = 0; n < 1000; ++n) {
        const CPathName candidate = directory.WithText(head + FormatString("%04d", n) + suffix);
        // Any entry takes a name, a dangling symbolic link included: a work file must not be written through one.
        if (!EntryExists(candidate) && (!freeBase || IsFolderEmpty(candidate)))
            return candidate;
    }
    return CPathName();
}

void CleanTexWorkFiles(const CPathName& folder, const CCharString& prefix) {
    // The prefix is compared as it stands, never read as a pattern.
    const CCharString head = prefix.Left(4);
    CDirEnum entries;
    CCharString name;
    for (bool more = entries.First(folder, "*.*", name); more; more = entries.Next(name)) {
        // An empty prefix matches every name, so the extension alone then decides, .tex included.
        if (!(name.Left(head.GetLength()) == head))
            continue;
        const CPathName entry = DirEntryPath(folder, name);
        if (IsWorkExtension(entry.GetExtension().GetText()))
            DeletePathItem(entry);
    }
}

void FindFilesRecursive(std::vector<CPathName>& list, const CPathName& folder, const char* pattern, bool recurse,
                        bool includeFolders) {
    CDirEnum entries;
    CCharString name;
    for (bool more = entries.First(folder, pattern, name); more; more = entries.Next(name)) {
        CPathName entry = DirEntryPath(folder, name);
        if (includeFolders || !IsFolder(entry))
            list.push_back(std::move(entry));
    }
    if (!recurse)
        return;
    // A second pass with "*" is needed because a subfolder's name need not match the pattern.
    // IsRealFolder refuses symbolic links, which keeps a link to a parent folder from causing
    // endless recursion.
    for (bool more = entries.First(folder, "*", name); more; more = entries.Next(name)) {
        const CPathName entry = DirEntryPath(folder, name);
        if (IsRealFolder(entry))
            FindFilesRecursive(list, entry, pattern, true, includeFolders);
    }
}
