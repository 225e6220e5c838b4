/*
 * Locates a position in the object tree as a chain of {object, index} levels, and copies,
 * compares, queries and serialises such chains. Ownership runs down through m_deeper while the
 * plain pointer m_shallower leads back up, so levels are linked and detached through SetDeeper and
 * TakeDeeper, which keep both directions in step. Most queries walk down from the level they are
 * called on; those about neighbouring children go to the deepest level first. Queries about a
 * range find the level where its two paths part and work from there.
 */
#include "document/objects/position_path.h"

#include "document/objects/doc_object.h"
#include "foundation/byte_buffer.h"
#include "foundation/number_format.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

bool CPositionPath::GetCachedCaret(CBox& box, DevicePoint& point) {
    // The holder may be another level, which forwards in turn, so the request climbs until
    // something that is not a level answers.
    return m_shallower ? m_shallower->GetCachedCaret(box, point) : false;
}

uint16_t CPositionPath::SetMarkFlags(uint16_t flags) {
    return m_shallower ? m_shallower->SetMarkFlags(flags) : 0;
}

CPositionPath* CPositionPath::SetDeeper(std::unique_ptr<CPositionPath> level) {
    // The old deeper chain is destroyed here, so pointers to its levels die. Null is accepted and
    // makes this the deepest level.
    m_deeper = std::move(level);
    if (m_deeper)
        m_deeper->m_shallower = this;
    return m_deeper.get();
}

std::unique_ptr<CPositionPath> CPositionPath::TakeDeeper() {
    std::unique_ptr<CPositionPath> deeper = std::move(m_deeper);
    // Without this the detached chain would still forward caret and flag requests to a level that
    // may be gone.
    if (deeper)
        deeper->m_shallower = nullptr;
    return deeper;
}

// The cast lets callers change the level found even when they searched through a const path.
CPositionPath* CPositionPath::FindLevel(const CDocObject* object) const {
    for (const CPositionPath* level = this; level; level = level->m_deeper.get()) {
        if (level->m_object == object)
            return const_cast<CPositionPath*>(level);
    }
    return nullptr;
}

std::unique_ptr<CPositionPath> CPositionPath::Clone() const {
    auto head = std::make_unique<CPositionPath>(m_object, m_index);
    CPositionPath* tail = head.get();
    // The tail follows the level just linked, so appending never walks the copy again. The objects
    // themselves are borrowed by both chains.
    for (const CPositionPath* level = m_deeper.get(); level; level = level->m_deeper.get())
        tail = tail->SetDeeper(std::make_unique<CPositionPath>(level->m_object, level->m_index));
    return head;
}

// This level's own holder stays as it is, so a chain held by a mark remains held. With two levels
// here and three in the other, both levels are reused and only the third is cloned.
void CPositionPath::Assign(const CPositionPath& other) {
    m_object = other.m_object;
    m_index = other.m_index;
    if (!other.m_deeper)
        m_deeper.reset();
    else if (m_deeper)
        m_deeper->Assign(*other.m_deeper);
    else
        SetDeeper(other.m_deeper->Clone());
}

void CPositionPath::Assign(std::unique_ptr<CPositionPath> other) {
    // Null leaves this level unchanged rather than clearing it.
    if (!other)
        return;
    m_object = other->m_object;
    m_index = other->m_index;
    // The deeper chain is taken out first; otherwise it would be deleted together with the other
    // level on return.
    SetDeeper(other->TakeDeeper());
}

int CPositionPath::Compare(const CPositionPath* a, const CPositionPath* b) {
    enum : int { UNRELATED = 0, AFTER = 1, BEFORE = 2, EQUAL = 3 };
    for (;;) {
        // Objects are tested before indexes because indexes in different objects have no order.
        // Null can only turn up in the first round, since both paths must go deeper to reach
        // another.
        if (!a || !b || a->m_object != b->m_object)
            return UNRELATED;
        if (a->m_index != b->m_index)
            return a->m_index < b->m_index ? BEFORE : AFTER;
        const bool aEnds = !a->m_deeper;
        const bool bEnds = !b->m_deeper;
        if (aEnds || bEnds) {
            // The position just after a child lies after every position inside it.
            if (aEnds && bEnds)
                return EQUAL;
            // Example: a at index 2 with nothing deeper, against b at index 2 and then 1 inside
            // that child, gives AFTER.
            return aEnds ? AFTER : BEFORE;
        }
        a = a->m_deeper.get();
        b = b->m_deeper.get();
    }
}

bool CPositionPath::IsBefore(const CPositionPath& other) const {
    for (const CPositionPath *a = this, *b = &other;; a = a->m_deeper.get(), b = b->m_deeper.get()) {
        if (a->m_index != b->m_index)
            return a->m_index < b->m_index;
        // This test must come before the one on b: when both paths end here they are equal, and
        // equal is not before.
        if (!a->m_deeper)
            return false;
        if (!b->m_deeper)
            return true;
    }
}

bool CPositionPath::IsAfter(const CPositionPath& other) const {
    for (const CPositionPath *a = this, *b = &other;; a = a->m_deeper.get(), b = b->m_deeper.get()) {
        if (a->m_index != b->m_index)
            return a->m_index > b->m_index;
        // A path that ends beside a child lies after one that enters it: [3] is after [3,1]. When
        // both end, the answer is false.
        if (!a->m_deeper)
            return b->m_deeper != nullptr;
        if (!b->m_deeper)
            return false;
    }
}

bool CPositionPath::IsEqual(const CPositionPath& other) const {
    const CPositionPath* a = this;
    const CPositionPath* b = &other;
    for (; a && b; a = a->m_deeper.get(), b = b->m_deeper.get()) {
        if (a->m_index != b->m_index)
            return false;
    }
    // Both are null only when the chains ran out together; [2] and [2,1] leave one level over and
    // differ.
    return !a && !b;
}

int CPositionPath::GetDepth() const {
    int depth = 0;
    for (const CPositionPath* level = this; level; level = level->m_deeper.get())
        ++depth;
    return depth;
}

// The reference points into the chain, or to this level itself, and lasts only until the chain is
// changed.
const CPositionPath& CPositionPath::GetDeepest() const {
    const CPositionPath* level = this;
    while (level->m_deeper)
        level = level->m_deeper.get();
    return *level;
}

bool CPositionPath::IsAtEnd() const {
    for (const CPositionPath* level = this; level; level = level->m_deeper.get()) {
        // One level short of its end is enough to fail: the end of a word does not count while its
        // paragraph has further children.
        if (!level->m_object || level->m_index != level->m_object->GetChildCountCached())
            return false;
    }
    return true;
}

// Children count from 1, so index i names the child just before the position and i + 1 the one
// just after.
CDocObject* CPositionPath::GetObjectAt() const {
    const CPositionPath& deepest = GetDeepest();
    return deepest.m_object ? deepest.m_object->GetChildAt(deepest.m_index) : nullptr;
}

CDocObject* CPositionPath::GetObjectAfter() const {
    const CPositionPath& deepest = GetDeepest();
    return deepest.m_object ? deepest.m_object->GetChildAt(deepest.m_index + 1) : nullptr;
}

CDocObject* CPositionPath::GetLeafAt() const {
    CDocObject* object = GetObjectAt();
    // Repeats while the answer is itself a list; null passes straight through.
    while (object && object->IsList())
        object = object->GetLastLeaf();
    return object;
}

CDocObject* CPositionPath::GetLeafAfter() const {
    CDocObject* object = GetObjectAfter();
    while (object && object->IsList())
        object = object->GetFirstLeaf();
    return object;
}

int32_t CPositionPath::GetEdgeKindAt(int side) const {
    if (side == 1) {
        if (GetDeepest().m_index == 0)
            return NONE;
        CDocObject* before = GetObjectAt();
        // The sides swap here: the child before the position touches it with its end, side 2, and
        // the child after it with its start, side 1.
        return before ? before->GetEdgeKind(2) : NONE;
    }
    CDocObject* after = GetObjectAfter();
    return after ? after->GetEdgeKind(1) : NONE;
}

uint16_t CPositionPath::GetStyleAt(uint16_t style) const {
    // The order from the top down matters, as each object derives its children's style from the
    // one handed to it. A level without an object passes the style on unchanged.
    for (const CPositionPath* level = this; level; level = level->m_deeper.get()) {
        if (level->m_object)
            style = level->m_object->GetChildStyle(style);
    }
    return style;
}

namespace {

// The levels of the two paths at the list where they part.
std::pair<const CPositionPath*, const CPositionPath*> PartingLevels(const CPositionPath& a, const CPositionPath& b) {
    const CPositionPath* s = &a;
    const CPositionPath* e = &b;
    // Stops at the first differing index or where either path ends: [2,3,1] and [2,5] part at the
    // second level, 3 against 5. Equal paths part at their deepest level. Objects are not
    // compared, so both paths must start in the same one.
    while (s->GetIndex() == e->GetIndex() && s->GetDeeper() && e->GetDeeper()) {
        s = s->GetDeeper();
        e = e->GetDeeper();
    }
    return {s, e};
}

// The level's own object is not tested, only what lies below it; a path that ends here, or has no
// object below, counts as plain.
bool PlainBelow(const CPositionPath& level) {
    const CPositionPath* deeper = level.GetDeeper();
    return !deeper || !deeper->GetObject() || deeper->GetObject()->IsPlainTextPath(deeper->GetDeeper());
}

} // namespace

uint16_t CPositionPath::GetStyleWhereParting(const CPositionPath& other, uint16_t style) const {
    const CPositionPath* parting = PartingLevels(*this, other).first;
    for (const CPositionPath* level = this; level; level = level->m_deeper.get()) {
        if (level->m_object)
            style = level->m_object->GetChildStyle(style);
        // Leaving only after the style was updated includes the parting list's own effect. The
        // pointers can be compared because the first parting level belongs to this chain.
        if (level == parting)
            break;
    }
    return style;
}

CDocObject* CPositionPath::GetObjectWhereParting(const CPositionPath& other) const {
    return PartingLevels(*this, other).first->m_object;
}

bool CPositionPath::PartsInPlainText(const CPositionPath& other) const {
    const auto [s, e] = PartingLevels(*this, other);
    return PlainBelow(*s) && PlainBelow(*e);
}

bool CPositionPath::GetInnermostListBox(CBox& box, LayoutKey key) const {
    CDocObject* innermost = nullptr;
    for (const CPositionPath* level = this; level; level = level->m_deeper.get()) {
        const CDocObject* object = level->m_object;
        // Relies on the numeric order of the kinds: one added between LIST and TEXT_INPUT_LIST
        // would count here too. Later matches replace earlier ones, so the deepest wins.
        if (object && object->GetKind() >= LIST && object->GetKind() <= TEXT_INPUT_LIST && object->GetKind() != PARA)
            innermost = level->m_object;
    }
    if (!innermost)
        return false;
    box = innermost->GetCachedBox(key);
    return true;
}

// Works in two passes: first the run just before the position, then the chain's objects from the
// inside out. In the second pass text and math exclude each other, so whichever was found nearer
// the position wins.
int CPositionPath::GetContentFlags(CTagHandle** tag) const {
    int flags = 0;
    // A later call overwrites the tag, which in the first pass leaves the innermost run's. Without
    // a tagged run the caller's tag is not written.
    auto takeTag = [&](CDocObject& run) {
        flags |= CONTENT_TAGGED;
        if (tag)
            *tag = run.GetTag();
    };

    // A position just after a run continues the run's content, down through the runs at its end.
    const CPositionPath& deepest = GetDeepest();
    if (deepest.m_object && deepest.m_object->IsList()) {
        CDocObject* run = deepest.m_object->GetChildAt(deepest.m_index);
        while (run && run->IsRun()) {
            switch (run->GetKind()) {
            case TAGDRUN:
                takeTag(*run);
                break;
            case MATH:
                flags |= CONTENT_MATH;
                break;
            case TEXT:
                flags |= CONTENT_TEXT;
                break;
            default:
                break;
            }
            // The child count is also the index of the last child, so this steps to the run that
            // ends at the same place.
            run = run->GetChildAt(run->GetChildCount());
        }
    }

    std::vector<CDocObject*> objects;
    for (const CPositionPath* level = this; level; level = level->m_deeper.get())
        objects.push_back(level->m_object);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CDocObject* object = *it;
        if (!object)
            continue;
        if (object->IsMathStructure()) {
            flags |= CONTENT_IN_STRUCTURE;
            const uint16_t style = object->GetChildStyle(object->GetMode());
            // Text inside a structure settles the answer at once, so math and tags further out no
            // longer count.
            if ((style & MODE_TEXT) && !(flags & CONTENT_MATH))
                return flags | CONTENT_TEXT;
            if ((style & MODE_MATH) && !(flags & CONTENT_TEXT))
                flags |= CONTENT_MATH;
            continue;
        }
        switch (object->GetKind()) {
        case TAGDRUN:
            // A tag outside a structure does not reach positions inside it, and an inner tag
            // already found is kept.
            if (!(flags & (CONTENT_TAGGED | CONTENT_IN_STRUCTURE)))
                takeTag(*object);
            break;
        case MATH:
            if (!(flags & CONTENT_TEXT))
                flags |= CONTENT_MATH;
            break;
        case TEXT:
            if (!(flags & CONTENT_MATH))
                flags |= CONTENT_TEXT;
            break;
        default:
            break;
        }
    }
    return flags;
}

bool CPositionPath::PassesTextInputList(const CPositionPath* other) const {
    const CPositionPath* b = other;
    for (const CPositionPath* a = this; a; a = a->m_deeper.get()) {
        // Tested before the indexes are compared, because the object at the level where the paths
        // part still belongs to both.
        if (a->m_object && a->m_object->IsTextInputList())
            return true;
        // Below the first level where the two paths part, the objects are no longer shared.
        if (other) {
            if (!b || a->m_index != b->m_index)
                return false;
            b = b->m_deeper.get();
        }
    }
    return false;
}

void CPositionPath::AppendCoordinates(CByteBuffer& buffer) const {
    for (const CPositionPath* level = this; level; level = level->m_deeper.get()) {
        // Two numbers of at most 11 characters, two separators and the zero byte need 25 bytes.
        char text[32];
        std::snprintf(text, sizeof text, "%d,%d;", level->m_object ? level->m_object->GetKind() : 0, level->m_index);
        if (level->m_deeper)
            buffer.Append(text);
        else
            buffer.AppendSz(text);
    }
}

CCharString CPositionPath::ToText() const {
    CCharString text;
    for (const CPositionPath* level = this; level; level = level->m_deeper.get()) {
        if (level != this)
            text += ',';
        text += GetDocObjectKindName(level->m_object ? level->m_object->GetKind() : NONE);
        text += ':';
        text += IntToString(level->m_index);
    }
    return text;
}

bool CPositionPath::FromText(const char* text, CDocObject* root) {
    // The old chain is dropped before parsing, so a failure leaves the root with whatever levels
    // were read so far.
    m_object = root;
    m_index = 0;
    m_deeper.reset();
    if (!text)
        return false;
    CPositionPath* level = this;
    for (;;) {
        // The kind name before the colon is skipped without a check; the objects come from the
        // indexes alone.
        const char* colon = std::strchr(text, ':');
        if (!colon || !level->m_object)
            return false;
        const char* end = colon + std::strlen(colon);
        int32_t index = 0;
        // Parsing stops at the first character that is not part of the number, so a following
        // comma is no error; a missing or overflowing number is.
        if (std::from_chars(colon + 1, end, index).ec != std::errc())
            return false;
        level->m_index = index;
        const char* comma = std::strchr(text, ',');
        if (!comma)
            return level->m_object->IsValidPosition(index);
        CDocObject* child = level->m_object->GetChildAt(index);
        if (!child)
            return false;
        level = level->SetDeeper(std::make_unique<CPositionPath>(child, 0));
        text = comma + 1;
    }
}

void PrependPathLevels(CDocObject& list, int32_t firstIndex, int32_t secondIndex, std::unique_ptr<CPositionPath>* first,
                       std::unique_ptr<CPositionPath>* second) {
    auto prepend = [&list](std::unique_ptr<CPositionPath>* path, int32_t index) {
        // Each slot is decided separately. An existing path is lifted whatever the index, so [1]
        // with index 4 becomes [4,1]; an empty slot needs a valid index.
        if (!path || (!*path && !list.IsValidPosition(index)))
            return;
        auto level = std::make_unique<CPositionPath>(&list, index);
        level->SetDeeper(std::move(*path));
        *path = std::move(level);
    };
    prepend(first, firstIndex);
    prepend(second, secondIndex);
}
