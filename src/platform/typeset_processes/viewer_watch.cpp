/*
 * Starts a program by fork and exec in its own session, then looks after it from a timer until it
 * ends. The start waits on a pipe to learn whether the exec worked, so a failure comes back as an
 * error number and no watch is made. On success a watch object takes over the process id and the
 * output file, polls, calls the handler on a failed exit and deletes itself.
 */
#include "platform/typeset_processes/viewer_watch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How often the program is looked at, and how much of its output's end is read for its last line.
constexpr int kPollMs = 200;
constexpr off_t kTailBytes = 4096;

void CloseIfOpen(int descriptor) {
    if (descriptor >= 0)
        ::close(descriptor);
}

} // namespace

bool CViewerWatch::Start(const std::vector<QByteArray>& arguments, const QByteArray& folder, int& error,
                         FailureHandler onFailure) {
    if (arguments.empty()) {
        error = ENOENT;
        return false;
    }
    // Everything the child needs is made before the fork: after it the child may only make plain system calls.
    std::vector<char*> argv;
    // The pointers lead into the caller's byte arrays, which stay alive through the fork; execv
    // needs the null pointer at the end.
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    QByteArray outputName = QFile::encodeName(QDir::tempPath()) + "/tesvik-viewer-XXXXXX";
    const int output = ::mkostemp(outputName.data(), O_CLOEXEC);
    if (output < 0) {
        error = errno;
        return false;
    }
    ::unlink(outputName.constData());
    // The child writes its errno here when it cannot start the program; the pipe closes empty on success.
    int report[2] = {-1, -1};
    // A successful exec closes the child's writing end through O_CLOEXEC, so the read below
    // returns 0 bytes; a failed one delivers a whole int.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = errno;
        ::close(output);
        return false;
    }
    const pid_t process = ::fork();
    if (process == 0) {
        ::setsid();
        const int input = ::open("/dev/null", O_RDONLY);
        // The first step that fails skips the rest and leaves its errno to be reported. The copies
        // made by dup2 do not inherit O_CLOEXEC, so the program keeps its three standard streams.
        if ((folder.isEmpty() || ::chdir(folder.constData()) == 0) && input >= 0 && ::dup2(input, 0) >= 0 &&
            ::dup2(output, 1) >= 0 && ::dup2(output, 2) >= 0)
            ::execv(argv[0], argv.data());
        const int failure = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    if (process < 0) {
        error = errno;
        ::close(report[0]);
        ::close(output);
        return false;
    }
    int failure = 0;
    ssize_t got = 0;
    do
        got = ::read(report[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        ::waitpid(process, nullptr, 0);
        ::close(output);
        error = failure;
        return false;
    }
    // The application object becomes its parent and frees it at exit if the program is still
    // running then.
    new CViewerWatch(process, output, std::move(onFailure));
    return true;
}

CViewerWatch::CViewerWatch(pid_t process, int output, FailureHandler onFailure)
    : QObject(QCoreApplication::instance()), m_process(process), m_output(output), m_onFailure(std::move(onFailure)) {
    connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start(kPollMs);
}

CViewerWatch::~CViewerWatch() {
    CloseIfOpen(m_output);
}

void CViewerWatch::Poll() {
    int status = 0;
    const pid_t ended = ::waitpid(m_process, &status, WNOHANG);
    if (ended == 0 || (ended < 0 && errno == EINTR))
        return;
    // Stopped before the handler is called, as a handler that runs an event loop would otherwise
    // let the timer poll an already reaped process.
    m_timer.stop();
    if (ended == m_process && WIFEXITED(status) && WEXITSTATUS(status) != 0 && m_onFailure)
        m_onFailure(WEXITSTATUS(status), LastLine());
    deleteLater();
}

QString CViewerWatch::LastLine() const {
    struct stat info = {};
    if (::fstat(m_output, &info) != 0)
        return QString();
    const off_t from = info.st_size > kTailBytes ? info.st_size - kTailBytes : 0;
    QByteArray tail(static_cast<qsizetype>(info.st_size - from), '\0');
    // The offset is given explicitly because the descriptor shares its file position with the
    // program's output; a seek here would move where that writes. For a file of 5000 bytes reading
    // starts at 904.
    const ssize_t got = ::pread(m_output, tail.data(), static_cast<size_t>(tail.size()), from);
    tail.truncate(got > 0 ? got : 0);
    const QList<QByteArray> lines = tail.split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (!line->trimmed().isEmpty())
            return QString::fromLocal8Bit(line->trimmed());
    return QString();
}
