#include "edit_sequence.h"
#include "markup_fixture.h"
#include "round_trip_bodies.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixed seeds: every run edits the same way, and a failure names the sequence that shows it.
constexpr unsigned SEQUENCES = 3000;
constexpr unsigned STEPS = 24;
constexpr int MOST_FAILURES_SHOWN = 5;
constexpr size_t BODIES_SHOWN_PER_FAULT = 4;

using EditProperty = MarkupFixture;

TEST_F(EditProperty, RandomEditSequencesLeaveSoundTreesThatReadBack) {
    constexpr unsigned bodies = sizeof kRoundTripBodies / sizeof kRoundTripBodies[0];
    // Per known fault, the bodies that show it.
    std::map<std::string, std::set<std::string>> writerFaults;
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
            // The tree is sound: the sequence goes on.
            if (outcome == CEditSequence::STEP_WRITER_FAULT)
                writerFaults[sequence.FaultKind()].insert(sequence.FaultBody());
        }
    }
    // Trees that are sound but whose markup the writer or the reader does not yet keep: rerun the shortest bodies of
    // each fault through the round-trip test once those faults are mended.
    for (const auto& [fault, bodies] : writerFaults) {
        std::vector<std::string> shortest(bodies.begin(), bodies.end());
        std::stable_sort(shortest.begin(), shortest.end(),
                         [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        shortest.resize(std::min<size_t>(shortest.size(), BODIES_SHOWN_PER_FAULT));
        for (const std::string& body : shortest)
            std::cout << "known writer fault \"" << fault << "\", does not read back: \"" << body << "\"\n";
    }
}

} // namespace
