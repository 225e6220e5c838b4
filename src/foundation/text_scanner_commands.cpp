// Control symbols, control words and accents of CTextScanner.

#include "foundation/accented_letters.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_catalog.h"
#include "foundation/space_chars.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_lexer.h"
#include "foundation/text_scanner.h"

#include <cstring>

namespace {

// The text of an unknown command: a backslash and the name, cut to this many bytes.
constexpr uint32_t MAX_UNKNOWN_TEXT = 100;

constexpr char16_t UNKNOWN_CODE = '?';

bool IsLetter(int byte) {
    return byte >= 0 && tex_lexer::IsLetter(static_cast<char>(byte));
}

int LowerCase(int byte) {
    return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

} // namespace

void CTextScanner::ScanControlSymbol() {
    const int byte = CurrentByte();
    ++m_position;
    switch (byte) {
    case ' ':
    case '\t':
    case '\n':
        SetSpace(1);
        return;
    case '\r':
        // A backslash at the end of a line is a control space, as in TeX; the line end goes with it.
        if (CurrentByte() == '\n' && !m_token.m_lineFlag)
            ++m_position;
        SetSpace(1);
        return;
    case '!':
        SetSpace(8);
        return;
    case ',':
        SetSpace(5);
        return;
    case '-':
        SetSpace(12);
        return;
    case '/':
        SetSpace(7);
        return;
    case ';':
        SetSpace(6);
        return;
    case '>':
        SetSpace(14);
        return;
    case '@':
        SetSpace(42);
        return;
    case '\\':
        SetKind(TOKEN_LINE_BREAK);
        return;
    case '{':
        SetChar('{', CHAR_CLASS_OPENING);
        return;
    case '}':
        SetChar('}', CHAR_CLASS_CLOSING);
        return;
    case '|':
        SetChar(0x2016, CHAR_CLASS_IDEOGRAPHIC);
        return;
    default:
        break;
    }
    static const struct {
        char symbol;
        char16_t mark;
    } accents[] = {{'"', 0x0308}, {'\'', 0x0301}, {'.', 0x0307}, {'=', 0x0304},
                   {'^', 0x0302}, {'`', 0x0300},  {'~', 0x0303}};
    for (const auto& accent : accents) {
        if (accent.symbol == byte) {
            SetChar(accent.mark, 0);
            SetKind(TOKEN_ACCENT);
            return;
        }
    }
    SetChar(static_cast<char16_t>(byte), CHAR_CLASS_IDEOGRAPHIC);
}

void CTextScanner::ScanControlWord() {
    const uint32_t start = m_position;
    m_position = static_cast<uint32_t>(tex_lexer::LettersEnd({m_data, m_length}, m_position));
    const char* name = m_data + start;
    const uint32_t nameLength = m_position - start;
    if (nameLength == 1 && ScanSingleLetter(static_cast<unsigned char>(name[0])))
        return;
    int charClass = 0;
    // No catalogue name is longer than a record holds, so a longer name is not looked up.
    const uint16_t id =
        nameLength <= CResourceCatalog::MAX_NAME_LENGTH
            ? static_cast<uint16_t>(KeywordTextToId(m_keywords, name, static_cast<int>(nameLength), charClass))
            : 0;
    if (id == 0) {
        ScanUnknownCommand(name, nameLength, true);
        return;
    }
    ScanKeyword(id, charClass, name, nameLength);
}

bool CTextScanner::ScanSingleLetter(int letter) {
    static const struct {
        char letter;
        char16_t mark;
    } accents[] = {{'B', 0x0304}, {'D', 0x0307}, {'H', 0x030B}, {'b', 0x0331}, {'c', 0x0327}, {'d', 0x0323},
                   {'k', 0x0328}, {'r', 0x030A}, {'t', 0xE0C9}, {'u', 0x0306}, {'v', 0x030C}};
    static const struct {
        char letter;
        char16_t unit;
        int32_t charClass;
    } letters[] = {{'L', 0x0141, CHAR_CLASS_WORD},        {'O', 0x00D8, CHAR_CLASS_WORD},
                   {'P', 0x00B6, CHAR_CLASS_IDEOGRAPHIC}, {'S', 0x00A7, CHAR_CLASS_IDEOGRAPHIC},
                   {'i', 0x0131, CHAR_CLASS_WORD},        {'j', DOTLESS_J, CHAR_CLASS_WORD},
                   {'l', 0x0142, CHAR_CLASS_WORD},        {'o', 0x00F8, CHAR_CLASS_WORD}};
    if (letter == 'U') {
        // A character by hexadecimal code: "\U{4e00}", or with an option "\U[x]{4e00}". Only its own braces are
        // taken: without them no byte that follows is.
        ReadCodeChar(16, OpenCodeArgument());
        return true;
    }
    for (const auto& accent : accents) {
        if (accent.letter == letter) {
            SkipBlanks();
            SetChar(accent.mark, 0);
            SetKind(TOKEN_ACCENT);
            return true;
        }
    }
    for (const auto& named : letters) {
        if (named.letter == letter) {
            SkipBlanks();
            SetChar(named.unit, named.charClass);
            return true;
        }
    }
    // Any other one-letter name is a command like a longer one: the catalogue's, or one kept as markup.
    return false;
}

void CTextScanner::ScanKeyword(uint16_t id, int32_t charClass, const char* name, uint32_t nameLength) {
    switch (id) {
    case KEYWORD_CHAR: {
        SkipBlanks();
        const uint16_t code = ReadDigits(10);
        SetChar(code ? code : UNKNOWN_CODE, CHAR_CLASS_WORD);
        SkipBlanks();
        return;
    }
    case KEYWORD_SYMBOL: {
        // The digits, and the braces only when it opens them: a "}" after it closes the group around it.
        const bool braced = CurrentByte() == '{';
        if (braced)
            Advance(1);
        SkipBlanks();
        const uint16_t code = ReadDigits(10);
        if (braced && CurrentByte() == '}')
            Advance(1);
        SetChar(SymbolCodeToChar(code ? code : UNKNOWN_CODE), CHAR_CLASS_IDEOGRAPHIC);
        SkipBlanks();
        return;
    }
    case KEYWORD_TEXTSYMBOL:
        ScanTextSymbol(name, nameLength);
        return;
    case KEYWORD_FORMFIELD:
        ScanFormField(name, nameLength);
        return;
    case KEYWORD_CHARCODE:
        ScanCharCode();
        return;
    default:
        break;
    }
    switch (charClass) {
    case CHAR_CLASS_WORD:
    case CHAR_CLASS_PUNCTUATION:
        if ((id >= KEYWORD_THINSPACE && id <= KEYWORD_CLEARPAGE) || id == KEYWORD_PICTURE)
            SetKeyword(id);
        else
            SetChar(id, charClass);
        break;
    case CHAR_CLASS_LARGE_OPERATOR:
        SetKeyword(id);
        if (id >= KEYWORD_ARCCOS && id <= KEYWORD_VARPROJLIM)
            SetText(name, nameLength, CTextToken::MAX_TEXT);
        break;
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
        SetKeyword(id);
        break;
    case KEYWORD_CLASS_ACCENT:
        SetChar(id, 0);
        SetKind(TOKEN_ACCENT);
        break;
    case KEYWORD_CLASS_IGNORED:
        SetKind(TOKEN_NONE);
        break;
    default:
        // Classes 2 to 5 and 13 are characters; so are the classes that have no reading of their own.
        SetChar(id, charClass);
        break;
    }
    SkipBlanks();
}

void CTextScanner::ScanUnknownCommand(const char* name, uint32_t nameLength, bool allowStar) {
    SetKind(TOKEN_UNKNOWN_COMMAND);
    m_token.m_text[0] = '\\';
    const uint32_t kept = nameLength < MAX_UNKNOWN_TEXT - 1 ? nameLength : MAX_UNKNOWN_TEXT - 1;
    std::memcpy(m_token.m_text + 1, name, kept);
    m_token.m_textLength = static_cast<uint16_t>(kept + 1);
    if (allowStar && nameLength < MAX_UNKNOWN_TEXT - 1 && CurrentByte() == '*') {
        m_token.m_text[m_token.m_textLength++] = '*';
        ++m_position;
    }
    SkipBlanks();
}

void CTextScanner::ScanTextSymbol(const char* name, uint32_t nameLength) {
    if (m_nesting >= MAX_LOOKAHEAD_NESTING) {
        ScanUnknownCommand(name, nameLength, false);
        return;
    }
    Advance(1);
    const int byte = CurrentByte();
    const int next = ByteAt(m_position + 1);
    if (byte < 0) {
        SetKind(TOKEN_NONE);
        return;
    }
    if (byte == '\\' && next >= 0) {
        ++m_position;
        ++m_nesting;
        if (IsLetter(next))
            ScanControlWord();
        else
            ScanControlSymbol();
        --m_nesting;
    } else {
        EmitChar(static_cast<unsigned char>(byte), true);
    }
    Advance(1);
}

void CTextScanner::ScanFormField(const char* name, uint32_t nameLength) {
    // "\FORMFIELD{<INPUT ...>}" is an input field, which reads the rest itself.
    const uint32_t at = 2 < m_length - m_position ? m_position + 2 : m_length;
    CCharString field;
    KeywordIdToString(m_keywords, KEYWORD_INPUT, field);
    bool agree = CurrentByte() == '{' && ByteAt(m_position + 1) == '<';
    for (int i = 0; agree && IsLetter(ByteAt(at + static_cast<uint32_t>(i))); ++i) {
        if (i >= field.GetLength() || LowerCase(ByteAt(at + static_cast<uint32_t>(i))) != LowerCase(field[i] & 0xFF)) {
            agree = false;
            break;
        }
    }
    if (!agree) {
        ScanUnknownCommand(name, nameLength, false);
        return;
    }
    SetKeyword(KEYWORD_INPUT);
    SkipBlanks();
}

void CTextScanner::ScanCharCode() {
    // "\CHARCODE{233}", "\CHARCODE[x]{0xe9}", "\CHARCODE{0351}".
    const bool braced = OpenCodeArgument();
    int base = 10;
    if (CurrentByte() == '0') {
        const int next = ByteAt(m_position + 1);
        base = next == 'x' || next == 'X' ? 16 : 8;
        Advance(base == 16 ? 2 : 1);
    }
    ReadCodeChar(base, braced);
}

bool CTextScanner::OpenCodeArgument() {
    if (CurrentByte() == '[' && ByteAt(m_position + 2) == ']')
        Advance(3);
    const bool braced = CurrentByte() == '{';
    if (braced)
        Advance(1);
    SkipBlanks();
    return braced;
}

void CTextScanner::ReadCodeChar(int base, bool braced) {
    uint16_t code = ReadDigits(base);
    if (braced && CurrentByte() == '}')
        Advance(1);
    if (code == 0)
        code = UNKNOWN_CODE;
    int mathClass = 0;
    int charClass = 0;
    GetCharClass(m_keywords, code, mathClass, charClass);
    if (charClass == CHAR_CLASS_SPACE) {
        int type = 0;
        SpaceTypeOfCharacter(code, type);
        SetSpace(type);
    } else {
        SetChar(code, charClass);
    }
}

void CTextScanner::ResolveAccent() {
    CTextToken& token = m_token;
    char16_t mark = token.m_units[0];
    token.m_markCount = 0;
    if (m_nesting >= MAX_LOOKAHEAD_NESTING) {
        SetKeyword(KEYWORD_NEG);
        return;
    }
    const CTextScanner saved(*this);
    ++m_nesting;
    // The argument is the one character that follows, braced or not; anything else beside braces is an error.
    CTextToken argument;
    bool found = false;
    bool error = false;
    int depth = 0;
    do {
        token.m_consumed = 1;
        const uint8_t multiItem = m_multiItem;
        m_multiItem = 0;
        const uint16_t kind = NextToken();
        m_multiItem = multiItem;
        if (kind == TOKEN_GROUP_OPEN) {
            ++depth;
        } else if (kind == TOKEN_GROUP_CLOSE) {
            // A brace that closes a group the accent did not open ends the text the accent stands in; a group closed
            // without a character was the argument, empty.
            if (--depth < 0 || (depth == 0 && !found))
                error = true;
        } else if (kind == TOKEN_CHAR && !found) {
            argument = token;
            found = true;
        } else if (kind == TOKEN_END) {
            break;
        } else if (kind != TOKEN_COMMENT) {
            // A comment is passed over, as TeX passes it.
            error = true;
        }
    } while (!error && (depth > 0 || !found));
    --m_nesting;

    if (error || !found || argument.m_markCount >= CTextToken::MAX_MARKS) {
        // Read the accent as one over a group, which keeps it as written wherever it stands (the markup may also
        // end before any character); the mark stays in the first unit.
        *this = saved;
        SetKeyword(KEYWORD_NEG);
        return;
    }
    token.m_kind = TOKEN_CHAR;
    std::memcpy(token.m_units, argument.m_units, sizeof token.m_units);
    token.m_markCount = argument.m_markCount;
    token.m_class = argument.m_class;
    // Math has no form for a text accent without a math accent command: the character is read bare, as it will be
    // written, so that an accent outside it does not compose with the letter only at the next reading. Text writes
    // a math accent that has a text accent command with that command: it is read as the mark the command gives.
    if (m_mathState != MATH_NONE && mark != MARK_NEGATION && !IsMathAccentMark(mark))
        return;
    if (m_mathState == MATH_NONE)
        mark = static_cast<char16_t>(TextAccentMark(mark));
    const char16_t composed = token.m_markCount == 0 ? ComposeAccentedLetter(token.m_units[0], mark) : 0;
    if (composed)
        token.m_units[0] = composed;
    else
        token.m_units[1 + token.m_markCount++] = mark;
}
