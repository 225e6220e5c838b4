// Marks held in a paragraph must survive every edit. The input picks a body of the round-trip table or of the
// article paragraphs and a walk of edits at and between marks (the tags and environments of the default style among
// them), caret steps, splits, joins with paragraphs of any format and undo, two bytes a step; after every step, undo's
// replay of the last edit included, each held mark must name a valid caret position of the content and be usable
// there. Replay and read-back have fuzz programs of their own: this one checks the marks.

#include "paragraph_walk_input.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDocStyleTable& styles = WalkStyles();
    if (size == 0)
        return 0;
    CEditWalkChecks marksOnly;
    marksOnly.replay = false;
    marksOnly.readBack = false;
    CParagraphEditWalk walk(WalkBody(data[0]), &styles, WalkOwner(), marksOnly, WalkTags());
    if (walk.Run(data + 1, size - 1, MOST_WALK_STEPS) != CParagraphEditWalk::STEP_OK) {
        std::fprintf(stderr, "%s\n", walk.Failure().c_str());
        std::abort();
    }
    return 0;
}
