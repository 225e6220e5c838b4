#include "edit_sequence.h"
#include "markup_fixture.h"
#include "round_trip_bodies.h"

#include <random>
#include <string>

namespace {

// Fixed seeds: every run edits the same way, and a failure names the sequence that shows it.
constexpr unsigned SEQUENCES = 3000;
constexpr unsigned STEPS = 24;
constexpr int MOST_FAILURES_SHOWN = 5;

using EditProperty = MarkupFixture;

TEST_F(EditProperty, RandomEditSequencesLeaveSoundTreesThatReadBack) {
    constexpr unsigned bodies = sizeof kRoundTripBodies / sizeof kRoundTripBodies[0];
    int failures = 0;
    for (unsigned n = 0; n < SEQUENCES && failures < MOST_FAILURES_SHOWN; ++n) {
        std::mt19937 random(n + 1);
        const char* body = kRoundTripBodies[random() % bodies];
        CEditSequence sequence(body, &m_styles, &m_catalog.Get());
        for (unsigned step = 0; step < STEPS; ++step) {
            const unsigned op = random() % CEditSequence::OPERATIONS;
            const unsigned argument = random() % 256;
            // Every tree the edits leave is sound, and its markup, written and read again, is the same: a fault of
            // the writer or the reader fails as an edit's does.
            if (sequence.Step(op, argument) != CEditSequence::STEP_OK) {
                ADD_FAILURE() << "sequence " << n << " from \"" << body << "\", step " << step << ": "
                              << sequence.Failure();
                ++failures;
                break;
            }
        }
    }
}

} // namespace
