#include "math_markup.h"

#include "grid_markup.h"
#include "latex_source.h"

#include <cstring>
#include <fstream>
#include <vector>

using namespace latex_source;

bool CMathNames::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 4 || line[1] != ' ')
            continue;
        const Kind kind = line[0] == 'c'   ? Kind::Character
                          : line[0] == 'o' ? Kind::Operator
                          : line[0] == '1' ? Kind::OneArgument
                          : line[0] == '2' ? Kind::TwoArguments
                                           : Kind::None;
        if (kind != Kind::None)
            m_names[line.substr(2)] = kind;
    }
    return true;
}

CMathNames::Kind CMathNames::KindOf(std::string_view name) const {
    const auto found = m_names.find(name);
    return found == m_names.end() ? Kind::None : found->second;
}

namespace {

bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDigit(c);
}

bool IsMathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("+-=<>()[],.;:!?/|'*", c) != nullptr);
}

// Spacing commands written without a blank after them.
bool IsSpacingSymbol(char c) {
    return c != '\0' && std::strchr(",;!", c) != nullptr;
}

// Words of the objects' markup that are not character words but read and write back the same way.
bool IsPlainMathWord(std::string_view name) {
    return name == "quad" || name == "qquad";
}

class CMathWriter {
public:
    CMathWriter(std::string_view math, const CMathNames& names, int tabs)
        : m_math(math), m_names(names), m_tabs(tabs) {}

    bool Write(std::string& out) {
        size_t at = 0;
        return List(at, m_math.size(), out) && at == m_math.size();
    }

private:
    // A braced argument that is not empty.
    bool Argument(size_t& at, size_t end, std::string& out) {
        at = BlanksEnd(m_math, at);
        if (at >= end || m_math[at] != '{')
            return false;
        const size_t close = GroupEnd(m_math, at);
        if (close == npos || close > end)
            return false;
        out += '{';
        size_t inner = at + 1;
        const size_t before = out.size();
        if (!List(inner, close - 1, out) || out.size() == before)
            return false;
        out += '}';
        at = close;
        return true;
    }

    // A script's argument: a braced group or one character or character word.
    bool Script(size_t& at, size_t end, std::string& out) {
        at = BlanksEnd(m_math, at);
        if (at >= end)
            return false;
        out += '{';
        const char c = m_math[at];
        if (c == '{') {
            const size_t close = GroupEnd(m_math, at);
            if (close == npos || close > end)
                return false;
            size_t inner = at + 1;
            const size_t before = out.size();
            if (!List(inner, close - 1, out) || out.size() == before)
                return false;
            at = close;
        } else if (c == '\\') {
            const size_t nameEnd = ControlSequenceEnd(m_math, at);
            const std::string_view name = m_math.substr(at + 1, nameEnd - at - 1);
            if (!m_names.Has(name))
                return false;
            out += "\\" + std::string(name) + " ";
            at = nameEnd;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += c;
            ++at;
        } else {
            return false;
        }
        out += '}';
        return true;
    }

    // A matrix environment at "\\begin" as a MATRIX with the delimiter letter of its kind.
    bool Matrix(size_t& at, size_t end, std::string& out) {
        static const std::pair<const char*, const char*> kinds[] = {
            {"matrix", ""}, {"pmatrix", "p"}, {"bmatrix", "b"}, {"Bmatrix", "B"}, {"vmatrix", "v"}, {"Vmatrix", "V"}};
        const size_t nameStart = at + 6;
        if (nameStart >= end || m_math[nameStart] != '{')
            return false;
        const size_t nameEnd = m_math.find('}', nameStart);
        if (nameEnd == npos || nameEnd >= end)
            return false;
        const std::string_view environment = m_math.substr(nameStart + 1, nameEnd - nameStart - 1);
        const char* delimiter = nullptr;
        for (const auto& [name, letter] : kinds) {
            if (environment == name)
                delimiter = letter;
        }
        const size_t close =
            delimiter ? EnvironmentEnd(m_math, nameEnd + 1, environment, EnvironmentText::Latex) : npos;
        if (close == npos || close > end)
            return false;
        CGridSource grid;
        if (!SplitGrid(m_math.substr(nameEnd + 1, close - (nameEnd + 1) - environment.size() - 6), grid))
            return false;
        for (int rules : grid.rules) {
            if (rules)
                return false;
        }
        const CMathNames& names = m_names;
        const auto cell = [&names](std::string_view text, std::string& content) {
            return MathMarkup(text, names, 0, content);
        };
        const size_t columns = grid.rows.front().size();
        if (!GridMarkup("MATRIX", delimiter, 'c', std::string(columns, 'c'), std::vector<int>(columns + 1, 0), grid,
                        cell, out))
            return false;
        at = close;
        return true;
    }

    bool List(size_t& at, size_t end, std::string& out) {
        bool afterBlank = false;
        while (at < end) {
            const char c = m_math[at];
            if (IsBlank(c)) {
                afterBlank = true;
                ++at;
                continue;
            }
            // Letters or digits apart ("m c") would be joined into one word: the math is kept as it was written.
            if (afterBlank && IsLetterOrDigit(c) && !out.empty() && IsLetterOrDigit(out.back()))
                return false;
            afterBlank = false;
            if (IsMathCharacter(c)) {
                // After a word the objects write a bracket as a word, so that it cannot start an optional argument.
                if (c == '[' && !out.empty() && out.back() == ' ')
                    return false;
                out += c;
                ++at;
            } else if (c == '&') {
                if (--m_tabs < 0)
                    return false;
                out += c;
                ++at;
            } else if (c == '^' || c == '_') {
                out += c;
                ++at;
                if (!Script(at, end, out))
                    return false;
            } else if (c == '\\') {
                const size_t nameEnd = ControlSequenceEnd(m_math, at);
                const std::string_view name = m_math.substr(at + 1, nameEnd - at - 1);
                if (name == "begin") {
                    if (!Matrix(at, end, out))
                        return false;
                    continue;
                }
                const CMathNames::Kind kind = m_names.KindOf(name);
                at = nameEnd;
                if (name == "{" || name == "}" || (name.size() == 1 && IsSpacingSymbol(name[0]))) {
                    out += "\\" + std::string(name);
                } else if (kind == CMathNames::Kind::Character || IsPlainMathWord(name)) {
                    out += "\\" + std::string(name) + " ";
                } else if (kind == CMathNames::Kind::Operator) {
                    // Its limits follow it directly; anything else after one blank.
                    const size_t next = BlanksEnd(m_math, at);
                    const bool scripted = next < end && (m_math[next] == '_' || m_math[next] == '^');
                    out += "\\" + std::string(name) + (scripted ? "" : " ");
                    if (scripted)
                        at = next;
                } else if (kind == CMathNames::Kind::OneArgument || kind == CMathNames::Kind::TwoArguments) {
                    out += "\\" + std::string(name);
                    for (int argument = kind == CMathNames::Kind::TwoArguments ? 2 : 1; argument > 0; --argument) {
                        if (!Argument(at, end, out))
                            return false;
                    }
                } else {
                    return false;
                }
            } else {
                return false;
            }
        }
        return true;
    }

    std::string_view m_math;
    const CMathNames& m_names;
    int m_tabs;
};

struct CDisplayKind {
    const char* environment;
    int type;
    int tabs;
};

// Each environment has a display type of its own (numbered t, unnumbered t + 6) so that it is written back as the
// same environment. "\\[" and "$$" are the unnumbered equation that "equation*" also is: the objects' further types
// align their lines at a relation and are written as an align of one column once edited.
const CDisplayKind kDisplays[] = {{"equation", 0, 0}, {"equation*", 6, 0}, {"eqnarray", 1, 2}, {"eqnarray*", 7, 2},
                                  {"align", 2, 1},    {"align*", 8, 1},    {"flalign", 3, 1},  {"flalign*", 9, 1},
                                  {"gather", 4, 0},   {"gather*", 10, 0},  {"multline", 5, 0}, {"multline*", 11, 0},
                                  {"\\[", 6, 0},      {"$$", 6, 0}};

// Takes "\name{argument}" out of the line; false when it is there but not in that form.
bool TakeCommand(std::string& line, const char* name, bool hasArgument, bool& found, std::string& argument) {
    const std::string command = std::string("\\") + name;
    const size_t at = line.find(command);
    found = false;
    if (at == std::string::npos)
        return true;
    size_t end = at + command.size();
    if (end < line.size() && IsLetter(line[end]))
        return true;
    found = true;
    if (hasArgument) {
        if (end >= line.size() || line[end] != '{')
            return false;
        const size_t close = GroupEnd(line, end);
        if (close == npos)
            return false;
        argument = line.substr(end + 1, close - end - 2);
        // Keys and tags are kept as plain text: no markup, no braces.
        for (const char c : argument) {
            if (c == '{' || c == '}' || c == '\\' || c == '%' || c == '"' || c == '&' || c == '$')
                return false;
        }
        end = close;
    }
    line.erase(at, end - at);
    return true;
}

} // namespace

bool MathMarkup(std::string_view math, const CMathNames& names, int tabs, std::string& out) {
    std::string written;
    CMathWriter writer(math, names, tabs);
    if (!writer.Write(written))
        return false;
    out = written;
    return true;
}

bool DisplayMarkup(std::string_view environment, std::string_view content, const CMathNames& names, std::string& out) {
    const CDisplayKind* kind = nullptr;
    for (const CDisplayKind& candidate : kDisplays) {
        if (environment == candidate.environment)
            kind = &candidate;
    }
    if (!kind || HasEmptyLine(content))
        return false;
    const bool numbered = kind->type <= 5;
    // The lines, cut at "\\" outside braces.
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t i = 0; i <= content.size();) {
        if (i == content.size() || content.substr(i, 2) == "\\\\") {
            lines.emplace_back(content.substr(from, i - from));
            if (i == content.size())
                break;
            i += 2;
            if (i < content.size() && (content[i] == '*' || content[i] == '['))
                return false;
            from = i;
        } else if (content[i] == '{') {
            const size_t close = GroupEnd(content, i);
            if (close == npos)
                return false;
            i = close;
        } else if (content[i] == '\\') {
            i = ControlSequenceEnd(content, i);
        } else if (content[i] == '%') {
            return false;
        } else {
            ++i;
        }
    }
    std::string written = "\\DISPLAY{" + std::to_string(kind->type) + "}{1}{}{}{";
    for (std::string& line : lines) {
        bool label = false, noNumber = false, noTag = false, tag = false, starredTag = false;
        std::string key, tagText, unused;
        if (!TakeCommand(line, "label", true, label, key) || !TakeCommand(line, "nonumber", false, noNumber, unused) ||
            !TakeCommand(line, "notag", false, noTag, unused) ||
            !TakeCommand(line, "tag*", true, starredTag, tagText) || !TakeCommand(line, "tag", true, tag, tagText))
            return false;
        if (!numbered && (label || noNumber || noTag || tag || starredTag))
            return false;
        std::string cell;
        // An empty line would come back with the alignment marks of its type.
        if (!MathMarkup(line, names, kind->tabs, cell) || (cell.empty() && kind->tabs > 0))
            return false;
        written += "\\DISPLAYLINE{\\CELL{" + cell + "}}";
        if (!numbered) {
            written += "{1}{}{}{}";
            continue;
        }
        const int numbering = starredTag ? 3 : tag ? 2 : (noNumber || noTag) ? 0 : 1;
        written += "{" + std::to_string(numbering) + "}{" + (numbering >= 2 ? tagText : "") + "}{" + key + "}{}";
    }
    out = written + "}";
    return true;
}
