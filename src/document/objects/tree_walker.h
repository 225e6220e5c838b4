#pragma once

#include "document/objects/run_stack.h"

#include <cstdint>
#include <memory>

class CDocObject;
class CObjectList;
class CPositionPath;

// Walks a document object in search of a pattern that is itself a list of objects (what the find dialog holds). The
// walker keeps its place in the pattern, asks the pattern's current leaf to match the document's objects one by one
// (CDocObject::FindText), requires both to stand in the same run context, and reports a complete match as a start
// and an end path lifted level by level up to the object walked.
class CTreeWalker {
public:
    enum : int { STATE_NONE = 0, STATE_MATCHING = 1, STATE_MATCHED = 2 };
    // Mode 3 searches a document: a failed attempt is retried further on and a match may begin inside a structure.
    // In the other modes a forward walk is anchored at its start; mode 0 matches whole objects.
    enum : int { MODE_WHOLE = 0, MODE_DOCUMENT = 3 };
    enum : int { FLAG_BACKWARDS = 4 };

    CTreeWalker(CObjectList& pattern, int flags, int mode);
    CTreeWalker(const CTreeWalker&) = delete;
    CTreeWalker& operator=(const CTreeWalker&) = delete;

    int GetState() const { return m_state; }
    // Starts the pattern again from its first (backwards: last) leaf.
    void Restart();
    // The current pattern leaf matched `document`: steps to the next leaf, or ends the match.
    void Advance(CDocObject& document);
    // The pattern's current leaf; null for an empty pattern.
    CDocObject* GetPatternLeaf() const;

    // Walks x from the start (null: its edge) towards the limit (null: its other edge) with x's surroundings in the
    // document stack. True when a match was completed inside x (the paths hold it), or when one is still in progress
    // at x's edge and may go on in what follows.
    bool Visit(CDocObject& x, const CRunStack& outer, const CPositionPath* start, const CPositionPath* limit,
               std::unique_ptr<CPositionPath>* startOut, std::unique_ptr<CPositionPath>* endOut);

private:
    using PathOut = std::unique_ptr<CPositionPath>*;

    bool Forward() const { return !(m_flags & FLAG_BACKWARDS); }
    // Moves the pattern position to the next leaf in the direction, entering and leaving runs; false at the edge.
    bool StepPattern(CPositionPath& position, bool forward) const;
    bool IsAtPatternEdge(bool forward) const;
    void RebuildPatternStack();
    // The pattern's current leaf against one document object; non-zero on a match.
    bool CompareLeaf(CDocObject& document, const CRunStack& stack, const CPositionPath* start,
                     const CPositionPath* limit, PathOut startOut, PathOut endOut);
    // The child at c; without one a walk not in a match fails: the pattern restarts and the paths go.
    CDocObject* ChildOrEnd(CDocObject& x, int c, PathOut startOut, PathOut endOut);
    // Searches the child lists of a structure for the whole pattern, from the child list after `from` in the
    // direction; a match found in child list i has both ends lifted with i.
    bool SearchChildLists(CDocObject& structure, int from, const CPositionPath* limit, PathOut startOut,
                          PathOut endOut);
    // The list walks from anchor `a`, looking first at child `c`; `carried` marks a match that went on from the
    // child the start lay in.
    bool WalkForward(CDocObject& x, const CRunStack& stack, int a, int c, const CPositionPath* limit, bool carried,
                     bool enteredMatching, PathOut startOut, PathOut endOut);
    bool WalkBackward(CDocObject& x, const CRunStack& stack, int a, int c, const CPositionPath* limit,
                      bool enteredMatching, PathOut startOut, PathOut endOut);

    CObjectList& m_pattern;
    int32_t m_leafCount;
    uint16_t m_flags;
    // Always names a leaf: the child before the deepest level's index; runs are entered.
    std::unique_ptr<CPositionPath> m_position;
    int32_t m_constraint = 0;
    int32_t m_mode;
    int32_t m_state = STATE_MATCHING;
    CRunStack m_patternStack;
};
