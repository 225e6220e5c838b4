#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "document/objects/position_mark.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/tex_paragraph.h"

namespace {

// Moves that go rightward or downward: a selection collapses to its later end before them.
bool MovesForward(int kind) {
    return kind == CEditController::MOVE_RIGHT || kind == CEditController::MOVE_DOWN ||
           kind == CEditController::MOVE_LINE_END || kind == CEditController::MOVE_OBJECT_RIGHT;
}

bool IsVertical(int kind) {
    return kind == CEditController::MOVE_UP || kind == CEditController::MOVE_DOWN;
}

} // namespace

void CEditController::OrderSelectionEnds() {
    if (m_other && CEditRange::IsBefore(*m_other, *m_caret))
        std::swap(m_caret, m_other);
}

bool CEditController::MoveCaret(int kind) {
    ++m_moveDepth;
    bool moved = false;
    bool collapsed = false;
    if (HasSelection()) {
        m_selectionState = SELECTION_NONE;
        OrderSelectionEnds();
        if (MovesForward(kind))
            m_caret = std::move(m_other);
        m_other.reset();
        collapsed = true;
        DevicePoint point;
        CBox box;
        if (GetCaretPoint(*m_caret, point, box) & CPositionMark::MARK_POINT_MOVED)
            m_goalX = point.x;
    }
    if (collapsed && (kind == MOVE_LEFT || kind == MOVE_RIGHT)) {
        moved = true;
    } else if (ScrollCaretIntoView(*m_caret)) {
        // A caret out of sight comes onto the visible page instead of the page scrolling back to it.
        moved = true;
    } else {
        // The layout manager answers true at the document's edges too: whether the caret moved is what counts.
        const CEditRange before(*m_caret);
        m_layout->GetFormatState()->SetParagraph(m_caret->GetBoundParagraph());
        switch (kind) {
        case MOVE_LEFT:
        case MOVE_OBJECT_LEFT:
            moved = m_layout->MoveCaretLeft(*m_caret, kind == MOVE_OBJECT_LEFT);
            break;
        case MOVE_RIGHT:
        case MOVE_OBJECT_RIGHT:
            moved = m_layout->MoveCaretRight(*m_caret, kind == MOVE_OBJECT_RIGHT);
            break;
        case MOVE_UP:
            moved = m_layout->MoveCaretUp(*m_caret, m_goalX);
            break;
        case MOVE_DOWN:
            moved = m_layout->MoveCaretDown(*m_caret, m_goalX);
            break;
        case MOVE_LINE_START:
        case MOVE_LINE_END:
            moved = m_layout->MoveCaretToLineEdge(kind == MOVE_LINE_END, *m_caret);
            break;
        default:
            break;
        }
        moved = (moved && m_caret->Differs(before)) || collapsed;
    }
    // Vertical moves keep the goal column.
    m_refreshGoal = !IsVertical(kind) || collapsed;
    --m_moveDepth;
    if (!moved)
        return false;
    m_layout->GetFormatState()->Invalidate(false);
    return true;
}

bool CEditController::ScrollCaretIntoView(CEditRange& range) {
    if (m_layout->IsPositionVisible(range))
        return false;
    m_refreshGoal = false;
    CEditRange first(range);
    m_layout->SetRangeToFirstLine(first);
    if (CEditRange::IsBefore(first, range)) {
        // Below the view: to the end of the last whole line, at the right edge.
        m_goalX = m_layout->GetLastBox().width;
        m_layout->SetRangeToVisibleEdge(range, false);
    } else {
        m_goalX = 0;
        m_layout->SetRangeToFirstLine(range);
    }
    return true;
}

void CEditController::PutOtherAtCaret() {
    if (m_other)
        *m_other = *m_caret;
    else
        m_other = std::make_unique<CEditRange>(*m_caret);
}

bool CEditController::ExtendSelection(int kind) {
    if (m_flags == EDIT_DRAGGING)
        return false;
    if (!HasSelection())
        PutOtherAtCaret();
    CEditRange moved(*m_other);
    m_layout->GetFormatState()->SetParagraph(moved.GetBoundParagraph());
    bool answer = false;
    switch (kind) {
    case MOVE_UP:
        answer = m_layout->MoveCaretUp(moved, m_goalX) || m_layout->MoveCaretToLineEdge(false, moved);
        break;
    case MOVE_DOWN:
        answer = m_layout->MoveCaretDown(moved, m_goalX) || m_layout->MoveCaretToLineEdge(true, moved);
        break;
    case MOVE_LEFT:
    case MOVE_OBJECT_LEFT:
        answer = m_layout->MoveCaretLeft(moved, kind == MOVE_OBJECT_LEFT);
        break;
    case MOVE_RIGHT:
    case MOVE_OBJECT_RIGHT:
        answer = m_layout->MoveCaretRight(moved, kind == MOVE_OBJECT_RIGHT);
        break;
    case MOVE_LINE_START:
    case MOVE_LINE_END:
        answer = m_layout->MoveCaretToLineEdge(kind == MOVE_LINE_END, moved);
        break;
    default:
        return false;
    }
    if (answer && moved.Differs(*m_other)) {
        const int32_t goal = m_goalX;
        // A caret shown without a selection goes; the highlight takes its place.
        if (m_selectionState == SELECTION_NONE)
            SetDisplayState(m_displayState & ~DISPLAY_SHOWN_MASK, false);
        MoveOtherEnd(moved);
        // Vertical moves keep the goal column while the selection lasts.
        if (IsVertical(kind) && HasSelection())
            m_goalX = goal;
    }
    return answer;
}

uint16_t CEditController::GetCaretPoint(CEditRange& range, DevicePoint& point, CBox& box) {
    uint16_t bits = m_layout->GetCaretPlacement(range, point, box);
    constexpr uint16_t kPlaced = CPositionMark::MARK_POINT_VALID | CPositionMark::MARK_BOX_VALID;
    CTexParagraphImpl* paragraph = range.GetParagraph();
    if ((bits & kPlaced) == kPlaced || !m_device || !paragraph)
        return bits;
    DevicePoint at;
    CBox lineBox;
    if (!m_layout->GetCaretRect(range, at, lineBox))
        return bits;
    // A point the mark keeps in view coordinates stands; the line's geometry gives the rest.
    if ((bits & CPositionMark::MARK_POINT_VALID) != CPositionMark::MARK_POINT_VALID) {
        const DevicePoint origin = m_device->GetSecondaryPoint(this);
        point = {at.x + origin.x, at.y + origin.y + m_layout->GetSingleLineScrollOffset()};
        // Both coordinates stored, the point valid in view coordinates.
        constexpr uint16_t kStoreXY = 0x2 | 0x4;
        paragraph->SetMarkPoint(range.GetMark(), point, CPositionMark::MARK_POINT_VALID | kStoreXY);
        bits |= CPositionMark::MARK_POINT_VALID;
    }
    if (!(bits & CPositionMark::MARK_BOX_VALID)) {
        box = lineBox;
        paragraph->SetMarkBox(range.GetMark(), box);
        bits |= CPositionMark::MARK_BOX_VALID;
    }
    return bits;
}
