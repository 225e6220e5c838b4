/*
 * Passes requests about the objects at a mark, or between two marks, on to m_root. Handles are
 * resolved to marks first; where the content or the main mark is missing, the methods answer 0,
 * false or null, or do nothing. The two pointer methods share PointerAtMark, the one place here
 * that sets the paragraph modified.
 */
#include "editing/tex_paragraph.h"
#include "foundation/command_message.h"

#include <utility>

int CTexParagraphImpl::ObjectMessageAtMark(LayoutKey view, int mark, CCommandMessage& message) {
    const CPositionMark* at = Mark(mark);
    return m_root && at ? m_root->ViewMessage(view, at->GetPath(), message) : 0;
}

int16_t CTexParagraphImpl::QueryObjectAtMark(int mark, int second) {
    const CPositionMark* at = Mark(mark);
    if (!m_root || !at)
        return 0;
    if (!second)
        return m_root->QueryBefore(at->GetPath());
    const CPositionMark* end = Mark(second);
    // Only a single object, or none, between the two marks has an answer.
    if (!end || m_root->CountPositions(at->GetPath(), end->GetPath()) > 1)
        return 0;
    return m_root->QueryRange(at->GetPath(), end->GetPath());
}

// The marks may come in either order: only the local pointers are swapped, so that the object is
// taken from behind the earlier path. No object between them, or more than one, gives null.
CDocObject* CTexParagraphImpl::SingleObjectBetween(int mark, int second) const {
    const CPositionMark* at = Mark(mark);
    const CPositionMark* end = Mark(second);
    if (!m_root || !at || !end)
        return nullptr;
    const CPositionPath* first = at->GetPath();
    const CPositionPath* last = end->GetPath();
    if (!first || !last)
        return nullptr;
    if (last->IsBefore(*first))
        std::swap(first, last);
    return m_root->CountPositions(first, last) == 1 ? first->GetObjectAfter() : nullptr;
}

// Tries the object at the position before the one behind it. A frame without view state in this
// view is passed over.
CDocObject* CTexParagraphImpl::SelectedFrameAt(int mark, LayoutKey view) const {
    const CPositionMark* at = Mark(mark);
    const CPositionPath* path = at ? at->GetPath() : nullptr;
    if (!path)
        return nullptr;
    for (CDocObject* object : {path->GetObjectAt(), path->GetObjectAfter()})
        if (object && object->IsFrame() && object->HasViewState(view, nullptr))
            return object;
    return nullptr;
}

bool CTexParagraphImpl::HasViewStateAtMark(int mark, LayoutKey view) {
    const CPositionMark* at = Mark(mark);
    return m_root && at && m_root->HasViewState(view, at->GetPath());
}

// A second handle of 0, or one that names no mark, hands the content a null end.
bool CTexParagraphImpl::QueryObjectRange(int mark, int second, int value) {
    const CPositionMark* at = Mark(mark);
    if (!m_root || !at)
        return false;
    const CPositionMark* end = second ? Mark(second) : nullptr;
    return m_root->QueryRangeFor(at->GetPath(), end ? end->GetPath() : nullptr, value, this);
}

void CTexParagraphImpl::DropViewStateAtMark(int mark, LayoutKey view) {
    if (const CPositionMark* at = Mark(mark); m_root && at)
        m_root->DropViewState(view, at->GetPath());
}

void CTexParagraphImpl::RefreshViewStateAtMark(int mark, LayoutKey view) {
    if (const CPositionMark* at = Mark(mark); m_root && at)
        m_root->RefreshViewState(view, at->GetPath());
}

// The action flag picks TrackMouse over HandleMouse. The handles arrive as anchor, start, end, but
// the content takes start, end, anchor. The answer is both stored in result and returned; result
// is cleared first so that an early exit leaves it defined.
int CTexParagraphImpl::PointerAtMark(int mark, int anchor, int start, int end, CCommandMessage& message, int& result,
                                     bool action) {
    result = 0;
    const CPositionMark* at = Mark(mark);
    // The objects are handed the pointer only where the caret's point in the view is known.
    if (!m_root || !at || (at->GetFlags() & CPositionMark::MARK_POINT_VALID) != CPositionMark::MARK_POINT_VALID)
        return 0;
    // An unknown handle becomes a null path, so a missing anchor or selection end does not stop
    // the message.
    const auto pathOf = [this](int handle) -> const CPositionPath* {
        const CPositionMark* other = Mark(handle);
        return other ? other->GetPath() : nullptr;
    };
    // Slots 1 and 2 carry the mark's stored caret point, and must be filled before the objects get
    // the message.
    message.SetInt(1, at->GetCaretPoint().x);
    message.SetInt(2, at->GetCaretPoint().y);
    result = action ? m_root->TrackMouse(at->GetPath(), pathOf(start), pathOf(end), pathOf(anchor), message,
                                         m_root->GetMode())
                    : m_root->HandleMouse(at->GetPath(), pathOf(start), pathOf(end), pathOf(anchor), message,
                                          m_root->GetMode());
    if (result & POINTER_CHANGED_CONTENT)
        SetModified(true);
    return result;
}

int CTexParagraphImpl::PointerMessageAtMark(int mark, int anchor, int start, int end, CCommandMessage& message,
                                            int& result) {
    return PointerAtMark(mark, anchor, start, end, message, result, false);
}

int CTexParagraphImpl::PointerActionAtMark(int mark, int anchor, int start, int end, CCommandMessage& message,
                                           int& result) {
    return PointerAtMark(mark, anchor, start, end, message, result, true);
}
