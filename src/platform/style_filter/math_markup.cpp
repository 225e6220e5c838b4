#include "math_markup.h"

#include "grid_markup.h"
#include "latex_source.h"
#include "latex_stream.h"
#include "source_characters.h"

#include <array>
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

// Writes math through a stream of its tokens; each command is read by the handler of its name, or by the kind of
// word the data file gives it.
class CMathWriter {
public:
    CMathWriter(std::string_view math, const CMathNames& names, int tabs)
        : m_math(math), m_names(names), m_tabs(tabs) {}

    bool Write(std::string& out) {
        CLatexStream stream(m_math, 0, m_math.size());
        return List(stream, out);
    }

private:
    using Handler = bool (CMathWriter::*)(std::string_view name, CLatexStream& stream, std::string& out);

    static Handler HandlerOf(std::string_view name) {
        static const std::array<std::pair<std::string_view, Handler>, 8> handlers = {{
            {"begin", &CMathWriter::Matrix},
            {"{", &CMathWriter::Symbol},
            {"}", &CMathWriter::Symbol},
            {",", &CMathWriter::Symbol},
            {";", &CMathWriter::Symbol},
            {"!", &CMathWriter::Symbol},
            {"quad", &CMathWriter::Word},
            {"qquad", &CMathWriter::Word},
        }};
        for (const auto& [handled, handler] : handlers) {
            if (handled == name)
                return handler;
        }
        return nullptr;
    }

    // The math of a group's content, read by a stream of its own.
    bool Content(std::string_view content, std::string& out) {
        const size_t from = static_cast<size_t>(content.data() - m_math.data());
        CLatexStream inner(m_math, from, from + content.size());
        const size_t before = out.size();
        return List(inner, out) && out.size() > before;
    }

    // A braced argument that is not empty.
    bool Argument(CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        std::string_view content;
        if (!stream.Group(content))
            return false;
        out += '{';
        if (!Content(content, out))
            return false;
        out += '}';
        return true;
    }

    // A script's argument: a braced group or one character or character word.
    bool Script(CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        if (stream.AtEnd())
            return false;
        out += '{';
        const char c = stream.Peek();
        std::string_view content;
        if (c == '{') {
            if (!stream.Group(content) || !Content(content, out))
                return false;
        } else if (c == '\\') {
            const CLatexToken token = stream.Next();
            if (!m_names.Has(token.name))
                return false;
            out += "\\" + std::string(token.name) + " ";
        } else if (IsLetterOrDigit(c)) {
            out += c;
            stream.Next();
        } else {
            return false;
        }
        out += '}';
        return true;
    }

    // "\\{", "\\}" and the spacing symbols, written without a blank after them.
    bool Symbol(std::string_view name, CLatexStream&, std::string& out) {
        out += "\\" + std::string(name);
        return true;
    }

    // A character word, or a word of the objects' markup that reads and writes back the same way.
    bool Word(std::string_view name, CLatexStream&, std::string& out) {
        out += "\\" + std::string(name) + " ";
        return true;
    }

    // A big operator or function name: its limits follow it directly; anything else after one blank.
    bool Operator(std::string_view name, CLatexStream& stream, std::string& out) {
        const size_t next = BlanksEnd(m_math, stream.Position());
        const bool scripted = next < stream.End() && (m_math[next] == '_' || m_math[next] == '^');
        out += "\\" + std::string(name) + (scripted ? "" : " ");
        if (scripted)
            stream.Seek(next);
        return true;
    }

    // A word with one or two braced arguments.
    bool Arguments(std::string_view name, CLatexStream& stream, std::string& out) {
        out += "\\" + std::string(name);
        for (int argument = m_names.KindOf(name) == CMathNames::Kind::TwoArguments ? 2 : 1; argument > 0; --argument) {
            if (!Argument(stream, out))
                return false;
        }
        return true;
    }

    // A matrix environment at "\\begin" as a MATRIX with the delimiter letter of its kind.
    bool Matrix(std::string_view, CLatexStream& stream, std::string& out) {
        static const std::pair<const char*, const char*> kinds[] = {
            {"matrix", ""}, {"pmatrix", "p"}, {"bmatrix", "b"}, {"Bmatrix", "B"}, {"vmatrix", "v"}, {"Vmatrix", "V"}};
        std::string_view environment;
        if (!stream.Name(environment))
            return false;
        const char* delimiter = nullptr;
        for (const auto& [name, letter] : kinds) {
            if (environment == name)
                delimiter = letter;
        }
        const size_t begin = stream.Position();
        const size_t close = delimiter ? EnvironmentEnd(m_math, begin, environment, EnvironmentText::Latex) : npos;
        if (close == npos || close > stream.End())
            return false;
        CGridSource grid;
        if (!SplitGrid(m_math.substr(begin, close - begin - environment.size() - 6), grid))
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
        stream.Seek(close);
        return true;
    }

    // A character beyond ASCII in the file's encoding, held by its code where the objects write it so in math.
    bool Character(size_t at, CLatexStream& stream, std::string& out) {
        char32_t code = 0;
        size_t next = 0;
        if (!source_characters::Decode(m_math, at, m_names.Encoding(), code, next) || next > stream.End())
            return false;
        const std::string markup = source_characters::Markup(code, true);
        if (markup.empty())
            return false;
        out += markup;
        stream.Seek(next);
        return true;
    }

    bool Command(std::string_view name, CLatexStream& stream, std::string& out) {
        if (const Handler handler = HandlerOf(name))
            return (this->*handler)(name, stream, out);
        switch (m_names.KindOf(name)) {
        case CMathNames::Kind::Character:
            return Word(name, stream, out);
        case CMathNames::Kind::Operator:
            return Operator(name, stream, out);
        case CMathNames::Kind::OneArgument:
        case CMathNames::Kind::TwoArguments:
            return Arguments(name, stream, out);
        default:
            return false;
        }
    }

    bool List(CLatexStream& stream, std::string& out) {
        bool afterBlank = false;
        while (!stream.AtEnd()) {
            const char c = stream.Peek();
            if (IsBlank(c)) {
                afterBlank = true;
                stream.Next();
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
                stream.Seek(stream.Position() + 1);
                continue;
            }
            const CLatexToken token = stream.Next();
            switch (token.kind) {
            case CLatexToken::Kind::AlignTab:
                if (--m_tabs < 0)
                    return false;
                out += c;
                break;
            case CLatexToken::Kind::Script:
                out += c;
                if (!Script(stream, out))
                    return false;
                break;
            case CLatexToken::Kind::Command:
                if (!Command(token.name, stream, out))
                    return false;
                break;
            case CLatexToken::Kind::Character:
                if (!Character(token.begin, stream, out))
                    return false;
                break;
            default:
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
// same environment; "\[" and "$$" take the further types 12 and 13.
const CDisplayKind kDisplays[] = {{"equation", 0, 0}, {"equation*", 6, 0}, {"eqnarray", 1, 2}, {"eqnarray*", 7, 2},
                                  {"align", 2, 1},    {"align*", 8, 1},    {"flalign", 3, 1},  {"flalign*", 9, 1},
                                  {"gather", 4, 0},   {"gather*", 10, 0},  {"multline", 5, 0}, {"multline*", 11, 0},
                                  {"\\[", 12, 0},     {"$$", 13, 0}};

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
