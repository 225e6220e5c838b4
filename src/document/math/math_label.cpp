/*
 * Sets a label list over or under a body list, as the overset and underset commands do, and reads,
 * measures, draws, edits and writes the pair. Layout measures both lists and stores their origins
 * in a box record per view key; Draw, the caret methods and the up and down moves take the origins
 * from that record, so they depend on an earlier Measure for the same key. Child index 1 is the
 * body and 2 the label, which is why 3 minus an index gives the other one. Commands go to the
 * child on the path first and reach the label's own handling only when that child answers 0.
 */
#include "document/math/math_label.h"

#include "document/math/math_structure.h"
#include "document/math/script_placement.h"
#include "document/math/structure_box.h"
#include "document/math/structure_editing.h"
#include "document/objects/atom_spacing.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/object_reader.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>

namespace {

// The values of the label's box record: the body's box at the last layout and both lists' origins.
enum : int { BODY_HEIGHT, BODY_DEPTH, BODY_WIDTH, BODY_X, BODY_RAISE, LABEL_X, LABEL_RAISE };

// Reads one argument into a new list of the kind, as the braces stand.
uint16_t ReadArgument(CParagraph* owner, std::unique_ptr<CObjectList>& list, int32_t kind, uint16_t style,
                      CTextScanner& scanner) {
    // The list is stored before it is read, so a failed read still leaves a list in the member,
    // with whatever was read into it.
    list = std::make_unique<CObjectList>(kind, style);
    return ReadSubList(*list, owner, scanner, false);
}

} // namespace

// The private constructor sets up the base and the kind only; both lists are then made in the
// child style derived from the mode.
CLabel::CLabel(int32_t labelKind, uint16_t mode) : CLabel(labelKind, mode, nullptr) {
    const uint16_t style = GetChildStyle(mode);
    m_body = std::make_unique<CObjectList>(LABELED, style);
    m_label = std::make_unique<CObjectList>(labelKind, style);
}

// Each list is copied into a new one for the target paragraph, so the two labels share no content.
// A list that is still null, as in the reader's form, stays null.
CLabel::CLabel(const CLabel& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_labelKind(source.m_labelKind), m_prevClass(source.m_prevClass),
      m_nextClass(source.m_nextClass),
      m_body(source.m_body ? std::make_unique<CObjectList>(*source.m_body, paragraph) : nullptr),
      m_label(source.m_label ? std::make_unique<CObjectList>(*source.m_label, paragraph) : nullptr) {}

// Without a request the object has no lists, and LBL_OVER is a start value that ReadLatex
// replaces. That constructor is private, so make_unique cannot be used for it. With a request,
// each list kind other than LBL_UNDER gives a label above.
std::unique_ptr<CDocObject> CLabel::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::unique_ptr<CDocObject>(new CLabel(LBL_OVER, mode, nullptr));
    const int32_t kind = request->listKind == LBL_UNDER ? LBL_UNDER : LBL_OVER;
    return std::make_unique<CLabel>(kind, mode);
}

CCachedBox* CLabel::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CStructureBox>(key);
}

// A range inside one list counts from that list's depth at the range; otherwise the deeper list
// decides. This object adds one level: a body of depth 2 and a label of depth 0 give 3.
int CLabel::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    if (RangeInOneChild(start, end)) {
        if (CDocObject* child = GetChild(start->GetIndex()))
            return child->GetNestingDepth(start->GetDeeper(), end->GetDeeper()) + 1;
    }
    const int body = m_body ? m_body->GetNestingDepth(nullptr, nullptr) : 0;
    const int label = m_label ? m_label->GetNestingDepth(nullptr, nullptr) : 0;
    return 1 + std::max(body, label);
}

std::unique_ptr<CDocObject> CLabel::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CLabel>(*this, paragraph);
}

bool CLabel::IsEmpty() {
    return (!m_body || m_body->IsEmpty()) && (!m_label || m_label->IsEmpty());
}

// A nonzero flag starts in the label, zero in the body; the result is null while that list does
// not exist.
std::unique_ptr<CPositionPath> CLabel::MakeFirstPosition(int flag) {
    const int index = flag ? CHILD_LABEL : CHILD_BODY;
    CDocObject* child = GetChild(index);
    return child ? PathIntoChild(*this, index, *child, 1) : nullptr;
}

CDocObject* CLabel::GetChild(int index) {
    return index == CHILD_BODY ? m_body.get() : index == CHILD_LABEL ? m_label.get() : nullptr;
}

// New content goes into the body, never into the label, with the index passed on as it is. Without
// a body the result is false and the caller keeps the object.
bool CLabel::InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) {
    return m_body && m_body->InsertChild(object, index, paragraph);
}

// Before a layout for the key there is no record, and a default point is returned. An index other
// than CHILD_BODY gets the label's origin.
DevicePoint CLabel::ChildOrigin(LayoutKey key, int index) const {
    const CStructureBox* record = FindStructureBox(*this, key);
    if (!record)
        return DevicePoint();
    return index == CHILD_BODY ? DevicePoint{record->Get(BODY_X), record->Get(BODY_RAISE)}
                               : DevicePoint{record->Get(LABEL_X), record->Get(LABEL_RAISE)};
}

DevicePoint CLabel::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    const LayoutKey key = state.GetView();
    return StructurePositionOffset(*this, state, from, to, [this, key](int index) { return ChildOrigin(key, index); });
}

FixRect CLabel::GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                               CFormatState& state) {
    CDocObject* child = RangeInOneChild(start, end) ? GetChild(start->GetIndex()) : nullptr;
    if (!child)
        return WholeRangeRect(start, position.x, state);
    // The child works from its own baseline, so the list's raise is added to y before the call.
    const int32_t raise = ChildOrigin(state.GetView(), start->GetIndex()).y;
    return child->GetRangeCaretX(start->GetDeeper(), end->GetDeeper(), {position.x, position.y + raise}, endX, state);
}

std::unique_ptr<CPositionPath> CLabel::MakeEdgePath(int side) {
    return m_body ? PathIntoChild(*this, CHILD_BODY, *m_body, side) : nullptr;
}

bool CLabel::NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                          CTexParagraph* paragraph) {
    // Forwards the body, then the label; backwards the other way round.
    const int first = forward ? CHILD_BODY : CHILD_LABEL;
    // Index 0 stands for no position inside a child yet, and makes the step below enter the first
    // list in the direction of travel.
    int index = 0;
    if (path && path->GetDeeper()) {
        index = path->GetIndex();
        if (CDocObject* child = GetChild(index)) {
            const bool limitHere = limit && limit->GetIndex() == index && limit->GetDeeper();
            // The inner path is taken out for the child to advance and put back only if the child
            // leaves one.
            std::unique_ptr<CPositionPath> inner = path->TakeDeeper();
            const bool moved = child->NextPosition(inner, limitHere ? limit->GetDeeper() : nullptr, forward, paragraph);
            if (inner)
                path->SetDeeper(std::move(inner));
            // The walk ends here if the child moved, if the limit lies in this child, or if this
            // was already the second list. Otherwise the first list is used up and the other one
            // is next.
            if (moved || limitHere || index != first)
                return moved;
        }
    }
    // Forwards first is 1, so after the body the target is 3 - 1 = 2, the label; backwards first
    // is 2 and the target after the label is 1.
    const int target = index == 0 ? first : 3 - first;
    CDocObject* child = GetChild(target);
    if (!child)
        return false;
    // Entry is on side 1 when going forwards and on side 2 when going backwards, so the new list
    // is walked from the end that is met first.
    path = PathIntoChild(*this, target, *child, forward ? 1 : 2);
    return true;
}

uint16_t CLabel::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    // The kind is settled before the arguments because the label list is created with it. The
    // markup gives the label first and the body second; if the label fails, the body is not read
    // and m_body stays as it was, so other methods test it for null.
    m_labelKind = scanner.Token().m_commandId == KEYWORD_UNDERSET ? LBL_UNDER : LBL_OVER;
    const uint16_t style = GetChildStyle(GetMode());
    if (ReadArgument(owner, m_label, m_labelKind, style, scanner) != READ_OK)
        return READ_LIST_END;
    return ReadArgument(owner, m_body, LABELED, style, scanner) != READ_OK ? READ_LIST_END : READ_OK;
}

int CLabel::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                       const CPositionPath* end) {
    // A range that WriteRangeInChild takes is written without the command around it, and its count
    // is returned.
    if (int written = 0; WriteRangeInChild(*this, buffer, state, start, end, written))
        return written;
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, IsOver() ? KEYWORD_OVERSET : KEYWORD_UNDERSET);
    // Same order as ReadLatex expects: label, then body.
    WriteArgument(buffer, state, m_label.get());
    WriteArgument(buffer, state, m_body.get());
    if (start && end)
        state.m_wrapTaggedRange = 0;
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

void CLabel::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState,
                     CTexParagraph* paragraph) {
    // A copy, because Layout overwrites both members with the new neighbour classes while
    // MeasureStructure still holds these.
    const int32_t laidOutFor[2] = {m_prevClass, m_nextClass};
    MeasureStructure(*this, state, style, result, lineState, ATOM_REL, laidOutFor,
                     [&](int32_t prevClass, int32_t nextClass) {
                         // Layout reads the style back through GetMode, so it has to be stored
                         // first.
                         SetMode(style);
                         return Layout(state, prevClass, nextClass, paragraph);
                     });
}

// Needs the structure box for the current view and both lists; otherwise it returns an empty box
// and records nothing. Both lists are measured in the object's mode before their cached boxes are
// read.
CBox CLabel::Layout(CFormatState& state, int32_t prevClass, int32_t nextClass, CTexParagraph* paragraph) {
    auto* record = dynamic_cast<CStructureBox*>(FindBox(state.GetView()));
    if (!record || !m_body || !m_label)
        return CBox();
    const LayoutKey key = state.GetView();
    const uint16_t mode = GetMode();
    m_body->Measure(0, state, mode, nullptr, nullptr, paragraph);
    const CBox body = m_body->GetCachedBox(key);
    m_label->Measure(0, state, mode, nullptr, nullptr, paragraph);
    const CBox label = m_label->GetCachedBox(key);
    // Selected after the lists are measured with the same state, so that the font parameters below
    // are those for this object's mode.
    SelectMathFont(this, state, mode, false);

    // The label's gap goes into the body's box before the limit placement adds its own.
    CBox box = body;
    DevicePoint offset;
    if (IsOver()) {
        // The larger of the fixed gap and what the label's depth leaves of the rise. With a gap of
        // 2 and a rise of 6, a label depth of 3 adds max(2, 3) = 3, while a depth of 5 adds max(2,
        // 1) = 2.
        box.height += std::max(CurrentFontParam(state, FONT_PARAM_UPPER_LIMIT_GAP),
                               CurrentFontParam(state, FONT_PARAM_UPPER_LIMIT_RISE) - label.depth);
        PlaceUpperPart(offset, true, box, *m_label, state, mode, false);
    } else {
        box.depth += std::max(CurrentFontParam(state, FONT_PARAM_LOWER_LIMIT_GAP),
                              CurrentFontParam(state, FONT_PARAM_LOWER_LIMIT_DROP) - label.depth);
        PlaceLowerPart(offset, true, box, *m_label, state, mode, 0, false);
    }
    m_prevClass = prevClass;
    m_nextClass = nextClass;
    int32_t before = 0;
    int32_t after = 0;
    // The spacing to the neighbours is found for a relation, whatever the body holds; it shifts
    // both lists right by the part before and widens the box by both parts.
    ComputeAtomSpacing(prevClass, ATOM_REL, nextClass, before, after, mode, state);
    // These are the body's own measures, not those of the box enlarged by the gap and the label.
    record->Set(BODY_HEIGHT, body.height);
    record->Set(BODY_DEPTH, body.depth);
    record->Set(BODY_WIDTH, body.width);
    // Centres the body under or over a wider label. With a box width of 30, a body width of 20 and
    // 4 before, the body starts at 10 / 2 + 4 = 9; if the box is no wider than the body, it starts
    // at 4.
    record->Set(BODY_X, (box.width > body.width ? (box.width - body.width) / 2 : 0) + before);
    record->Set(BODY_RAISE, 0);
    record->Set(LABEL_X, offset.x + before);
    record->Set(LABEL_RAISE, offset.y);
    // Added last, since the centring above needs the width without the spacing.
    box.width += before + after;
    return box;
}

void CLabel::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    const LayoutKey key = state.GetView();
    const CStructureBox* record = FindStructureBox(*this, key);
    if (!record || !m_body || !m_label)
        return;
    const DevicePoint origin = position;
    DrawPart(*m_label, state, origin, record->Get(LABEL_X), record->Get(LABEL_RAISE));
    DrawPart(*m_body, state, origin, record->Get(BODY_X), record->Get(BODY_RAISE));
    // Both parts are drawn from the same saved origin; only x moves on, by the whole cached width.
    // Without a record or a list the method returns earlier and the position does not move.
    position.x = origin.x + GetCachedWidth(key);
}

std::unique_ptr<CCommandMessage> CLabel::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    auto message = std::make_unique<CCommandMessage>(CMD_LABEL_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    // 0 means over; a nonzero value means under, which is how CMD_DECORATE reads slot 1.
    message->SetUnsigned(1, static_cast<unsigned>(m_labelKind - LBL_OVER));
    return message;
}

bool CLabel::FillMessageValues(CCommandMessage& message) {
    // Both slots must be empty, so values already in the message are never overwritten.
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_LABEL);
    message.SetUnsigned(1, static_cast<unsigned>(m_labelKind - LBL_OVER));
    return true;
}

int CLabel::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t, CEditContext& context) {
    if (const int answer = ForwardToChildAt(*this, message, mode, path, context))
        return answer;
    const int answer = HandleOwnCommand(message, mode, path, context);
    // Changes made by the own command, such as a switched side, make the stored layout stale.
    if (context.changed)
        InvalidateLayout(nullptr, 0, false);
    return answer;
}

int CLabel::HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context) {
    const int code = message.GetCode();
    switch (code) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT:
        if (!m_body || m_body->IsEmpty())
            return 0;
        // Only a deletion in the direction that fits the mode takes the object apart: the body
        // goes to HandOverList as a plain list and the label is not passed on. Other deletions
        // with a filled body are answered as handled and change nothing, while an empty or absent
        // body answers 0.
        if ((mode == 1 && code == CMD_DELETE_RIGHT) || (mode == 2 && code == CMD_DELETE_LEFT))
            return HandOverList(m_body, LIST, mode, context);
        return EDIT_HANDLED;
    case CMD_INSERT_OBJECT:
        return mode == 3 && (context.pendingFlags & PENDING_MARK) ? EDIT_HANDLED : 0;
    case CMD_DECORATE: {
        unsigned below = 0;
        if ((mode != 1 && mode != 2) || !HasObjectSelector(message, SELECT_LABEL) || !message.GetUnsigned(1, below))
            return 0;
        const int32_t kind = below ? LBL_UNDER : LBL_OVER;
        // Asking for the side the label already has is handled too, but leaves context.changed
        // alone, so no new layout is forced.
        if (kind != m_labelKind) {
            // The same label list moves to the other side.
            m_labelKind = kind;
            context.changed = 1;
        }
        return EDIT_HANDLED;
    }
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN: {
        // Towards the label only from the body, away from it only from the label.
        const bool towardsLabel = (code == CMD_MOVE_UP) == IsOver();
        const int from = towardsLabel ? CHILD_BODY : CHILD_LABEL;
        const CStructureBox* record = FindStructureBox(*this, context.pending ? context.pending->GetView() : nullptr);
        if (mode != 3 || !path || path->GetIndex() != from || !record)
            return 0;
        // Turns an x measured in the list being left into one in the other list. With the body at
        // 9 and the label at 4 the shift is 5, so a place 2 into the body is 7 into the label.
        const int32_t shift =
            record->Get(from == CHILD_BODY ? BODY_X : LABEL_X) - record->Get(from == CHILD_BODY ? LABEL_X : BODY_X);
        return MoveToSamePlace(*this, *path, 3 - from, shift, context.pending) ? EDIT_HANDLED : 0;
    }
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD: {
        if (mode != 3 || !path)
            return 0;
        // With just two fields, next and previous both lead to the other one. An index that is
        // neither 1 nor 2 finds no child and answers 0.
        const int other = 3 - path->GetIndex();
        CDocObject* child = GetChild(other);
        if (!child)
            return 0;
        path->SetIndex(other);
        // Only the part below this object is taken from the new path, so the caller's path object
        // is kept and just points into the other list.
        path->SetDeeper(PathIntoChild(*this, other, *child, 1)->TakeDeeper());
        return EDIT_HANDLED;
    }
    case CMD_PROPERTIES:
        return mode == 1 || mode == 2 ? DispatchProperties(*this, AppServicesOf(context.paragraph)) : 0;
    case CMD_MODIFY_OBJECT:
        // The values are filled in for each mode, even where the answer is 0; slots already set
        // stay as they are.
        FillMessageValues(message);
        return mode == 3 ? EDIT_HANDLED : 0;
    default:
        return 0;
    }
}
