#pragma once

#include "document/objects/run_kinds.h"

#include <cstdint>
#include <memory>

class CDocObject;
class CTexParagraph;
struct CEditContext;

// Run bits of an insertion: the runs the inserted material must be wrapped in (RUN_TEXT, RUN_MATH, RUN_TAGGED) and,
// as pending state, that it leaves a tagged run.
enum : unsigned { RUN_LEAVES_TAG = 8 };
// Answers of DecideRunWrap.
enum : int { RUN_WRAP_INSERT = 1, RUN_WRAP_REFUSE = 128 };

// The run bits the inserted object carries into its place between `left` and `right`, starting from `flags`: the
// runs the left neighbour ends in are entered, those the right one starts with are left again. The holder's pending
// tag takes a tagged run's tag.
void CollectRunAttributes(CDocObject* left, CDocObject* right, CDocObject* inserted, CEditContext& holder,
                          unsigned& flags);

// Decides how `slot` (the object to insert) goes into the list `list` whose kind at the insertion point is `kind`,
// at a place of style word `style`, with the holder's pending run bits and tag: RUN_WRAP_REFUSE, or RUN_WRAP_INSERT
// with `slot` holding the object wrapped in the runs it needs and `kind` the outermost run's kind (0 for none). A
// tagged run made consumes the holder's tag. With `ignoreOwnMode` the object's own position mode counts as 0.
int DecideRunWrap(std::unique_ptr<CDocObject>& slot, CDocObject& list, uint16_t style, CTexParagraph* paragraph,
                  int32_t& kind, CEditContext& holder, bool ignoreOwnMode);
