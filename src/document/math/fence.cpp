/*
 * Holds a body list between two delimiter glyphs that are sized from the body's extent, and lays
 * out, draws, reads, writes and edits the whole. Layout measures the body first, derives the
 * delimiters from it and stores the offsets in the view's box record. Draw, HitTest and
 * GetChildPlace take their offsets from that record, so a layout for the same view has to come
 * before them. Positions inside the fence are paths into the body wrapped with index 1. A change
 * of delimiters or a dropped layout sets m_relayout, which makes the next Layout tell the line
 * that it changed.
 */
#include "document/math/fence.h"

#include "document/objects/atom_spacing.h"
#include "document/objects/delimiter_reader.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>

namespace {

// Both ends belong to the range. ReadLatex uses the test to tell a closing delimiter from an
// ordinary read code, since both come back in the same uint16_t.
bool IsDelimiterGlyph(unsigned code) {
    return code >= GLYPH_LEFT_PAREN && code <= GLYPH_RIGHT_PAREN;
}

} // namespace

CFence::CFence(uint16_t mode, unsigned left, unsigned right)
    : CMathStructure(FENCE, mode), m_left(left), m_right(right) {
    List(1) = NewSubList(FENCED, GetChildStyle(mode));
}

CFence::CFence(const CFence& source, CTexParagraph* paragraph)
    : CMathStructure(source, paragraph), m_left(source.m_left), m_right(source.m_right) {}

CCachedBox* CFence::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CFenceBox>(key);
}

std::unique_ptr<CDocObject> CFence::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CFence>(*this, paragraph);
}

// The one-argument constructor makes no body itself; ReadLatex does that later. Hence the tests of
// List(1) here and in the other methods.
std::unique_ptr<CPositionPath> CFence::MakeFirstPosition(int) {
    return List(1) ? WrapChildPath(1, List(1)->MakeFirstPosition(0)) : nullptr;
}

bool CFence::InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) {
    return List(1) && List(1)->InsertChild(object, index, paragraph);
}

// Only a valid value of 0 drops the layout and so calls for a changed line; other values pass
// straight to the base class.
void CFence::InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) {
    if (!valid)
        m_relayout = true;
    CMathStructure::InvalidateLayout(key, valid, deep);
}

void CFence::TakeDelimiterBlank(CTextScanner& scanner) const {
    // The writer ends each delimiter with a blank; in text that blank would read back as a space of its own.
    const uint32_t position = scanner.GetPosition();
    // One blank at most is taken, so a second one stays as content. The length is tested before
    // the index, which keeps text that ends at the delimiter from being read past its end.
    if ((GetMode() & MODE_TEXT) && scanner.Token().m_consumed && position < scanner.GetLength() &&
        scanner.GetData()[position] == ' ')
        scanner.SetPosition(position + 1);
}

uint16_t CFence::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    // Both failures, no opening delimiter and no closing one, answer READ_LIST_END. By the second,
    // m_left and the body have already been replaced.
    m_left = ReadDelimiterGlyph(scanner);
    if (m_left == 0)
        return READ_LIST_END;
    TakeDelimiterBlank(scanner);
    // The body's reading ends at the closing keyword, whose delimiter it answers.
    List(1) = NewSubList(FENCED, GetChildStyle(GetMode()));
    const uint16_t code = ReadSubList(*List(1), owner, scanner, true);
    if (!IsDelimiterGlyph(code))
        return READ_LIST_END;
    m_right = code;
    TakeDelimiterBlank(scanner);
    return READ_OK;
}

int CFence::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                       const CPositionPath* end) {
    // A range that lies inside the body writes that part of it without the delimiters, and the
    // count returned is the body's own.
    if (RangeInOneChild(start, end) && List(1)) {
        const int written = List(1)->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper());
        EndStructureMarkup(state, start, end);
        return written;
    }
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_LEFT);
    TexWriteDelimiter(state.m_keywords, buffer, m_left);
    state.m_afterScripts = 0;
    if (List(1) && List(1)->GetChildCount() > 0)
        List(1)->WriteLatex(buffer, state, nullptr, nullptr);
    TexWriteChar(state.m_keywords, buffer, KEYWORD_RIGHT);
    TexWriteDelimiter(state.m_keywords, buffer, m_right);
    state.m_afterScripts = 0;
    EndStructureMarkup(state, start, end);
    return static_cast<int>(buffer.GetLength() - before);
}

void CFence::Layout(CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState) {
    auto* record = static_cast<CFenceBox*>(GetOrCreateBox(state.GetView()));
    if (!record || !List(1))
        return;
    // The neighbours' classes before the body's measuring reports its own.
    const int32_t previous = result ? result->prevClass : ATOM_OPEN;
    // Without a result to name the neighbours, the fence is spaced as if it stood between an
    // opening and a closing atom.
    const int32_t next = result ? result->nextClass : ATOM_CLOSE;
    SelectMathFont(this, state, style, true);
    const int32_t axis = GetMathFontParam(state, FONT_PARAM_AXIS_HEIGHT);
    record->m_axis = axis;
    CLineSpacingState lines;
    const CBox body = MeasureChild(*List(1), state, style, &lines);
    // Selected again because measuring the body works on the same state; the rule thickness and
    // both delimiters must be measured in the fence's own font.
    SelectMathFont(this, state, style, true);
    const int32_t rule = GetMathFontParam(state, FONT_PARAM_RULE_THICKNESS);
    // The larger reach of the body above or below the axis, asked for on both sides so that the
    // delimiters stay centred. With height 30, depth 10 and axis 8 the reaches are 22 and 18, so
    // the request is 22.
    const int32_t halfRequest = std::max(body.height - axis, body.depth + axis);
    const CBox request{halfRequest, halfRequest, body.width};
    int32_t before = 0;
    int32_t after = 0;
    ComputeAtomSpacing(previous, ATOM_DELIMITED, next, before, after, style, state);
    const CBox left = MeasureBuiltGlyph(state, m_left, request);
    const CBox right = MeasureBuiltGlyph(state, m_right, request);
    record->m_leftPart = before + left.width;
    record->m_leftCentre = (left.height + left.depth) / 2;
    record->m_rightPart = rule + right.width + after;
    record->m_rightCentre = (right.height + right.depth) / 2;
    // Half the taller delimiter as it was really built, which may differ from the request. A
    // difference from the stored value means that the delimiters changed size, and the line is
    // then reported as changed.
    int32_t v = std::max(record->m_leftCentre, record->m_rightCentre);
    bool lineChanged = false;
    if (m_relayout || v != record->m_half) {
        record->m_half = v;
        lineChanged = true;
        m_relayout = false;
    }
    // The box must cover the body even when the delimiters came out smaller than asked. Continuing
    // with request 22 and axis 8, a delimiter half of 25 gives height 33 and depth 17, which
    // contain the body's 30 and 10.
    v = std::max(v, halfRequest);
    record->SetBox({v + axis, v - axis, body.width + record->m_leftPart + record->m_rightPart}, record->GetValid());
    if (lineState) {
        // The fence's own change comes first and leaves no unchanged width after it; the same
        // holds when the line had changed before this fence. Only otherwise is a change inside the
        // body passed on, widened by the parts around it: with a left part of 12 and 40 before the
        // change in the body, widthBefore grows by 52.
        if (lineChanged) {
            lineState->changed = true;
            lineState->widthAfter = 0;
        } else if (lineState->changed) {
            lineState->widthAfter = 0;
        } else if (lines.changed) {
            lineState->changed = true;
            lineState->widthAfter = lines.widthAfter + record->m_rightPart;
            lineState->widthBefore += record->m_leftPart + lines.widthBefore;
        }
    }
    SelectMathFont(this, state, style, false);
}

void CFence::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    // Without a record for this view nothing is drawn and the position stays where it was.
    auto* record = static_cast<CFenceBox*>(FindBox(state.GetView()));
    if (!record || !List(1))
        return;
    SelectMathFont(this, state, GetLayoutMode(), true);
    const int32_t rule = GetMathFontParam(state, FONT_PARAM_RULE_THICKNESS);
    DrawBuiltGlyph(state, m_left, {position.x, position.y + record->m_axis}, record->m_leftCentre, record->m_leftPart);
    const int32_t bodyWidth = List(1)->GetCachedWidth(state.GetView());
    DrawChild(*List(1), state, position, record->m_leftPart, 0);
    SelectMathFont(this, state, GetLayoutMode(), true);
    // The right part includes the rule gap, so the glyph starts after the gap and gets the rest.
    // With left part 12, body 50, rule 1 and right part 14 it starts at 63 with width 13 and ends
    // at 76, the full width of the box.
    DrawBuiltGlyph(state, m_right, {position.x + record->m_leftPart + bodyWidth + rule, position.y + record->m_axis},
                   record->m_rightCentre, record->m_rightPart - rule);
    position.x += record->GetBox()->width;
}

// The inner half of each delimiter counts as the body. With left part 12, body 50 and right part
// 14, x below 6 and x above 69 give null, and anything between goes to the body's own hit test.
std::unique_ptr<CPositionPath> CFence::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                               int flag, int32_t& rightX, CBox* box) {
    auto* record = static_cast<CFenceBox*>(FindBox(state.GetView()));
    if (flag || !record || !List(1))
        return CDocObject::HitTest(x, hint, state, value, flag, rightX, box);
    if (x < record->m_leftPart / 2) {
        x -= record->m_leftPart;
        return nullptr;
    }
    const int32_t p = x - record->m_leftPart;
    if (p > List(1)->GetCachedWidth(state.GetView()) + record->m_rightPart / 2) {
        rightX += record->GetBox()->width;
        return nullptr;
    }
    x = p;
    rightX += record->m_leftPart;
    return WrapChildPath(1, List(1)->HitTest(x, nullptr, state, value, 0, rightX, box));
}

std::unique_ptr<CCommandMessage> CFence::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    auto message = std::make_unique<CCommandMessage>(CMD_FENCE_PROPERTIES, nullptr);
    // Slots 1 and 2 carry the left and right delimiters, the order in which CMD_DECORATE reads
    // them.
    message->SetUnsigned(0, 1);
    message->SetUnsigned(1, m_left);
    message->SetUnsigned(2, m_right);
    return message;
}

bool CFence::FillMessageValues(CCommandMessage& message) {
    // A message whose first slots are already filled is left alone, so an earlier answer is not
    // overwritten.
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_FENCE);
    message.SetUnsigned(1, m_left);
    message.SetUnsigned(2, m_right);
    return true;
}

int CFence::HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context,
                             bool& changed) {
    if (!List(1))
        return 0;
    // Requests that name the fence itself: at either edge, or from the start of its body.
    const bool onFence = mode == 1 || mode == 2 || (mode == 3 && path && path->GetIndex() == 0);
    int answer = 0;
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT: {
        const bool right = message.GetCode() == CMD_DELETE_RIGHT;
        // The fence is dissolved when the deletion runs into it from an edge (mode 1 to the right,
        // mode 2 to the left) or comes in mode 3. An empty body or another combination answers 0.
        if (List(1)->IsEmpty() || !((mode == 1 && right) || (mode == 2 && !right) || mode == 3))
            break;
        // The body takes the fence's place, the caret at the edge the deletion came from.
        const bool atEnd = mode == 2 || (mode == 3 && right);
        const int caret = atEnd ? List(1)->GetChildCount() : 0;
        std::unique_ptr<CObjectList> body = std::move(List(1));
        // A new empty list takes the moved body's place, because other methods expect List(1)
        // while the fence still exists. ReplaceByContent comes last and no member is used after
        // it.
        List(1) = NewSubList(FENCED, GetChildStyle(GetMode()));
        InvalidateLayout(nullptr, 0, false);
        return ReplaceByContent(std::move(body), caret, context);
    }
    case CMD_DECORATE: {
        unsigned left = 0;
        unsigned right = 0;
        // Both delimiters are read into locals first, so a message that lacks one leaves the fence
        // unchanged. Equal delimiters change nothing either and answer 0.
        if (!onFence || !HasObjectSelector(message, SELECT_FENCE) || !message.GetUnsigned(1, left) ||
            !message.GetUnsigned(2, right))
            break;
        if (left != m_left || right != m_right) {
            m_left = left;
            m_right = right;
            m_relayout = true;
            changed = true;
            answer = EDIT_HANDLED;
        }
        break;
    }
    case CMD_PROPERTIES:
        answer = onFence ? DispatchProperties(AppServicesOf(context.paragraph)) : 0;
        break;
    default:
        break;
    }
    return answer;
}

// The body starts after the left part, the same offset that Draw passes to DrawChild.
DevicePoint CFence::GetChildPlace(LayoutKey key, int) {
    auto* record = static_cast<CFenceBox*>(FindBox(key));
    return record ? DevicePoint{record->m_leftPart, 0} : DevicePoint();
}

std::unique_ptr<CPositionPath> CFence::MakeEdgePath(int side) {
    return List(1) ? WrapChildPath(1, List(1)->MakeEdgePath(side)) : nullptr;
}
