/*
 * Records where marks stand before an edit and puts them back afterwards, and moves or clears line
 * starts as items come and go. CollectMarksForEdit turns a mark at or behind the stretch's start
 * into a chain of records, one per path level, holding the child counts of that moment.
 * RestoreMarksAfterEdit compares these with the current counts to rebuild paths, then catches
 * marks whose path no longer fits the content. Line starts are not recorded: their paths are
 * altered directly, and a start whose path was cleared stays in the table but is passed over here.
 */
#include "editing/mark_fixup.h"
#include "editing/tex_paragraph.h"

#include <algorithm>

// Keeping marks and line starts valid across edits: line starts move with the items inserted into or removed from
// a list, and mark fix-up lists carry every other mark across the edit of a stretch.

namespace {

// Results of CPositionPath::Compare(a, b), telling where a stands relative to b. CMarkFixup::AFTER
// is something else, a bit in a record's relation.
enum : int { UNRELATED = 0, AFTER = 1, BEFORE = 2, EQUAL = 3 };

bool IsBefore(const CPositionPath* a, const CPositionPath* b) {
    return CPositionPath::Compare(a, b) == BEFORE;
}

// The record chain of a path, every level with its object's child count as it stands now.
std::unique_ptr<CMarkFixup> ChainOf(const CPositionPath& path, int mark, uint8_t relation) {
    auto head = std::make_unique<CMarkFixup>();
    head->mark = mark;
    head->relation = relation;
    CMarkFixup* record = head.get();
    for (const CPositionPath* level = &path; level; level = level->GetDeeper()) {
        record->object = level->GetObject();
        record->index = level->GetIndex();
        record->childCount = level->GetObject() ? level->GetObject()->GetChildCountCached() : 0;
        if (level->GetDeeper())
            record = (record->deeper = std::make_unique<CMarkFixup>()).get();
    }
    return head;
}

// A level whose index is no caret position of its object (the edge of a word) stands before or after that object
// in the level above instead.
void SettleOnCaretPositions(CPositionPath& level) {
    CPositionPath* deeper = level.GetDeeper();
    if (!deeper)
        return;
    // The deepest level is settled first, because dropping it makes the level above it the last
    // one, which must then pass the same test.
    SettleOnCaretPositions(*deeper);
    if (deeper->GetDeeper() || !deeper->GetObject() || deeper->GetObject()->IsValidPosition(deeper->GetIndex()))
        return;
    // Index i stands behind child i. If the object is child 5, an index of 0 in it becomes index
    // 4, in front of the object; other invalid indexes leave the 5, behind it.
    if (deeper->GetIndex() <= 0)
        level.SetIndex(level.GetIndex() - 1);
    level.DropDeeper();
}

// Whether the path leads from the root through the children it names to a caret position before the paragraph's
// end. Each level is compared with the child the level above names before it is used: a path into removed content is
// never followed.
bool LeadsThroughContent(const CPositionPath& path, CDocObject* root) {
    if (path.GetObject() != root)
        return false;
    for (const CPositionPath* level = &path; level; level = level->GetDeeper()) {
        CDocObject* object = level->GetObject();
        const int index = level->GetIndex();
        if (const CPositionPath* deeper = level->GetDeeper()) {
            // Children are numbered from 1. The child is compared by address before the loop moves
            // on to the deeper level, so methods are called only on objects found in the current
            // content.
            if (index < 1 || index > object->GetChildCount() || object->GetChild(index) != deeper->GetObject())
                return false;
        } else if (!object->IsValidPosition(index) || (level == &path && index >= object->GetChildCount())) {
            return false;
        }
    }
    return true;
}

} // namespace

// Has to run before the edit, while the child counts that ChainOf stores are still the old ones.
// Marks before the start, or not comparable with it, get no record. The result is true when the
// list holds anything, including records from an earlier call.
bool CTexParagraphImpl::CollectMarksForEdit(CMarkFixupList& list, const CPositionPath* start,
                                            const CPositionPath* end) {
    if (!start || !end)
        return false;
    for (int h = m_marks.NextHandle(0); h; h = m_marks.NextHandle(h)) {
        const CPositionPath* path = Mark(h)->GetPath();
        // Compared by address: a mark whose own path was passed as start or end is left out.
        if (!path || path == start || path == end)
            continue;
        // A stretch inside an object is compared with the mark's level in that object.
        const CPositionPath* level = path->FindLevel(end->GetObject());
        if (!level)
            continue;
        const int fromStart = CPositionPath::Compare(level, start);
        if (fromStart != AFTER && fromStart != EQUAL)
            continue;
        const int fromEnd = CPositionPath::Compare(level, end);
        uint8_t relation = fromEnd == BEFORE  ? CMarkFixup::TOUCHED | CMarkFixup::INSIDE
                           : fromEnd == EQUAL ? CMarkFixup::TOUCHED | CMarkFixup::AT_END
                           : fromEnd == AFTER ? CMarkFixup::TOUCHED | CMarkFixup::AFTER
                                              : CMarkFixup::TOUCHED;
        if (fromStart == EQUAL)
            relation -= CMarkFixup::AT_START;
        // The chain covers the whole path from its top and not just the level compared above,
        // because RebuildAfter walks down from m_root.
        std::unique_ptr<CMarkFixup> chain = ChainOf(*path, h, relation);
        chain->next = std::move(list.head);
        list.head = std::move(chain);
    }
    return !list.IsEmpty();
}

bool CTexParagraphImpl::RestoreMarksAfterEdit(CMarkFixupList& list, const CPositionPath* start,
                                              const CPositionPath* end) {
    bool all = true;
    // RestoreChain comes first in the expression, so one failure does not keep the later chains
    // from being restored.
    for (const CMarkFixup* chain = list.head.get(); chain; chain = chain->next.get())
        all = RestoreChain(*chain, start, end) && all;
    RescueStrandedMarks(end ? end : start);
    return all;
}

// Looks at every mark and not only the recorded ones, since a mark without a record may also lead
// into content that the edit took out.
void CTexParagraphImpl::RescueStrandedMarks(const CPositionPath* at) {
    if (!m_root)
        return;
    for (int h = m_marks.NextHandle(0); h; h = m_marks.NextHandle(h)) {
        CPositionMark* mark = Mark(h);
        if (!mark->GetPath() || mark->GetPath() == at || LeadsThroughContent(*mark->GetPath(), m_root.get()))
            continue;
        // When the given position does not fit the content either, the mark goes in front of the
        // root's last child: with 5 children, to index 4.
        mark->SetPath(at && LeadsThroughContent(*at, m_root.get())
                          ? at->Clone()
                          : std::make_unique<CPositionPath>(m_root.get(), std::max(0, m_root->GetChildCount() - 1)));
        mark->SetMarkFlags(0);
    }
}

// The chain names mark 0, for which RestoreChain does nothing and reports success, so RestoreMark
// must be given a handle to use it. Null when the mark or its path is missing.
std::unique_ptr<CMarkFixup> CTexParagraphImpl::SnapshotMarkValue(int handle, uint8_t relation) {
    const CPositionMark* mark = Mark(handle);
    return mark && mark->GetPath() ? ChainOf(*mark->GetPath(), 0, relation) : nullptr;
}

bool CTexParagraphImpl::RestoreMark(CMarkFixup& chain, int startMark, int endMark, int handle) {
    // With handle 0 the chain keeps the mark it already names.
    if (handle)
        chain.mark = handle;
    const CPositionMark* start = startMark ? Mark(startMark) : nullptr;
    const CPositionMark* end = endMark ? Mark(endMark) : nullptr;
    return RestoreChain(chain, start ? start->GetPath() : nullptr, end ? end->GetPath() : nullptr);
}

bool CTexParagraphImpl::RestoreChain(const CMarkFixup& chain, const CPositionPath* start, const CPositionPath* end) {
    if (!chain.mark)
        return true;
    CPositionMark* mark = Mark(chain.mark);
    if (!mark)
        return false;
    mark->SetMarkFlags(0);
    if (!mark->GetPath() || mark->GetPath() == start || mark->GetPath() == end || !m_root)
        return true;
    // Missing ends stand for the content's edges.
    std::unique_ptr<CPositionPath> startOfContent;
    std::unique_ptr<CPositionPath> endOfContent;
    // The two owners above keep these substitute paths alive until the return, while the mark
    // receives a clone.
    if (!start)
        start = (startOfContent = std::make_unique<CPositionPath>(m_root.get(), 0)).get();
    if (!end)
        end = (endOfContent = std::make_unique<CPositionPath>(m_root.get(), m_root->GetChildCount())).get();
    // The end is tested first, so a mark with both bits goes there. A mark with none of the three
    // bits goes to the end too.
    if (chain.relation & CMarkFixup::AT_END)
        mark->SetPath(end->Clone());
    else if (chain.relation & CMarkFixup::AT_START)
        mark->SetPath(start->Clone());
    else if (chain.relation & CMarkFixup::AFTER)
        mark->SetPath(RebuildAfter(chain, *end));
    else
        mark->SetPath(end->Clone());
    return true;
}

std::unique_ptr<CPositionPath> CTexParagraphImpl::RebuildAfter(const CMarkFixup& chain, const CPositionPath& end) {
    // Each level keeps its distance to the end of its object: the edit changed the count before it.
    std::unique_ptr<CPositionPath> rebuilt;
    CPositionPath* tail = nullptr;
    CDocObject* object = m_root.get();
    for (const CMarkFixup* level = &chain; level && object; level = level->deeper.get()) {
        const int count = object->GetChildCountCached();
        const int delta = count - level->childCount;
        // With 10 children recorded and index 7, a count of 7 now gives delta -3 and index 4,
        // still 3 from the end; a count of 12 gives 9. An index smaller than the number of removed
        // items, such as 2 here, cannot keep its distance and becomes the count.
        int index = delta < 0 && level->index < -delta ? count : std::min(level->index + delta, count);
        index = std::max(index, 0);
        auto next = std::make_unique<CPositionPath>(object, index);
        tail = tail ? tail->SetDeeper(std::move(next)) : (rebuilt = std::move(next)).get();
        // Goes down through the content as it stands now, not through the recorded object, which
        // the edit may have removed. A null child ends the path at this level.
        object = level->deeper ? object->GetChildAt(index) : nullptr;
    }
    SettleOnCaretPositions(*rebuilt);
    // A mark that stood after the stretch never ends before it.
    if (CPositionPath::Compare(rebuilt.get(), &end) != AFTER)
        return end.Clone();
    return rebuilt;
}

// A positive delta stands for items inserted behind index, a negative one for items removed there.
// atIndex makes a start exactly at index count as behind the edit; dropNested clears a start that
// leads into the child at index.
void CTexParagraphImpl::ShiftLineStarts(CDocObject* list, int index, int delta, bool atIndex, bool dropNested) {
    if (!delta || !list || !(list->GetKind() == PARA || list->IsParagraphOrRun()))
        return;
    const int rootLast = m_root ? m_root->GetChildCount() - 1 : 0;
    for (int h = m_lineStarts.NextHandle(0); h; h = m_lineStarts.NextHandle(h)) {
        CLineStart* start = m_lineStarts.Get(h);
        CPositionPath* path = start->GetPath();
        CPositionPath* level = path ? path->FindLevel(list) : nullptr;
        if (!level)
            continue;
        const int e = level->GetIndex();
        const bool deeper = level->GetDeeper() != nullptr;
        const bool atRootEnd = level == path && list == m_root.get() && e >= rootLast && start->GetValue() == 0;
        // Starts in front of index stay. One exactly at index also stays, even with atIndex, if it
        // is at 0, leads into the child or stands at the root's end as tested above.
        if (index >= e && (e == 0 || !atIndex || index != e || deeper || atRootEnd)) {
            if (dropNested && index == e && deeper)
                start->SetPath(nullptr);
        } else if (delta < 0 && index >= e + delta) {
            // With index 4 and delta -3, starts at 5, 6 and 7 stood among the removed items and
            // lose their path, while one at 8 moves to 5.
            start->SetPath(nullptr);
        } else {
            level->SetIndex(e + delta);
        }
    }
}

// Both bounds belong to the range: with from 3, to 5 and delta -2, starts at 3 to 5 lose their
// path, 6 moves to 4 and 2 stays. The shift is not derived from the range, so the caller must pass
// a matching delta.
void CTexParagraphImpl::ShiftLineStartsInText(CDocObject* object, int from, int to, int delta, bool dropNested) {
    for (int h = m_lineStarts.NextHandle(0); h; h = m_lineStarts.NextHandle(h)) {
        CLineStart* start = m_lineStarts.Get(h);
        CPositionPath* path = start->GetPath();
        CPositionPath* level = path ? path->FindLevel(object) : nullptr;
        if (!level)
            continue;
        const int e = level->GetIndex();
        if (e < from)
            continue;
        if (e <= to) {
            // Position 0 exists whatever was removed, so a start there survives.
            if (e != 0)
                start->SetPath(nullptr);
        } else if (dropNested && (level != path || level->GetDeeper())) {
            // With dropNested, only a start whose path consists of this single level is shifted.
            start->SetPath(nullptr);
        } else {
            level->SetIndex(e + delta);
        }
    }
}

void CTexParagraphImpl::DropLineStartsAt(CDocObject* object, int index, bool all) {
    if (!object)
        return;
    if (all) {
        for (int h = m_lineStarts.NextHandle(0); h; h = m_lineStarts.NextHandle(h)) {
            CLineStart* start = m_lineStarts.Get(h);
            if (start->GetPath() && start->GetPath()->FindLevel(object))
                start->SetPath(nullptr);
        }
        return;
    }
    if (index == 0)
        return;
    // The start of the line that holds the position: the last start before it through the object.
    std::unique_ptr<CPositionPath> lineOfPoint;
    // A copy is kept because the second loop may clear the very start it came from and still
    // compares later starts with it.
    for (int h = m_lineStarts.NextHandle(0); h; h = m_lineStarts.NextHandle(h)) {
        const CPositionPath* path = LineStartPath(h);
        const CPositionPath* level = path ? path->FindLevel(object) : nullptr;
        if (level && (level->GetIndex() < index || (level->GetIndex() == index && level->GetDeeper())) &&
            (!lineOfPoint || IsBefore(lineOfPoint.get(), path)))
            lineOfPoint = path->Clone();
    }
    for (int h = m_lineStarts.NextHandle(0); h; h = m_lineStarts.NextHandle(h)) {
        CLineStart* start = m_lineStarts.Get(h);
        const CPositionPath* path = start->GetPath();
        const CPositionPath* level = path ? path->FindLevel(object) : nullptr;
        if (!level || level->GetDeeper())
            continue;
        const int e = level->GetIndex();
        // For index 5, starts at 5 and 4 are cleared unless they come before the line start found
        // above. For index 1 only the one at 1 is, so a start at 0 is kept.
        if ((e == index || (index >= 2 && e == index - 1)) && (!lineOfPoint || !IsBefore(path, lineOfPoint.get())))
            start->SetPath(nullptr);
    }
}
