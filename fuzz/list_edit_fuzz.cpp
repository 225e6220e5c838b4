// Editing must keep a paragraph sound whatever the user does. The input picks a body of the round-trip table and a
// sequence of edits (typing, deleting both ways, moving, splitting, copying and pasting, converting, pending text or
// math), two bytes an edit; after every edit the tree must hold no empty run, no dangling caret and no lost
// character, and its markup must read back to itself. Bodies that only the known faults of the writer and the
// reader keep from reading back are no finding: the sequence goes on.

#include "document/objects/edit_sequence.h"
#include "document/objects/round_trip_bodies.h"
#include "support/built_keyword_catalog.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Longer sequences add little: a sequence is cut after this many edits.
constexpr size_t MOST_STEPS = 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CBuiltKeywordCatalog catalogue;
    if (size == 0)
        return 0;
    constexpr size_t bodies = sizeof kRoundTripBodies / sizeof kRoundTripBodies[0];
    CEditSequence sequence(kRoundTripBodies[data[0] % bodies], nullptr, &catalogue.Get());
    for (size_t i = 1, steps = 0; i + 1 < size && steps < MOST_STEPS; i += 2, ++steps) {
        if (sequence.Step(data[i], data[i + 1]) == CEditSequence::STEP_EDIT_FAULT) {
            std::fprintf(stderr, "%s\n", sequence.Failure().c_str());
            std::abort();
        }
    }
    return 0;
}
