#include "markup_latex.h"

#include "command_fields.h"
#include "latex_source.h"
#include "math_names.h"
#include "source_characters.h"
#include "text_links.h"

#include "foundation/accented_letters.h"
#include "foundation/tex_lexer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

using namespace latex_source;

namespace {

// The environment each display type stands for; "\\[" and "$$" are written with their own delimiters.
// The unnumbered equation is written "\\[", which needs no package; the objects' further types 12 and 13 have the
// alignment of an align, and 12 stands for the alignat of as many column pairs as the display has columns.
const char* const kDisplayEnvironments[] = {"equation", "eqnarray",  "align",     "flalign", "gather",
                                            "multline", "\\[",       "eqnarray*", "align*",  "flalign*",
                                            "gather*",  "multline*", "alignat*",  "align*"};

// The environment of a matrix by its delimiter letter; one without a letter is an array.
std::string MatrixEnvironment(std::string_view delimiter) {
    if (delimiter.empty())
        return "array";
    if (delimiter == "s")
        return "smallmatrix";
    if (delimiter == "c")
        return "cases";
    if (delimiter == "m")
        return "matrix";
    return std::string(delimiter) + "matrix";
}

// The fields of a column group of the grid markup, cut at the commas outside braces.
std::vector<std::string_view> ColumnFields(std::string_view group) {
    std::vector<std::string_view> fields;
    int depth = 0;
    size_t from = 0;
    for (size_t i = 0; i <= group.size(); ++i) {
        if (i == group.size() || (group[i] == ',' && depth == 0)) {
            fields.push_back(group.substr(from, i - from));
            from = i + 1;
        } else if (group[i] == '\\') {
            ++i;
        } else if (group[i] == '{') {
            ++depth;
        } else if (group[i] == '}') {
            --depth;
        }
    }
    return fields;
}

// An environment's body on lines of its own, with no empty line where it is empty or ends in a line end already:
// in math LaTeX rejects one, and in an abstract it would end the paragraph.
std::string OnLines(const std::string& body) {
    return "\n" + body + (body.empty() || body.back() == '\n' ? "" : "\n");
}

class CMarkupWriter {
public:
    CMarkupWriter(std::string_view markup, std::string_view encoding) : m_markup(markup), m_encoding(encoding) {}

    void Text(size_t at, size_t end, std::string& out) const {
        while (at < end) {
            const char c = m_markup[at];
            if (c == ' ' && at + 1 < end && StartsControlWord(m_markup, at + 1, "\\DISPLAY")) {
                // A display stands on lines of its own, as people write it; the line end reads as the blank it was.
                // After a comment's line end, a second one would end the paragraph.
                out += out.empty() || out.back() != '\n' ? '\n' : ' ';
                ++at;
                continue;
            }
            if (m_math && m_markup.compare(at, 3, "^{'") == 0 && at + 2 < end) {
                // The objects write a prime in a superscript as an apostrophe, which there TeX would raise once more:
                // a superscript of primes alone is written as apostrophes after its base, the primes that open
                // another as LaTeX's primes. Either reads back as the same primes.
                size_t primes = at + 2;
                while (primes < end && m_markup[primes] == '\'')
                    ++primes;
                if (primes < end && m_markup[primes] == '}') {
                    out.append(primes - at - 2, '\'');
                    at = primes + 1;
                    continue;
                }
                out += "^{";
                for (at += 2; at < primes; ++at)
                    out += "\\prime ";
                continue;
            }
            if (c != '\\') {
                if (c == '$')
                    m_math = !m_math;
                out += c;
                ++at;
                continue;
            }
            const size_t next = Command(at, end, out);
            if (next != npos) {
                at = next;
                continue;
            }
            const size_t nameEnd = std::min(ControlSequenceEnd(m_markup, at), end);
            const bool controlWord = nameEnd > at + 1 && std::isalpha(static_cast<unsigned char>(m_markup[at + 1]));
            out.append(m_markup.substr(at, nameEnd - at));
            at = nameEnd;
            // The objects end every control word with a blank; before a closing brace TeX has no use for it, and
            // people write "\pi}" without one.
            if (controlWord && at + 1 < end && m_markup[at] == ' ' && m_markup[at + 1] == '}')
                ++at;
            if (controlWord && m_math)
                at = DecoratedCharacter(at, end, out);
        }
    }

private:
    // Whether `written` ends in a "$" that is no escaped dollar.
    static bool EndsInMathShift(std::string_view written) {
        size_t escapes = 0;
        while (escapes + 1 < written.size() && written[written.size() - 2 - escapes] == '\\')
            ++escapes;
        return !written.empty() && written.back() == '$' && escapes % 2 == 0;
    }

    // The group at `at` ("{...}"): its inside; false when there is none.
    bool Group(size_t& at, size_t end, std::string_view& inside) const {
        if (at >= end || m_markup[at] != '{')
            return false;
        const size_t close = MarkupGroupEnd(m_markup, at);
        if (close == npos || close > end)
            return false;
        inside = m_markup.substr(at + 1, close - at - 2);
        at = close;
        return true;
    }

    // Whether what is written from `at` opens with a letter: a letter of the text, or a raw field's first byte.
    bool OpensWithLetter(size_t at, size_t end) const {
        std::string_view bytes;
        size_t fieldEnd = at;
        if (at < end && StartsControlWord(m_markup, at, "\\RAWTEX"))
            return CountedField(m_markup, at, bytes, fieldEnd) && fieldEnd <= end && !bytes.empty() &&
                   IsLetter(bytes.front());
        return at < end && IsLetter(m_markup[at]);
    }

    void Inside(std::string_view inside, std::string& out) const {
        const size_t from = static_cast<size_t>(inside.data() - m_markup.data());
        Text(from, from + inside.size(), out);
    }

    // The markup command at `at` written as LaTeX; the index past it, npos when it is not one this writer knows in
    // its full form (it is then written as it stands).
    size_t Command(size_t at, size_t end, std::string& out) const {
        const size_t nameEnd = ControlSequenceEnd(m_markup, at);
        const std::string_view name = m_markup.substr(at + 1, nameEnd - at - 1);
        std::string written;
        size_t i = nameEnd;
        std::string_view a, b, c;
        if (name == "U") {
            // A letter that the objects hold for an accent over a letter is that accent's command in math, and in text
            // of a file of ASCII alone (which stays so, whatever input encoding LaTeX reads it in); any other character
            // held by its code is written in the file's encoding.
            if ((!m_math && !m_encoding.empty()) || !Group(i, end, a) || !AccentedLetter(a, m_math, written)) {
                char32_t code = 0;
                written.clear();
                if (!source_characters::MarkupAt(m_markup, at, code, i) || i > end ||
                    !source_characters::Encode(code, m_encoding, written))
                    return npos;
            }
        } else if (name == "RAWTEX") {
            std::string_view bytes;
            if (!CountedField(m_markup, at, bytes, i) || i > end)
                return npos;
            // Raw fields around a math run that an edit emptied ("\\fbox{$" and "$}") would join into "$$", which
            // opens a display: an empty group keeps the run.
            if (m_math && !bytes.empty() && bytes.front() == '$' && EndsInMathShift(out))
                written = "{}";
            written.append(bytes);
            // A control word that ends the field would take the letters written after it as its own name.
            if (tex_lexer::EndsInControlWord(bytes) && OpensWithLetter(i, end))
                written += ' ';
        } else if (name == "MATHSTYLE") {
            // A style switch is written as it was read; a control word that ends it stays apart from a letter after it.
            if (!Group(i, end, a) || !Group(i, end, b))
                return npos;
            written = b;
            if (tex_lexer::EndsInControlWord(b) && OpensWithLetter(i, end))
                written += ' ';
        } else if (name == "root") {
            // The objects' root with an index is LaTeX's square root with the index in brackets.
            if (!Group(i, end, a) || !StartsControlWord(m_markup, i, "\\of"))
                return npos;
            i += 3;
            if (!Group(i, end, b))
                return npos;
            written = "\\sqrt[";
            Inside(a, written);
            written += "]{";
            Inside(b, written);
            written += "}";
        } else if (name == "QTR") {
            if (!Group(i, end, a) || !Group(i, end, b))
                return npos;
            written = "\\" + std::string(a) + "{";
            Inside(b, written);
            written += "}";
        } else if (name == "text") {
            // A text run in math that holds one tagged run alone is the text command it was read from. Its
            // characters are text's, not math's.
            std::string_view tag, inner;
            if (!Group(i, end, a))
                return npos;
            size_t inside = static_cast<size_t>(a.data() - m_markup.data());
            const bool tagged = StartsControlWord(m_markup, inside, "\\QTR") && (inside += 4, true) &&
                                Group(inside, inside + a.size(), tag) && Group(inside, inside + a.size(), inner) &&
                                inside == static_cast<size_t>(a.data() - m_markup.data()) + a.size();
            written = tagged ? "\\" + std::string(tag) + "{" : "\\text{";
            const bool math = m_math;
            m_math = false;
            Inside(tagged ? inner : a, written);
            m_math = math;
            written += "}";
        } else if (GeneralFraction(name, i, end, written)) {
        } else if (name == "func" || name == "limfunc") {
            // A function name of the objects is amsmath's operator name, with limits when starred.
            if (!Group(i, end, a))
                return npos;
            written = std::string(name == "func" ? "\\operatorname{" : "\\operatorname*{") + std::string(a) + "}";
        } else if (name == "KEYFIELD" || name == "NOCITEFIELD") {
            if (!Group(i, end, a) || !Group(i, end, b))
                return npos;
            written = "\\" + std::string(a) + "{" + std::string(b) + "}";
        } else if (name == "CITEFIELD") {
            if (!Group(i, end, a) || !Group(i, end, b) || !Group(i, end, c))
                return npos;
            written =
                "\\" + std::string(a) + (b.empty() ? "" : "[" + std::string(b) + "]") + "{" + std::string(c) + "}";
        } else if (name == "LINK") {
            std::string_view target;
            // A third part has no place in LaTeX: such a link is written as it stands.
            if (!Group(i, end, a) || !Group(i, end, b) || !Group(i, end, c) || !c.empty() || !Group(i, end, target))
                return npos;
            std::string face;
            Inside(a, face);
            written = text_links::LinkLatex(a, face, b, target);
        } else if (name == "DISPLAY") {
            if (!Display(i, end, written))
                return npos;
            if (i < end && m_markup[i] == ' ') {
                written += '\n';
                ++i;
            }
        } else if (name == "TABLE" || name == "MATRIX") {
            if (!Grid(name == "TABLE", i, end, written))
                return npos;
        } else if (command_fields::IsFieldName(name)) {
            if (!CommandField(name, i, end, written))
                return npos;
        } else {
            return npos;
        }
        out += written;
        return i;
    }

    // A TeX command field with its paragraphs, from `at` past its name: its face and each paragraph's text written as
    // text, the rest as it stands; false when it is not in that form.
    bool CommandField(std::string_view name, size_t& at, size_t end, std::string& out) const {
        command_fields::CCommandFieldParts parts;
        if (!command_fields::ParseField(m_markup.substr(0, end), at, name, &MarkupGroupEnd, parts))
            return false;
        const bool math = m_math;
        m_math = false;
        out = "\\" + std::string(name) + std::string(parts.head);
        if (parts.hasFace) {
            out += '[';
            Inside(parts.face, out);
            out += ']';
        }
        out += std::string(parts.caption) + "{";
        for (const command_fields::CFieldParagraphParts& paragraph : parts.paragraphs) {
            out += "\\PARA{" + std::string(paragraph.header);
            Inside(paragraph.text, out);
            out += '}';
        }
        out += '}';
        m_math = math;
        at = parts.end;
        return true;
    }

    // A fraction of the objects that LaTeX has no command of its own for (no bar, a bar of its own thickness, or
    // delimiters around it) as amsmath's "\\genfrac", from `at` past its name; false when `name` is none of them.
    bool GeneralFraction(std::string_view name, size_t& at, size_t end, std::string& out) const {
        std::string_view style;
        for (const auto& [prefix, number] :
             {std::pair<std::string_view, std::string_view>{"TEXT", "1"}, {"DISPLAY", "0"}}) {
            if (name.substr(0, prefix.size()) == prefix) {
                name.remove_prefix(prefix.size());
                style = number;
            }
        }
        const bool delimited = name.size() > 10 && name.substr(name.size() - 10) == "WITHDELIMS";
        const std::string_view bar = delimited ? name.substr(0, name.size() - 10) : name;
        if (bar != "ATOP" && bar != "ABOVE" && !(bar == "OVER" && delimited))
            return false;
        size_t i = at;
        std::string left, right;
        if (delimited && !(MarkupDelimiter(i, end, left) && MarkupDelimiter(i, end, right)))
            return false;
        std::string_view thickness = bar == "ATOP" ? "0pt" : "";
        std::string_view numerator, denominator;
        if ((bar == "ABOVE" && !Group(i, end, thickness)) || !Group(i, end, numerator) || !Group(i, end, denominator))
            return false;
        out = "\\genfrac{" + left + "}{" + right + "}{" + std::string(thickness) + "}{" + std::string(style) + "}{";
        Inside(numerator, out);
        out += "}{";
        Inside(denominator, out);
        out += "}";
        at = i;
        return true;
    }

    // A delimiter argument of the objects' markup at `at` ("{(}", "{\\langle }") as LaTeX; false when there is none.
    bool MarkupDelimiter(size_t& at, size_t end, std::string& out) const {
        std::string_view inside;
        if (!Group(at, end, inside) || inside.empty())
            return false;
        out = inside.back() == ' ' && inside.size() > 2 ? inside.substr(0, inside.size() - 1) : inside;
        return true;
    }

    // An accent's argument "{c{}}" of one letter, digit or character word c: the objects hold a decoration over c
    // only with the empty group after it, and LaTeX places the accent over c alone as the source had it. The index
    // past what was written; `at` itself when the markup there is no such argument.
    size_t DecoratedCharacter(size_t at, size_t end, std::string& out) const {
        if (at + 4 >= end || m_markup[at] != '{')
            return at;
        size_t characterEnd = at + 2;
        size_t rest = characterEnd;
        if (m_markup[at + 1] == '\\') {
            characterEnd = tex_lexer::LettersEnd(m_markup, at + 2);
            if (characterEnd == at + 2 || characterEnd >= end || m_markup[characterEnd] != ' ')
                return at;
            rest = characterEnd + 1;
        } else if (!IsLetter(m_markup[at + 1]) && !IsDigit(m_markup[at + 1])) {
            return at;
        }
        if (rest + 3 > end || m_markup.compare(rest, 3, "{}}") != 0)
            return at;
        out += '{';
        out.append(m_markup.substr(at + 1, characterEnd - at - 1));
        out += '}';
        return rest + 3;
    }

    // A precomposed letter as its accent's command over the base letter: math's accent, or in text LaTeX's text
    // accent (over a dotless i, "{\\i}").
    static bool AccentedLetter(std::string_view code, bool math, std::string& out) {
        const std::string digits(code);
        char* digitsEnd = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &digitsEnd, 16);
        char16_t letter = static_cast<char16_t>(value);
        char16_t mark = 0;
        if (digits.empty() || *digitsEnd != '\0' || value > 0xFFFF || !SplitAccentedLetter(letter, mark))
            return false;
        std::string base(1, static_cast<char>(letter));
        if (letter == accented_letters_detail::DOTLESS_I && !math)
            base = "\\i";
        else if (letter > 127 || !IsLetter(base[0]))
            return false;
        const char textAccent = AccentLetter(mark);
        const std::string accent =
            math ? std::string(CMathNames::AccentCommand(mark)) : std::string(textAccent ? 1 : 0, textAccent);
        if (accent.empty())
            return false;
        // A text accent of a symbol takes its letter unbraced, as it is mostly written ("f\\'ee").
        const bool braced = math || IsLetter(accent[0]) || base.size() > 1;
        out = "\\" + accent + (braced ? "{" + base + "}" : base);
        return true;
    }

    // "\\DISPLAY{type}{columns}{}{}{lines}": the environment with its lines, their cells apart at the alignment
    // marks, and their keys, tags and numbers.
    bool Display(size_t& at, size_t end, std::string& out) const {
        std::string_view type, columns, unused, lines;
        if (!Group(at, end, type) || !Group(at, end, columns) || !Group(at, end, unused) ||
            !Group(at, end, unused) || !Group(at, end, lines))
            return false;
        // The type text outlives the parse: the end pointer points into it.
        const std::string typeText(type);
        char* typeEnd = nullptr;
        const long kind = std::strtol(typeText.c_str(), &typeEnd, 10);
        if (type.empty() || *typeEnd != '\0' || kind < 0 || kind > 13)
            return false;
        const std::string environment = kDisplayEnvironments[kind];
        std::string body;
        size_t i = static_cast<size_t>(lines.data() - m_markup.data());
        const size_t linesEnd = i + lines.size();
        // The space after the line before, as the objects write it: its length in brackets.
        std::string_view space;
        for (bool first = true; i < linesEnd; first = false) {
            std::string_view numbering, tag, key, extra;
            if (!StartsControlWord(m_markup, i, "\\DISPLAYLINE"))
                return false;
            i += 12;
            std::string_view line;
            if (!Group(i, linesEnd, line) || !Group(i, linesEnd, numbering) || !Group(i, linesEnd, tag) ||
                !Group(i, linesEnd, key) || !Group(i, linesEnd, extra))
                return false;
            if (!first)
                body += " \\\\" + std::string(space) + "\n";
            space = extra.size() > 2 && extra.front() == '[' && extra.back() == ']' ? extra : std::string_view();
            m_math = true;
            size_t cellAt = static_cast<size_t>(line.data() - m_markup.data());
            const size_t lineEnd = cellAt + line.size();
            for (bool firstCell = true; cellAt < lineEnd; firstCell = false) {
                std::string_view cell;
                if (!StartsControlWord(m_markup, cellAt, "\\CELL") || (cellAt += 5, !Group(cellAt, lineEnd, cell)))
                    return false;
                if (!firstCell)
                    body += " & ";
                Inside(cell, body);
            }
            m_math = false;
            if (!key.empty())
                body += "\\label{" + std::string(key) + "}";
            if (numbering == "0")
                body += "\\nonumber";
            else if (numbering == "2" || numbering == "3") {
                body += numbering == "2" ? "\\tag{" : "\\tag*{";
                Inside(tag, body);
                body += "}";
            }
        }
        const std::string onLines = OnLines(body);
        if (environment == "\\[")
            out += "\\[" + onLines + "\\]";
        else if (environment == "alignat*")
            out += "\\begin{alignat*}{" + std::string(columns) + "}" + onLines + "\\end{alignat*}";
        else
            out += "\\begin{" + environment + "}" + onLines + "\\end{" + environment + "}";
        return true;
    }

    // "\\TABLE{columns,rows}{v}\\VR{rules,,letter,,,}...\\HR{rules,...}\\CELL{...}..." as a tabular, and the same
    // with a delimiter letter and "\\MATRIX" as a matrix environment.
    bool Grid(bool table, size_t& at, size_t end, std::string& out) const {
        std::string_view delimiter, size, vertical, group;
        if (at < end && m_markup[at] == '[') {
            const size_t close = m_markup.find(']', at);
            if (close == npos || close >= end)
                return false;
            delimiter = m_markup.substr(at + 1, close - at - 1);
            at = close + 1;
        }
        if (!Group(at, end, size) || !Group(at, end, vertical))
            return false;
        const size_t comma = size.find(',');
        if (comma == npos)
            return false;
        const long columns = std::strtol(std::string(size.substr(0, comma)).c_str(), nullptr, 10);
        const long rows = std::strtol(std::string(size.substr(comma + 1)).c_str(), nullptr, 10);
        // A record holds a few thousand cells at most.
        constexpr long kMostCells = 30000;
        if (columns <= 0 || rows <= 0 || columns > kMostCells || rows > kMostCells ||
            !StartsControlWord(m_markup, at, "\\VR"))
            return false;
        at += 3;
        std::string spec;
        for (long i = 0; i <= columns; ++i) {
            if (!Group(at, end, group))
                return false;
            // A rule count is one digit at most; anything else is not markup of a grid.
            const long rulesCount = std::strtol(std::string(group).c_str(), nullptr, 10);
            if (rulesCount < 0 || rulesCount > 9)
                return false;
            spec.append(static_cast<size_t>(rulesCount), '|');
            // The column's text before it, then its letter or its width.
            const std::vector<std::string_view> fields = ColumnFields(group);
            if (i < columns && fields.size() >= 4)
                spec += std::string(fields[1]) + std::string(fields[2].empty() ? fields[3] : fields[2].substr(0, 1));
        }
        if (!StartsControlWord(m_markup, at, "\\HR") || (at += 3, !Group(at, end, group)))
            return false;
        std::vector<std::string> rules;
        for (size_t from = 0;;) {
            const size_t cut = group.find(',', from);
            rules.emplace_back(group.substr(from, cut == npos ? npos : cut - from));
            if (cut == npos)
                break;
            from = cut + 1;
        }
        if (rules.size() != static_cast<size_t>(rows) + 1)
            return false;
        // The space a line break puts after its row, which the boundary's rules follow; above the first row no
        // break can put one.
        std::vector<std::string> spaces(rules.size());
        for (size_t k = 0; k < rules.size(); ++k) {
            if (!rules[k].empty() && rules[k][0] == '[') {
                const size_t close = rules[k].find(']');
                if (close == npos)
                    return false;
                spaces[k] = rules[k].substr(0, close + 1);
                rules[k].erase(0, close + 1);
            }
        }
        std::string body;
        for (long row = 0; row < rows; ++row) {
            body += rules[static_cast<size_t>(row)];
            const size_t rowBegin = body.size();
            for (long column = 0; column < columns; ++column) {
                std::string_view cell;
                if (!StartsControlWord(m_markup, at, "\\CELL") || (at += 5, !Group(at, end, cell)))
                    return false;
                if (column > 0)
                    body += " & ";
                Inside(cell, body);
            }
            const std::string& after = rules[static_cast<size_t>(row) + 1];
            const std::string& space = spaces[static_cast<size_t>(row) + 1];
            if (row + 1 < rows)
                body += " \\\\" + space + (table ? "\n" : " ");
            else if (!after.empty() || !space.empty())
                body += " \\\\" + space + " " + after;
            else if (rows > 1 && body.size() == rowBegin)
                // An empty last row is read as one only with its own line break.
                body += "\\\\";
        }
        const std::string environment = table ? "tabular" : MatrixEnvironment(delimiter);
        out += "\\begin{" + environment + "}";
        if (table || delimiter.empty()) {
            if (vertical != "c")
                out += "[" + std::string(vertical) + "]";
            out += "{" + spec + "}";
        }
        out += (table ? OnLines(body) : body) + "\\end{" + environment + "}";
        return true;
    }

    std::string_view m_markup;
    std::string_view m_encoding;
    // Whether the markup being written is math.
    mutable bool m_math = false;
};

} // namespace

bool CountedField(std::string_view markup, size_t at, std::string_view& bytes, size_t& next) {
    size_t i = ControlSequenceEnd(markup, at);
    if (i >= markup.size() || markup[i] != '{')
        return false;
    size_t count = 0;
    for (++i; i < markup.size() && IsDigit(markup[i]); ++i) {
        count = count * 10 + static_cast<size_t>(markup[i] - '0');
        if (count > markup.size())
            return false;
    }
    if (markup.compare(i, 2, "}{") != 0 || i + 2 + count >= markup.size() || markup[i + 2 + count] != '}')
        return false;
    bytes = markup.substr(i + 2, count);
    next = i + 3 + count;
    return true;
}

namespace {

// From a "\\": past the raw or verbatim field by its count, or else past the control sequence.
size_t MarkupSequenceEnd(std::string_view markup, size_t at) {
    std::string_view bytes;
    size_t next = 0;
    if ((StartsControlWord(markup, at, "\\RAWTEX") || StartsControlWord(markup, at, "\\VERBATIM")) &&
        CountedField(markup, at, bytes, next))
        return next;
    return ControlSequenceEnd(markup, at);
}

} // namespace

size_t MarkupGroupEnd(std::string_view markup, size_t at) {
    int depth = 0;
    for (size_t i = at; i < markup.size();) {
        const char c = markup[i];
        if (c == '\\') {
            i = MarkupSequenceEnd(markup, i);
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return i + 1;
        ++i;
    }
    return npos;
}

size_t MarkupElementEnd(std::string_view markup, size_t at) {
    const size_t size = markup.size();
    if (at >= size)
        return size;
    const auto groupEnd = [markup, size](size_t i) { return std::min(MarkupGroupEnd(markup, i), size); };
    switch (markup[at]) {
    case '\\': {
        size_t i = MarkupSequenceEnd(markup, at);
        if (StartsControlWord(markup, at, "\\RAWTEX") || StartsControlWord(markup, at, "\\VERBATIM"))
            return i;
        while (i < size && markup[i] == '{')
            i = groupEnd(i);
        return i;
    }
    case '{':
        return groupEnd(at);
    case '$':
        for (size_t i = at + 1; i < size;) {
            if (markup[i] == '$')
                return i + 1;
            i = markup[i] == '\\' ? MarkupSequenceEnd(markup, i) : markup[i] == '{' ? groupEnd(i) : i + 1;
        }
        return size;
    case ' ':
    case '}':
        return at + 1;
    default:
        return std::min(markup.find_first_of(" \\${}", at), size);
    }
}

bool TakeMarkupGroup(std::string_view markup, size_t& at, std::string_view& inside) {
    if (at >= markup.size() || markup[at] != '{')
        return false;
    const size_t close = MarkupGroupEnd(markup, at);
    if (close == std::string_view::npos)
        return false;
    inside = markup.substr(at + 1, close - at - 2);
    at = close;
    return true;
}

std::string MarkupToLatex(std::string_view body, std::string_view encoding) {
    std::string out;
    CMarkupWriter(body, encoding).Text(0, body.size(), out);
    return out;
}
