#include "maple_giac_forms.h"

#include "ode_numeric_name.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const std::string kUnequal = "vmrunequal";

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The end of the string, quoted name or comment that opens at `at`: past its closing quote, or the comment's line.
size_t QuotedEnd(const std::string& text, size_t at) {
    const char quote = text[at];
    if (quote == '#') {
        const size_t line = text.find('\n', at);
        return line == std::string::npos ? text.size() : line + 1;
    }
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\' && quote == '"')
            ++i;
        else if (text[i] == quote)
            return i + 1;
    }
    return text.size();
}

// Opens text the rewrites leave alone: a string, a quoted name, a comment (a library file's text is a command too).
bool IsQuote(char c) {
    return c == '"' || c == '`' || c == '#';
}

bool IsOpening(char c) {
    return c == '(' || c == '[' || c == '{';
}

bool IsClosing(char c) {
    return c == ')' || c == ']' || c == '}';
}

// The position of the bracket that closes the one at `open`, or npos.
size_t ClosingOf(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size();) {
        if (IsQuote(text[i])) {
            i = QuotedEnd(text, i);
            continue;
        }
        if (IsOpening(text[i]))
            ++depth;
        else if (IsClosing(text[i]) && --depth == 0)
            return i;
        ++i;
    }
    return std::string::npos;
}

// The arguments between the brackets at `open` and `close`, split at their own commas.
std::vector<std::string> Arguments(const std::string& text, size_t open, size_t close) {
    std::vector<std::string> arguments;
    size_t start = open + 1;
    int depth = 0;
    for (size_t i = open + 1; i < close;) {
        if (IsQuote(text[i])) {
            i = QuotedEnd(text, i);
            continue;
        }
        if (IsOpening(text[i]))
            ++depth;
        else if (IsClosing(text[i]))
            --depth;
        else if (text[i] == ',' && depth == 0) {
            arguments.push_back(text.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    arguments.push_back(text.substr(start, close - start));
    return arguments;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsInteger(const std::string& text) {
    const std::string t = Trimmed(text);
    const size_t digits = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    return t.size() > digits && t.find_first_not_of("0123456789", digits) == std::string::npos;
}

// Whether the word stands at `at` on its own, not within a longer name.
bool WordAt(const std::string& text, size_t at, std::string_view word) {
    return text.compare(at, word.size(), word) == 0 && (at == 0 || !IsNameChar(text[at - 1])) &&
           (at + word.size() >= text.size() || !IsNameChar(text[at + word.size()]));
}

// The equation's sides when `text` is one at its own level: the first '=' that is no part of <=, >=, := or ==.
bool SplitEquation(const std::string& text, std::string& left, std::string& right) {
    int depth = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (IsQuote(c)) {
            i = QuotedEnd(text, i);
            continue;
        }
        if (IsOpening(c))
            ++depth;
        else if (IsClosing(c))
            --depth;
        else if (c == '=' && depth == 0) {
            const char before = i > 0 ? text[i - 1] : ' ';
            const char after = i + 1 < text.size() ? text[i + 1] : ' ';
            if (before != '<' && before != '>' && before != ':' && before != '=' && after != '=') {
                left = text.substr(0, i);
                right = text.substr(i + 1);
                return true;
            }
        }
        ++i;
    }
    return false;
}

// Arguments without the quotes that delay their evaluation in Maple: 'x' is x.
std::string Unquoted(const std::string& argument) {
    const std::string t = Trimmed(argument);
    return t.size() >= 2 && t.front() == '\'' && t.back() == '\'' ? t.substr(1, t.size() - 2) : t;
}

// The call of `name` rewritten from its arguments, or false to leave it.
bool RewriteCall(const std::string& name, const std::vector<std::string>& arguments, std::string& out) {
    if (name == "vector" && arguments.size() == 1) {
        // A Giac list is what Maple prints of a vector, and what its matrix functions take as one.
        out = "(" + arguments[0] + ")";
        return true;
    }
    if (name == "Float" && arguments.size() == 2) {
        out = IsInteger(arguments[0]) && IsInteger(arguments[1])
                  ? "(" + Trimmed(arguments[0]) + "e" + Trimmed(arguments[1]) + ")"
                  : "evalf((" + arguments[0] + ")*10^(" + arguments[1] + "))";
        return true;
    }
    if (name == "testeq" && arguments.size() == 1) {
        std::string left;
        std::string right;
        const std::string difference =
            SplitEquation(arguments[0], left, right) ? "(" + left + ")-(" + right + ")" : arguments[0];
        // Membership, not an equation: Giac warns on every test of an equation that does not hold.
        out = "evalb(simplify(" + difference + ") in [0])";
        return true;
    }
    if (name == "norm" && arguments.size() == 2) {
        // Giac's norm takes a second argument for one more coordinate; its matrix_norm is the norm of the index.
        const std::string index = Trimmed(arguments[1]);
        if (index == "frobenius")
            out = "frobenius_norm(" + arguments[0] + ")";
        else if (index == "1" || index == "2" || index == "inf")
            out = "matrix_norm(" + arguments[0] + "," + index + ")";
        else
            out = "error(\"only the 1-, 2-, infinity and Frobenius norms are computed\")";
        return true;
    }
    if (name == "htranspose" && arguments.size() == 1) {
        out = "trn(" + arguments[0] + ")";
        return true;
    }
    if (name == "type" && arguments.size() == 2 && Trimmed(arguments[1]) == "matrix") {
        out = "is_matrix(" + arguments[0] + ")";
        return true;
    }
    if (name == "type" && arguments.size() == 2 && Trimmed(arguments[1]) == "scalar") {
        out = "not(evalb(type(eval(" + arguments[0] + "))=DOM_LIST))";
        return true;
    }
    if (name == "taylor" && arguments.size() == 2) {
        // Giac's taylor keeps an order of its own where no order is given; its series takes the one set.
        out = "series(" + arguments[0] + "," + arguments[1] + ")";
        return true;
    }
    if ((name == "series" || name == "taylor") && arguments.size() == 3) {
        // Maple's order n keeps the terms below the n-th power, Giac's those up to it (and Giac takes 0 for its
        // default order, so an order of 1 stays as it is).
        const std::string order = Trimmed(arguments[2]);
        const long value = IsInteger(order) ? std::strtol(order.c_str(), nullptr, 10) : 0;
        if (IsInteger(order) && value < 2)
            return false;
        out = name + "(" + arguments[0] + "," + arguments[1] + "," +
              (IsInteger(order) ? std::to_string(value - 1) : "(" + order + ")-1") + ")";
        return true;
    }
    if (name == "dsolve" && arguments.size() == 3) {
        // A numeric solution is kept unsolved under the name it is assigned to; a plot of it integrates it.
        const std::string kind = Trimmed(arguments[2]);
        if (kind != "numeric" && kind != "type=numeric")
            return false;
        out = std::string(kOdeNumericName) + "(" + arguments[0] + "," + arguments[1] + ")";
        return true;
    }
    if (name == "unassign") {
        // Giac's purge takes the names themselves, and answers a text for a name without a value.
        out = "purge(";
        for (size_t i = 0; i < arguments.size(); ++i)
            out += (i ? "," : "") + Unquoted(arguments[i]);
        out += ")";
        return true;
    }
    return false;
}

// The words of the language that no operand of mod or <> reaches over: logical operators and statement words.
constexpr std::string_view kOperandEndingWords[] = {"and",  "or", "not",  "in",    "if",  "then",  "elif",
                                                    "else", "fi", "for",  "from",  "to",  "by",    "while",
                                                    "do",   "od", "proc", "local", "end", "return"};

// Ends an operand of an infix form: a separator, a relation, a range, an assignment, a word of the language, and for
// the operands of mod another mod. Maple's mod and <> bind more loosely than arithmetic, so arithmetic never ends one.
bool EndsOperand(const std::string& text, size_t at, bool modulo) {
    const char c = text[at];
    if (c == ',' || c == ';' || c == ':' || c == '=' || c == '<' || c == '>')
        return true;
    if (c == '.' && ((at + 1 < text.size() && text[at + 1] == '.') || (at > 0 && text[at - 1] == '.')))
        return true;
    for (const std::string_view word : kOperandEndingWords)
        if (WordAt(text, at, word))
            return true;
    return modulo && WordAt(text, at, "mod");
}

// Where the operand that ends before `at` begins: back over its own level to whatever ends it.
size_t OperandStart(const std::string& text, const std::vector<bool>& quoted, size_t at, bool modulo) {
    int depth = 0;
    size_t i = at;
    for (; i > 0; --i) {
        const size_t k = i - 1;
        if (quoted[k])
            continue;
        if (IsClosing(text[k])) {
            ++depth;
        } else if (IsOpening(text[k])) {
            if (depth-- == 0)
                break;
        } else if (depth == 0 && EndsOperand(text, k, modulo)) {
            // A word ends the operand where the word ends.
            while (i < at && IsNameChar(text[i]) && IsNameChar(text[k]))
                ++i;
            break;
        }
    }
    return i;
}

// Where the operand that begins at `at` ends: on over its own level to whatever ends it.
size_t OperandEnd(const std::string& text, const std::vector<bool>& quoted, size_t at, bool modulo) {
    int depth = 0;
    size_t i = at;
    for (; i < text.size(); ++i) {
        if (quoted[i])
            continue;
        if (IsOpening(text[i])) {
            ++depth;
        } else if (IsClosing(text[i])) {
            if (depth-- == 0)
                break;
        } else if (depth == 0 && EndsOperand(text, i, modulo)) {
            break;
        }
    }
    return i;
}

// Whether each character lies within a string or a quoted name.
std::vector<bool> QuotedMask(const std::string& text) {
    std::vector<bool> quoted(text.size(), false);
    for (size_t i = 0; i < text.size();) {
        if (!IsQuote(text[i])) {
            ++i;
            continue;
        }
        const size_t end = QuotedEnd(text, i);
        for (size_t k = i; k < end; ++k)
            quoted[k] = true;
        i = end;
    }
    return quoted;
}

// Each `left op right` rewritten by `make` from the text before it and its operands (the left one right after the
// first opening bracket of what it makes; nothing made leaves the form), the last first, so that the right operand
// holds only forms already rewritten.
template <typename Make>
std::string RewriteInfix(std::string text, std::string_view op, Make make) {
    const bool modulo = op == "mod";
    std::vector<bool> quoted = QuotedMask(text);
    for (size_t at = text.size(); at-- > 0;) {
        if (quoted[at] || text.compare(at, op.size(), op) != 0 || (modulo && !WordAt(text, at, op)))
            continue;
        const size_t start = OperandStart(text, quoted, at, modulo);
        const size_t end = OperandEnd(text, quoted, at + op.size(), modulo);
        const std::string left = text.substr(start, at - start);
        const std::string right = text.substr(at + op.size(), end - at - op.size());
        const std::string made = make(std::string_view(text).substr(0, start), left, right);
        if (made.empty())
            continue;
        // Blanks keep the form apart from a word beside it.
        const std::string rewritten = " " + made + " ";
        text.replace(start, end - start, rewritten);
        quoted = QuotedMask(text);
        // On from the end of the left operand, which the form's opening bracket leads: it may hold more forms.
        at = start + rewritten.find('(') + 1 + left.size();
    }
    return text;
}

// Whether the text before a relation makes it a condition, which Maple decides: after if, elif or while, or within
// evalb.
bool IsCondition(std::string_view before) {
    while (!before.empty() && before.back() == ' ')
        before.remove_suffix(1);
    const auto endsWithWord = [before](std::string_view word) {
        return before.size() >= word.size() && before.substr(before.size() - word.size()) == word &&
               (before.size() == word.size() || !IsNameChar(before[before.size() - word.size() - 1]));
    };
    return endsWithWord("if") || endsWithWord("elif") || endsWithWord("while") || endsWithWord("evalb(");
}

// The calls the rewrite knows, their arguments rewritten first.
std::string RewriteCalls(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (IsQuote(text[i])) {
            const size_t end = QuotedEnd(text, i);
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        if (!IsNameChar(text[i]) || (i > 0 && IsNameChar(text[i - 1]))) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsNameChar(text[end]))
            ++end;
        const std::string name = text.substr(i, end - i);
        const size_t close = end < text.size() && text[end] == '(' ? ClosingOf(text, end) : std::string::npos;
        if (close != std::string::npos) {
            std::vector<std::string> arguments = Arguments(text, end, close);
            for (std::string& argument : arguments)
                argument = RewriteCalls(argument);
            std::string rewritten;
            if (RewriteCall(name, arguments, rewritten)) {
                out += rewritten;
                i = close + 1;
                continue;
            }
        }
        out.append(name);
        i = end;
    }
    return out;
}

// Calls whose name in an answer is another: the square root is the answers' root function; a vector that the
// program's library marks as one (a list alone is a list).
struct AnswerName {
    std::string_view giac;
    std::string_view maple;
};
constexpr AnswerName kAnswerNames[] = {{"sqrt", "root"}, {"vmrvector", "vector"}};

const AnswerName* RenamedCallAt(const std::string& text, size_t at) {
    for (const AnswerName& name : kAnswerNames) {
        const size_t open = at + name.giac.size();
        if (WordAt(text, at, name.giac) && open < text.size() && text[open] == '(')
            return &name;
    }
    return nullptr;
}

// Plot options whose values are words in capitals, some of which Giac reserves (LINE, CROSS, DEFAULT): as strings.
// Giac reads the name symbol as a type, which takes the statement after it for its own: that option is renamed.
std::string WithQuotedOptionWords(const std::string& text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kOptions = {
        {{"style=", "style="}, {"symbol=", "vmrsymbol="}, {"shading=", "shading="}}};
    const std::vector<bool> quoted = QuotedMask(text);
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t end = at;
        if (!quoted[at] && at > 0 && (text[at - 1] == ',' || text[at - 1] == '(')) {
            for (const auto& [option, written] : kOptions) {
                if (text.compare(at, option.size(), option) != 0)
                    continue;
                end = at + option.size();
                while (end < text.size() && IsNameChar(text[end]))
                    ++end;
                if (end > at + option.size()) {
                    out += std::string(written) + '"' + text.substr(at + option.size(), end - at - option.size()) + '"';
                    break;
                }
                end = at;
            }
        }
        if (end > at) {
            at = end;
        } else {
            out += text[at++];
        }
    }
    return out;
}

} // namespace

// The text without its comments, each of which Giac's parser of a command may take for code; their lines' ends stay.
std::string WithoutComments(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (!IsQuote(text[i])) {
            out += text[i++];
            continue;
        }
        const size_t end = QuotedEnd(text, i);
        if (text[i] == '#')
            out += text[end - 1] == '\n' ? "\n" : "";
        else
            out.append(text, i, end - i);
        i = end;
    }
    return out;
}

std::string GiacCommandOf(const std::string& command) {
    // Giac's mod binds more tightly than Maple's: its operands are bracketed first.
    const std::string text = RewriteInfix(RewriteCalls(WithQuotedOptionWords(WithoutComments(command))), "mod",
                                          [](std::string_view, const std::string& left, const std::string& right) {
                                              return "(" + left + ") mod (" + right + ")";
                                          });
    return RewriteInfix(text, "<>", [](std::string_view before, const std::string& left, const std::string& right) {
        return IsCondition(before) ? std::string() : kUnequal + "(" + left + "," + right + ")";
    });
}

// The number that begins at `at` in Maple's print, its end in `end`: a float with a point before its exponent and no
// sign but a minus in it (Giac prints 1e+25, which reads as 1e and +25).
std::string MapleNumber(const std::string& text, size_t at, size_t& end) {
    end = at;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
        ++end;
    std::string number = text.substr(at, end - at);
    const size_t sign = end + 1;
    const bool hasSign = sign < text.size() && (text[sign] == '+' || text[sign] == '-');
    const size_t digits = hasSign ? sign + 1 : sign;
    if (end >= text.size() || (text[end] != 'e' && text[end] != 'E') || digits >= text.size() ||
        !std::isdigit(static_cast<unsigned char>(text[digits])))
        return number;
    if (number.find('.') == std::string::npos)
        number += '.';
    number += hasSign && text[sign] == '-' ? "e-" : "e";
    end = digits;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        number += text[end++];
    return number;
}

// Giac's remainder of a series, T*order_size(v), as Maple prints it: O(T).
std::string WithOrderTerms(std::string text) {
    const std::string head = "*order_size(";
    for (size_t at = text.rfind(head); at != std::string::npos;
         at = at > 0 ? text.rfind(head, at - 1) : std::string::npos) {
        const size_t close = ClosingOf(text, at + head.size() - 1);
        if (close == std::string::npos)
            continue;
        size_t start = at;
        for (int depth = 0; start > 0; --start) {
            const char c = text[start - 1];
            if (IsClosing(c))
                ++depth;
            else if (IsOpening(c) && depth-- == 0)
                break;
            else if (depth == 0 && (c == '+' || c == '-' || c == ','))
                break;
        }
        text.replace(start, close + 1 - start, "O(" + text.substr(start, at - start) + ")");
    }
    return text;
}

// Giac's unevaluated integrals and sums, integrate(f,x,a,b) and sum(f,k,a,b), in Maple's form: int(f, x = a .. b),
// sum(f, k = a .. b); an indefinite integrate(f,x) as int(f, x).
std::string WithMapleRanges(std::string text) {
    struct Form {
        const char* giac;
        const char* maple;
    };
    for (const Form form : {Form{"integrate", "int"}, Form{"sum", "sum"}}) {
        const std::string head = std::string(form.giac) + "(";
        for (size_t at = text.rfind(head); at != std::string::npos;
             at = at > 0 ? text.rfind(head, at - 1) : std::string::npos) {
            const size_t open = at + head.size() - 1;
            const size_t close = ClosingOf(text, open);
            if ((at > 0 && IsNameChar(text[at - 1])) || close == std::string::npos)
                continue;
            std::vector<std::string> parts = Arguments(text, open, close);
            for (std::string& part : parts)
                part = Trimmed(part);
            std::string call;
            if (parts.size() == 4)
                call = parts[0] + ", " + parts[1] + " = " + parts[2] + " .. " + parts[3];
            else if (parts.size() == 2)
                call = parts[0] + ", " + parts[1];
            else
                continue;
            text.replace(at, close + 1 - at, std::string(form.maple) + "(" + call + ")");
        }
    }
    return text;
}

std::string MapleAnswerOf(const std::string& answer) {
    std::string text;
    text.reserve(answer.size() + answer.size() / 8);
    for (size_t i = 0; i < answer.size();) {
        if (IsQuote(answer[i])) {
            const size_t end = QuotedEnd(answer, i);
            text.append(answer, i, end - i);
            i = end;
            continue;
        }
        // A number starts where no name goes on; the digits within a name stay as they are.
        if ((std::isdigit(static_cast<unsigned char>(answer[i])) || answer[i] == '.') &&
            (i == 0 || !(IsNameChar(answer[i - 1]) || answer[i - 1] == '.'))) {
            size_t end = i;
            text += MapleNumber(answer, i, end);
            i = end;
            continue;
        }
        if (const AnswerName* renamed = RenamedCallAt(answer, i)) {
            text += renamed->maple;
            i += renamed->giac.size();
            continue;
        }
        text += answer[i];
        if (answer[i] == ',' && (i + 1 >= answer.size() || answer[i + 1] != ' '))
            text += ' ';
        ++i;
    }
    text = WithMapleRanges(WithOrderTerms(text));
    const std::string head = kUnequal + "(";
    for (size_t at = text.rfind(head); at != std::string::npos;
         at = at > 0 ? text.rfind(head, at - 1) : std::string::npos) {
        const size_t open = at + kUnequal.size();
        const size_t close = ClosingOf(text, open);
        if ((at > 0 && IsNameChar(text[at - 1])) || close == std::string::npos)
            continue;
        const std::vector<std::string> sides = Arguments(text, open, close);
        if (sides.size() == 2)
            text.replace(at, close + 1 - at, Trimmed(sides[0]) + " <> " + Trimmed(sides[1]));
    }
    return text;
}
