#pragma once

#include "giac_dialect.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace giac_pipe {
class Decoder;
}

// The Giac child process as its parent drives it: started on first use and again after a failure, one command at a
// time, its answer awaited while the stop request is polled about every 50 ms. A stop sends SIGINT; a child that has
// not answered 2 s later is killed, and so is one that sends a garbled message.
class GiacChild {
public:
    enum Result {
        ANSWERED,     // the answer is in the text
        ENGINE_ERROR, // Giac reported an error, in the text
        STOPPED,      // the stop ended the computation; what it answered is dropped
        FAILED        // the child died, garbled its answer or ignored the stop: it is gone, the next call starts anew
    };
    struct Hooks {
        // Text the child sent before its answer: a tag and the text.
        std::function<void(int tag, std::string_view text)> text;
        // The geometry record of a plot command, sent before its answer; what it holds is the caller's to check.
        std::function<void(std::string_view record)> geometry;
        // Polled while the answer is awaited; true asks the child to stop.
        std::function<bool()> stopRequested;
    };

    static constexpr std::chrono::milliseconds kPollInterval{50};
    static constexpr std::chrono::milliseconds kStopGrace{2000};
    static constexpr uint64_t kDefaultMemoryCap = uint64_t{2} << 30;

    // The child's program file, the address space it may use (0: no cap), the folders besides its own from which
    // it loads files and the dialect it reads and answers in.
    GiacChild(std::string program, uint64_t memoryCap, std::vector<std::string> readFolders = {},
              GiacDialect dialect = GiacDialect::Maple);
    ~GiacChild();
    GiacChild(const GiacChild&) = delete;
    GiacChild& operator=(const GiacChild&) = delete;

    Result Evaluate(std::string_view command, const Hooks& hooks, std::string& text);
    // Starts the child unless it runs; false when it cannot be started, with the reason.
    bool EnsureStarted(std::string& reason);
    bool IsRunning() const { return m_pid > 0; }
    pid_t GetPid() const { return m_pid; }
    // Ends the child at once.
    void Kill();

private:
    // Ends the child that closed its channel; the reason, after what it wrote last tells whether it ended in the
    // middle of a message.
    std::string EndedReason(giac_pipe::Decoder& decoder);

    std::string m_program;
    uint64_t m_memoryCap;
    std::vector<std::string> m_readFolders;
    GiacDialect m_dialect;
    pid_t m_pid = -1;
    int m_channel = -1;
};
