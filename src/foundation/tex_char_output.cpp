#include "foundation/tex_char_output.h"

#include "foundation/byte_buffer.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/format_string.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_writer_state.h"

#include <cstring>

namespace {

// Control-word names are written up to this many characters.
constexpr int MAX_CONTROL_WORD = 29;

// The name that the markup reader knows for the hexadecimal-code command; written when there is no catalogue,
// so that the fallback never degrades into an escaped brace.
constexpr const char* DEFAULT_HEX_COMMAND = "U";

int Written(const CByteBuffer& buffer, uint32_t start) {
    return static_cast<int>(buffer.GetLength() - start);
}

bool IsAsciiLetterOrDigit(unsigned c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Codes 160-383 other than 172, 177, 215, 247 and 305: Latin letters and signs written by code in both modes.
bool IsLatinFallbackCode(unsigned c) {
    return c >= 160 && c <= 383 && c != 172 && c != 177 && c != 215 && c != 247 && c != 305;
}

// Symbols that have a control word in text as in math.
bool IsNamedSymbol(unsigned c) {
    static const unsigned codes[] = {172, 177, 215, 247, 8218, 8222, 8224, 8225, 8230, 8249, 8250, 57553};
    for (unsigned code : codes) {
        if (c == code)
            return true;
    }
    return false;
}

// Fixed texts of the dashes and typographic quotes; null for other characters.
const char* DashOrQuoteText(unsigned c, int math) {
    switch (c) {
    case 8211:
        return "--";
    case 8212:
        return "---";
    case 8216:
        return "`";
    case 8217:
        return "'";
    case 8220:
        return "``";
    case 8221:
        return math ? "\"" : "''";
    default:
        return nullptr;
    }
}

} // namespace

unsigned TextAccentMark(unsigned mark) {
    // The system's own codes of the math accents that text writes with its accent commands.
    if (mark >= 57536 && mark <= 57544) {
        static const unsigned textMarks[] = {769, 772, 774, 780, 768, 775, 776, 770, 771};
        return textMarks[mark - 57536];
    }
    return mark;
}

namespace {

// The text accent command of a combining mark; null for a mark without one.
const char* TextAccentCommand(unsigned mark) {
    switch (TextAccentMark(mark)) {
    case 768:
        return "\\`";
    case 769:
        return "\\'";
    case 770:
        return "\\^";
    case 771:
        return "\\~";
    case 772:
        return "\\=";
    case 774:
        return "\\u";
    case 775:
        return "\\.";
    case 776:
        return "\\\"";
    case 778:
        return "\\r";
    case 779:
        return "\\H";
    case 780:
        return "\\v";
    case 803:
        return "\\d";
    case 807:
        return "\\c";
    case 808:
        return "\\k";
    case 817:
        return "\\b";
    case 57545:
        return "\\t";
    default:
        return nullptr;
    }
}

// A character of the catalogue's space class, which the scanner reads as a space wherever it is read by its code.
bool IsSpaceCharacter(const CResourceCatalog* keywords, unsigned c) {
    int mathClass = 0;
    int charClass = 0;
    GetCharClass(keywords, c, mathClass, charClass);
    return charClass == CHAR_CLASS_SPACE;
}

// The number of backslashes just before `end`.
uint32_t BackslashesBefore(const unsigned char* data, uint32_t end) {
    uint32_t count = 0;
    while (count < end && data[end - 1 - count] == '\\')
        ++count;
    return count;
}

// Whether the output ends in a line break "\\", also starred or with its optional argument, so that a "[" or "*"
// written next would be read as part of it. `starOrArgument`: after "\\*" or "\\[...]" too.
bool EndsInLineBreak(const CByteBuffer& buffer, bool starOrArgument) {
    const unsigned char* data = buffer.GetData();
    uint32_t end = buffer.GetLength();
    if (starOrArgument && end > 0 && data[end - 1] == ']') {
        uint32_t open = end - 1;
        while (open > 0 && data[open - 1] != '[' && data[open - 1] != ']')
            --open;
        if (open == 0 || data[open - 1] != '[')
            return false;
        end = open - 1;
    }
    if (starOrArgument && end > 0 && data[end - 1] == '*')
        --end;
    const uint32_t backslashes = BackslashesBefore(data, end);
    return backslashes >= 2 && backslashes % 2 == 0;
}

// The scanner reads some pairs of bytes as one character: "--" and "---" dashes and "''" in text, "``", "!`" and
// "?`" everywhere. Whether `next`, written after `last`, would join it so.
bool JoinsPrevious(unsigned char last, unsigned char next, int math) {
    switch (next) {
    case '-':
    case '\'':
        return !math && last == next;
    case '`':
        return last == '`' || last == '!' || last == '?';
    default:
        return false;
    }
}

// The first byte that TexWriteEscapedChar writes for the characters whose first byte can join the byte before it.
unsigned char JoiningFirstByte(unsigned c, int math) {
    if (c == '-' || c == '`' || c == '\'')
        return static_cast<unsigned char>(c);
    const char* text = DashOrQuoteText(c, math);
    return text ? static_cast<unsigned char>(text[0]) : 0;
}

// Whether the output ends in a command kept as written, or in one and blanks: such a command takes the groups
// written next, some (a link) after blanks as well.
bool FollowsKeptCommand(const CByteBuffer& buffer, const CTexWriterState* state) {
    const uint32_t length = buffer.GetLength();
    if (!state || state->m_keptCommandEnd == 0 || state->m_keptCommandEnd > length)
        return false;
    for (uint32_t i = state->m_keptCommandEnd; i < length; ++i) {
        const unsigned char c = buffer.GetData()[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

} // namespace

unsigned char TexLiveLastByte(const CByteBuffer& buffer) {
    const uint32_t length = buffer.GetLength();
    if (length == 0 || BackslashesBefore(buffer.GetData(), length - 1) % 2 != 0)
        return 0;
    return buffer.GetData()[length - 1];
}

int TexWriteCharFallback(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned code) {
    const uint32_t start = buffer.GetLength();
    char name[MAX_CONTROL_WORD + 1];
    if (KeywordIdToText(keywords, KEYWORD_U, name, sizeof name) == 0)
        std::strcpy(name, DEFAULT_HEX_COMMAND);
    buffer.AppendByte('\\');
    buffer.Append(name);
    buffer.Append(FormatString("{%x}", code).GetString());
    return Written(buffer, start);
}

int TexWriteChar(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned code) {
    char name[MAX_CONTROL_WORD + 1];
    if (KeywordIdToText(keywords, code, name, sizeof name) == 0)
        return TexWriteCharFallback(keywords, buffer, code);
    buffer.AppendByte('\\');
    buffer.Append(name);
    return 1 + static_cast<int>(std::strlen(name));
}

int TexWriteSymbolCode(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned code) {
    const uint32_t start = buffer.GetLength();
    TexWriteChar(keywords, buffer, KEYWORD_SYMBOL);
    buffer.Append(FormatString("{%u}", code).GetString());
    return Written(buffer, start);
}

bool IsMathAccentMark(unsigned mark) {
    return (mark >= 768 && mark <= 772) || (mark >= 774 && mark <= 776) || mark == 778 || mark == 780 ||
           mark == MARK_NEGATION || mark == 8407 || mark == 8411 || mark == 8412 || (mark >= 57536 && mark <= 57544) ||
           mark == 57546;
}

int TexWriteEscapedChar(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned c, int math,
                        CTexWriterState* state, int groups) {
    const uint32_t start = buffer.GetLength();
    const bool markOnEntry = state && state->m_controlWordMark;
    const bool afterKeptCommand = FollowsKeptCommand(buffer, state);
    if (state)
        state->m_controlWordMark = 0;
    int closing = groups;
    bool separator = false;

    // An empty group keeps the character apart from a byte before it that it would join, as in TeX.
    if (const unsigned char first = JoiningFirstByte(c, math)) {
        if (JoinsPrevious(TexLiveLastByte(buffer), first, math))
            buffer.Append("{}");
    }
    // Right after a line break a "[" would open its optional argument and a "*" star it.
    if ((c == '[' && EndsInLineBreak(buffer, true)) || (c == '*' && EndsInLineBreak(buffer, false))) {
        buffer.AppendByte('{');
        ++closing;
        buffer.AppendByte(static_cast<unsigned char>(c));
    } else if (c == 0) {
        // A zero byte would cut the markup short.
    } else if (c == ']' && state && state->m_inOptionalArgument) {
        // A plain "]" would end the optional argument early; in braces it is the character.
        buffer.Append("{]}");
    } else if (IsAsciiLetterOrDigit(c) || c == ']') {
        buffer.AppendByte(static_cast<unsigned char>(c));
    } else if (c < 128 && std::strchr("#$%&_{}", static_cast<int>(c))) {
        buffer.AppendByte('\\');
        buffer.AppendByte(static_cast<unsigned char>(c));
    } else if (c == '<' || c == '>' || c == '\\' || c == '|') {
        if (!math) {
            TexWriteChar(keywords, buffer, KEYWORD_TEXTSYMBOL);
            buffer.AppendByte('{');
            ++closing;
            if (c == '<' || c == '>')
                buffer.AppendByte(static_cast<unsigned char>(c));
            else
                TexWriteChar(keywords, buffer, c);
        } else if (c == '\\') {
            TexWriteChar(keywords, buffer, c);
            separator = true;
        } else {
            buffer.AppendByte(static_cast<unsigned char>(c));
        }
    } else if (c == '[') {
        // After a control word, a command kept as written or inside an optional argument a plain "[" would be read
        // as an argument bracket; in braces after a kept command it would be the command's group, and after a
        // keyword that did not read its arguments that group would be read as one.
        if ((state && state->m_inOptionalArgument) || markOnEntry || afterKeptCommand) {
            TexWriteChar(keywords, buffer, c);
            separator = true;
        } else {
            buffer.AppendByte('[');
        }
    } else if (c == '^' || c == '~' || c == ' ' || (c >= 128 && IsSpaceCharacter(keywords, c))) {
        // A blank written as itself, or a space character written by its hexadecimal code, would be read as a space.
        // Blanks after the symbol code are passed over like those after a control word, which the mark tells the
        // writers that follow.
        TexWriteSymbolCode(keywords, buffer, c);
        if (state && closing == 0)
            state->m_controlWordMark = 1;
    } else if (c < 32 || c == 127) {
        // Control characters would be read as a space.
        TexWriteCharFallback(keywords, buffer, c);
    } else if (c < 128) {
        buffer.AppendByte(static_cast<unsigned char>(c));
    } else if (c < 160) {
        // C1 control codes are not written.
    } else if (IsLatinFallbackCode(c)) {
        TexWriteCharFallback(keywords, buffer, c);
    } else if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x20D0 && c <= 0x20FF) || IsMathAccentMark(c) ||
               TextAccentMark(c) != c) {
        // A mark standing alone is written by its code: its accent command would take what follows as its argument.
        TexWriteCharFallback(keywords, buffer, c);
    } else if (c == 305 || c == 57410) {
        if (math)
            TexWriteChar(keywords, buffer, c);
        else
            buffer.Append(c == 305 ? "\\i" : "\\j");
        separator = true;
    } else if (const char* text = DashOrQuoteText(c, math)) {
        buffer.Append(text);
    } else if (IsNamedSymbol(c) || math) {
        TexWriteChar(keywords, buffer, c);
        separator = true;
    } else {
        TexWriteCharFallback(keywords, buffer, c);
    }

    if (separator && closing == 0) {
        buffer.AppendByte(' ');
        if (state)
            state->m_controlWordMark = 1;
    }
    for (; closing > 0; --closing) {
        buffer.AppendByte('}');
        if (state)
            state->m_controlWordMark = 0;
    }
    // A character that writes nothing leaves the output ending as it did.
    if (state && buffer.GetLength() == start)
        state->m_controlWordMark = markOnEntry ? 1 : 0;
    return Written(buffer, start);
}

bool WritesMark(unsigned mark, int math) {
    // In text a math accent without a text command is written with its math command, which the scanner reads there
    // as well. A mark without a form is left out: a blank and a group would read back as a space and the bare
    // character.
    return mark == MARK_NEGATION || IsMathAccentMark(mark) || (!math && TextAccentCommand(mark));
}

int TexWriteNegation(const CResourceCatalog* keywords, CByteBuffer& buffer, const char16_t* marks, int count, int math,
                     int& openGroups, bool useNot) {
    const uint32_t start = buffer.GetLength();
    for (int i = count - 1; marks && i >= 0; --i) {
        const unsigned mark = marks[i];
        if (!WritesMark(mark, math))
            continue;
        if (mark == MARK_NEGATION) {
            if (useNot) {
                buffer.Append("\\not");
                continue;
            }
            buffer.Append("\\NEG");
        } else if (const char* command = math ? nullptr : TextAccentCommand(mark)) {
            buffer.Append(command);
        } else {
            TexWriteChar(keywords, buffer, mark);
        }
        buffer.AppendByte('{');
        ++openGroups;
    }
    return Written(buffer, start);
}

int TexWriteDelimiter(const CResourceCatalog* keywords, CByteBuffer& buffer, unsigned code) {
    const uint32_t start = buffer.GetLength();
    // Delimiters written as they stand; the others are named characters.
    static const struct {
        unsigned glyph;
        const char* text;
        unsigned named;
    } delimiters[] = {
        {GLYPH_LEFT_PAREN, "(", 0},
        {GLYPH_LEFT_BRACKET, "[", 0},
        {GLYPH_LEFT_BRACE, "\\{", 0},
        {GLYPH_LEFT_ANGLE, nullptr, 9001},
        {GLYPH_LEFT_FLOOR, nullptr, 8970},
        {GLYPH_LEFT_CEILING, nullptr, 8968},
        {GLYPH_VERTICAL_BAR, "|", 0},
        {GLYPH_DOUBLE_BAR, "\\|", 0},
        {GLYPH_SLASH, "/", 0},
        {GLYPH_BACKSLASH, nullptr, 92},
        {GLYPH_UP_DOWN_ARROW, nullptr, 8597},
        {GLYPH_NONE, ".", 0},
        {GLYPH_DOUBLE_UP_DOWN_ARROW, nullptr, 8661},
        {GLYPH_UP_ARROW, nullptr, 8593},
        {GLYPH_DOUBLE_UP_ARROW, nullptr, 8657},
        {GLYPH_DOWN_ARROW, nullptr, 8595},
        {GLYPH_DOUBLE_DOWN_ARROW, nullptr, 8659},
        {GLYPH_RIGHT_CEILING, nullptr, 8969},
        {GLYPH_RIGHT_FLOOR, nullptr, 8971},
        {GLYPH_RIGHT_ANGLE, nullptr, 9002},
        {GLYPH_RIGHT_BRACE, "\\}", 0},
        {GLYPH_RIGHT_BRACKET, "]", 0},
        {GLYPH_RIGHT_PAREN, ")", 0},
    };
    bool found = false;
    for (const auto& delimiter : delimiters) {
        if (delimiter.glyph != code)
            continue;
        if (delimiter.text)
            buffer.Append(delimiter.text);
        else
            TexWriteChar(keywords, buffer, delimiter.named);
        found = true;
        break;
    }
    if (!found)
        TexWriteChar(keywords, buffer, 0);
    buffer.AppendByte(' ');
    return Written(buffer, start);
}

void TexByteToMarkup(unsigned char byte, CCharString& markup) {
    switch (byte) {
    case 0:
        markup.Empty();
        return;
    case '\t':
        markup = "\\quad";
        return;
    case '\n':
    case '\r':
        markup = "\r\n";
        return;
    case '<':
        markup = "\\TEXTsymbol{<}";
        return;
    case '>':
        markup = "\\TEXTsymbol{>}";
        return;
    case '\\':
        markup = "\\TEXTsymbol{\\backslash}";
        return;
    case '|':
        markup = "\\TEXTsymbol{\\vert}";
        return;
    case '^':
        markup = "\\symbol{94}";
        return;
    case '~':
        markup = "\\symbol{126}";
        return;
    case 160:
        markup = "~";
        return;
    case '#':
    case '$':
    case '%':
    case '&':
    case '_':
    case '{':
    case '}': {
        const char escaped[] = {'\\', static_cast<char>(byte), 0};
        markup = escaped;
        return;
    }
    default:
        markup = CCharString(static_cast<char>(byte), 1);
        return;
    }
}

void TexCharToMarkup(char16_t c, CCharString& markup) {
    if (c < 256) {
        TexByteToMarkup(static_cast<unsigned char>(c), markup);
        return;
    }
    switch (c) {
    case 8193:
    case 8195:
        markup = "\\quad";
        return;
    case 8201:
        markup = "\\thinspace";
        return;
    case 8208:
        markup = "-";
        return;
    case 8211:
    case 8212:
    case 8216:
    case 8217:
    case 8220:
    case 8221:
        markup = DashOrQuoteText(c, 0);
        return;
    default:
        markup = FormatString("\\U{%x}", static_cast<unsigned>(c));
        return;
    }
}
