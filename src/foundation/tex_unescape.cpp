/*
 * Reduces a piece of markup to its visible text in a single forward walk. Run steps over ordinary
 * bytes and acts at braces, brackets, dollar signs and backslashes. Ordinary text waits as a
 * segment until a step appends it, and the nesting counters at that moment decide whether it
 * reaches the output. Control words are turned into catalogue ids, and the id decides whether the
 * argument, the name or nothing is shown. The handlers move the shared position themselves, so
 * they must keep the counters in step with the braces they pass; Run then starts a new segment
 * where they stopped.
 */
#include "foundation/tex_unescape.h"

#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"

#include <cstring>

namespace {

// Ids that stand for a single character are compared here by that character's ASCII code.
enum : unsigned {
    CODE_LEFT_BRACKET = 91,
    CODE_BACKSLASH = 92,
    CODE_VERTICAL_BAR = 124,
};

bool IsAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Plain text of a delimiter glyph; empty for glyphs without one.
const char* DelimiterPlainText(unsigned glyph) {
    switch (glyph) {
    case GLYPH_LEFT_PAREN:
        return "(";
    case GLYPH_RIGHT_PAREN:
        return ")";
    case GLYPH_LEFT_BRACKET:
        return "[";
    case GLYPH_RIGHT_BRACKET:
        return "]";
    case GLYPH_LEFT_BRACE:
        return "{";
    case GLYPH_RIGHT_BRACE:
        return "}";
    case GLYPH_LEFT_ANGLE:
        return "<";
    case GLYPH_RIGHT_ANGLE:
        return ">";
    case GLYPH_VERTICAL_BAR:
        return "|";
    case GLYPH_DOUBLE_BAR:
        return "||";
    case GLYPH_SLASH:
        return "/";
    case GLYPH_BACKSLASH:
        return "\\";
    default:
        return "";
    }
}

// One walk over the markup; every position is checked against the terminating zero.
class CUnescaper {
public:
    CUnescaper(const char* markup, const CResourceCatalog* keywords, CCharString& out, int maximum)
        : m_p(markup), m_segment(markup), m_keywords(keywords), m_out(out), m_maximum(maximum) {}

    void Run();

private:
    // Transparent groups and the first optional argument raise neither counter, which is how their
    // text gets through.
    bool IsPlain() const { return m_depth == 0 && m_bracketDepth == 0; }
    // Full means at least one character past the maximum, so a result of exactly m_maximum
    // characters does not stop the walk; Run cuts off the excess.
    bool IsFull() const { return m_out.GetLength() > m_maximum; }
    void Append(const char* bytes, int count) {
        if (IsPlain() && count > 0)
            m_out += CCharString(bytes, count);
    }
    // The plain text from the segment start up to the current position (in math without its leading blanks).
    void AppendSegment() {
        const char* start = m_segment;
        while (m_math && start < m_p && *start == ' ')
            ++start;
        Append(start, static_cast<int>(m_p - start));
    }
    void StartSegment() { m_segment = m_p; }
    void OpenBracket() {
        if (m_depth == 0 && m_bracketDepth == 0 && !m_optional) {
            // The optional argument's text is the whole result.
            m_optional = true;
            m_out.Empty();
        } else {
            ++m_bracketDepth;
        }
    }
    // A backslash at the current position, with the control symbol or word after it.
    void Backslash();
    void ControlWord(unsigned id, const char* name, int length);
    void TextSymbol();
    void FenceDelimiter();
    // Moves past the next "{" and opens a transparent group there; without one the walk ends.
    void OpenTransparentAtNextBrace();

    const char* m_p;
    const char* m_segment;
    const CResourceCatalog* m_keywords;
    CCharString& m_out;
    int m_maximum;
    // Open groups whose text is dropped. Transparent groups are opened only while this is 0, so a
    // closing brace is counted here first.
    int m_depth = 0;
    int m_bracketDepth = 0;
    int m_transparent = 0;
    bool m_optional = false;
    bool m_math = false;
    bool m_done = false;
};

void CUnescaper::Run() {
    while (*m_p && !m_done && !IsFull()) {
        switch (*m_p) {
        case '{':
            ++m_p;
            ++m_depth;
            StartSegment();
            break;
        case '}':
            AppendSegment();
            ++m_p;
            if (m_depth == 0 && m_transparent > 0)
                --m_transparent;
            else if (m_depth > 0)
                --m_depth;
            StartSegment();
            break;
        case '[':
            ++m_p;
            OpenBracket();
            StartSegment();
            break;
        case ']':
            AppendSegment();
            ++m_p;
            // Inner brackets are closed first, so the optional argument ends only at its own
            // bracket. "[Short]Long" leaves "Short" and sets m_done, and "Long" is not walked.
            if (m_bracketDepth > 0)
                --m_bracketDepth;
            else if (m_optional && m_depth == 0)
                m_done = true;
            StartSegment();
            break;
        case '$':
            // Added before the switch, because AppendSegment strips leading blanks by the mode
            // this text was written in.
            AppendSegment();
            ++m_p;
            m_math = !m_math;
            StartSegment();
            break;
        case '\\':
            AppendSegment();
            Backslash();
            StartSegment();
            break;
        default:
            ++m_p;
            break;
        }
    }
    // Text after the last special byte is still pending. It can itself push the result over the
    // maximum, so the length is tested again before the cut.
    if (!m_done && !IsFull())
        AppendSegment();
    if (IsFull())
        m_out = m_out.Left(m_maximum);
}

void CUnescaper::Backslash() {
    const char next = m_p[1];
    if (next == 0) {
        ++m_p;
        return;
    }
    if (!IsAlphanumeric(next)) {
        // next is not zero here, which matters because strchr also finds the terminator. Other
        // symbols, such as "\,", leave no text.
        if (std::strchr(" $%&{}", next))
            Append(&next, 1);
        m_p += 2;
        return;
    }
    const char* name = m_p + 1;
    const char* end = name;
    while (IsAlphanumeric(*end))
        ++end;
    m_p = end;
    const int length = static_cast<int>(end - name);
    // Inside a dropped group a command is only passed over: a transparent group opened there would
    // have its closing brace counted against m_depth. One-letter names leave nothing at any depth.
    if (length >= 2 && m_depth == 0)
        ControlWord(KeywordLookup(m_keywords, name, length), name, length);
}

void CUnescaper::ControlWord(unsigned id, const char* name, int length) {
    switch (id) {
    case KEYWORD_QTR:
        // The tag name's group is passed over; the run's text follows in the next group.
        if (*m_p == '{') {
            // Stops on the closing brace; the search for the next "{" passes it. With "{bf}{word}"
            // here the walk goes on at "word", and the last brace appends it and takes
            // m_transparent from 1 back to 0.
            while (*m_p && *m_p != '}')
                ++m_p;
        }
        OpenTransparentAtNextBrace();
        return;
    case KEYWORD_LINK:
        OpenTransparentAtNextBrace();
        return;
    case KEYWORD_TEXTSYMBOL:
        if (*m_p == '{')
            TextSymbol();
        return;
    case KEYWORD_LEFT:
    case KEYWORD_RIGHT:
        FenceDelimiter();
        return;
    case CODE_LEFT_BRACKET:
        OpenBracket();
        return;
    case CODE_BACKSLASH:
        Append("\\", 1);
        return;
    default:
        // Ids in this range show their own name, and only between dollar signs. The test goes by
        // number, so an id placed between these two is shown as well.
        if (m_math && id >= KEYWORD_ARCCOS && id <= KEYWORD_VARPROJLIM)
            Append(name, length);
        return;
    }
}

void CUnescaper::OpenTransparentAtNextBrace() {
    while (*m_p && *m_p != '{')
        ++m_p;
    if (*m_p == 0)
        return;
    ++m_p;
    ++m_transparent;
}

// Takes the whole group itself, both braces included, so neither m_depth nor m_transparent
// changes. "{a}" gives "a" and "{\%}" gives "%".
void CUnescaper::TextSymbol() {
    ++m_p; // the opening brace
    if (*m_p == '\\' && IsAlphanumeric(m_p[1])) {
        const char* name = m_p + 1;
        const char* end = name;
        while (IsAlphanumeric(*end))
            ++end;
        const unsigned code = KeywordLookup(m_keywords, name, static_cast<int>(end - name));
        if (code == CODE_BACKSLASH)
            Append("\\", 1);
        else if (code == CODE_VERTICAL_BAR)
            Append("|", 1);
        m_p = end;
    } else if (*m_p == '\\' && m_p[1]) {
        // Passed together with its backslash, so an escaped "}" does not end the group below.
        Append(m_p + 1, 1);
        m_p += 2;
    }
    const char* start = m_p;
    while (*m_p && *m_p != '}')
        ++m_p;
    Append(start, static_cast<int>(m_p - start));
    if (*m_p == '}')
        ++m_p;
}

// Writes the delimiter that follows the command and moves past it. Taking "[" here keeps Run from
// opening an optional argument, which would empty the result. What is not recognised stays in
// place for Run.
void CUnescaper::FenceDelimiter() {
    const char c = *m_p;
    if (c && std::strchr("()/[]|", c)) {
        Append(m_p, 1);
        ++m_p;
        return;
    }
    if (c != '\\')
        return;
    const char next = m_p[1];
    if (next == '{' || next == '}') {
        Append(&next, 1);
        m_p += 2;
    } else if (next == '|') {
        Append("||", 2);
        m_p += 2;
    } else if (IsAlphanumeric(next)) {
        const char* name = m_p + 1;
        const char* end = name;
        while (IsAlphanumeric(*end))
            ++end;
        const char* text =
            DelimiterPlainText(DelimiterGlyphOfChar(KeywordLookup(m_keywords, name, static_cast<int>(end - name))));
        // A glyph without plain text appends nothing, yet its name is passed all the same.
        Append(text, static_cast<int>(std::strlen(text)));
        m_p = end;
    }
}

} // namespace

void TexUnescapeText(const char* markup, const CResourceCatalog* keywords, CCharString& out, int maximum) {
    // Emptied before the checks, so null markup or a negative maximum gives an empty result. The
    // markup must not lie in this string's own buffer.
    out.Empty();
    if (!markup || maximum < 0)
        return;
    CUnescaper(markup, keywords, out, maximum).Run();
}
