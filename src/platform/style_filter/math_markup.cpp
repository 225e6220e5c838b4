#include "math_markup.h"

#include "foundation/accented_letters.h"
#include "argument_words.h"
#include "body_builder.h"
#include "grid_markup.h"
#include "latex_source.h"
#include "latex_stream.h"
#include "math_frames.h"
#include "parameter_values.h"
#include "source_characters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

using namespace latex_source;

namespace {

bool IsLetterOrDigit(char c) {
    return IsLetter(c) || IsDigit(c);
}

bool IsMathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("+-=<>()[],.;:!?/|'*", c) != nullptr);
}

// Where each environment of matrices puts its delimiters (the objects' letter) and aligns its columns.
struct CMatrixKind {
    std::string_view environment;
    const char* delimiter;
    char columns;
};
constexpr std::array<CMatrixKind, 8> kMatrices = {{{"matrix", "m", 'c'},
                                                   {"pmatrix", "p", 'c'},
                                                   {"bmatrix", "b", 'c'},
                                                   {"Bmatrix", "B", 'c'},
                                                   {"vmatrix", "v", 'c'},
                                                   {"Vmatrix", "V", 'c'},
                                                   {"smallmatrix", "s", 'c'},
                                                   {"cases", "c", 'l'}}};

// The math alphabets and bold (LaTeX's, amsmath's and the bm package's), read as runs of their tag.
constexpr std::array<std::string_view, 11> kAlphabets = {"mathbf",  "mathrm", "mathit",   "mathsf",     "mathtt",
                                                         "mathcal", "mathbb", "mathfrak", "boldsymbol", "bm",
                                                         "mathnormal"};

// The delimiters a fence grows: the characters, and the words, which the objects write with a blank after them.
constexpr std::string_view kFenceCharacters = "()[]|/.";
constexpr std::array<std::string_view, 14> kFenceWords = {"langle",  "rangle",    "lfloor",      "rfloor",  "lceil",
                                                         "rceil",   "Vert",      "uparrow",     "downarrow", "updownarrow",
                                                         "Uparrow", "Downarrow", "Updownarrow", "backslash"};

// amsmath's delimiters of a class of their own, which after "\\left", "\\middle" and "\\right" are the delimiter
// they share their glyph with: the markup of that one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kAmsmathFenceWords = {
    {{"lvert", "|"}, {"rvert", "|"}, {"lVert", "\\Vert "}, {"rVert", "\\Vert "}}};

// Words of LaTeX and amsmath that the objects have no form for, kept as raw fields of their source with the braced
// arguments they take: the math around them stays objects, and they typeset as they did. The text commands and dots
// are kept so where the objects cannot hold them (text holding math or commands, dots before what they cannot tell).
struct CKeptWord {
    std::string_view name;
    int arguments;
};
constexpr CKeptWord kKeptWords[] = {
    {"colon", 0},     {"cal", 0},          {"rm", 0},        {"bf", 0},           {"it", 0},
    {"sf", 0},
    {"tt", 0},        {"mathstrut", 0},    {"strut", 0},     {"displaybreak", 0},
    {"dots", 0},      {"dotsc", 0},        {"dotso", 0},     {"dotsi", 0},        {"dotsb", 0},
    {"dotsm", 0},     {"text", 1},         {"mbox", 1},      {"textrm", 1},       {"textbf", 1},
    {"textit", 1},    {"textsf", 1},       {"texttt", 1},    {"emph", 1},         {"intertext", 1},
    {"phantom", 1},   {"hphantom", 1},     {"vphantom", 1},  {"smash", 1},        {"boxed", 1},
    {"substack", 1},  {"vcenter", 1},      {"mathop", 1},    {"mathrel", 1},      {"mathbin", 1},
    {"mathord", 1},   {"mathpunct", 1},    {"mathopen", 1},  {"mathclose", 1},    {"mathinner", 1},
    {"shoveleft", 1}, {"shoveright", 1},   {"cfrac", 2},     {"genfrac", 6},      {"enspace", 0},
    {"enskip", 0},    {"negmedspace", 0},  {"negthickspace", 0}, {"#", 0},        {"%", 0},
    {"&", 0},         {"$", 0},            {"_", 0},         {"shortintertext", 1}};

// The sizes of delimiter that the objects' fences do not take: each kept raw with the delimiter after it.
constexpr std::array<std::string_view, 16> kSizedDelimiters = {
    "big",  "Big",  "bigg",  "Bigg",  "bigl",  "Bigl",  "biggl", "Biggl",
    "bigr", "Bigr", "biggr", "Biggr", "bigm",  "Bigm",  "biggm", "Biggm"};

// LaTeX's old font switches, which in math set the rest of their group in the math alphabet of their name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kOldAlphabets = {
    {{"cal", "mathcal"}, {"bf", "mathbf"}, {"rm", "mathrm"}, {"sf", "mathsf"}, {"tt", "mathtt"}}};

// Math symbols of LaTeX and amsmath that the objects hold otherwise or not at all: taken unbraced as an argument
// ("f^\\dagger", "\\boldsymbol\\varOmega"), one is the same braced, a raw field in the braces. Primes that open a
// superscript are the objects' own.
constexpr std::array<std::string_view, 17> kRawSymbols = {
    "prime",     "ast",   "dagger", "ddagger",  "lbrack",     "rbrack", "varGamma", "varDelta", "varTheta",
    "varLambda", "varXi", "varPi",  "varSigma", "varUpsilon", "varPhi", "varPsi",   "varOmega"};

// Keys and tags are kept as plain text: no markup, no braces.
bool IsPlainKey(std::string_view text) {
    return text.find_first_of("{}\\%\"&$") == std::string_view::npos;
}

// Whether a plain length's number is as the objects write a space's width back: no leading or trailing zeros, no
// bare point, no negative zero, at most four decimals ("-.4em" comes back as "-0.4em"). A space of another is a raw
// field, as it stands.
bool IsWrittenLength(std::string_view length) {
    size_t at = !length.empty() && length[0] == '-' ? 1 : 0;
    const size_t number = at;
    while (at < length.size() && IsDigit(length[at]))
        ++at;
    const std::string_view whole = length.substr(number, at - number);
    if (whole.empty() || (whole.size() > 1 && whole[0] == '0'))
        return false;
    if (at < length.size() && length[at] == '.') {
        const size_t fraction = ++at;
        while (at < length.size() && IsDigit(length[at]))
            ++at;
        return at > fraction && at - fraction <= 4 && length[at - 1] != '0';
    }
    return number == 0 || whole != "0";
}

// Writes math through a stream of its tokens; each command is read by the handler of its name, or by the kind of
// word the data file gives it.
class CMathWriter {
public:
    // `nested` when the math is itself the content of a structure (a matrix's cell), whose style may be smaller
    // unless `ownStyle` says it is the text style of a formula of its own (an array's cells are).
    CMathWriter(std::string_view math, const CMathContext& context, int tabs, CLineNumbering* line = nullptr,
                bool nested = false, bool ownStyle = false)
        : m_math(math), m_context(context), m_names(context.names), m_tabs(tabs), m_line(line),
          m_depth(nested && !ownStyle ? 1 : 0),
          m_after(nested ? CMathContext::Follower::Unknown : context.after) {}

    bool Write(std::string& out) {
        CLatexStream stream(m_math, 0, m_math.size());
        return List(stream, out);
    }

private:
    using Handler = bool (CMathWriter::*)(std::string_view name, CLatexStream& stream, std::string& out);

    static Handler HandlerOf(std::string_view name) {
        static const std::array<std::pair<std::string_view, Handler>, 46> handlers = {{
            {"begin", &CMathWriter::Matrix},
            {"{", &CMathWriter::Symbol},
            {"}", &CMathWriter::Symbol},
            {",", &CMathWriter::Symbol},
            {";", &CMathWriter::Symbol},
            {"!", &CMathWriter::Symbol},
            {" ", &CMathWriter::Symbol},
            {"\n", &CMathWriter::LineEndSpace},
            {">", &CMathWriter::Symbol},
            {"quad", &CMathWriter::Word},
            {"qquad", &CMathWriter::Word},
            {"allowbreak", &CMathWriter::Word},
            {"displaystyle", &CMathWriter::StyleSwitch},
            {"textstyle", &CMathWriter::StyleSwitch},
            {"scriptstyle", &CMathWriter::StyleSwitch},
            {"scriptscriptstyle", &CMathWriter::StyleSwitch},
            {"hspace", &CMathWriter::Space},
            {"sqrt", &CMathWriter::Root},
            {"left", &CMathWriter::Fence},
            {"text", &CMathWriter::Text},
            {"mbox", &CMathWriter::Box},
            {"textrm", &CMathWriter::TextCommand},
            {"textbf", &CMathWriter::TextCommand},
            {"textit", &CMathWriter::TextCommand},
            {"textsf", &CMathWriter::TextCommand},
            {"texttt", &CMathWriter::TextCommand},
            {"emph", &CMathWriter::TextCommand},
            {"intertext", &CMathWriter::Interjection},
            {"shortintertext", &CMathWriter::Interjection},
            {"operatorname", &CMathWriter::OperatorName},
            {"label", &CMathWriter::LineCommand},
            {"tag", &CMathWriter::LineCommand},
            {"nonumber", &CMathWriter::LineCommand},
            {"notag", &CMathWriter::LineCommand},
            {"dots", &CMathWriter::Dots},
            {"dotsc", &CMathWriter::Dots},
            {"dotso", &CMathWriter::Dots},
            {"dotsi", &CMathWriter::Dots},
            {"not", &CMathWriter::Negation},
            {"\\", &CMathWriter::FrameLineBreak},
            {"hdotsfor", &CMathWriter::RowCommand},
            {"multicolumn", &CMathWriter::RowCommand},
            {"Block", &CMathWriter::Block},
            {"newcommand", &CMathWriter::Definition},
            {"renewcommand", &CMathWriter::Definition},
            {"providecommand", &CMathWriter::Definition},
        }};
        for (const auto& [handled, handler] : handlers) {
            if (handled == name)
                return handler;
        }
        if (std::find(kAlphabets.begin(), kAlphabets.end(), name) != kAlphabets.end())
            return &CMathWriter::Alphabet;
        if (std::find(kSizedDelimiters.begin(), kSizedDelimiters.end(), name) != kSizedDelimiters.end())
            return &CMathWriter::SizedDelimiter;
        if (name == "genfrac")
            return &CMathWriter::GeneralFraction;
        if (argument_words::LatexShape(name))
            return &CMathWriter::MathArguments;
        return nullptr;
    }

    // The math of a group's content, read by a stream of its own.
    bool Content(std::string_view content, std::string& out) {
        if (OldAlphabet(content, out))
            return true;
        const size_t from = static_cast<size_t>(content.data() - m_math.data());
        CLatexStream inner(m_math, from, from + content.size());
        const size_t before = out.size();
        ++m_depth;
        const bool read = List(inner, out);
        --m_depth;
        return read && out.size() > before;
    }

    // One character or character word as an argument of its own.
    bool Single(CLatexStream& stream, std::string& out) {
        const char c = stream.Peek();
        if (c == '\\') {
            const CLatexToken token = stream.Next();
            if (m_names.KindOf(token.name) == CMathNames::Kind::Alias) {
                out += CMathNames::AliasMarkup(token.name);
                return true;
            }
            if (!m_names.Has(token.name))
                return false;
            out += "\\" + std::string(token.name) + " ";
        } else if (IsLetterOrDigit(c)) {
            out += c;
            stream.Next();
        } else {
            return false;
        }
        return true;
    }

    // An argument of a script, fraction, root or alphabet, written braced: a braced group that is not empty, or the
    // one token that TeX takes without braces ("\\frac12", "x^*"): a character or character word.
    bool Argument(CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        if (stream.AtEnd())
            return false;
        out += '{';
        std::string_view content;
        const char c = stream.Peek();
        if (c == '{') {
            if (!stream.Group(content) || !Content(content, out))
                return false;
        } else if (IsMathCharacter(c) && !IsLetterOrDigit(c) && c != '\'') {
            out += c;
            stream.Next();
        } else if (const CLatexToken token = stream.TokenAt(stream.Position());
                   token.kind == CLatexToken::Kind::Command && !m_names.IsDocumentWord(token.name) &&
                   std::find(kRawSymbols.begin(), kRawSymbols.end(), token.name) != kRawSymbols.end()) {
            out += RawField(m_math.substr(token.begin, token.end - token.begin));
            stream.Seek(token.end);
        } else if (!Single(stream, out)) {
            return false;
        }
        out += '}';
        return true;
    }

    // "\\{", "\\}" and the spacing symbols (the control space among them), written without a blank after them.
    bool Symbol(std::string_view name, CLatexStream&, std::string& out) {
        out += "\\" + std::string(name);
        return true;
    }

    // A backslash that ends a line is the control space, as TeX reads the line's end as a blank.
    bool LineEndSpace(std::string_view, CLatexStream&, std::string& out) {
        out += "\\ ";
        return true;
    }

    // A character word, or a word of the objects' markup that reads and writes back the same way.
    bool Word(std::string_view name, CLatexStream&, std::string& out) {
        out += "\\" + std::string(name) + " ";
        return true;
    }

    // A style switch, the objects' with the math style of its name: it keeps the word it was written as (a word made
    // one with "\\let" too) and the blanks after it, but those that end the math, where a save may write a line end.
    bool StyleSwitch(std::string_view name, CLatexStream& stream, std::string& out) {
        static constexpr std::array<std::string_view, 4> styles = {"displaystyle", "textstyle", "scriptstyle",
                                                                   "scriptscriptstyle"};
        const auto style = std::find(styles.begin(), styles.end(), name);
        if (style == styles.end())
            return false;
        const size_t from = m_commandStart;
        stream.Seek(ControlSequenceEnd(m_math, from));
        if (BlanksEnd(m_math, stream.Position()) < stream.End())
            stream.SkipBlanks();
        out += "\\MATHSTYLE{" + std::to_string(1 + 2 * (style - styles.begin())) + "}{" +
               std::string(m_math.substr(from, stream.Position() - from)) + "}";
        return true;
    }

    // What follows amsmath's dots, by which they choose low or centred dots and a thin space after them
    // (amsmath.sty's "\\mdots@@", "\\extra@" and "\\extrap@"): a comma; a semicolon or full stop; one of the
    // characters it takes for a binary operator or relation; a closing delimiter or the math shift; or something it
    // passes over (a letter, a digit, an opening bracket, a brace, a line break, a math space). Anything else, a
    // command or an alignment tab above all, is not told apart.
    enum class DotsNext { Comma, Stop, Binary, Closing, Plain, Unknown };

    DotsNext NextToDots(const CLatexStream& stream) const {
        const size_t at = BlanksEnd(m_math, stream.Position());
        if (at >= m_math.size()) {
            return m_after == CMathContext::Follower::Shift     ? DotsNext::Closing
                   : m_after == CMathContext::Follower::Command ? DotsNext::Plain
                                                                : DotsNext::Unknown;
        }
        // What follows an argument of a word is in the word's body.
        if (at == m_argumentEnd)
            return DotsNext::Unknown;
        // A root's index ends at its bracket, but TeX sets it in a box of its own, where a brace follows it.
        if (at >= stream.End() && m_math[at] == ']')
            return DotsNext::Plain;
        const char c = m_math[at];
        if (c == ',')
            return DotsNext::Comma;
        if (c == ';' || c == '.')
            return DotsNext::Stop;
        if (std::strchr("+=<>-*:", c) != nullptr)
            return DotsNext::Binary;
        if (c == ')' || c == ']')
            return DotsNext::Closing;
        if (IsLetterOrDigit(c) || std::strchr("([|/{}", c) != nullptr)
            return DotsNext::Plain;
        if (c != '\\')
            return DotsNext::Unknown;
        const std::string_view name = m_math.substr(at + 1, ControlSequenceEnd(m_math, at) - at - 1);
        static constexpr std::array<std::string_view, 13> closing = {
            "}", "rbrace", "rbrack", "rangle", "rceil", "rfloor", "rgroup", "rmoustache", "right", "bigr", "Bigr",
            "biggr", "Biggr"};
        static constexpr std::array<std::string_view, 7> plain = {"\\", ",", ";", ":", "!", "quad", "qquad"};
        if (m_names.IsDocumentWord(name))
            return DotsNext::Unknown;
        if (std::find(closing.begin(), closing.end(), name) != closing.end())
            return DotsNext::Closing;
        return std::find(plain.begin(), plain.end(), name) != plain.end() ? DotsNext::Plain : DotsNext::Unknown;
    }

    // "\\dots" is "\\ldots" in math. With amsmath it and "\\dotsc", "\\dotso" and "\\dotsi" are the low or
    // centred dots that what follows makes of them, with the thin space that it adds: the objects' dots, which
    // amsmath follows with no space of their own but for the centred dots, whose space comes back by the same rule.
    bool Dots(std::string_view name, CLatexStream& stream, std::string& out) {
        if (!m_names.Packages().amsmath) {
            if (name != "dots")
                return false;
            out += "\\ldots ";
            return true;
        }
        const DotsNext next = NextToDots(stream);
        if (next == DotsNext::Unknown)
            return false;
        if (name == "dotsi") {
            if (next != DotsNext::Binary && next != DotsNext::Plain)
                return false;
            out += "\\!\\cdots ";
            return true;
        }
        if (name == "dots" && next == DotsNext::Binary) {
            out += "\\cdots ";
            return true;
        }
        const bool space = next == DotsNext::Closing || (name == "dotsc" && next == DotsNext::Stop) ||
                           (name == "dotso" && (next == DotsNext::Comma || next == DotsNext::Stop));
        out += space ? "\\ldots \\," : "\\ldots ";
        return true;
    }

    // "\\not" over the relation after it.
    bool Negation(std::string_view, CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        const char c = stream.Peek();
        out += "\\not";
        if (c == '=' || c == '<' || c == '>') {
            out += c;
            stream.Next();
            return true;
        }
        const CLatexToken token = stream.Next();
        if (token.kind != CLatexToken::Kind::Command || !m_names.Has(token.name))
            return false;
        out += "\\" + std::string(token.name) + " ";
        return true;
    }

    // "\\hspace{length}", starred or not, with a plain length.
    bool Space(std::string_view, CLatexStream& stream, std::string& out) {
        const bool starred = stream.Star();
        std::string_view length;
        if (!stream.Group(length) || !IsPlainLength(length))
            return false;
        if (!IsWrittenLength(length)) {
            out += RawField(m_math.substr(m_commandStart, stream.Position() - m_commandStart));
            return true;
        }
        out += std::string("\\hspace") + (starred ? "*" : "") + "{" + std::string(length) + "}";
        return true;
    }

    // A big operator or function name: "\\limits" or "\\nolimits" and its limits follow it directly; anything else
    // after one blank.
    bool Operator(std::string_view name, CLatexStream& stream, std::string& out) {
        out += "\\" + std::string(name);
        return Limits(stream, out);
    }

    bool Limits(CLatexStream& stream, std::string& out) {
        const size_t after = stream.Position();
        stream.SkipBlanks();
        if (stream.Word("\\limits"))
            out += "\\limits";
        else if (stream.Word("\\nolimits"))
            out += "\\nolimits";
        else
            stream.Seek(after);
        const size_t next = BlanksEnd(m_math, stream.Position());
        const bool scripted = next < stream.End() && (m_math[next] == '_' || m_math[next] == '^');
        if (scripted)
            stream.Seek(next);
        else
            out += ' ';
        return true;
    }

    // "\\operatorname{name}" as the objects' function name, starred as one with limits. The objects write it without
    // a blank after its braces.
    bool OperatorName(std::string_view, CLatexStream& stream, std::string& out) {
        const bool starred = stream.Star();
        stream.SkipBlanks();
        std::string_view name;
        if (!stream.Group(name) || name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return IsLetter(c); }))
            return false;
        out += std::string(starred ? "\\limfunc{" : "\\func{") + std::string(name) + "}";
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

    // A math accent over a group or over one character or character word, as a decoration. Over one character the
    // objects would hold the accented character; an empty group after it keeps a decoration over the character alone,
    // which the LaTeX writer leaves out.
    bool Accent(std::string_view name, CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        std::string body;
        std::string_view content;
        if (stream.Peek() == '{' ? !stream.Group(content) || !Content(content, body) : !Single(stream, body))
            return false;
        const bool word = body.size() > 2 && body[0] == '\\' && body.back() == ' ' &&
                          tex_lexer::LettersEnd(body, 1) == body.size() - 1;
        if (word || (body.size() == 1 && IsLetterOrDigit(body[0])))
            body += "{}";
        out += "\\" + std::string(name) + "{" + body + "}";
        return true;
    }

    // "\\sqrt" with an index in brackets or without; the objects hold an index as "\\root{index}\\of{radicand}".
    // An empty index is an index too: LaTeX sets the root's sign apart from what precedes it as it does for one.
    bool Root(std::string_view, CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        std::string_view index;
        if (!stream.Option(index)) {
            out += "\\sqrt";
            return Argument(stream, out);
        }
        out += "\\root{";
        const size_t before = out.size();
        if ((!index.empty() && !Content(index, out)) || out.find_first_of("[]", before) != std::string::npos)
            return false;
        out += "}\\of";
        return Argument(stream, out);
    }

    // The delimiter after "\\left", "\\middle" or "\\right".
    bool Delimiter(CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        const char c = stream.Peek();
        if (c != '\\') {
            // "<" and ">" grow as the angle brackets, whose delimiters LaTeX gives them there.
            if (c == '<' || c == '>') {
                out += c == '<' ? "\\langle " : "\\rangle ";
                stream.Next();
                return true;
            }
            if (c == '\0' || kFenceCharacters.find(c) == std::string_view::npos)
                return false;
            out += c;
            stream.Next();
            return true;
        }
        const CLatexToken token = stream.Next();
        if (token.name == "{" || token.name == "}" || token.name == "|") {
            out += "\\" + std::string(token.name);
        } else if (token.name == "lbrace" || token.name == "rbrace" || token.name == "vert") {
            out += CMathNames::AliasMarkup(token.name);
        } else if (std::find(kFenceWords.begin(), kFenceWords.end(), token.name) != kFenceWords.end() &&
                   m_names.KindOf(token.name) != CMathNames::Kind::None) {
            out += "\\" + std::string(token.name) + " ";
        } else {
            const auto amsmath =
                std::find_if(kAmsmathFenceWords.begin(), kAmsmathFenceWords.end(),
                             [&token](const auto& word) { return word.first == token.name; });
            if (amsmath == kAmsmathFenceWords.end() || !m_names.Packages().amsmath ||
                m_names.IsDocumentWord(token.name))
                return false;
            out += amsmath->second;
        }
        return true;
    }

    // "\\left" up to its "\\right", with the "\\middle" delimiters of its level, as a fence.
    bool Fence(std::string_view, CLatexStream& stream, std::string& out) {
        out += "\\left";
        if (!Delimiter(stream, out))
            return false;
        int depth = 0;
        size_t from = stream.Position();
        while (!stream.AtEnd()) {
            const size_t at = stream.Position();
            const CLatexToken token = stream.Next();
            if (token.kind == CLatexToken::Kind::GroupOpen) {
                stream.Seek(at);
                std::string_view group;
                if (!stream.Group(group))
                    return false;
                continue;
            }
            if (token.kind != CLatexToken::Kind::Command)
                continue;
            if (token.name == "left") {
                ++depth;
            } else if ((token.name == "right" && depth-- == 0) || (token.name == "middle" && depth == 0)) {
                CLatexStream part(m_math, from, at);
                if (!List(part, out))
                    return false;
                out += "\\" + std::string(token.name);
                if (!Delimiter(stream, out))
                    return false;
                if (token.name == "right")
                    return true;
                from = stream.Position();
            }
        }
        return false;
    }

    // A math alphabet or bold as a run of its tag.
    bool Alphabet(std::string_view name, CLatexStream& stream, std::string& out) {
        if (name == "bm" && !m_names.Packages().bm)
            return false;
        out += "\\QTR{" + std::string(name) + "}";
        return Argument(stream, out);
    }

    // "\\text{...}" as a text run.
    bool Text(std::string_view, CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        std::string_view content;
        std::string markup;
        if (!m_context.text || !stream.Group(content) || !m_context.text(content, markup) || markup.empty())
            return false;
        out += "\\text{" + markup + "}";
        return true;
    }

    // "\\mbox{...}" keeps the text's size where "\\text" shrinks with the style: it is the same text run only at
    // the math's own level, written back as amsmath's "\\text"; without amsmath, where there is no "\\text", as a
    // text run holding the box's tagged run, which is written back as the box.
    bool Box(std::string_view name, CLatexStream& stream, std::string& out) {
        if (m_depth > 0)
            return false;
        return m_names.Packages().amstext ? Text(name, stream, out) : TextCommand(name, stream, out);
    }

    // A text command in math as a text run holding the command's tagged run, which is written back as the command.
    // Without amsmath it keeps its size in a script, where the text run shrinks: there it has no form.
    bool TextCommand(std::string_view name, CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        std::string_view content;
        std::string markup;
        if ((!m_names.Packages().amstext && m_depth > 0) || !m_context.text || !stream.Group(content) ||
            !m_context.text(content, markup) || markup.empty())
            return false;
        out += "\\text{\\QTR{" + std::string(name) + "}{" + markup + "}}";
        return true;
    }

    // amsmath's "\\intertext{...}" and mathtools' "\\shortintertext{...}" (which a class may load unnamed), which
    // open a display line, as a text run holding its tagged run: it is written back where it stood.
    bool Interjection(std::string_view name, CLatexStream& stream, std::string& out) {
        return m_line && m_frames == 0 && out.empty() && m_names.Packages().amsmath && TextCommand(name, stream, out);
    }

    // A display line's "\\label", "\\tag", "\\tag*", "\\nonumber" and "\\notag": its key and numbering. Inside
    // an alignment kept raw they would be written back after it, where a key names the same line but a tag or a
    // number's removal is refused or acts otherwise.
    bool LineCommand(std::string_view name, CLatexStream& stream, std::string&) {
        if (!m_line || (m_frames > 0 && name != "label"))
            return false;
        if (name == "nonumber" || name == "notag") {
            if (m_line->numbering == 1)
                m_line->numbering = 0;
            return true;
        }
        const bool starred = name == "tag" && stream.Star();
        std::string_view argument;
        if (!stream.Group(argument))
            return false;
        if (name == "label") {
            if (m_line->label || !IsPlainKey(argument))
                return false;
            m_line->label = true;
            m_line->key = argument;
            return true;
        }
        if (m_line->numbering >= 2)
            return false;
        // A tag is text: one with more than plain characters ("2.6$'$", "\\ref{a}") is read as text is.
        std::string tag;
        if (IsPlainKey(argument))
            tag = argument;
        else if (!m_context.tag || !m_context.tag(argument, tag))
            return false;
        m_line->numbering = starred ? 3 : 2;
        m_line->tag = std::move(tag);
        return true;
    }

    // A size of delimiter with the delimiter it sizes, a character, a control sequence or a group, as a raw field.
    bool SizedDelimiter(std::string_view, CLatexStream& stream, std::string& out) {
        stream.SkipBlanks();
        const char c = stream.Peek();
        std::string_view group;
        if (c == '{') {
            if (!stream.Group(group))
                return false;
        } else if (c == '\\' || (c != '\0' && std::strchr("()[]|/.<>", c) != nullptr)) {
            stream.Next();
        } else {
            return false;
        }
        out += RawField(m_math.substr(m_commandStart, stream.Position() - m_commandStart));
        return true;
    }

    // amsmath's "\\genfrac{left}{right}{thickness}{style}{numerator}{denominator}" as the fraction of that bar, those
    // delimiters and that size: the normal bar (no thickness), none ("0pt"), or one of its own thickness; display
    // ("0"), text ("1") or the surrounding style (none). Where it has no such fraction (a script style, LaTeX's other
    // fractions) its numerator and denominator are objects between raw fields.
    bool GeneralFraction(std::string_view name, CLatexStream& stream, std::string& out) {
        const size_t written = out.size();
        const size_t from = stream.Position();
        std::array<std::string_view, 4> arguments;
        for (std::string_view& argument : arguments) {
            stream.SkipBlanks();
            if (!stream.Group(argument))
                return false;
            const size_t first = BlanksEnd(argument, 0);
            size_t last = argument.size();
            while (last > first && IsBlank(argument[last - 1]))
                --last;
            argument = argument.substr(first, last - first);
        }
        std::string left, right;
        const auto delimiter = [this](std::string_view text, std::string& glyph) {
            const size_t at = static_cast<size_t>(text.data() - m_math.data());
            CLatexStream inner(m_math, at, at + text.size());
            return text.empty() || (Delimiter(inner, glyph) && inner.AtEnd());
        };
        static constexpr std::array<std::string_view, 3> sizes = {"", "1", "0"};
        const auto size = std::find(sizes.begin(), sizes.end(), arguments[3]);
        const std::string_view thickness = arguments[2];
        const bool bar = thickness.empty();
        const bool noBar = thickness == "0pt";
        const bool delimiters =
            delimiter(arguments[0], left) && delimiter(arguments[1], right) && left.empty() == right.empty();
        // Those the objects write as LaTeX's other fractions ("\\frac", "\\binom", "\\dfrac") would lose what the
        // source says.
        const bool folded = (left.empty() && bar) || (left == "(" && right == ")" && noBar);
        if (m_names.Packages().amsmath && size != sizes.end() && delimiters &&
            (bar || noBar || IsPlainLength(thickness)) && !folded) {
            static constexpr std::array<std::string_view, 3> prefixes = {"", "TEXT", "DISPLAY"};
            out += "\\" + std::string(prefixes[static_cast<size_t>(size - sizes.begin())]) +
                   (bar ? "OVER" : noBar ? "ATOP" : "ABOVE") +
                   (left.empty() ? "" : "WITHDELIMS{" + left + "}{" + right + "}");
            if (!bar && !noBar)
                out += "{" + std::string(thickness) + "}";
            if (Argument(stream, out) && Argument(stream, out))
                return true;
        }
        out.resize(written);
        stream.Seek(from);
        return MathArguments(name, stream, out);
    }

    // A word of LaTeX or amsmath whose arguments are math, read by its shape. The lines of a "\\substack" are kept
    // apart by raw line breaks.
    bool MathArguments(std::string_view name, CLatexStream& stream, std::string& out) {
        const CArgumentShape* shape = argument_words::LatexShape(name);
        if (!shape || (name.front() == 'x' && !m_names.Packages().amsmath))
            return false;
        const int lines = name == "substack" ? 1 : 0;
        m_frames += lines;
        const bool read = ShapedWord(*shape, stream, out);
        m_frames -= lines;
        return read;
    }

    // A group or argument that an old font switch of LaTeX's opens ("{\\cal A}", "_{\\rm max}"): the rest of it is set
    // in that math alphabet, as its run is.
    bool OldAlphabet(std::string_view content, std::string& out) {
        const size_t at = BlanksEnd(content, 0);
        if (at >= content.size() || content[at] != '\\')
            return false;
        const size_t nameEnd = ControlSequenceEnd(content, at);
        const std::string_view name = content.substr(at + 1, nameEnd - at - 1);
        const auto alphabet = std::find_if(kOldAlphabets.begin(), kOldAlphabets.end(),
                                           [name](const auto& old) { return old.first == name; });
        const std::string_view rest = content.substr(BlanksEnd(content, nameEnd));
        if (alphabet == kOldAlphabets.end() || m_names.IsDocumentWord(name) || BlanksEnd(rest, 0) == rest.size())
            return false;
        const size_t written = out.size();
        out += "\\QTR{" + std::string(alphabet->second) + "}{";
        if (!Content(rest, out)) {
            out.resize(written);
            return false;
        }
        out += "}";
        return true;
    }

    // An environment the objects cannot hold (amsmath's alignments inside math, a package's, a matrix whose rows or
    // columns the objects' matrix cannot hold) kept raw around the math of its cells: its "\\begin" with its
    // arguments, its marks and line breaks and its "\\end" are raw fields, and so is code it runs before or after its
    // cells, which is no math.
    bool Frame(const math_frames::CFrameKind& kind, CLatexStream& stream, std::string& out) {
        const std::string_view environment = kind.environment;
        const size_t close = !kind.amsmath || m_names.Packages().amsmath
                                 ? EnvironmentEnd(m_math, stream.Position(), environment, EnvironmentText::Latex)
                                 : npos;
        if (close == npos || close > stream.End())
            return Refuse("\\begin{" + std::string(environment) + "}");
        const size_t begin = m_commandStart;
        bool delimited = false;
        // A nicematrix column spec, told once the options around it are read.
        std::optional<std::string_view> niceColumns;
        std::string niceOptions;
        for (const char argument : kind.arguments) {
            std::string_view content;
            const size_t afterBlanks = BlanksEnd(m_math, stream.Position());
            if (argument == 'd') {
                delimited = afterBlanks < close && m_math[afterBlanks] != '{';
                if (delimited)
                    stream.Seek(CLatexStream(m_math, afterBlanks, close).Next().end);
                continue;
            }
            if (argument == 'O') {
                // A comment before the option is no token, and no blank: the option is taken past it.
                const size_t option = BlanksAndCommentsEnd(m_math, stream.Position());
                if (option >= close || m_math[option] != '[')
                    continue;
                stream.Seek(option);
                // Cells in nicematrix's light syntax are cut at blanks, which the objects do not keep.
                if (!stream.Option(content) || content.find("light-syntax") != npos)
                    return false;
                niceOptions.append(content).append(",");
                continue;
            }
            stream.SkipBlanks();
            if (!stream.Group(content) || (argument == 'c' && !math_frames::ColumnsHoldMath(content)))
                return false;
            if (argument == 'n')
                niceColumns = content;
            if (argument == 'c' && delimited) {
                stream.SkipBlanks();
                if (stream.AtEnd() || stream.Peek() == '{')
                    return false;
                stream.Next();
            }
        }
        if (niceColumns && !math_frames::ColumnsHoldMath(*niceColumns, math_frames::NiceColumnMarks(niceOptions)))
            return false;
        size_t contentBegin = stream.Position();
        size_t contentEnd = close - environment.size() - 6;
        if (contentBegin > contentEnd)
            return false;
        if (const size_t code = BlanksEnd(m_math, contentBegin); StartsControlWord(m_math, code, "\\CodeBefore")) {
            const size_t body = math_frames::FindAtTopLevel(m_math, code, contentEnd, {"\\Body"});
            if (body == contentEnd)
                return false;
            contentBegin = BlanksEnd(m_math, body + 5);
        }
        contentEnd = math_frames::FindAtTopLevel(m_math, contentBegin, contentEnd, {"\\CodeAfter"});
        out += RawField(m_math.substr(begin, contentBegin - begin));
        ++m_frames;
        ++m_depth;
        const math_frames::CFrameKind* outer = std::exchange(m_frame, &kind);
        const bool read = Cells(environment == "CD", contentBegin, contentEnd, out);
        m_frame = outer;
        --m_depth;
        --m_frames;
        if (!read)
            return false;
        out += RawField(m_math.substr(contentEnd, close - contentEnd));
        stream.Seek(close);
        return true;
    }

    // The cells of a frame from `from` to `to`, each read apart: one that has no form in the objects is a raw field
    // of its own, and the math of the others stays objects. The marks and line breaks between them are raw fields,
    // and so are the `arrows` of a commutative diagram with their labels.
    bool Cells(bool arrows, size_t from, size_t to, std::string& out) {
        for (size_t at = from;;) {
            const size_t end = math_frames::FindAtTopLevel(m_math, at, to, {arrows ? "@" : "&", "\\\\"});
            const size_t written = out.size();
            const size_t named = m_context.refusal ? m_context.refusal->size() : 0;
            const std::optional<CLineNumbering> line = m_line ? std::optional(*m_line) : std::nullopt;
            CLatexStream cell(m_math, at, end);
            if (!List(cell, out)) {
                out.resize(written);
                if (m_context.refusal)
                    m_context.refusal->resize(named);
                if (m_line)
                    *m_line = *line;
                out += RawField(m_math.substr(at, end - at));
            }
            if (end == to)
                return true;
            if (m_math[end] == '&') {
                out += RawField("&");
                at = end + 1;
                continue;
            }
            if (m_math[end] == '@') {
                at = math_frames::ArrowEnd(m_math, end, to);
                if (at == npos)
                    return false;
                out += RawField(m_math.substr(end, at - end));
                continue;
            }
            CLatexStream separator(m_math, end + 2, to);
            m_commandStart = end;
            if (!FrameLineBreak("\\", separator, out))
                return false;
            at = separator.Position();
        }
    }

    // A line break of a frame; one with a star or a space after it too, as far as LaTeX's own looks for them: the
    // objects would write a bracket of the math after it next to it.
    bool FrameLineBreak(std::string_view, CLatexStream& stream, std::string& out) {
        if (m_frames == 0)
            return false;
        const size_t from = m_commandStart;
        stream.SkipBlanks();
        const bool star = stream.Star();
        const size_t end = stream.Position();
        // LaTeX's line break looks past blanks after its star too.
        stream.SkipBlanks();
        std::string_view space;
        if (stream.Peek() != '[')
            stream.Seek(star ? end : from + 2);
        else if (!stream.Option(space))
            return false;
        out += RawField(m_math.substr(from, stream.Position() - from));
        return true;
    }

    // A row's own command in a frame: "\\hdotsfor[spacing]{columns}" is a raw field; "\\multicolumn{n}{spec}{...}" is
    // raw around the math it holds where its columns set math, and raw whole where they set text.
    bool RowCommand(std::string_view name, CLatexStream& stream, std::string& out) {
        if (m_frames == 0)
            return false;
        const size_t from = m_commandStart;
        std::string_view count, spec, content;
        if (name == "hdotsfor") {
            if (stream.Peek() == '[' && !stream.Option(spec))
                return false;
            stream.SkipBlanks();
            if (!stream.Group(count))
                return false;
            out += RawField(m_math.substr(from, stream.Position() - from));
            return true;
        }
        stream.SkipBlanks();
        if (!stream.Group(count))
            return false;
        stream.SkipBlanks();
        if (!stream.Group(spec))
            return false;
        stream.SkipBlanks();
        const size_t open = stream.Position();
        if (!stream.Group(content))
            return false;
        if (!math_frames::ColumnsHoldMath(spec) || BlanksEnd(content, 0) == content.size()) {
            out += RawField(m_math.substr(from, stream.Position() - from));
            return true;
        }
        return SpanningContent(from, open, stream.Position(), out);
    }

    // The math of a group that spans cells, from its brace at `open` to `end`: the command's head from `from` and
    // the closing brace are raw fields around it.
    bool SpanningContent(size_t from, size_t open, size_t end, std::string& out) {
        out += RawField(m_math.substr(from, open + 1 - from));
        CLatexStream inner(m_math, open + 1, end - 1);
        ++m_depth;
        const bool read = List(inner, out);
        --m_depth;
        out += RawField("}");
        return read;
    }

    // A block of cells in a nicematrix frame, "\\Block[options]{rows-columns}<code>{content}": the math of its
    // content is objects between the raw fields of its head and its closing brace. Elsewhere, or empty, it is the
    // package word it is there.
    bool Block(std::string_view name, CLatexStream& stream, std::string& out) {
        const size_t from = m_commandStart;
        const size_t nameEnd = stream.Position();
        const size_t written = out.size();
        const size_t named = m_context.refusal ? m_context.refusal->size() : 0;
        std::string_view unused, content;
        stream.SkipBlanks();
        if (m_frame && m_frame->blocks && (stream.Peek() != '[' || stream.Option(unused))) {
            stream.SkipBlanks();
            const bool size = stream.Group(unused);
            stream.SkipBlanks();
            if (size && stream.Peek() == '<') {
                const size_t code = math_frames::FindAtTopLevel(m_math, stream.Position(), stream.End(), {">"});
                stream.Seek(code == stream.End() ? code : code + 1);
                stream.SkipBlanks();
            }
            const size_t open = stream.Position();
            if (size && stream.Group(content) && BlanksEnd(content, 0) < content.size()) {
                if (SpanningContent(from, open, stream.Position(), out))
                    return true;
                out.resize(written);
                if (m_context.refusal)
                    m_context.refusal->resize(named);
            }
        }
        stream.Seek(nameEnd);
        m_commandStart = from;
        return PackageWord(name, stream, out);
    }

    // A definition of a parameter that the math after it does not use ("\\renewcommand{\\arraystretch}{2}", which sets
    // the rows of an array after it apart) as a raw field: what follows is set as it was. A word that the math after
    // it uses, or one the objects give a meaning, keeps the math raw: the objects would read it with their meaning.
    bool Definition(std::string_view, CLatexStream& stream, std::string& out) {
        const size_t from = m_commandStart;
        stream.Star();
        stream.SkipBlanks();
        std::string_view word;
        if (stream.Peek() == '{') {
            if (!stream.Group(word))
                return false;
            const size_t first = BlanksEnd(word, 0);
            word = word.substr(first, first < word.size() ? ControlSequenceEnd(word, first) - first : 0);
        } else if (const CLatexToken token = stream.Next(); token.kind == CLatexToken::Kind::Command) {
            word = m_math.substr(token.begin, token.end - token.begin);
        }
        if (word.size() < 2 || word[0] != '\\' || !IsLetter(word[1]))
            return false;
        const std::string_view name = word.substr(1);
        if (Knows(name))
            return false;
        std::string_view unused;
        for (int option = 0; option < 2; ++option) {
            stream.SkipBlanks();
            if (stream.Peek() == '[' && !stream.Option(unused))
                return false;
        }
        stream.SkipBlanks();
        if (!stream.Group(unused))
            return false;
        for (size_t use = m_math.find(word, stream.Position()); use != npos; use = m_math.find(word, use + 1)) {
            if (StartsControlWord(m_math, use, word))
                return false;
        }
        out += RawField(m_math.substr(from, stream.Position() - from));
        return true;
    }

    // A parameter of a package set in math ("\\arraycolsep=2pt", "\\prfsummarystyle=2") as a raw field with its value,
    // which the objects would read as math; the blanks after it stay in the field, as they do after a word.
    bool Parameter(std::string_view name, CLatexStream& stream, std::string& out) {
        if (!IsLetter(name.front()))
            return false;
        const size_t from = m_commandStart;
        const size_t equals = BlanksEnd(m_math, stream.Position());
        if (equals >= stream.End() || m_math[equals] != '=')
            return false;
        const size_t end = ParameterValueEnd(m_math, equals + 1, stream.End());
        if (end == npos)
            return false;
        stream.Seek(end);
        if (BlanksEnd(m_math, end) < stream.End())
            stream.SkipBlanks();
        out += RawField(m_math.substr(from, stream.Position() - from));
        return true;
    }

    // A matrix environment at "\\begin" as a MATRIX with the delimiter letter of its kind; an array as a MATRIX
    // without one, holding its vertical position, its columns' alignments and rules and the rules between its rows.
    bool Matrix(std::string_view, CLatexStream& stream, std::string& out) {
        std::string_view environment;
        if (!stream.Name(environment))
            return false;
        const size_t begin = m_commandStart;
        const size_t afterName = stream.Position();
        const size_t written = out.size();
        const size_t named = m_context.refusal ? m_context.refusal->size() : 0;
        // An environment the document defines has the meaning it gives it.
        const math_frames::CFrameKind* frame =
            m_names.IsDocumentWord(environment) || m_names.IsDocumentEnvironment(environment)
                ? nullptr
                : math_frames::FrameKindOf(environment);
        if (frame && frame->amsmath ? Frame(*frame, stream, out) : MatrixOf(environment, stream, out))
            return true;
        if (frame && !frame->amsmath) {
            out.resize(written);
            if (m_context.refusal)
                m_context.refusal->resize(named);
            stream.Seek(afterName);
            m_commandStart = begin;
            if (Frame(*frame, stream, out))
                return true;
        }
        // An environment whose content is not known to be math, or one the document defines, is a raw field whole,
        // and so is a frame whose arguments cannot be told; the math around it stays objects.
        const size_t close = EnvironmentEnd(m_math, afterName, environment, EnvironmentText::Latex);
        if (close == npos || close > stream.End())
            return Refuse("\\begin{" + std::string(environment) + "}");
        out.resize(written);
        if (m_context.refusal)
            m_context.refusal->resize(named);
        out += RawField(m_math.substr(begin, close - begin));
        stream.Seek(close);
        return true;
    }

    bool MatrixOf(std::string_view environment, CLatexStream& stream, std::string& out) {
        const auto kind = std::find_if(kMatrices.begin(), kMatrices.end(),
                                       [environment](const CMatrixKind& k) { return k.environment == environment; });
        const bool array = environment == "array";
        const size_t close = kind != kMatrices.end() || array
                                 ? EnvironmentEnd(m_math, stream.Position(), environment, EnvironmentText::Latex)
                                 : npos;
        if (close == npos || close > stream.End())
            return false;
        char vertical = 'c';
        std::vector<CColumnSource> columnSources;
        std::vector<int> columnRules;
        if (array) {
            std::string_view position, spec;
            stream.SkipBlanks();
            if (stream.Peek() == '[') {
                if (!stream.Option(position) || (position != "t" && position != "b"))
                    return false;
                vertical = position[0];
                stream.SkipBlanks();
            }
            if (!stream.Group(spec) || !ParseColumnSpec(spec, columnSources, columnRules))
                return false;
        }
        const size_t begin = stream.Position();
        const size_t contentEnd = close - environment.size() - 6;
        CGridSource grid;
        if (begin > contentEnd || !SplitGrid(m_math.substr(begin, contentEnd - begin), GridCells::Math,
                                             array ? BreakSpace::PastBlanks : BreakSpace::Adjacent, grid))
            return false;
        if (!array) {
            // The matrices of amsmath draw no rules.
            for (int rules : grid.rules) {
                if (rules)
                    return false;
            }
            const size_t columns = grid.rows.front().size();
            columnSources.assign(columns, {"", std::string(1, kind->columns)});
            columnRules.assign(columns + 1, 0);
        }
        const CMathContext& context = m_context;
        // Each cell is a formula of its own in text style, wherever the matrix stands; a small matrix sets them in
        // script style.
        const bool ownStyle = environment != "smallmatrix";
        const auto cell = [&context, ownStyle](std::string_view text, std::string& content) {
            return CMathWriter(text, context, 0, nullptr, true, ownStyle).Write(content);
        };
        if (!GridMarkup("MATRIX", array ? "" : kind->delimiter, vertical, columnSources, columnRules, grid, cell, out))
            return false;
        stream.Seek(close);
        return true;
    }

    // A character beyond ASCII in the file's encoding, held by its code where the objects write it so in math, or
    // as its character word where they write that ("≤" as "\\leq "; a kept paragraph keeps the character). A
    // letter that they hold for an accent over an ASCII letter is written back as that accent: it stays as it was
    // written.
    bool Character(size_t at, CLatexStream& stream, std::string& out) {
        char32_t code = 0;
        size_t next = 0;
        if (!source_characters::Decode(m_math, at, m_names.Encoding(), code, next) || next > stream.End())
            return false;
        char16_t letter = static_cast<char16_t>(code);
        char16_t mark = 0;
        if (code <= 0xFFFF && SplitAccentedLetter(letter, mark) && letter < 128 && IsLetter(static_cast<char>(letter)) &&
            !CMathNames::AccentCommand(mark).empty())
            return false;
        std::string markup = source_characters::Markup(code, true);
        if (const std::string_view word = m_names.WordOf(code);
            markup.empty() && !word.empty() && source_characters::MathWritesWord(code))
            markup = "\\" + std::string(word) + " ";
        if (markup.empty())
            return false;
        out += markup;
        stream.Seek(next);
        return true;
    }

    // A character of the file's encoding that the objects hold no form for ("℘" where no word writes it, "₀") as a
    // raw field of its bytes: it typesets as it did, and the math around it stays objects.
    bool KeptCharacter(size_t at, CLatexStream& stream, std::string& out) {
        char32_t code = 0;
        size_t next = 0;
        if (!source_characters::Decode(m_math, at, m_names.Encoding(), code, next) || next > stream.End())
            return false;
        out += RawField(m_math.substr(at, next - at));
        stream.Seek(next);
        return true;
    }

    // A word the document defines, with the braced arguments its definition takes, as a raw field of its source: it
    // keeps its own meaning, and the math around it is objects. The blanks after a control word stay in the field,
    // which would otherwise run into a letter after it. The arguments its definition sets as math are math.
    bool DocumentWord(std::string_view name, CLatexStream& stream, std::string& out) {
        const CArgumentShape* shape = m_names.DocumentShape(name);
        if (shape->groups >= 0 && (shape->math != 0 || shape->optionalFirst || shape->star))
            return ShapedWord(*shape, stream, out);
        return RawWord(shape->groups, stream, out);
    }

    // The word that begins at `m_commandStart`, taking its arguments by `shape`: the word, its star, its options and
    // the braces of its groups raw fields, the math in its math groups objects. A word whose math does not read, or
    // that holds none, is one raw field as a package's word is.
    bool ShapedWord(const CArgumentShape& shape, CLatexStream& stream, std::string& out) {
        const size_t from = m_commandStart;
        const size_t written = out.size();
        const size_t named = m_context.refusal ? m_context.refusal->size() : 0;
        size_t raw = from;
        size_t end = ControlSequenceEnd(m_math, from);
        stream.Seek(end);
        const auto skip = [&stream]() {
            const size_t at = stream.Position();
            stream.SkipBlanks();
            return at;
        };
        // The math of an argument's content, after the raw bytes before it; false where it does not read, or where
        // it holds a bracket that an option's end would take (`bracketed`).
        const auto math = [&](std::string_view content, bool bracketed) {
            if (BlanksEnd(content, 0) == content.size())
                return true;
            const size_t open = stream.IndexOf(content);
            out += RawField(m_math.substr(raw, open - raw));
            CLatexStream inner(m_math, open, open + content.size());
            // An alignment tab in an argument is the body's, after its expansion: the objects cannot tell its cell.
            const int tabs = std::exchange(m_tabs, 0);
            const size_t argumentEnd = std::exchange(m_argumentEnd, open + content.size());
            ++m_depth;
            const size_t before = out.size();
            const bool read = List(inner, out);
            --m_depth;
            m_argumentEnd = argumentEnd;
            m_tabs = tabs;
            raw = open + content.size();
            return read && out.size() > before &&
                   (!bracketed || out.find_first_of("[]", before) == std::string::npos);
        };
        bool read = true, complete = true;
        int argument = 0;
        std::string_view content;
        if (shape.star) {
            const size_t at = skip();
            if (stream.Star())
                end = stream.Position();
            else
                stream.Seek(at);
        }
        if (shape.reference) {
            const size_t at = skip();
            const size_t close = stream.Peek() == '<' ? m_math.find('>', stream.Position()) : npos;
            if (close < stream.End() &&
                m_math.substr(stream.Position(), close - stream.Position()).find_first_of("{}$%\\") == npos)
                end = close + 1;
            stream.Seek(end > at ? end : at);
        }
        if (shape.optionalFirst) {
            const size_t at = skip();
            if (stream.Peek() == '[' && stream.Option(content)) {
                read = !shape.IsMath(0) || math(content, true);
                end = stream.Position();
            } else {
                stream.Seek(at);
            }
            ++argument;
        }
        int labels = 0;
        for (int group = 0; shape.groups < 0 || group < shape.groups;) {
            const size_t at = skip();
            if (shape.options && stream.Peek() == '[' && stream.Option(content)) {
                labels += shape.labelOptions ? argument_words::LabelGroups(content) : 0;
                end = stream.Position();
                continue;
            }
            if (stream.Peek() != '{' || !stream.Group(content)) {
                stream.Seek(at);
                complete = shape.groups < 0;
                break;
            }
            if (read && (group < labels || shape.IsText(argument + group))) {
                const size_t open = stream.IndexOf(content);
                read = TextMath(open, open + content.size(), raw, out);
            } else if (read && shape.IsMath(argument + group)) {
                read = math(content, false);
            }
            end = stream.Position();
            ++group;
        }
        if (read && complete && raw > from) {
            stream.Seek(end);
            out += RawField(m_math.substr(raw, end - raw));
            return true;
        }
        // What does not read as math stays one raw field of its source, as it did.
        out.resize(written);
        if (m_context.refusal)
            m_context.refusal->resize(named);
        m_commandStart = from;
        const size_t nameEnd = ControlSequenceEnd(m_math, from);
        const std::string_view name = m_math.substr(from + 1, nameEnd - from - 1);
        stream.Seek(nameEnd);
        // A package's word is taken with its arguments as its shape takes them (a reference of its own among them),
        // or where they are not all there as its package's words are.
        const bool document = m_names.IsDocumentWord(name);
        if (!document && (!complete || end == nameEnd))
            return PackageWord(name, stream, out);
        if (document && !shape.optionalFirst && !shape.star)
            return RawWord(shape.groups, stream, out);
        if (!complete)
            return false;
        stream.Seek(end);
        out += RawField(m_math.substr(from, end - from));
        return true;
    }

    // Text that a word or box in math holds (a rule's label, an arrow's comment, a box's content) from `from` to `to`:
    // the text stays raw, and the content of each inline math in it ("$..$", "\\(..\\)") and the words of packages
    // whose arguments are math (a proof tree in a box) are read as they are in math, after the raw bytes from `raw`
    // before them. The arguments of the document's words keep the meaning it gives them, and environments theirs but
    // for the frames of math that a package's words build (a proof). False, with nothing written, where the text
    // holds what cannot be told: a display, an alignment of plain TeX, a definition, math that does not close.
    bool TextMath(size_t from, size_t to, size_t& raw, std::string& out) {
        static constexpr std::array<std::string_view, 14> untold = {
            "[", "halign", "valign", "cr", "crcr", "noalign", "omit", "span", "def", "gdef", "edef", "xdef", "let",
            "catcode"};
        const size_t written = out.size();
        const size_t named = m_context.refusal ? m_context.refusal->size() : 0;
        const size_t start = raw;
        const auto refuse = [&]() {
            out.resize(written);
            if (m_context.refusal)
                m_context.refusal->resize(named);
            raw = start;
            return false;
        };
        CLatexStream text(m_math, from, to);
        while (!text.AtEnd()) {
            const size_t at = text.Position();
            const CLatexToken token = text.Next();
            if (token.kind == CLatexToken::Kind::AlignTab ||
                (token.kind == CLatexToken::Kind::Character && m_math[at] == '#'))
                return refuse();
            if (token.kind == CLatexToken::Kind::MathShift) {
                const size_t close = m_math.compare(at, 2, "$$") == 0 ? npos : MathShiftEnd(m_math, at);
                if (close == npos || close > to)
                    return refuse();
                InlineMath(at + 1, close - 1, CMathContext::Follower::Shift, raw, out);
                text.Seek(close);
                continue;
            }
            if (token.kind != CLatexToken::Kind::Command)
                continue;
            const std::string_view name = token.name;
            if (std::find(untold.begin(), untold.end(), name) != untold.end())
                return refuse();
            if (name == "(") {
                const size_t close = FindClosing(m_math, token.end, "\\)");
                if (close == npos || close > to)
                    return refuse();
                InlineMath(token.end, close - 2, CMathContext::Follower::Command, raw, out);
                text.Seek(close);
            } else if (name == "verb") {
                const size_t delimiter = VerbDelimiter(m_math, at, token.end, to);
                const size_t close = delimiter == npos ? npos : m_math.find(m_math[delimiter], delimiter + 1);
                if (close == npos || close >= to)
                    return refuse();
                text.Seek(close + 1);
            } else if (name == "begin") {
                std::string_view environment;
                if (!text.Name(environment))
                    return refuse();
                const math_frames::CFrameKind* frame =
                    m_names.IsDocumentWord(environment) || m_names.IsDocumentEnvironment(environment)
                        ? nullptr
                        : math_frames::FrameKindOf(environment);
                if (frame && !frame->amsmath) {
                    text.Seek(token.end);
                    if (!TextWord(at, text, raw, out))
                        return refuse();
                    continue;
                }
                const size_t close =
                    EnvironmentEnd(m_math, text.Position(), environment, EnvironmentText::Latex);
                if (close == npos || close > to)
                    return refuse();
                text.Seek(close);
            } else if (m_names.IsDocumentWord(name)) {
                text.Arguments();
            } else if (argument_words::PackageShape(name, m_names.Packages().argumentWords) &&
                       !TextWord(at, text, raw, out)) {
                return refuse();
            }
        }
        return true;
    }

    // The content of an inline math in text from `begin` to `end`, a formula of its own, read after the raw bytes
    // from `raw` before it; where it does not read it stays in the raw text.
    void InlineMath(size_t begin, size_t end, CMathContext::Follower follower, size_t& raw, std::string& out) {
        const size_t written = out.size();
        const size_t named = m_context.refusal ? m_context.refusal->size() : 0;
        out += RawField(m_math.substr(raw, begin - raw));
        const size_t before = out.size();
        CMathContext context = m_context;
        context.after = follower;
        if (CMathWriter(m_math.substr(begin, end - begin), context, 0).Write(out) && out.size() > before) {
            raw = end;
            return;
        }
        out.resize(written);
        if (m_context.refusal)
            m_context.refusal->resize(named);
    }

    // A word or environment of math at `at` in text, the stream past its name, read as it is in math after the raw
    // bytes from `raw` before it; where none of it is math it stays in the raw text.
    bool TextWord(size_t at, CLatexStream& text, size_t& raw, std::string& out) {
        const size_t written = out.size();
        if (at > raw)
            out += RawField(m_math.substr(raw, at - raw));
        const size_t before = out.size();
        if (!Command(m_math.substr(at + 1, text.Position() - at - 1), text, out))
            return false;
        if (out.compare(before, npos, RawField(m_math.substr(at, text.Position() - at))) == 0)
            out.resize(written);
        else
            raw = text.Position();
        return true;
    }

    // The command that begins at `m_commandStart`, with `arguments` arguments after it, as a raw field. TeX takes a
    // letter, a digit or a control sequence unbraced as an argument ("\\Cw1", "\\ketbra00"): the field holds it.
    bool RawWord(int arguments, CLatexStream& stream, std::string& out) {
        if (arguments < 0)
            return false;
        const size_t from = m_commandStart;
        stream.Seek(ControlSequenceEnd(m_math, from));
        std::string_view last = m_math.substr(from + 1, stream.Position() - from - 1);
        for (int argument = 0; argument < arguments; ++argument) {
            std::string_view unused;
            stream.SkipBlanks();
            if (stream.Group(unused)) {
                last = "}";
                continue;
            }
            const CLatexToken token = stream.Next();
            if (token.kind == CLatexToken::Kind::Command && token.name != "par")
                last = token.name;
            else if (token.kind == CLatexToken::Kind::Character && token.end == token.begin + 1 &&
                     IsLetterOrDigit(m_math[token.begin]))
                last = "1";
            else
                return false;
        }
        // Blanks that end the math are none of it: a save may write a line end there. Those after a control word
        // stay in its field, which would otherwise run into a letter after it.
        if (IsLetter(last.back()) && BlanksEnd(m_math, stream.Position()) < stream.End())
            stream.SkipBlanks();
        out += RawField(m_math.substr(from, stream.Position() - from));
        return true;
    }

    // A control word of a package, whose meaning the objects cannot tell, as a raw field with its star, its options
    // and the braced groups after it, which may hold text: the math around it stays objects, and what follows it keeps
    // its tokens, which it may take as arguments. "\\verb" takes its delimited text. Words that shape what stands
    // around them (definitions, alignments, the ends of groups and environments) stop the read.
    bool PackageWord(std::string_view name, CLatexStream& stream, std::string& out) {
        static constexpr std::array<std::string_view, 28> shaping = {
            "end",      "right",    "middle",    "par",         "item",           "def",       "gdef",
            "edef",     "xdef",     "let",       "newcommand",  "renewcommand",   "providecommand", "csname",
            "catcode",  "makeatletter", "makeatother", "DeclareMathOperator", "newenvironment", "renewenvironment",
            "hdotsfor", "multicolumn", "multispan", "omit",     "span",           "noalign",   "cr",
            "crcr"};
        // LaTeX gives no control symbol of a digit ("\\1"): one is a package's word as well.
        const bool word = IsLetter(name.front()) || (name.size() == 1 && IsDigit(name.front()));
        if (!word || std::find(shaping.begin(), shaping.end(), name) != shaping.end())
            return false;
        const size_t from = m_commandStart;
        const size_t nameEnd = stream.Position();
        if (name == "verb") {
            const size_t delimiter = VerbDelimiter(m_math, from, stream.Position(), stream.End());
            const size_t close = delimiter == npos ? npos : m_math.find(m_math[delimiter], delimiter + 1);
            if (close == npos || close >= stream.End() ||
                m_math.substr(delimiter, close - delimiter).find('\n') != std::string_view::npos)
                return false;
            stream.Seek(close + 1);
            out += RawField(m_math.substr(from, stream.Position() - from));
            return true;
        }
        if (name == "hbox" || name == "vbox" || name == "vtop") {
            // A box's text, after a "to" or "spread" with its length, is no math but for the inline math it holds.
            std::string_view box;
            while (!stream.AtEnd() && stream.Peek() != '{')
                stream.Next();
            if (!stream.Group(box))
                return false;
            size_t raw = from;
            TextMath(stream.IndexOf(box), stream.IndexOf(box) + box.size(), raw, out);
            out += RawField(m_math.substr(raw, stream.Position() - raw));
            return true;
        }
        size_t end = stream.Position();
        for (std::string_view unused;;) {
            stream.SkipBlanks();
            if (!stream.Star() && !stream.Group(unused) && !stream.Option(unused))
                break;
            end = stream.Position();
        }
        stream.Seek(end);
        // The blanks after a word that takes nothing braced stay in its field, as a document word's do.
        if (end == nameEnd && BlanksEnd(m_math, end) < stream.End())
            stream.SkipBlanks();
        out += RawField(m_math.substr(from, stream.Position() - from));
        return true;
    }

    // A prime at the stream, taken: an apostrophe, or "\\prime" where the document leaves it LaTeX's.
    bool TakePrime(CLatexStream& stream) {
        if (stream.Peek() == '\'') {
            stream.Seek(stream.Position() + 1);
            return true;
        }
        return !m_names.IsDocumentWord("prime") && stream.Word("\\prime");
    }

    // A superscript's argument that opens with primes ("f^\\prime", "f^{\\prime\\prime}", "f^{'}"), written braced:
    // the primes as the objects write a typed one (an apostrophe, which in their superscript is a prime), the rest of
    // a group as math. False, with nothing taken or written, when it opens otherwise or its rest cannot be read.
    bool PrimedArgument(CLatexStream& stream, std::string& out) {
        const size_t start = stream.Position();
        const size_t written = out.size();
        const size_t named = m_context.refusal ? m_context.refusal->size() : 0;
        stream.SkipBlanks();
        std::string_view content;
        if (stream.Peek() != '{') {
            if (m_names.IsDocumentWord("prime") || !stream.Word("\\prime")) {
                stream.Seek(start);
                return false;
            }
            out += "{'}";
            return true;
        }
        if (!stream.Group(content)) {
            stream.Seek(start);
            return false;
        }
        const size_t from = stream.IndexOf(content);
        CLatexStream inner(m_math, from, from + content.size());
        out += '{';
        for (inner.SkipBlanks(); TakePrime(inner); inner.SkipBlanks())
            out += '\'';
        bool read = out.size() > written + 1;
        if (read && !inner.AtEnd()) {
            ++m_depth;
            read = List(inner, out);
            --m_depth;
        }
        if (!read) {
            out.resize(written);
            if (m_context.refusal)
                m_context.refusal->resize(named);
            stream.Seek(start);
            return false;
        }
        out += '}';
        return true;
    }

    // Apostrophes are TeX's superscript of as many primes, which takes in the argument of a superscript right after
    // them ("f'^2" is "f^{\\prime 2}"): the objects' script of primes, as typing an apostrophe makes it.
    bool Primes(CLatexStream& stream, std::string& out) {
        out += "^{";
        while (stream.Peek() == '\'') {
            stream.Seek(stream.Position() + 1);
            out += '\'';
        }
        if (stream.Peek() == '^') {
            stream.Seek(stream.Position() + 1);
            std::string argument;
            if (!PrimedArgument(stream, argument) && !Argument(stream, argument))
                return false;
            out.append(argument, 1, argument.size() - 2);
        }
        out += '}';
        return true;
    }

    // A script's mark with its argument. A word of the document's or a package's that TeX takes unbraced as the
    // argument ("x^\\foo"), which braces could change, is a raw field with the mark. LaTeX's math alphabets and
    // amsmath's "\\text" begin a group of their own, so TeX takes them unbraced too ("x_\\mathrm{L}"): their run is
    // the script's, which braced typesets the same (bold symbols are no group: braces would change them).
    bool Script(size_t mark, CLatexStream& stream, std::string& out) {
        const size_t written = out.size();
        const size_t named = m_context.refusal ? m_context.refusal->size() : 0;
        out += m_math[mark];
        if ((m_math[mark] == '^' && PrimedArgument(stream, out)) || Argument(stream, out))
            return true;
        out.resize(written);
        stream.Seek(mark + 1);
        stream.SkipBlanks();
        const CLatexToken word = stream.Next();
        if (word.kind == CLatexToken::Kind::Command && !m_names.IsDocumentWord(word.name) &&
            (word.name == "text" || (word.name != "boldsymbol" && word.name != "bm" &&
                                     std::find(kAlphabets.begin(), kAlphabets.end(), word.name) != kAlphabets.end()))) {
            if (m_context.refusal)
                m_context.refusal->resize(named);
            out += m_math[mark];
            out += '{';
            ++m_depth;
            const bool read = Command(word.name, stream, out);
            --m_depth;
            out += '}';
            return read;
        }
        const bool raw = word.kind == CLatexToken::Kind::Command && IsLetter(word.name.front()) &&
                         (m_names.IsDocumentWord(word.name)
                              ? m_names.DocumentWordArguments(word.name) >= 0
                              : m_names.KindOf(word.name) == CMathNames::Kind::None && !HandlerOf(word.name) &&
                                    std::none_of(std::begin(kKeptWords), std::end(kKeptWords),
                                                 [&word](const CKeptWord& kept) { return kept.name == word.name; }));
        if (!raw)
            return false;
        if (m_context.refusal)
            m_context.refusal->resize(named);
        m_commandStart = mark;
        return PackageWord(word.name, stream, out);
    }

    bool Command(std::string_view name, CLatexStream& stream, std::string& out) {
        m_commandStart = stream.Position() - name.size() - 1;
        if (m_names.IsDocumentWord(name)) {
            // A word the document makes as one these words know is read as that one; its raw fields keep its name.
            const std::string_view target = m_names.LetTarget(name);
            if (target.empty() || !Knows(target))
                return DocumentWord(name, stream, out);
            name = target;
        }
        const auto kept = std::find_if(std::begin(kKeptWords), std::end(kKeptWords),
                                       [name](const CKeptWord& word) { return word.name == name; });
        if (const Handler handler = HandlerOf(name)) {
            const size_t start = m_commandStart;
            const size_t written = out.size();
            const size_t named = m_context.refusal ? m_context.refusal->size() : 0;
            if ((this->*handler)(name, stream, out))
                return true;
            const bool package = name == "xrightarrow" || name == "xleftarrow";
            if (kept == std::end(kKeptWords) && !package)
                return false;
            // What the objects cannot hold of it is kept raw, and nothing of it is named.
            out.resize(written);
            if (m_context.refusal)
                m_context.refusal->resize(named);
            m_commandStart = start;
            if (package) {
                stream.Seek(ControlSequenceEnd(m_math, start));
                return PackageWord(name, stream, out);
            }
            // Text that its handler cannot hold is text around inline math all the same.
            if (const CArgumentShape* shape = argument_words::LatexShape(name); shape && shape->text != 0)
                return ShapedWord(*shape, stream, out);
            return RawWord(kept->arguments, stream, out);
        }
        switch (m_names.KindOf(name)) {
        case CMathNames::Kind::Character:
            return Word(name, stream, out);
        case CMathNames::Kind::Accent:
            return Accent(name, stream, out);
        case CMathNames::Kind::Operator:
            return Operator(name, stream, out);
        case CMathNames::Kind::OneArgument:
        case CMathNames::Kind::TwoArguments:
            return Arguments(name, stream, out);
        case CMathNames::Kind::Alias:
            out += CMathNames::AliasMarkup(name);
            return true;
        default:
            if (kept != std::end(kKeptWords))
                return RawWord(kept->arguments, stream, out);
            if (const CArgumentShape* shape = argument_words::PackageShape(name, m_names.Packages().argumentWords))
                return ShapedWord(*shape, stream, out);
            return Parameter(name, stream, out) || PackageWord(name, stream, out);
        }
    }

    // Whether a word is one that math reads with a meaning of its own: the objects', a kept one or one handled.
    bool Knows(std::string_view name) const {
        return m_names.KindOf(name) != CMathNames::Kind::None || HandlerOf(name) ||
               std::any_of(std::begin(kKeptWords), std::end(kKeptWords),
                           [name](const CKeptWord& kept) { return kept.name == name; });
    }

    // A group of math: its braces raw fields around the math it holds, which TeX sets as one atom as before.
    bool Group(size_t at, CLatexStream& stream, std::string& out) {
        stream.Seek(at);
        std::string_view content;
        if (!stream.Group(content))
            return false;
        if (BlanksEnd(content, 0) == content.size()) {
            out += RawField(m_math.substr(at, stream.Position() - at));
            return true;
        }
        if (OldAlphabet(content, out))
            return true;
        out += RawField("{");
        const size_t from = stream.IndexOf(content);
        CLatexStream inner(m_math, from, from + content.size());
        const bool read = List(inner, out);
        out += RawField("}");
        return read;
    }

    // False, naming what the read stopped at unless something inside it was named already.
    bool Refuse(std::string_view reason) const {
        if (m_context.refusal && m_context.refusal->empty())
            *m_context.refusal = reason;
        return false;
    }

    bool List(CLatexStream& stream, std::string& out) {
        while (!stream.AtEnd()) {
            const char c = stream.Peek();
            // Blanks go, as TeX passes over them in math ("$a x$" is "$ax$"); the source keeps them, which an
            // untouched formula is saved as.
            if (IsBlank(c)) {
                stream.Next();
                continue;
            }
            if (c == '\'') {
                if (!Primes(stream, out))
                    return Refuse("'");
                continue;
            }
            if (IsMathCharacter(c)) {
                // After a word the objects write a bracket as a word, so that it cannot start an optional argument,
                // and a star braced, so that it cannot make a starred form: the one that stood there is a raw field,
                // the word's star where a package gives it one.
                if ((c == '[' || c == '*') && !out.empty() && out.back() == ' ') {
                    out += RawField(std::string(1, c));
                    stream.Seek(stream.Position() + 1);
                    continue;
                }
                out += c;
                stream.Seek(stream.Position() + 1);
                continue;
            }
            const CLatexToken token = stream.Next();
            switch (token.kind) {
            case CLatexToken::Kind::AlignTab:
                if (m_frames > 0) {
                    out += RawField("&");
                    break;
                }
                if (--m_tabs < 0)
                    return Refuse("&");
                out += c;
                break;
            case CLatexToken::Kind::GroupOpen:
                if (!Group(token.begin, stream, out))
                    return Refuse("{");
                break;
            case CLatexToken::Kind::Script:
                if (!Script(token.begin, stream, out))
                    return Refuse(std::string(1, c));
                break;
            case CLatexToken::Kind::Command:
                if (!Command(token.name, stream, out))
                    return Refuse("\\" + std::string(token.name));
                break;
            case CLatexToken::Kind::Character:
                if (c == '~') {
                    // A tie is a space that forbids a break where a relation would allow one: a raw field. Ties
                    // apart by blanks are one field, which keeps the blanks between them.
                    for (size_t end = stream.Position();;) {
                        while (stream.Peek() == ' ' || stream.Peek() == '\t')
                            stream.Next();
                        if (stream.Peek() != '~') {
                            stream.Seek(end);
                            break;
                        }
                        stream.Next();
                        end = stream.Position();
                    }
                    out += RawField(m_math.substr(token.begin, stream.Position() - token.begin));
                    break;
                }
                if (static_cast<unsigned char>(c) < 0x80)
                    return Refuse(std::string(1, c));
                if (!Character(token.begin, stream, out) && !KeptCharacter(token.begin, stream, out))
                    return Refuse("(a character beyond ASCII)");
                break;
            case CLatexToken::Kind::Comment:
                // A comment with its line end, which keeps what follows out of it.
                out += RawField(m_math.substr(token.begin, token.end - token.begin));
                break;
            default:
                return Refuse(std::string(1, c));
            }
        }
        return true;
    }

    std::string_view m_math;
    const CMathContext& m_context;
    const CMathNames& m_names;
    int m_tabs;
    CLineNumbering* m_line;
    // Where the command being read begins, its backslash.
    size_t m_commandStart = 0;
    // How many alignments kept raw the math being read stands in, and the innermost frame's kind.
    int m_frames = 0;
    const math_frames::CFrameKind* m_frame = nullptr;
    // Where the content of the word's argument being read ends, whose math continues in the word's body.
    size_t m_argumentEnd = npos;
    // How deep in arguments the math being read stands (a group keeps the style around it).
    int m_depth;
    // What follows the math's end.
    CMathContext::Follower m_after;
};

} // namespace

bool MathMarkup(std::string_view math, const CMathContext& context, int tabs, std::string& out) {
    std::string written;
    CMathWriter writer(math, context, tabs);
    if (!writer.Write(written))
        return false;
    out = written;
    return true;
}

bool MathLineMarkup(std::string_view line, const CMathContext& context, int tabs, CLineNumbering& numbering,
                    std::string& out) {
    return CMathWriter(line, context, tabs, &numbering).Write(out);
}
