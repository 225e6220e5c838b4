// Every recorded edit must replay to the paragraph it changed, its format (tag, environments, a list item's lead-in)
// and its body byte for byte, and every body written must read back the same. The input picks a body of the
// round-trip table or of the article paragraphs and a walk of edits at and between marks (the tags and environments
// of the default style among them), caret steps, splits, joins with paragraphs of any format and undo, two bytes a
// step. A walk that loses a mark ends there: the marks have their own fuzz program.

#include "paragraph_walk_input.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDocStyleTable& styles = WalkStyles();
    if (size == 0)
        return 0;
    CParagraphEditWalk walk(WalkBody(data[0]), &styles, WalkOwner(), {}, WalkTags());
    const CParagraphEditWalk::Outcome outcome = walk.Run(data + 1, size - 1, MOST_WALK_STEPS);
    if (outcome == CParagraphEditWalk::STEP_REPLAY_FAULT || outcome == CParagraphEditWalk::STEP_READ_BACK_FAULT) {
        std::fprintf(stderr, "%s\n%s\n", walk.Failure().c_str(), walk.Log().c_str());
        std::abort();
    }
    return 0;
}
