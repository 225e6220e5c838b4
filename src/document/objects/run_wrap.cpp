/*
 * Works out which runs an object must be wrapped in before it can stand at a given place.
 * CollectRunAttributes gathers run bits and a pending tag from the neighbours and the inserted
 * object. DecideRunWrap takes the object's own content mode, lets ApplyPending merge in the
 * holder's pending bits, and then builds the runs around the object. Text and math share the bits
 * 1 and 2 in run kinds, style words and content modes, which is why they are masked against each
 * other directly.
 */
#include "document/objects/run_wrap.h"

#include "document/objects/edit_context.h"
#include "document/objects/object_list.h"
#include "document/objects/tag_handle.h"

namespace {

constexpr int POSITION_IN_ROOT = 4;
constexpr uint16_t STYLE_TAG_PENDING = 4;
constexpr unsigned TEXT_OR_MATH = RUN_TEXT | RUN_MATH;

bool SharesMode(unsigned a, unsigned b) {
    return (a & b & TEXT_OR_MATH) != 0;
}

// The run bits u after the holder's pending bits l: 0 when the insertion is refused.
bool ApplyPending(unsigned& u, unsigned l, uint16_t c, bool mathStructure) {
    const bool tagPending = c & STYLE_TAG_PENDING;
    // Drops a mode that the place already provides: math material (2) at a place of style 2 needs
    // no run, while at style 1 the bit stays and asks for a MATH run.
    auto dropShared = [&] {
        if ((u & RUN_MATH) && (c & RUN_MATH))
            u &= ~RUN_MATH;
        else if ((u & RUN_TEXT) && (c & RUN_TEXT))
            u &= ~RUN_TEXT;
    };
    const unsigned mode = l & TEXT_OR_MATH;
    if (l == 0) {
        dropShared();
    } else if (l == mode) {
        // With only a mode pending, an object of its own mode keeps that mode; the pending one
        // counts just for neutral objects, and only where the place does not provide it.
        if (u == 0)
            u = SharesMode(l, c) ? 0 : l;
        else if (SharesMode(u, c))
            u = 0;
    } else if ((l & RUN_TAGGED) && !mode) {
        if (mathStructure)
            l &= ~RUN_TAGGED;
        // When the object's mode equals the low byte of the style word, the tag alone remains: u 2
        // at style 2 with a pending tag gives 4. Otherwise the tag is added to the mode.
        u = u == (c & 0xFFu) ? l : u | l;
    } else if ((l & RUN_LEAVES_TAG) && !mode && !(l & RUN_TAGGED)) {
        if (tagPending)
            return false;
        dropShared();
    } else if (l & RUN_TAGGED) {
        if (u == 0)
            u = l;
        else if (!mathStructure)
            u |= RUN_TAGGED;
    } else if (l & RUN_LEAVES_TAG) {
        // Leaving a tag is refused at a place that itself has a tag pending. Elsewhere the pending
        // mode serves only an object that brings none.
        if (tagPending)
            return false;
        if (u == 0)
            u = mode;
    }
    return true;
}

} // namespace

void CollectRunAttributes(CDocObject* left, CDocObject* right, CDocObject* inserted, CEditContext& holder,
                          unsigned& flags) {
    for (CDocObject* run = left; run && run->IsRun(); run = run->GetChildAt(1)) {
        if (run->GetKind() == TAGDRUN) {
            // A tagged run met later in the chain replaces the tag of an earlier one, so the
            // holder keeps one tag however deep the runs nest.
            holder.pendingTag = run->GetTag() ? std::make_unique<CTagHandle>(*run->GetTag()) : nullptr;
            flags |= RUN_TAGGED;
        } else if (run->GetKind() == MATH) {
            flags |= RUN_MATH;
        } else if (run->GetKind() == TEXT) {
            flags |= RUN_TEXT;
        }
    }
    for (CDocObject* run = right; run && run->IsRun(); run = run->GetChildAt(run->GetChildCount())) {
        if (run->GetKind() == TAGDRUN) {
            const CTagHandle* held = holder.pendingTag.get();
            // Equal tags on both sides cancel, but only while the tag is the sole bit gathered;
            // with a mode bit also set, the tag and its flag stay.
            if (flags == RUN_TAGGED && held && run->GetTag() && *run->GetTag() == *held) {
                holder.pendingTag.reset();
                flags = 0;
            } else if (!(flags & RUN_TAGGED) && !(run->GetMode() & RUN_TAGGED)) {
                flags |= RUN_LEAVES_TAG;
            }
        } else if (run->GetKind() == MATH) {
            // A mode already gathered is cancelled by the same mode on the right; without it the
            // opposite mode is set. Left MATH and right MATH give no bit, while right MATH alone
            // gives RUN_TEXT.
            flags = flags & RUN_MATH ? flags & ~RUN_MATH : flags | RUN_TEXT;
        } else if (run->GetKind() == TEXT) {
            flags = flags & RUN_TEXT ? flags & ~RUN_TEXT : flags | RUN_MATH;
        }
    }
    if (!inserted)
        return;
    // An inserted tagged run supplies its tag only if the neighbours left no bits; an inserted
    // MATH or TEXT run adds its mode unless the opposite one is already set.
    if (inserted->GetKind() == TAGDRUN && flags == 0) {
        holder.pendingTag = inserted->GetTag() ? std::make_unique<CTagHandle>(*inserted->GetTag()) : nullptr;
        flags = (inserted->GetMode() & 0xFFu) | RUN_TAGGED;
    } else if (inserted->GetKind() == MATH && !(flags & RUN_TEXT)) {
        flags |= RUN_MATH;
    } else if (inserted->GetKind() == TEXT && !(flags & RUN_MATH)) {
        flags |= RUN_TEXT;
    }
}

int DecideRunWrap(std::unique_ptr<CDocObject>& slot, CDocObject& list, uint16_t style, CTexParagraph* paragraph,
                  int32_t& kind, CEditContext& holder, bool ignoreOwnMode) {
    CDocObject& object = *slot;
    // The parameter serves both ways, so the list's kind is saved before the output is cleared. On
    // a refusal it stays 0.
    const int listKind = kind;
    kind = 0;
    const int o = ignoreOwnMode ? 0 : object.GetContentMode();
    if ((o & POSITION_IN_ROOT) && listKind != PARA)
        return RUN_WRAP_REFUSE;
    const bool tagPending = style & STYLE_TAG_PENDING;
    const bool mathStructure = object.IsMathStructure();
    unsigned u = 0;
    if (o & RUN_TEXT) {
        if (tagPending && !((style & RUN_TEXT) && !mathStructure))
            return RUN_WRAP_REFUSE;
        u = RUN_TEXT;
    } else if (o & RUN_MATH) {
        // Where a tag is pending, math material asks for no MATH run: it is either accepted as it
        // stands or refused.
        if (!tagPending)
            u = RUN_MATH;
        else if (!list.IsSubList() && (mathStructure || !(style & RUN_MATH)))
            return RUN_WRAP_REFUSE;
    }
    if (!ApplyPending(u, holder.pendingFlags, style, mathStructure))
        return RUN_WRAP_REFUSE;

    // The runs are made innermost first; a tagged run that cannot stand is taken apart again.
    CObjectList* tagged = nullptr;
    // Undoes the tagged run before a refusal: the object goes back into the slot and the tag back
    // to the holder, so the caller gets both as they were passed in.
    auto dissolve = [&] {
        if (!tagged)
            return;
        std::unique_ptr<CDocObject> inner;
        tagged->DeleteChild(1, false, &inner);
        holder.pendingTag = tagged->SetTag(nullptr);
        slot = std::move(inner);
        kind = 0;
    };
    auto wrap = [&](int32_t runKind, const CTagHandle* tag) {
        std::unique_ptr<CObjectList> run = CObjectList::CreateRun(runKind, style, paragraph, tag);
        run->InsertChild(slot, 1, paragraph);
        CObjectList* made = run.get();
        slot = std::move(run);
        kind = runKind;
        return made;
    };
    if (u & RUN_TAGGED) {
        tagged = wrap(TAGDRUN, holder.pendingTag.get());
        holder.pendingTag.reset();
        // The tagged run may itself fit only one mode. That mode is added to the bits so that a
        // further run encloses it, and a clash with the mode already wanted refuses the insertion.
        const int mode = tagged->GetContentMode();
        if (mode == RUN_MATH) {
            if ((u & RUN_TEXT) && !(holder.pendingFlags & RUN_TEXT)) {
                dissolve();
                return RUN_WRAP_REFUSE;
            }
            u |= RUN_MATH;
        } else if (mode) {
            if (u & RUN_MATH) {
                dissolve();
                return RUN_WRAP_REFUSE;
            }
            u |= RUN_TEXT;
        }
    }
    // At most one mode run is made, math taking precedence when both bits are set. A MATH run may
    // not go directly into a TEXT list, nor a TEXT run into a MATH list.
    if (u & RUN_MATH) {
        if (listKind == TEXT) {
            dissolve();
            return RUN_WRAP_REFUSE;
        }
        wrap(MATH, nullptr);
    } else if (u & RUN_TEXT) {
        if (listKind == MATH) {
            dissolve();
            return RUN_WRAP_REFUSE;
        }
        wrap(TEXT, nullptr);
    }
    return RUN_WRAP_INSERT;
}
