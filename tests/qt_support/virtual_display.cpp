/*
 * Starts an Xvfb process and learns its display number through a pipe. The constructor spawns the
 * server and reads digits up to a newline; the destructor ends the process and waits for it, so
 * that no zombie is left.
 */
#include "qt_support/virtual_display.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

VirtualDisplay::VirtualDisplay(const char* screen) {
    // The server writes the number of the display it took to the pipe once it accepts connections.
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawnp(&m_server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        m_server = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, otherwise a server that exits early
    // would never cause an end of file and the read would block.
    close(fds[1]);
    char digits[16] = {};
    ssize_t read = 0, got = 0;
    while (m_server > 0 && read < static_cast<ssize_t>(sizeof digits - 1) &&
           (got = ::read(fds[0], digits + read, sizeof digits - 1 - read)) > 0) {
        read += got;
        if (digits[read - 1] == '\n')
            break;
    }
    close(fds[0]);
    // "3\n" gives read = 2 and the name ":3"; text without the newline is not used.
    if (read > 1 && digits[read - 1] == '\n')
        m_display = ":" + std::string(digits, static_cast<size_t>(read - 1));
}

VirtualDisplay::~VirtualDisplay() {
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}
