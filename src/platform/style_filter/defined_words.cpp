// The control words a document defines for itself, read from its preamble's lines.

#include "latex_source.h"
#include "math_names.h"

#include <cstdint>

using namespace latex_source;

namespace {

// The math a body on the line from `at` sets its `count` parameters in; none where it does not close on the line.
std::uint32_t BodyMath(std::string_view line, size_t at, int count, const CMathNames& names) {
    at = BlanksEnd(line, at);
    const size_t end = at < line.size() && line[at] == '{' ? GroupEnd(line, at) : npos;
    return end == npos ? 0 : argument_words::MathParameters(line.substr(at + 1, end - at - 2), count, names);
}

// The arguments that the definition by `command` gives the word whose name ends at `at`: the "[n]" of
// "\\newcommand", its optional first argument's default and its kind, the "#1#2..." of "\\def" and its kind, none for
// a math operator, a star or size and one group for a paired delimiter, those of the word that "\\let" makes it;
// and which of them its body on the line sets as math. Its groups are -1 where they cannot be told from the line
// (delimited parameters, "\\let" to a word of no known arguments, a body on another line).
CArgumentShape DefinedShape(std::string_view command, std::string_view line, size_t at, const CMathNames& names) {
    CArgumentShape shape;
    if (command == "\\DeclareMathOperator")
        return shape;
    if (command == "\\DeclarePairedDelimiter")
        return {.star = true, .options = true, .groups = 1, .math = 1};
    if (command == "\\let") {
        at = BlanksEnd(line, at);
        if (at < line.size() && line[at] == '=')
            at = BlanksEnd(line, at + 1);
        shape.groups = -1;
        if (at >= line.size() || line[at] != '\\')
            return shape;
        const size_t end = ControlSequenceEnd(line, at);
        const CArgumentShape* other = names.DocumentShape(line.substr(at + 1, end - at - 1));
        return other ? *other : shape;
    }
    int count = 0;
    if (command == "\\def" || command == "\\gdef" || command == "\\edef" || command == "\\xdef") {
        // TeX passes over the blanks after a name of letters ("\\def\\ddx {"); after another they delimit.
        if (at > 0 && IsLetter(line[at - 1]))
            at = BlanksEnd(line, at);
        while (at + 1 < line.size() && line[at] == '#' && line[at + 1] == '1' + count) {
            ++count;
            at += 2;
        }
        shape.groups = at < line.size() && line[at] == '{' ? count : -1;
        // An expanding definition's body is not what it sets.
        shape.math = command[1] == 'e' || command[1] == 'x' ? 0 : BodyMath(line, at, count, names);
        return shape;
    }
    at = BlanksEnd(line, at);
    if (at < line.size() && line[at] == '}')
        at = BlanksEnd(line, at + 1);
    if (at + 2 < line.size() && line[at] == '[' && IsDigit(line[at + 1]) && line[at + 2] == ']') {
        count = line[at + 1] - '0';
        at = BlanksEnd(line, at + 3);
        // An optional first argument with its default.
        if (count > 0 && at < line.size() && line[at] == '[') {
            const size_t end = OptionEnd(line, at);
            if (end == npos) {
                shape.groups = -1;
                return shape;
            }
            shape.optionalFirst = true;
            at = BlanksEnd(line, end);
        }
    }
    shape.groups = at < line.size() && (line[at] == '{' || line[at] == '\\') ? count - (shape.optionalFirst ? 1 : 0)
                                                                              : -1;
    if (shape.groups >= 0)
        shape.math = BodyMath(line, at, count, names);
    return shape;
}

// The word that "\\let" makes the word whose name ends at `at` ("\\let\\ds\\displaystyle", "\\let\\ds=\\displaystyle"):
// the name of the other, without its backslash; empty where it is no control word.
std::string_view LetWord(std::string_view line, size_t at) {
    at = BlanksEnd(line, at);
    if (at < line.size() && line[at] == '=')
        at = BlanksEnd(line, at + 1);
    if (at + 1 >= line.size() || line[at] != '\\' || !IsLetter(line[at + 1]))
        return {};
    return line.substr(at + 1, ControlSequenceEnd(line, at) - at - 1);
}

// The character that the command ending at `at` makes a delimiter of short verbatim: "\\MakeShortVerb" (starred or
// not) with the character's control symbol, braced or not, or a definition of an active character as "\\verb" with
// itself for delimiter ("\\def~{\\verb~}"); else none.
char ShortVerbatim(std::string_view command, std::string_view line, size_t at) {
    if (command == "\\MakeShortVerb") {
        at += line.compare(at, 1, "*") == 0 ? 1 : 0;
        const bool braced = line.compare(at, 1, "{") == 0;
        at += braced ? 1 : 0;
        if (at + 2 > line.size() || line[at] != '\\' || IsLetter(line[at + 1]) ||
            (braced && line.compare(at + 2, 1, "}") != 0))
            return '\0';
        return line[at + 1];
    }
    if (command != "\\def" && command != "\\gdef")
        return '\0';
    at = BlanksEnd(line, at);
    if (at >= line.size() || line[at] == '\\' || IsLetter(line[at]) || IsBlank(line[at]))
        return '\0';
    const char c = line[at];
    const std::string body = std::string("{\\verb") + c + "}";
    return line.compare(BlanksEnd(line, at + 1), body.size(), body) == 0 ? c : '\0';
}

} // namespace

void CMathNames::TakeDefinedWords(std::string_view line, size_t lineEnd) {
    static const std::string_view commands[] = {
        "\\newcommand", "\\renewcommand", "\\providecommand",      "\\DeclareMathOperator", "\\def", "\\gdef", "\\edef",
        "\\xdef",       "\\let",          "\\DeclareRobustCommand", "\\DeclarePairedDelimiter"};
    for (size_t at = line.find('\\'); at < lineEnd; at = line.find('\\', at + 1)) {
        const size_t end = ControlSequenceEnd(line, at);
        const std::string_view word = line.substr(at, end - at);
        if (const char delimiter = ShortVerbatim(word, line, end); delimiter && !IsShortVerbatim(delimiter))
            m_shortVerbatim += delimiter;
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
            const std::string_view defined = line.substr(name + 1, nameEnd - name - 1);
            const bool known = IsDocumentWord(defined);
            // A word made as another that is no word of the document's means that one; defined again otherwise, it
            // means what the document makes of it.
            const std::string_view target = word == "\\let" ? LetWord(line, nameEnd) : std::string_view();
            std::string& letTarget = m_letTargets[std::string(defined)];
            letTarget = target.empty() || IsDocumentWord(target) || (known && letTarget != target)
                            ? std::string()
                            : std::string(target);
            Remove(defined, DefinedShape(word, line, nameEnd, *this));
        }
    }
}
