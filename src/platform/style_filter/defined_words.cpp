// The control words a document defines for itself, read from its preamble's lines.

#include "latex_source.h"
#include "math_names.h"

using namespace latex_source;

namespace {

// The braced arguments that the definition by `command` gives the word whose name ends at `at`: the "[n]" of
// "\\newcommand" and its kind, the "#1#2..." of "\\def" and its kind, none for a math operator, those of the word
// that "\\let" makes it; -1 where they cannot be told from the line (an optional first argument, delimited
// parameters, "\\let" to a word of no known arguments, a body on another line).
int DefinedArguments(std::string_view command, std::string_view line, size_t at, const CMathNames& names) {
    if (command == "\\DeclareMathOperator")
        return 0;
    if (command == "\\let") {
        at = BlanksEnd(line, at);
        if (at < line.size() && line[at] == '=')
            at = BlanksEnd(line, at + 1);
        if (at >= line.size() || line[at] != '\\')
            return -1;
        const size_t end = ControlSequenceEnd(line, at);
        return names.DocumentWordArguments(line.substr(at + 1, end - at - 1));
    }
    int count = 0;
    if (command == "\\def" || command == "\\gdef" || command == "\\edef" || command == "\\xdef") {
        while (at + 1 < line.size() && line[at] == '#' && line[at + 1] == '1' + count) {
            ++count;
            at += 2;
        }
        return at < line.size() && line[at] == '{' ? count : -1;
    }
    at = BlanksEnd(line, at);
    if (at < line.size() && line[at] == '}')
        at = BlanksEnd(line, at + 1);
    if (at + 2 < line.size() && line[at] == '[' && IsDigit(line[at + 1]) && line[at + 2] == ']') {
        count = line[at + 1] - '0';
        at = BlanksEnd(line, at + 3);
    }
    return at < line.size() && (line[at] == '{' || line[at] == '\\') ? count : -1;
}

} // namespace

void CMathNames::TakeDefinedWords(std::string_view line) {
    static const std::string_view commands[] = {
        "\\newcommand", "\\renewcommand", "\\providecommand",      "\\DeclareMathOperator", "\\def", "\\gdef", "\\edef",
        "\\xdef",       "\\let",          "\\DeclareRobustCommand"};
    for (size_t at = line.find('\\'); at != npos; at = line.find('\\', at + 1)) {
        const size_t end = ControlSequenceEnd(line, at);
        const std::string_view word = line.substr(at, end - at);
        bool defining = false;
        for (const std::string_view command : commands)
            defining = defining || word == command;
        if (!defining)
            continue;
        size_t name = end;
        while (name < line.size() && (line[name] == '*' || line[name] == '{' || IsBlank(line[name])))
            ++name;
        if (name < line.size() && line[name] == '\\') {
            const size_t nameEnd = ControlSequenceEnd(line, name);
            Remove(line.substr(name + 1, nameEnd - name - 1), DefinedArguments(word, line, nameEnd, *this));
        }
    }
}
