/*
 * Runs an engine in a child process and exchanges framed messages with it over one socket pair.
 * Evaluate starts the child if none is running, sends the command and then alternates between
 * reading messages and checking for a stop, until an answer or error arrives. The child is kept
 * for the next command after an answer, an engine error or an obeyed stop. Each FAILED result
 * leaves no child behind, so the next Evaluate starts a new one. The process id and channel are
 * set together and cleared together by Kill.
 */
#include "giac_child.h"

#include "pipe_protocol.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The descriptor on which the child reads commands and writes its messages.
constexpr int kChildChannel = 3;
// Above the descriptors a spawn moves, so that moving the child's end to 3 never leaves it close-on-exec.
constexpr int kFirstFreeDescriptor = 10;

// Takes ownership of `fd`, which is closed even when the duplication fails; the result is then -1.
int MoveAbove(int fd) {
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstFreeDescriptor);
    ::close(fd);
    return moved;
}

} // namespace

GiacChild::GiacChild(std::string program, uint64_t memoryCap, std::vector<std::string> readFolders, GiacDialect dialect)
    : m_program(std::move(program)), m_memoryCap(memoryCap), m_readFolders(std::move(readFolders)), m_dialect(dialect) {
}

GiacChild::~GiacChild() {
    Kill();
}

bool GiacChild::EnsureStarted(std::string& reason) {
    if (m_pid > 0)
        return true;
    int ends[2];
    // Close-on-exec keeps both ends out of other programs that this process starts.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    const int ours = MoveAbove(ends[0]);
    const int theirs = MoveAbove(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate at 3 does not inherit close-on-exec, so it is the one end of this pair that
    // the child keeps.
    posix_spawn_file_actions_adddup2(&actions, theirs, kChildChannel);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    // Blocked and ignored signals are passed on to a new program. The empty mask and the default
    // actions make sure that the SIGINT with which Evaluate asks for a stop reaches the child.
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    // Without these flags posix_spawn disregards the mask, the default actions and the group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    // A group of its own: the terminal's interrupt key is the program's, not the child's.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The argument array points into these strings, so they have to live until the spawn. The
    // order is program, memory cap, the dialect if it is Mupad, then the folders.
    std::string cap = std::to_string(m_memoryCap);
    std::vector<char*> arguments = {m_program.data(), cap.data()};
    std::string dialect(kMupadDialectArgument);
    if (m_dialect == GiacDialect::Mupad)
        arguments.push_back(dialect.data());
    for (std::string& folder : m_readFolders)
        arguments.push_back(folder.data());
    arguments.push_back(nullptr);
    pid_t pid = -1;
    // If either end could not be moved nothing is spawned, and the failure is reported as too many
    // open files.
    const int spawned = ours < 0 || theirs < 0
                            ? EMFILE
                            : ::posix_spawn(&pid, m_program.c_str(), &actions, &attributes, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While this process held the child's end open, reading would not report end of file when the
    // child ends.
    if (theirs >= 0)
        ::close(theirs);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) {
        if (ours >= 0)
            ::close(ours);
        reason = m_program + ": " + std::strerror(spawned);
        return false;
    }
    m_pid = pid;
    m_channel = ours;
    return true;
}

// Without a child this does nothing, so it may be called repeatedly, as the destructor does after
// an earlier failure.
void GiacChild::Kill() {
    if (m_channel >= 0)
        ::close(m_channel);
    m_channel = -1;
    if (m_pid > 0) {
        // The child leads a process group of its own: whatever it started ends with it.
        ::kill(-m_pid, SIGKILL);
        // Collects the ended child, so that no zombie stays; a wait interrupted by a signal is
        // taken up again.
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    m_pid = -1;
}

// Reads what the child left in the channel, without waiting for more, and drops the complete
// messages. Bytes that remain are a message cut off midway. Kill comes last because it closes the
// channel being read.
std::string GiacChild::EndedReason(giac_pipe::Decoder& decoder) {
    char chunk[4096];
    for (;;) {
        pollfd channel{m_channel, POLLIN, 0};
        if (::poll(&channel, 1, 0) <= 0)
            break;
        const ssize_t got = ::read(m_channel, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        decoder.Feed(chunk, static_cast<size_t>(got));
    }
    giac_pipe::Message message;
    while (decoder.Next(message) == giac_pipe::Decoder::MESSAGE) {
    }
    const bool truncated = decoder.HasPartial();
    Kill();
    return truncated ? "the engine process ended in the middle of a message" : "the engine process ended";
}

// `text` receives the answer, the engine's error or the reason for a failure. The hooks run on the
// calling thread, between reads.
GiacChild::Result GiacChild::Evaluate(std::string_view command, const Hooks& hooks, std::string& text) {
    text.clear();
    if (!EnsureStarted(text))
        return FAILED;
    giac_pipe::Decoder decoder;
    // A child that ended before taking the command may have written its last words first.
    if (!giac_pipe::Send(m_channel, giac_pipe::Kind::Command, command)) {
        text = EndedReason(decoder);
        return FAILED;
    }
    using Clock = std::chrono::steady_clock;
    bool stopSent = false;
    Clock::time_point stoppedAt;
    char chunk[65536];
    for (;;) {
        pollfd channel{m_channel, POLLIN, 0};
        // The timeout bounds how long a silent engine can delay the check for a stop. An
        // interrupted poll also goes on to that check.
        const int ready = ::poll(&channel, 1, static_cast<int>(kPollInterval.count()));
        if (ready < 0 && errno != EINTR) {
            Kill();
            text = std::strerror(errno);
            return FAILED;
        }
        if (ready > 0) {
            const ssize_t got = ::read(m_channel, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                text = EndedReason(decoder);
                return FAILED;
            }
            decoder.Feed(chunk, static_cast<size_t>(got));
            giac_pipe::Message message;
            giac_pipe::Decoder::Status status;
            // One read may bring several messages or only part of one; the decoder keeps an
            // unfinished one for the next read.
            while ((status = decoder.Next(message)) == giac_pipe::Decoder::MESSAGE) {
                switch (message.kind) {
                case giac_pipe::Kind::Text:
                    if (hooks.text && !stopSent)
                        hooks.text(static_cast<uint8_t>(message.payload[0]),
                                   std::string_view(message.payload).substr(1));
                    break;
                case giac_pipe::Kind::Geometry:
                    if (hooks.geometry && !stopSent)
                        hooks.geometry(message.payload);
                    break;
                case giac_pipe::Kind::Answer:
                case giac_pipe::Kind::Error:
                    text = std::move(message.payload);
                    // An answer that crossed with the stop signal counts as stopped too.
                    if (stopSent)
                        return STOPPED;
                    return message.kind == giac_pipe::Kind::Answer ? ANSWERED : ENGINE_ERROR;
                case giac_pipe::Kind::Command:
                    // Commands go only to the child, so one coming back is a protocol error. The
                    // status carries this out of the switch, where `break` leaves only the switch
                    // itself.
                    status = giac_pipe::Decoder::GARBLED;
                    break;
                }
                if (status == giac_pipe::Decoder::GARBLED)
                    break;
            }
            if (status == giac_pipe::Decoder::GARBLED) {
                Kill();
                text = "the engine process sent a garbled message";
                return FAILED;
            }
        }
        if (!stopSent && hooks.stopRequested && hooks.stopRequested()) {
            ::kill(m_pid, SIGINT);
            // The signal is sent once. The loop then reads on, dropping text and geometry, until
            // the engine's closing message arrives or the grace time is over.
            stopSent = true;
            stoppedAt = Clock::now();
        } else if (stopSent && Clock::now() - stoppedAt >= kStopGrace) {
            // The result is FAILED rather than STOPPED, since the child is gone.
            Kill();
            text = "the engine did not stop when asked";
            return FAILED;
        }
    }
}
