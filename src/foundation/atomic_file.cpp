/*
 * Writes a new version of a file beside the old one and swaps it in with a rename; a separate
 * class makes writers take turns through flock. The constructor settles the target and opens the
 * temporary file, Write appends and remembers a failure, and Commit flushes, closes and renames in
 * that order. Until the rename succeeds, Discard removes the temporary file, called from Commit or
 * the destructor.
 */
#include "foundation/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rename is made durable by flushing the folder that holds the name.
void FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// POSIX offers no call that reads the umask without setting it, so it is set and put straight
// back.
mode_t CurrentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

CFileReplacement::CFileReplacement(const CCharString& path, unsigned newMode) : m_target(path.GetString()) {
    char resolved[PATH_MAX];
    if (::realpath(m_target.c_str(), resolved) != nullptr)
        m_target = resolved;
    struct stat existing {};
    const bool exists = ::stat(m_target.c_str(), &existing) == 0;
    if (m_target.empty() || (exists && !S_ISREG(existing.st_mode)))
        return;
    // The temporary file has to be in the target's own folder, since rename() cannot cross file
    // systems.
    m_temporary = m_target + ".XXXXXX";
    m_handle = ::mkstemp(m_temporary.data());
    if (m_handle < 0) {
        m_temporary.clear();
        return;
    }
    // mkstemp makes the file with mode 0600, so the wanted mode is set explicitly: a new file with
    // newMode 0666 under umask 022 gets 0644.
    const mode_t mode = exists ? existing.st_mode & 07777 : static_cast<mode_t>(newMode) & ~CurrentUmask();
    m_failed = ::fchmod(m_handle, mode) != 0;
}

CFileReplacement::~CFileReplacement() {
    Discard();
}

bool CFileReplacement::Write(const void* bytes, size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (!m_failed && count > 0) {
        const ssize_t n = m_handle >= 0 ? ::write(m_handle, next, count) : -1;
        if (n < 0 && errno == EINTR)
            continue;
        m_failed = n <= 0;
        if (n > 0) {
            // write() may take fewer bytes than asked, so the loop goes on from where it stopped.
            next += n;
            count -= static_cast<size_t>(n);
        }
    }
    return !m_failed && m_handle >= 0;
}

bool CFileReplacement::Commit() {
    if (m_handle < 0)
        return false;
    const bool flushed = !m_failed && ::fsync(m_handle) == 0;
    const bool closed = ::close(m_handle) == 0;
    // Reset whatever close() answered, so that Discard does not close the descriptor a second
    // time.
    m_handle = -1;
    if (!flushed || !closed || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Discard();
        return false;
    }
    // After the rename the temporary name is gone; clearing it keeps the destructor from unlinking
    // anything.
    m_temporary.clear();
    FlushFolder(FolderOf(m_target));
    return true;
}

void CFileReplacement::Discard() {
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

bool ReplaceFileContents(const CCharString& path, const void* bytes, size_t count, unsigned newMode) {
    CFileReplacement replacement(path, newMode);
    return replacement.Write(bytes, count) && replacement.Commit();
}

CFileLock::CFileLock(const CCharString& path) {
    const CCharString name = path + ".lock";
    m_handle = ::open(name.GetString(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_handle < 0)
        return;
    int result = 0;
    while ((result = ::flock(m_handle, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        ::close(m_handle);
        m_handle = -1;
    }
}

CFileLock::~CFileLock() {
    // Closing the descriptor releases the lock.
    if (m_handle >= 0)
        ::close(m_handle);
}
