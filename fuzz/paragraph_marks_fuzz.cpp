// Marks held in a paragraph must survive every edit. The input picks a body of the round-trip table or of the
// article paragraphs and a walk of edits at and between marks, caret steps, splits, joins and undo, two bytes a step;
// after every step each held mark must name a position of the content and be usable there. Replay and read-back
// have fuzz programs of their own: this one checks the marks.

#include "editing/paragraph_edit_walk.h"
#include "paragraph_walk_input.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTestStyleTable& styles = WalkStyles();
    if (size == 0)
        return 0;
    CEditWalkChecks marksOnly;
    marksOnly.replay = false;
    marksOnly.readBack = false;
    CParagraphEditWalk walk(WalkBody(data[0]), &styles, marksOnly);
    if (walk.Run(data + 1, size - 1, MOST_WALK_STEPS) != CParagraphEditWalk::STEP_OK) {
        std::fprintf(stderr, "%s\n", walk.Failure().c_str());
        std::abort();
    }
    return 0;
}
