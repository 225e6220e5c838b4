// The searching, field-stepping and word-scanning behaviour that leaves and structures inherit.

#include "document/objects/doc_object.h"
#include "document/objects/object_matcher.h"
#include "document/objects/position_path.h"
#include "document/objects/space.h"
#include "document/objects/word_scan_state.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

namespace {

// Takes over the deeper path; a null one makes this level the end of the path. The searches call
// it as the recursion unwinds, so a path grows from the innermost level outwards.
std::unique_ptr<CPositionPath> MakeLevel(CDocObject* object, int index, std::unique_ptr<CPositionPath> deeper) {
    auto level = std::make_unique<CPositionPath>(object, index);
    level->SetDeeper(std::move(deeper));
    return level;
}

// The answer refers into the given path and lasts only as long as that path does.
CPositionPath& Deepest(CPositionPath& path) {
    CPositionPath* level = &path;
    while (level->GetDeeper())
        level = level->GetDeeper();
    return *level;
}

// The end's own view of a child: its level inside the child, null when the end does not pass through it.
std::unique_ptr<CPositionPath> RebaseFor(const std::unique_ptr<CPositionPath>& end, CDocObject* child) {
    const CPositionPath* level = end ? end->FindLevel(child) : nullptr;
    return level ? level->Clone() : nullptr;
}

} // namespace

// Depth-first search in child order. The object never tests itself against the matcher; it only
// passes the search down, so without `deep` there is nothing to find.
std::unique_ptr<CPositionPath> CDocObject::FindNext(const CPositionPath* after, ObjectMatcher& matcher, bool deep,
                                                    bool before) {
    if (!deep)
        return nullptr;
    const int from = after ? after->GetIndex() : 0;
    // Stepping on from `from - 1` brings up the child at `from` again, since the path may end
    // inside it with more to find behind that point. An index of 0 ends the walk.
    for (int i = NextChildIndex(from - 1, true); i != 0; i = NextChildIndex(i, true)) {
        CDocObject* child = GetChildAt(i);
        if (!child)
            continue;
        // Only the child that the path runs through resumes part-way; the later ones are searched
        // from their start.
        const CPositionPath* inner = after && i == from ? after->GetDeeper() : nullptr;
        if (std::unique_ptr<CPositionPath> hit = child->FindNext(inner, matcher, deep, before))
            return MakeLevel(this, i, std::move(hit));
    }
    return nullptr;
}

// The yes-or-no form of FindNext: it stops at the first child that reports a match and builds no
// path.
bool CDocObject::ContainsMatch(ObjectMatcher& matcher, bool deep) {
    if (!deep)
        return false;
    for (int i = NextChildIndex(0, true); i != 0; i = NextChildIndex(i, true)) {
        CDocObject* child = GetChildAt(i);
        if (child && child->ContainsMatch(matcher, deep))
            return true;
    }
    return false;
}

std::unique_ptr<CPositionPath> CDocObject::FindTempItem(int, bool) {
    return nullptr;
}

void CDocObject::RemoveAlignmentTabs() {
    CKindMatcher matcher(UBSPACE, SPACE_ALIGNMENT_TAB, CKindMatcher::ANY);
    std::unique_ptr<CPositionPath> after;
    // Each tab goes as soon as it is found and the search goes on from where it stood, so that the paths of the
    // tabs still to come are not made stale by its removal.
    while (std::unique_ptr<CPositionPath> found = FindNext(after.get(), matcher, true, false)) {
        CPositionPath& level = Deepest(*found);
        CDocObject* tab = level.GetObject()->GetChild(level.GetIndex());
        // If the tab cannot be confirmed or deleted, the whole loop ends and later tabs stay.
        // Going on would find the same tab again without end.
        if (!tab || !matcher.Accept(*tab) || !DeleteAt(found.get()))
            break;
        // After the removal the next item has moved into the tab's index. A tab found at 5 leaves
        // the path at 4, so the item now at 5 is still examined.
        level.SetIndex(level.GetIndex() - 1);
        after = std::move(found);
    }
}

// Looks for the nearest field between `start` and `end`, in the direction the command gives, and
// answers 1 when a child reports one. Both paths are then replaced by the range the child
// delivered, seen from this object; with no hit they stay as they were.
int CDocObject::FindNextField(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                              std::unique_ptr<CPositionPath>& end) {
    if (!IsList() && !IsMathStructure())
        return 0;
    const bool forward = message.GetCode() == CMD_NEXT_FIELD;
    const bool list = IsList();
    const int count = list ? GetChildCount() : 2;
    // A start that goes deeper passes through its child, which must be searched again; one that
    // ends here lies behind its item. Index 3 therefore gives 3 in the first case and 4 in the
    // second.
    const int first = start ? (start->GetDeeper() ? start->GetIndex() : start->GetIndex() + 1) : 1;
    const int last = end ? end->GetIndex() : count;
    int reached = 0;
    int i = forward ? first : last;
    // A structure can have empty slots, so the walk moves to the nearest filled one in its
    // direction first.
    if (!list && !GetChildAt(i))
        i = NextChildIndex(i, forward);
    for (; i >= first && i <= last && i != 0; i = list ? i + (forward ? 1 : -1) : NextChildIndex(i, forward)) {
        CDocObject* child = GetChildAt(i);
        if (!child)
            continue;
        // The child works on copies, because it rewrites its paths in place and the originals are
        // still needed for the siblings if it finds nothing.
        std::unique_ptr<CPositionPath> childStart = RebaseFor(start, child);
        std::unique_ptr<CPositionPath> childEnd = RebaseFor(end, child);
        if ((child->FindNextField(message, childStart, childEnd) & 0xFF) == 0)
            continue;
        reached = 1;
        std::unique_ptr<CPositionPath> lowEdge = MakeEdgePath(1);
        std::unique_ptr<CPositionPath> highEdge = MakeEdgePath(2);
        const auto inside = [&](int index) {
            return lowEdge && highEdge && index >= lowEdge->GetIndex() && index <= highEdge->GetIndex();
        };
        // A child that leaves its start empty is taken whole: the range then begins in front of
        // it. Child 4 with both paths empty gives the positions 3 to 4.
        const int startIndex = childStart ? i : i - 1;
        start = inside(startIndex) ? MakeLevel(this, startIndex, std::move(childStart)) : nullptr;
        // An end outside the object's edge positions cannot be kept. A paragraph falls back to its
        // own first or last position; any other kind leaves the end empty, so that the caller puts
        // its end behind this whole object.
        if (inside(i))
            end = MakeLevel(this, i, std::move(childEnd));
        else if (GetKind() == PARA)
            end = std::make_unique<CPositionPath>(this, forward ? 0 : count);
        else
            end.reset();
        break;
    }
    // This runs whether or not a field was reached, and in nested calls too, so the bit is already
    // clear when the search goes on to the sibling of a list or structure handled here.
    unsigned flags = 0;
    if (message.GetUnsigned(3, flags))
        message.SetUnsigned(3, flags & ~0x8000u);
    return reached;
}

int CDocObject::GetItemRangeAt(DevicePoint, const CPositionPath*, CFormatState&, uint16_t, std::unique_ptr<CPositionPath>&,
                               std::unique_ptr<CPositionPath>&) {
    return -1;
}

// The scan state is shared by all objects visited, so a word can begin in one object and end in
// another. A structure passes the scan through its children in the given direction; any other
// object judges only itself, from the kinds on either side of it.
void CDocObject::FindWordBounds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end,
                                CWordScanState& scan, int direction, uint16_t style) {
    const uint16_t endBit = direction == 1 ? CWordScanState::END_BACKWARD : CWordScanState::END_FORWARD;
    if (IsMathStructure()) {
        const bool forward = direction == 2;
        const uint16_t childStyle = GetChildStyle(style);
        for (int i = NextChildIndex(0, forward); i != 0 && scan.m_flags != CWordScanState::DONE;
             i = NextChildIndex(i, forward)) {
            CDocObject* child = GetChildAt(i);
            if (!child)
                continue;
            std::unique_ptr<CPositionPath> childStart;
            std::unique_ptr<CPositionPath> childEnd;
            // Comparing the flags before and after the call shows whether this very child ended
            // the word. Only then are its paths wrapped, and only those it filled in; an empty one
            // leaves the caller's path as it is.
            const uint16_t before = scan.m_flags;
            child->FindWordBounds(childStart, childEnd, scan, direction, childStyle);
            if (!(before & endBit) && (scan.m_flags & endBit)) {
                if (childStart)
                    start = MakeLevel(this, i, std::move(childStart));
                if (childEnd)
                    end = MakeLevel(this, i, std::move(childEnd));
                return;
            }
        }
        return;
    }
    const bool inMath = (style & MODE_MATH) != 0;
    const bool part = IsWord(scan.m_kindBefore == WORD ? 1 : 0, scan.m_kindAfter == WORD ? 1 : 0);
    if (scan.m_flags & CWordScanState::IN_WORD) {
        // The container sets the path beside the object that ended the word.
        if (!part || (inMath && !scan.m_mathWords))
            scan.m_flags |= endBit;
        return;
    }
    if (!part)
        return;
    // Where words are not scanned in math, a part of a word met there starts none and only leaves
    // the marker in the scan state.
    if (inMath && !scan.m_mathWords) {
        scan.m_mathMarker = 1;
        return;
    }
    // From here on the next objects take the branch above, until one of them is no part of the
    // word.
    scan.m_flags |= CWordScanState::IN_WORD;
    start.reset();
}
