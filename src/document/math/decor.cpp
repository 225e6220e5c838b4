/*
 * Puts a line, arrow, brace, wide accent, frame or negation mark on a single body list, chosen by
 * a keyword id. The id also decides the kind and style of the body, so it is set before the body
 * is made or converted. Layout measures the body, then stores its shift and the drawn width in the
 * view's box record, which Draw needs. Paths reach the body as child 1. Commands are offered to
 * the body first, and what it leaves unanswered is handled here, including dissolving or changing
 * the decoration.
 */
#include "document/math/decor.h"

#include "document/math/math_structure.h"
#include "document/math/structure_box.h"
#include "document/math/structure_editing.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/object_reader.h"
#include "document/objects/output_device.h"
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

namespace {

// The values of the decoration's box record: the body's shift (negative when the decoration is narrower than the
// body) and the width the decoration is drawn with.
enum : int { BODY_X, DECOR_WIDTH };

// This relies on the numeric order of the keyword ids: those from the overline up to just before
// the underline count as above, so a new id placed in that range does too.
bool IsAboveKeyword(unsigned id) {
    return (id >= KEYWORD_OVERLINE && id < KEYWORD_UNDERLINE) || id == KEYWORD_NEG;
}

} // namespace

// The unused last parameter selects this form, which makes no body. Until ReadLatex creates one,
// m_body is null, hence the null checks in the other methods.
CDecor::CDecor(unsigned keywordId, bool above, uint16_t mode, std::nullptr_t)
    : CDocObject(DECOR, mode), m_keywordId(static_cast<uint16_t>(keywordId)), m_above(above ? 1 : 0) {}

CDecor::CDecor(unsigned keywordId, bool above, uint16_t mode) : CDecor(keywordId, above, mode, nullptr) {
    // The body is made after the delegated constructor has stored the keyword, because both its
    // kind and its style depend on it.
    m_body = std::make_unique<CObjectList>(BodyKind(m_keywordId), GetChildStyle(mode));
}

CDecor::CDecor(const CDecor& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_keywordId(source.m_keywordId), m_above(source.m_above),
      m_body(source.m_body ? std::make_unique<CObjectList>(*source.m_body, paragraph) : nullptr),
      m_negatedChar(source.m_negatedChar) {}

std::unique_ptr<CDocObject> CDecor::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    // Without a request the object is about to be read: the keyword is 0 and the body missing
    // until ReadLatex sets them.
    if (!request)
        return std::unique_ptr<CDocObject>(new CDecor(0, false, mode, nullptr));
    return std::make_unique<CDecor>(request->values[1], request->values[2] == 1, mode);
}

// A result of 0 means that no stretched glyph is used, which sends Layout and Draw on to their
// frame and negation branches. Over and under forms share a glyph except for the braces, which
// have one each.
char16_t CDecor::DecorGlyph(unsigned keywordId) {
    switch (keywordId) {
    case KEYWORD_OVERLINE:
    case KEYWORD_UNDERLINE:
        return 57497;
    case KEYWORD_OVERLEFTARROW:
    case KEYWORD_UNDERLEFTARROW:
        return 57498;
    case KEYWORD_OVERRIGHTARROW:
    case KEYWORD_UNDERRIGHTARROW:
        return 57499;
    case KEYWORD_OVERLEFTRIGHTARROW:
    case KEYWORD_UNDERLEFTRIGHTARROW:
        return 57500;
    case KEYWORD_OVERBRACE:
        return 57501;
    case KEYWORD_UNDERBRACE:
        return 57502;
    case KEYWORD_WIDEHAT:
        return 57503;
    case KEYWORD_WIDETILDE:
        return 57504;
    default:
        return 0;
    }
}

// The kind is a function of the keyword, so a change of keyword has to convert the existing list
// as well, as CMD_DECORATE does.
int32_t CDecor::BodyKind(unsigned keywordId) {
    if (keywordId == KEYWORD_FBOX || keywordId == KEYWORD_TIGHTFBOX)
        return FRAMED;
    if (keywordId == KEYWORD_UNDERLINE || keywordId == KEYWORD_NEG)
        return UNDERLINED;
    return DECORED;
}

CCachedBox* CDecor::GetOrCreateBox(LayoutKey key) {
    // Layout and Draw keep their values in a CStructureBox, so the cached box must be of that
    // type.
    return GetOrCreateBoxOf<CStructureBox>(key);
}

int CDecor::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    if (!m_body)
        return 1;
    const bool inBody = RangeInOneChild(start, end);
    // The decoration adds one level to the depth of its body. A range that does not lie within the
    // body counts the whole body.
    return m_body->GetNestingDepth(inBody ? start->GetDeeper() : nullptr, inBody ? end->GetDeeper() : nullptr) + 1;
}

std::unique_ptr<CDocObject> CDecor::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CDecor>(*this, paragraph);
}

bool CDecor::IsEmpty() {
    return !m_body || m_body->IsEmpty();
}

std::unique_ptr<CPositionPath> CDecor::MakeFirstPosition(int) {
    if (!m_body)
        return nullptr;
    std::unique_ptr<CPositionPath> inner = m_body->MakeFirstPosition(0);
    // A list that offers no first position still gets a path to its index 0, so the caret can
    // enter an empty body.
    if (!inner)
        inner = std::make_unique<CPositionPath>(m_body.get(), 0);
    // The outer level carries index 1, the number under which GetChild returns the body.
    auto path = std::make_unique<CPositionPath>(this, 1);
    path->SetDeeper(std::move(inner));
    return path;
}

int CDecor::GetContentMode() {
    return m_keywordId == KEYWORD_UNDERLINE || IsFramed() ? 0 : MODE_MATH;
}

CDocObject* CDecor::GetChild(int index) {
    return index == 1 ? m_body.get() : nullptr;
}

bool CDecor::InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) {
    // Without a body the result is false and the object stays with the caller.
    return m_body && m_body->InsertChild(object, index, paragraph);
}

DevicePoint CDecor::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    if (!m_body)
        return DevicePoint();
    const LayoutKey key = state.GetView();
    DevicePoint offset =
        m_body->GetPositionOffset(state, from ? from->GetDeeper() : nullptr, to ? to->GetDeeper() : nullptr);
    // The body is centred in the box: a box of 40 around a body of 30 adds 5. For a frame this
    // equals the shift found in Layout, half of the added 4 * theta + 2 * margin. Both widths come
    // from the cache, so the view has to be measured first.
    offset.x += (GetCachedWidth(key) - m_body->GetCachedWidth(key)) / 2;
    return offset;
}

FixRect CDecor::GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                               CFormatState& state) {
    // A range that is not inside the body is treated as covering the object itself, by the base
    // class.
    CDocObject* body = RangeInOneChild(start, end) ? GetChild(start->GetIndex()) : nullptr;
    return body ? body->GetRangeCaretX(start->GetDeeper(), end->GetDeeper(), position, endX, state)
                : CDocObject::GetRangeCaretX(start, end, position, endX, state);
}

uint16_t CDecor::GetChildStyle(uint16_t style) {
    // These two take over the surrounding style, text or math, while a frame turns to text and the
    // other decorations turn text into math, keeping a math style if one is set.
    if (m_keywordId == KEYWORD_UNDERLINE || m_keywordId == KEYWORD_NEG)
        return style;
    if (IsFramed())
        return MODE_TEXT;
    if ((style & MODE_TEXT) == 0)
        return style;
    const int s = GetMathStyle(style);
    return s != STYLE_NONE ? MakeMode(s, MODE_MATH) : MakeMode(STYLE_TEXT, MODE_MATH);
}

std::unique_ptr<CPositionPath> CDecor::MakeEdgePath(int side) {
    return m_body ? PathIntoChild(*this, 1, *m_body, side) : nullptr;
}

bool CDecor::NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                          CTexParagraph* paragraph) {
    if (!m_body)
        return false;
    if (path && path->GetDeeper()) {
        // The inner path is taken out for the step and put back if the body still returns one;
        // otherwise the path ends at this level.
        std::unique_ptr<CPositionPath> inner = path->TakeDeeper();
        const bool moved =
            m_body->NextPosition(inner, limit && limit->GetDeeper() ? limit->GetDeeper() : nullptr, forward, paragraph);
        if (inner)
            path->SetDeeper(std::move(inner));
        return moved;
    }
    // With no inner level yet, the path enters the body, at side 1 going forward and at side 2
    // going backward.
    path = PathIntoChild(*this, 1, *m_body, forward ? 1 : 2);
    return true;
}

// The command is the scanner's current token, so the keyword and the negated character are taken
// from it before the body is read. A negation is first written to a scratch buffer, and it is
// accepted if that leaves a group open and begins with a backslash. Otherwise the method returns
// before a body exists.
uint16_t CDecor::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    const CTextToken& token = scanner.Token();
    m_keywordId = token.m_commandId;
    m_above = IsAboveKeyword(m_keywordId) ? 1 : 0;
    if (m_keywordId == KEYWORD_NEG) {
        m_negatedChar = token.m_units[0];
        // A mark that has no command of its own in this mode could not be written back: it keeps its markup.
        CByteBuffer mark;
        int openGroups = 0;
        TexWriteNegation(scanner.GetKeywordCatalog(), mark, &m_negatedChar, 1, (GetMode() & MODE_MATH) ? 1 : 0,
                         openGroups, false);
        if (openGroups == 0 || mark.GetData()[0] != '\\')
            return READ_LIST_END;
    }
    const uint16_t style = GetChildStyle(GetMode());
    m_body = std::make_unique<CObjectList>(BodyKind(m_keywordId), style);
    return ReadSubList(*m_body, owner, scanner, false);
}

int CDecor::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                       const CPositionPath* end) {
    // A range within the body is written without the command and its braces. For a frame, whose
    // body is text, m_wrapMathRange is cleared first.
    if (m_body && RangeInOneChild(start, end)) {
        if (IsFramed())
            state.m_wrapMathRange = 0;
        return m_body->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper());
    }
    const uint32_t before = buffer.GetLength();
    int openGroups = 0;
    if (m_keywordId == KEYWORD_NEG)
        TexWriteNegation(state.m_keywords, buffer, &m_negatedChar, 1, (GetMode() & MODE_MATH) ? 1 : 0, openGroups,
                         false);
    else
        TexWriteChar(state.m_keywords, buffer, m_keywordId);
    // TexWriteNegation may already have opened the group, which it reports in openGroups. The
    // brace is added just when it has not, so the one closing brace below fits both cases.
    if (openGroups == 0)
        buffer.AppendByte('{');
    if (m_body && !m_body->IsEmpty())
        m_body->WriteLatex(buffer, state, nullptr, nullptr);
    buffer.AppendByte('}');
    if (start && end)
        state.m_wrapTaggedRange = 0;
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

void CDecor::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState,
                     CTexParagraph* paragraph) {
    MeasureStructure(*this, state, style, result, lineState, ATOM_ORD, nullptr, [&](int32_t, int32_t) {
        // The mode is set before the layout because Layout takes the body's style from GetMode().
        SetMode(style);
        return Layout(state, paragraph);
    });
}

CBox CDecor::Layout(CFormatState& state, CTexParagraph* paragraph) {
    auto* record = dynamic_cast<CStructureBox*>(FindBox(state.GetView()));
    COutputDevice* device = state.GetOutputDevice();
    // Without a record, a device or a body, the box is empty and no values are stored.
    if (!record || !device || !m_body)
        return CBox();
    const uint16_t s = GetChildStyle(GetMode());
    if (IsFramed())
        SelectMathFont(this, state, s, true);
    else
        state.SelectTagFont();
    // The thickness belongs to the font selected just above, so the selection has to come first;
    // Draw repeats the same selection to get the same value.
    const int32_t theta = CurrentFontParam(state, FONT_PARAM_RULE_THICKNESS);
    // The body is measured before its cached box is read, as the decoration is sized from that
    // box.
    m_body->Measure(0, state, s, nullptr, nullptr, paragraph);
    const CBox body = m_body->GetCachedBox(state.GetView());
    CBox box = body;
    int32_t bodyX = 0;
    int32_t decorWidth = 0;
    // The glyph is measured against the body's box, and its height and depth plus two rule
    // thicknesses are added on one side. A glyph of height 5 and depth 1 with a thickness of 1
    // adds 8.
    if (const char16_t glyph = DecorGlyph(m_keywordId)) {
        CBox g;
        device->MeasureWideText(g, state.GetView(), state.GetCurrentFont(), &glyph, 1, 0, &body);
        (m_above ? box.height : box.depth) += g.height + g.depth + 2 * theta;
        if (m_keywordId == KEYWORD_WIDEHAT || m_keywordId == KEYWORD_WIDETILDE) {
            // A wide accent keeps the body's width and centres where the output device could not match it.
            decorWidth = body.width;
            // For a body 30 wide, a glyph of 24 gives a shift of -3, a drawn width of 24 and a box
            // still 30 wide. A glyph of 36 gives a shift of 3 and a box of 36, with the drawn
            // width left at 30.
            if (g.width != body.width) {
                bodyX = (g.width - body.width) / 2;
                if (g.width > body.width)
                    box.width = g.width;
                else
                    decorWidth = g.width;
            }
        } else {
            // The other glyphs set the box width themselves, and the body is centred against it.
            decorWidth = g.width;
            bodyX = (g.width - body.width) / 2;
            box.width = g.width;
        }
    } else if (IsFramed()) {
        // The tight frame has no side margin. With a thickness of 1, a margin of 3 and a gap of 2,
        // a plain frame adds 10 to the width and 4 each to height and depth, and the body starts 5
        // from the left.
        const int32_t margin = m_keywordId == KEYWORD_FBOX ? CurrentFontParam(state, FONT_PARAM_SPACE) : 0;
        const int32_t gap = CurrentFontParam(state, FONT_PARAM_DESCENT);
        box.width += 4 * theta + 2 * margin;
        box.height += gap + 2 * theta;
        box.depth += gap + 2 * theta;
        bodyX = margin + 2 * theta;
        decorWidth = box.width;
    } else if (m_keywordId == KEYWORD_NEG) {
        // Draw passes the same two units, so the measured and the drawn mark agree.
        const char16_t units[2] = {0, m_negatedChar};
        device->MeasureWideText(box, state.GetView(), state.GetCurrentFont(), units, 2, 0, &body);
    }
    // These values are stored for every kind of decoration; a negation leaves both at 0.
    record->Set(BODY_X, bodyX);
    record->Set(DECOR_WIDTH, decorWidth);
    // The frame switched to the font of its text body, so the font for the object's own mode is
    // selected again.
    if (IsFramed())
        SelectMathFont(this, state, GetMode(), false);
    return box;
}

void CDecor::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    const LayoutKey key = state.GetView();
    const CStructureBox* record = FindStructureBox(*this, key);
    COutputDevice* device = state.GetOutputDevice();
    // Without a layout for this view nothing is drawn and the position does not move.
    if (!record || !device || !m_body)
        return;
    const DevicePoint origin = position;
    const CBox box = GetCachedBox(key);
    const CBox body = m_body->GetCachedBox(key);
    const int32_t bodyX = record->Get(BODY_X);
    if (IsFramed())
        SelectMathFont(this, state, GetChildStyle(GetMode()), true);
    else
        state.SelectTagFont();
    const FontHandle font = state.GetCurrentFont();
    const int32_t theta = CurrentFontParam(state, FONT_PARAM_RULE_THICKNESS);
    if (const char16_t glyph = DecorGlyph(m_keywordId)) {
        // This is half of the strip Layout added beside the body. With a strip of 8 and a
        // thickness of 1, the glyph's middle lies 4 beyond the body's edge, and the half height
        // passed on is 3, which is half of the glyph's 6.
        const int32_t half = (box.depth + box.height - body.depth - body.height) / 2;
        // A negative shift means that the glyph is narrower than the body, so the glyph is moved
        // right instead: -3 draws it 3 further in.
        const DevicePoint at{origin.x + (bodyX < 0 ? -bodyX : 0),
                             m_above ? origin.y + box.height - half : origin.y + half - box.depth};
        device->DrawText(key, font, &glyph, 1, at, half - theta, record->Get(DECOR_WIDTH));
    } else if (IsFramed()) {
        const int32_t g = (box.depth + box.height) / 2 - theta;
        // Starting one thickness in and being two thicknesses narrower than the box leaves one
        // thickness free on each side.
        device->DrawRule(key, font, {origin.x + theta, origin.y + 2 * theta + g - box.depth}, g, box.width - 2 * theta,
                         0, false);
    } else if (m_keywordId == KEYWORD_NEG) {
        const char16_t units[2] = {0, m_negatedChar};
        const int placement = COutputDevice::GetCombiningClass(m_negatedChar);
        // The mark is placed by its combining class: from the body's height for a mark above, from
        // its depth for one below, and from 0 for the classes not named here.
        const int32_t centre = placement == COutputDevice::COMBINING_ABOVE || placement == 3 ? body.height
                               : placement == COutputDevice::COMBINING_BELOW                 ? body.depth
                                                                                             : 0;
        device->DrawText(key, font, units, 2, origin, centre, body.width);
    }
    // The body moves right for a positive shift alone, since a negative one has already moved the
    // glyph.
    DrawPart(*m_body, state, origin, bodyX > 0 ? bodyX : 0, 0);
    if (IsFramed())
        SelectMathFont(this, state, GetMode(), false);
    position.x = origin.x + box.width;
}

std::unique_ptr<CCommandMessage> CDecor::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    auto message = std::make_unique<CCommandMessage>(CMD_DECOR_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    message->SetUnsigned(1, m_keywordId);
    message->SetUnsigned(2, m_above);
    return message;
}

bool CDecor::FillMessageValues(CCommandMessage& message) {
    // Values already present are kept. As the body is offered a command first, a decoration nested
    // inside can fill the message and this one then leaves it alone.
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_DECOR);
    message.SetUnsigned(1, m_keywordId);
    message.SetUnsigned(2, m_above);
    return true;
}

int CDecor::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t, CEditContext& context) {
    // A nonzero answer from the body ends the handling here.
    if (const int answer = ForwardToChildAt(*this, message, mode, path, context))
        return answer;
    return HandleOwnCommand(message, mode, context);
}

int CDecor::HandleOwnCommand(CCommandMessage& message, int mode, CEditContext& context) {
    const int code = message.GetCode();
    switch (code) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT:
        // An empty decoration declines, which leaves the deletion to the caller.
        if (IsEmpty())
            return 0;
        if (mode == 3)
            return EDIT_HANDLED;
        // Deleting into the decoration from the matching side removes the decoration but not its
        // content: the body list is handed over through the context.
        if ((mode == 1 && code == CMD_DELETE_RIGHT) || (mode == 2 && code == CMD_DELETE_LEFT)) {
            InvalidateLayout(nullptr, 0, false);
            return HandOverList(m_body, m_body->GetKind(), mode, context);
        }
        return 0;
    case CMD_INSERT_OBJECT:
        return mode == 3 && (context.pendingFlags & PENDING_MARK) ? EDIT_HANDLED : 0;
    case CMD_DECORATE: {
        unsigned id = 0;
        unsigned above = 0;
        if ((mode != 1 && mode != 2) || !HasObjectSelector(message, SELECT_DECOR) || !message.GetUnsigned(1, id) ||
            !message.GetUnsigned(2, above))
            return 0;
        // The same keyword on the same side is no change, so neither the change mark is set nor
        // the layout dropped.
        if (id == m_keywordId && (above == 1) == (m_above != 0))
            return 0;
        m_keywordId = static_cast<uint16_t>(id);
        m_above = above == 1 ? 1 : 0;
        // The list's kind is derived from the keyword, so it is converted after the new id is
        // stored.
        m_body = WithKind(std::move(m_body), BodyKind(m_keywordId));
        context.changed = 1;
        InvalidateLayout(nullptr, 0, true);
        return EDIT_HANDLED;
    }
    case CMD_PROPERTIES:
        return mode == 2 || (mode == 3 && IsEmpty()) ? DispatchProperties(*this, AppServicesOf(context.paragraph)) : 0;
    case CMD_MODIFY_OBJECT:
        if (mode == 1 || mode == 2)
            FillMessageValues(message);
        // The answer is 0 even after filling the message, so the caller does not take the command
        // as handled.
        return 0;
    default:
        return 0;
    }
}
