/*
 * Moves a paragraph's position marks and keeps the caret point and box stored with them. The
 * mark's flags tell which parts of that geometry can be used: methods that move a mark adjust the
 * stored point, methods that lose track clear the flags, and GetMarkCaretGeometry measures what is
 * not flagged. A stored point is either relative to the mark's second path, the start of its line,
 * or in view coordinates; the scroll and clip methods act only on the latter.
 */
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/leadin.h"
#include "document/objects/math_font.h"
#include "editing/tex_paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <algorithm>

namespace {

// True only if every one of the bits is set; a plain `&` would accept any of them.
bool AllSet(uint16_t flags, uint16_t bits) {
    return (flags & bits) == bits;
}

// The caret rectangle of a point in view coordinates.
FixRect CaretRect(DevicePoint point, const CBox& box) {
    // Listed as left, top, right, bottom with y growing upwards: a point at (10, 50) with height
    // 8, depth 2 and width 1 gives 10, 58, 11, 48.
    return {point.x, point.y + box.height, point.x + box.width, point.y - box.depth};
}

// The corners may come in any order; the larger y becomes the top.
FixRect Area(DevicePoint corner1, DevicePoint corner2) {
    return {std::min(corner1.x, corner2.x), std::max(corner1.y, corner2.y), std::max(corner1.x, corner2.x),
            std::min(corner1.y, corner2.y)};
}

bool IsInArea(DevicePoint point, DevicePoint corner1, DevicePoint corner2) {
    return FixPoint{point.x, point.y}.IsInBox({corner1.x, corner1.y}, {corner2.x, corner2.y});
}

} // namespace

DevicePoint CTexParagraphImpl::OffsetBetween(const CPositionPath* from, const CPositionPath* to, CFormatState& state) {
    return m_root ? m_root->GetPositionOffset(state, from, to) : DevicePoint();
}

// Makes the line's start the mark's anchor and answers whether the anchor was replaced, in which
// case a stored relative point no longer holds. A null line start stands for the paragraph's start
// and replaces the anchor on each call.
bool CTexParagraphImpl::AnchorAtLineStart(CPositionMark& mark, const CPositionPath* lineStart) {
    if (mark.GetSecondPath() && lineStart && mark.GetSecondPath()->IsEqual(*lineStart))
        return false;
    mark.SetSecondPath(lineStart ? lineStart->Clone() : std::make_unique<CPositionPath>(m_root.get(), 0));
    return true;
}

void CTexParagraphImpl::StartMathAt(const CPositionPath& at, CFormatState& state) const {
    // Only a position directly in the paragraph's own list is considered, not one inside a nested
    // structure.
    if (!at.GetDeeper() && StartsInMath(at.GetIndex(), &state))
        state.SetPendingMode(PENDING_MATH);
}

// Stores the box of the innermost list around the mark. If there is none or it is empty, the flag
// is cleared, and GetMarkCaretGeometry falls back on its default box.
void CTexParagraphImpl::StoreListBox(CPositionMark& mark, LayoutKey key) {
    CBox box;
    if (mark.GetPath() && mark.GetPath()->GetInnermostListBox(box, key) && box != CBox()) {
        mark.SetCaretBox(box);
        mark.SetMarkFlags(mark.GetFlags() | CPositionMark::MARK_BOX_VALID);
    } else {
        mark.SetMarkFlags(mark.GetFlags() & ~CPositionMark::MARK_BOX_VALID);
    }
}

// Updates the geometry after the mark has moved from `from` to its present path, without measuring
// the whole line again.
void CTexParagraphImpl::FollowStep(CPositionMark& mark, const CPositionPath& from, CFormatState* state, bool forward) {
    if (!state) {
        // Nothing to measure with: the geometry is measured again when it is asked for.
        mark.SetMarkFlags(0);
        return;
    }
    const CPositionPath& to = *mark.GetPath();
    DevicePoint point = mark.GetCaretPoint();
    if (mark.GetFlags() & CPositionMark::MARK_POINT_SET) {
        // The offset is measured from the earlier position to the later one, and negated for a
        // backward step. From x 100, an offset of 12 leads to 112 forward and to 88 backward.
        const int32_t step = forward ? OffsetBetween(&from, &to, *state).x : -OffsetBetween(&to, &from, *state).x;
        point.x += step;
    } else {
        // Without a stored point there is nothing to add to, so the full distance from the anchor
        // is measured.
        point = OffsetBetween(mark.GetSecondPath(), &to, *state);
    }
    mark.SetCaretPoint(point);
    mark.SetMarkFlags(mark.GetFlags() | CPositionMark::MARK_POINT_SET | CPositionMark::MARK_POINT_MOVED);
    StoreListBox(mark, state->GetView());
    SelectMathFont(m_root.get(), *state, m_root->GetMode(), false);
}

bool CTexParagraphImpl::MoveMarkUp(int mark, CFormatState& state) {
    return MoveMarkVertically(mark, state, true);
}

bool CTexParagraphImpl::MoveMarkDown(int mark, CFormatState& state) {
    return MoveMarkVertically(mark, state, false);
}

// Sends the move as a command through the structures around the mark and answers whether one of
// them changed its path. A mark that stays put keeps its geometry.
bool CTexParagraphImpl::MoveMarkVertically(int handle, CFormatState& state, bool up) {
    CPositionMark* mark = Mark(handle);
    if (!m_root || !mark || !mark->GetPath())
        return false;
    // The command changes the path in place, so the old one is copied for the comparison and the
    // measurement.
    const std::unique_ptr<CPositionPath> from = mark->GetPath()->Clone();
    // The structures move the position between their rows or scripts.
    CCommandMessage message(up ? CMD_MOVE_UP : CMD_MOVE_DOWN, GetOwnerDocument());
    CEditContext context;
    context.paragraph = this;
    context.pending = &state;
    PassOn(message, *mark->GetPath(), &state, context);
    if (mark->GetPath()->IsEqual(*from))
        return false;
    DevicePoint point = mark->GetCaretPoint();
    // Both positions are measured from the same start, so their difference is the vertical move:
    // from 0 to -14 lowers the point by 14. The x coordinate is left as it was.
    point.y += OffsetBetween(nullptr, mark->GetPath(), state).y - OffsetBetween(nullptr, from.get(), state).y;
    mark->SetCaretPoint(point);
    mark->SetMarkFlags(mark->GetFlags() | CPositionMark::MARK_POINT_SET | CPositionMark::MARK_POINT_MOVED);
    StoreListBox(*mark, state.GetView());
    return true;
}

// Answers the caret's point and box, measuring and storing what the mark's flags do not vouch for.
// `point` comes in as the line's place, and a relative offset is added to it. The result is 1 if
// the mark lies before the line's start, otherwise 0.
int CTexParagraphImpl::GetMarkCaretGeometry(int handle, int lineStart, CFormatState& state, DevicePoint& point,
                                            const CBox& defaultBox, CBox& box) {
    CPositionMark* mark = Mark(handle);
    if (!mark || !mark->GetPath() || !m_root) {
        box = CBox();
        return 0;
    }
    box = defaultBox;
    const CPositionPath* start = LineStartPath(lineStart);
    // The stored point was measured from the old anchor, so a new one makes it worthless.
    if (AnchorAtLineStart(*mark, start))
        mark->SetMarkFlags(0);
    int answer = 0;
    if (AllSet(mark->GetFlags(), CPositionMark::MARK_POINT_VALID)) {
        // A fully valid point replaces the caller's instead of being added to it.
        point = mark->GetCaretPoint();
    } else if (m_root->IsEmpty()) {
        // An empty paragraph's caret stands at its start, as high as its line.
        mark->SetCaretPoint(DevicePoint());
        mark->SetCaretBox(defaultBox);
        mark->SetMarkFlags(CPositionMark::MARK_POINT_SET);
        StartMathAt(*mark->GetPath(), state);
        // The offset is zero, so `point` stays as the caller gave it, and `box` already holds the
        // default.
        return 0;
    } else {
        CPositionPath* path = mark->GetPath();
        if (!path->GetDeeper() && path->GetIndex() == 0 && FirstCaretIndex() == 1) {
            // The caret never stands before the lead-ins.
            int index = 0;
            // Children are numbered from 1, so index + 1 is the child after the caret. Two
            // lead-ins followed by text give index 2.
            while (index < m_root->GetChildCount() && m_root->GetChild(index + 1)->GetKind() == LEADIN)
                ++index;
            path->SetIndex(index);
            mark->SetMarkFlags(0);
        }
        if (!(mark->GetFlags() & CPositionMark::MARK_POINT_SET)) {
            mark->SetCaretPoint(OffsetBetween(mark->GetSecondPath(), path, state));
            mark->SetMarkFlags(mark->GetFlags() | CPositionMark::MARK_POINT_SET);
        }
        // Compare answers 2 for a mark before its line start and 0 for one elsewhere: then the point is not placed.
        const int order = CPositionPath::Compare(path, mark->GetSecondPath());
        if (order == 2 || order == 0) {
            answer = order == 2 ? 1 : 0;
        } else {
            point.x += mark->GetCaretPoint().x;
            point.y += mark->GetCaretPoint().y;
        }
    }
    if (!(mark->GetFlags() & CPositionMark::MARK_BOX_VALID)) {
        CBox stored = defaultBox;
        CBox list;
        if (mark->GetPath()->GetInnermostListBox(list, state.GetView()) && list != CBox())
            stored = list;
        // A dimension of zero is taken from the default box one by one, so a list box without
        // height still gives a visible caret.
        if (stored.height == 0)
            stored.height = defaultBox.height;
        if (stored.depth == 0)
            stored.depth = defaultBox.depth;
        if (stored.width == 0)
            stored.width = defaultBox.width;
        mark->SetCaretBox(stored);
        mark->SetMarkFlags(mark->GetFlags() | CPositionMark::MARK_BOX_VALID);
    }
    box = mark->GetCaretBox();
    return answer;
}

// `which` does two things: it selects the coordinates to overwrite, and those of its bits that lie
// within MARK_POINT_VALID are added to the mark's flags. A coordinate not selected keeps its
// stored value. The result is the new flags, or 0 for an unknown mark.
uint16_t CTexParagraphImpl::SetMarkPoint(int handle, DevicePoint point, uint16_t which) {
    enum : uint16_t { STORE_X = 0x2, STORE_Y = 0x4 };
    CPositionMark* mark = Mark(handle);
    if (!mark)
        return 0;
    DevicePoint stored = mark->GetCaretPoint();
    if (which & STORE_X)
        stored.x = point.x;
    if (which & STORE_Y)
        stored.y = point.y;
    mark->SetCaretPoint(stored);
    mark->SetMarkFlags(mark->GetFlags() | (which & CPositionMark::MARK_POINT_VALID));
    return mark->GetFlags();
}

uint16_t CTexParagraphImpl::SetMarkBox(int handle, const CBox& box) {
    CPositionMark* mark = Mark(handle);
    if (!mark)
        return 0;
    mark->SetCaretBox(box);
    mark->SetMarkFlags(mark->GetFlags() | CPositionMark::MARK_BOX_VALID);
    return mark->GetFlags();
}

// Hands out the stored values without measuring, stale ones too; the returned flags tell the
// caller which to use.
uint16_t CTexParagraphImpl::GetMarkGeometry(int handle, DevicePoint& point, CBox& box) {
    const CPositionMark* mark = Mark(handle);
    point = mark ? mark->GetCaretPoint() : DevicePoint();
    box = mark ? mark->GetCaretBox() : CBox();
    return mark ? mark->GetFlags() : 0;
}

// Takes a stored view point along when the view scrolls: a point inside the old area is shifted by
// `offset`, one outside stays.
uint16_t CTexParagraphImpl::ScrollMarkPoint(int handle, DevicePoint oldCorner1, DevicePoint oldCorner2,
                                            DevicePoint offset, DevicePoint newCorner1, DevicePoint newCorner2) {
    CPositionMark* mark = Mark(handle);
    if (!mark)
        return 0;
    const uint16_t flags = mark->GetFlags();
    // A point relative to its anchor does not move with the view.
    if (!(flags & CPositionMark::MARK_POINT_IN_VIEW))
        return flags;
    if (!AllSet(flags, CPositionMark::MARK_POINT_SET | CPositionMark::MARK_POINT_MOVED)) {
        mark->SetMarkFlags(0);
        return 0;
    }
    DevicePoint point = mark->GetCaretPoint();
    if (IsInArea(point, oldCorner1, oldCorner2)) {
        point.x += offset.x;
        point.y += offset.y;
        mark->SetCaretPoint(point);
    }
    // A point outside the new area is forgotten altogether. If y 90 moves by 20 and the area ends
    // at 100, 110 is outside and the flags become 0. A point still inside stays valid, but its box
    // must be measured again.
    mark->SetMarkFlags(IsInArea(point, newCorner1, newCorner2) ? flags & ~CPositionMark::MARK_BOX_VALID : 0);
    return mark->GetFlags();
}

// Reduces the flags to those in `mask` if the caret's rectangle overlaps the area; a caret
// elsewhere keeps them.
uint16_t CTexParagraphImpl::ClipMarkBox(int handle, DevicePoint corner1, DevicePoint corner2, uint16_t mask) {
    CPositionMark* mark = Mark(handle);
    if (!mark)
        return 0;
    const uint16_t flags = mark->GetFlags();
    // This test comes before the area is looked at, so a mark lacking either flag loses its
    // geometry wherever it stands.
    if (!AllSet(flags, CPositionMark::MARK_POINT_SET | CPositionMark::MARK_POINT_MOVED)) {
        mark->SetMarkFlags(0);
        return 0;
    }
    // A point relative to the line start cannot be compared with an area in view coordinates, so
    // its flags stay.
    if ((flags & CPositionMark::MARK_POINT_IN_VIEW) &&
        CaretRect(mark->GetCaretPoint(), mark->GetCaretBox()).Overlaps(Area(corner1, corner2)))
        mark->SetMarkFlags(flags & mask);
    return mark->GetFlags();
}
