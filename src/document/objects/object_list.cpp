/*
 * Keeps the children of a list in a linked chain of cells and answers editing, range and caret
 * questions about them. Children are numbered from 1 and position i lies behind child i, so
 * position 0 is the front. A path with a deeper level points inside the child of that index; many
 * methods settle their own level and hand the deeper one to that child. m_count must match the
 * chain, and the cursor, a remembered cell with its index, must be reset when cells at or before
 * it change.
 */
#include "document/objects/object_list.h"

#include "document/objects/position_path.h"
#include "document/objects/run.h"

#include <algorithm>

namespace {

enum : int { BACKWARD = 1, FORWARD = 2 };

// The deeper level of a range end that lies in child `index`; null when the end is elsewhere or has none.
const CPositionPath* EndInChild(const CPositionPath* end, int index) {
    return end && end->GetIndex() == index ? end->GetDeeper() : nullptr;
}

// The first child a range covers: the start's child when the start lies inside it, else the one after the start.
int FirstChildOfRange(const CPositionPath* start) {
    if (!start)
        return 1;
    // A plain start at index 3 gives child 4; a start inside child 3 gives child 3.
    return start->GetDeeper() ? start->GetIndex() : start->GetIndex() + 1;
}

} // namespace

// Clones the children in order, appending through a tail pointer. Empty cells, lead-ins and
// children that yield no clone are left out, so the copy can hold fewer children than its source
// and their indexes need not match.
CObjectList::CObjectList(const CObjectList& source, CTexParagraph* paragraph) : CDocObject(source, paragraph) {
    ListCell* tail = nullptr;
    for (const ListCell* cell = source.m_head.get(); cell; cell = cell->next.get()) {
        if (!cell->object || cell->object->GetKind() == LEADIN)
            continue;
        std::unique_ptr<CDocObject> clone = cell->object->Clone(paragraph);
        if (!clone)
            continue;
        auto copy = std::make_unique<ListCell>(std::move(clone));
        ListCell* added = copy.get();
        if (tail)
            tail->next = std::move(copy);
        else
            m_head = std::move(copy);
        tail = added;
        ++m_count;
    }
    CursorToHead();
}

std::unique_ptr<CObjectList> CObjectList::CreateRun(int32_t kind, uint16_t mode, CTexParagraph* paragraph,
                                                    const CTagHandle* tag) {
    switch (kind) {
    case TAGDRUN:
        return std::make_unique<CRun>(RUN_TAGGED, mode, paragraph, tag);
    case MATH:
        return std::make_unique<CRun>(RUN_MATH, mode);
    case TEXT:
        return std::make_unique<CRun>(RUN_TEXT, mode);
    default:
        return std::make_unique<CObjectList>(kind, mode);
    }
}

// Brings an object into the shape this list can hold. A word put into a list kind in math mode
// ends up as LIST, then a MATH run, then the word; an object that is already a list keeps its
// outer level and gets just the run.
std::unique_ptr<CDocObject> CObjectList::WrapForInsertion(std::unique_ptr<CDocObject> object,
                                                          CTexParagraph* paragraph) {
    if (!object)
        return object;
    if (IsListKind() && !object->IsListKind()) {
        auto wrapper = std::make_unique<CObjectList>(LIST, MODE_TEXT);
        wrapper->InsertChild(object, 1, paragraph);
        object = std::move(wrapper);
    }
    if (object->IsListKind() && (GetMode() & MODE_MATH)) {
        if (auto* list = dynamic_cast<CObjectList*>(object.get())) {
            std::unique_ptr<CObjectList> run = CreateRun(MATH, GetMode(), paragraph, nullptr);
            // Moving the content out first leaves the list empty, so the run then goes in as its
            // sole child.
            run->TakeContentOf(*list);
            std::unique_ptr<CDocObject> content = std::move(run);
            list->InsertChild(content, 1, paragraph);
        }
    }
    return object;
}

void CObjectList::CursorToHead() {
    m_cursorCell = m_head.get();
    m_cursorIndex = m_head ? 1 : 0;
    DropLineAnchor();
}

// Moves the source's cells to the end of this list and may then merge the two children that meet.
// Appending 2 children to 3 gives a seam at 3 and a count of 5; a merge removes child 4 and leaves
// a count of 4.
void CObjectList::AppendContentOf(CObjectList& source, CTexParagraph* paragraph, bool merge, int join,
                                  std::unique_ptr<CPositionPath>* seamPath) {
    const int seam = m_count;
    if (seamPath)
        *seamPath = std::make_unique<CPositionPath>(this, seam);
    if (!source.m_head)
        return;
    LinkChains(m_head, std::move(source.m_head));
    m_count += source.m_count;
    source.m_count = 0;
    // The source's cursor could still point at a cell that now belongs to this list.
    source.UnsetCursor();
    UnsetCursor();
    if (!merge || seam == 0)
        return;
    ListCell* before = CellAt(m_head.get(), seam);
    CDocObject* first = before->next->object.get();
    std::unique_ptr<CPositionPath> inner;
    // The last old child takes in the first new one. Its cell is removed after a successful merge;
    // on failure both stay as neighbours.
    if (before->object->MergeWith(*first, paragraph, join, seamPath ? &inner : nullptr)) {
        RemoveCell(m_head, seam + 1, nullptr);
        --m_count;
        // The seam now lies inside the child the two became.
        if (seamPath && inner)
            (*seamPath)->SetDeeper(std::move(inner));
    }
}

// The assignment destroys whatever this list held before, and the source is left empty.
void CObjectList::TakeContentOf(CObjectList& source) {
    m_head = std::move(source.m_head);
    m_count = source.m_count;
    source.m_count = 0;
    source.UnsetCursor();
    CursorToHead();
}

// A start inside child 3 gives first = 2, the same as a plain start at 2. With an end at 3 a
// single child is involved and the question passes down to it; a wider range fails at this level.
bool CObjectList::SpansSingleItem(const CPositionPath* start, const CPositionPath* end) {
    const int first = start ? (start->GetDeeper() ? start->GetIndex() - 1 : start->GetIndex()) : 0;
    const int last = end ? end->GetIndex() : m_count;
    if (last != first + 1)
        return false;
    CDocObject* child = GetChildAt(last);
    if (!child)
        return true;
    return child->SpansSingleItem(EndInChild(start, last), EndInChild(end, last));
}

bool CObjectList::CanTakeScriptAt(const CPositionPath* path) {
    // The child to the left of the caret decides; without a path that is the last child.
    CDocObject* child = GetChildAt(path ? path->GetIndex() : m_count);
    return child && child->CanTakeScriptAt(path ? path->GetDeeper() : nullptr);
}

int CObjectList::GetSubListRole() const {
    if (!IsSubList())
        return 0;
    switch (GetKind()) {
    case SUB:
        return 3;
    case SUPER:
        return 2;
    case ENTRY:
    case DISPLAYED:
    case TABLECELL:
        return 0;
    default:
        return 1;
    }
}

bool CObjectList::DeleteChild(int index, bool deep, std::unique_ptr<CDocObject>* detached) {
    if (index < 1 || index > m_count)
        return false;
    // Deep deletion goes down through first children and deletes at the deepest level that can
    // give one up. If none below can, this level deletes the child itself.
    if (deep) {
        CDocObject* child = GetChild(index);
        if (child && child->DeleteChild(1, deep, detached))
            return true;
    }
    if (m_count >= 2) {
        RemoveCell(m_head, index, detached);
        --m_count;
        // A cursor on the removed cell would dangle, and one behind it would be an index too high.
        if (m_cursorIndex >= index)
            CursorToHead();
        return true;
    }
    // The only child: a run cannot be left empty.
    if (IsRun())
        return false;
    // The object must be moved out first, since AdoptContent destroys the cells.
    if (detached)
        *detached = std::move(m_head->object);
    AdoptContent(nullptr, nullptr);
    return true;
}

int CObjectList::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    // A range within one child is measured by that child, without counting this list's own level.
    if (RangeInOneChild(start, end)) {
        if (CDocObject* child = GetChildAt(start->GetIndex()))
            return child->GetNestingDepth(start->GetDeeper(), end->GetDeeper());
    }
    const int last = end ? end->GetIndex() : m_count;
    int deepest = 0;
    for (int i = FirstChildOfRange(start); i <= last; ++i) {
        if (CDocObject* child = GetChildAt(i))
            deepest = std::max(deepest, child->GetNestingDepth(nullptr, nullptr));
    }
    // A run adds two levels on top of its deepest child, another list one.
    return deepest + 1 + (IsRun() ? 1 : 0);
}

int CObjectList::CountPositions(const CPositionPath* start, const CPositionPath* end) {
    if (!start && !end)
        return m_count;
    const int first = start ? start->GetIndex() : 0;
    const int last = end ? end->GetIndex() : m_count;
    const CPositionPath* startDeeper = start ? start->GetDeeper() : nullptr;
    const CPositionPath* endDeeper = end ? end->GetDeeper() : nullptr;
    if (first == last) {
        if (!startDeeper && !endDeeper)
            return 0;
        CDocObject* child = GetChildAt(first);
        return child ? child->CountPositions(startDeeper, endDeeper) : 0;
    }
    // Children covered whole count one each, and those cut by an end add their own count. From
    // inside child 2 to inside child 5 this gives 4 - 2 = 2 for children 3 and 4; the rest of
    // child 2 and the beginning of child 5 are added below.
    int total = (endDeeper ? last - 1 : last) - first;
    if (startDeeper) {
        if (CDocObject* child = GetChildAt(first))
            total += child->CountPositions(startDeeper, nullptr);
    }
    if (endDeeper) {
        if (CDocObject* child = GetChildAt(last))
            total += child->CountPositions(nullptr, endDeeper);
    }
    return total;
}

std::unique_ptr<CDocObject> CObjectList::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CObjectList>(*this, paragraph);
}

int CObjectList::CollectDependents(int mode, CParagraph* paragraph) {
    int flags = 0;
    for (ListCell* cell = m_head.get(); cell; cell = cell->next.get()) {
        if (cell->object)
            flags |= cell->object->CollectDependents(mode, paragraph);
    }
    if (flags)
        InvalidateLayout(nullptr, 0, false);
    return flags;
}

bool CObjectList::IsEmpty() {
    // A paragraph has an end object as its last child, so a count of 1 already means empty.
    return GetKind() == PARA ? m_count == 1 : m_count == 0;
}

std::unique_ptr<CPositionPath> CObjectList::MakeFirstPosition(int) {
    return std::make_unique<CPositionPath>(this, 0);
}

int CObjectList::GetContentMode() {
    switch (GetKind()) {
    case LIST:
    case UNDERLINED:
    case TABLECELL:
        return (GetMode() & MODE_MATH) ? MODE_MATH : MODE_TEXT;
    case UNDOLIST:
    case PASTELIST:
    case FRAMED:
        return MODE_TEXT;
    case PARA:
        return 0;
    default:
        return MODE_MATH;
    }
}

// Looks a child up without moving the cursor, unlike GetChildAt. With the cursor at 4, index 6 is
// the third cell counted from the cursor's own; an index before the cursor is counted from the
// head.
CDocObject* CObjectList::GetChild(int index) {
    if (index < 1)
        return nullptr;
    if (m_cursorCell && index == m_cursorIndex)
        return m_cursorCell->object.get();
    ListCell* cell = m_cursorCell && index > m_cursorIndex ? CellAt(m_cursorCell, index - m_cursorIndex + 1)
                                                           : CellAt(m_head.get(), index);
    return cell ? cell->object.get() : nullptr;
}

// Looks a child up and leaves the cursor near it, so loops over rising indexes need not walk from
// the head each time. The walk goes forward only, so a cursor slightly behind the answer also
// serves small steps back.
CDocObject* CObjectList::GetChildAt(int index) {
    if (m_cursorCell && index >= m_cursorIndex) {
        const int ahead = index - m_cursorIndex;
        if (ahead == 0)
            return m_cursorCell->object.get();
        if (ahead <= 3) {
            ListCell* cell = CellAt(m_cursorCell, ahead + 1);
            return cell ? cell->object.get() : nullptr;
        }
        // Far ahead: the cursor moves on to trail the answer by one cell.
        ListCell* before = CellAt(m_cursorCell, ahead);
        // With the cursor at 2 and index 8, ahead is 6 and before is cell 7, the sixth counted
        // from cell 2; the cursor then rests at 7.
        if (!before || !before->next) {
            UnsetCursor();
            return nullptr;
        }
        m_cursorCell = before;
        m_cursorIndex = index - 1;
        return before->next->object.get();
    }
    // From the line anchor when the index lies after it, else from the head; the cursor stays up to four cells
    // behind the answer.
    const bool fromLine = m_anchorCell && index >= m_anchorIndex;
    ListCell* base = fromLine ? m_anchorCell : m_head.get();
    const int baseIndex = fromLine ? m_anchorIndex : 1;
    // From the head, index 10 gives anchor 6, and the answer is the fifth cell from there. From a
    // line anchor at 8 the result is 8. An index below 5 puts the cursor on the answer itself.
    const int anchor = std::max(baseIndex, index < 5 ? index : index - 4);
    ListCell* anchorCell = CellAt(base, anchor - baseIndex + 1);
    ListCell* cell = anchorCell ? CellAt(anchorCell, index - anchor + 1) : nullptr;
    if (!cell) {
        UnsetCursor();
        return nullptr;
    }
    m_cursorCell = anchorCell;
    m_cursorIndex = anchor;
    if (!fromLine)
        DropLineAnchor();
    return cell->object.get();
}

bool CObjectList::ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) {
    if (GetKind() == kind)
        return true;
    const int last = end ? end->GetIndex() : m_count;
    for (int i = FirstChildOfRange(start); i <= last; ++i) {
        CDocObject* child = GetChildAt(i);
        // A child cut by an end is searched within that limit; one covered in full gets null ends
        // and is searched whole.
        if (child && child->ContainsKind(kind, EndInChild(start, i), EndInChild(end, i), deep))
            return true;
    }
    return false;
}

bool CObjectList::ContainsMathStructure() {
    for (int i = 1; i <= m_count; ++i) {
        CDocObject* child = GetChildAt(i);
        if (child && child->ContainsMathStructure())
            return true;
    }
    return false;
}

// A null object counts as done. An empty list ignores the index; otherwise an index below 1 is
// refused and the object stays with the caller.
bool CObjectList::InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph*) {
    if (!object)
        return true;
    if (!m_head) {
        m_head = std::make_unique<ListCell>(std::move(object));
        m_count = 1;
        CursorToHead();
        return true;
    }
    if (index < 1)
        return false;
    // Inserting right behind the cursor needs no walk. With the cursor at 5 and index 6, the new
    // cell becomes the first of the chain hanging on cell 5, and the cursor stays valid.
    if (m_cursorCell && index == m_cursorIndex + 1)
        InsertObjectAt(m_cursorCell->next, std::move(object), 1);
    else
        InsertObjectAt(m_head, std::move(object), index);
    ++m_count;
    if (m_cursorIndex >= index)
        UnsetCursor();
    return true;
}

bool CObjectList::IsOrWrapsKind(const CDocObject& object) {
    if (GetKind() == object.GetKind())
        return true;
    // The search looks through lists with a single child, level by level, and ends at any other
    // count.
    if (m_count != 1)
        return false;
    CDocObject* child = GetChildAt(1);
    return child && (child->GetKind() == object.GetKind() || child->IsOrWrapsKind(object));
}

int32_t CObjectList::GetEdgeKind(int side) {
    CDocObject* child = GetChildAt(side == 1 ? 1 : m_count);
    if (!child)
        return GetKind();
    return child->GetEdgeKind(side == 1 ? 1 : 2);
}

CDocObject* CObjectList::GetFirstLeaf() {
    CDocObject* first = GetChildAt(1);
    if (!first)
        return nullptr;
    CDocObject* leaf = first->GetFirstLeaf();
    // A child that reports no leaf inside it is the leaf itself.
    return leaf ? leaf : first;
}

CDocObject* CObjectList::GetLastLeaf() {
    CDocObject* last = GetChildAt(m_count);
    if (!last)
        return nullptr;
    CDocObject* leaf = last->GetLastLeaf();
    return leaf ? leaf : last;
}

// Derives the mode word for this list's children from the one received. Steps of 2 go one size
// down and keep the parity that tells cramped styles from uncramped ones; the named limits stop
// the steps at the smallest size.
uint16_t CObjectList::GetChildStyle(uint16_t style) {
    const int content = style & MODE_CONTENT_MASK;
    const int given = GetMathStyle(style);
    // d: the style received, text style when none; content bits turned to math when they say text.
    const int d = given != STYLE_NONE ? given : STYLE_TEXT;
    const int math = content == MODE_TEXT ? MODE_MATH : content;
    switch (GetKind()) {
    case LIST:
    case PARA:
        return MODE_TEXT;
    case MATRIXLIST:
    case ENTRY:
    case RADICAND:
    case LABELED:
    case FENCED:
    case DECORED:
    case DISPLAYED:
        return given != STYLE_NONE ? style : MakeMode(STYLE_TEXT, math);
    case NUM:
        return MakeMode(d < STYLE_SCRIPTSCRIPT ? d + 2 : d, math);
    case SUPER:
    case LBL_OVER: {
        // A display style first drops to text size, so a script in a display comes out as small as
        // one in text.
        int raised = d < STYLE_TEXT ? d + 2 : d;
        if (raised < STYLE_SCRIPTSCRIPT)
            raised += 2;
        return MakeMode(raised, math);
    }
    case DENOM:
        // Adding the low bit makes the sum even for either parity: 3 and 4 both give 6. Styles
        // above the limit go straight to the smallest cramped one.
        return MakeMode(d > STYLE_SCRIPT_CRAMPED ? STYLE_SCRIPTSCRIPT_CRAMPED : d + (d & 1) + 2, math);
    case SUB:
    case LBL_UNDER: {
        const int lowered = d < STYLE_TEXT ? d + 2 : d;
        return MakeMode(lowered > STYLE_SCRIPT_CRAMPED ? STYLE_SCRIPTSCRIPT_CRAMPED : lowered + (d & 1) + 2, math);
    }
    case ROOTID:
        return MakeMode(d % 2 ? STYLE_SCRIPTSCRIPT : STYLE_SCRIPTSCRIPT_CRAMPED, math);
    case FRAMED:
    case TEXT:
        return static_cast<uint16_t>((style & MODE_STYLE_MASK) | MODE_TEXT);
    case TEXT_INPUT_LIST:
        return static_cast<uint16_t>((style & MODE_STYLE_MASK) | (GetMode() & MODE_CONTENT_MASK));
    case TAGDRUN:
    case NOTAGSLIST: {
        // Text survives when both the received content and the list's own content mode allow it;
        // otherwise the children are math.
        const int inRun =
            (content & MODE_TEXT) && GetContentMode() != MODE_MATH ? MODE_TEXT | MODE_IN_RUN : MODE_MATH | MODE_IN_RUN;
        return static_cast<uint16_t>((style & MODE_STYLE_MASK) | inRun);
    }
    case MATH:
        return MakeMode(d, MODE_MATH);
    default:
        return style;
    }
}

// Moves the caret one step, asking the deepest level first. A false answer tells the level above
// that the caret has left this list; that level drops this part of the path, so it may have been
// altered by then.
bool CObjectList::MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph) {
    const bool backward = direction == BACKWARD;
    if (path.GetDeeper()) {
        CDocObject* child = GetChildAt(path.GetIndex());
        if (child && child->MoveCaret(*path.GetDeeper(), direction, flags, paragraph))
            return true;
        // The child is at its edge: the caret leaves it, before it going back, after it going on.
        path.DropDeeper();
        if (backward)
            path.SetIndex(path.GetIndex() - 1);
        return IsValidPosition(path.GetIndex());
    }
    const int neighbour = backward ? path.GetIndex() : path.GetIndex() + 1;
    // The caret never passes a paragraph's end object.
    if (!backward && GetKind() == PARA && neighbour >= m_count)
        return false;
    CDocObject* child = GetChildAt(neighbour);
    if (!child)
        return false;
    // Going back enters the neighbour at its end, going on at its front. A child that gives no
    // edge path is stepped over as a whole.
    if (std::unique_ptr<CPositionPath> entry = child->MakeEdgePath(backward ? 2 : 1)) {
        path.SetIndex(neighbour);
        path.SetDeeper(std::move(entry));
        return true;
    }
    path.SetIndex(backward ? neighbour - 1 : neighbour);
    return IsValidPosition(path.GetIndex());
}

// Lets the children lift range ends out of themselves and turns an end that lost its deeper level
// into a plain position here. A start inside child 3 becomes 2 and an end inside child 5 becomes
// 5, so the range covers both children whole. An end with no valid position here is cleared, which
// tells the level above to lift it in turn.
void CObjectList::LiftRangeEnds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end) {
    const bool startInside = start && start->GetDeeper();
    const bool endInside = end && end->GetDeeper();
    // Each child that holds an end lifts it first; both ends go to one child together.
    auto lift = [this](int index, CPositionPath* startLevel, CPositionPath* endLevel) {
        // The deeper levels are detached for the call. One that the child clears is not put back,
        // and its absence marks the end as lifted.
        std::unique_ptr<CPositionPath> inner = startLevel ? startLevel->TakeDeeper() : nullptr;
        std::unique_ptr<CPositionPath> innerEnd = endLevel ? endLevel->TakeDeeper() : nullptr;
        if (CDocObject* child = GetChildAt(index))
            child->LiftRangeEnds(inner, innerEnd);
        if (startLevel && inner)
            startLevel->SetDeeper(std::move(inner));
        if (endLevel && innerEnd)
            endLevel->SetDeeper(std::move(innerEnd));
    };
    if (startInside && endInside && start->GetIndex() == end->GetIndex()) {
        lift(start->GetIndex(), start.get(), end.get());
    } else {
        if (startInside)
            lift(start->GetIndex(), start.get(), nullptr);
        if (endInside)
            lift(end->GetIndex(), nullptr, end.get());
    }
    if (startInside && !start->GetDeeper()) {
        if (IsValidPosition(start->GetIndex() - 1))
            start->SetIndex(start->GetIndex() - 1);
        else
            start.reset();
    }
    if (endInside && !end->GetDeeper() && !IsValidPosition(end->GetIndex()))
        end.reset();
}

std::unique_ptr<CPositionPath> CObjectList::MakeEdgePath(int side) {
    if (side == 1)
        return std::make_unique<CPositionPath>(this, 0);
    if (side == 2)
        return std::make_unique<CPositionPath>(this, m_count);
    return nullptr;
}

int CObjectList::GetPenaltyBefore(const CLineBreakChars* chars) {
    CDocObject* first = GetChildAt(1);
    return first ? first->GetPenaltyBefore(chars) : 0;
}

bool CObjectList::ReplaceChild(std::unique_ptr<CDocObject>& object, int index) {
    if (index < 1 || index > m_count)
        return false;
    // The object is exchanged within its cell, so the count and the cursor are left as they are.
    return SetCellObject(m_head.get(), object, index);
}

// Destroys the old children first. A source list gives up its cells and is then discarded, another
// object becomes the single child, and null leaves this list empty.
void CObjectList::AdoptContent(std::unique_ptr<CDocObject> source, CTexParagraph*) {
    m_head.reset();
    m_count = 0;
    UnsetCursor();
    if (source) {
        auto* list = source->IsList() ? dynamic_cast<CObjectList*>(source.get()) : nullptr;
        if (list)
            TakeContentOf(*list);
        else
            m_head = std::make_unique<ListCell>(std::move(source));
    }
    m_count = CountCells(m_head.get());
    CursorToHead();
}

// Cuts the list at the path, keeps the first part and returns the second as a new list of the same
// kind, mode and tag. Null means this list was not divided.
std::unique_ptr<CDocObject> CObjectList::SplitAt(const CPositionPath& path, CTexParagraph* paragraph, int mode) {
    int index = path.GetIndex();
    std::unique_ptr<CDocObject> secondOfChild;
    if (path.GetDeeper()) {
        if (CDocObject* child = GetChildAt(index))
            secondOfChild = child->SplitAt(*path.GetDeeper(), paragraph, 3);
        // When child 3 cannot be split, the cut moves to index 2, or stays at 3 in mode 2: the
        // short circuit keeps the decrement from running there.
        if (!secondOfChild) {
            if (m_count == 1)
                return nullptr;
            // The child stays whole: split before it (after it in mode 2).
            if (mode != 2 && --index < 1)
                return nullptr;
        }
    } else if (index <= 0 || index >= m_count) {
        return nullptr;
    }
    // After a split inside the last child nothing follows the cut, yet the child's second half is
    // enough to fill the new list.
    std::unique_ptr<ListCell> cut = CutAfter(m_head.get(), index);
    if (!cut && !secondOfChild)
        return nullptr;

    std::unique_ptr<CObjectList> second = CreateRun(GetKind(), GetMode(), paragraph, GetTag());
    second->m_head = std::move(cut);
    if (secondOfChild)
        InsertObjectAt(second->m_head, std::move(secondOfChild), 1);
    second->m_count = CountCells(second->m_head.get());
    second->CursorToHead();

    InvalidateLayout(nullptr, 0, false);
    // The cut took away a number of cells not known here, so the rest are counted anew; a cursor
    // past the cut would point into the other list.
    m_count = CountCells(m_head.get());
    if (m_cursorIndex >= index)
        CursorToHead();
    return second;
}

// With 3 children, kinds below GROUP allow positions 0 to 3 and the others 1 and 2, so a single
// child leaves the latter none.
bool CObjectList::IsValidPosition(int index) {
    if (GetKind() < GROUP)
        return index >= 0 && index <= m_count;
    return index >= 1 && index <= m_count - 1;
}

// Steps through the positions in either direction, entering a child before passing it; a null path
// starts at the edge. On false, the path may already have lost its deeper level.
bool CObjectList::NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                               CTexParagraph* paragraph) {
    // Asks a child for its next position, with the limit re-based to it; answers the child's path.
    auto stepInto = [&](CDocObject* child, std::unique_ptr<CPositionPath> inner) -> std::unique_ptr<CPositionPath> {
        if (!child)
            return nullptr;
        const CPositionPath* childLimit = limit ? limit->FindLevel(child) : nullptr;
        if (!child->NextPosition(inner, childLimit, forward, paragraph))
            return nullptr;
        return inner;
    };

    if (!path) {
        const int edgeChild = forward ? 1 : m_count;
        if (std::unique_ptr<CPositionPath> inner = stepInto(GetChildAt(edgeChild), nullptr)) {
            path = std::make_unique<CPositionPath>(this, edgeChild);
            path->SetDeeper(std::move(inner));
            return true;
        }
        // The outer edges are not stops: with 4 children that cannot be entered, the first stop is
        // 1 going on and 3 going back.
        const int index = forward ? 1 : m_count - 1;
        if (!IsValidPosition(index))
            return false;
        path = std::make_unique<CPositionPath>(this, index);
        return true;
    }

    const int index = path->GetIndex();
    if (path->GetDeeper()) {
        // Inside child `index`: step inside it, else leave it (after it going on, before it going back).
        if (std::unique_ptr<CPositionPath> inner = stepInto(GetChildAt(index), path->TakeDeeper())) {
            path->SetDeeper(std::move(inner));
            return true;
        }
        const int next = forward ? index : index - 1;
        if (!IsValidPosition(next))
            return false;
        path->SetIndex(next);
        return true;
    }

    // Between children: enter the neighbour in the direction, else pass it.
    const int neighbour = forward ? index + 1 : index;
    CDocObject* child = GetChildAt(neighbour);
    if (!child)
        return false;
    if (std::unique_ptr<CPositionPath> inner = stepInto(child, nullptr)) {
        path->SetIndex(neighbour);
        path->SetDeeper(std::move(inner));
        return true;
    }
    // From position 2, passing the neighbour gives 3 going on and 1 going back.
    const int next = forward ? neighbour : neighbour - 1;
    if (!IsValidPosition(next))
        return false;
    path->SetIndex(next);
    return true;
}

// A list adds nothing for itself, so an empty one counts 0.
int CObjectList::CountLeaves() {
    int leaves = 0;
    for (int i = 1; i <= m_count; ++i) {
        if (CDocObject* child = GetChildAt(i))
            leaves += child->CountLeaves();
    }
    return leaves;
}
