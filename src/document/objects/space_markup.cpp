// Reading and writing the markup of CSpace.

#include "document/objects/read_codes.h"
#include "document/objects/space.h"
#include "foundation/byte_buffer.h"
#include "foundation/decimal.h"
#include "foundation/fixed_point.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string_view>
#include <strings.h>

namespace {

struct CSpaceKeyword {
    unsigned id;
    int type;
    bool read;
};

// The space keywords: the type each stands for, and whether the space reads what follows it.
constexpr CSpaceKeyword kSpaceKeywords[] = {
    {KEYWORD_THINSPACE, 5, false},  {KEYWORD_NEGTHINSPACE, 8, false}, {KEYWORD_QUAD, 3, false},
    {KEYWORD_QQUAD, 4, false},      {KEYWORD_HSPACE, 21, true},       {KEYWORD_HFILL, 23, false},
    {KEYWORD_HRULEFILL, 25, false}, {KEYWORD_DOTFILL, 26, false},     {KEYWORD_NOINDENT, 27, false},
    {KEYWORD_VSPACE, 28, true},     {KEYWORD_STRUT, 29, false},       {KEYWORD_MATHSTRUT, 30, false},
    {KEYWORD_SMALLSKIP, 31, false}, {KEYWORD_MEDSKIP, 32, false},     {KEYWORD_BIGSKIP, 33, false},
    {KEYWORD_RULE, 34, true},       {KEYWORD_ALLOWBREAK, 36, false},  {KEYWORD_NEWLINE, 39, true},
    {KEYWORD_LINEBREAK, 37, false}, {KEYWORD_PAGEBREAK, 38, true},    {KEYWORD_NOLINEBREAK, 35, true},
    {KEYWORD_NEWPAGE, 40, false},   {KEYWORD_CLEARPAGE, 41, false},
};

unsigned KeywordOfSpaceType(int type) {
    for (const CSpaceKeyword& keyword : kSpaceKeywords) {
        if (keyword.type == type)
            return keyword.id;
    }
    return 0;
}

// The limits of a number of fills read from "\stretch{n}": 0.001 to 100.
constexpr int32_t FILL_AMOUNT_MIN = 65;
constexpr int32_t FILL_AMOUNT_MAX = 6553600;
// Order of the fill unit in glue.
constexpr int16_t ORDER_FILL = 2;

void AppendKeyword(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned id) {
    TexWriteChar(keywords, buffer, id);
}

void Append(CByteBuffer& buffer, const CCharString& text) {
    buffer.Append(text.GetString(), text.GetLength());
}

// The group in braces or brackets that opens right at the position; false (position unchanged) when there is none
// or it is never closed, so that no text between a keyword and a later group is taken as its argument.
bool TakeGroupAt(const char* data, uint32_t length, uint32_t& position, CCharString& group, const char* openers) {
    if (position >= length || !std::strchr(openers, data[position]))
        return false;
    const char opener = data[position];
    const char* text = data + position;
    const int remaining = static_cast<int>(std::min<uint32_t>(length - position, INT_MAX));
    const int groupLength = opener == '[' ? FindDelimitedGroup(text, remaining, &group, "[", "]")
                                          : FindBracedGroup(text, remaining, &group);
    const uint32_t end = static_cast<uint32_t>(text - data);
    const char closer = opener == '{' ? '}' : ']';
    if (end != position + static_cast<uint32_t>(groupLength) + 2 || data[end - 1] != closer)
        return false;
    // A "]" inside braces does not end a bracketed argument, as in TeX, and a comment hides what would end it.
    if (opener == '[' &&
        (!BracesBalance(group.GetString(), group.GetLength()) || HoldsComment(group.GetString(), group.GetLength())))
        return false;
    position = end;
    return true;
}

// The position after the blanks and control bytes from `position` on.
int AfterBlanks(const CCharString& text, int position) {
    return static_cast<int>(SkipBlanks(text.GetString(), static_cast<uint32_t>(text.GetLength()),
                                       static_cast<uint32_t>(position), Blanks::CONTROL));
}

// A number of fills as 16.16, held between 0.001 and 100; 0 for an empty number.
int32_t FillAmountOf(const CCharString& text) {
    int32_t value = 0;
    switch (CDecimal(text).ToFixed(value, 0)) {
    case CDecimal::FIXED_UNSET:
        return 0;
    case CDecimal::FIXED_UNDERFLOW:
        return FILL_AMOUNT_MIN;
    case CDecimal::FIXED_OVERFLOW:
        return FILL_AMOUNT_MAX;
    default:
        return std::clamp(value, FILL_AMOUNT_MIN, FILL_AMOUNT_MAX);
    }
}

// A number of fills written with at most four decimals, the nearest to the 16.16 value, so that it reads back as the
// same value and stays the same text over any number of saves.
CCharString FillAmountText(int32_t value) {
    CCharString text;
    CDecimal(FixMulDiv(value, 10000, FIX_ONE), -4).ToText(text, 16, false);
    return text;
}

// Whether a number in the text is not zero: when what was read from it is, it gave no length.
bool HoldsNonZeroDigit(const CCharString& text) {
    return std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())).find_first_of("123456789") !=
           std::string_view::npos;
}

// The letters of a length's unit, or of a number's exponent, after a number: as many as the unit word holds.
uint32_t UnitLetters(const char* text, uint32_t length) {
    uint32_t n = 0;
    while (n < length && IsAsciiLetter(text[n]))
        ++n;
    if (n == 1 && (text[0] == 'e' || text[0] == 'E') && length > 1 &&
        (text[1] == '-' || text[1] == '+' || (text[1] >= '0' && text[1] <= '9')))
        return 1;
    static const char* const units[] = {"pt", "pc", "in", "bp", "cm",  "mm",   "dd",    "cc",
                                        "sp", "em", "ex", "mu", "fil", "fill", "filll", "true"};
    for (const char* unit : units) {
        if (std::strlen(unit) == n && strncasecmp(text, unit, n) == 0)
            return n;
    }
    return 0;
}

// Whether the glue read from the text is zero while the text holds a number that is not: the number gave no length.
bool GivesNoLength(const CGlue* glue, const CCharString& text) {
    return glue && glue->natural.GetValue() == 0 && glue->stretch.GetValue() == 0 && glue->shrink.GetValue() == 0 &&
           HoldsNonZeroDigit(text);
}

CDimension DimensionOf(const CCharString& text) {
    return CDimension(text, AfterBlanks(text, 0));
}

} // namespace

int SpaceTypeOfKeyword(unsigned id, bool& read) {
    for (const CSpaceKeyword& keyword : kSpaceKeywords) {
        if (keyword.id == id) {
            read = keyword.read;
            return keyword.type;
        }
    }
    return -1;
}

uint16_t CSpace::ReadLatex(CParagraph*, uint16_t, CTextScanner& scanner) {
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    uint32_t position = scanner.GetPosition();
    // A star is taken only by the spaces that have a starred form; for the others it is the text that follows.
    if (position < length && data[position] == '*' && SetStarFlag(1))
        ++position;
    CCharString group;
    switch (m_spaceType) {
    case SPACE_NO_LINE_BREAK:
    case SPACE_PAGE_BREAK_REQUEST:
        if (TakeGroupAt(data, length, position, group, "[")) {
            int start = 0;
            m_params->ParseArgument(m_spaceType, group.GetString(), start, group.GetLength());
        } else {
            SetDefaults();
        }
        break;
    case SPACE_HSPACE:
    case SPACE_VSPACE:
        if (TakeGroupAt(data, length, position, group, "{["))
            ReadLengthGroup(group, scanner.GetKeywordCatalog());
        break;
    case SPACE_RULE:
        if (!ReadRule(data, length, position))
            return READ_LIST_END;
        break;
    case SPACE_LINE_BREAK:
        // A group after the blank or control byte that ends the keyword is not the break's: the writer puts its
        // length right after the keyword, and a group that follows a break without one after its blank.
        if ((m_controlSymbolForm || position == 0 || static_cast<unsigned char>(data[position - 1]) > ' ') &&
            TakeGroupAt(data, length, position, group, "{[")) {
            int start = 0;
            m_params->ParseArgument(m_spaceType, group.GetString(), start, group.GetLength());
            // The break writes no length when it has none: a number it could not read is kept as written.
            if (GivesNoLength(m_params->GetGlue(), group))
                return READ_LIST_END;
        }
        break;
    default:
        TakeGroupAt(data, length, position, group, "{[");
        break;
    }
    // An argument holding text that the space does not write back is not one it can take.
    if (!WritesTextOf(scanner.GetKeywordCatalog(), data + scanner.GetPosition(), position - scanner.GetPosition()))
        return READ_LIST_END;
    scanner.SetPosition(position);
    return READ_OK;
}

bool CSpace::WritesTextOf(const CResourceCatalog* keywords, const char* markup, uint32_t length) {
    // Letters only, command names and the units and exponents after numbers aside: numbers are held in range and
    // written in one form (a zero length not at all).
    std::array<int, 128> missing{};
    bool afterNumber = false;
    for (uint32_t i = 0; i < length; ++i) {
        const char c = markup[i];
        const uint32_t unit = afterNumber ? UnitLetters(markup + i, length - i) : 0;
        if (unit > 0) {
            i += unit - 1;
        } else if (c == '\\') {
            const uint32_t name = i + 1;
            while (i + 1 < length && IsAsciiLetter(markup[i + 1]))
                ++i;
            // A control symbol's name is the one byte after the backslash.
            if (i + 1 == name && name < length)
                ++i;
        } else if (IsAsciiLetter(c)) {
            ++missing[static_cast<unsigned char>(c)];
        }
        if (c != ' ')
            afterNumber = (c >= '0' && c <= '9') || c == '.';
    }
    CByteBuffer written;
    CTexWriterState state(keywords);
    WriteLatex(written, state, nullptr, nullptr);
    for (uint32_t i = 0; i < written.GetLength(); ++i) {
        const char c = static_cast<char>(written.GetData()[i]);
        if (IsAsciiLetter(c))
            --missing[static_cast<unsigned char>(c)];
    }
    return std::all_of(missing.begin(), missing.end(), [](int count) { return count <= 0; });
}

void CSpace::ReadLengthGroup(const CCharString& group, const CResourceCatalog* keywords) {
    int start = AfterBlanks(group, 0);
    CGlue* glue = m_params->GetGlue();
    if (glue && start < group.GetLength() && group[start] == '\\') {
        int end = start + 1;
        while (end < group.GetLength() && IsLengthLetter(group[end]))
            ++end;
        const unsigned id = KeywordLookup(keywords, group.GetString() + start + 1, end - start - 1);
        if (id == KEYWORD_FILL) {
            glue->SetLength(UNIT_FILL, FIX_ONE);
            return;
        }
        if (id == KEYWORD_STRETCH) {
            const char* rest = group.GetString() + end;
            const uint32_t restLength = static_cast<uint32_t>(group.GetLength() - end);
            uint32_t at = SkipBlanks(rest, restLength, 0, Blanks::CONTROL);
            CCharString amount;
            TakeGroupAt(rest, restLength, at, amount, "{");
            glue->SetLength(UNIT_FILL, FillAmountOf(amount));
            return;
        }
    }
    m_params->ParseArgument(m_spaceType, group.GetString(), start, group.GetLength());
    if (AfterBlanks(group, start) < group.GetLength() || GivesNoLength(glue, group))
        m_lengthMarkup = group;
}

bool CSpace::ReadRule(const char* data, uint32_t length, uint32_t& position) {
    auto* rule = dynamic_cast<CRuleSpaceParams*>(m_params.get());
    CDimension* parts[] = {rule ? &rule->ruleLift : nullptr, rule ? &rule->ruleWidth : nullptr,
                           rule ? &rule->ruleHeight : nullptr};
    for (CDimension* part : parts) {
        CCharString group;
        if (!TakeGroupAt(data, length, position, group, "{["))
            return true;
        if (!part)
            continue;
        *part = DimensionOf(group);
        // A number that gave no length (no unit after it) would be written as none.
        if (part->GetValue() == 0 && HoldsNonZeroDigit(group))
            return false;
    }
    return true;
}

int CSpace::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    const bool text = (GetMode() & MODE_TEXT) != 0;
    const bool math = (GetMode() & MODE_MATH) != 0;
    // Set when the output ends with a control word and the blank that ends it.
    bool trailing = false;
    const auto keywordAndBlank = [&](unsigned id) {
        AppendKeyword(state.m_keywords, buffer, id);
        buffer.AppendByte(' ');
        trailing = true;
    };
    switch (m_spaceType) {
    case SPACE_INTERWORD:
    case SPACE_CONTROL:
        WriteInterwordSpace(buffer, state);
        break;
    case SPACE_TIE:
        buffer.AppendByte('~');
        break;
    case SPACE_THIN:
        if (text)
            keywordAndBlank(KeywordOfSpaceType(m_spaceType));
        else
            buffer.Append("\\,");
        break;
    case SPACE_MEDIUM:
        // In text it is written as a control space, and read back as one.
        if (math)
            buffer.Append("\\;");
        else
            WriteInterwordSpace(buffer, state);
        break;
    case 7:
        buffer.Append("\\/");
        break;
    case 8:
        if (math)
            buffer.Append("\\!");
        else
            keywordAndBlank(KeywordOfSpaceType(m_spaceType));
        break;
    case SPACE_EMPTY_GROUP:
        buffer.Append("{}");
        break;
    case SPACE_ALIGNMENT_TAB:
        if (math && state.m_alignment)
            buffer.AppendByte('&');
        break;
    // These three are valid in either mode and are written in either: a form read in the other mode would otherwise
    // be lost on saving.
    case SPACE_DISCRETIONARY_HYPHEN:
        buffer.Append("\\-");
        break;
    case 14:
        buffer.Append("\\>");
        break;
    case SPACE_HSPACE:
    case SPACE_VSPACE:
        WriteLengthArgument(state.m_keywords, buffer, KeywordOfSpaceType(m_spaceType));
        break;
    case SPACE_HFILL:
        if (m_params->GetStarFlag())
            WriteLengthArgument(state.m_keywords, buffer, KEYWORD_HSPACE);
        else
            keywordAndBlank(KeywordOfSpaceType(m_spaceType));
        break;
    case SPACE_RULE:
        WriteRule(state.m_keywords, buffer);
        break;
    case SPACE_NO_LINE_BREAK:
    case SPACE_LINE_BREAK_REQUEST:
    case SPACE_PAGE_BREAK_REQUEST:
    case SPACE_NEW_PAGE:
    case SPACE_CLEAR_PAGE:
        trailing = WritePriority(state.m_keywords, buffer, KeywordOfSpaceType(m_spaceType));
        break;
    case SPACE_LINE_BREAK:
        trailing = WriteLineBreak(buffer, state);
        break;
    case SPACE_SENTENCE_END:
        // The form the scanner reads back as this space.
        buffer.Append("\\@");
        break;
    default:
        if (const unsigned id = KeywordOfSpaceType(m_spaceType))
            keywordAndBlank(id);
        break;
    }
    state.m_afterScripts = 0;
    // A space that writes nothing leaves the output ending as it did.
    if (buffer.GetLength() != before)
        state.m_controlWordMark = trailing ? 1 : 0;
    return static_cast<int>(buffer.GetLength() - before);
}

void CSpace::WriteInterwordSpace(CByteBuffer& buffer, const CTexWriterState& state) const {
    // Right after a control word in text the blank that ended it would swallow this space: the space takes its
    // place as a control space. After any other command that passes blanks over, and right after another blank
    // (around an object that wrote nothing), it would be lost as well: it is a control space too. So it is after a
    // starred command kept as written, which passes blanks over and takes a star or group after them as its own.
    const uint32_t length = buffer.GetLength();
    const bool afterBlank = TexLiveLastByte(buffer) == ' ';
    if (state.m_controlWordMark && (GetMode() & MODE_TEXT) && afterBlank) {
        buffer.SetLength(length - 1);
        buffer.Append("\\ ");
    } else if (m_spaceType != SPACE_INTERWORD || (GetMode() & MODE_MATH) || afterBlank || state.m_controlWordMark ||
               (state.EndsWithKeptCommand(length) && TexLiveLastByte(buffer) == '*')) {
        buffer.Append("\\ ");
    } else {
        buffer.AppendByte(' ');
    }
}

void CSpace::WriteLengthArgument(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned keyword) const {
    AppendKeyword(keywords, buffer, keyword);
    if (m_params->GetStarFlag())
        buffer.AppendByte('*');
    buffer.AppendByte('{');
    if (!m_lengthMarkup.IsEmpty()) {
        Append(buffer, m_lengthMarkup);
        buffer.AppendByte('}');
        return;
    }
    const CGlue* glue = m_params->GetGlue();
    const CGlue zero;
    const CGlue& g = glue ? *glue : zero;
    const int32_t fills = g.stretch.GetValue();
    // The fill keywords hold amounts in the range that "\stretch" reads; any other is written as glue.
    if (g.natural.GetValue() == 0 && g.stretch.GetOrder() == ORDER_FILL && fills >= FILL_AMOUNT_MIN &&
        fills <= FILL_AMOUNT_MAX) {
        if (fills == FIX_ONE) {
            AppendKeyword(keywords, buffer, KEYWORD_FILL);
        } else {
            AppendKeyword(keywords, buffer, KEYWORD_STRETCH);
            buffer.AppendByte('{');
            Append(buffer, FillAmountText(fills));
            buffer.AppendByte('}');
        }
    } else {
        CCharString text;
        g.Format(text, false);
        Append(buffer, text);
    }
    buffer.AppendByte('}');
}

void CSpace::WriteRule(const CResourceCatalog* keywords, CByteBuffer& buffer) const {
    AppendKeyword(keywords, buffer, KEYWORD_RULE);
    const auto* rule = dynamic_cast<const CRuleSpaceParams*>(m_params.get());
    const CDimension zero;
    const CDimension* parts[] = {rule ? &rule->ruleLift : &zero, rule ? &rule->ruleWidth : &zero,
                                 rule ? &rule->ruleHeight : &zero};
    for (const CDimension* part : parts) {
        buffer.AppendByte('{');
        // The lift is left out when there is none; the width and height are always written.
        if (part != parts[0] || part->GetValue() != 0) {
            char text[32];
            const int count = part->FormatToBuffer(text, sizeof text, false);
            buffer.Append(text, count);
        }
        buffer.AppendByte('}');
    }
}

bool CSpace::WritePriority(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned keyword) const {
    int16_t penalty = 0;
    const bool held = m_params->GetPenalty(penalty);
    const int p = penalty < 0 ? -penalty : penalty;
    const char* argument = p == 51 ? "[1]" : p == 151 ? "[2]" : p == 301 ? "[3]" : nullptr;
    // A zero penalty read from a priority would come back as the default force without its argument.
    const bool readsPriority = m_spaceType == SPACE_NO_LINE_BREAK || m_spaceType == SPACE_PAGE_BREAK_REQUEST;
    if (held && p == 0 && readsPriority)
        argument = "[0]";
    AppendKeyword(keywords, buffer, keyword);
    if (argument) {
        buffer.Append(argument);
        return false;
    }
    buffer.AppendByte(' ');
    return true;
}

bool CSpace::WriteLineBreak(CByteBuffer& buffer, CTexWriterState& state) const {
    // A length too small to show in the written digits is written as none: "[0pt]" would read back as no length.
    CCharString text;
    if (const CGlue* glue = m_params->GetGlue())
        glue->Format(text, false);
    const bool hasGlue = HoldsNonZeroDigit(text);
    if (m_controlSymbolForm)
        buffer.Append("\\\\");
    else
        AppendKeyword(state.m_keywords, buffer, KEYWORD_NEWLINE);
    if (m_params->GetStarFlag())
        buffer.AppendByte('*');
    if (hasGlue) {
        buffer.AppendByte(m_controlSymbolForm ? '[' : '{');
        Append(buffer, text);
        buffer.AppendByte(m_controlSymbolForm ? ']' : '}');
        return false;
    }
    if (m_controlSymbolForm)
        return false;
    if (m_params->GetStarFlag()) {
        // The keyword would take a star, bracket or group written right after its star as its own, as a command
        // kept as written takes them.
        state.m_keptCommandEnd = buffer.GetLength();
        return false;
    }
    buffer.AppendByte(' ');
    return true;
}
