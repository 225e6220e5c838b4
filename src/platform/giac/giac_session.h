#pragma once

#include "giac_dialect.h"

#include <memory>
#include <string>
#include <vector>

// One Giac context in the mode of its dialect with its own log: a command text in, the answer text or the error out.
class GiacSession {
public:
    struct Outcome {
        bool ok = false;
        // The answer, or the error's text.
        std::string text;
        // What Giac printed while it computed.
        std::string log;
        // A plot command's geometry record, sent before its (empty) answer; empty for any other command.
        std::string geometry;
    };

    // A command that only loads a file may load one directly in these folders; no other command touches files.
    explicit GiacSession(std::vector<std::string> readFolders, GiacDialect dialect = GiacDialect::Maple);
    ~GiacSession();
    GiacSession(const GiacSession&) = delete;
    GiacSession& operator=(const GiacSession&) = delete;

    // The texts of the outcome are valid UTF-8.
    Outcome Evaluate(const std::string& command);
    // Safe in a signal handler: the computation at hand ends at Giac's next check.
    static void RequestStop();

private:
    // Evaluate's work, whose texts may hold bytes that are not text.
    Outcome Compute(const std::string& command);
    // Adds what Giac printed to the outcome and clears the stop request.
    void FinishOutcome(Outcome& outcome);

    struct State;
    std::unique_ptr<State> m_state;
};
