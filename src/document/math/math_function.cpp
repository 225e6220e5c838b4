/*
 * Implements a named math operator such as sin or lim, with scripts beside it or above and below
 * it. The keyword id drives everything: SetKeyword derives from it whether limits are allowed and
 * whether a following "h" or blank is taken, and the name comes from a string resource, the markup
 * or the keyword's own text. Layout stores the name's place and size in the view's record, and
 * Draw depends on that record. Editing enters through HandleOwnCommand; the properties message
 * carries name, keyword and placement in slots 1 to 3, and HandleDecorate takes them back from the
 * same slots.
 */
#include "document/math/math_function.h"

#include "document/math/script_arguments.h"
#include "document/math/script_placement.h"
#include "document/math/structure_box.h"
#include "document/math/structure_editing.h"
#include "document/objects/atom_spacing.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/prime_chars.h"
#include "document/objects/read_codes.h"
#include "document/objects/style_table.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>

namespace {

// The values of the function's box record.
enum : int { NAME_X = CScriptedObject::VALUE_OWN, NAME_HEIGHT, NAME_DEPTH, NAME_WIDTH };

constexpr char16_t LETTER_H = u'h';
constexpr char16_t BLANK = u' ';

// Gives the default for a keyword; HandleDecorate can set m_limitsAllowed differently afterwards.
// The KEYWORD_VAR forms are not listed, so ReadLatex reads no scripts for them.
bool AllowsLimits(unsigned id) {
    switch (id) {
    case KEYWORD_DET:
    case KEYWORD_GCD:
    case KEYWORD_INF:
    case KEYWORD_INJLIM:
    case KEYWORD_LIM:
    case KEYWORD_LIMINF:
    case KEYWORD_LIMSUP:
    case KEYWORD_MAX:
    case KEYWORD_MIN:
    case KEYWORD_PR:
    case KEYWORD_PROJLIM:
    case KEYWORD_SUP:
    case KEYWORD_LIMFUNC:
        return true;
    default:
        return false;
    }
}

// cos, cot, sin and tan, which an "h" typed next turns into their hyperbolic forms.
bool TakesH(unsigned id) {
    return id == KEYWORD_COS || id == KEYWORD_COT || id == KEYWORD_SIN || id == KEYWORD_TAN;
}

// The string resource that holds a name, 0 for names that are the keyword's own text.
unsigned NameResource(unsigned id) {
    switch (id) {
    case KEYWORD_INJLIM:
        return 4092;
    case KEYWORD_LIMINF:
        return 4093;
    case KEYWORD_LIMSUP:
        return 4094;
    case KEYWORD_PROJLIM:
        return 4095;
    case KEYWORD_VARINJLIM:
    case KEYWORD_VARLIMINF:
    case KEYWORD_VARLIMSUP:
    case KEYWORD_VARPROJLIM:
        // The four forms share one name text and are told apart by NameDecoration and by the side
        // on which the decoration is drawn.
        return 4096;
    default:
        return 0;
    }
}

// The decoration drawn with the name (over it for KEYWORD_VARLIMSUP, under it for the others); 0 for none.
char16_t NameDecoration(unsigned id) {
    switch (id) {
    case KEYWORD_VARINJLIM:
        return 57499;
    case KEYWORD_VARLIMINF:
    case KEYWORD_VARLIMSUP:
        return 57497;
    case KEYWORD_VARPROJLIM:
        return 57498;
    default:
        return 0;
    }
}

// The units of a markup text read as a name: letters only, or with `mixed` characters of every class.
void ScanName(CUniText& name, const char* markup, int length, CStyleTable* styles, const CResourceCatalog* keywords,
              bool mixed) {
    // A negative length is raised to 0 first, because the cast would turn -1 into 4294967295 and
    // send the scanner far past the text.
    CTextScanner scanner(markup, static_cast<uint32_t>(std::max(length, 0)), styles, keywords);
    scanner.SetMathState(CTextScanner::MATH_INLINE);
    name.FromScanner(scanner, mixed);
}

} // namespace

CFunction::CFunction(unsigned keywordId, uint16_t mode) : CScriptedObject(FUNCTION, mode) {
    SetKeyword(keywordId);
}

// The delegated constructor sets the keyword first, since SetNameFrom chooses the source of the
// name by it. The name object is replaced before it is filled so that it has the right input mode
// and catalogue.
CFunction::CFunction(uint16_t mode, const char* nameMarkup, int length, unsigned keywordId, int placement,
                     CStyleTable* styles, const CResourceCatalog* keywords, bool decomposed)
    : CFunction(keywordId, mode) {
    m_name = CUniText(decomposed, keywords);
    SetNameFrom(nameMarkup, length, styles, keywords);
    m_placement = placement;
}

// Copies the two derived flags instead of calling SetKeyword: HandleDecorate may have changed the
// limits and typing may have used up m_absorbSpace, and deriving them again would undo that.
CFunction::CFunction(const CFunction& source, CTexParagraph* paragraph)
    : CScriptedObject(source, paragraph), m_name(source.m_name), m_limitsAllowed(source.m_limitsAllowed),
      m_placement(source.m_placement), m_keywordId(source.m_keywordId), m_absorbSpace(source.m_absorbSpace) {}

// Without a request the result is an unnamed KEYWORD_FUNC. With one, values[2] is the keyword and
// values[3] the limits placement.
std::unique_ptr<CDocObject> CFunction::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<CFunction>(KEYWORD_FUNC, mode);
    const unsigned id = request->values[2];
    // Tested on the full unsigned value, before SetKeyword narrows it to 16 bits and a large id
    // could pass for a valid one.
    if (id < KEYWORD_ARCCOS || id > KEYWORD_UNIT)
        return nullptr;
    CAppServices* app = AppServicesOf(request->owner);
    return std::make_unique<CFunction>(mode, request->name.data(), static_cast<int>(request->name.size()), id,
                                       static_cast<int>(request->values[3]), nullptr, KeywordCatalogOf(app),
                                       DbcsInputOf(app));
}

// Overwrites both derived flags, so a caller that wants other values has to set them after this
// call, as HandleDecorate does.
void CFunction::SetKeyword(unsigned keywordId) {
    m_keywordId = static_cast<uint16_t>(keywordId);
    m_limitsAllowed = AllowsLimits(keywordId) ? 1 : 0;
    m_absorbSpace = TakesH(keywordId) ? 1 : 0;
}

// For a keyword with a string resource the markup is ignored. Otherwise KEYWORD_UNIT and the
// non-generic names accept characters of every class, and the remaining generic names accept
// letters only.
void CFunction::SetNameFrom(const char* markup, int length, CStyleTable* styles, const CResourceCatalog* keywords) {
    if (const unsigned resource = NameResource(m_keywordId)) {
        m_name.FromCharString(ResString(ResourcesOf(styles), resource));
        return;
    }
    ScanName(m_name, markup, length, styles, keywords, m_keywordId == KEYWORD_UNIT || !IsGeneric());
}

// An explicit placement wins in every style. LIMITS_AUTO puts the scripts above and below only in
// the styles ordered before STYLE_TEXT, so the same function can change its look with its
// surroundings.
bool CFunction::UsesLimits() const {
    return m_placement == LIMITS_ABOVE_BELOW || (m_placement != LIMITS_AT_SIDE && GetMathStyle(GetMode()) < STYLE_TEXT);
}

int CFunction::WriteNameText(const CResourceCatalog* keywords, CByteBuffer& buffer) const {
    return m_name.WriteTeXAll(keywords, buffer, nullptr, 0);
}

std::unique_ptr<CDocObject> CFunction::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CFunction>(*this, paragraph);
}

// Expects the function's keyword to be the scanner's current token. The name is taken from a group
// or the next token for generic functions, from a resource, or from the keyword's text; scripts
// are read last, and only if limits are allowed.
uint16_t CFunction::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    const CTextToken& token = scanner.Token();
    m_name = CUniText(DbcsInputOf(AppServicesOf(owner)), scanner.GetKeywordCatalog());
    // The token is a reference into the scanner, so the id has to be taken before NextToken moves
    // on.
    SetKeyword(token.m_commandId);
    if (IsGeneric()) {
        CCharString group;
        if (TakeScannerGroup(scanner, Blanks::NONE, group)) {
            // The group's text is read by a scanner of its own, so the name cannot run past the
            // closing brace.
            ScanName(m_name, group.GetString(), group.GetLength(), scanner.GetStyleTable(), scanner.GetKeywordCatalog(),
                     m_keywordId == KEYWORD_UNIT);
            scanner.Token().m_consumed = 1;
        } else {
            const uint16_t kind = scanner.NextToken();
            if (kind != TOKEN_WORD && kind != TOKEN_CHAR) {
                // A generic name without its text cannot stand; what follows is read on its own.
                return READ_DISCARD;
            }
            m_name.FromScanner(scanner, false);
        }
    } else if (const unsigned resource = NameResource(m_keywordId)) {
        m_name.FromCharString(ResString(ResourcesOf(scanner.GetStyleTable()), resource));
    } else {
        // The token's length may exceed what m_text holds, so it is capped before the copy.
        m_name.FromCharString(CCharString(token.m_text, std::min<int>(token.m_textLength, CTextToken::MAX_TEXT)));
    }
    m_placement = LIMITS_AUTO;
    // Scripts after a function without limits stay in the scanner for whoever reads on.
    if (!m_limitsAllowed)
        return READ_OK;
    const int placement = ReadScripts(owner, scanner);
    if (placement < 0)
        return READ_LIST_END;
    // Without scripts the markup says nothing about placement, so the document's default is stored
    // for scripts added later.
    m_placement = m_lists.HasAny() ? placement : static_cast<int>(DefaultLimitsPlacement(SettingsOf(owner)));
    return READ_OK;
}

int CFunction::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                          const CPositionPath* end) {
    // A range that lies inside one of the scripts is written by that script alone, without the
    // function's keyword.
    if (int written = 0; WriteRangeInChild(*this, buffer, state, start, end, written))
        return written;
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, m_keywordId);
    state.m_controlWordMark = 0;
    const bool scripts = m_limitsAllowed && m_lists.HasAny();
    if (IsGeneric()) {
        buffer.AppendByte('{');
        WriteNameText(state.m_keywords, buffer);
        buffer.AppendByte('}');
    } else if (!scripts) {
        // A bare keyword needs a blank to end it, or a following letter would join it: "\sin" and
        // "x" would become "\sinx". A brace group or scripts end it by themselves.
        EndKeywordWithBlank(buffer, state);
    }
    if (scripts)
        WriteScripts(buffer, state, m_placement);
    if (start && end)
        state.m_wrapTaggedRange = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

// Measures the name, adds the decoration, then the scripts, then the spacing towards the
// neighbours. The record must already exist for the view; without it or a device the result is an
// empty box.
CBox CFunction::Layout(CFormatState& state, CTexParagraph* paragraph) {
    auto* record = dynamic_cast<CStructureBox*>(FindBox(state.GetView()));
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return CBox();
    const LayoutKey key = state.GetView();
    const uint16_t mode = GetMode();
    SelectMathFont(this, state, mode, true);
    int32_t overhang = 0;
    const CBox name =
        device->MeasureRun(key, state.GetCurrentFont(), m_name.GetUnits(), m_name.GetUnitCount(), 0, overhang);
    CBox box = name;
    if (const char16_t glyph = NameDecoration(m_keywordId)) {
        CBox g;
        device->MeasureWideText(g, key, state.GetCurrentFont(), &glyph, 1, 0, &name);
        // Leaves one rule thickness between name and glyph and one beyond the glyph: a glyph of
        // height 3 and depth 1 with a thickness of 1 adds 6.
        const int32_t grow = g.height + g.depth + 2 * CurrentFontParam(state, FONT_PARAM_RULE_THICKNESS);
        (m_keywordId == KEYWORD_VARLIMSUP ? box.height : box.depth) += grow;
    }
    // These are the name's own measures, without the decoration, because Draw places the glyph
    // from the name's edge.
    record->Set(NAME_HEIGHT, name.height);
    record->Set(NAME_DEPTH, name.depth);
    record->Set(NAME_WIDTH, name.width);
    int32_t before = 0;
    int32_t after = 0;
    ComputeAtomSpacing(m_prevClass, ATOM_OP, m_nextClass, before, after, mode, state);
    // Kept because PlaceLists can widen the box, and the name is centred by the difference.
    const int32_t nameWidth = box.width;
    int32_t nameX = 0;
    CObjectList* sub = m_lists.GetSub();
    CObjectList* super = m_lists.GetSuper();
    if (m_limitsAllowed && m_lists.HasAny()) {
        if (sub)
            sub->Measure(0, state, mode, nullptr, nullptr, paragraph);
        if (super)
            super->Measure(0, state, mode, nullptr, nullptr, paragraph);
        // Measuring the scripts may leave another font selected, and the parameters read below
        // come from the current font.
        SelectMathFont(this, state, mode, true);
        const bool asLimit = UsesLimits();
        const CBox subBox = sub ? sub->GetCachedBox(key) : CBox();
        const CBox superBox = super ? super->GetCachedBox(key) : CBox();
        if (asLimit) {
            // The limit keeps a fixed drop below the name unless its height leaves less than the
            // minimum gap. With a drop of 6 and a gap of 2, a height of 3 adds 3 and a height of 5
            // adds 2. The upper limit does the same with its depth.
            if (sub)
                box.depth += std::max(CurrentFontParam(state, FONT_PARAM_LOWER_LIMIT_DROP) - subBox.height,
                                      CurrentFontParam(state, FONT_PARAM_LOWER_LIMIT_GAP));
            if (super)
                box.height += std::max(CurrentFontParam(state, FONT_PARAM_UPPER_LIMIT_RISE) - superBox.depth,
                                       CurrentFontParam(state, FONT_PARAM_UPPER_LIMIT_GAP));
        }
        PlaceLists(asLimit, box, state, mode, 0, *record, before);
        // A limit wider than the name centres the name over it.
        if (asLimit && ((sub && subBox.width == box.width) || (super && superBox.width == box.width)))
            nameX = (box.width - nameWidth) / 2;
        // Added above and below whenever there are scripts, also when they stand at the side.
        const int32_t extra = CurrentFontParam(state, FONT_PARAM_LIMIT_EXTRA);
        box.height += extra;
        box.depth += extra;
    }
    // The spacing before the name is part of the stored offset, so Draw adds it to the origin and
    // nothing else. A name 20 wide in a box 50 wide with spacing 2 is stored at 15 + 2 = 17.
    record->Set(NAME_X, nameX + before);
    box.width += before + after;
    SelectMathFont(this, state, mode, false);
    return box;
}

// Needs the record that Layout filled for this view. Without it or a device nothing is drawn and
// the position does not move.
void CFunction::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    const LayoutKey key = state.GetView();
    const CStructureBox* record = FindStructureBox(*this, key);
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device)
        return;
    const DevicePoint origin = position;
    SelectMathFont(this, state, GetMode(), true);
    const FontHandle font = state.GetCurrentFont();
    const DevicePoint nameAt{origin.x + record->Get(NAME_X), origin.y};
    device->DrawRun(key, font, m_name.GetUnits(), m_name.GetUnitCount(), nameAt, 0);
    if (const char16_t glyph = NameDecoration(m_keywordId)) {
        const CBox name{record->Get(NAME_HEIGHT), record->Get(NAME_DEPTH), record->Get(NAME_WIDTH)};
        CBox g;
        // The glyph is measured again at the recorded name width, as its size is not kept in the
        // record.
        device->MeasureWideText(g, key, font, &glyph, 1, 0, &name);
        const int32_t theta = CurrentFontParam(state, FONT_PARAM_RULE_THICKNESS);
        // The glyph is placed by its middle, and y grows upward: with a name height of 7, a
        // thickness of 1 and a glyph 4 tall, the middle lies at 7 + 1 + 2 = 10.
        const int32_t half = (g.height + g.depth) / 2;
        // The glyph stands one rule thickness clear of the name.
        const int32_t y = m_keywordId == KEYWORD_VARLIMSUP ? name.height + theta + half : -(name.depth + theta + half);
        device->DrawText(key, font, &glyph, 1, {nameAt.x, origin.y + y}, half, name.width);
    }
    // The scripts start from the origin, not from the name, since the offset of the name does not
    // apply to them.
    if (m_limitsAllowed)
        DrawLists(state, origin, *record);
    SelectMathFont(this, state, GetMode(), false);
    position.x = origin.x + GetCachedWidth(key);
}

std::unique_ptr<CCommandMessage> CFunction::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    auto message = std::make_unique<CCommandMessage>(CMD_FUNCTION_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    CByteBuffer name;
    // No writer hands a catalogue here: the name's own is the one it was read or made with.
    WriteNameText(m_name.GetKeywordCatalog(), name);
    message->SetBytes(1, name.GetData(), static_cast<int>(name.GetLength()));
    message->SetUnsigned(2, m_keywordId);
    // Slot 3 is filled only when limits are allowed. HandleDecorate reads a missing slot 3 as a
    // function without limits and removes its scripts, so the slot must not be left out by
    // mistake.
    if (m_limitsAllowed)
        message->SetUnsigned(3, static_cast<unsigned>(m_placement));
    return message;
}

// Fills only a message whose first two slots are empty, so values already given are not
// overwritten. The whole message is replaced and its code put back. Slot 0 becomes
// SELECT_FUNCTION, the selector that HandleOwnCommand asks for with CMD_DECORATE.
bool CFunction::FillMessageValues(CCommandMessage& message) {
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    std::unique_ptr<CCommandMessage> values = BuildPropertiesMessage(nullptr, nullptr);
    values->SetUnsigned(0, SELECT_FUNCTION);
    const int code = message.GetCode();
    message = *values;
    message.SetCode(code);
    return true;
}

// Returns 0 for a command it does not take. The function's own decorate, properties and insert
// steps act in mode 2; mode 3 makes no change to the function in the branches shown here, though
// CMD_MODIFY_OBJECT fills the message in either mode.
int CFunction::HandleOwnCommand(CCommandMessage& message, int mode, CPositionPath* path, CEditContext& context) {
    const int code = message.GetCode();
    switch (code) {
    case CMD_DECORATE:
        return mode == 2 && HasObjectSelector(message, SELECT_FUNCTION)
                   ? HandleDecorate(message, context.pending, context)
                   : 0;
    case CMD_PROPERTIES:
        return mode == 2 ? DispatchProperties(*this, AppServicesOf(context.paragraph)) : 0;
    case CMD_MODIFY_OBJECT:
        FillMessageValues(message);
        return mode == 3 ? EDIT_HANDLED : 0;
    default:
        break;
    }
    // Tried before the scripts get the command, so that "h", a blank or an apostrophe at the
    // name's edge is taken here; a 0 lets the command go on.
    if (code == CMD_INSERT_OBJECT && mode == 2) {
        if (const int answer = HandleEdgeInsert(message, context))
            return answer;
    }
    if (m_limitsAllowed)
        return HandleScriptCommand(message, mode, path, context);
    return code == CMD_INSERT_OBJECT && mode == 3 && (context.pendingFlags & PENDING_MARK) ? EDIT_HANDLED : 0;
}

// Slot 0 holds either an object request, marked by a second value of 1, or a typed character in
// the low 16 bits of the first value.
int CFunction::HandleEdgeInsert(CCommandMessage& message, CEditContext& context) {
    CValuePair pair;
    if (!message.GetPair(0, pair) || pair.m_second == 1) {
        // Of the object requests only a blank space can end the name.
        unsigned spaceValue = 0;
        const bool space = pair.m_second == 1 && pair.m_first == SELECT_SPACE &&
                           (!message.GetUnsigned(1, spaceValue) || spaceValue == 0);
        return space ? AbsorbBlank(context) : 0;
    }
    const char16_t typed = static_cast<char16_t>(pair.m_first & 0xFFFF);
    if (typed == APOSTROPHE && m_limitsAllowed)
        return m_lists.AppendPrime(GetMode(), context);
    if (typed == BLANK)
        return AbsorbBlank(context);
    // The "h" joins only while m_absorbSpace is set and no script follows the name; after a taken
    // blank it is an ordinary letter.
    if (typed != LETTER_H || !m_absorbSpace || m_lists.HasAny())
        return 0;
    CUniText letter(m_name.IsDecomposed());
    letter.InsertChars(LETTER_H, 0, CUniText::MODE_MATH, true);
    m_name.Append(letter);
    // Relies on the id of each hyperbolic form being one above that of its plain form, as from sin
    // to sinh; reordering the keyword ids would break this.
    SetKeyword(m_keywordId + 1u);
    m_absorbSpace = 0;
    context.changed = 1;
    return EDIT_HANDLED;
}

// After "sin" the first blank is swallowed and also ends the chance to add an "h"; a second blank
// gets 0 and is handled elsewhere. The change flag is not set, because the name is the same as
// before.
int CFunction::AbsorbBlank(CEditContext& context) {
    if (!m_absorbSpace || m_lists.HasAny() || context.pendingFlags != 0)
        return 0;
    // The blank that ends the name is taken once; the name stays as it is.
    m_absorbSpace = 0;
    return EDIT_HANDLED;
}

// Applies a properties message: slot 1 is the name's markup, slot 2 the keyword and slot 3 the
// placement. The id starts as the current keyword, and one outside the range is turned down before
// anything has changed.
int CFunction::HandleDecorate(CCommandMessage& message, CFormatState* formatState, CEditContext& context) {
    unsigned id = m_keywordId;
    message.GetUnsigned(2, id);
    if (id < KEYWORD_ARCCOS || id > KEYWORD_UNIT)
        return 0;
    CCharString markup;
    message.GetString(1, markup);
    // Has to be read before SetKeyword overwrites the flag.
    const bool hadLimits = m_limitsAllowed != 0;
    SetKeyword(id);
    SetNameFrom(markup.GetString(), markup.GetLength(), formatState ? formatState->GetStyleTable() : nullptr,
                KeywordCatalogOf(AppServicesOf(context.paragraph)));
    context.changed = 1;
    unsigned placement = 0;
    // A placement in the message allows limits whatever the keyword's default is.
    if (message.GetUnsigned(3, placement)) {
        m_limitsAllowed = 1;
        m_placement = static_cast<int32_t>(placement);
        return EDIT_HANDLED;
    }
    m_limitsAllowed = 0;
    m_placement = 0;
    if (!hadLimits)
        return EDIT_HANDLED;
    // Both scripts go, and the path is dropped with them, since it could lead into a list that no
    // longer exists; EDIT_NEW_PATH reports this to the caller.
    m_lists.Slot(CScriptLists::INDEX_SUB).reset();
    m_lists.Slot(CScriptLists::INDEX_SUPER).reset();
    context.outPath.reset();
    return EDIT_HANDLED | EDIT_NEW_PATH;
}
