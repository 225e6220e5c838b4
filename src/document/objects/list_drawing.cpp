/*
 * Measures, paints and hit-tests a list whose children sit side by side, mostly by adding up
 * widths cached under the view's layout key. Positions are paths with one level per nested object:
 * index n without a deeper level is the gap after child n, with one it is inside child n, and 0 is
 * before the first child. The methods hand a deeper level to the child it leads into and cover the
 * siblings themselves. Drawing and hit-testing carry their progress in reference parameters, so a
 * sibling continues where the previous child stopped.
 */
#include "document/objects/format_state.h"
#include "document/objects/layout_tags.h"
#include "document/objects/math_font.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/position_path.h"

#include <algorithm>

void CObjectList::Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
                       int32_t& remainingWidth) {
    const LayoutKey key = state.GetView();
    CTagScope tagScope(*this, state);
    SelectMathFont(this, state, GetChildStyle(GetMode()), true);
    // The child holding the start draws first, from the inner position. It gets the caller's
    // counters by reference, so whatever it changes in them carries over to the siblings below.
    if (start && start->GetDeeper()) {
        if (CDocObject* child = GetChildAt(start->GetIndex()))
            child->Draw(state, position, start->GetDeeper(), skipWidth, remainingWidth);
    }
    // Without a cached box for this key nothing further is drawn and the position stays where it
    // is.
    if (CCachedBox* record = FindBox(key)) {
        if (IsEmpty()) {
            const CBox box = *record->GetBox();
            COutputDevice* device = state.GetOutputDevice();
            if (IsSubList() && device) {
                // The empty slot's marker.
                state.SelectTagFont();
                device->DrawFrameBox(key, state.GetCurrentFont(), position, box);
            }
            // The empty slot takes up its width even when no marker is drawn, so what follows
            // keeps its place.
            position.x += box.width;
            remainingWidth -= box.width;
        } else {
            for (int i = start ? start->GetIndex() + 1 : 1; i <= m_count && remainingWidth > 0; ++i) {
                CDocObject* child = GetChildAt(i);
                if (!child)
                    break;
                const int32_t width = child->GetCachedWidth(key);
                // With a skip of 30 and widths 10 and 25, the first child is passed, leaving 20,
                // and the second is drawn. Passed children move the position but cost nothing of
                // the remaining width. A child of zero width is passed even at skip 0.
                if (width <= skipWidth) {
                    skipWidth -= width;
                    position.x += width;
                    continue;
                }
                // The child draws within what is left of the line, from where the skip ends inside it (a run's
                // children before the changed one are on the screen already); the list counts what it advanced
                // past the skip.
                const int32_t before = position.x;
                int32_t childSkip = skipWidth;
                int32_t childRemaining = remainingWidth;
                child->Draw(state, position, nullptr, childSkip, childRemaining);
                // Only the part past the skip is charged: an advance of 25 with a skip of 20 costs
                // 5. The child worked on copies, so its own counting is not charged a second time.
                remainingWidth -= position.x - before - skipWidth;
                skipWidth = 0;
            }
        }
    }
    tagScope.Leave();
    SelectMathFont(this, state, GetMode(), false);
}

DevicePoint CObjectList::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    const LayoutKey key = state.GetView();
    // Both ends lie in the same child, so the distance is entirely that child's to measure.
    if (RangeInOneChild(from, to)) {
        CDocObject* child = GetChildAt(from->GetIndex());
        return child ? child->GetPositionOffset(state, from->GetDeeper(), to->GetDeeper()) : DevicePoint();
    }
    CTagScope tagScope(*this, state);
    DevicePoint offset;
    if (IsEmpty()) {
        // An empty list centres the caret.
        offset.x = GetCachedWidth(key) / 2;
        return offset;
    }
    const int startIndex = from ? from->GetIndex() : 0;
    const int endIndex = to ? std::min(to->GetIndex(), m_count) : m_count;
    // When either end is no valid position, only the rest of the start child is measured, and the
    // end is left out.
    if (IsListKind() && (!IsValidPosition(startIndex) || !IsValidPosition(endIndex))) {
        if (from && from->GetDeeper()) {
            if (CDocObject* child = GetChildAt(startIndex))
                offset.x = child->GetPositionOffset(state, from->GetDeeper(), nullptr).x;
        }
        return offset;
    }
    if (from && from->GetDeeper()) {
        if (CDocObject* child = GetChildAt(startIndex))
            offset.x += child->GetPositionOffset(state, from->GetDeeper(), nullptr).x;
    }
    // From inside child 1 to inside child 4, the sum is the rest of child 1, the full widths of 2
    // and 3, and the part of 4 before the end. An end index beyond the count is treated as the end
    // of the list.
    const bool endInside = to && to->GetDeeper() && to->GetIndex() <= m_count;
    const int lastWhole = endInside ? endIndex - 1 : endIndex;
    for (int i = startIndex + 1; i <= lastWhole; ++i) {
        if (CDocObject* child = GetChildAt(i))
            offset.x += child->GetCachedWidth(key);
    }
    if (endInside) {
        if (CDocObject* child = GetChildAt(endIndex)) {
            const DevicePoint inner = child->GetPositionOffset(state, nullptr, to->GetDeeper());
            offset.x += inner.x;
            // Only the end child sets the vertical offset; whole children and the start child add
            // width alone.
            offset.y = inner.y;
        }
    }
    return offset;
}

int32_t CObjectList::GetCaretX(const CPositionPath* path, int32_t x, int side, CFormatState& state, uint16_t style,
                               int flag) {
    if (CDocObject* child = ForwardTarget(path))
        return child->GetCaretX(path->GetDeeper(), x, side, state, GetChildStyle(style), flag);
    if (IsEmpty()) {
        // At x 100 with a width of 12, side 1 gives 106 and any other side 94.
        const int32_t half = GetCachedWidth(state.GetView()) / 2;
        return side == 1 ? x + half : x - half;
    }
    return x;
}

FixRect CObjectList::GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position,
                                    int32_t endX, CFormatState& state) {
    if (RangeInOneChild(start, end)) {
        if (CDocObject* child = GetChildAt(start->GetIndex()))
            return child->GetRangeCaretX(start->GetDeeper(), end->GetDeeper(), position, endX, state);
    }
    FixRect rect = CDocObject::GetRangeCaretX(start, end, position, endX, state);
    const uint16_t style = GetChildStyle(GetMode());
    // The left edge asks for side 2 and the right edge for side 1, so carets at the centre of an
    // empty slot spread out to its two edges. An end that leads into no child keeps the base
    // class's value.
    if (CDocObject* child = ForwardTarget(start))
        rect.left = child->GetCaretX(start->GetDeeper(), position.x, 2, state, style, 0);
    if (CDocObject* child = ForwardTarget(end))
        rect.right = child->GetCaretX(end->GetDeeper(), endX, 1, state, style, 0);
    return rect;
}

std::unique_ptr<CPositionPath> CObjectList::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state,
                                                    int value, int flag, int32_t& rightX, CBox* box) {
    const LayoutKey key = state.GetView();
    CTagScope tagScope(*this, state);
    if (IsEmpty() && IsSubList()) {
        rightX += GetCachedWidth(key) / 2;
        // A box is filled in only while it still equals a default one, so one reported deeper down
        // is not overwritten by the lists around it.
        if (box && *box == CBox())
            *box = GetCachedBox(key);
        return std::make_unique<CPositionPath>(this, 0);
    }
    if (hint && hint->GetDeeper()) {
        if (CDocObject* child = GetChildAt(hint->GetIndex())) {
            const int32_t x0 = x;
            const int32_t right0 = rightX;
            if (std::unique_ptr<CPositionPath> inner =
                    child->HitTest(x, hint->GetDeeper(), state, value, flag, rightX, box)) {
                auto path = std::make_unique<CPositionPath>(this, hint->GetIndex());
                path->SetDeeper(std::move(inner));
                return path;
            }
            // The hinted child missed: x is rebuilt from its saved value less the distance rightX
            // moved. From x 50, with rightX going from 200 to 230, the search goes on at 20 with
            // the next sibling.
            x = x0 - (rightX - right0);
        }
    }
    // A paragraph's last child (its end) takes no hits.
    const int last = GetKind() == PARA ? m_count - 1 : m_count;
    int index = hint ? hint->GetIndex() : 0;
    std::unique_ptr<CPositionPath> inner;
    for (int i = index + 1; i <= last && x >= 0; ++i) {
        CDocObject* child = GetChildAt(i);
        if (!child)
            break;
        const int32_t width = child->GetCachedWidth(key);
        index = i;
        // A position exactly on the border between two children goes to the left one.
        if (width >= x) {
            // The child decides: x goes negative when the position lies before it.
            inner = child->HitTest(x, nullptr, state, value, flag, rightX, box);
            // A miss with x still at zero or more keeps index i, the gap after the child.
            if (!inner && x < 0)
                index = i - 1;
            break;
        }
        x -= width;
        rightX += width;
    }
    // Running past the last child also ends here, with the index of the last child tried.
    if (inner || IsValidPosition(index)) {
        auto path = std::make_unique<CPositionPath>(this, index);
        if (inner)
            path->SetDeeper(std::move(inner));
        return path;
    }
    if (box && *box == CBox() && IsListKind() && GetKind() != PARA)
        *box = GetCachedBox(key);
    return nullptr;
}

bool CObjectList::AreBoxesValidInRange(const CPositionPath* start, const CPositionPath* end, LayoutKey key) {
    int first = start ? start->GetIndex() + 1 : 1;
    if (start && start->GetDeeper()) {
        CDocObject* child = GetChildAt(start->GetIndex());
        // A null end makes the child check through to its own end, as the range leaves it on the
        // right.
        const CPositionPath* to = end && end->GetIndex() == start->GetIndex() ? end->GetDeeper() : nullptr;
        if (child && !child->AreBoxesValidInRange(start->GetDeeper(), to, key))
            return false;
    }
    const int endIndex = end ? std::min(end->GetIndex(), m_count) : m_count;
    const bool endInside = end && end->GetDeeper();
    // When both ends are inside child 3 this would run from 4 to 2, so no whole child is checked.
    for (int i = first; i <= (endInside ? endIndex - 1 : endIndex); ++i) {
        CDocObject* child = GetChildAt(i);
        if (child && !child->IsBoxValid(key, true))
            return false;
    }
    // Skipped when the start's check above already covered this child up to the end.
    if (endInside && !(start && start->GetDeeper() && start->GetIndex() == end->GetIndex())) {
        CDocObject* child = GetChildAt(endIndex);
        if (child && !child->AreBoxesValidInRange(nullptr, end->GetDeeper(), key))
            return false;
    }
    return true;
}
