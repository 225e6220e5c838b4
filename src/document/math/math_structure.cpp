/*
 * Carries out the work that math structures with up to two sub-lists have in common, along with
 * free helpers for reading, writing, measuring and drawing their parts. Editing and caret movement
 * go down a position path: this level's index picks a list, the deeper path goes to that list, and
 * a path coming back is wrapped in this level again. Measuring goes through a box cached by view
 * key, which Layout fills and the position methods read later, so a structure has to be measured
 * before its offsets mean anything. A change inside a list or in the structure drops that layout.
 */
#include "document/math/math_structure.h"

#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_list.h"
#include "document/objects/object_reader.h"
#include "document/objects/output_device.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/group_scan.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>

// The lists are copied deeply into the new paragraph, and a list missing in the source stays
// missing in the copy. The mode word starts at 0 instead of being copied, as it describes a layout
// of the source.
CMathStructure::CMathStructure(const CMathStructure& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_layoutMode(0) {
    for (int i = 0; i < 2; ++i) {
        if (source.m_lists[i])
            m_lists[i] = std::make_unique<CObjectList>(*source.m_lists[i], paragraph);
    }
}

// Indexes count from 1, so 0, 3 or a negative index gives null just as a missing list does; the
// callers here test for null and do not check the range first.
CDocObject* CMathStructure::GetChild(int index) {
    return index == 1 || index == 2 ? m_lists[index - 1].get() : nullptr;
}

bool CMathStructure::IsEmpty() {
    for (const std::unique_ptr<CObjectList>& list : m_lists) {
        if (list && !list->IsEmpty())
            return false;
    }
    return true;
}

int CMathStructure::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChild(start->GetIndex());
        return child ? child->GetNestingDepth(start->GetDeeper(), end->GetDeeper()) + 1 : 1;
    }
    // With lists of depth 2 and 1 the answer is 3; with both lists missing it is 1, for the
    // structure alone.
    int depth = 0;
    for (const std::unique_ptr<CObjectList>& list : m_lists) {
        if (list)
            depth = std::max(depth, list->GetNestingDepth(nullptr, nullptr));
    }
    return depth + 1;
}

int CMathStructure::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                                  CEditContext& context) {
    if (mode == 3) {
        // A nonzero answer from inside ends the handling here. The changed test further down is
        // then skipped, which is why ForwardCommand drops the layout itself.
        if (const int answer = ForwardCommand(message, path, style, context))
            return answer;
    }
    bool changed = false;
    int answer = 0;
    if (message.GetCode() == CMD_MODIFY_OBJECT) {
        FillMessageValues(message);
        answer = mode == 3 ? EDIT_HANDLED : 0;
    } else if (message.GetCode() == CMD_INSERT_OBJECT && mode == 3) {
        // An insert request that no list took is answered with the pending mark bit alone: nonzero
        // when the bit is set in the context, otherwise 0, which counts as not handled.
        answer = static_cast<int>(context.pendingFlags & PENDING_MARK);
    } else {
        answer = HandleOwnCommand(message, mode, path, context, changed);
    }
    if (changed) {
        InvalidateLayout(nullptr, 0, false);
        context.changed = 1;
    }
    return answer;
}

void CMathStructure::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result,
                             CLineSpacingState* lineState, CTexParagraph*) {
    const LayoutKey key = state.GetView();
    CCachedBox* record = GetOrCreateBox(key);
    // Without a record the result is left as the caller set it.
    if (!record)
        return;
    if (record->GetValid() && style == m_layoutMode) {
        AddCachedWidth(lineState, record->GetBox()->width);
    } else {
        // The mode word is stored before Layout runs, so that GetLayoutMode already gives the new
        // style while the structure is being laid out.
        m_layoutMode = style;
        Layout(state, style, result, lineState);
        // In spite of its name, this call with the value 1 marks the key's fresh record as valid;
        // without it the next Measure would lay the structure out again.
        InvalidateLayout(key, 1, false);
    }
    if (result)
        result->Set(*record->GetBox(), 0, ATOM_ORD, false);
}

DevicePoint CMathStructure::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    if (RangeInOneChild(from, to)) {
        CDocObject* child = GetChildAt(from->GetIndex());
        return child ? child->GetPositionOffset(state, from->GetDeeper(), to->GetDeeper()) : DevicePoint();
    }
    const LayoutKey key = state.GetView();
    // A path that stops at this level, or names a missing child, falls on an edge of the
    // structure: index 0 on its start, a higher index on its cached width. Otherwise place and
    // inner offset add up: a child at x 30 and raise 5 with an inner offset of 12 and 0 gives 42
    // and 5, which is the whole answer when `from` is null.
    auto offsetOf = [&](const CPositionPath* path, bool end) {
        if (!path)
            return end ? DevicePoint{GetCachedWidth(key), 0} : DevicePoint();
        CDocObject* child = path->GetDeeper() ? GetChildAt(path->GetIndex()) : nullptr;
        if (!child)
            return path->GetIndex() > 0 ? DevicePoint{GetCachedWidth(key), 0} : DevicePoint();
        const DevicePoint place = GetChildPlace(key, path->GetIndex());
        const DevicePoint inner = child->GetPositionOffset(state, nullptr, path->GetDeeper());
        return DevicePoint{place.x + inner.x, place.y + inner.y};
    };
    const DevicePoint start = offsetOf(from, false);
    const DevicePoint end = offsetOf(to, true);
    return DevicePoint{end.x - start.x, end.y - start.y};
}

FixRect CMathStructure::GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position,
                                       int32_t endX, CFormatState& state) {
    CDocObject* child = RangeInOneChild(start, end) ? GetChildAt(start->GetIndex()) : nullptr;
    if (!child)
        return WholeRangeRect(start, position.x, state);
    // Only the height moves to the child's baseline; position.x and endX are handed on as they
    // came.
    const int32_t raise = GetChildPlace(state.GetView(), start->GetIndex()).y;
    return child->GetRangeCaretX(start->GetDeeper(), end->GetDeeper(), {position.x, position.y + raise}, endX, state);
}

bool CMathStructure::NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                                  CTexParagraph* paragraph) {
    // Going forward a list is entered at edge 1, its start, and going back at edge 2, its end.
    // With both lists present, a backward walk from outside begins at the end of list 2, goes on
    // to the end of list 1 and then leaves with false.
    const int edge = forward ? 1 : 2;
    if (!path) {
        const int first = NextChildIndex(0, forward);
        CDocObject* list = first ? GetChildAt(first) : nullptr;
        path = list ? WrapChildPath(first, list->MakeEdgePath(edge)) : nullptr;
        return path != nullptr;
    }
    const int index = path->GetIndex();
    CDocObject* child = path->GetDeeper() ? GetChildAt(index) : nullptr;
    if (!child)
        return false;
    // The child steps a clone, so the caller's path still holds the old position if the child
    // reports that it has no further one. The path is altered just before each return of true.
    std::unique_ptr<CPositionPath> inner = path->GetDeeper()->Clone();
    if (child->NextPosition(inner, limit ? limit->FindLevel(child) : nullptr, forward, paragraph)) {
        path->SetDeeper(std::move(inner));
        return true;
    }
    const int next = NextChildIndex(index, forward);
    CDocObject* list = next ? GetChildAt(next) : nullptr;
    std::unique_ptr<CPositionPath> entry = list ? list->MakeEdgePath(edge) : nullptr;
    if (!entry)
        return false;
    path->SetIndex(next);
    path->SetDeeper(std::move(entry));
    return true;
}

int CMathStructure::DispatchProperties(CAppServices* app) {
    // EDIT_HANDLED is the answer even when no request could be built, so the command counts as
    // taken either way.
    if (std::unique_ptr<CCommandMessage> request = BuildPropertiesMessage(nullptr, nullptr))
        DispatchEditMessage(app, *request, true);
    return EDIT_HANDLED;
}

int CMathStructure::ForwardCommand(CCommandMessage& message, CPositionPath* path, uint16_t style,
                                   CEditContext& context) {
    CDocObject* child = path ? GetChildAt(path->GetIndex()) : nullptr;
    if (!child)
        return 0;
    const int answer = child->HandleCommand(message, 3, path->GetDeeper(), GetChildStyle(style), context);
    // A changed list changes the structure's layout: the line measures the structure again, and it its lists.
    if (answer != 0 && context.changed)
        InvalidateLayout(nullptr, 0, false);
    return answer;
}

// Null passes straight through, so callers can wrap the result of a search without testing it
// first. The new level takes ownership of the child path.
std::unique_ptr<CPositionPath> CMathStructure::WrapChildPath(int index, std::unique_ptr<CPositionPath> childPath) {
    if (!childPath)
        return nullptr;
    auto path = std::make_unique<CPositionPath>(this, index);
    path->SetDeeper(std::move(childPath));
    return path;
}

int CMathStructure::ItemRangeInChild(int index, DevicePoint point, CFormatState& state, uint16_t style,
                                     std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) {
    CObjectList* list = List(index).get();
    if (!list || list->IsEmpty())
        return -1;
    // The list expects a point measured from its own origin: with the point at x 50 and the list
    // placed at x 30, it is asked about x 20.
    const DevicePoint place = GetChildPlace(state.GetView(), index);
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    const int answer =
        list->GetItemRangeAt({point.x - place.x, point.y - place.y}, nullptr, state, GetChildStyle(style), start, end);
    // An answer of 0 counts as nothing found, like a negative one. The out paths are written only
    // after this test, so on -1 the caller's own paths are untouched.
    if (answer <= 0)
        return -1;
    outStart = WrapChildPath(index, std::move(start));
    outEnd = WrapChildPath(index, std::move(end));
    return answer;
}

void CMathStructure::MoveCaretAcross(CPositionPath& path, int target, CEditContext& context) {
    // If the target is missing or is not a list, the caret stays where it is.
    auto* list = dynamic_cast<CObjectList*>(GetChildAt(target));
    if (!list)
        return;
    CFormatState* state = context.pending;
    CDocObject* from = GetChildAt(path.GetIndex());
    if (!state || !from || !path.GetDeeper()) {
        PlaceCaretIn(path, target, *list, false);
        return;
    }
    const LayoutKey key = state->GetView();
    // The caret's x is turned from the old child's coordinates into the target's. With the old
    // child at x 10, the caret 25 inside it and the target at x 5, x is 30. This has to happen
    // before the path is changed, as it reads the old index and deeper path.
    int32_t x = GetChildPlace(key, path.GetIndex()).x + from->GetPositionOffset(*state, nullptr, path.GetDeeper()).x -
                GetChildPlace(key, target).x;
    const int32_t width = list->GetCachedWidth(key);
    // For a target 40 wide, x 30 goes on to the hit test, 45 lands at the list's end and -3 at its
    // start. A target of width 0 is settled here too.
    if (x <= 0 || x >= width) {
        PlaceCaretIn(path, target, *list, x > 0);
        return;
    }
    int32_t rightX = 0;
    std::unique_ptr<CPositionPath> hit = list->HitTest(x, nullptr, *state, 0, 0, rightX, nullptr);
    if (!hit) {
        PlaceCaretIn(path, target, *list, false);
        return;
    }
    // Index and deeper path change together, since the deeper path belongs to the target list and
    // would make no sense under the old index.
    path.SetIndex(target);
    path.SetDeeper(std::move(hit));
}

std::unique_ptr<CObjectList> NewSubList(int32_t kind, uint16_t childStyle) {
    return std::make_unique<CObjectList>(kind, childStyle);
}

// This only looks ahead; the scanner is const and keeps its position.
uint32_t NextMarkupByte(const CTextScanner& scanner) {
    return SkipBlanks(scanner.GetData(), scanner.GetLength(), scanner.GetPosition(), Blanks::SPACING);
}

namespace {

// Whether the markup from `from` to `to` opens a brace that it does not close (braces in comments and control
// symbols aside): an argument holding it would lose its own closing brace to it when written.
bool LeavesBraceOpen(const char* data, uint32_t from, uint32_t to) {
    // A closer with no opener before it is ignored, so that it cannot cancel a later opener: "}{"
    // ends at depth 1 and counts as open, while "{}" ends at 0.
    int depth = 0;
    for (uint32_t i = SkipText(data, to, from, COMMENTED_TEXT); i < to; i = SkipText(data, to, i + 1, COMMENTED_TEXT)) {
        if (data[i] == '{') {
            ++depth;
        } else if (data[i] == '}' && depth > 0) {
            --depth;
        }
    }
    return depth > 0;
}

} // namespace

uint16_t ReadSubList(CObjectList& list, CParagraph* owner, CTextScanner& scanner, bool multiItem) {
    // An argument in braces must be read as the braces stand: a group that is never closed, or one whose content
    // reads past its closer, is no argument, and the structure keeps its markup instead.
    MarkupGroup group;
    // The braces are looked for from the scanner's position, so this holds only when the last
    // token has been consumed; a token still waiting comes before whatever stands there.
    const bool braced = !multiItem && scanner.Token().m_consumed &&
                        GroupAfterBlanks(scanner.GetData(), scanner.GetLength(), scanner.GetPosition(), Blanks::SPACING,
                                         '{', COMMENTED_TEXT, group);
    if (braced && !group.closed) {
        // The group takes the rest of the text: the structure's markup, kept as written, runs to the end.
        scanner.SetPosition(scanner.GetLength());
        scanner.Token().m_consumed = 1;
        return READ_LIST_END;
    }
    CMultiItemScope scope(scanner, multiItem);
    // A brace that closes a group around the structure is no argument: the argument is empty, as it is written.
    // Read as one, the group would read on past its end, once more for every such structure in it.
    if (!multiItem && !braced && scanner.NextToken() == TOKEN_GROUP_CLOSE)
        return READ_OK;
    // Taken before the list reads, because reading moves the scanner; the brace check afterwards
    // needs both ends of what was read.
    const uint32_t start = scanner.GetUnreadPosition();
    const uint16_t code = list.ReadLatex(owner, list.GetChildStyle(list.GetMode()), scanner);
    if (code == READ_OK && !braced && LeavesBraceOpen(scanner.GetData(), start, scanner.GetUnreadPosition()))
        return READ_LIST_END;
    if (code == READ_OK && braced) {
        // The last token taken must be the group's closer ("{}" is one token of its own).
        const CTextToken& last = scanner.Token();
        // Position and token are both tested: the position shows that reading stopped at the
        // group's end, the consumed flag that the closer was taken and is not left for the next
        // reader.
        const bool closedHere = last.m_kind == TOKEN_GROUP_CLOSE || last.m_kind == TOKEN_SPACE;
        if (scanner.GetPosition() != group.end || !last.m_consumed || !closedHere)
            return READ_LIST_END;
    }
    return code;
}

// The braces are written even for a null list, because leaving them out would make the reader take
// whatever follows as this argument.
void WriteArgument(CByteBuffer& buffer, CTexWriterState& state, CObjectList* list) {
    buffer.AppendByte('{');
    if (list && list->GetChildCount() > 0)
        list->WriteLatex(buffer, state, nullptr, nullptr);
    buffer.AppendByte('}');
    state.m_controlWordMark = 0;
}

// One path alone leaves the wrapping flag as it was; only a full range clears it.
void EndStructureMarkup(CTexWriterState& state, const CPositionPath* start, const CPositionPath* end) {
    if (start && end)
        state.m_wrapTaggedRange = 0;
    state.m_controlWordMark = 0;
}

void PlaceCaretIn(CPositionPath& path, int index, CObjectList& list, bool atEnd) {
    path.SetIndex(index);
    // The caret position counts the children before it, so in a list of three the start is 0 and
    // the end is 3.
    path.SetDeeper(std::make_unique<CPositionPath>(&list, atEnd ? list.GetChildCount() : 0));
}

int ReplaceByContent(std::unique_ptr<CObjectList> list, int caret, CEditContext& context) {
    list->InvalidateLayout(nullptr, 0, true);
    // The path points at the list by raw pointer, so it is made before the list is moved. The
    // context then owns both, and the path stays good only as long as the replacement lives. The
    // list must not be null, and `caret` is used without a range check.
    context.outPath = std::make_unique<CPositionPath>(list.get(), caret);
    context.replacement = std::move(list);
    context.changed = 1;
    return EDIT_REPLACE_ME;
}

CBox MeasureChild(CDocObject& child, CFormatState& state, uint16_t style, CLineSpacingState* lineState) {
    CMeasureResult result;
    child.Measure(0, state, style, &result, lineState, nullptr);
    // The box is read back under the same view key that the measuring used; the measure result
    // itself is dropped.
    return child.GetCachedBox(state.GetView());
}

void DrawChild(CDocObject& child, CFormatState& state, const DevicePoint& origin, int32_t x, int32_t raise) {
    DevicePoint at{origin.x + x, origin.y + raise};
    int32_t skip = 0;
    // The width comes from the cache, so the child must already have been measured for this view.
    int32_t remaining = child.GetCachedWidth(state.GetView());
    child.Draw(state, at, nullptr, skip, remaining);
}

CBox MeasureBuiltGlyph(CFormatState& state, unsigned glyph, const CBox& request) {
    CBox box;
    COutputDevice* device = state.GetOutputDevice();
    if (!device)
        return box;
    // The glyph has to fit in one 16-bit unit; the cast drops higher bits.
    const char16_t unit = static_cast<char16_t>(glyph);
    device->MeasureWideText(box, state.GetView(), state.GetCurrentFont(), &unit, 1, 0, &request);
    return box;
}

void DrawBuiltGlyph(CFormatState& state, unsigned glyph, DevicePoint point, int32_t centre, int32_t width) {
    COutputDevice* device = state.GetOutputDevice();
    if (!device)
        return;
    const char16_t unit = static_cast<char16_t>(glyph);
    // The glyph is drawn in whatever font is current, so the caller must have the same font
    // selected as when it was measured.
    device->DrawText(state.GetView(), state.GetCurrentFont(), &unit, 1, point, centre, width);
}
