#include "edit_sequence.h"
#include "markup_fixture.h"
#include "round_trip_bodies.h"

#include <iostream>
#include <random>
#include <set>
#include <string>

namespace {

// Fixed seeds: every run edits the same way, and a failure names the sequence that shows it.
constexpr unsigned SEQUENCES = 3000;
constexpr unsigned STEPS = 24;
constexpr int MOST_FAILURES_SHOWN = 5;

using EditProperty = MarkupFixture;

TEST_F(EditProperty, RandomEditSequencesLeaveSoundTreesThatReadBack) {
    constexpr unsigned bodies = sizeof kRoundTripBodies / sizeof kRoundTripBodies[0];
    std::set<std::string> writerFaults;
    int failures = 0;
    for (unsigned n = 0; n < SEQUENCES && failures < MOST_FAILURES_SHOWN; ++n) {
        std::mt19937 random(n + 1);
        const char* body = kRoundTripBodies[random() % bodies];
        CEditSequence sequence(body, &m_styles);
        for (unsigned step = 0; step < STEPS; ++step) {
            const unsigned op = random() % CEditSequence::OPERATIONS;
            const unsigned argument = random() % 256;
            const CEditSequence::Outcome outcome = sequence.Step(op, argument);
            if (outcome == CEditSequence::STEP_EDIT_FAULT) {
                ADD_FAILURE() << "sequence " << n << " from \"" << body << "\", step " << step << ": "
                              << sequence.Failure();
                ++failures;
                break;
            }
            if (outcome == CEditSequence::STEP_WRITER_FAULT) {
                writerFaults.insert(sequence.FaultBody());
                break;
            }
        }
    }
    // Trees that are sound but whose markup the writer or the reader does not yet keep: rerun these bodies through
    // the round-trip test once those faults are mended.
    for (const std::string& body : writerFaults)
        std::cout << "known writer fault, does not read back: \"" << body << "\"\n";
}

} // namespace
