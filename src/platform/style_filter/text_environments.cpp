#include "text_environments.h"

#include "latex_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>
#include <utility>

namespace text_environments {

std::optional<std::string_view> ArgumentsOf(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 62> environments = {{
        {"center", ""},         {"flushleft", ""},      {"flushright", ""},
        {"figure", "o"},        {"figure*", "o"},       {"table", "o"},
        {"table*", "o"},        {"multicols", "mo"},    {"multicols*", "mo"},
        {"minipage", "ooom"},   {"wrapfigure", "omom"}, {"wraptable", "omom"},
        {"subfigure", "om"},    {"subtable", "om"},     {"verse", ""},
        {"titlepage", ""},      {"sloppypar", ""},      {"samepage", ""},
        {"landscape", ""},      {"adjustwidth", "mm"},  {"adjustwidth*", "mm"},
        {"spacing", "m"},       {"singlespace", ""},    {"onehalfspace", ""},
        {"doublespace", ""},    {"tiny", ""},           {"scriptsize", ""},
        {"footnotesize", ""},   {"small", ""},          {"normalsize", ""},
        {"large", ""},          {"Large", ""},          {"LARGE", ""},
        {"huge", ""},           {"Huge", ""},           {"widetext", "oo"},
        {"subequations", ""},   {"linenomath", ""},     {"linenomath*", ""},
        {"linenumbers", ""},    {"linenumbers*", ""},   {"shaded", ""},
        {"shaded*", ""},        {"snugshade", ""},      {"snugshade*", ""},
        {"framed", ""},         {"leftbar", ""},        {"mdframed", "o"},
        {"tcolorbox", "o"},     {"otherlanguage", "m"}, {"otherlanguage*", "m"},
        {"sidewaysfigure", ""}, {"sidewaystable", ""},  {"Center", ""},
        {"FlushLeft", ""},      {"FlushRight", ""},     {"ruledtabular", ""},
        {"algorithm", "o"},     {"algorithm*", "o"},    {"algorithmic", "o"},
        {"threeparttable", "o"}, {"sideways", ""},
    }};
    for (const auto& [environment, arguments] : environments) {
        if (environment == name)
            return arguments;
    }
    return std::nullopt;
}

namespace {

// Whether the name, in lower case, holds one of the parts.
template <size_t N>
bool NameHolds(std::string_view name, const std::string_view (&parts)[N]) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::any_of(std::begin(parts), std::end(parts),
                       [&lower](std::string_view part) { return lower.find(part) != std::string::npos; });
}

// Whether the name of an environment tells of content that is no running text.
bool NamesOtherContent(std::string_view name) {
    static const std::string_view otherwise[] = {
        "verb",  "code",    "lst",    "listing", "mint",    "example", "exp",      "comment", "latex",
        "tex",   "macro",   "syntax", "cmd",     "command", "picture", "tikz",     "pgf",     "scope",
        "axis",  "plot",    "math",   "eq",      "align",   "gather",  "multline", "array",   "matrix",
        "tab",   "cases",   "split",  "tree",    "arrow",   "prf",     "algo",     "program", "pseudo",
        "shell", "console", "output", "sample",  "demo",    "snippet", "source",   "file"};
    return NameHolds(name, otherwise);
}

// Whether the name of an environment tells of running text, as solutions, exercises, the theorems a class declares and
// the slides and blocks of a presentation hold, though it holds neither paragraphs nor items.
bool NamesText(std::string_view name) {
    static const std::string_view text[] = {
        "solution",  "answer",      "exercise", "exo",         "problem",    "question", "hint",
        "defn",      "definition",  "theorem",  "thm",         "lemma",      "corollary", "prop",
        "remark",    "proof",       "axiom",    "observation", "assumption", "conjecture", "claim",
        "frame",     "block"};
    return NameHolds(name, text);
}

// Whether a proof tree is one built of inference commands whose arguments are text holding math ("\\AxiomC{$A$}"),
// which the body reads as text around that math; a tree of another package's syntax is other content.
bool HoldsInferences(std::string_view name, std::string_view content) {
    using namespace latex_source;
    if (name != "prooftree")
        return false;
    for (size_t at = content.find("\\Axiom"); at != npos; at = content.find("\\Axiom", at + 1)) {
        if (StartsControlWord(content, at, "\\AxiomC") || StartsControlWord(content, at, "\\Axiom"))
            return true;
    }
    return false;
}

} // namespace

bool HoldsText(std::string_view name, std::string_view content) {
    using namespace latex_source;
    if (NamesOtherContent(name) && !HoldsInferences(name, content))
        return false;
    // What tells of LaTeX code shown as it is written: a definition or a document of its own beginning a line, a
    // parameter outside any group (one in a command's argument is that command's, which stays raw alone); what short
    // verbatim quotes in text, and an environment inside of other content, are passed over.
    static const std::string_view code[] = {"\\documentclass", "\\usepackage",    "\\begin{document}", "\\newcommand",
                                            "\\renewcommand",  "\\def",           "\\makeatletter",    "\\ExplSyntaxOn",
                                            "\\catcode",       "\\newenvironment"};
    bool lineStart = true;
    int depth = 0;
    for (size_t at = 0; at < content.size(); ++at) {
        const char c = content[at];
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (c == '\\' && StartsControlWord(content, at, "\\verb")) {
            const size_t delimiter = at + 5 + (content.compare(at + 5, 1, "*") == 0 ? 1 : 0);
            const size_t close = delimiter < content.size() ? content.find(content[delimiter], delimiter + 1) : npos;
            at = close == npos ? content.size() : close;
            lineStart = false;
            continue;
        }
        if (c == '\\' && StartsControlWord(content, at, "\\begin") && content.compare(at + 6, 1, "{") == 0) {
            const size_t nameEnd = content.find('}', at + 7);
            const std::string_view inner =
                nameEnd == npos ? std::string_view() : content.substr(at + 7, nameEnd - at - 7);
            if (nameEnd != npos && NamesOtherContent(inner)) {
                const size_t close = EnvironmentEnd(content, nameEnd + 1, inner, EnvironmentText::Verbatim);
                at = close == npos ? content.size() : close - 1;
                lineStart = false;
                continue;
            }
        }
        if (c == '\\' && lineStart) {
            for (const std::string_view word : code) {
                if (content.compare(at, word.size(), word) == 0)
                    return false;
            }
        }
        if (c == '#' && depth <= 0 && (at == 0 || content[at - 1] != '\\') && at + 1 < content.size() &&
            (IsDigit(content[at + 1]) || content[at + 1] == '#'))
            return false;
        if (c == '\\')
            ++at;
        lineStart = c == '\n' || (lineStart && IsBlank(c));
    }
    bool items = false;
    for (size_t at = content.find("\\item"); at != npos && !items; at = content.find("\\item", at + 1))
        items = StartsControlWord(content, at, "\\item");
    return items || HasEmptyLine(content) || NamesText(name);
}

bool NamesOtherArguments(std::string_view command) {
    static const std::string_view otherwise[] = {
        "verb", "code", "lst", "mint", "inline", "tex",  "cs",      "cmd",    "macro", "meta",  "syntax",
        "arg",  "key",  "opt", "env",  "pkg",    "file", "path",    "url",    "index", "label", "ref",
        "cite", "def",  "new", "let",  "write",  "type", "message", "string", "token", "detok", "name"};
    return NameHolds(command, otherwise);
}

} // namespace text_environments
