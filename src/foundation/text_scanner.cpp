/*
 * Scans markup into one current token at a time. ScanNextToken chooses the start, lets ScanToken
 * pick a reader by the first byte, resolves accents, and repeats while the result is a token to be
 * ignored. The readers fill the shared token record through the small Set functions and move the
 * position past what they took. Math state, line flag, literal flag and word mode change how the
 * same bytes are read, so they must be set before the token concerned is scanned.
 */
#include "foundation/text_scanner.h"

#include "foundation/code_pages.h"
#include "foundation/keyword_catalog.h"
#include "foundation/tex_lexer.h"

#include <cstring>

namespace {

constexpr char16_t EN_DASH = 0x2013;
constexpr char16_t EM_DASH = 0x2014;
constexpr char16_t LEFT_DOUBLE_QUOTE = 0x201C;
constexpr char16_t RIGHT_DOUBLE_QUOTE = 0x201D;
constexpr char16_t INVERTED_EXCLAMATION = 0x00A1;
constexpr char16_t INVERTED_QUESTION = 0x00BF;

// Takes the result of ByteAt, where -1 stands for the end of the data and is no letter.
bool IsLetterOrDigit(int byte) {
    const char c = static_cast<char>(byte);
    return byte >= 0 && (tex_lexer::IsLetter(c) || tex_lexer::IsDigit(c));
}

} // namespace

char16_t SymbolCodeToChar(char16_t code) {
    switch (code) {
    case 19:
        return 0x00AB;
    case 20:
        return 0x00BB;
    case 189:
        return INVERTED_EXCLAMATION;
    case 190:
        return INVERTED_QUESTION;
    default:
        return code;
    }
}

// Null data counts as length 0 whatever was passed, so the first token is the end.
CTextScanner::CTextScanner(const char* data, uint32_t length, CStyleTable* styleTable, const CResourceCatalog* keywords,
                           PictureMaker pictures)
    : m_data(data), m_length(data ? length : 0), m_styleTable(styleTable), m_keywords(keywords), m_pictures(pictures) {}

// Position, math state and word mode start afresh. The outer scanner must outlive this one, since
// NoteReaderFlag follows the pointer to it.
CTextScanner::CTextScanner(const char* data, uint32_t length, CTextScanner& outer)
    : CTextScanner(data, length, outer.m_styleTable, outer.m_keywords, outer.m_pictures) {
    m_readerFlags = outer.m_readerFlags;
    m_outer = &outer;
}

uint16_t CTextScanner::ScanNextToken() {
    CTextToken& token = m_token;
    for (;;) {
        token.m_consumed = 1;
        // In math, blanks make no tokens, and the token's start is taken after them.
        if (m_mathState != MATH_NONE) {
            while (m_position < m_length && static_cast<unsigned char>(m_data[m_position]) <= 32)
                ++m_position;
        }
        const uint32_t start = m_position;
        if (m_position >= m_length) {
            SetKind(TOKEN_END);
            token.m_start = start;
            token.m_consumed = 0;
            return TOKEN_END;
        }
        token.m_markCount = 0;
        ScanToken();
        if (token.m_kind == TOKEN_ACCENT)
            ResolveAccent();
        // Zero and the C1 control codes are no characters of a text: nothing would write them back.
        if (token.m_kind == TOKEN_CHAR &&
            (token.m_units[0] == 0 || (token.m_units[0] >= 0x80 && token.m_units[0] <= 0x9F)))
            token.m_kind = TOKEN_NONE;
        token.m_start = start;
        // Every way to an ignored token has moved past at least one byte, so this loop ends.
        if (token.m_kind != TOKEN_NONE) {
            // From here the token waits: NextToken returns it unchanged until a reader sets the
            // flag.
            token.m_consumed = 0;
            return static_cast<uint16_t>(token.m_kind);
        }
    }
}

void CTextScanner::SkipBlanks() {
    while (CurrentByte() == ' ')
        ++m_position;
}

// Returns 0 and takes nothing when no digit is here. In base 16, "E9" gives 14 * 16 + 9 = 233. A
// value over 65535 keeps its low 16 bits, so decimal 65537 gives 1.
uint16_t CTextScanner::ReadDigits(int base) {
    uint16_t value = 0;
    for (;;) {
        const int byte = CurrentByte();
        int digit;
        if (byte >= '0' && byte <= '9')
            digit = byte - '0';
        else if (base == 16 && byte >= 'a' && byte <= 'f')
            digit = byte - 'a' + 10;
        else if (base == 16 && byte >= 'A' && byte <= 'F')
            digit = byte - 'A' + 10;
        else
            return value;
        value = static_cast<uint16_t>(value * base + digit);
        ++m_position;
    }
}

void CTextScanner::SetChar(char16_t unit, int32_t charClass) {
    m_token.m_kind = TOKEN_CHAR;
    m_token.m_units[0] = unit;
    m_token.m_markCount = 0;
    m_token.m_class = charClass;
}

void CTextScanner::SetSpace(int32_t type) {
    m_token.m_kind = TOKEN_SPACE;
    m_token.m_spaceType = type;
}

void CTextScanner::SetKeyword(uint16_t id) {
    m_token.m_kind = TOKEN_KEYWORD;
    m_token.m_commandId = id;
}

// Bytes beyond the limit are cut off. No terminator is written, so readers must go by
// m_textLength.
void CTextScanner::SetText(const char* bytes, uint32_t count, uint32_t limit) {
    const uint32_t kept = count < limit ? count : limit;
    std::memcpy(m_token.m_text, bytes, kept);
    m_token.m_textLength = static_cast<uint16_t>(kept);
}

// Needs a byte left to scan: at the end CurrentByte gives -1, which would be taken for a blank.
void CTextScanner::ScanToken() {
    const int byte = CurrentByte();
    if (IsLetterOrDigit(byte))
        ScanLettersAndDigits();
    else if (byte <= 32)
        ScanBlanks();
    else if (byte <= 126)
        ScanPunctuation(byte);
    else
        ScanCodePageChar();
}

void CTextScanner::ScanBlanks() {
    const bool lineFlag = m_token.m_lineFlag != 0;
    const auto isLineEnd = [this](uint32_t at) { return ByteAt(at) == '\r' && ByteAt(at + 1) == '\n'; };
    // With the line flag set, CR LF ends the reading. It is taken together with a zero byte right
    // behind it, so scanning can go on at the next line.
    if (lineFlag && isLineEnd(m_position)) {
        SetKind(TOKEN_END);
        Advance(2);
        if (CurrentByte() == 0)
            ++m_position;
        return;
    }
    // Literal text keeps its blanks, one space token for each.
    if (m_token.m_literal) {
        SetSpace(0);
        ++m_position;
        return;
    }
    int last = 0;
    while (m_position < m_length && static_cast<unsigned char>(m_data[m_position]) <= 32) {
        // Left for the next call, which turns it into the end token above.
        if (lineFlag && isLineEnd(m_position))
            break;
        last = static_cast<unsigned char>(m_data[m_position]);
        ++m_position;
    }
    // Blanks that reach the end of the data count as a space only if the last one is " ". A final
    // CR LF outside line mode therefore gives an end token, a final " " a space.
    if (m_position < m_length || last == ' ')
        SetSpace(0);
    else
        SetKind(TOKEN_END);
}

void CTextScanner::ScanLettersAndDigits() {
    if (!m_multiItem) {
        SetChar(static_cast<char16_t>(CurrentByte()), CHAR_CLASS_WORD);
        ++m_position;
        return;
    }
    const uint32_t start = m_position;
    // A run longer than MAX_TEXT goes on in the next word token, so no byte is lost.
    while (m_position - start < CTextToken::MAX_TEXT && IsLetterOrDigit(CurrentByte()))
        ++m_position;
    SetKind(TOKEN_WORD);
    SetText(m_data + start, m_position - start, CTextToken::MAX_TEXT);
}

void CTextScanner::ScanPunctuation(int byte) {
    const int next = ByteAt(m_position + 1);
    const bool text = m_mathState == MATH_NONE;
    switch (byte) {
    case '\\':
        if (next < 0) {
            // A backslash with nothing after it ends the markup.
            SetKind(TOKEN_END);
            return;
        }
        // Both readers below start at the byte after the backslash.
        ++m_position;
        if (tex_lexer::IsLetter(static_cast<char>(next)))
            ScanControlWord();
        else
            ScanControlSymbol();
        return;
    case '{':
        if (next == '}') {
            // Readers get one space token for "{}" and see no opening or closing of a group.
            SetSpace(9);
            Advance(2);
        } else {
            SetKind(TOKEN_GROUP_OPEN);
            ++m_position;
        }
        return;
    case '}':
        SetKind(TOKEN_GROUP_CLOSE);
        ++m_position;
        return;
    case '$':
        // In inline math a dollar sign closes the formula even when another follows: in "$a$$b$"
        // the middle two end one formula and open the next. In ordinary text such a pair opens a
        // display.
        if (m_mathState != MATH_INLINE && next == '$') {
            SetKind(TOKEN_DISPLAY_SHIFT);
            m_mathState = m_mathState == MATH_NONE ? MATH_DISPLAY : MATH_NONE;
            Advance(2);
        } else {
            SetKind(TOKEN_MATH_SHIFT);
            m_mathState = m_mathState == MATH_NONE ? MATH_INLINE : MATH_NONE;
            ++m_position;
        }
        return;
    case '&':
        // SetChar makes the kind TOKEN_CHAR, so the real kind has to be set after it. The token
        // still carries the character.
        SetChar('&', CHAR_CLASS_WORD);
        SetKind(TOKEN_ALIGN_TAB);
        ++m_position;
        return;
    case '^':
        SetKind(TOKEN_SUPERSCRIPT);
        ++m_position;
        return;
    case '_':
        SetKind(TOKEN_SUBSCRIPT);
        ++m_position;
        return;
    case '~':
        SetSpace(2);
        ++m_position;
        return;
    case '%':
        ScanComment();
        return;
    case '-':
        // Hyphens join only in ordinary text: two make an en dash, three an em dash, and "----"
        // gives an em dash and a hyphen. In math or literal text each stays a token of its own.
        if (text && !m_token.m_literal && next == '-') {
            const bool emDash = ByteAt(m_position + 2) == '-';
            SetChar(emDash ? EM_DASH : EN_DASH, CHAR_CLASS_IDEOGRAPHIC);
            Advance(emDash ? 3 : 2);
        } else {
            SetChar('-', CHAR_CLASS_BINARY);
            ++m_position;
        }
        return;
    case '\'':
        if (text && next == '\'') {
            SetChar(RIGHT_DOUBLE_QUOTE, CHAR_CLASS_IDEOGRAPHIC);
            Advance(2);
        } else {
            SetChar('\'', CHAR_CLASS_IDEOGRAPHIC);
            ++m_position;
        }
        return;
    case '`':
    case '!':
    case '?': {
        // A backquote after these makes one character of the two bytes.
        static const char16_t paired[] = {LEFT_DOUBLE_QUOTE, INVERTED_EXCLAMATION, INVERTED_QUESTION};
        const int index = byte == '`' ? 0 : byte == '!' ? 1 : 2;
        if (next == '`') {
            SetChar(paired[index], CHAR_CLASS_IDEOGRAPHIC);
            Advance(2);
        } else {
            SetChar(static_cast<char16_t>(byte), CHAR_CLASS_IDEOGRAPHIC);
            ++m_position;
        }
        return;
    }
    default:
        ScanCodePageChar();
        return;
    }
}

void CTextScanner::ScanComment() {
    ++m_position;
    const uint32_t start = m_position;
    while (m_position < m_length && m_data[m_position] != '\r' && m_data[m_position] != '\n')
        ++m_position;
    // The position is already past the whole comment text, even where the kept text is cut.
    SetKind(TOKEN_COMMENT);
    SetText(m_data + start, m_position - start, CTextToken::MAX_TEXT);
    // The line end, any blank lines after the comment and the blanks that start the next line belong to it, as in
    // TeX: a blank on both sides of a comment is one space. A line read line by line keeps its line end.
    while (m_position < m_length && (m_data[m_position] == '\r' || m_data[m_position] == '\n'))
        ++m_position;
    if (!m_token.m_lineFlag) {
        while (m_position < m_length && static_cast<unsigned char>(m_data[m_position]) <= 32)
            ++m_position;
    }
}

void CTextScanner::ScanCodePageChar() {
    const int codePage = GetAnsiCodePage();
    // A lead byte at the very end of the data has no partner and is tried alone.
    const int count =
        IsLeadByte(static_cast<unsigned char>(m_data[m_position]), codePage) && ByteAt(m_position + 1) >= 0 ? 2 : 1;
    char16_t units[2];
    if (AnsiToWide(m_data + m_position, count, units, 2, codePage) == 1) {
        Advance(static_cast<uint32_t>(count));
        EmitChar(units[0], false);
    } else {
        // When the conversion does not give exactly one unit, only this byte is passed and its
        // value becomes the character. A value from 0x80 to 0x9F is then dropped by ScanNextToken.
        EmitChar(static_cast<unsigned char>(m_data[m_position]), true);
    }
}

// The position must move exactly once for a character: advance is false when the caller has
// already moved it. This holds for ignored characters too, or the loop in ScanNextToken would not
// end.
void CTextScanner::EmitChar(char16_t unit, bool advance) {
    int mathClass = 0;
    int charClass = 0;
    GetCharClass(m_keywords, unit, mathClass, charClass);
    SetChar(unit, charClass);
    if (charClass == KEYWORD_CLASS_IGNORED)
        SetKind(TOKEN_NONE);
    if (advance)
        Advance(1);
}
