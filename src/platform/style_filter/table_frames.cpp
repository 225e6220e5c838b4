// Tables of text that a TABLE cannot hold (booktabs rules, spanning cells, columns of packages, long tables): their
// frame stays raw fields, and the text of each cell is read as running text, with its math as objects.

#include "latex_body_reader.h"
#include "latex_source.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

using namespace latex_source;

namespace {

// The arguments before the column spec of the table environments, one letter each: "o" an optional one in brackets,
// "m" a braced one, "t" tabu's "to" or "spread" and its width.
std::optional<std::string_view> FrameArgumentsOf(std::string_view environment) {
    static const std::array<std::pair<std::string_view, std::string_view>, 17> environments = {{
        {"tabular", "o"},
        {"tabular*", "mo"},
        {"tabularx", "mo"},
        {"tabulary", "mo"},
        {"xltabular", "mo"},
        {"longtable", "o"},
        {"longtable*", "o"},
        {"xtabular", "o"},
        {"xtabular*", "mo"},
        {"mpxtabular", "o"},
        {"mpxtabular*", "mo"},
        {"supertabular", "o"},
        {"supertabular*", "mo"},
        {"mpsupertabular", "o"},
        {"mpsupertabular*", "mo"},
        {"tabu", "t"},
        {"longtabu", "t"},
    }};
    for (const auto& [name, arguments] : environments) {
        if (name == environment)
            return arguments;
    }
    return std::nullopt;
}

// Whether the column spec sets every cell as text: the letters of LaTeX's and the array package's columns (and the
// flexible ones of the environment's package), with texts before and after them that switch to no math. A letter of
// another package or of the document's own column types may set its cells otherwise.
bool SetsCellsAsText(std::string_view spec, std::string_view environment) {
    const bool flexible =
        environment == "tabularx" || environment == "xltabular" || environment == "tabu" || environment == "longtabu";
    for (size_t i = 0; i < spec.size();) {
        const char c = spec[i];
        if (c == '{' || c == '[') {
            const size_t end = c == '{' ? GroupEnd(spec, i) : OptionEnd(spec, i);
            if (end == npos)
                return false;
            const std::string_view text = spec.substr(i, end - i);
            // Only the texts that ">" and "<" put around a cell reach into it; the groups of a repeat hold columns.
            const size_t before = i == 0 ? npos : spec.find_last_not_of(" \t\r\n", i - 1);
            const char after = before == npos ? ' ' : spec[before];
            if (c == '{' && (after == '>' || after == '<') &&
                (text.find('$') != npos || text.find("\\(") != npos || text.find("\\)") != npos ||
                 text.find("math") != npos))
                return false;
            if (c == '{' && after == '}' && !SetsCellsAsText(text.substr(1, text.size() - 2), environment))
                return false;
            i = end;
            continue;
        }
        const bool known = std::string_view("lcrpmb|@!><*0123456789").find(c) != npos || IsBlank(c) ||
                           (flexible && c == 'X') ||
                           (environment == "tabulary" && std::string_view("LCRJ").find(c) != npos);
        if (!known)
            return false;
        ++i;
    }
    return true;
}

// The rules between rows and the commands that end a long table's head or foot: the arguments of each, as in
// FrameArgumentsOf, and "p" for a trim in parentheses.
std::optional<std::string_view> RuleArgumentsOf(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 20> rules = {{
        {"hline", ""},       {"cline", "m"},        {"toprule", "o"},      {"midrule", "o"},       {"bottomrule", "o"},
        {"cmidrule", "opm"}, {"addlinespace", "o"}, {"morecmidrules", ""}, {"specialrule", "mmm"}, {"hhline", "m"},
        {"endhead", ""},     {"endfirsthead", ""},  {"endfoot", ""},       {"endlastfoot", ""},    {"noalign", "m"},
        {"hdashline", "o"},  {"cdashline", "m"},    {"Xhline", "m"},       {"firsthline", "o"},    {"lasthline", "o"},
    }};
    for (const auto& [rule, arguments] : rules) {
        if (rule == name)
            return arguments;
    }
    return std::nullopt;
}

// Past the arguments that `arguments` names from `at`, each after blanks as LaTeX looks past them; npos when a
// braced one is missing or one does not close before `end`.
size_t ArgumentsEnd(std::string_view source, size_t at, size_t end, std::string_view arguments) {
    for (const char argument : arguments) {
        const size_t open = BlanksEnd(source, at);
        if (argument == 't') {
            // tabu's "to 10cm" or "spread 2em" before its spec.
            const size_t brace = source.find('{', at);
            const std::string_view width = source.substr(open, brace == npos ? 0 : brace - open);
            if (brace != npos && (width.substr(0, 2) == "to" || width.substr(0, 6) == "spread") &&
                width.find_first_of("}%\n") == npos)
                at = brace;
            continue;
        }
        const char opener = argument == 'm' ? '{' : argument == 'o' ? '[' : '(';
        if (open >= end || source[open] != opener) {
            if (argument == 'm')
                return npos;
            continue;
        }
        const size_t close = argument == 'm'   ? GroupEnd(source, open)
                             : argument == 'o' ? OptionEnd(source, open)
                                               : source.find(')', open);
        if (close == npos || close > end)
            return npos;
        at = argument == 'p' ? close + 1 : close;
    }
    return at;
}

} // namespace

bool CLatexBodyReader::TableFrame(std::string_view environment, size_t begin, size_t close, std::string_view source,
                                  CBodyBuilder& builder) {
    const std::optional<std::string_view> arguments = FrameArgumentsOf(environment);
    const size_t contentEnd = close - environment.size() - std::string_view("\\end{}").size();
    if (!arguments || m_names.IsDocumentWord(environment))
        return false;
    const size_t specOpen = ArgumentsEnd(m_source, begin, contentEnd, *arguments);
    const size_t specEnd = specOpen == npos ? npos : ArgumentsEnd(m_source, specOpen, contentEnd, "m");
    if (specEnd == npos)
        return false;
    const size_t spec = BlanksEnd(m_source, specOpen);
    if (!SetsCellsAsText(m_source.substr(spec + 1, specEnd - spec - 2), environment))
        return false;
    // The frame first, so that a table it cannot cut stays whole.
    std::vector<std::pair<size_t, size_t>> frame;
    for (size_t at = specEnd; at < contentEnd;) {
        const char c = m_source[at];
        size_t next = at + 1;
        if (c == '&') {
            frame.emplace_back(at, next);
        } else if (c == '{') {
            next = GroupEnd(m_source, at);
        } else if (c == '%') {
            next = CommentEnd(m_source, at);
        } else if (c == '\\' && m_source.compare(at, 2, "\\\\") == 0) {
            // A row's end with its star and its space, which LaTeX looks for past blanks.
            next = at + 2;
            for (const char mark : {'*', '['}) {
                const size_t after = BlanksEnd(m_source, next);
                if (after >= contentEnd || m_source[after] != mark || HoldsBlankLine(m_source, next, after))
                    continue;
                next = mark == '*' ? after + 1 : OptionEnd(m_source, after);
                if (next == npos || next > contentEnd)
                    return false;
            }
            frame.emplace_back(at, next);
        } else if (c == '\\') {
            const size_t nameEnd = ControlSequenceEnd(m_source, at);
            const std::string_view name = m_source.substr(at + 1, nameEnd - at - 1);
            if (const std::optional<std::string_view> rule =
                    name == "tabularnewline" ? std::optional<std::string_view>("o") : RuleArgumentsOf(name)) {
                next = ArgumentsEnd(m_source, nameEnd, contentEnd, *rule);
                if (next != npos)
                    frame.emplace_back(at, next);
            } else if (name == "verb") {
                const size_t open = VerbDelimiter(m_source, at, nameEnd, contentEnd);
                const size_t delimiter = open == npos ? npos : m_source.find(m_source[open], open + 1);
                // Verbatim text not closed on its line is kept whole with its table.
                if (open != npos && (delimiter == npos || m_source.find('\n', open) < delimiter))
                    return false;
                next = open == npos ? nameEnd : delimiter + 1;
            } else {
                next = CommandOrEnvironmentEnd(m_source, at);
            }
        }
        if (next == npos || next > contentEnd)
            return false;
        at = next;
    }
    // An empty line in a cell's text, which the text would hold as a blank, ends a paragraph in a column of
    // paragraphs: the table is kept whole. One before or after the text stays in the frame around it.
    std::vector<std::pair<size_t, size_t>> texts;
    size_t text = specEnd;
    frame.emplace_back(contentEnd, close);
    for (const auto& [from, to] : frame) {
        size_t first = BlanksEnd(m_source, text), last = from;
        while (last > first && IsBlank(m_source[last - 1]))
            --last;
        if (HasEmptyLine(m_source.substr(first, last - first)))
            return false;
        texts.emplace_back(first, last);
        text = to;
    }
    const size_t head = static_cast<size_t>(source.data() - m_source.data());
    builder.Raw(m_source.substr(head, specEnd - head));
    text = specEnd;
    for (size_t i = 0; i < frame.size(); ++i) {
        const auto [first, last] = texts[i];
        FrameBlanks(text, first, builder);
        CellText(first, last, builder);
        FrameBlanks(last, frame[i].first, builder);
        builder.Raw(m_source.substr(frame[i].first, frame[i].second - frame[i].first));
        text = frame[i].second;
    }
    return true;
}

// Blanks between a cell's text and the frame, kept in the frame when they hold an empty line.
void CLatexBodyReader::FrameBlanks(size_t from, size_t to, CBodyBuilder& builder) {
    if (HoldsBlankLine(m_source, from, to))
        builder.Raw(m_source.substr(from, to - from));
    else if (to > from)
        builder.Blanks(m_source.substr(from, to - from));
}

// A cell's text as running text, where a spanning cell's head and its closing brace are raw fields around the text
// it spans, and so are the braces of a group.
void CLatexBodyReader::CellText(size_t from, size_t to, CBodyBuilder& builder) {
    for (size_t at = from; at < to;) {
        size_t open = npos;
        if (m_source[at] == '{') {
            open = at;
        } else if (StartsControlWord(m_source, at, "\\multicolumn")) {
            const size_t head = ArgumentsEnd(m_source, at + std::string_view("\\multicolumn").size(), to, "mm");
            open = head == npos ? npos : BlanksEnd(m_source, head);
        } else if (StartsControlWord(m_source, at, "\\multirow")) {
            const size_t head = ArgumentsEnd(m_source, at + std::string_view("\\multirow").size(), to, "omomo");
            open = head == npos ? npos : BlanksEnd(m_source, head);
        }
        const size_t close = open < to && m_source[open] == '{' ? GroupEnd(m_source, open) : npos;
        if (close == npos || close > to) {
            at = InlineElement(at, to, builder, false);
            continue;
        }
        builder.Raw(m_source.substr(at, open + 1 - at));
        CellText(open + 1, close - 1, builder);
        builder.Raw(m_source.substr(close - 1, 1));
        at = close;
    }
}
