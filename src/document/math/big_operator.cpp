/*
 * Implements a big operator of a formula, such as an integral: one symbol with optional subscript
 * and superscript lists, set beside it or above and below it. The symbol, the limits placement and
 * the size come from LaTeX, an object request or a decorate command, and decide the style, the
 * output and the layout. Layout stores the glyph's measures in the view's box record and Draw
 * reads them back, so a view must be laid out before it is drawn. Messages carry the three values
 * in slots 1 to 3.
 */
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
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

namespace {

// The values of the operator's box record.
enum : int {
    // Numbering starts at VALUE_OWN to keep clear of the values the base class holds in the same
    // record.
    GLYPH_HEIGHT = CScriptedObject::VALUE_OWN,
    GLYPH_DEPTH,
    GLYPH_WIDTH,
    GLYPH_X,
};

// GetChildStyle maps odd style numbers to plain styles and even ones to cramped styles.
bool IsOdd(int style) {
    return (style & 1) != 0;
}

} // namespace

// The symbol is cut to 16 bits because it is measured and drawn as a single char16_t; 0x1222B
// would become 0x222B.
COperator::COperator(unsigned symbol, int limitsPlacement, int size, uint16_t mode)
    : CScriptedObject(OPERATOR, mode), m_symbol(symbol & 0xFFFF), m_limitsPlacement(limitsPlacement), m_size(size) {}

COperator::COperator(const COperator& source, CTexParagraph* paragraph)
    : CScriptedObject(source, paragraph), m_symbol(source.m_symbol), m_limitsPlacement(source.m_limitsPlacement),
      m_size(source.m_size) {}

// Without a request the operator gets only its mode, as when ReadLatex is to fill in the rest. A
// request holds symbol, placement and size in values 1 to 3, the order the messages use.
std::unique_ptr<CDocObject> COperator::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<COperator>(mode);
    return std::make_unique<COperator>(request->values[1], static_cast<int>(request->values[2]),
                                       static_cast<int>(request->values[3]), mode);
}

// An explicit above-and-below setting wins for every symbol, integrals included. The automatic
// setting gives limits only in styles numbered below STYLE_TEXT, and the two integrals named here
// keep their scripts at the side.
bool COperator::UsesLimits() const {
    if (m_limitsPlacement == LIMITS_ABOVE_BELOW)
        return true;
    return m_limitsPlacement == LIMITS_AUTO && GetMathStyle(GetMode()) < STYLE_TEXT && m_symbol != SYMBOL_INTEGRAL &&
           m_symbol != SYMBOL_CONTOUR_INTEGRAL;
}

// STYLE_NONE becomes text style before the size is looked at, so the parity tests below work on a
// real style. When the size is neither text nor display, display and text styles pass through
// unchanged.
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
    // Content marked as text becomes math, because the operator's scripts are formulas even inside
    // text; other content bits are kept.
    const int content = style & MODE_CONTENT_MASK;
    return MakeMode(s, (content & MODE_TEXT) ? MODE_MATH : content);
}

std::unique_ptr<CDocObject> COperator::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<COperator>(*this, paragraph);
}

uint16_t COperator::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    const unsigned id = scanner.Token().m_commandId;
    m_symbol = BigOperatorSymbol(id) & 0xFFFF;
    // The comparisons rely on the order of the keyword ids: the plain operators come first, then
    // those of text size from KEYWORD_TEXTINT, then those of display size from KEYWORD_DISPLAYINT.
    // The highest bound must be tested first.
    m_size = id >= KEYWORD_DISPLAYINT ? OPERATOR_SIZE_DISPLAY
             : id >= KEYWORD_TEXTINT  ? OPERATOR_SIZE_TEXT
                                      : OPERATOR_SIZE_STYLE;
    // ReadScripts returns the placement it found or a negative value at the end of the list; in
    // that case the placement stays as it was, while symbol and size are already set.
    const int placement = ReadScripts(owner, scanner);
    if (placement < 0)
        return READ_LIST_END;
    m_limitsPlacement = placement;
    return READ_OK;
}

int COperator::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                          const CPositionPath* end) {
    // A range that lies within one of the scripts writes that part alone, without the operator's
    // keyword.
    if (int written = 0; WriteRangeInChild(*this, buffer, state, start, end, written))
        return written;
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, OperatorKeywordId(m_symbol, m_size));
    state.m_controlWordMark = 0;
    if (m_lists.HasAny()) {
        WriteScripts(buffer, state, m_limitsPlacement);
    } else {
        // With no script after it, the keyword needs a blank, or a following letter would be read
        // as part of its name: \int x, not \intx.
        EndKeywordWithBlank(buffer, state);
    }
    if (start && end)
        state.m_wrapTaggedRange = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

CBox COperator::Layout(CFormatState& state, CTexParagraph* paragraph) {
    auto* record = dynamic_cast<CStructureBox*>(FindBox(state.GetView()));
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return CBox();
    const uint16_t mode = GetMode();
    const uint16_t o = GetChildStyle(mode);
    state.SelectTagFont();
    const int32_t axis = CurrentFontParam(state, FONT_PARAM_AXIS_HEIGHT);

    CObjectList* sub = m_lists.GetSub();
    CObjectList* super = m_lists.GetSuper();
    if (sub)
        sub->Measure(0, state, o, nullptr, nullptr, paragraph);
    // The subscript of an integral tucks under its slant.
    const int32_t italic = m_symbol == SYMBOL_INTEGRAL ? CurrentFontParam(state, FONT_PARAM_SCRIPT_SPACE) : 0;
    if (super)
        super->Measure(0, state, o, nullptr, nullptr, paragraph);

    SelectMathFont(this, state, o, true);
    int32_t before = 0;
    int32_t after = 0;
    ComputeAtomSpacing(m_prevClass, ATOM_OP, m_nextClass, before, after, o, state);
    const bool asLimit = UsesLimits();

    CBox glyph;
    const char16_t symbol = static_cast<char16_t>(m_symbol);
    device->MeasureWideText(glyph, state.GetView(), state.GetCurrentFont(), &symbol, 1, 0, nullptr);
    record->Set(GLYPH_HEIGHT, glyph.height);
    record->Set(GLYPH_DEPTH, glyph.depth);
    record->Set(GLYPH_WIDTH, glyph.width);
    // The glyph is centred on the axis.
    const int32_t half = (glyph.height + glyph.depth) / 2;
    // With height 14, depth 2 and axis 3, half is 8, so the box reaches 11 above the baseline and
    // 5 below it, still 16 in all.
    CBox box{axis + half, half - axis, glyph.width};

    // The limits' clearances are the placement's; the extra space beyond them is the operator's, read as the
    // placement reads its parameters: in the font of the style, not in the operator's enlarged one.
    int32_t extra = 0;
    if (asLimit) {
        SelectMathFont(this, state, o, false);
        extra = CurrentFontParam(state, FONT_PARAM_LIMIT_EXTRA);
        SelectMathFont(this, state, o, true);
    }
    PlaceLists(asLimit, box, state, o, italic, *record, before);
    SelectMathFont(this, state, mode, false);
    // PlaceLists may have widened the box for the limits, and the glyph is then centred in it: a
    // glyph 20 wide in a box 30 wide with 4 before it starts at 4 + 5 = 9. Scripts at the side
    // leave it at the spacing before.
    record->Set(GLYPH_X, before + (asLimit && box.width != glyph.width ? (box.width - glyph.width) / 2 : 0));
    // The atom spacing is added only now; earlier it would count as width of the limits and push
    // the glyph off centre.
    box.width += before + after;
    box.height += extra;
    box.depth += extra;
    return box;
}

void COperator::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    const LayoutKey key = state.GetView();
    const CStructureBox* record = FindStructureBox(*this, key);
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return;
    const DevicePoint origin = position;
    // The glyph stands on the axis it was measured on: that of the style's font, not of the enlarged glyph's.
    SelectMathFont(this, state, GetChildStyle(GetMode()), false);
    const int32_t axis = CurrentFontParam(state, FONT_PARAM_AXIS_HEIGHT);
    SelectMathFont(this, state, GetChildStyle(GetMode()), true);
    const char16_t symbol = static_cast<char16_t>(m_symbol);
    // The height passed is half the glyph's total, as in Layout, which centres the glyph on the
    // axis.
    device->DrawText(key, state.GetCurrentFont(), &symbol, 1, {origin.x + record->Get(GLYPH_X), origin.y + axis},
                     (record->Get(GLYPH_HEIGHT) + record->Get(GLYPH_DEPTH)) / 2, record->Get(GLYPH_WIDTH));
    DrawLists(state, origin, *record);
    SelectMathFont(this, state, GetMode(), false);
    // The step is the whole cached width, so that what follows clears the scripts and spacing as
    // well as the glyph.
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

// Values are filled in only while slots 0 and 1 are both empty, so a message that already
// describes an object is left alone.
bool COperator::FillMessageValues(CCommandMessage& message) {
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_OPERATOR);
    message.SetUnsigned(1, m_symbol);
    message.SetUnsigned(2, static_cast<unsigned>(m_limitsPlacement));
    message.SetUnsigned(3, static_cast<unsigned>(m_size));
    return true;
}

int COperator::HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context) {
    switch (message.GetCode()) {
    case CMD_DECORATE: {
        unsigned symbol = 0;
        if (mode != 2 || !HasObjectSelector(message, SELECT_OPERATOR) || !message.GetUnsigned(1, symbol))
            return 0;
        // The present values serve as defaults, since the reads of slots 2 and 3 are not checked.
        // The change flag is set only when a value really differs, so repeating a command is
        // handled without marking a change.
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
    case CMD_PROPERTIES:
        return mode == 2 ? DispatchProperties(*this, AppServicesOf(context.paragraph)) : 0;
    case CMD_MODIFY_OBJECT:
        // The values are filled in whatever the mode, but only mode 3 reports the command as
        // handled.
        FillMessageValues(message);
        return mode == 3 ? EDIT_HANDLED : 0;
    default:
        return HandleScriptCommand(message, mode, path, context);
    }
}
