// What a list answers about its edges and positions, its searches and its part of the word scan.

#include "document/objects/format_state.h"
#include "document/objects/input_state.h"
#include "document/objects/object_list.h"
#include "document/objects/object_matcher.h"
#include "document/objects/position_path.h"
#include "document/objects/tree_walker.h"
#include "document/objects/word_scan_state.h"
#include "foundation/uni_text.h"

namespace {

std::unique_ptr<CPositionPath> MakeLevel(CDocObject* object, int index, std::unique_ptr<CPositionPath> deeper) {
    auto level = std::make_unique<CPositionPath>(object, index);
    level->SetDeeper(std::move(deeper));
    return level;
}

// The kind of the leaf that a neighbour shows on the side facing the scanned child.
int32_t FacingKind(CDocObject* neighbour, bool last) {
    if (!neighbour)
        return 0;
    if (!neighbour->IsList())
        return neighbour->GetKind();
    CDocObject* leaf = last ? neighbour->GetLastLeaf() : neighbour->GetFirstLeaf();
    return leaf ? leaf->GetKind() : 0;
}

// The child an edge query looks at: before the position (direction 1) or after it; without a position the list's
// last (first) child.
CDocObject* EdgeChild(CObjectList& list, const CPositionPath* path, int direction) {
    const bool backward = direction == 1;
    if (path)
        return list.GetChildAt(backward ? path->GetIndex() : path->GetIndex() + 1);
    return list.GetChildAt(backward ? list.GetChildCount() : 1);
}

// Items that the list selects whole.
bool IsPlainItem(int32_t kind) {
    switch (kind) {
    case WORD:
    case SPECCHAR:
    case TEXBUTTON:
    case FRAME:
    case GEOSPACE:
    case SPACE:
    case UBSPACE:
        return true;
    default:
        return false;
    }
}

// Items that answer for themselves which part of them lies under x.
bool AnswersItemRange(CDocObject& child) {
    switch (child.GetKind()) {
    case LETTER:
    case LEADIN:
    case TEMPITEM:
    case CLIENT:
    case VMR_INPUT:
        return true;
    default:
        return child.IsMathStructure() || child.IsList();
    }
}

} // namespace

bool CObjectList::IsMathAtEdge(const CPositionPath* path, int direction, int flag) {
    if (CDocObject* child = ForwardTarget(path))
        return child->IsMathAtEdge(path->GetDeeper(), direction, flag);
    if (CDocObject* child = EdgeChild(*this, path, direction))
        return child->IsMathAtEdge(nullptr, direction, flag);
    return GetMathStyle(GetChildStyle(MODE_TEXT)) != STYLE_NONE;
}

bool CObjectList::HasAtomClassAtEdge(const CPositionPath* path, int value, int direction) {
    if (CDocObject* child = ForwardTarget(path))
        return child->HasAtomClassAtEdge(path->GetDeeper(), value, direction);
    if (CDocObject* child = EdgeChild(*this, path, direction))
        return child->HasAtomClassAtEdge(nullptr, value, direction);
    return value == GetAtomClass(0);
}

bool CObjectList::IsSeparatorAtEdge(const CPositionPath* path, int direction) {
    if (CDocObject* child = ForwardTarget(path))
        return child->IsSeparatorAtEdge(path->GetDeeper(), direction);
    if (CDocObject* child = EdgeChild(*this, path, direction))
        return child->IsSeparatorAtEdge(nullptr, direction);
    return false;
}

int CObjectList::GetBracketAtEdge(const CPositionPath* path, int direction) {
    if (CDocObject* child = ForwardTarget(path))
        return child->GetBracketAtEdge(path->GetDeeper(), direction);
    if (CDocObject* child = EdgeChild(*this, path, direction))
        return child->GetBracketAtEdge(nullptr, direction);
    return 0;
}

bool CObjectList::DeleteAdjacent(CPositionPath* path, int direction) {
    if (path && path->GetDeeper())
        return CDocObject::DeleteAdjacent(path, direction);
    const bool backward = direction == 1;
    const int index = path ? path->GetIndex() + (backward ? 0 : 1) : backward ? m_count : 1;
    CDocObject* child = GetChildAt(index);
    if (!child)
        return false;
    // A nested list loses its own edge child; it goes itself only when it has none left to give.
    if (child->IsList() && child->DeleteAdjacent(nullptr, direction))
        return true;
    if (!DeleteChild(index, false, nullptr))
        return false;
    if (path && backward)
        path->SetIndex(path->GetIndex() - 1);
    return true;
}

std::unique_ptr<CPositionPath> CObjectList::FindNext(const CPositionPath* after, ObjectMatcher& matcher, bool deep,
                                                     bool before) {
    if (m_count == 0)
        return nullptr;
    int from = 1;
    if (after) {
        const int index = after->GetIndex();
        from = index + 1;
        CDocObject* child = after->GetDeeper() ? GetChildAt(index) : nullptr;
        if (child) {
            if (std::unique_ptr<CPositionPath> hit = child->FindNext(after->GetDeeper(), matcher, deep, before))
                return MakeLevel(this, index, std::move(hit));
        }
    }
    for (int i = from; i <= m_count; ++i) {
        CDocObject* child = GetChildAt(i);
        if (!child)
            break;
        if (matcher.Accept(*child) || child->HasMatchingPart(matcher)) {
            // The caret may have to stand before the match; a path naming the match itself always exists.
            if (before && !IsValidPosition(i - 1))
                return nullptr;
            return std::make_unique<CPositionPath>(this, before ? i - 1 : i);
        }
        if (deep || child->IsRun()) {
            if (std::unique_ptr<CPositionPath> hit = child->FindNext(nullptr, matcher, deep, before))
                return MakeLevel(this, i, std::move(hit));
            if (child->ContainsMatch(matcher, deep))
                return std::make_unique<CPositionPath>(this, i);
        }
    }
    return nullptr;
}

bool CObjectList::ContainsMatch(ObjectMatcher& matcher, bool deep) {
    for (int i = 1; i <= m_count; ++i) {
        CDocObject* child = GetChildAt(i);
        if (child && (matcher.Accept(*child) || ((deep || child->IsRun()) && child->ContainsMatch(matcher, deep))))
            return true;
    }
    return false;
}

std::unique_ptr<CPositionPath> CObjectList::FindTempItem(int id, bool remove) {
    for (int i = 1; i <= m_count; ++i) {
        CDocObject* child = GetChildAt(i);
        if (!child)
            break;
        if (child->GetKind() == TEMPITEM && child->GetSubtype() == id) {
            if (remove)
                DeleteChild(i, false, nullptr);
            return std::make_unique<CPositionPath>(this, i);
        }
        if (std::unique_ptr<CPositionPath> hit = child->FindTempItem(id, remove))
            return MakeLevel(this, i, std::move(hit));
    }
    return nullptr;
}

int CObjectList::FindText(CDocObject& target, int position, int flags, const CPositionPath* start,
                          const CPositionPath* limit, std::unique_ptr<CPositionPath>* matchStart,
                          std::unique_ptr<CPositionPath>* matchEnd) {
    if (m_count == 0)
        return 2;
    // Whole words match whole objects; the anchored modes search forwards only.
    if (flags & CUniTextSearch::OPTION_WHOLE)
        position = CTreeWalker::MODE_WHOLE;
    if ((position == 1 || position == 2) && (flags & CUniTextSearch::OPTION_BACKWARDS))
        flags &= ~CUniTextSearch::OPTION_BACKWARDS;
    CTreeWalker walker(*this, flags, position);
    std::unique_ptr<CPositionPath> foundStart;
    std::unique_ptr<CPositionPath> foundEnd;
    if (!walker.Visit(target, CRunStack(), start, limit, &foundStart, &foundEnd) ||
        walker.GetState() != CTreeWalker::STATE_MATCHED)
        return 0;
    if (matchStart)
        *matchStart = std::move(foundStart);
    if (matchEnd)
        *matchEnd = std::move(foundEnd);
    return 2;
}

bool CObjectList::GetFormatAtPosition(CInputState& input, const CPositionPath* path) {
    input.SetValue(0, (GetChildStyle(GetMode()) & MODE_MATH) ? 1 : 0);
    if (!path)
        return false;
    CDocObject* child = GetChildAt(path->GetIndex());
    if (!child)
        return false;
    return path->GetDeeper() ? child->GetFormatAtPosition(input, path->GetDeeper()) : child->GetOwnFormat(input);
}

bool CObjectList::GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) {
    if (start && end) {
        const int expected = start->GetDeeper() ? start->GetIndex() : start->GetIndex() + 1;
        CDocObject* child = end->GetIndex() == expected ? GetChildAt(expected) : nullptr;
        if (child)
            return child->GetFormatForRange(input, start->GetDeeper(), end->GetDeeper());
    }
    return CDocObject::GetFormatForRange(input, nullptr, nullptr);
}

int CObjectList::GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                                std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) {
    const uint16_t childStyle = GetChildStyle(style);
    // The child's answer lifted to this level; a start that the child leaves open is the position before it.
    const auto lift = [&](int index, std::unique_ptr<CPositionPath> start, std::unique_ptr<CPositionPath> end) {
        if (start)
            outStart = MakeLevel(this, index, std::move(start));
        else
            outStart = IsValidPosition(index - 1) ? std::make_unique<CPositionPath>(this, index - 1) : nullptr;
        outEnd = end                      ? MakeLevel(this, index, std::move(end))
                 : IsValidPosition(index) ? std::make_unique<CPositionPath>(this, index)
                                          : nullptr;
    };
    if (CDocObject* child = ForwardTarget(path)) {
        std::unique_ptr<CPositionPath> start;
        std::unique_ptr<CPositionPath> end;
        const int answer = child->GetItemRangeAt(point, path->GetDeeper(), state, childStyle, start, end);
        if (answer > 0) {
            lift(path->GetIndex(), std::move(start), std::move(end));
            return answer;
        }
    }
    const LayoutKey key = state.GetView();
    if (GetKind() == PARA) {
        CDocObject* first = GetChildAt(1);
        if (first && first->GetKind() == LEADIN && point.x >= 0 && point.x < first->GetCachedWidth(key)) {
            outStart = std::make_unique<CPositionPath>(this, 1);
            outEnd = std::make_unique<CPositionPath>(this, 1);
            return 2;
        }
    }
    int index = path ? path->GetIndex() + 1 : 1;
    CDocObject* child = nullptr;
    for (; (child = GetChildAt(index)) != nullptr; ++index) {
        const int32_t width = child->GetCachedWidth(key);
        if (point.x < width)
            break;
        point.x -= width;
    }
    if (!child)
        return -1;
    if (IsPlainItem(child->GetKind())) {
        lift(index, nullptr, nullptr);
        return child->GetKind() == WORD && child->GetChildCount() >= 2 ? 1 : 2;
    }
    if (!AnswersItemRange(*child))
        return -1;
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    const int answer = child->GetItemRangeAt(point, nullptr, state, childStyle, start, end);
    if (answer != -1) {
        lift(index, std::move(start), std::move(end));
        return answer;
    }
    if (!IsValidPosition(index - 1) || !IsValidPosition(index))
        return -1;
    lift(index, nullptr, nullptr);
    return 2;
}

void CObjectList::FindWordBounds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end,
                                 CWordScanState& scan, int direction, uint16_t style) {
    const bool forward = direction == 2;
    const uint16_t endBit = forward ? CWordScanState::END_FORWARD : CWordScanState::END_BACKWARD;
    if (scan.m_flags == CWordScanState::DONE || (scan.m_flags & endBit))
        return;
    const uint16_t childStyle = GetChildStyle(style);
    const int32_t outerBefore = scan.m_kindBefore;
    const int32_t outerAfter = scan.m_kindAfter;
    const CPositionPath* from = forward ? end.get() : start.get();
    int index = forward ? 1 : m_count;
    if (from)
        index = from->GetDeeper() || !forward ? from->GetIndex() : from->GetIndex() + 1;
    for (; index >= 1 && index <= m_count; index += forward ? 1 : -1) {
        CDocObject* child = GetChildAt(index);
        if (!child)
            break;
        if ((scan.m_flags & CWordScanState::IN_WORD) || child->IsList()) {
            scan.m_kindBefore = index > 1 ? FacingKind(GetChild(index - 1), true) : outerBefore;
            scan.m_kindAfter = index < m_count ? FacingKind(GetChild(index + 1), false) : outerAfter;
        }
        const CPositionPath* startLevel = start ? start->FindLevel(child) : nullptr;
        const CPositionPath* endLevel = end ? end->FindLevel(child) : nullptr;
        std::unique_ptr<CPositionPath> childStart = startLevel ? startLevel->Clone() : nullptr;
        std::unique_ptr<CPositionPath> childEnd = endLevel ? endLevel->Clone() : nullptr;
        const uint16_t before = scan.m_flags;
        child->FindWordBounds(childStart, childEnd, scan, direction, childStyle);
        if (!(before & endBit) && (scan.m_flags & endBit)) {
            // The word ended inside the child when it handed back a path, else beside it.
            std::unique_ptr<CPositionPath>& inner = forward ? childEnd : childStart;
            const int at = inner ? index : forward ? index - 1 : index;
            (forward ? end : start) = MakeLevel(this, at, std::move(inner));
            return;
        }
    }
    // A word still open ends at the list's edge; at a run's edge it goes on in the container.
    if ((scan.m_flags & CWordScanState::IN_WORD) && !IsRun()) {
        scan.m_flags |= endBit;
        (forward ? end : start) = std::make_unique<CPositionPath>(this, forward ? m_count : 0);
    }
}
