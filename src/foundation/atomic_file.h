#pragma once

#include "foundation/char_string.h"

#include <cstddef>
#include <string>

// Every rewrite of a file goes through here. The new version is written to a temporary file in the same folder,
// flushed to the disk and then renamed over the file (and the folder flushed), so that a reader or a crash sees
// either the old contents or the new ones whole, and a failed write (a full disk among the causes) leaves the old
// file as it was. A symbolic link is followed to the file it names. An existing file keeps its permissions; a new one
// gets `newMode` less the umask.
class CFileReplacement {
public:
    CFileReplacement(const CCharString& path, unsigned newMode);
    // A replacement that was not committed is removed; the file stays as it was.
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // False when the temporary file could not be made (a missing or read-only folder, a folder at the path).
    bool IsOpen() const { return m_handle >= 0; }
    // Appends to the new version; a failure makes the commit fail.
    bool Write(const void* bytes, size_t count);
    // The temporary file, for giving it attributes before it is put in place.
    const std::string& GetTemporaryPath() const { return m_temporary; }
    // Puts the new version in place; false, with the file unchanged, when anything failed on the way.
    bool Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temporary;
    int m_handle = -1;
    bool m_failed = false;
};

// Replaces a file's contents with the bytes in one step (CFileReplacement); false when the file is as it was.
bool ReplaceFileContents(const CCharString& path, const void* bytes, size_t count, unsigned newMode);

// An exclusive lock held on a lock file beside a file (its name with ".lock" added) for as long as the object lives,
// so that writers in other processes or other objects take their turns at reading, changing and replacing the file.
// The lock file is made when missing and never removed (removing it would let two writers lock different files).
class CFileLock {
public:
    explicit CFileLock(const CCharString& path);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // False when the lock file could not be made or locked.
    bool IsLocked() const { return m_handle >= 0; }

private:
    int m_handle = -1;
};
