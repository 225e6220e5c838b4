// Marks held in a paragraph must survive every edit. The input picks a body of the round-trip table or of the
// article paragraphs and a walk of edits at and between marks, caret steps, splits, joins and undo, two bytes a step;
// after every step each held mark must name a position of the content and be usable there. Replay and read-back
// have fuzz programs of their own: this one checks the marks.

#include "document/math/math_objects.h"
#include "document/objects/round_trip_bodies.h"
#include "editing/article_paragraphs.h"
#include "editing/paragraph_edit_walk.h"
#include "support/built_keyword_catalog.h"
#include "support/test_style_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Longer walks add little: a walk is cut after this many steps.
constexpr size_t MOST_STEPS = 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CBuiltKeywordCatalog catalogue;
    static CTestStyleTable styles;
    static const bool registered = (RegisterMathObjects(), true);
    (void)registered;
    if (size == 0)
        return 0;
    constexpr size_t roundTrip = sizeof kRoundTripBodies / sizeof kRoundTripBodies[0];
    constexpr size_t articles = sizeof kArticleParagraphs / sizeof kArticleParagraphs[0];
    const size_t pick = data[0] % (roundTrip + articles);
    const char* body = pick < roundTrip ? kRoundTripBodies[pick] : kArticleParagraphs[pick - roundTrip];
    CEditWalkChecks marksOnly;
    marksOnly.replay = false;
    marksOnly.readBack = false;
    CParagraphEditWalk walk(body, &styles, marksOnly);
    if (walk.Run(data + 1, size - 1, MOST_STEPS) != CParagraphEditWalk::STEP_OK) {
        std::fprintf(stderr, "%s\n", walk.Failure().c_str());
        std::abort();
    }
    return 0;
}
