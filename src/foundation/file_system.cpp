/*
 * Answers questions about paths with stat, statfs and statvfs, and changes little: last-write
 * times, and a probe file that is made and removed again. The attribute checks go through
 * AttributesOf, whose failed lookup leaves its reason in errno for PathErrorFromLastError; no
 * other system call may come between the two. Drive kind and free space are asked of the nearest
 * existing ancestor, so they also work for a path not yet created. URLs are either opened through
 * CDiskFile or answered at once without a lookup.
 */
#include "foundation/file_system.h"

#include "foundation/char_string.h"
#include "foundation/dir_enum.h"
#include "foundation/disk_file.h"
#include "foundation/path_name.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace {

// The attribute word of the file model that callers reason in, made from stat.
constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrNormal = 0x80;
// Every bit is set, so a missing path would also pass a test for a single attribute. Compare with
// this value first, as IsFolder does; GetFileAttrFlag does not, which is why a missing entry is
// both normal and read-only there.
constexpr uint32_t kAttrMissing = 0xFFFFFFFF;

// Read-only: the owner's write bit is clear (which binds even the superuser's programs), or this process may not
// write.
bool IsReadOnly(const struct stat& status, const char* name) {
    // Mode 0444 is read-only even for the superuser, for whom access would succeed. The access
    // call adds what the mode bits cannot show, such as a file system mounted read-only.
    return !(status.st_mode & S_IWUSR) || access(name, W_OK) != 0;
}

// The attributes, or kAttrMissing with errno set by the failed lookup.
uint32_t AttributesOf(const CPathName& path) {
    const CCharString name = path.GetOsText();
    struct stat status;
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    if (stat(name.GetString(), &status) != 0)
        return kAttrMissing;
    uint32_t attributes = 0;
    if (S_ISDIR(status.st_mode))
        attributes |= kAttrDirectory;
    if (IsReadOnly(status, name.GetString()))
        attributes |= kAttrReadOnly;
    // The normal bit stands alone: a writable file gives 0x80, a read-only file 0x01, a read-only
    // folder 0x11.
    return attributes ? attributes : kAttrNormal;
}

bool IsNetworkError(int error) {
    return error == ENETDOWN || error == ENETUNREACH || error == EHOSTDOWN || error == EHOSTUNREACH || error == ESTALE;
}

// A missing entry in an existing folder is simply missing; otherwise a folder on the way is, and the root decides
// how far the path got. A path without a root lies in the working folder, which exists.
int MissingPathError(const CPathName& path, int error) {
    CPathName entry(path);
    entry.RemoveTrailingSeparator();
    const CPathName folder = entry.GetFolder();
    // Only ENOENT can mean that just the last name is missing. ENOTDIR says that something on the
    // way is no folder, so it goes on to the check of the root.
    if (error == ENOENT && (folder.IsEmpty() || IsFolder(folder)))
        return PATH_MISSING;
    const CPathName root = path.GetRoot();
    if (root.IsEmpty() || PathExists(root))
        return PATH_FOLDER_MISSING;
    // errno now comes from the failed lookup of the root in PathExists, not from the error passed
    // in.
    return IsNetworkError(errno) ? PATH_NETWORK_MISSING : PATH_DRIVE_MISSING;
}

// The nearest existing entry on the way to the path: the file system holding it answers for the path.
std::string NearestExisting(const CPathName& path) {
    std::filesystem::path p(path.GetOsText().GetString());
    std::error_code error;
    // Climbs one folder at a time: when only "/data" exists, "/data/new/x" ends as "/data". The
    // climb stops at "/" at the latest, as that has no relative part. A relative path could end
    // empty, so the callers turn away paths without a root first.
    while (!std::filesystem::exists(p, error) && p.has_relative_path())
        p = p.parent_path();
    return p.string();
}

int DriveKindOfFileSystem(uint32_t type) {
    switch (type) {
    case 0x6969u:     // NFS
    case 0x517Bu:     // SMB
    case 0xFF534D42u: // CIFS
    case 0xFE534D42u: // SMB2
    case 0x65735546u: // FUSE
    case 0x73757245u: // Coda
    case 0x5346414Fu: // AFS
    case 0x00C36400u: // Ceph
    case 0x01021997u: // 9P
        return DRIVE_KIND_REMOTE;
    case 0x01021994u: // tmpfs
    case 0x858458F6u: // ramfs
        return DRIVE_KIND_RAM;
    case 0x9660u:     // ISO 9660
    case 0x15013346u: // UDF
        return DRIVE_KIND_CDROM;
    // A type not listed above counts as a local disk.
    default:
        return DRIVE_KIND_FIXED;
    }
}

// Sets the last-write time (the access time stays); with `unlock` a file whose owner may not write is made
// writable for the moment.
bool SetLastWriteTime(const CPathName& path, const timespec& when, bool unlock) {
    const CCharString name = path.GetOsText();
    struct stat status;
    // The order matters: status is filled only when unlocking is asked, and relock becomes true
    // only when the mode was really changed. A file of mode 0444 gets 0644 here and 0444 again
    // below. The mask 07777 drops the file type bits that stat puts into the same field.
    const bool relock = unlock && stat(name.GetString(), &status) == 0 && !(status.st_mode & S_IWUSR) &&
                        chmod(name.GetString(), (status.st_mode | S_IWUSR) & 07777) == 0;
    // The first element is the access time, the second the last-write time.
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    const bool set = utimensat(AT_FDCWD, name.GetString(), times, 0) == 0;
    if (relock)
        chmod(name.GetString(), status.st_mode & 07777);
    return set;
}

} // namespace

bool PathExists(const CPathName& path, const UrlFileHook* urlHook) {
    if (path.IsUrl())
        return CDiskFile(path, CDiskFile::OPEN_READ, 0, urlHook).IsOpen();
    if (path.IsEmpty())
        return false;
    CCharString name = path.GetOsText();
    // Without this, stat would refuse "file/" with ENOTDIR when the entry is a plain file.
    if (name.GetLength() > 1 && name[name.GetLength() - 1] == '/')
        name = name.Left(name.GetLength() - 1); // "dir/" asks for the folder; "/" stays itself
    struct stat status;
    return stat(name.GetString(), &status) == 0;
}

int PathErrorFromLastError(const CPathName& path) {
    // Saved at once, because the lookups in MissingPathError overwrite errno.
    const int error = errno;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return MissingPathError(path, error);
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
    case EROFS:
    case EAGAIN:
        return PATH_ACCESS_DENIED;
    case ENODEV:
    case ENXIO:
        return PATH_DRIVE_MISSING;
    default:
        // The result is never PATH_OK: even an errno of 0 ends here as PATH_MISSING.
        return IsNetworkError(error) ? PATH_NETWORK_MISSING : PATH_MISSING;
    }
}

int PathStatus(const CPathName& path, int flags, const UrlFileHook* urlHook) {
    if (path.IsUrl()) {
        if (!CDiskFile(path, CDiskFile::OPEN_READ, 0, urlHook).IsOpen())
            return PATH_MISSING;
        // A URL can be read but not written, so asking for writing is denied even when it opens.
        return (flags & PATH_STATUS_WRITE) ? PATH_ACCESS_DENIED : PATH_OK;
    }
    const uint32_t attributes = AttributesOf(path);
    if (attributes == kAttrMissing)
        return PathErrorFromLastError(path);
    return (flags & PATH_STATUS_WRITE) && (attributes & kAttrReadOnly) ? PATH_ACCESS_DENIED : PATH_OK;
}

bool IsFolder(const CPathName& path) {
    if (path.IsEmpty() || path.IsUrl())
        return false;
    const uint32_t attributes = AttributesOf(path);
    return attributes != kAttrMissing && (attributes & kAttrDirectory);
}

// The error is written only for a missing path. A caller that sets it to PATH_OK beforehand can
// tell a folder from a missing path, since both answer false.
bool PathIsFolderEx(const CPathName& path, int* error) {
    if (path.IsUrl())
        return true;
    const uint32_t attributes = AttributesOf(path);
    if (attributes == kAttrMissing) {
        if (error)
            *error = PathErrorFromLastError(path);
        return false;
    }
    return !(attributes & kAttrDirectory);
}

int GetDriveKind(const CPathName& path) {
    if (path.GetRoot().IsEmpty())
        return DRIVE_KIND_NO_ROOT;
    // The desktop mounts the media a user plugs in under these folders.
    const CCharString text = path.GetOsText();
    // Compared as a prefix and before the file system is asked, so a plugged-in disk is removable
    // whatever its format. "/home/media/x" does not match.
    if (text.Find("/media/") == 0 || text.Find("/run/media/") == 0)
        return DRIVE_KIND_REMOVABLE;
    struct statfs info;
    if (statfs(NearestExisting(path).c_str(), &info) != 0)
        return DRIVE_KIND_UNKNOWN;
    // f_type is signed and its width depends on the platform; the cast makes values with the high
    // bit set match the unsigned case labels.
    return DriveKindOfFileSystem(static_cast<uint32_t>(info.f_type));
}

bool IsFixedDrive(const CPathName& path) {
    return GetDriveKind(path) == DRIVE_KIND_FIXED;
}

bool IsRemovableDrive(const CPathName& path) {
    return GetDriveKind(path) == DRIVE_KIND_REMOVABLE;
}

bool IsRemotePath(const CPathName& path) {
    // URLs and UNC paths are settled first, without asking the file system.
    return path.IsUrl() || path.IsUncPath() || GetDriveKind(path) == DRIVE_KIND_REMOTE;
}

bool CanCreateFilesIn(const CPathName& path, bool remoteAllowed) {
    if (path.IsUrl())
        return false;
    const int kind = GetDriveKind(path);
    // A path without a root, an unknown file system and a CD-ROM are turned away here, before
    // anything is created.
    if (kind != DRIVE_KIND_REMOVABLE && kind != DRIVE_KIND_FIXED && kind != DRIVE_KIND_RAM &&
        !(kind == DRIVE_KIND_REMOTE && remoteAllowed))
        return false;
    CPathName folder = path.GetFolder();
    folder.AddTrailingSeparator();
    // "a" to "z", "_a" to "_z", ... up to nine underscores and "a".
    for (int underscores = 0; underscores <= 9; ++underscores) {
        // Nine rounds of 26 letters and a last one of a single letter make 235 names at most.
        for (char letter = 'a'; letter <= 'z' && (underscores < 9 || letter == 'a'); ++letter) {
            const CPathName probe = folder.WithText(folder.GetText() + CCharString('_', underscores) + letter);
            const CCharString name = probe.GetOsText();
            struct stat status;
            // lstat sees a dangling symbolic link as a taken name, where stat would call it free.
            if (lstat(name.GetString(), &status) == 0)
                continue;
            // O_EXCL guarantees that the file is new, so the unlink below cannot remove somebody
            // else's. If another process takes the name after the lstat, open fails with EEXIST
            // and the next name is tried; after another error a different name would not help.
            const int handle = open(name.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (handle >= 0) {
                close(handle);
                unlink(name.GetString());
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
    }
    return false;
}

bool GetFileAttrFlag(const CPathName& path, int which) {
    if (path.IsEmpty() || path.IsUrl())
        return false;
    const uint32_t attributes = AttributesOf(path);
    if (which & ATTR_FLAG_NORMAL)
        return attributes & kAttrNormal;
    return !(attributes & kAttrReadOnly);
}

bool IsFolderEmpty(const CPathName& path) {
    const CCharString base = path.GetFileName(true).GetText();
    CDirEnum entries;
    CCharString name;
    // The first matching name ends the search. A folder that yields no entries at all counts as
    // empty.
    for (bool more = entries.First(path.GetFolder(), "*", name); more; more = entries.Next(name)) {
        if (IsNameWithBase(name, base))
            return false;
    }
    return true;
}

int64_t DiskKbFromClusters(uint64_t clusterBytes, uint64_t freeClusters) {
    // Small clusters are multiplied first, since 512 / 1024 would be 0: 3 clusters of 512 bytes
    // give 1 KB. Larger ones are divided first, which keeps the product small: 1000 clusters of
    // 4096 bytes give 4 * 1000 = 4000.
    const uint64_t kb = clusterBytes < 1024 ? clusterBytes * freeClusters / 1024 : clusterBytes / 1024 * freeClusters;
    return static_cast<int64_t>(kb);
}

int64_t FreeDiskKb(const CPathName& path) {
    if (path.GetRoot().IsEmpty())
        return 0;
    struct statvfs info;
    if (statvfs(NearestExisting(path).c_str(), &info) != 0)
        return 0;
    // f_bavail is counted in units of f_frsize and leaves out the blocks reserved for the
    // superuser.
    return DiskKbFromClusters(info.f_frsize, info.f_bavail);
}

int64_t FileSizeOrTime(const CPathName& path, int which, const UrlFileHook* urlHook) {
    if (which != FILE_INFO_TIME && which != FILE_INFO_SIZE)
        return -1;
    // The file is really opened, so one that exists but may not be read also gives -1.
    CDiskFile file(path, CDiskFile::OPEN_READ, 0, urlHook);
    if (!file.IsOpen())
        return -1;
    return which == FILE_INFO_TIME ? file.GetTime().GetSeconds() : file.GetSize();
}

int64_t GetFileSizeOf(const CPathName& path) {
    return FileSizeOrTime(path, FILE_INFO_SIZE);
}

CTimeValue GetFileTimeOf(const CPathName& path) {
    return CTimeValue(FileSizeOrTime(path, FILE_INFO_TIME));
}

int64_t CompareFileTimes(const CPathName& a, const CPathName& b) {
    const int64_t timeB = FileSizeOrTime(b, FILE_INFO_TIME);
    if (timeB == -1)
        return -1;
    // If a does not open, its time counts as -1: with timeB at 1000 the result is -1001, and a
    // appears older.
    return FileSizeOrTime(a, FILE_INFO_TIME) - timeB;
}

bool TouchFile(const CPathName& path, bool unlock) {
    if (path.IsUrl())
        return false;
    return SetLastWriteTime(path, {0, UTIME_NOW}, unlock);
}

bool SetFileTimeOf(const CPathName& path, const CPathName& source, bool unlock, const UrlFileHook* urlHook) {
    if (path.IsUrl())
        return false;
    CDiskFile file(source, CDiskFile::OPEN_READ, 0, urlHook);
    if (!file.IsOpen())
        return false;
    const int64_t seconds = file.GetTime().GetSeconds();
    // A source that opens but reports -1 as its time stands for the current moment. Otherwise the
    // time is set in whole seconds.
    const timespec when = seconds == -1 ? timespec{0, UTIME_NOW} : timespec{static_cast<time_t>(seconds), 0};
    return SetLastWriteTime(path, when, unlock);
}
