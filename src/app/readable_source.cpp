/*
 * Probes a source before it is used: first its status, then an actual open, then a read of its
 * first bytes. The first step that fails picks the reason, and Refuse shows it, so a caller gets
 * one message at most.
 */
#include "app/readable_source.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/string_ids.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns false so that a check can report and fail in one statement.
bool Refuse(const CPathName& path, unsigned reason) {
    ShowMessage(MSG_WARNING, MSG_SOURCE_UNREADABLE, path.GetOsText().GetString(), ResString(reason).GetString());
    return false;
}

unsigned ReasonOfError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return STRING_SOURCE_MISSING;
    case EACCES:
    case EPERM:
        return STRING_SOURCE_NO_PERMISSION;
    case EISDIR:
        return STRING_SOURCE_IS_FOLDER;
    default:
        return STRING_SOURCE_READ_ERROR;
    }
}

} // namespace

bool CheckReadableSource(const CPathName& path) {
    const CCharString name = path.GetOsText();
    struct stat status;
    if (stat(name.GetString(), &status) != 0)
        return Refuse(path, ReasonOfError(errno));
    if (S_ISDIR(status.st_mode))
        return Refuse(path, STRING_SOURCE_IS_FOLDER);
    // Opened without blocking: a named pipe or a device must not hold the program up.
    const int file = open(name.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
        return Refuse(path, ReasonOfError(errno));
    // The descriptor is closed before the message, and nothing is read from a pipe or device.
    if (!S_ISREG(status.st_mode)) {
        close(file);
        return Refuse(path, STRING_SOURCE_NOT_TEXT);
    }
    char buffer[4096];
    bool text = true;
    bool failed = false;
    // Sixteen full reads of 4096 bytes reach the limit of 65536. A NUL ends the loop early.
    for (int total = 0; text && total < TEXT_PROBE_BYTES;) {
        const ssize_t count = read(file, buffer, sizeof buffer);
        // A read interrupted by a signal is repeated and does not count as a failure.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            failed = true;
        // Zero is the end of the file, so an empty file passes as text.
        if (count <= 0)
            break;
        text = memchr(buffer, 0, static_cast<size_t>(count)) == nullptr;
        total += static_cast<int>(count);
    }
    // Saved first because close may change errno.
    const int error = errno;
    close(file);
    if (failed)
        return Refuse(path, ReasonOfError(error));
    return text || Refuse(path, STRING_SOURCE_NOT_TEXT);
}
