/*
 * Turns the text of a property block into typed entries, and writes single entries back as text.
 * Parse descends through ParseBlock, ParseItem and ParseProperty. These draw tokens from ScanToken
 * through NextToken and PeekToken, look each key up in g_PropertyKeys and hand a CPropertyValue to
 * the callback. FindKey runs over the same tokens without the grammar and stops at one id. Both
 * share the read position, the single token in m_token and the pushed-back flag, so a value built
 * from the token holds only until the next scan, and Rewind is needed to start over.
 */
#include "graphics/frames/property_block_reader.h"

#include "foundation/byte_buffer.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// Groups nested deeper than this are read as separators: a block of nothing but opening braces must not exhaust the
// stack. Blocks written by the program are flat.
constexpr int kMaxNesting = 32;

// Classification as in the "C" locale: bytes above 127 are neither letters nor digits.
bool IsBlockLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlockDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlockBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns -1 for a character that is no hex digit, which is what ends the digit loop in
// ReadEscape.
int EscapeHexValue(char c) {
    if (IsBlockDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A C decimal integer: a sign, then digits up to the first other character; wraps instead of overflowing.
int32_t BlockIntegerValue(const std::string& text) {
    size_t n = 0;
    const bool negative = n < text.size() && text[n] == '-';
    if (n < text.size() && (text[n] == '-' || text[n] == '+'))
        ++n;
    // Unsigned arithmetic makes the wrap well defined: "4294967297" gives 1, and "-2147483648"
    // gives the lowest int32_t. Text without leading digits gives 0, and "12.7" stops at the point
    // and gives 12.
    uint32_t value = 0;
    for (; n < text.size() && IsBlockDigit(text[n]); ++n)
        value = value * 10 + static_cast<uint32_t>(text[n] - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

} // namespace

// A null text is read as an empty block, whatever its length.
CPropertyBlockReader::CPropertyBlockReader(const char* text, size_t length, intptr_t contextA, intptr_t contextB,
                                           void* callbackContext, PropertyCallback callback)
    : m_contextB(contextB), m_contextA(contextA), m_text(text ? text : "", text ? length : 0),
      m_callbackContext(callbackContext), m_callback(callback) {
    // The text ends at its first zero byte, as a terminated copy would.
    m_size = strnlen(m_text.c_str(), m_text.size());
    m_token.reserve(32);
}

// Also drops a pushed-back token, which would otherwise be delivered first although it belongs to
// the old position.
void CPropertyBlockReader::Rewind() {
    m_position = 0;
    m_tokenStart = 0;
    m_pushedBack = false;
    m_token.clear();
    m_kind = T_EOP;
    m_entryOffset = 0;
}

void CPropertyBlockReader::SkipBlanks() {
    while (m_position < m_size) {
        const char c = m_text[m_position];
        if (IsBlockBlank(c)) {
            ++m_position;
        } else if (c == '%') {
            // The search runs over the whole string, which may go on after m_size, so a line end
            // found there counts as none and the comment runs to the end of the text.
            const size_t lineEnd = m_text.find('\n', m_position);
            m_position = lineEnd == std::string::npos || lineEnd >= m_size ? m_size : lineEnd + 1;
        } else {
            return;
        }
    }
}

int CPropertyBlockReader::ScanToken() {
    SkipBlanks();
    m_token.clear();
    // Taken after the blanks, so that an entry's offset points at its key and not at the space or
    // comment before it.
    m_tokenStart = m_position;
    if (m_position >= m_size)
        return m_kind = T_EOP;
    const char c = m_text[m_position];
    if (IsBlockLetter(c) || c == '_') {
        ScanWord();
        // Only the whole word counts, in either case: "true" is a boolean, "trueish" a name.
        m_kind =
            strcasecmp(m_token.c_str(), "TRUE") == 0 || strcasecmp(m_token.c_str(), "FALSE") == 0 ? T_BOOLEAN : T_NAME;
        return m_kind;
    }
    if (c == '\\')
        return m_kind = ScanTexux() ? T_STRING : T_UNKNOWN;
    if (c == '+' || c == '-' || IsBlockDigit(c)) {
        ScanNumber();
        return m_kind;
    }
    if (c == '"') {
        ScanQuoted();
        return m_kind = T_STRING;
    }
    if (c == '\'') {
        ScanSingleQuoted();
        return m_kind = T_SQSTRING;
    }
    // What is left is a token of one character. An unknown one is consumed too, so the walk gets
    // past stray bytes.
    m_token += c;
    ++m_position;
    switch (c) {
    case '{':
        return m_kind = T_LBRACE;
    case '}':
        return m_kind = T_RBRACE;
    case ';':
    case ',':
        return m_kind = T_SEMICOLON;
    case '=':
    case ':':
        return m_kind = T_ASSIGN;
    default:
        return m_kind = T_UNKNOWN;
    }
}

void CPropertyBlockReader::ScanWord() {
    size_t end = m_position + 1;
    while (end < m_size) {
        const char c = m_text[end];
        // Hyphens, points and digits continue a word, so "num-x-gridlines" is one key; only a
        // letter or an underscore can begin one.
        if (!IsBlockLetter(c) && !IsBlockDigit(c) && c != '-' && c != '.' && c != '_')
            break;
        ++end;
    }
    m_token.assign(m_text, m_position, end - m_position);
    m_position = end;
}

// Sets m_kind itself, since only the end of the digits tells the two kinds apart: "45" is a
// T_NUMBER and "4.5in" a T_DIMENSION with the unit in its token. A sign alone is a number too and
// reads as 0.
void CPropertyBlockReader::ScanNumber() {
    size_t end = m_position;
    if (At(end) == '+' || At(end) == '-')
        ++end;
    while (end < m_size && IsBlockDigit(m_text[end]))
        ++end;
    if (end < m_size && m_text[end] == '.') {
        ++end;
        while (end < m_size && IsBlockDigit(m_text[end]))
            ++end;
    }
    // The unit is exactly the two characters after the number, whatever they are.
    if (end < m_size && IsBlockLetter(m_text[end])) {
        end = std::min(end + 2, m_size);
        m_kind = T_DIMENSION;
    } else {
        m_kind = T_NUMBER;
    }
    m_token.assign(m_text, m_position, end - m_position);
    m_position = end;
}

// Leaves the position after the second opening quote when it answers true, so the caller's loop
// goes on filling the same token: "ab" "cd" becomes abcd.
bool CPropertyBlockReader::JoinsNext(char quote) {
    SkipBlanks();
    if (m_position < m_size && m_text[m_position] == quote) {
        ++m_position;
        return true;
    }
    return false;
}

void CPropertyBlockReader::ScanQuoted() {
    ++m_position;
    do {
        // A string without a closing quote ends with the text and keeps what was read.
        while (m_position < m_size && m_text[m_position] != '"') {
            if (m_text[m_position] == '\\') {
                ++m_position;
                ReadEscape();
            } else {
                m_token += m_text[m_position++];
            }
        }
        if (m_position < m_size)
            ++m_position;
    } while (JoinsNext('"'));
}

void CPropertyBlockReader::ScanSingleQuoted() {
    ++m_position;
    do {
        while (m_position < m_size && m_text[m_position] != '\'') {
            // A backslash before any other character is copied as it is, so 'a\new' keeps its
            // backslash where a double-quoted string would make a line feed.
            if (m_text[m_position] == '\\' && At(m_position + 1) == '\'') {
                m_token += '\'';
                m_position += 2;
            } else {
                m_token += m_text[m_position++];
            }
        }
        if (m_position < m_size)
            ++m_position;
    } while (JoinsNext('\''));
}

// Expects the position just after the backslash. A backslash that ends the text adds nothing.
void CPropertyBlockReader::ReadEscape() {
    if (m_position >= m_size)
        return;
    const char c = m_text[m_position++];
    switch (c) {
    case '"':
    case '\'':
    case '\\':
        m_token += c;
        return;
    case 'a':
        m_token += '\a';
        return;
    case 'b':
        m_token += '\b';
        return;
    case 'f':
        m_token += '\f';
        return;
    case 'n':
        m_token += '\n';
        return;
    case 'r':
        m_token += '\r';
        return;
    case 't':
        m_token += '\t';
        return;
    case 'v':
        m_token += '\v';
        return;
    case 'x': {
        // Without a hex digit after it, the escape adds nothing and the next character is read as
        // ordinary text.
        if (EscapeHexValue(At(m_position)) < 0 || m_position >= m_size)
            return;
        unsigned value = 0;
        // Takes as many hex digits as follow and keeps the low byte at each step, so the value
        // can't overflow: \x141 goes 0x01, 0x14, 0x41 and gives A.
        while (m_position < m_size && EscapeHexValue(m_text[m_position]) >= 0)
            value = (value * 16 + static_cast<unsigned>(EscapeHexValue(m_text[m_position++]))) & 0xFF;
        m_token += static_cast<char>(value);
        return;
    }
    default:
        break;
    }
    if (c >= '0' && c <= '7') {
        unsigned value = static_cast<unsigned>(c - '0');
        // At most three octal digits in all: \101 goes 1, 8, 65 and gives A, and a fourth digit
        // would be plain text.
        for (int more = 0; more < 2 && m_position < m_size && At(m_position) >= '0' && At(m_position) <= '7'; ++more)
            value = value * 8 + static_cast<unsigned>(m_text[m_position++] - '0');
        m_token += static_cast<char>(value & 0xFF);
    }
    // Any other character: the backslash and it produce nothing.
}

// On failure the position stays past what was matched, at least the backslash, so the T_UNKNOWN
// token still moves the walk forward. The opening brace must follow the word at once.
bool CPropertyBlockReader::ScanTexux() {
    ++m_position;
    if (m_size - m_position < 5 || strncasecmp(m_text.c_str() + m_position, "TEXUX", 5) != 0)
        return false;
    m_position += 5;
    if (At(m_position) != '{' || m_position >= m_size)
        return false;
    ++m_position;
    CopyBraceGroup();
    return true;
}

// Starts after the opening brace. Inner braces are copied and the closing one is not: "a{b}c}"
// yields a{b}c. A brace behind a backslash is copied but not counted. If the group never closes,
// the rest of the text is taken.
void CPropertyBlockReader::CopyBraceGroup() {
    int depth = 1;
    while (m_position < m_size) {
        const char c = m_text[m_position];
        if (c == '\\' && m_size - m_position > 5 && strncasecmp(m_text.c_str() + m_position, "\\verb", 5) == 0) {
            // A verbatim run up to its delimiter, braces and all.
            const char delimiter = m_text[m_position + 5];
            const size_t close = m_text.find(delimiter, m_position + 6);
            const size_t end = close == std::string::npos || close >= m_size ? m_size : close + 1;
            m_token.append(m_text, m_position, end - m_position);
            m_position = end;
            continue;
        }
        const bool escaped = m_position > 0 && m_text[m_position - 1] == '\\';
        ++m_position;
        if (!escaped && c == '{') {
            ++depth;
        } else if (!escaped && c == '}' && --depth == 0) {
            return;
        }
        m_token += c;
    }
}

int CPropertyBlockReader::NextToken() {
    if (m_pushedBack) {
        m_pushedBack = false;
        return m_kind;
    }
    return ScanToken();
}

// Scanning replaces m_token, so a caller that needs the current token's text must use it before
// peeking. Repeated peeks return the same token without scanning again.
int CPropertyBlockReader::PeekToken() {
    const int kind = NextToken();
    m_pushedBack = true;
    return kind;
}

int CPropertyBlockReader::Parse() {
    ParseBlock(0);
    return 0;
}

// For "{width 3in; phi 45;}" the loop takes the brace, each ParseItem takes a key and its value,
// the NextToken after it takes the semicolon, and the closing brace ends the loop and is consumed
// last.
void CPropertyBlockReader::ParseBlock(int depth) {
    if (PeekToken() == T_RBRACE)
        return;
    bool opened = false;
    while (PeekToken() != T_EOP) {
        if (PeekToken() == T_LBRACE) {
            NextToken();
            opened = true;
        }
        ParseItem(depth);
        // Normally the separator after the entry. It is also what guarantees progress, because
        // ParseItem consumes nothing for a token that can't begin an entry.
        if (PeekToken() != T_EOP)
            NextToken();
        if (PeekToken() == T_RBRACE)
            break;
    }
    if (opened)
        NextToken();
}

void CPropertyBlockReader::ParseItem(int depth) {
    const int kind = PeekToken();
    // Stored before the value is scanned, which moves m_tokenStart; during the callback
    // GetEntryOffset therefore gives the key's place.
    m_entryOffset = m_tokenStart;
    switch (kind) {
    case T_EOP:
    case T_SEMICOLON:
        NextToken();
        break;
    case T_LBRACE:
        // At the limit the brace stays unread, and ParseBlock consumes it as it would a separator.
        if (depth < kMaxNesting)
            ParseBlock(depth + 1);
        break;
    case T_NAME:
        ParseProperty();
        break;
    default:
        break;
    }
}

void CPropertyBlockReader::ParseProperty() {
    NextToken();
    // The row has to be found before the next peek overwrites the key's text.
    const int row = LookupPropertyKeyRow(m_token.c_str());
    const int kind = PeekToken();
    // One token that is neither a value nor a name may stand between the key and its value, and is
    // skipped.
    if (!(kind >= T_STRING && kind <= T_BOOLEAN) && kind != T_NAME)
        NextToken();
    const int type = g_PropertyKeys[row].type;
    // A value of the wrong kind is not converted: "width 5" delivers nothing, as width wants a
    // dimension and 5 has no unit. Row 0 has type 0 and accepts any token, so an unknown key's
    // value is consumed before the entry is dropped.
    if (type != 0 && PeekToken() != type)
        return;
    NextToken();
    if (row == 0)
        return;
    CPropertyValue value;
    BuildValue(row, value);
    if (m_callback)
        m_callback(m_callbackContext, &value);
}

void CPropertyBlockReader::BuildValue(int row, CPropertyValue& value) const {
    const CPropertyKey& key = g_PropertyKeys[row];
    // Counts the terminating zero, and is capped at 65535 to fit the 16-bit field.
    const auto length = static_cast<uint16_t>(std::min<size_t>(m_token.size() + 1, UINT16_MAX));
    value.Init(key.id, static_cast<uint16_t>(key.type), length, m_contextA, m_contextB, false);
    switch (key.type) {
    case T_STRING:
    case T_SQSTRING:
        value.SetText(m_token.c_str());
        break;
    case T_DIMENSION:
        value.SetDimension(CCharString(m_token.c_str()));
        break;
    case T_NUMBER:
        value.SetNumber(BlockIntegerValue(m_token));
        break;
    case T_BOOLEAN:
        value.SetBoolean(strcasecmp(m_token.c_str(), "TRUE") == 0);
        break;
    default:
        break;
    }
}

// Goes on from the current position, so a second call for the same id finds a later duplicate.
bool CPropertyBlockReader::FindKey(int32_t id, CPropertyValue& value) {
    int found = -1;
    for (int kind = PeekToken(); kind != T_EOP; kind = PeekToken()) {
        NextToken();
        if (kind != T_NAME)
            continue;
        const int row = LookupPropertyKeyRow(m_token.c_str());
        // Consumes the token after the key, so that a word standing as a value is not taken for a
        // key. The loop breaks before another peek, leaving that token for BuildValue.
        NextToken();
        if (g_PropertyKeys[row].id == id) {
            found = row;
            break;
        }
    }
    if (found < 0)
        return false;
    BuildValue(found, value);
    return g_PropertyKeys[found].type != 0;
}

// The key is spelled as in the table, while the form of the value follows the record's own type.
void CPropertyBlockReader::WriteEntry(CByteBuffer& out, const CPropertyValue& value) {
    const int row = FindPropertyKeyRowById(value.GetId());
    if (row < 0)
        return;
    out.Append(g_PropertyKeys[row].name);
    out.Append(" ");
    const char* text = value.GetText() ? value.GetText() : "";
    switch (value.GetType()) {
    case T_STRING:
        // The reader takes a backslash as an escape: the text's own quotes and backslashes are escaped.
        out.Append("\"");
        // For example, a"b\c is written as "a\"b\\c".
        for (const char* c = text; *c; ++c) {
            if (*c == '"' || *c == '\\')
                out.AppendByte('\\');
            out.AppendByte(static_cast<unsigned char>(*c));
        }
        out.Append("\"");
        break;
    case T_SQSTRING:
        // Backslashes stand as they are; a quote of the name is the one escape the reader knows here.
        out.Append("'");
        for (const char* c = text; *c; ++c) {
            if (*c == '\'')
                out.AppendByte('\\');
            out.AppendByte(static_cast<unsigned char>(*c));
        }
        out.Append("'");
        break;
    case T_DIMENSION:
        out.Append(value.GetDimension().GetString());
        break;
    case T_NUMBER:
        out.Append(std::to_string(value.GetNumber()).c_str());
        break;
    case T_BOOLEAN:
        out.Append(value.GetBoolean() ? "TRUE" : "FALSE");
        break;
    default:
        break;
    }
    out.Append(";");
}
