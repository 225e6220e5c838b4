/*
 * Holds one character with its combining marks as a document object and carries it through typing,
 * decoration, layout, drawing, LaTeX output and search. The stored units are the one source, from
 * which layout derives the form to show for the mode. Measure has to run for a view before Draw,
 * because it stores the box, the offset and the mode that Draw reads. Commands that change the
 * units drop the layout afterwards, and the neighbour classes kept from the last Measure help
 * decide whether its box can be used again.
 */
#include "document/objects/spec_char.h"

#include "document/objects/atom_spacing.h"
#include "document/objects/decoration_request.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/penalties.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/keyword_catalog.h"
#include "foundation/line_break_chars.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/uni_text.h"

#include <algorithm>

namespace {

enum : int { MATH_CLASS_PUNCTUATION = 6, MATH_CLASS_IDEOGRAPH = 8, NOT_MEASURED = 8, MATH_CLASS_RELATION = 3 };
// The answer of FillMessageValues: the request names a special character.
constexpr unsigned CHARACTER_REQUEST = 8;

struct CFormPair {
    char16_t text;
    char16_t math;
};

// Characters shown in math by a form of their own; going back to text a math form becomes the first text form of
// its row.
constexpr CFormPair kMathForms[] = {
    {u'(', 57506}, {u')', 57507}, {u'[', 57508},  {u']', 57509},  {u'{', 57510},  {u'}', 57511},
    {u'*', 8727},  {u'-', 8722},  {0x2013, 8722}, {0x2014, 8722}, {0x2019, 8242},
};

// Typographic combinations: the character, the one typed next to it, and what they become.
struct CCombination {
    char16_t existing;
    char16_t typed;
    char16_t result;
};
// Combinations can chain: a hyphen typed after a hyphen gives U+2013, and one more hyphen turns
// that into U+2014. The quote rows start from typographic quotes, because SetUnits has already
// replaced the straight ones.
constexpr CCombination kCombinations[] = {
    {0x0021, 0x0060, 0x00A1}, {0x002D, 0x002D, 0x2013}, {0x003F, 0x0060, 0x00BF},
    {0x2013, 0x002D, 0x2014}, {0x2018, 0x0060, 0x201C}, {0x2019, 0x0027, 0x201D},
};

// The ideographic ranges of the catalogue's fallback classes, without the general punctuation and symbol blocks.
bool IsIdeograph(char16_t c) {
    // The test sees one UTF-16 unit, so either half of a surrogate pair counts as an ideograph
    // whatever character the pair encodes.
    return (c >= 0x3000 && c <= 0x33FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFE50 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsTextOnlySymbol(char16_t c) {
    switch (c) {
    case 0x00A1:
    case 0x00AB:
    case 0x00B7:
    case 0x00BB:
    case 0x00BF:
    case 0x201A:
    case 0x201E:
    case 0x2039:
    case 0x203A:
        return true;
    default:
        return false;
    }
}

bool IsMathOnlySymbol(char16_t c) {
    static const char16_t singles[] = {
        0x00A6, 0x00AC, 0x00B0, 0x00B1, 0x00D7, 0x00F7, 0x2016, 0x210F, 0x2111, 0x2113, 0x2118,
        0x211C, 0x2127, 0x2132, 0x2322, 0x2323, 0x2329, 0x232A, 0x24C7, 0x24C8, 0x2571, 0x2572,
        0x25A0, 0x25A1, 0x25AB, 0x25B2, 0x25B3, 0x25BC, 0x25BD, 0x25C7, 0x25CA, 0x2605, 0x22C5,
    };
    if (std::find(std::begin(singles), std::end(singles), c) != std::end(singles))
        return true;
    // The open range from U+3000 also takes in the ideographs and the bracket forms 57506 to
    // 57511, and the range from U+2190 takes in U+2212 and U+2217. GetContentMode therefore has to
    // ask IsIdeograph and IsEitherModeSymbol first.
    return (c >= 0x2135 && c <= 0x2138) || (c >= 0x2308 && c <= 0x230B) || (c >= 0x231C && c <= 0x231F) ||
           (c >= 0x2660 && c <= 0x2663) || (c >= 0x266D && c <= 0x266F) || (c >= 0x2190 && c <= 0x22FF) || c >= 0x3000;
}

bool IsEitherModeSymbol(char16_t c) {
    switch (c) {
    case u'+':
    case u'<':
    case u'=':
    case u'>':
    case u'\\':
    case u'{':
    case u'|':
    case u'}':
    case 0x2013:
    case 0x2014:
    case 0x2018:
    case 0x2019:
    case 0x2212:
    case 0x2217:
        return true;
    default:
        return c >= 57506 && c <= 57511;
    }
}

} // namespace

CSpecChar::CSpecChar(const char16_t* units, int count, int mathClass, uint16_t mode) : CDocObject(SPECCHAR, mode) {
    SetUnits(units, count, mathClass);
}

CSpecChar::CSpecChar(const CSpecChar& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_units(source.m_units), m_mathClass(source.m_mathClass),
      m_leftClass(source.m_leftClass), m_rightClass(source.m_rightClass) {}

CCachedBox* CSpecChar::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CLeafBox>(key);
}

char16_t CSpecChar::TextForm(char16_t c) {
    for (const CFormPair& pair : kMathForms) {
        if (pair.math == c)
            return pair.text;
    }
    return c;
}

// Only the base has forms, so the marks after it pass through unchanged. Measure and Draw both
// take their units from here, which keeps the measured width and the drawn character in step.
std::u16string CSpecChar::ShownUnits(uint16_t style) const {
    std::u16string shown = m_units;
    if (!shown.empty())
        shown[0] = (style & MODE_MATH) ? MathForm(shown[0]) : TextForm(shown[0]);
    return shown;
}

// Three text characters share 8722, so the way back is not exact: U+2013 becomes 8722 here, and
// TextForm makes that a hyphen. Only the stored units still tell a dash from a hyphen.
char16_t CSpecChar::MathForm(char16_t c) {
    for (const CFormPair& pair : kMathForms) {
        if (pair.text == c)
            return pair.math;
    }
    return c;
}

void CSpecChar::SetUnits(const char16_t* units, int count, int mathClass) {
    m_units.assign(units, units && count > 0 ? static_cast<size_t>(count) : 0);
    m_mathClass = mathClass == MATH_CLASS_IDEOGRAPH ? 0 : mathClass;
    if (!m_units.empty()) {
        char16_t& first = m_units[0];
        // The quote overrides the class passed in: 0x0027 with class 0 is stored as U+2019 with
        // the punctuation class.
        const char16_t quote = first == 0x0022 ? 0x201D : first == 0x0027 ? 0x2019 : first == 0x0060 ? 0x2018 : 0;
        if (quote) {
            first = quote;
            m_mathClass = MATH_CLASS_PUNCTUATION;
        }
    }
    m_leftClass = NOT_MEASURED;
    m_rightClass = NOT_MEASURED;
}

void CSpecChar::StoreUnits(const char16_t* units, int count, bool replace) {
    if (!units || count < 1)
        return;
    // A whole new character is taken as given: unlike in SetUnits, straight quotes stay straight
    // and the math class is left alone. The caller has to drop the layout.
    if (units[0] != 0) {
        m_units.assign(units, static_cast<size_t>(count));
        return;
    }
    if (count < 2)
        return;
    // The base is read before the assignment below overwrites it. Take '=' with one mark and units
    // {0, m}: without replace the marks become the old one and m, with replace only m is left.
    const char16_t base = GetChar();
    if (m_units.size() > 1 && !replace) {
        m_units.append(units + 1, static_cast<size_t>(count - 1));
        return;
    }
    m_units.assign(units, static_cast<size_t>(count));
    m_units[0] = base;
}

int CSpecChar::HandleCommand(CCommandMessage& message, int mode, CPositionPath*, uint16_t style,
                             CEditContext& context) {
    switch (message.GetCode()) {
    case CMD_INSERT_OBJECT:
        return mode == 1 || mode == 2 ? CombineTyped(message, style, context) : 0;
    case CMD_DECORATE: {
        CDecorationRequest request;
        if (mode == 0 || !request.Read(message))
            return 0;
        StoreUnits(request.units, request.count, AccentReplacesAccent(SettingsOf(context.paragraph)));
        InvalidateLayout(nullptr, 0, false);
        context.changed = 1;
        return EDIT_HANDLED;
    }
    case CMD_PROPERTIES:
    case CMD_PROPERTIES_AT_CARET:
        if (mode == 0)
            return 0;
        if (std::unique_ptr<CCommandMessage> request = BuildPropertiesMessage(nullptr, nullptr))
            DispatchEditMessage(AppServicesOf(context.paragraph), *request, false);
        return EDIT_HANDLED;
    case CMD_MODIFY_OBJECT:
        return FillMessageValues(message) ? EDIT_HANDLED : 0;
    default:
        return 0;
    }
}

int CSpecChar::CombineTyped(const CCommandMessage& message, uint16_t style, CEditContext& context) {
    if (context.pendingFlags != 0 && context.pendingFlags != (style & MODE_CONTENT_MASK))
        return 0;
    // In math only U+2018 may combine, so two hyphens there stay two minus signs instead of
    // becoming a dash.
    if ((style & MODE_MATH) && GetChar() != 0x2018)
        return 0;
    CValuePair selector;
    if (!message.GetPair(0, selector))
        return 0;
    char16_t typed = 0;
    // The selector comes in two shapes: with 1 as its second value it names the object kind and
    // the character is in slot 1; otherwise the low 16 bits of its first value are the character.
    if (selector.m_second == 1) {
        char16_t units[2] = {};
        if (selector.m_first != SELECT_SPECCHAR || !message.GetWideString(1, units, 2))
            return 0;
        typed = units[0];
        if (typed != 0x0027 && typed != 0x002D && typed != 0x0060)
            return 0;
    } else {
        typed = static_cast<char16_t>(selector.m_first & 0xFFFF);
    }
    for (const CCombination& combination : kCombinations) {
        if (combination.existing == GetChar() && combination.typed == typed) {
            // Only the base is replaced, so marks stay on it. Typing a hyphen after U+2013 finds
            // the fourth row and stores U+2014.
            m_units[0] = combination.result;
            InvalidateLayout(nullptr, 0, false);
            context.changed = 1;
            return EDIT_HANDLED;
        }
    }
    return 0;
}

bool CSpecChar::AppendPlainText(CByteBuffer& buffer, CPlainTextWalk& walk, const CPositionPath*, const CPositionPath*) {
    if (m_units.size() != 1)
        return false;
    char16_t c = m_units[0];
    if (c == 0x2018)
        c = 0x0060;
    else if (c == 0x2019)
        c = 0x0027;
    // The unit goes out high byte first: U+2014 becomes 0x20 0x14, and U+2019, by now 0x0027,
    // becomes 0x00 0x27.
    buffer.AppendByte(static_cast<unsigned char>(c >> 8));
    buffer.AppendByte(static_cast<unsigned char>(c & 0xFF));
    walk.m_fullStop = c == u'.';
    return true;
}

std::unique_ptr<CDocObject> CSpecChar::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CSpecChar>(*this, paragraph);
}

// The answer 0 means that the character fits both modes, and it is also given for a character that
// none of the lists holds.
int CSpecChar::GetContentMode() {
    const char16_t c = GetChar();
    if (IsIdeograph(c) || IsEitherModeSymbol(c))
        return 0;
    if (IsTextOnlySymbol(c))
        return MODE_TEXT;
    return IsMathOnlySymbol(c) ? MODE_MATH : 0;
}

bool CSpecChar::IsMathAtEdge(const CPositionPath*, int direction, int) {
    return !(direction == 2 && m_mathClass == MATH_CLASS_RELATION);
}

int CSpecChar::GetAtomClass(int) {
    return m_mathClass;
}

bool CSpecChar::IsSeparatorAtEdge(const CPositionPath*, int) {
    return GetChar() == u',' || GetChar() == u';';
}

int CSpecChar::GetBracketAtEdge(const CPositionPath*, int) {
    // Going through the text form lets a stored math bracket count as well: 57506 becomes '(' and
    // answers 1.
    switch (TextForm(GetChar())) {
    case u'(':
    case u'[':
    case u'{':
        return 1;
    case u')':
    case u']':
    case u'}':
        return -1;
    default:
        return 0;
    }
}

bool CSpecChar::IsWord(uint16_t side, int flag) {
    // The letter j and the dotless i count on both sides, a full stop only on side 1, and a hyphen
    // or apostrophe there only with flag 1. U+2019 is tested because SetUnits stores an apostrophe
    // as that.
    const char16_t c = GetChar();
    if (c == u'j' || c == 0x0131)
        return true;
    if (c == u'.')
        return side == 1;
    if (c == u'-' || c == 0x2019)
        return side == 1 && flag == 1;
    return false;
}

int CSpecChar::GetPenaltyBefore(const CLineBreakChars* chars) {
    return IsIdeograph(GetChar()) && IsNoLineEndChar(chars, GetChar()) ? PENALTY_NO_BREAK : 0;
}

// The character is never changed to fit, so the replacement stays unset: U+00BF, a text-only
// symbol, is refused here, while FitToText refuses U+00D7.
bool CSpecChar::FitToMath(CTexParagraph*, std::unique_ptr<CDocObject>*, bool) {
    return GetContentMode() != MODE_TEXT;
}

bool CSpecChar::FitToText(CTexParagraph*, std::unique_ptr<CDocObject>*, bool) {
    return GetContentMode() != MODE_MATH;
}

int CSpecChar::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    const int math = (GetMode() & MODE_MATH) ? 1 : 0;
    // In math the character is written as the text form of what is shown, whether or not it was laid out: a dash
    // shown as a minus sign is a hyphen.
    const char16_t c = math ? TextForm(MathForm(GetChar())) : GetChar();
    int groups = 0;
    // Marks go out before the base. TexWriteNegation reports in groups how many groups it opened,
    // and that count travels on to TexWriteEscapedChar with the base, since nothing here closes
    // them.
    if (m_units.size() > 1) {
        int mathClass = 0;
        int charClass = 0;
        GetCharClass(state.m_keywords, c, mathClass, charClass);
        TexWriteNegation(state.m_keywords, buffer, m_units.data() + 1, static_cast<int>(m_units.size() - 1), math,
                         groups, charClass == CHAR_CLASS_RELATION);
    }
    // Taken before the star below can raise groups: a brace opened only for a star must not mark
    // the end of a kept command.
    const bool accented = groups > 0;
    const unsigned char last = TexLiveLastByte(buffer);
    if (c == u'*' && groups == 0 && state.EndsWithKeptCommand(buffer.GetLength()) && last != '}' && last != ']') {
        // A command kept as written takes a star right after it (not after its groups), braced or not, as its own:
        // the control symbol reads back as the star alone.
        buffer.Append("\\*");
        // A mark left set would make the next star open a group at the test below, although it no
        // longer follows a control word.
        state.m_controlWordMark = 0;
        state.m_afterScripts = 0;
        return static_cast<int>(buffer.GetLength() - before);
    }
    if (c == u'*' && state.m_controlWordMark) {
        // A star right after a control word would be read as the command's starred form, in math as in text.
        buffer.AppendByte('{');
        ++groups;
    }
    TexWriteEscapedChar(state.m_keywords, buffer, c, math, &state, groups);
    // Written under accent or negation commands with its group, the character reads back as that markup where no
    // class reads it, which takes the groups written next as its own.
    if (accented)
        state.m_keptCommandEnd = buffer.GetLength();
    state.m_afterScripts = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

void CSpecChar::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState,
                        CTexParagraph*) {
    const LayoutKey key = state.GetView();
    // Without a result no neighbours are known, and the character is spaced as if it stood between
    // an opening and a closing atom.
    const int left = result ? result->prevClass : ATOM_OPEN;
    const int right = result ? result->nextClass : ATOM_CLOSE;
    CCachedBox* record = GetOrCreateBox(key);
    if (!record)
        return;
    // The box width includes space that depends on the neighbours and the style, so a valid box is
    // used again only if all three are unchanged.
    if (record->GetValid() && left == m_leftClass && right == m_rightClass && style == GetMode()) {
        AddCachedWidth(lineState, record->GetBox()->width);
        if (result)
            result->Set(*record->GetBox(), 0, m_mathClass, true);
        return;
    }
    InvalidateLayout(key, 0, false);
    // Draw reads this mode later, so it must be the style measured with for both to show the same
    // form.
    SetMode(style);
    m_leftClass = left;
    m_rightClass = right;
    state.SelectTagFont();
    CBox box;
    if (COutputDevice* device = state.GetOutputDevice()) {
        int32_t overhang = 0;
        const std::u16string shown = ShownUnits(style);
        box = device->MeasureRun(key, state.GetCurrentFont(), shown.data(), static_cast<int>(shown.size()),
                                 TextMeasureOption(state, style), overhang);
    }
    int32_t spaceBefore = 0;
    const int mathStyle = GetMathStyle(style);
    if (m_mathClass != 0 && (style & MODE_MATH) && mathStyle >= STYLE_DISPLAY && mathStyle <= STYLE_TEXT_CRAMPED) {
        int32_t spaceAfter = 0;
        ComputeAtomSpacing(left, m_mathClass, right, spaceBefore, spaceAfter, style, state);
        // Both spaces go into the width, and the one before is kept apart as the drawing offset. A
        // character 10 wide with spaces 4 and 5 gives a box of 19, and Draw puts the character 4
        // to the right of the position.
        box.width += spaceBefore + spaceAfter;
    }
    record->SetExtra1(spaceBefore);
    record->SetBox(box, 1);
    NoteNewLayout(lineState);
    if (result)
        result->Set(box, 0, m_mathClass, true);
}

void CSpecChar::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    CCachedBox* record = FindBox(state.GetView());
    if (!record)
        return;
    state.SelectTagFont();
    if (COutputDevice* device = state.GetOutputDevice()) {
        const DevicePoint at{position.x + record->GetExtra1(), position.y};
        const std::u16string shown = ShownUnits(GetMode());
        device->DrawUnits(state.GetView(), state.GetCurrentFont(), shown.data(), static_cast<int>(shown.size()), at,
                          TextMeasureOption(state, GetMode()));
    }
    // The width already holds the space on both sides, and the position advances by it even
    // without a device, so that what follows keeps its place.
    position.x += record->GetBox()->width;
}

std::unique_ptr<CCommandMessage> CSpecChar::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    auto message = std::make_unique<CCommandMessage>(CMD_CHARACTER_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    message->SetWideString(1, m_units.data(), static_cast<int>(m_units.size()));
    message->SetUnsigned(2, static_cast<unsigned>(m_units.size()));
    return message;
}

bool CSpecChar::FillMessageValues(CCommandMessage& message) {
    // Both slots must still be empty, so the first object to answer wins: filling slot 0 makes a
    // second call with the same message fail.
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, CHARACTER_REQUEST);
    return true;
}

bool CSpecChar::IsSpaceOrDisplay(uint16_t style, const CLineBreakChars* chars) {
    // In text an ideograph acts like a space when it may start a line; one listed as unable to
    // start a line does not, and in math none does.
    return !(style & MODE_MATH) && IsIdeograph(GetChar()) && !IsNoLineStartChar(chars, GetChar());
}

int CSpecChar::FindText(CDocObject& target, int, int, const CPositionPath*, const CPositionPath*,
                        std::unique_ptr<CPositionPath>*, std::unique_ptr<CPositionPath>*) {
    // The kind is checked before the cast, and the text forms are compared without the marks: a
    // stored 8722 matches a hyphen, but U+2013 does not.
    const auto* other = target.GetKind() == SPECCHAR ? dynamic_cast<const CSpecChar*>(&target) : nullptr;
    return other && other->GetTextChar() == GetTextChar() ? 2 : 0;
}
