// The environments a document defines for itself, read from its preamble's lines.

#include "latex_source.h"
#include "math_names.h"
#include "text_environments.h"

#include <algorithm>
#include <iterator>

using namespace latex_source;

namespace {

// Whether the code an environment runs at its beginning or end leaves its content's meaning alone: it groups, skips
// vertical space, aligns, sets the size, or opens or closes a text environment of no arguments; comments aside.
bool IsTransparentCode(std::string_view code) {
    // These words take no argument, so after a match the scan goes straight on behind the name.
    static constexpr std::string_view words[] = {
        "begingroup", "endgroup", "bgroup",    "egroup",     "par",          "noindent",     "relax",
        "centering",  "raggedright", "raggedleft", "ignorespaces", "ignorespacesafterend", "smallskip", "medskip",
        "bigskip",    "tiny",      "scriptsize", "footnotesize", "small",     "normalsize",   "large",
        "Large",      "LARGE",     "huge",       "Huge"};
    // Blanks are skipped before each test, so empty or blank code ends the loop at once and counts
    // as transparent.
    for (size_t at = BlanksEnd(code, 0); at < code.size(); at = BlanksEnd(code, at)) {
        if (code[at] == '%') {
            at = CommentEnd(code, at);
            continue;
        }
        // Anything but a control word would typeset or change something: a letter, a bare brace
        // and a control symbol such as "\\," all refuse the code. The length test comes first so
        // that a lone backslash at the end is not read past.
        if (code[at] != '\\' || at + 1 >= code.size() || !IsLetter(code[at + 1]))
            return false;
        const size_t end = ControlSequenceEnd(code, at);
        const std::string_view name = code.substr(at + 1, end - at - 1);
        at = end;
        if (std::find(std::begin(words), std::end(words), name) != std::end(words))
            continue;
        // The space needs a braced argument, after an optional star; what length it holds does not
        // matter here. A missing or unclosed group leaves npos in `at`, which the test at the foot
        // of the loop catches.
        if (name == "vspace") {
            at += at < code.size() && code[at] == '*' ? 1 : 0;
            at = BlanksEnd(code, at);
            at = at < code.size() && code[at] == '{' ? GroupEnd(code, at) : npos;
        } else if (name == "begin" || name == "end") {
            // `close` is past the "}", so the name is two characters shorter than the group:
            // "{quote}" at 0 gives close 7 and the five characters from 1. An environment that is
            // unknown or takes arguments refuses the code.
            at = BlanksEnd(code, at);
            const size_t close = at < code.size() && code[at] == '{' ? GroupEnd(code, at) : npos;
            const std::optional<std::string_view> arguments =
                close == npos ? std::nullopt : text_environments::ArgumentsOf(code.substr(at + 1, close - at - 2));
            if (!arguments || !arguments->empty())
                return false;
            at = close;
        } else {
            return false;
        }
        // Only the "\\vspace" branch can bring npos here; the next round must not start from it.
        if (at == npos)
            return false;
    }
    return true;
}

// Whether the definition whose environment's name ends at `at` ("\\newenvironment{x}[0]{...}{...}",
// "\\NewDocumentEnvironment{x}{}{...}{...}") takes no arguments and runs transparent code at both ends.
bool IsTransparentDefinition(std::string_view command, std::string_view text, size_t at) {
    at = BlanksAndCommentsEnd(text, at);
    // The Document commands always have an argument specification, which must be blank: for "{ }"
    // at 0 the group ends at 3, and the blanks must reach the "}" at 2.
    if (command.find("Document") != npos) {
        const size_t end = at < text.size() && text[at] == '{' ? GroupEnd(text, at) : npos;
        if (end == npos || BlanksEnd(text, at + 1) != end - 1)
            return false;
        at = BlanksAndCommentsEnd(text, end);
    } else if (text.compare(at, 3, "[0]") == 0) {
        // Any other count, as in "[1]", leaves `at` on the "[", so the loop below finds no "{" and
        // refuses the definition.
        at = BlanksAndCommentsEnd(text, at + 3);
    }
    // The first round takes the code run at the beginning, the second the code run at the end;
    // each must be a braced group.
    for (int code = 0; code < 2; ++code) {
        const size_t end = at < text.size() && text[at] == '{' ? GroupEnd(text, at) : npos;
        if (end == npos || !IsTransparentCode(text.substr(at + 1, end - at - 2)))
            return false;
        at = BlanksAndCommentsEnd(text, end);
    }
    return true;
}

} // namespace

// Records each environment named in a definition that starts before `lineEnd`, with whether its
// content can be read as if the environment were not there. The name must close before `lineEnd`
// too, but the code groups are read from the whole of `line` and may reach beyond it.
void CMathNames::TakeDefinedEnvironments(std::string_view line, size_t lineEnd) {
    static constexpr std::string_view commands[] = {"\\newenvironment",
                                                    "\\renewenvironment",
                                                    "\\provideenvironment",
                                                    "\\NewDocumentEnvironment",
                                                    "\\RenewDocumentEnvironment",
                                                    "\\ProvideDocumentEnvironment",
                                                    "\\DeclareDocumentEnvironment",
                                                    "\\NewEnviron",
                                                    "\\RenewEnviron"};
    // The search resumes just behind the last backslash, not behind the definition, so several
    // definitions on one line are all seen. npos is never below `lineEnd` and ends the loop.
    for (size_t at = line.find('\\'); at < lineEnd; at = line.find('\\', at + 1)) {
        const auto command = std::find_if(std::begin(commands), std::end(commands), [line, at](std::string_view word) {
            return StartsControlWord(line, at, word);
        });
        if (command == std::end(commands))
            continue;
        size_t name = ControlSequenceEnd(line, at);
        if (name < line.size() && line[name] == '*')
            ++name;
        name = BlanksEnd(line, name);
        const size_t close = name < lineEnd && line[name] == '{' ? line.find('}', name) : npos;
        if (close == npos || close >= lineEnd)
            continue;
        // The environ package's environments take their content as an argument.
        const bool transparent = !command->ends_with("Environ") && IsTransparentDefinition(*command, line, close + 1);
        const auto [environment, added] =
            m_documentEnvironments.emplace(line.substr(name + 1, close - name - 1), transparent);
        // A name defined more than once stays transparent only if every definition is: true
        // followed by false gives false, and a later true does not restore it. For a name just
        // added this changes nothing.
        environment->second = environment->second && transparent;
    }
}
