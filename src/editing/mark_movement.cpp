#include "document/objects/doc_object_kind.h"
#include "document/objects/format_state.h"
#include "document/objects/space.h"
#include "editing/tex_paragraph.h"

namespace {

// A space the caret does not stop before: any but the paragraph end when asked to skip spaces, else one of no width.
bool IsSkippedSpace(CDocObject* object, const CFormatState* state, bool skipSpaces) {
    if (!object || (object->GetKind() != SPACE && object->GetKind() != UBSPACE))
        return false;
    const auto* space = dynamic_cast<const CSpace*>(object);
    if (space && space->GetSpaceType() == SPACE_PARAGRAPH_FILL)
        return false;
    return skipSpaces || (state && object->GetCachedWidth(state->GetView()) < 1);
}

} // namespace

bool CTexParagraphImpl::MoveMarkForward(int mark, CFormatState* state, int& direction, bool skipSpaces) {
    direction = 0;
    return MoveMark(mark, state, true, skipSpaces);
}

bool CTexParagraphImpl::MoveMarkBackward(int mark, CFormatState* state, int& direction, bool skipSpaces) {
    direction = 1;
    return MoveMark(mark, state, false, skipSpaces);
}

bool CTexParagraphImpl::MoveMark(int handle, CFormatState* state, bool forward, bool skipSpaces) {
    CPositionMark* mark = Mark(handle);
    if (!m_root || !mark || !mark->GetPath())
        return false;
    CPositionPath* path = mark->GetPath();
    // The caret never stands before a list item's lead-in.
    if (!forward && !path->GetDeeper() && path->GetIndex() == 1 && StartsWithLeadin()) {
        mark->SetMarkFlags(mark->GetFlags() | CPositionMark::MARK_POINT_SET);
        return false;
    }
    // From the last caret position the point counts as measured: a step only moves it.
    if (forward && !path->GetDeeper() && path->GetIndex() == m_root->GetChildCount() - 1)
        mark->SetMarkFlags(mark->GetFlags() | CPositionMark::MARK_POINT_SET);
    const std::unique_ptr<CPositionPath> from = path->Clone();
    const int direction = forward ? DIRECTION_FORWARD : DIRECTION_BACKWARD;
    if (!m_root->MoveCaret(*path, direction, 0, this))
        return false;
    while (IsSkippedSpace(path->GetLeafAfter(), state, skipSpaces) && m_root->MoveCaret(*path, direction, 0, this)) {
    }
    FollowStep(*mark, *from, state, forward);
    return true;
}
