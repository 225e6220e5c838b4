// What every object answers about a range between two paths: its content, whether it is plain text, how a path
// relates to it, and the search of its children for the formatting state's target.

#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/position_path.h"

#include <algorithm>

namespace {

// The end's level inside the child, or null when the end does not pass through it.
const CPositionPath* LevelIn(const CPositionPath* end, CDocObject* child) {
    return end ? end->FindLevel(child) : nullptr;
}

bool IsPlainTextLevel(CDocObject& object) {
    return !object.IsMathStructure() && object.GetKind() != FRAME && object.GetKind() != GEOSPACE &&
           !object.IsStandaloneItem();
}

} // namespace

int CDocObject::GetRangeContentFlags(const CPositionPath* start, const CPositionPath* end, CTagHandle** tag) {
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChildAt(start->GetIndex());
        return child ? child->GetRangeContentFlags(start->GetDeeper(), end->GetDeeper(), tag) : 0;
    }
    int flags = 0;
    const bool startInside = start && start->GetDeeper();
    const bool endInside = end && end->GetDeeper();
    // One end inside a child and the other beside it, or the range covering one child: the flags at the end.
    const bool oneChild =
        start && end && (startInside ? end->GetIndex() == start->GetIndex() : end->GetIndex() == start->GetIndex() + 1);
    if ((startInside != endInside || (!startInside && !endInside)) && oneChild) {
        if (!(m_kind == PARA && ContainsKind(DISPLAY, start, end, false)))
            flags = end->GetContentFlags(tag);
    }
    if (m_kind == TEXT && !(flags & CONTENT_MATH))
        flags |= CONTENT_TEXT;
    if ((m_kind == MATH || m_kind == DISPLAY) && !(flags & CONTENT_TEXT))
        flags |= CONTENT_MATH;
    if (IsMathStructure()) {
        flags |= CONTENT_IN_STRUCTURE;
        if (!(flags & CONTENT_MATH) && (GetChildStyle(m_mode) & MODE_TEXT))
            flags |= CONTENT_TEXT;
    }
    if (m_kind == TAGDRUN && !(flags & (CONTENT_TAGGED | CONTENT_IN_STRUCTURE))) {
        flags |= CONTENT_TAGGED;
        if (tag)
            *tag = GetTag();
    }
    return flags;
}

bool CDocObject::IsPlainTextPath(const CPositionPath* path) {
    if (!IsPlainTextLevel(*this))
        return false;
    for (const CPositionPath* level = path; level; level = level->GetDeeper()) {
        if (level->GetObject() && !IsPlainTextLevel(*level->GetObject()))
            return false;
    }
    return true;
}

bool CDocObject::NormalizeRange(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end, int flags) {
    const auto holds = [this](const std::unique_ptr<CPositionPath>& path) {
        return path && (path->GetDeeper() || IsValidPosition(path->GetIndex()));
    };
    if (RangeInOneChild(start.get(), end.get())) {
        CDocObject* child = GetChildAt(start->GetIndex());
        std::unique_ptr<CPositionPath> innerStart = start->TakeDeeper();
        std::unique_ptr<CPositionPath> innerEnd = end->TakeDeeper();
        const bool normalised = child && child->NormalizeRange(innerStart, innerEnd, flags);
        start->SetDeeper(std::move(innerStart));
        end->SetDeeper(std::move(innerEnd));
        if (!normalised) {
            // An end the child gave up stands beside the child, where the list may not let it stand.
            if (!start->GetDeeper()) {
                start->SetIndex(start->GetIndex() - 1);
                if (!IsValidPosition(start->GetIndex()))
                    start.reset();
            }
            if (!end->GetDeeper() && !IsValidPosition(end->GetIndex()))
                end.reset();
        }
        return holds(start) && holds(end);
    }
    if (start && end && !IsPlainTextPath(start.get())) {
        // The range shrinks from both sides until its ends stand in plain text, never crossing each other.
        while (!IsPlainTextPath(end.get()) && end->IsAfter(*start) && MoveCaret(*end, 1, flags, nullptr)) {
        }
        while (!IsPlainTextPath(start.get()) && start->IsBefore(*end) && MoveCaret(*start, 2, flags, nullptr)) {
        }
    }
    return holds(start) && holds(end);
}

int CDocObject::ClassifyRange(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end) {
    if (!path)
        return 0;
    if (path->GetDeeper() && RangeInOneChild(start, end) && path->GetIndex() == start->GetIndex()) {
        if (CDocObject* child = GetChildAt(path->GetIndex()))
            return child->ClassifyRange(path->GetDeeper(), start->GetDeeper(), end->GetDeeper());
    }
    enum : int { AFTER = 1, BEFORE = 2, EQUAL = 3 };
    // A missing start lies before every position and a missing end after it.
    const int toStart = start ? CPositionPath::Compare(path, start) : AFTER;
    const int toEnd = end ? CPositionPath::Compare(path, end) : BEFORE;
    int flags = 0;
    flags |= toStart == BEFORE  ? RANGE_BEFORE_START
             : toStart == EQUAL ? RANGE_AT_START
             : toStart == AFTER ? RANGE_AFTER_START
                                : 0;
    flags |= toEnd == BEFORE ? RANGE_BEFORE_END : toEnd == EQUAL ? RANGE_AT_END : toEnd == AFTER ? RANGE_AFTER_END : 0;
    if ((flags & RANGE_AFTER_START) && (flags & RANGE_BEFORE_END))
        flags |= RANGE_INSIDE;
    return flags;
}

bool CDocObject::FindInRange(const CPositionPath* start, const CPositionPath* end,
                             std::unique_ptr<CPositionPath>& found, CFormatState& state, int value, int32_t& offset,
                             int flags) {
    if (IsList() || IsMathStructure()) {
        int32_t passed = 0;
        const int first = start ? (start->GetDeeper() ? start->GetIndex() : start->GetIndex() + 1) : 1;
        const int last = end ? end->GetIndex() : GetChildCount();
        for (int i = std::max(first, 1); i <= last; ++i) {
            CDocObject* child = GetChildAt(i);
            if (!child)
                continue;
            std::unique_ptr<CPositionPath> inner;
            if (child->FindInRange(LevelIn(start, child), LevelIn(end, child), inner, state, value, passed, flags)) {
                found = std::make_unique<CPositionPath>(this, i);
                found->SetDeeper(std::move(inner));
                offset += passed;
                return true;
            }
        }
    }
    offset += GetCachedWidth(state.GetView());
    return false;
}
