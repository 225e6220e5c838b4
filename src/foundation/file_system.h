#pragma once

#include "foundation/time_value.h"

#include <cstdint>

class CPathName;
struct UrlFileHook;

// Questions to the file system about paths: existence and access with path error codes, drive kinds, free space,
// file times and sizes. URLs are asked through CDiskFile, which fetches them with the URL hook given (none: a URL
// does not open).

// Path error codes.
enum PathError : int {
    PATH_OK = 0,
    PATH_MISSING = 1,        // missing, or another failure
    PATH_FOLDER_MISSING = 2, // a folder on the way is missing, the root exists
    PATH_DRIVE_MISSING = 3,
    PATH_ACCESS_DENIED = 4, // denied, in use, locked, or read-only when writing was asked
    PATH_NETWORK_MISSING = 6
};

// Drive kinds. The file system holding a path decides: local ones are fixed, network and FUSE ones remote, tmpfs and
// ramfs RAM disks, ISO 9660 and UDF CD-ROMs; whatever is mounted under /media or /run/media is removable.
enum DriveKind : int {
    DRIVE_KIND_NO_ROOT = -1, // the path has no root
    DRIVE_KIND_UNKNOWN = 1,  // the file system could not be asked
    DRIVE_KIND_REMOVABLE = 2,
    DRIVE_KIND_FIXED = 3,
    DRIVE_KIND_REMOTE = 4,
    DRIVE_KIND_CDROM = 5,
    DRIVE_KIND_RAM = 6
};

// The flag of PathStatus that asks for writing, and the `which` of GetFileAttrFlag that asks for a plain file.
enum : int { PATH_STATUS_WRITE = 2, ATTR_FLAG_NORMAL = 2 };
// The `which` of FileSizeOrTime.
enum : int { FILE_INFO_TIME = 1, FILE_INFO_SIZE = 2 };

// A URL: whether it opens; otherwise whether the path (a final separator dropped) names an existing entry.
bool PathExists(const CPathName& path, const UrlFileHook* urlHook = nullptr);
// The path error code of the last failed system call on the path (read from errno).
int PathErrorFromLastError(const CPathName& path);
// PATH_OK, the error code of a missing path, or PATH_ACCESS_DENIED when writing is asked of a read-only entry.
int PathStatus(const CPathName& path, int flags, const UrlFileHook* urlHook = nullptr);
bool IsFolder(const CPathName& path);
// True for a URL and for an existing entry that is not a folder; false for a folder and for a missing path, with
// `error` (when given) set for a missing one.
bool PathIsFolderEx(const CPathName& path, int* error);

int GetDriveKind(const CPathName& path);
bool IsFixedDrive(const CPathName& path);
bool IsRemovableDrive(const CPathName& path);
bool IsRemotePath(const CPathName& path);
// Whether a file can be made in the path's folder, by making and deleting one with a free one-letter name.
bool CanCreateFilesIn(const CPathName& path, bool remoteAllowed);
// ATTR_FLAG_NORMAL: whether the entry is a plain writable file; otherwise whether it may be written. A missing entry
// counts as having every attribute.
bool GetFileAttrFlag(const CPathName& path, int which);
// Whether no entry has the path's name without its extension, with or without any extension.
bool IsFolderEmpty(const CPathName& path);
// Free space of the path's file system for the user, in kilobytes; 0 without a root or on failure.
int64_t FreeDiskKb(const CPathName& path);
// Kilobytes of `freeClusters` clusters of `clusterBytes` bytes, without overflow for large clusters.
int64_t DiskKbFromClusters(uint64_t clusterBytes, uint64_t freeClusters);

// FILE_INFO_TIME: the last-write time in seconds; FILE_INFO_SIZE: the size; -1 when the file does not open.
int64_t FileSizeOrTime(const CPathName& path, int which, const UrlFileHook* urlHook = nullptr);
int64_t GetFileSizeOf(const CPathName& path);
CTimeValue GetFileTimeOf(const CPathName& path);
// Time of a minus time of b; -1 when b's time cannot be read.
int64_t CompareFileTimes(const CPathName& a, const CPathName& b);
// Sets the last-write time to now; with `unlock`, a read-only file is made writable for the moment.
bool TouchFile(const CPathName& path, bool unlock);
// Gives the file the last-write time of the source; nothing changes when the source does not open.
bool SetFileTimeOf(const CPathName& path, const CPathName& source, bool unlock, const UrlFileHook* urlHook = nullptr);
