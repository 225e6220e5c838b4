#include "preamble_definitions.h"

#include "latex_source.h"

#include <set>

using namespace latex_source;

namespace {

// The arguments of a defining command: braced groups and bracketed options, blanks and comments between them stepped
// over as TeX does (a definition is often laid out over lines, each ended by "%").
class CArguments {
public:
    CArguments(std::string_view source, size_t at) : m_source(source), m_at(at) {}

    // The next braced group's inside; false when the next thing is not one.
    bool Group(std::string_view& inside) { return Take('{', inside); }
    // An optional bracketed argument; true whether or not there is one.
    void Option() {
        std::string_view unused;
        Take('[', unused);
    }
    void Star() {
        if (m_at < m_source.size() && m_source[m_at] == '*')
            ++m_at;
    }
    size_t At() const { return m_at; }

private:
    bool Take(char open, std::string_view& inside) {
        size_t start = BlanksEnd(m_source, m_at);
        while (start < m_source.size() && m_source[start] == '%')
            start = BlanksEnd(m_source, CommentEnd(m_source, start));
        if (start >= m_source.size() || m_source[start] != open)
            return false;
        const size_t close = open == '{' ? GroupEnd(m_source, start) : OptionEnd(m_source, start);
        if (close == npos)
            return false;
        inside = m_source.substr(start + 1, close - start - 2);
        m_at = close;
        return true;
    }

    std::string_view m_source;
    size_t m_at;
};

// An environment's name: a plain word, as tags and record headers hold it.
bool IsName(std::string_view name) {
    if (name.empty() || name.size() > 53)
        return false;
    for (const char c : name) {
        if (!IsLetter(c) && !IsDigit(c) && c != '-' && c != '*' && c != ':')
            return false;
    }
    return true;
}

bool Contains(std::string_view text, std::string_view word) {
    for (size_t at = text.find(word); at != npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if (word.back() == '}' || end >= text.size() || !IsLetter(text[end]))
            return true;
    }
    return false;
}

// How an environment defined by its begin code is read: a list, a verbatim environment or any other.
int KindOfBeginCode(std::string_view code, TagKind& kind) {
    if (Contains(code, "\\begin{description}")) {
        kind = TagKind::Description;
        return DEFINITION_LIST_ENVIRONMENT;
    }
    if (Contains(code, "\\begin{itemize}") || Contains(code, "\\begin{enumerate}") || Contains(code, "\\list") ||
        Contains(code, "\\itemize") || Contains(code, "\\enumerate")) {
        kind = TagKind::List;
        return DEFINITION_LIST_ENVIRONMENT;
    }
    if (Contains(code, "\\verbatim") || Contains(code, "\\Verbatim")) {
        kind = TagKind::Verbatim;
        return DEFINITION_VERBATIM;
    }
    kind = TagKind::Environment;
    return DEFINITION_ENVIRONMENT;
}

} // namespace

std::vector<CDefinition> TakeDefinitions(std::string_view preamble, CStyleTags& tags) {
    std::vector<CDefinition> definitions;
    std::set<std::string, std::less<>> names;
    for (size_t at = 0; at < preamble.size();) {
        if (preamble[at] == '%') {
            at = CommentEnd(preamble, at);
            continue;
        }
        if (preamble[at] != '\\') {
            ++at;
            continue;
        }
        const size_t wordEnd = ControlSequenceEnd(preamble, at);
        const std::string_view word = preamble.substr(at + 1, wordEnd - at - 1);
        CArguments arguments(preamble, wordEnd);
        std::string_view name, a, b;
        int definition = 0;
        TagKind kind = TagKind::None;
        if (word == "newtheorem") {
            // Some classes take the theorem's style in brackets before its name.
            arguments.Star();
            arguments.Option();
            if (arguments.Group(name) && (arguments.Option(), arguments.Group(a))) {
                arguments.Option();
                definition = DEFINITION_THEOREM;
                kind = TagKind::Theorem;
            }
        } else if (word == "newenvironment") {
            arguments.Star();
            if (arguments.Group(name) && (arguments.Option(), arguments.Option(), arguments.Group(a)) &&
                arguments.Group(b))
                definition = KindOfBeginCode(a, kind);
        } else if (word == "newlist") {
            if (arguments.Group(name) && arguments.Group(a) && arguments.Group(b)) {
                definition = DEFINITION_LIST;
                kind = a == "description" ? TagKind::Description : TagKind::List;
            }
        } else if (word == "DefineVerbatimEnvironment" || word == "lstnewenvironment") {
            const bool listing = word == "lstnewenvironment";
            if (arguments.Group(name) && (!listing || (arguments.Option(), arguments.Option(), true)) &&
                arguments.Group(a) && arguments.Group(b)) {
                definition = DEFINITION_VERBATIM;
                kind = TagKind::Verbatim;
            }
        }
        if (definition == 0 || !IsName(name) || names.count(name)) {
            at = wordEnd;
            continue;
        }
        names.emplace(name);
        const size_t end = arguments.At();
        definitions.push_back({std::string(name), std::string(preamble.substr(at, end - at)), definition});
        tags.Add(std::string(name), kind);
        at = end;
    }
    return definitions;
}
