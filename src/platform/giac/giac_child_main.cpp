// tesvik-giac: one Giac context in Maple mode, evaluating the commands that arrive on descriptor 3 and sending back
// text, a plot command's geometry, then an answer or an error, for each. Arguments: the address space cap in bytes (0:
// none), "--mupad" for the MuPAD dialect, then the folders besides its own from which a command may load a file. Giac's
// own printing is caught in the context's log and sent as tag 5 text; the standard streams lead nowhere. A SIGINT asks
// Giac to stop the computation at hand.
#include "giac_session.h"
#include "pipe_protocol.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kChannel = 3;
constexpr int kLogTag = 5;

void OnInterrupt(int /*signal*/) {
    GiacSession::RequestStop();
}

void SilenceStandardStreams() {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0)
        return;
    for (int fd = 0; fd <= 2; ++fd)
        ::dup2(null, fd);
    if (null > 2)
        ::close(null);
}

void CapMemory(const char* text) {
#ifdef TESVIK_ADDRESS_SANITIZER
    // The address sanitizer reserves terabytes of address space for its shadow: a cap on it would stop every start.
    static_cast<void>(text);
#else
    const unsigned long long bytes = std::strtoull(text, nullptr, 10);
    if (bytes == 0)
        return;
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

} // namespace

int main(int argc, char** argv) {
    SilenceStandardStreams();
    if (argc > 1)
        CapMemory(argv[1]);
    struct sigaction action {};
    action.sa_handler = &OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);

    // Files load from the program's folder (where this program lies) and the folders the parent names.
    std::vector<std::string> readFolders;
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        const std::string path(self, static_cast<size_t>(length));
        readFolders.push_back(path.substr(0, path.rfind('/')));
    }
    int first = 2;
    GiacDialect dialect = GiacDialect::Maple;
    if (argc > first && argv[first] == kMupadDialectArgument) {
        dialect = GiacDialect::Mupad;
        ++first;
    }
    for (int i = first; i < argc; ++i)
        readFolders.emplace_back(argv[i]);
    GiacSession session(std::move(readFolders), dialect);
    giac_pipe::Decoder decoder;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(kChannel, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        decoder.Feed(chunk, static_cast<size_t>(got));
        giac_pipe::Message message;
        giac_pipe::Decoder::Status status;
        while ((status = decoder.Next(message)) == giac_pipe::Decoder::MESSAGE) {
            if (message.kind != giac_pipe::Kind::Command) {
                giac_pipe::Send(kChannel, giac_pipe::Kind::Error, "unexpected message");
                continue;
            }
            const GiacSession::Outcome outcome = session.Evaluate(message.payload);
            if (!outcome.log.empty() && !giac_pipe::SendText(kChannel, kLogTag, outcome.log))
                return 0;
            if (!outcome.geometry.empty() && !giac_pipe::Send(kChannel, giac_pipe::Kind::Geometry, outcome.geometry))
                return 0;
            if (!giac_pipe::Send(kChannel, outcome.ok ? giac_pipe::Kind::Answer : giac_pipe::Kind::Error, outcome.text))
                return 0;
        }
        if (status == giac_pipe::Decoder::GARBLED) {
            giac_pipe::Send(kChannel, giac_pipe::Kind::Error, "garbled command");
            return 1;
        }
    }
}
