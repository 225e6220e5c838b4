/*
 * Searches a document tree for a pattern that is itself a tree, moving a position in each side by
 * side. Visit chooses the way through an object, WalkForward and WalkBackward try its children
 * against the current pattern leaf, SearchChildLists enters the parts of a math structure, and
 * Advance moves the pattern on. The shared m_state says whether an attempt is idle, under way or
 * complete, so a true result from Visit has to be read together with it. Positions count the
 * children before them: child 3 lies between positions 2 and 3. Result paths start at the
 * innermost object and gain a level on the way out.
 */
#include "document/objects/tree_walker.h"

#include "document/objects/object_list.h"
#include "document/objects/position_path.h"

namespace {

bool HasChildLists(CDocObject& object) {
    // Index 0 stands before the first child, and an answer of 0 means that there is no child list
    // to enter.
    return object.IsMathStructure() && object.NextChildIndex(0, true) != 0;
}

// The context a structure's children start afresh with.
CRunStack StructureStack(CDocObject& structure) {
    CRunStack stack;
    if (structure.GetContentMode() == MODE_MATH)
        stack.Push(RUN_MATH, nullptr);
    return stack;
}

void DropPaths(std::unique_ptr<CPositionPath>* startOut, std::unique_ptr<CPositionPath>* endOut) {
    startOut->reset();
    endOut->reset();
}

} // namespace

CTreeWalker::CTreeWalker(CObjectList& pattern, int flags, int mode)
    : m_pattern(pattern), m_leafCount(pattern.CountLeaves()), m_flags(static_cast<uint16_t>(flags)), m_mode(mode) {
    // m_state starts as STATE_MATCHING for this call: with STATE_NONE Restart would return at once
    // and leave m_position null.
    Restart();
}

// Visits leaves in document order, seeing through runs. For a word followed by a run of two
// leaves, the forward steps are index 1, index 2 with inner 1, index 2 with inner 2, and then
// false.
bool CTreeWalker::StepPattern(CPositionPath& position, bool forward) const {
    for (;;) {
        CPositionPath* parent = nullptr;
        CPositionPath* level = &position;
        while (level->GetDeeper()) {
            parent = level;
            level = level->GetDeeper();
        }
        CDocObject* object = level->GetObject();
        const int index = level->GetIndex() + (forward ? 1 : -1);
        if (index < 1 || index > object->GetChildCount()) {
            if (!parent)
                return false;
            // The parent's index still names the run just left, so the next round steps from that
            // run to its neighbour.
            parent->DropDeeper();
            continue;
        }
        level->SetIndex(index);
        CDocObject* child = object->GetChildAt(index);
        // A run is entered at the end nearest to the walk, its first child forwards and its last
        // backwards, through as many nested runs as there are.
        while (child && child->IsRun() && child->GetChildCount() > 0) {
            const int inner = forward ? 1 : child->GetChildCount();
            level = level->SetDeeper(std::make_unique<CPositionPath>(child, inner));
            child = child->GetChildAt(inner);
        }
        // An empty run holds no leaf: step past it.
        if (child && !child->IsRun())
            return true;
    }
}

bool CTreeWalker::IsAtPatternEdge(bool forward) const {
    // The step is tried on a copy, since StepPattern changes the path it is given.
    std::unique_ptr<CPositionPath> probe = m_position->Clone();
    return !StepPattern(*probe, forward);
}

void CTreeWalker::RebuildPatternStack() {
    // The stack describes the runs around the current leaf, so it has to be rebuilt whenever
    // m_position moves.
    m_patternStack.Clear();
    CollectRunStack(*m_position, m_patternStack);
}

void CTreeWalker::Restart() {
    // STATE_NONE means the pattern already stands at its first leaf, which makes repeated calls
    // cheap and harmless.
    if (m_state == STATE_NONE)
        return;
    const bool forward = Forward();
    // The first leaf of several must reach the edge where the next one follows. For a pattern of
    // three leaves in document mode the constraints run 2, 0, 1 forwards and 1, 0, 2 backwards; a
    // lone leaf gets 3.
    if (m_mode == MODE_DOCUMENT)
        m_constraint = m_leafCount == 1 ? 3 : forward ? 2 : 1;
    else
        m_constraint = m_leafCount == 1 ? m_mode : 0;
    // The position starts just outside the pattern, at 0 or at the count plus 1, so that the first
    // step lands on a leaf. An empty pattern has none and counts as matched at once.
    m_position = std::make_unique<CPositionPath>(&m_pattern, forward ? 0 : m_pattern.GetChildCount() + 1);
    m_state = StepPattern(*m_position, forward) ? STATE_NONE : STATE_MATCHED;
    RebuildPatternStack();
}

void CTreeWalker::Advance(CDocObject& document) {
    const bool forward = Forward();
    if (!StepPattern(*m_position, forward)) {
        m_state = STATE_MATCHED;
        // A whole-object pattern must match a whole object.
        if (m_mode == MODE_WHOLE && document.GetKind() == m_pattern.GetKind() &&
            document.GetChildCount() != m_pattern.GetChildCount())
            Restart();
        return;
    }
    m_state = STATE_MATCHING;
    // The last leaf to come must begin the document's word, the first (backwards) end it.
    if (m_mode == MODE_WHOLE || !IsAtPatternEdge(forward))
        m_constraint = 0;
    else
        m_constraint = forward ? 1 : 2;
    RebuildPatternStack();
}

CDocObject* CTreeWalker::GetPatternLeaf() const {
    if (m_state == STATE_MATCHED && m_leafCount == 0)
        return nullptr;
    const CPositionPath* level = m_position.get();
    while (level->GetDeeper())
        level = level->GetDeeper();
    CDocObject* leaf = level->GetObjectAt();
    // On running off the pattern StepPattern has already dropped the level inside a closing run,
    // so the position can name the run itself; going down its last children finds a leaf again.
    while (leaf && leaf->IsRun())
        leaf = leaf->GetChildAt(leaf->GetChildCount());
    return leaf;
}

bool CTreeWalker::CompareLeaf(CDocObject& document, const CRunStack& stack, const CPositionPath* start,
                              const CPositionPath* limit, PathOut startOut, PathOut endOut) {
    CDocObject* leaf = GetPatternLeaf();
    // The run contexts are compared first, so a leaf in a different context is refused before
    // FindText can write a path.
    if (!leaf || !m_patternStack.Matches(stack))
        return false;
    return leaf->FindText(document, m_constraint, m_flags, start, limit, startOut, endOut) != 0;
}

CDocObject* CTreeWalker::ChildOrEnd(CDocObject& x, int c, PathOut startOut, PathOut endOut) {
    CDocObject* child = x.GetChildAt(c);
    // During an attempt the end of the list is no failure, because the match may go on in the
    // object that follows; the caller settles that case.
    if (!child && m_state != STATE_MATCHING) {
        Restart();
        DropPaths(startOut, endOut);
    }
    return child;
}

bool CTreeWalker::SearchChildLists(CDocObject& structure, int from, const CPositionPath* limit, PathOut startOut,
                                   PathOut endOut) {
    const bool forward = Forward();
    for (int i = structure.NextChildIndex(from, forward); i != 0; i = structure.NextChildIndex(i, forward)) {
        CDocObject* list = structure.GetChildAt(i);
        if (!list)
            continue;
        // Each child list is searched for the whole pattern from its beginning.
        Restart();
        const CPositionPath* childLimit = limit ? limit->FindLevel(list) : nullptr;
        std::unique_ptr<CPositionPath> start;
        std::unique_ptr<CPositionPath> end;
        if (Visit(*list, StructureStack(structure), nullptr, childLimit, &start, &end) && m_state == STATE_MATCHED) {
            *startOut = std::move(start);
            *endOut = std::move(end);
            PrependPathLevels(structure, i, i, startOut, endOut);
            return true;
        }
        // A match left in progress in one child list cannot go on in the next.
        Restart();
        // The limit lay inside this child list, so the lists beyond it are out of range.
        if (childLimit)
            break;
    }
    return false;
}

bool CTreeWalker::Visit(CDocObject& x, const CRunStack& outer, const CPositionPath* start, const CPositionPath* limit,
                        PathOut startOut, PathOut endOut) {
    // At constraint 0 a sublist with 2 children is refused at once for a pattern of 3 leaves.
    if (m_constraint == 0 && x.IsSubList() && x.GetChildCount() < m_leafCount)
        return false;
    const bool forward = Forward();
    // The walks need this at their end to tell a match that began inside x from one that came in
    // from outside.
    const bool enteredMatching = m_state == STATE_MATCHING;
    CRunStack stack = outer;
    stack.PushRun(x);

    if (start && start->GetDeeper()) {
        const int s = start->GetIndex();
        CDocObject* child = x.GetChildAt(s);
        if (!child)
            return false;
        const CPositionPath* childLimit = limit ? limit->FindLevel(child) : nullptr;
        std::unique_ptr<CPositionPath> innerStart;
        std::unique_ptr<CPositionPath> innerEnd;
        const bool found = Visit(*child, x.IsMathStructure() ? StructureStack(x) : stack, start->GetDeeper(),
                                 childLimit, &innerStart, &innerEnd);
        if (found && m_state == STATE_MATCHED) {
            // A missing inner start means that the match begins at the child's front, which is
            // position s - 1 of x: at the front of child 3 that is position 2.
            const bool hasStart = innerStart != nullptr;
            *startOut = std::move(innerStart);
            *endOut = std::move(innerEnd);
            PrependPathLevels(x, hasStart ? s : s - 1, s, startOut, endOut);
            return true;
        }
        // An attempt still open at the edge of a run or word goes on with the next sibling. Out of
        // any other child it is given up.
        if (found && m_state == STATE_MATCHING && x.IsList() && (child->IsRun() || child->GetKind() == WORD)) {
            *startOut = std::move(innerStart);
            *endOut = std::move(innerEnd);
            return forward ? WalkForward(x, stack, s, s + 1, limit, true, enteredMatching, startOut, endOut)
                           : WalkBackward(x, stack, s, s - 1, limit, enteredMatching, startOut, endOut);
        }
        Restart();
        // Start and limit lay in the same child, so nothing is left to search.
        if (childLimit)
            return false;
        if (x.IsMathStructure())
            return SearchChildLists(x, s, limit, startOut, endOut);
        if (!x.IsList())
            return false;
        return forward ? WalkForward(x, stack, s, s + 1, limit, false, enteredMatching, startOut, endOut)
                       : WalkBackward(x, stack, s - 1, s - 1, limit, enteredMatching, startOut, endOut);
    }
    if (x.IsList()) {
        // Position 2 has child 3 ahead of it and child 2 behind it, hence a + 1 for the forward
        // walk and a itself for the backward one.
        if (forward) {
            const int a = start ? start->GetIndex() : 0;
            return WalkForward(x, stack, a, a + 1, limit, false, enteredMatching, startOut, endOut);
        }
        const int a = start ? start->GetIndex() : x.GetChildCount();
        return WalkBackward(x, stack, a, a, limit, enteredMatching, startOut, endOut);
    }
    if (x.GetKind() == WORD) {
        CDocObject* leaf = GetPatternLeaf();
        if (!leaf || leaf->GetKind() != WORD || !CompareLeaf(x, stack, start, limit, startOut, endOut))
            return false;
        Advance(x);
        return true;
    }
    return false;
}

// Here a is where the attempt begins and c the child now compared. The loop holds a to the limit,
// not c, so a match that begins before the limit may run on past it.
bool CTreeWalker::WalkForward(CDocObject& x, const CRunStack& stack, int a, int c, const CPositionPath* limit,
                              bool carried, bool enteredMatching, PathOut startOut, PathOut endOut) {
    const int e = limit ? limit->GetIndex() : x.GetChildCount();
    // Whether the current attempt began inside the child that a names, and the child it began with otherwise.
    bool beganInside = carried;
    int attemptChild = 0;
    int endIndex = 0;
    while (a < e && m_state != STATE_MATCHED) {
        CDocObject* child = ChildOrEnd(x, c, startOut, endOut);
        if (!child) {
            if (m_state == STATE_MATCHING)
                break;
            return false;
        }
        const CPositionPath* childLimit = limit ? limit->FindLevel(child) : nullptr;
        const int stateBefore = m_state;
        const bool leafMatch = CompareLeaf(*child, stack, nullptr, childLimit, startOut, endOut);
        bool matched = leafMatch;
        if (!matched && child->IsList()) {
            // Kept apart from startOut, which may already hold the start of an attempt begun in an
            // earlier child.
            std::unique_ptr<CPositionPath> innerStart;
            if (Visit(*child, stack, nullptr, childLimit, &innerStart, endOut)) {
                matched = true;
                if (stateBefore == STATE_NONE) {
                    // A match that begins at the child's first position begins before the child.
                    a = innerStart ? c : c - 1;
                    beganInside = innerStart != nullptr;
                    *startOut = std::move(innerStart);
                }
            }
        } else if (!matched) {
            // Outside document mode an object that does not match ends the walk without another
            // attempt.
            if (m_mode != MODE_DOCUMENT) {
                Restart();
                DropPaths(startOut, endOut);
                return false;
            }
            // Tried only for the first child of an attempt: SearchChildLists restarts the pattern
            // and would lose a match under way.
            if (c == a + 1 && HasChildLists(*child) && SearchChildLists(*child, 0, childLimit, startOut, endOut))
                matched = true;
        }
        if (!matched) {
            // The next attempt begins one child after the failed one did. If it began with child 2
            // and broke off at child 4, a becomes 2 and c becomes 3. If it began inside a child, a
            // names that child already and stays.
            if (stateBefore == STATE_MATCHING && !beganInside)
                a = attemptChild;
            else if (stateBefore != STATE_MATCHING)
                a = c;
            beganInside = false;
            Restart();
            DropPaths(startOut, endOut);
            c = a + 1;
            continue;
        }
        if (stateBefore == STATE_NONE)
            attemptChild = c;
        // A start path into this child means the match begins part of the way through it, so a
        // names the child and not the position before it.
        if (*startOut && (*startOut)->GetObject() == child) {
            a = c;
            beganInside = true;
        }
        if (leafMatch) {
            Advance(*child);
            if (m_state == STATE_MATCHED) {
                endIndex = c;
                break;
            }
            if (*endOut) {
                // The child matched only in part: the match cannot go on past it.
                DropPaths(startOut, endOut);
                Restart();
                a = c;
                beganInside = false;
                c = a + 1;
                continue;
            }
        } else if (m_state == STATE_MATCHED) {
            endIndex = c;
            break;
        }
        ++c;
    }
    if (m_state == STATE_MATCHED) {
        PrependPathLevels(x, a, endIndex, startOut, endOut);
        return true;
    }
    // The match began in this run and reached its end. Only its start is known yet, so only that
    // path is lifted, and the caller carries on behind the run.
    if (m_state == STATE_MATCHING && x.IsRun() && !enteredMatching && (x.IsValidPosition(a) || *startOut)) {
        PrependPathLevels(x, a, 0, startOut, nullptr);
        return true;
    }
    DropPaths(startOut, endOut);
    // With a still 0 the open attempt covers x from its front; no path is handed out, which the
    // caller takes as a start before x.
    return m_state == STATE_MATCHING && a == 0;
}

// The mirror of WalkForward: a marks where the match ends, and c moves down from it towards the
// start.
bool CTreeWalker::WalkBackward(CDocObject& x, const CRunStack& stack, int a, int c, const CPositionPath* limit,
                               bool enteredMatching, PathOut startOut, PathOut endOut) {
    const int count = x.GetChildCount();
    // A limit at position 2 makes child 3 the lowest to try, while a limit that goes deeper into
    // child 2 still admits that child.
    const int lowest = limit ? limit->GetIndex() + (limit->GetDeeper() ? 0 : 1) : 1;
    while (a >= lowest && m_state != STATE_MATCHED) {
        CDocObject* child = ChildOrEnd(x, c, startOut, endOut);
        if (!child) {
            if (m_state == STATE_MATCHING)
                break;
            return false;
        }
        const CPositionPath* childLimit = limit ? limit->FindLevel(child) : nullptr;
        const int stateBefore = m_state;
        const bool leafMatch = CompareLeaf(*child, stack, nullptr, childLimit, startOut, endOut);
        bool matched = leafMatch;
        if (!matched && child->IsList()) {
            std::unique_ptr<CPositionPath> innerEnd;
            if (Visit(*child, stack, nullptr, childLimit, startOut, &innerEnd)) {
                matched = true;
                if (stateBefore == STATE_NONE) {
                    a = c;
                    *endOut = std::move(innerEnd);
                }
            }
        } else if (!matched && c == a && HasChildLists(*child)) {
            matched = SearchChildLists(*child, 0, childLimit, startOut, endOut);
        }
        if (!matched) {
            Restart();
            DropPaths(startOut, endOut);
            // An attempt that began at child 5 and failed at child 3 is followed by one that
            // begins at child 4.
            c = --a;
            continue;
        }
        if (*endOut && (*endOut)->GetObject() == child)
            a = c;
        if (leafMatch)
            Advance(*child);
        if (m_state == STATE_MATCHED)
            break;
        --c;
    }
    if (m_state == STATE_MATCHED) {
        // Without a path into child c the match starts at its front: child 4 gives position 3.
        PrependPathLevels(x, *startOut ? c : c - 1, a, startOut, endOut);
        return true;
    }
    if (m_state == STATE_MATCHING && x.IsRun() && !enteredMatching && (x.IsValidPosition(a) || *endOut)) {
        PrependPathLevels(x, 0, a, nullptr, endOut);
        return true;
    }
    DropPaths(startOut, endOut);
    // Here a must still equal the count, which shows that the open attempt reaches back from the
    // very end of x.
    return m_state == STATE_MATCHING && a == count;
}
