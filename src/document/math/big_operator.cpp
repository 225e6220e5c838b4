#include "document/math/big_operator.h"

#include "document/math/script_arguments.h"
#include "document/math/script_placement.h"
#include "document/math/structure_box.h"
#include "document/math/structure_editing.h"
#include "document/objects/atom_spacing.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/math_font.h"
#include "document/objects/math_symbol_codes.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/output_device.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

namespace {

enum : unsigned { KEYWORD_LIMITS = 63165, KEYWORD_NO_LIMITS = 63166 };

// The values of the operator's box record.
enum : int { GLYPH_HEIGHT, GLYPH_DEPTH, GLYPH_WIDTH, SUB_X, SUB_RAISE, SUP_X, SUP_RAISE, GLYPH_X };

bool IsOdd(int style) {
    return (style & 1) != 0;
}

} // namespace

COperator::COperator(unsigned symbol, int limitsPlacement, int size, uint16_t mode)
    : CDocObject(OPERATOR, mode), m_symbol(symbol & 0xFFFF), m_limitsPlacement(limitsPlacement), m_size(size) {}

COperator::COperator(const COperator& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_lists(source.m_lists, paragraph), m_symbol(source.m_symbol),
      m_limitsPlacement(source.m_limitsPlacement), m_size(source.m_size), m_prevClass(source.m_prevClass),
      m_nextClass(source.m_nextClass) {}

std::unique_ptr<CDocObject> COperator::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<COperator>(mode);
    return std::make_unique<COperator>(request->values[1], static_cast<int>(request->values[2]),
                                       static_cast<int>(request->values[3]), mode);
}

bool COperator::UsesLimits() const {
    if (m_limitsPlacement == LIMITS_ABOVE_BELOW)
        return true;
    return m_limitsPlacement == LIMITS_AUTO && GetMathStyle(GetMode()) < STYLE_TEXT &&
           m_symbol != SYMBOL_INTEGRAL && m_symbol != SYMBOL_CONTOUR_INTEGRAL;
}

CCachedBox* COperator::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CStructureBox>(key);
}

uint16_t COperator::GetChildStyle(uint16_t style) {
    // Scripts of a big operator are set as from text style; the size setting fixes display or text size.
    int s = GetMathStyle(style);
    if (s >= STYLE_SCRIPT)
        s = IsOdd(s) ? STYLE_TEXT : STYLE_TEXT_CRAMPED;
    else if (s == STYLE_NONE)
        s = STYLE_TEXT;
    if (m_size == OPERATOR_SIZE_TEXT)
        s = IsOdd(s) ? STYLE_TEXT : STYLE_TEXT_CRAMPED;
    else if (m_size == OPERATOR_SIZE_DISPLAY)
        s = IsOdd(s) ? STYLE_DISPLAY : STYLE_DISPLAY_CRAMPED;
    const int content = style & MODE_CONTENT_MASK;
    return MakeMode(s, (content & MODE_TEXT) ? MODE_MATH : content);
}

bool COperator::AbsorbScripts(CDocObject& script, CTexParagraph* paragraph) {
    return m_lists.TakeScriptsOf(*this, script, paragraph, nullptr);
}

int COperator::MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag,
                         std::unique_ptr<CPositionPath>* joinPath) {
    if (flag != 0 || !m_lists.TakeScriptsOf(*this, other, paragraph, joinPath))
        return 0;
    InvalidateLayout(nullptr, 0, false);
    return 1;
}

int COperator::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    return m_lists.GetNestingDepth(start, end);
}

std::unique_ptr<CDocObject> COperator::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<COperator>(*this, paragraph);
}

DevicePoint COperator::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    const CStructureBox* record = FindStructureBox(*this, state.GetView());
    return StructurePositionOffset(*this, state, from, to, [record](int index) {
        if (!record)
            return DevicePoint();
        return index == CScriptLists::INDEX_SUB ? DevicePoint{record->Get(SUB_X), record->Get(SUB_RAISE)}
                                                : DevicePoint{record->Get(SUP_X), record->Get(SUP_RAISE)};
    });
}

uint16_t COperator::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    const unsigned id = scanner.Token().m_commandId;
    m_symbol = BigOperatorSymbol(id) & 0xFFFF;
    m_size = id >= KEYWORD_FIRST_DISPLAY_OPERATOR ? OPERATOR_SIZE_DISPLAY
             : id >= KEYWORD_FIRST_TEXT_OPERATOR  ? OPERATOR_SIZE_TEXT
                                                  : OPERATOR_SIZE_STYLE;
    m_lists.Slot(CScriptLists::INDEX_SUB).reset();
    m_lists.Slot(CScriptLists::INDEX_SUPER).reset();
    const int placement = ReadScriptArguments(owner, GetMode(), m_lists.Slot(CScriptLists::INDEX_SUB),
                                              m_lists.Slot(CScriptLists::INDEX_SUPER), scanner);
    if (placement < 0)
        return READ_LIST_END;
    m_limitsPlacement = placement;
    return READ_OK;
}

int COperator::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                          const CPositionPath* end) {
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChildAt(start->GetIndex());
        return child ? child->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper()) : 0;
    }
    const uint32_t before = buffer.GetLength();
    TexWriteChar(buffer, OperatorKeywordId(m_symbol, m_size));
    state.m_controlWordMark = 0;
    if (m_lists.HasAny()) {
        if (m_limitsPlacement == LIMITS_ABOVE_BELOW)
            TexWriteChar(buffer, KEYWORD_LIMITS);
        else if (m_limitsPlacement == LIMITS_AT_SIDE)
            TexWriteChar(buffer, KEYWORD_NO_LIMITS);
        m_lists.WriteScripts(buffer, state);
    } else {
        buffer.AppendByte(' ');
        // The blank ends the control word: what follows must not take it for a space of its own.
        state.m_controlWordMark = 1;
    }
    if (start && end)
        state.m_wrapTaggedRange = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

void COperator::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState,
                        CTexParagraph* paragraph) {
    CCachedBox* record = GetOrCreateBox(state.GetView());
    if (!record)
        return;
    const int32_t prevClass = result ? result->prevClass : ATOM_OPEN;
    const int32_t nextClass = result ? result->nextClass : ATOM_CLOSE;
    const bool same = style == GetMode() && prevClass == m_prevClass && nextClass == m_nextClass;
    if (!ReuseLayout(*record, same, lineState)) {
        SetMode(style);
        CBox box;
        Layout(state, box, prevClass, nextClass, paragraph);
        StoreLayout(*record, box, lineState);
    }
    if (result)
        result->Set(*record->GetBox(), 0, ATOM_OP, false);
}

void COperator::Layout(CFormatState& state, CBox& box, int32_t prevClass, int32_t nextClass,
                       CTexParagraph* paragraph) {
    auto* record = dynamic_cast<CStructureBox*>(FindBox(state.GetView()));
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return;
    m_prevClass = prevClass;
    m_nextClass = nextClass;
    const uint16_t mode = GetMode();
    const uint16_t o = GetChildStyle(mode);
    state.SelectTagFont();
    const int32_t axis = CurrentFontParam(state, FONT_PARAM_AXIS_HEIGHT);

    CObjectList* sub = m_lists.GetSub();
    CObjectList* super = m_lists.GetSuper();
    int32_t italic = 0;
    int32_t subHeight = 0;
    if (sub) {
        sub->Measure(0, state, o, nullptr, nullptr, paragraph);
        subHeight = sub->GetCachedBox(state.GetView()).height;
    }
    // The subscript of an integral tucks under its slant.
    if (m_symbol == SYMBOL_INTEGRAL)
        italic = CurrentFontParam(state, FONT_PARAM_SCRIPT_SPACE);
    if (super)
        super->Measure(0, state, o, nullptr, nullptr, paragraph);

    SelectMathFont(this, state, o, true);
    int32_t before = 0;
    int32_t after = 0;
    ComputeAtomSpacing(prevClass, ATOM_OP, nextClass, before, after, o, state);
    const bool asLimit = UsesLimits();

    CBox glyph;
    const char16_t symbol = static_cast<char16_t>(m_symbol);
    device->MeasureWideText(glyph, state.GetView(), state.GetCurrentFont(), &symbol, 1, 0, nullptr);
    record->Set(GLYPH_HEIGHT, glyph.height);
    record->Set(GLYPH_DEPTH, glyph.depth);
    record->Set(GLYPH_WIDTH, glyph.width);
    // The glyph is centred on the axis.
    const int32_t half = (glyph.height + glyph.depth) / 2;
    box = {axis + half, half - axis, glyph.width};

    int32_t extra = 0;
    if (asLimit) {
        extra = CurrentFontParam(state, FONT_PARAM_LIMIT_EXTRA);
        if (sub)
            box.depth += std::max(CurrentFontParam(state, FONT_PARAM_LOWER_LIMIT_GAP),
                                  CurrentFontParam(state, FONT_PARAM_LOWER_LIMIT_DROP) - subHeight);
        if (super)
            box.height += std::max(CurrentFontParam(state, FONT_PARAM_UPPER_LIMIT_GAP),
                                   CurrentFontParam(state, FONT_PARAM_UPPER_LIMIT_RISE) - subHeight);
    }
    DevicePoint subOffset;
    DevicePoint supOffset;
    if (sub && super)
        PlaceScriptPair(asLimit, box, *sub, *super, state, o, italic, subOffset, supOffset, false);
    else if (sub)
        PlaceLowerPart(subOffset, asLimit, box, *sub, state, o, italic, false);
    else if (super)
        PlaceUpperPart(supOffset, asLimit, box, *super, state, o, false);
    SelectMathFont(this, state, mode, false);

    record->Set(SUB_X, subOffset.x + before);
    record->Set(SUB_RAISE, subOffset.y);
    record->Set(SUP_X, supOffset.x + before);
    record->Set(SUP_RAISE, supOffset.y);
    record->Set(GLYPH_X, before + (asLimit && box.width != glyph.width ? (box.width - glyph.width) / 2 : 0));
    box.width += before + after;
    box.height += extra;
    box.depth += extra;
}

void COperator::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    const LayoutKey key = state.GetView();
    const CStructureBox* record = FindStructureBox(*this, key);
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return;
    const DevicePoint origin = position;
    SelectMathFont(this, state, GetChildStyle(GetMode()), true);
    const int32_t axis = CurrentFontParam(state, FONT_PARAM_AXIS_HEIGHT);
    const char16_t symbol = static_cast<char16_t>(m_symbol);
    device->DrawText(key, state.GetCurrentFont(), &symbol, 1, {origin.x + record->Get(GLYPH_X), origin.y + axis},
                     (record->Get(GLYPH_HEIGHT) + record->Get(GLYPH_DEPTH)) / 2, record->Get(GLYPH_WIDTH));
    auto drawList = [&](CObjectList* list, int32_t x, int32_t raise) {
        if (!list)
            return;
        DevicePoint at{origin.x + x, origin.y + raise};
        int32_t skip = 0;
        int32_t remaining = list->GetCachedWidth(key);
        list->Draw(state, at, nullptr, skip, remaining);
    };
    drawList(m_lists.GetSub(), record->Get(SUB_X), record->Get(SUB_RAISE));
    drawList(m_lists.GetSuper(), record->Get(SUP_X), record->Get(SUP_RAISE));
    SelectMathFont(this, state, GetMode(), false);
    position.x = origin.x + GetCachedWidth(key);
}

std::unique_ptr<CCommandMessage> COperator::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    auto message = std::make_unique<CCommandMessage>(CMD_OPERATOR_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    message->SetUnsigned(1, m_symbol);
    message->SetUnsigned(2, static_cast<unsigned>(m_limitsPlacement));
    message->SetUnsigned(3, static_cast<unsigned>(m_size));
    return message;
}

bool COperator::FillMessageValues(CCommandMessage& message) {
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY ||
        message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_OPERATOR);
    message.SetUnsigned(1, m_symbol);
    message.SetUnsigned(2, static_cast<unsigned>(m_limitsPlacement));
    message.SetUnsigned(3, static_cast<unsigned>(m_size));
    return true;
}

int COperator::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t,
                             CEditContext& context) {
    if (mode == 3 && path && path->GetDeeper()) {
        if (CObjectList* list = m_lists.Get(path->GetIndex())) {
            const int answer = list->HandleCommand(message, 3, path->GetDeeper(), list->GetMode(), context);
            if (answer != 0) {
                if (context.changed)
                    InvalidateLayout(nullptr, 0, false);
                return answer;
            }
        }
    }
    const int answer = HandleOwnCommand(message, mode, path, context);
    if (context.changed)
        InvalidateLayout(nullptr, 0, false);
    return answer;
}

int COperator::HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context) {
    const uint16_t listMode = GetMode();
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT:
        return mode == 3 && path ? m_lists.DeleteEmptyListAt(*path, context) : 0;
    case CMD_INSERT_OBJECT:
        if (mode == 3)
            return (context.pendingFlags & PENDING_MARK) ? EDIT_HANDLED : 0;
        if (mode != 2)
            return 0;
        if (HasObjectSelector(message, SELECT_SUBSCRIPT))
            return m_lists.EnterList(*this, CScriptLists::INDEX_SUB, listMode, context);
        if (HasObjectSelector(message, SELECT_SUPERSCRIPT))
            return m_lists.EnterList(*this, CScriptLists::INDEX_SUPER, listMode, context);
        if (IsPrimeRequest(message) && !(context.pendingFlags & PENDING_TEXT))
            return m_lists.AppendPrime(listMode, context);
        return 0;
    case CMD_DECORATE: {
        unsigned symbol = 0;
        if (mode != 2 || !HasObjectSelector(message, SELECT_OPERATOR) || !message.GetUnsigned(1, symbol))
            return 0;
        unsigned placement = static_cast<unsigned>(m_limitsPlacement);
        unsigned size = static_cast<unsigned>(m_size);
        message.GetUnsigned(2, placement);
        message.GetUnsigned(3, size);
        if ((symbol & 0xFFFF) != m_symbol || static_cast<int>(placement) != m_limitsPlacement ||
            static_cast<int>(size) != m_size)
            context.changed = 1;
        m_symbol = symbol & 0xFFFF;
        m_limitsPlacement = static_cast<int32_t>(placement);
        m_size = static_cast<int32_t>(size);
        return EDIT_HANDLED;
    }
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        return mode == 3 && path ? m_lists.MoveToOtherList(*path, listMode, context) : 0;
    case CMD_PROPERTIES:
        return mode == 2 ? DispatchProperties(*this) : 0;
    case CMD_MODIFY_OBJECT:
        FillMessageValues(message);
        return mode == 3 ? EDIT_HANDLED : 0;
    default:
        return 0;
    }
}
