/*
 * Supplies the default behaviour of a node in the document tree. A position path holds a child
 * index and a deeper path; many operations hand the deeper part to that child and give a neutral
 * answer such as false, 0 or null when the path stops here. What a node does on its own is chosen
 * by its kind, partly through range tests on the kind values. Boxes are cached per layout key, and
 * the edits that succeed in a child invalidate the boxes of the objects above it on the way back.
 * Children are numbered from 1.
 */
#include "document/objects/doc_object.h"

#include "document/objects/format_state.h"
#include "document/objects/input_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/object_list.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "document/objects/tag_handle.h"
#include "foundation/command_message.h"
#include "foundation/tex_writer_state.h"

#include <algorithm>

namespace {

// Objects without children: the deep forms of the layout operations stop at them.
bool IsLeafKind(int32_t kind) {
    switch (kind) {
    case WORD:
    case SPECCHAR:
    case TEXBUTTON:
    case FRAME:
    case LEADIN:
    case SPACE:
    case UBSPACE:
        return true;
    default:
        return false;
    }
}

// Structures whose two children (1 and 2) may each be missing.
bool HasTwoOptionalChildren(int32_t kind) {
    switch (kind) {
    case FRACTION:
    case RADICAL:
    case SCRIPT:
    case OPERATOR:
    case FUNCTION:
    case LABEL:
        return true;
    default:
        return false;
    }
}

// Structures whose layout depends on children 1 and 2 only.
bool HasChildPair(int32_t kind) {
    return kind == RADICAL || kind == SCRIPT || kind == OPERATOR || kind == FUNCTION;
}

} // namespace

// Both ends must go deeper through the same index: ends at 2 and 2 with deeper paths qualify, 2
// and 3 do not, nor does an end that stops at this object. After a true answer callers use both
// paths and their deeper parts without testing for null.
bool RangeInOneChild(const CPositionPath* start, const CPositionPath* end) {
    return start && end && start->GetDeeper() && end->GetDeeper() && start->GetIndex() == end->GetIndex();
}

// Copies the kind and the mode and leaves the cache to the base class; no children are copied
// here.
CDocObject::CDocObject(const CDocObject& source, CTexParagraph*)
    : CBoxCacheOwner(source), m_kind(source.m_kind), m_mode(source.m_mode) {}

// Null means that this object must answer itself, either because the path stops here or because
// the child does not exist. A result that is not null also guarantees a deeper path, which callers
// pass on untested.
CDocObject* CDocObject::ForwardTarget(const CPositionPath* path) {
    return path && path->GetDeeper() ? GetChildAt(path->GetIndex()) : nullptr;
}

bool CDocObject::AbsorbScripts(CDocObject&, CTexParagraph*) {
    return false;
}

bool CDocObject::IsParagraphOrRun() const {
    return m_kind == PARA || m_kind == TAGDRUN || m_kind == MATH;
}

bool CDocObject::HasFrameItem(const CPositionPath* path, int id) {
    CDocObject* child = ForwardTarget(path);
    return child && child->HasFrameItem(path->GetDeeper(), id);
}

int CDocObject::GetBreakKind(CFormatState&) {
    return 0;
}

// Follows the range down while both ends stay in one child. Where it parts, or the child is
// missing, the object at that level answers, and only a script says no.
bool CDocObject::SpansSingleItem(const CPositionPath* start, const CPositionPath* end) {
    if (RangeInOneChild(start, end)) {
        if (CDocObject* child = GetChildAt(start->GetIndex()))
            return child->SpansSingleItem(start->GetDeeper(), end->GetDeeper());
    }
    return m_kind != SCRIPT;
}

bool CDocObject::CanTakeScriptAt(const CPositionPath* path) {
    if (CDocObject* child = ForwardTarget(path))
        return child->CanTakeScriptAt(path->GetDeeper());
    return m_kind != SCRIPT;
}

bool CDocObject::ContainsPoint(DevicePoint, CFormatState&, const CPositionPath*) {
    return false;
}

void CDocObject::NormalizeRuns(CTexParagraph*, int) {}

void CDocObject::RemoveTextRuns(int) {}

bool CDocObject::InsertAt(std::unique_ptr<CDocObject>&, int, CTexParagraph*, std::unique_ptr<CPositionPath>*, int, bool,
                          std::unique_ptr<CDocObject>*, bool) {
    return false;
}

bool CDocObject::RemoveFrameItem(const CPositionPath* path, int id) {
    // Unlike ForwardTarget, this accepts a path that ends at the child, which then receives a null
    // path. In this version a null path ends the search with false.
    CDocObject* child = path ? GetChildAt(path->GetIndex()) : nullptr;
    return child && child->RemoveFrameItem(path->GetDeeper(), id);
}

bool CDocObject::DeleteAdjacent(CPositionPath* path, int direction) {
    CDocObject* child = ForwardTarget(path);
    return child && child->DeleteAdjacent(path->GetDeeper(), direction);
}

bool CDocObject::DeleteChild(int, bool, std::unique_ptr<CDocObject>*) {
    return false;
}

int CDocObject::GetNestingDepth(const CPositionPath*, const CPositionPath*) {
    return 1;
}

CBox CDocObject::GetCachedBox(LayoutKey key) {
    // Gives a copy of the record's box whether or not it is still valid, and an empty box when the
    // key has no record. Callers that need a current box must ask IsBoxValid first.
    CCachedBox* record = FindBox(key);
    return record ? *record->GetBox() : CBox();
}

int CDocObject::CountPositions(const CPositionPath*, const CPositionPath*) {
    return 1;
}

std::unique_ptr<CDocObject> CDocObject::Clone(CTexParagraph*) const {
    return nullptr;
}

std::unique_ptr<CPositionPath> CDocObject::MakeFirstPosition(int) {
    return nullptr;
}

int CDocObject::GetContentMode() {
    // Probes with plain text mode: a kind whose GetChildStyle answers with a math style even then
    // has math content.
    return GetMathStyle(GetChildStyle(MODE_TEXT)) != STYLE_NONE ? MODE_MATH : 0;
}

bool CDocObject::IsMathAtEdge(const CPositionPath*, int, int) {
    return true;
}

std::unique_ptr<CPositionPath> CDocObject::MakeFirstInnerPosition(int) {
    return nullptr;
}

std::unique_ptr<CPositionPath> CDocObject::MakeLastInnerPosition(int) {
    return nullptr;
}

int CDocObject::GetObjectCodeAt(const CPositionPath* path) {
    // Without a path the index is the child count, which is the last child, and the null path
    // passed on repeats that choice at the next level down.
    CDocObject* child = GetChildAt(path ? path->GetIndex() : GetChildCount());
    return child ? child->GetObjectCodeAt(path ? path->GetDeeper() : nullptr) : 0;
}

int32_t CDocObject::GetFirstArgumentWidth(LayoutKey) {
    return 0;
}

CDocObject* CDocObject::GetChild(int) {
    return nullptr;
}

int CDocObject::CollectDependents(int mode, CParagraph* paragraph) {
    int flags = 0;
    // Index 0 both starts the walk and ends it. The flags of the children are combined, and if any
    // is set this object's boxes are invalidated for every layout, though not those of its
    // children, since they have handled their own.
    for (int i = NextChildIndex(0, true); i; i = NextChildIndex(i, true)) {
        if (CDocObject* child = GetChild(i))
            flags |= child->CollectDependents(mode, paragraph);
    }
    if (flags)
        InvalidateLayout(nullptr, 0, false);
    return flags;
}

int CDocObject::GetAtomClass(int) {
    return 0;
}

bool CDocObject::GetDescriptionText(CCharString&) {
    return false;
}

// Steps from one existing child to the next, with 0 meaning "before the first" on the way in and
// "no more" on the way out. An index that is returned can be passed back in to continue.
int CDocObject::NextChildIndex(int index, bool forward) {
    if (HasTwoOptionalChildren(m_kind)) {
        if (forward) {
            // Skips a missing child: from 0 with only child 2 present the answer is 2, and from 2
            // it is 0.
            for (int i = std::max(index + 1, 1); i <= 2; ++i) {
                if (GetChild(i))
                    return i;
            }
        } else {
            // Going backward, 0 starts at child 2; from 1 the loop does not run and the walk ends.
            for (int i = index == 0 ? 2 : std::min(index - 1, 2); i >= 1; --i) {
                if (GetChild(i))
                    return i;
            }
        }
        return 0;
    }
    // These kinds have a single child to visit, so either direction gives 1 from the start and
    // then ends.
    if (m_kind == FENCE || m_kind == DECOR || m_kind == DISPLAY)
        return index == 0 ? 1 : 0;
    return 0;
}

bool CDocObject::HasPlainSpacing(int) {
    return true;
}

// Tests this object first. The deep form goes down through math structures, and only while the
// whole range lies in one child; a range over several children is not searched further.
bool CDocObject::ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) {
    if (m_kind == kind)
        return true;
    if (deep && IsMathStructure() && RangeInOneChild(start, end)) {
        if (CDocObject* child = GetChildAt(start->GetIndex()))
            return child->ContainsKind(kind, start->GetDeeper(), end->GetDeeper(), deep);
    }
    return false;
}

bool CDocObject::IsSeparatorAtEdge(const CPositionPath* path, int direction) {
    CDocObject* child = ForwardTarget(path);
    return child && child->IsSeparatorAtEdge(path->GetDeeper(), direction);
}

int CDocObject::GetBracketAtEdge(const CPositionPath* path, int direction) {
    CDocObject* child = ForwardTarget(path);
    return child ? child->GetBracketAtEdge(path->GetDeeper(), direction) : 0;
}

// The object where the path ends compares its own atom class, so the direction matters only to
// overrides further down.
bool CDocObject::HasAtomClassAtEdge(const CPositionPath* path, int value, int direction) {
    if (CDocObject* child = ForwardTarget(path))
        return child->HasAtomClassAtEdge(path->GetDeeper(), value, direction);
    return value == GetAtomClass(0);
}

bool CDocObject::ContainsMathStructure() {
    return IsMathStructure();
}

int32_t CDocObject::GetCaretX(const CPositionPath* path, int32_t x, int side, CFormatState& state, uint16_t, int) {
    // Side 1 is the right edge: with x at 100, a cached width of 40 and no offset the caret stands
    // at 140, otherwise at 100. The width comes from the cache, so the object must have been
    // measured for this view.
    const int32_t offset = GetPositionOffset(state, nullptr, path).x;
    return side == 1 ? x + GetCachedWidth(state.GetView()) - offset : x - offset;
}

bool CDocObject::InsertChild(std::unique_ptr<CDocObject>&, int, CTexParagraph*) {
    return false;
}

// This and the other range tests on the kind depend on the numeric order of the kind values. A new
// kind placed inside a range, or a moved boundary kind, silently changes the answers here and in
// the operations that branch on them.
bool CDocObject::IsListKind() const {
    return m_kind >= LIST && m_kind <= TEXT_INPUT_LIST;
}

bool CDocObject::IsWord(uint16_t, int) {
    return m_kind == WORD;
}

bool CDocObject::IsOrWrapsKind(const CDocObject&) {
    return false;
}

bool CDocObject::IsSubList() const {
    return m_kind >= NUM && m_kind <= TEXT_INPUT_LIST;
}

bool CDocObject::IsList() const {
    return m_kind >= LIST;
}

bool CDocObject::IsSameKind(const CDocObject&) const {
    return false;
}

bool CDocObject::IsRun() const {
    return m_kind >= GROUP;
}

bool CDocObject::IsMathStructure() const {
    return m_kind >= FRACTION && m_kind <= FORMULA;
}

bool CDocObject::AreBoxesValidInRange(const CPositionPath*, const CPositionPath*, LayoutKey) {
    return true;
}

// The object's own record is tested first, and a missing record counts as not valid. The deep form
// then requires the same of the children, down to the leaf kinds.
bool CDocObject::IsBoxValid(LayoutKey key, bool deep) {
    CCachedBox* record = FindBox(key);
    if (!record || !record->GetValid())
        return false;
    if (!deep || IsLeafKind(m_kind))
        return true;
    // Either child of a pair may be missing, so both indices are tried and a gap is skipped.
    if (HasChildPair(m_kind)) {
        for (int i = 1; i <= 2; ++i) {
            CDocObject* child = GetChildAt(i);
            if (child && !child->IsBoxValid(key, deep))
                return false;
        }
        return true;
    }
    // Here the children are taken to be numbered without gaps, and the first missing index ends
    // the loop.
    for (int i = 1; CDocObject* child = GetChildAt(i); ++i) {
        if (!child->IsBoxValid(key, deep))
            return false;
    }
    return true;
}

int32_t CDocObject::GetEdgeKind(int) {
    return m_kind;
}

DevicePoint CDocObject::GetPositionOffset(CFormatState&, const CPositionPath*, const CPositionPath*) {
    return DevicePoint();
}

void CDocObject::NotifyFrameGraphic(const CPositionPath* path, int value) {
    if (CDocObject* child = path ? GetChildAt(path->GetIndex()) : nullptr)
        child->NotifyFrameGraphic(path->GetDeeper(), value);
}

int CDocObject::RemoveAtPath(int value, CPositionPath* path, int flag) {
    enum : int { STEP_BACK = 1 << 4, DROP_DEEPER = 1 << 5 };
    CDocObject* child = path ? GetChildAt(path->GetIndex()) : nullptr;
    if (!child)
        return 0;
    int result = child->RemoveAtPath(value, path->GetDeeper(), flag);
    // A dropped deeper path takes precedence over a step back: the path is cut at this level and
    // both bits go up in the answer. With the step back alone the index moves to the child before,
    // from 3 to 2 for example.
    if (result & DROP_DEEPER) {
        path->DropDeeper();
        result |= STEP_BACK | DROP_DEEPER;
    } else if (result & STEP_BACK) {
        path->SetIndex(path->GetIndex() - 1);
    }
    return result;
}

void CDocObject::SetHiddenAtBreak(LayoutKey, bool) {}

// Derives the style that the children receive from the style given to this object. The listed
// structures keep a math style they are given, and only supply one when there is none, turning
// text content into math but keeping any other content mode. A display ignores what it receives,
// and the remaining kinds pass it through unchanged.
uint16_t CDocObject::GetChildStyle(uint16_t style) {
    const int content = style & MODE_CONTENT_MASK;
    switch (m_kind) {
    case RADICAL:
    case FENCE:
    case SCRIPT:
    case FUNCTION:
    case LABEL:
    case FORMULA:
        // Math in text style when the object receives no style.
        if (GetMathStyle(style) == STYLE_NONE)
            return MakeMode(STYLE_TEXT, content == MODE_TEXT ? MODE_MATH : content);
        return style;
    case DISPLAY:
        return MakeMode(STYLE_DISPLAY, MODE_MATH);
    default:
        return style;
    }
}

bool CDocObject::IsMathBoundary(const CPositionPath& /*path*/, int /*direction*/, int /*mode*/) const {
    // No object marks a boundary inside math of its own: the walk's test that it is still in math bounds it.
    return true;
}

// The deepest object on the path gets the first chance to move. When it cannot, each level on the
// way back tries a step to a sibling.
bool CDocObject::MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph) {
    if (CDocObject* child = ForwardTarget(&path)) {
        if (child->MoveCaret(*path.GetDeeper(), direction, flags, paragraph))
            return true;
    }
    if (StepIntoSibling(path, direction, flags))
        return true;
    // Nothing moved, so the path is cut to end at this object; a caller higher up can then step on
    // from here without a stale inner position.
    path.DropDeeper();
    return false;
}

bool CDocObject::StepIntoSibling(CPositionPath&, int, int) {
    return false;
}

// Clearing both ends tells the caller that this object offers no range in its place.
void CDocObject::LiftRangeEnds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end) {
    start.reset();
    end.reset();
}

std::unique_ptr<CPositionPath> CDocObject::MakeEdgePath(int) {
    return nullptr;
}

CDocObject* CDocObject::GetChildAt(int) {
    return nullptr;
}

bool CDocObject::DeleteAt(CPositionPath* path) {
    if (!path)
        return false;
    // The deletion happens where the path ends. If the path goes deeper but the child is missing,
    // this object tries to delete at its own index instead.
    if (CDocObject* child = ForwardTarget(path))
        return child->DeleteAt(path->GetDeeper());
    return DeleteChild(path->GetIndex(), false, nullptr);
}

bool CDocObject::ReplaceChild(std::unique_ptr<CDocObject>&, int) {
    return false;
}

CBox CDocObject::GetInnerBox(LayoutKey key) {
    return GetCachedBox(key);
}

void CDocObject::AppendBoxTo(LayoutKey key, CBox& accumulator) {
    const CBox box = GetCachedBox(key);
    // Boxes are set side by side on one baseline, so widths add up while height and depth keep the
    // larger value. Width, height and depth of 10, 8, 2 followed by 5, 6, 4 give 15, 8, 4.
    accumulator.width += box.width;
    accumulator.height = std::max(accumulator.height, box.height);
    accumulator.depth = std::max(accumulator.depth, box.depth);
}

void CDocObject::AppendBoxTo(LayoutKey key, CLineSpacingState& line, int32_t&, const CPositionPath*,
                             const CPositionPath*) {
    // Only the box of the line grows; the remaining arguments are left untouched.
    AppendBoxTo(key, line.lineBox);
}

void CDocObject::ApplyUnitChange(CGlueComponent&, bool) {}

void CDocObject::AdoptContent(std::unique_ptr<CDocObject>, CTexParagraph*) {}

void CDocObject::SetMinimumBox(LayoutKey, const CBox&) {}

void CDocObject::SetCellFlag(bool) {}

void CDocObject::SetFrameFlag(int) {}

void CDocObject::SetInParagraph(bool) {}

bool CDocObject::CopyContentFrom(const CDocObject*, CTexParagraph*) {
    return false;
}

bool CDocObject::GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) {
    // The innermost object that answers true settles the format, and the levels above return at
    // once without overwriting it.
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChildAt(start->GetIndex());
        if (child && child->GetFormatForRange(input, start->GetDeeper(), end->GetDeeper()))
            return true;
    }
    // The value is stored even when the answer is false, so a parent that goes on replaces it with
    // its own. Only a math structure stops the search here.
    input.SetValue(0, (GetChildStyle(m_mode) & MODE_MATH) ? 1 : 0);
    return IsMathStructure();
}

bool CDocObject::GetFormatAtPosition(CInputState& input, const CPositionPath* path) {
    CDocObject* child = ForwardTarget(path);
    if (child && child->GetFormatAtPosition(input, path->GetDeeper()))
        return true;
    return IsMathStructure();
}

bool CDocObject::GetOwnFormat(CInputState&) {
    return false;
}

void CDocObject::InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) {
    // Despite the name, the flag may also mark boxes as valid; 0 is what invalidates them. A null
    // key reaches the boxes of every layout.
    SetBoxesValid(key, valid);
    if (!deep || IsLeafKind(m_kind))
        return;
    // Walks the children in the same way as IsBoxValid. The two must stay in step, or a child
    // could be tested that was never marked.
    if (HasChildPair(m_kind)) {
        for (int i = 1; i <= 2; ++i) {
            if (CDocObject* child = GetChildAt(i))
                child->InvalidateLayout(key, valid, deep);
        }
        return;
    }
    for (int i = 1; CDocObject* child = GetChildAt(i); ++i)
        child->InvalidateLayout(key, valid, deep);
}

int CDocObject::ModifyObjectFlags(int, int) {
    return 0;
}

std::unique_ptr<CDocObject> CDocObject::SplitAt(const CPositionPath&, CTexParagraph*, int) {
    return nullptr;
}

bool CDocObject::IsValidPosition(int) {
    return false;
}

std::unique_ptr<CPositionPath> CDocObject::HitTest(int32_t& x, const CPositionPath*, CFormatState& state, int, int,
                                                   int32_t& rightX, CBox*) {
    const LayoutKey key = state.GetView();
    const int32_t width = GetCachedWidth(key);
    // An object with a first argument is split at the width of that argument, any other at its
    // middle. With a width of 40, x at 15 counts as before and becomes -25, while x at 30 stays
    // and rightX grows by 40.
    const bool before = GetFirstArgument() ? x < GetFirstArgumentWidth(key) : x <= width / 2;
    if (before)
        x -= width;
    else
        rightX += width;
    // No position inside is offered; the caller learns the side from which of the two coordinates
    // changed.
    return nullptr;
}

int32_t CDocObject::GetCachedWidth(LayoutKey key) {
    CCachedBox* record = FindBox(key);
    return record ? record->GetBox()->width : 0;
}

bool CDocObject::IsSpaceOrDisplay(uint16_t, const CLineBreakChars*) {
    return m_kind == SPACE || m_kind == DISPLAY;
}

bool CDocObject::ForcesNewLine(uint16_t) {
    return false;
}

bool CDocObject::NextPosition(std::unique_ptr<CPositionPath>&, const CPositionPath*, bool, CTexParagraph*) {
    return false;
}

int CDocObject::HandleCommand(CCommandMessage&, int, CPositionPath*, uint16_t, CEditContext&) {
    return 0;
}

bool CDocObject::AppendPlainText(CByteBuffer& buffer, CPlainTextWalk& walk, const CPositionPath* start,
                                 const CPositionPath* end) {
    // Other kinds have no text to give here and answer false, which also stops the loop of a
    // parent that uses this version.
    if (!IsList() && !IsMathStructure())
        return false;
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChildAt(start->GetIndex());
        return child && child->AppendPlainText(buffer, walk, start->GetDeeper(), end->GetDeeper());
    }
    // A missing end stands for the first or last child. The loop starts at 1 at the lowest,
    // because a path index of 0 names no child.
    const int first = start ? start->GetIndex() : 1;
    const int last = end ? end->GetIndex() : GetChildCount();
    for (int i = std::max(first, 1); i <= last; ++i) {
        CDocObject* child = GetChildAt(i);
        if (!child)
            break;
        // Only the children at the two ends get a partial range. For a range from 2 to 4, child 2
        // gets the deeper start, child 4 the deeper end, and child 3 is taken whole.
        const CPositionPath* from = start && start->GetIndex() == i ? start->GetDeeper() : nullptr;
        const CPositionPath* to = end && end->GetIndex() == i ? end->GetDeeper() : nullptr;
        // A child that fails ends the walk, but the text already appended stays in the buffer.
        if (!child->AppendPlainText(buffer, walk, from, to))
            return false;
    }
    return true;
}

uint16_t CDocObject::ReadLatex(CParagraph*, uint16_t, CTextScanner&) {
    return READ_OK;
}

int CDocObject::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                           const CPositionPath* end) {
    // Cleared before the range is looked at, so the mark is gone even when nothing is written.
    state.m_afterScripts = 0;
    if (!RangeInOneChild(start, end))
        return 0;
    CDocObject* child = GetChildAt(start->GetIndex());
    return child ? child->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper()) : 0;
}

void CDocObject::Measure(int, CFormatState&, uint16_t, CMeasureResult*, CLineSpacingState*, CTexParagraph*) {}

void CDocObject::Draw(CFormatState&, DevicePoint&, const CPositionPath*, int32_t&, int32_t&) {}

std::unique_ptr<CCommandMessage> CDocObject::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    return nullptr;
}

int CDocObject::MergeWith(CDocObject&, CTexParagraph*, int, std::unique_ptr<CPositionPath>*) {
    return 0;
}

// The defaults of the two fit operations differ: math accepts the object as it stands, while text
// refuses it. Neither changes the object or fills the replacement.
bool CDocObject::FitToMath(CTexParagraph*, std::unique_ptr<CDocObject>*, bool) {
    return true;
}

bool CDocObject::FitToText(CTexParagraph*, std::unique_ptr<CDocObject>*, bool) {
    return false;
}

int CDocObject::FindText(CDocObject&, int, int, const CPositionPath*, const CPositionPath*,
                         std::unique_ptr<CPositionPath>*, std::unique_ptr<CPositionPath>*) {
    return 0;
}

bool CDocObject::FillMessageValues(CCommandMessage&) {
    return false;
}

std::unique_ptr<CObjectList> CDocObject::ApplyRunAttributes(int, CTexParagraph*, CPositionPath*) {
    return nullptr;
}

std::unique_ptr<CTagHandle> CDocObject::SetTag(std::unique_ptr<CTagHandle>) {
    return nullptr;
}

int CDocObject::InsertListAt(CPositionPath* start, CPositionPath* end, int value, std::unique_ptr<CObjectList>& list,
                             CTexParagraph* paragraph) {
    if (!RangeInOneChild(start, end))
        return 0;
    CDocObject* child = GetChildAt(start->GetIndex());
    const int answer = child ? child->InsertListAt(start->GetDeeper(), end->GetDeeper(), value, list, paragraph) : 0;
    // Of the child's answers only 3 makes this object's boxes outdated, for every layout. The
    // answer goes up unchanged, so a parent using this version invalidates its boxes too.
    if (answer == 3)
        InvalidateLayout(nullptr, 0, false);
    return answer;
}

bool CDocObject::ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                                CTexParagraph* paragraph) {
    if (!IsMathStructure() || !RangeInOneChild(start, end))
        return false;
    CDocObject* child = GetChildAt(start->GetIndex());
    // The child must succeed before anything changes here, so a refused replacement leaves the
    // boxes and the paste record as this level found them.
    if (!child || !child->ReplaceInRange(start->GetDeeper(), end->GetDeeper(), paste, paragraph))
        return false;
    InvalidateLayout(nullptr, 0, false);
    // Runs on the way back up, so the innermost structure is wrapped first and the outer ones
    // follow in order.
    paste.WrapAt(this, start->GetIndex());
    return true;
}

// Works like ReplaceInRange but for any kind of object and without a paste record. A range that
// spans several children is refused here.
bool CDocObject::ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                              CTexParagraph* paragraph) {
    if (!RangeInOneChild(start, end))
        return false;
    CDocObject* child = GetChildAt(start->GetIndex());
    if (!child || !child->ReplaceRange(start->GetDeeper(), end->GetDeeper(), object, paragraph))
        return false;
    // The replaced content may have another size, so the boxes of the objects along the path must
    // be measured again in every layout.
    InvalidateLayout(nullptr, 0, false);
    return true;
}
