/*
 * Reads the attributes of one markup tag into key and value pairs, and escapes values for writing
 * back. Parse drives a small lexer whose reading of a word depends on the token before it, then
 * decodes each value and stores it. Lookups compare keys without regard to case, and decoding and
 * escaping share one entity table.
 */
#include "document/objects/attribute_list.h"

#include "foundation/markup_bytes.h"

#include <cstring>

namespace {

bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
}

// An unquoted value runs to a blank, a quote or the closing ">".
bool IsNameChar(char c) {
    return !IsBlank(c, Blanks::SPACING) && c != '"' && c != '>' && c != '=' && c != '\0';
}

struct CEntity {
    char c;
    const char* text;
};

// Used in both directions, so a value that is escaped and then decoded comes back unchanged.
constexpr CEntity ENTITIES[] = {{'&', "&amp;"},  {'"', "&quot;"}, {'<', "&lt;"},   {'>', "&gt;"},
                                {'{', "&#123;"}, {'}', "&#125;"}, {'\\', "&#92;"}, {'%', "&#37;"}};

// The character an entity at `p` stands for, with its length; 0 when `p` opens none.
int DecodeEntity(const char* p, const char* end, char& c) {
    for (const CEntity& entity : ENTITIES) {
        // The length test comes first because the text is bounded by its end and need not be
        // terminated.
        const size_t length = std::strlen(entity.text);
        if (static_cast<size_t>(end - p) >= length && std::memcmp(p, entity.text, length) == 0) {
            c = entity.c;
            return static_cast<int>(length);
        }
    }
    return 0;
}

// A value as the text gives it: quotes dropped, entities turned back into their characters.
CCharString DecodeValue(const char* p, const char* end) {
    CCharString value;
    while (p < end) {
        char c = *p;
        const int length = c == '&' ? DecodeEntity(p, end, c) : 0;
        // Only a bare quote is dropped. One that came from an entity has a length above 0 and
        // stays in the value.
        if (length == 0 && c == '"') {
            ++p;
            continue;
        }
        // Steps over the whole entity, so its result is not decoded a second time. An ampersand
        // that opens no known entity is kept as it is.
        p += length > 0 ? length : 1;
        value += c;
    }
    return value;
}

// Cuts the attribute text into tokens. After "=" a word is a value (name), elsewhere a key.
class CAttributeLexer {
public:
    CAttributeLexer(const char* text, int length) : m_p(text), m_end(text + (length > 0 ? length : 0)) {}

    // Start and End delimit the token just read, and the next call moves both.
    int Next() {
        while (m_p < m_end && IsBlank(*m_p, Blanks::SPACING))
            ++m_p;
        m_start = m_p;
        // Has to be noted before Scan's result replaces the previous token.
        const bool afterEquals = m_last == CAttributeList::TOKEN_EQUALS;
        m_last = Scan(afterEquals);
        return m_last;
    }
    const char* Start() const { return m_start; }
    const char* End() const { return m_p; }

private:
    int Scan(bool afterEquals) {
        if (m_p >= m_end)
            return CAttributeList::TOKEN_EOF;
        const char c = *m_p;
        // Zero means that no token has been read yet.
        if (m_last == 0) {
            // The text opens with the tag: "<" and its name.
            if (c != '<' || m_p + 1 >= m_end || !IsKeyChar(m_p[1]))
                return CAttributeList::TOKEN_ERROR;
            for (++m_p; m_p < m_end && IsKeyChar(*m_p);)
                ++m_p;
            return CAttributeList::TOKEN_TAG;
        }
        if (c == '=' || c == '>') {
            ++m_p;
            return c == '=' ? CAttributeList::TOKEN_EQUALS : CAttributeList::TOKEN_CLOSE;
        }
        if (c == '"') {
            // The search starts behind the opening quote; without a closing one the token is an
            // error.
            const void* closer = std::memchr(m_p + 1, '"', static_cast<size_t>(m_end - m_p - 1));
            if (!closer)
                return CAttributeList::TOKEN_ERROR;
            const char* after = static_cast<const char*>(closer) + 1;
            // Two characters are just the pair of quotes.
            const bool empty = after - m_p == 2;
            m_p = after;
            return empty ? CAttributeList::TOKEN_NULL_STRING : CAttributeList::TOKEN_STRING;
        }
        // Tested before keys because values allow more characters: in width=50% the value is 50%,
        // while a key would stop before the percent sign.
        if (afterEquals && IsNameChar(c)) {
            while (m_p < m_end && IsNameChar(*m_p))
                ++m_p;
            return CAttributeList::TOKEN_NAME;
        }
        if (IsKeyChar(c)) {
            while (m_p < m_end && IsKeyChar(*m_p))
                ++m_p;
            return CAttributeList::TOKEN_KEY;
        }
        return CAttributeList::TOKEN_ERROR;
    }

    const char* m_p;
    const char* m_end;
    const char* m_start = nullptr;
    int m_last = 0;
};

} // namespace

// Earlier pairs are cleared first. When the text turns out malformed, the pairs read up to that
// point remain.
int CAttributeList::Parse(const char* text, int length) {
    Clear();
    if (!text)
        return 0;
    // tag { key [ "=" value ] } ">": each setting is added when it is complete.
    CAttributeLexer lexer(text, length);
    if (lexer.Next() != TOKEN_TAG)
        return 0;
    int token = lexer.Next();
    while (token == TOKEN_KEY) {
        // Copied at once, since the lexer's bounds move with the next token.
        const CCharString key(lexer.Start(), static_cast<int>(lexer.End() - lexer.Start()));
        token = lexer.Next();
        // A key without a value. The token in hand already follows it, so the loop goes on without
        // reading another.
        if (token != TOKEN_EQUALS) {
            AddKey(key);
            continue;
        }
        token = lexer.Next();
        if (token != TOKEN_NAME && token != TOKEN_STRING && token != TOKEN_NULL_STRING)
            return 0;
        AddKeyValue(key, DecodeValue(lexer.Start(), lexer.End()));
        token = lexer.Next();
    }
    return 0;
}

// The first matching pair wins when a key is repeated. A missing key gives an empty string, so Has
// is needed to tell it from an empty value.
CCharString CAttributeList::Get(const char* key) const {
    for (const CAttributePair& pair : m_pairs) {
        if (pair.key.CompareNoCase(key) == 0)
            return pair.value;
    }
    return CCharString();
}

bool CAttributeList::Has(const char* key) const {
    for (const CAttributePair& pair : m_pairs) {
        if (pair.key.CompareNoCase(key) == 0)
            return true;
    }
    return false;
}

const char* CAttributeList::GetTokenName(int token) {
    switch (token) {
    case TOKEN_TAG:
        return "Tag";
    case TOKEN_KEY:
        return "Key";
    case TOKEN_EQUALS:
        return "=";
    case TOKEN_CLOSE:
        return ">";
    case TOKEN_NAME:
        return "name";
    case TOKEN_STRING:
        return "string";
    case TOKEN_NULL_STRING:
        return "nullstring";
    case TOKEN_EOF:
        return "eof";
    case TOKEN_ERROR:
        return "%error";
    default:
        return "SSLexTokenNotFound";
    }
}

// Each source character is looked up once, so the ampersands of inserted entities are not escaped
// again.
CCharString EscapeAttributeValue(const CCharString& value) {
    CCharString escaped;
    for (int i = 0; i < value.GetLength(); ++i) {
        const char c = value[i];
        const char* entity = nullptr;
        for (const CEntity& candidate : ENTITIES) {
            if (candidate.c == c)
                entity = candidate.text;
        }
        if (entity)
            escaped += entity;
        else
            escaped += c;
    }
    return escaped;
}
