// The running text of the body: plain characters, blanks, comments and each command or environment through the
// handler of its name.

#include "command_fields.h"
#include "grid_markup.h"
#include "latex_body_reader.h"
#include "latex_source.h"
#include "text_environments.h"

#include "foundation/accented_letters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

using namespace latex_source;

namespace {

// Characters of ordinary text that the objects' reader gives back as they stand.
bool IsPlainPunctuation(char c) {
    return std::strchr(".,;:!?()/'`-~", c) != nullptr && c != '\0';
}

// Escaped characters that stand for themselves.
bool IsEscapedCharacter(char c) {
    return std::strchr("%$&#_{}", c) != nullptr && c != '\0';
}

// A key, a citation's keys or note: plain text without blanks at its edges that the field keeps as it stands.
bool IsPlainFieldText(std::string_view text, bool blanksAllowed) {
    if (text.empty() || IsBlank(text.front()) || IsBlank(text.back()))
        return false;
    for (const char c : text) {
        if (c == '{' || c == '}' || c == '\\' || c == '%' || c == '#' || static_cast<unsigned char>(c) < 0x20 ||
            static_cast<unsigned char>(c) >= 0x80 || (!blanksAllowed && c == ' '))
            return false;
    }
    return true;
}

// Declarations and spacing commands of LaTeX that take no argument: a group after one is no argument of it.
bool TakesNoArguments(std::string_view name) {
    static const std::array<std::string_view, 36> names = {
        "medskip",   "bigskip",    "smallskip",  "noindent",    "indent",       "centering", "raggedright",
        "raggedleft", "clearpage", "newpage",    "cleardoublepage", "hfill",    "vfill",     "tiny",
        "scriptsize", "footnotesize", "small",   "normalsize",  "large",        "Large",     "LARGE",
        "huge",      "Huge",       "bfseries",   "itshape",     "mdseries",     "rmfamily",  "sffamily",
        "ttfamily",  "upshape",    "slshape",    "scshape",     "normalfont",   "em",        "maketitle",
        "tableofcontents"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Commands whose option is text set as any other: an item's label, a caption's short form.
bool TakesTextOption(std::string_view name) {
    return name == "item" || name == "bibitem" || name == "caption";
}

} // namespace

CLatexBodyReader::InlineHandler CLatexBodyReader::InlineHandlerOf(std::string_view name) {
    static const std::array<std::pair<std::string_view, InlineHandler>, 28> handlers = {{
        {"label", &CLatexBodyReader::ReadField},
        {"ref", &CLatexBodyReader::ReadField},
        {"eqref", &CLatexBodyReader::ReadField},
        {"pageref", &CLatexBodyReader::ReadField},
        {"cite", &CLatexBodyReader::ReadField},
        {"nocite", &CLatexBodyReader::ReadField},
        {"FORMFIELD", &CLatexBodyReader::ReadField},
        {"FRAME", &CLatexBodyReader::ReadOwnCommand},
        {"EXTCALL", &CLatexBodyReader::ReadOwnCommand},
        {"NUMBEREDFIELD", &CLatexBodyReader::ReadCommandField},
        {"TEXTFIELD", &CLatexBodyReader::ReadCommandField},
        {"COMMANDFIELD", &CLatexBodyReader::ReadCommandField},
        {"verb", &CLatexBodyReader::ReadVerb},
        {"lstinline", &CLatexBodyReader::ReadInlineCode},
        {"Verb", &CLatexBodyReader::ReadInlineCode},
        {"mintinline", &CLatexBodyReader::ReadInlineCode},
        {"(", &CLatexBodyReader::ReadBracketMath},
        {"[", &CLatexBodyReader::ReadBracketMath},
        {"begin", &CLatexBodyReader::ReadEnvironment},
        {"makeatletter", &CLatexBodyReader::ReadAtLetter},
        {" ", &CLatexBodyReader::ReadControlSpace},
        {"\t", &CLatexBodyReader::ReadControlSpace},
        {"\n", &CLatexBodyReader::ReadControlSpace},
        {"\r", &CLatexBodyReader::ReadControlSpace},
        {"url", &CLatexBodyReader::ReadLink},
        {"href", &CLatexBodyReader::ReadLink},
        {"footnote", &CLatexBodyReader::ReadLink},
        {"includegraphics", &CLatexBodyReader::ReadPicture},
    }};
    for (const auto& [handled, handler] : handlers) {
        if (handled == name)
            return handler;
    }
    return name.size() == 1 && AccentMark(name[0]) ? &CLatexBodyReader::ReadTextAccent : nullptr;
}

// Inline math ("$" for "$..$" and "\\(..\\)") as a math run, a display ("\\[", "$$" or a display environment) as a
// display object, when its content has a form in the objects; false leaves the source to be kept raw.
bool CLatexBodyReader::Math(std::string_view kind, std::string_view content, std::string_view source,
                            CBodyBuilder& builder) {
    std::string markup;
    const CMathContext context{m_names,
                               [this](std::string_view text, std::string& textMarkup) {
                                   return MathText(text, textMarkup);
                               },
                               !source.empty() && source.back() == '$' ? CMathContext::Follower::Shift
                                                                       : CMathContext::Follower::Command,
                               nullptr,
                               [this](std::string_view text, std::string& textMarkup) {
                                   return TagText(text, textMarkup);
                               }};
    if (kind == "$") {
        if (!MathMarkup(content, context, 0, markup) || markup.empty())
            return false;
        builder.Markup("$" + markup + "$", source);
        return true;
    }
    if (!DisplayMarkup(kind, content, context, markup))
        return false;
    builder.Markup(std::move(markup), source);
    return true;
}

// Text in math: what it holds in the objects' text, its math and raw fields among it; a blank at an edge is a space
// of it, unless it ends a control word.
bool CLatexBodyReader::MathText(std::string_view text, std::string& markup) {
    const size_t from = static_cast<size_t>(text.data() - m_source.data());
    const size_t first = BlanksEnd(text, 0);
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    size_t letters = last;
    while (letters > first && IsLetter(text[letters - 1]))
        --letters;
    if (first == last || HasEmptyLine(text) || text.find('%') != npos ||
        (last < text.size() && letters > first && text[letters - 1] == '\\'))
        return false;
    const std::string inner = InlineBody(from + first, from + last);
    if (inner.find("\\(") != npos)
        return false;
    markup = (first > 0 ? " " : "") + inner + (last < text.size() ? " " : "");
    return true;
}

// A display line's tag: text that may hold math and raw fields of its own, as the objects' tag does.
bool CLatexBodyReader::TagText(std::string_view text, std::string& markup) {
    if (HasEmptyLine(text) || text.find('%') != npos)
        return false;
    const size_t from = static_cast<size_t>(text.data() - m_source.data());
    markup = InlineBody(from, from + text.size());
    return !markup.empty();
}

// A tabular environment as a TABLE: its position letter, its column letters, its rows and rules, and
// each cell's text; false leaves the source to be kept raw. `begin` stands after "\\begin{tabular}", `close` after
// its end.
bool CLatexBodyReader::Table(std::string_view environment, size_t begin, size_t close, std::string_view source,
                             CBodyBuilder& builder) {
    if (environment != "tabular")
        return false;
    char vertical = 'c';
    size_t at = begin;
    if (at < close && m_source[at] == '[') {
        const size_t optionEnd = OptionEnd(m_source, at);
        if (optionEnd == npos || optionEnd != at + 3 || (m_source[at + 1] != 't' && m_source[at + 1] != 'b'))
            return false;
        vertical = m_source[at + 1];
        at = optionEnd;
    }
    if (at >= close || m_source[at] != '{')
        return false;
    const size_t specEnd = GroupEnd(m_source, at);
    const size_t contentEnd = close - std::strlen("\\end{tabular}");
    if (specEnd == npos || specEnd > contentEnd)
        return false;
    // A backslash of its own before the end would take the line end a save writes there as a control symbol.
    size_t backslashes = 0;
    while (backslashes < contentEnd - specEnd && m_source[contentEnd - 1 - backslashes] == '\\')
        ++backslashes;
    if (backslashes % 2 == 1)
        return false;
    std::vector<CColumnSource> columns;
    std::vector<int> rules;
    CGridSource grid;
    if (!ParseColumnSpec(m_source.substr(at + 1, specEnd - at - 2), columns, rules) ||
        !SplitGrid(m_source.substr(specEnd, contentEnd - specEnd), GridCells::Text, BreakSpace::PastBlanks, grid))
        return false;
    std::string markup;
    const auto cell = [this](std::string_view text, std::string& content) {
        const size_t from = static_cast<size_t>(text.data() - m_source.data());
        content = InlineBody(from, from + text.size());
        return true;
    };
    if (!GridMarkup("TABLE", {}, vertical, columns, rules, grid, cell, markup))
        return false;
    builder.Markup(std::move(markup), source);
    return true;
}

// "\\label", "\\ref", "\\eqref", "\\pageref", "\\cite" and "\\nocite" with plain keys as the key and citation
// fields of the objects, and a form field as it stands.
CLatexBodyReader::Reading CLatexBodyReader::ReadField(size_t at, std::string_view name, CLatexStream& stream,
                                                      CBodyBuilder& builder) {
    if (name == "FORMFIELD") {
        std::string_view field;
        if (!stream.Group(field) || !IsPlainFieldText(field, true))
            return Reading::General;
        const std::string_view source = m_source.substr(at, stream.Position() - at);
        builder.Markup(std::string(source), source);
        return Reading::Pieces;
    }
    std::string_view note, keys;
    if (name == "cite" && stream.Peek() == '[' && (!stream.Option(note) || !IsPlainFieldText(note, true)))
        return Reading::General;
    if (!stream.Group(keys) || !IsPlainFieldText(keys, false))
        return Reading::General;
    const bool key = name != "cite" && name != "nocite";
    const std::string markup = key ? "\\KEYFIELD{" + std::string(name) + "}{" + std::string(keys) + "}"
                               : name == "nocite"
                                   ? "\\NOCITEFIELD{nocite}{" + std::string(keys) + "}"
                                   : "\\CITEFIELD{cite}{" + std::string(note) + "}{" + std::string(keys) + "}";
    builder.Markup(markup, m_source.substr(at, stream.Position() - at));
    return Reading::Pieces;
}

CLatexBodyReader::Reading CLatexBodyReader::ReadOwnCommand(size_t at, std::string_view name, CLatexStream& stream,
                                                           CBodyBuilder& builder) {
    // A frame's placement, three sizes, captions, label, name and contents; an external call's program, face,
    // location, file and two texts more. With fewer it is kept raw, as any command.
    const int arguments = name == "FRAME" ? 8 : 6;
    std::string_view argument;
    for (int n = 0; n < arguments; ++n) {
        if (!stream.Group(argument))
            return Reading::General;
    }
    const std::string_view source = m_source.substr(at, stream.Position() - at);
    builder.Markup(std::string(source), source);
    return Reading::Pieces;
}

// A TeX command field of the program's own as the field: its face and each paragraph's text read as text of the
// body, the rest as it stands. A field of any other form is kept raw, as any command.
CLatexBodyReader::Reading CLatexBodyReader::ReadCommandField(size_t at, std::string_view name, CLatexStream& stream,
                                                             CBodyBuilder& builder) {
    command_fields::CCommandFieldParts parts;
    // Right after the name: the field writes no blank there.
    if (!command_fields::ParseField(m_source.substr(0, stream.End()), at + 1 + name.size(), name, &GroupEnd, parts))
        return Reading::General;
    std::string markup = "\\" + std::string(name) + std::string(parts.head);
    if (parts.hasFace) {
        std::string face;
        // A bracket in the face's markup would end it early when the objects read it.
        if (!FieldText(parts.face, face) || face.find_first_of("[]") != npos)
            return Reading::General;
        markup += "[" + face + "]";
    }
    markup += std::string(parts.caption) + "{";
    for (const command_fields::CFieldParagraphParts& paragraph : parts.paragraphs) {
        std::string text;
        if (!FieldText(paragraph.text, text))
            return Reading::General;
        markup += "\\PARA{" + std::string(paragraph.header) + text + "}";
    }
    markup += "}";
    stream.Seek(parts.end);
    builder.Markup(std::move(markup), m_source.substr(at, parts.end - at));
    return Reading::Pieces;
}

// Text of a field as the objects' text; false where it would not come back as it stands: blanks at its edges, which
// the body's reading drops, or a paragraph's end.
bool CLatexBodyReader::FieldText(std::string_view text, std::string& markup) {
    if (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())))
        return false;
    if (HasEmptyLine(text))
        return false;
    const size_t from = static_cast<size_t>(text.data() - m_source.data());
    markup = InlineBody(from, from + text.size());
    return true;
}

// "|\verb|" between two of its delimiters is a short verbatim of the word itself (shortvrb and the guide classes):
// its delimiter closes nothing. Read otherwise, its end would depend on where the line breaks, which a save moves.
CLatexBodyReader::Reading CLatexBodyReader::ReadVerb(size_t at, std::string_view, CLatexStream& stream,
                                                     CBodyBuilder&) {
    const size_t open = VerbDelimiter(m_source, at, stream.Position(), stream.End());
    if (open != npos)
        stream.Seek(VerbatimEnd(open, stream.End()));
    return Reading::Raw;
}

// Code of listings, fancyvrb and minted in running text, after its options (and minted's language): between two of a
// delimiter as "\\verb" takes it, or braced. A "$" for delimiter opens no math.
CLatexBodyReader::Reading CLatexBodyReader::ReadInlineCode(size_t, std::string_view name, CLatexStream& stream,
                                                           CBodyBuilder&) {
    if (m_names.IsDocumentWord(name))
        return Reading::General;
    std::string_view unused;
    stream.Star();
    stream.Option(unused);
    if (name == "mintinline" && !stream.Group(unused))
        return Reading::General;
    const char delimiter = stream.Peek();
    if (delimiter == '\0' || IsBlank(delimiter) || IsLetter(delimiter))
        return Reading::General;
    if (delimiter == '{')
        return stream.Group(unused) ? Reading::Raw : Reading::General;
    stream.Seek(VerbatimEnd(stream.Position(), stream.End()));
    return Reading::Raw;
}

size_t CLatexBodyReader::VerbatimEnd(size_t open, size_t end) const {
    const size_t close = m_source.find(m_source[open], open + 1);
    const size_t line = std::min(m_source.find('\n', open + 1), end);
    // Not closed on its line, which LaTeX rejects, it reads as verbatim up to the line end that stops it. That line
    // end stays in the field when the paragraph goes on after it: a save would write it as a blank, and the verbatim
    // would reach into the next line. Where the paragraph (or the cell or group being read) ends, a save writes a
    // line end or a blank after it anyway, and blanks before it, which TeX drops at a line's end, are left out.
    size_t next;
    if (close != npos && close < line) {
        next = close + 1;
    } else {
        const size_t after = std::min(BlanksEnd(m_source, line), end);
        const bool goesOn = after < end && !HoldsBlankLine(m_source, line, after) && !IsStructureAt(after, end);
        next = goesOn ? line + 1 : line;
        while (!goesOn && next > open + 1 && IsBlank(m_source[next - 1]))
            --next;
    }
    return std::min(next, end);
}

CLatexBodyReader::Reading CLatexBodyReader::ReadBracketMath(size_t at, std::string_view name, CLatexStream& stream,
                                                            CBodyBuilder& builder) {
    const size_t nameEnd = stream.Position();
    const size_t close = FindClosing(m_source, nameEnd, name == "(" ? "\\)" : "\\]");
    if (close == npos || close > stream.End())
        return Reading::Raw;
    stream.Seek(close);
    if ((name == "[" || !m_shiftLeftOpen) &&
        Math(name == "(" ? "$" : "\\[", m_source.substr(nameEnd, close - 2 - nameEnd), m_source.substr(at, close - at),
             builder))
        return Reading::Pieces;
    return Reading::Raw;
}

// An environment in running text: inline or display math, a table, a table's frame around its cells, else kept whole
// as it stands. The math
// environment is what "\\(" begins.
CLatexBodyReader::Reading CLatexBodyReader::ReadEnvironment(size_t at, std::string_view, CLatexStream& stream,
                                                            CBodyBuilder& builder) {
    const size_t nameEnd = stream.Position();
    std::string_view environment;
    if (!stream.Name(environment) || environment.empty()) {
        stream.Seek(nameEnd);
        return Reading::Raw;
    }
    const size_t afterName = stream.Position();
    const size_t close = EnvironmentEnd(m_source, afterName, environment, EnvironmentText::Latex);
    if (close == npos || close > stream.End())
        return Reading::Raw;
    stream.Seek(close);
    const std::string_view source = m_source.substr(at, close - at);
    const std::string_view kind = environment == "math" ? "$" : environment;
    if (((kind != "$" || !m_shiftLeftOpen) &&
         Math(kind, m_source.substr(afterName, close - afterName - environment.size() - 6), source, builder)) ||
        Table(environment, afterName, close, source, builder) ||
        TableFrame(environment, afterName, close, source, builder))
        return Reading::Pieces;
    return Reading::Raw;
}

// At-letter code is kept whole up to its "\\makeatother".
CLatexBodyReader::Reading CLatexBodyReader::ReadAtLetter(size_t, std::string_view, CLatexStream& stream,
                                                         CBodyBuilder&) {
    const size_t close = FindClosing(m_source, stream.Position(), "\\makeatother");
    if (close != npos && close <= stream.End())
        stream.Seek(close);
    return Reading::Raw;
}

bool CLatexBodyReader::ReadTaggedText(size_t at, std::string_view name, CLatexStream& stream, CBodyBuilder& builder,
                                      bool frontMatter) {
    std::string_view argument;
    // A paragraph's end in the argument has no form in the objects' text, which would make it a blank.
    if (!stream.Group(argument) || HasEmptyLine(argument))
        return false;
    const size_t from = stream.IndexOf(argument);
    const std::string inner = InlineBody(from, from + argument.size(), frontMatter);
    if (inner.empty())
        return false;
    builder.Markup("\\QTR{" + std::string(name) + "}{" + inner + "}", m_source.substr(at, stream.Position() - at));
    return true;
}

CLatexBodyReader::Reading CLatexBodyReader::ReadCommand(const CLatexToken& command, CLatexStream& stream,
                                                        CBodyBuilder& builder, bool frontMatter) {
    const std::string_view name = command.name;
    if ((name.size() == 1 && IsEscapedCharacter(name[0])) || (frontMatter && name == "\\")) {
        builder.Plain(m_source.substr(command.begin, command.end - command.begin));
        return Reading::Pieces;
    }
    if (m_tags.KindOf(name) == TagKind::Text) {
        if (ReadTaggedText(command.begin, name, stream, builder, frontMatter))
            return Reading::Pieces;
        stream.Seek(command.end);
    }
    const InlineHandler handler = InlineHandlerOf(name);
    const Reading reading = handler ? (this->*handler)(command.begin, name, stream, builder) : Reading::General;
    if (reading == Reading::General) {
        stream.Seek(command.end);
        if (!TakesNoArguments(name) || m_names.IsDocumentWord(name)) {
            stream.Arguments();
            // An option that a comment left open reaches as far as the next "]": past the end of an environment or
            // a paragraph, it is no argument but source that the body reads on.
            if (HoldsStructure(command.end, stream.Position()))
                stream.Seek(command.end);
            else if (ReadMathArguments(command, stream.Position(), builder, frontMatter))
                return Reading::Pieces;
        }
        return Reading::Raw;
    }
    return reading;
}

// A command of a package whose braced arguments hold math ("\\fbox{$x$}", "\\eval{$f(x)$}"), or whose option is text
// holding math ("\\item[$x$]" outside a list the style tags): the math is read as the objects' math, with the text
// around it in the argument, and the rest stays raw: the name, the other arguments, the brackets and the braces. A
// command the document defines keeps its arguments whole.
bool CLatexBodyReader::ReadMathArguments(const CLatexToken& command, size_t end, CBodyBuilder& builder,
                                         bool frontMatter) {
    if (m_names.IsDocumentWord(command.name) || text_environments::NamesOtherArguments(command.name))
        return false;
    CLatexStream arguments(m_source, command.end, end);
    arguments.Star();
    size_t raw = command.begin;
    bool read = false;
    for (std::string_view content;;) {
        if (arguments.Option(content)) {
            if (!TakesTextOption(command.name))
                continue;
        } else if (!arguments.Group(content)) {
            break;
        }
        if (content.find('$') == npos || HasEmptyLine(content) || content.find("\\verb") != npos)
            continue;
        const size_t from = arguments.IndexOf(content);
        builder.Raw(m_source.substr(raw, from - raw));
        for (size_t i = from; i < from + content.size();)
            i = InlineElement(i, from + content.size(), builder, frontMatter);
        raw = from + content.size();
        read = true;
    }
    if (read)
        builder.Raw(m_source.substr(raw, end - raw));
    return read;
}

CLatexBodyReader::Reading CLatexBodyReader::ReadMathShift(size_t at, CLatexStream& stream, CBodyBuilder& builder) {
    const size_t end = stream.End();
    const size_t shift = m_source.compare(at, 2, "$$") == 0 ? 2 : 1;
    size_t close = MathShiftEnd(m_source, at);
    // Math that would hold what ends a paragraph is not closed there: saved, the blank line that ended the
    // paragraph before it may be a single line end.
    if (close != npos && close <= end && HoldsStructure(at + shift, close - shift))
        close = npos;
    if (close != npos && close <= end) {
        stream.Seek(close);
        if (Math(shift == 2 ? "$$" : "$", m_source.substr(at + shift, close - at - 2 * shift),
                 m_source.substr(at, close - at), builder))
            return Reading::Pieces;
    } else {
        // An unclosed "$$" is kept whole, so that it does not open inline math.
        stream.Seek(at + shift);
    }
    m_shiftLeftOpen = m_shiftLeftOpen || stream.Position() == at + 1;
    return Reading::Raw;
}

// Whether the character is written plainly: letters, digits and the punctuation that the objects' reader gives
// back as it stands. Runs of dashes and quotes longer than a ligature, and an opening quote after "?" or "!" (a
// ligature with it), would come back otherwise.
bool CLatexBodyReader::IsPlainAt(size_t at, size_t end) const {
    const char c = m_source[at];
    if (IsLetter(c) || IsDigit(c))
        return true;
    if (!IsPlainPunctuation(c) || m_names.IsShortVerbatim(c))
        return false;
    if (c != '-' && c != '\'' && c != '`')
        return true;
    size_t first = at;
    while (first > 0 && m_source[first - 1] == c)
        --first;
    size_t last = at;
    while (last < end && m_source[last] == c)
        ++last;
    if (last - first > (c == '-' ? 3u : 2u))
        return false;
    return !(c == '`' && first > 0 && (m_source[first - 1] == '?' || m_source[first - 1] == '!'));
}

size_t CLatexBodyReader::InlineElement(size_t at, size_t end, CBodyBuilder& builder, bool frontMatter) {
    if (IsPlainAt(at, end)) {
        size_t next = at + 1;
        while (next < end && IsPlainAt(next, end))
            ++next;
        builder.Plain(m_source.substr(at, next - at));
        return next;
    }
    if (static_cast<unsigned char>(m_source[at]) >= 0x80) {
        const size_t character = Character(at, end, builder);
        if (character != npos)
            return character;
    }
    // A delimiter of the document's short verbatim opens verbatim text, as "\\verb" does.
    if (m_names.IsShortVerbatim(m_source[at])) {
        const size_t next = VerbatimEnd(at, end);
        builder.Raw(m_source.substr(at, next - at));
        return next;
    }
    CLatexStream stream(m_source, at, end);
    const CLatexToken token = stream.Next();
    switch (token.kind) {
    case CLatexToken::Kind::Blanks:
        builder.Blanks(m_source.substr(at, token.end - at));
        return token.end;
    case CLatexToken::Kind::Command:
        if (ReadCommand(token, stream, builder, frontMatter) == Reading::Pieces)
            return stream.Position();
        break;
    case CLatexToken::Kind::MathShift:
        stream.Seek(at);
        if (ReadMathShift(at, stream, builder) == Reading::Pieces)
            return stream.Position();
        break;
    case CLatexToken::Kind::GroupOpen: {
        // A group is kept whole, whatever it holds.
        std::string_view group;
        stream.Seek(at);
        if (!stream.Group(group))
            stream.Seek(at + 1);
        break;
    }
    default:
        // A comment with its line end, or a character that has no form of its own.
        break;
    }
    builder.Raw(m_source.substr(at, stream.Position() - at));
    return stream.Position();
}

bool CLatexBodyReader::HoldsStructure(size_t begin, size_t end, bool inGroups) const {
    for (size_t i = begin; i < end;) {
        const char c = m_source[i];
        if (c == '%') {
            i = CommentEnd(m_source, i);
            continue;
        }
        // An empty line ends a paragraph as "\\par" does, and a paragraph that "\\par" ends is saved with one.
        if (c == '\n' && HasEmptyLine(m_source.substr(i, std::min(BlanksEnd(m_source, i), end) - i)))
            return true;
        if (c == '{' && !inGroups) {
            // A group is read whole, whatever it holds.
            i = GroupEnd(m_source, i);
            if (i == npos)
                return false;
            continue;
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        if (IsStructureAt(i, end))
            return true;
        i = ControlSequenceEnd(m_source, i);
    }
    return false;
}

bool CLatexBodyReader::IsStructureAt(size_t at, size_t end) const {
    CLatexStream stream(m_source, at, end);
    const CLatexToken token = stream.Next();
    if (token.kind != CLatexToken::Kind::Command)
        return false;
    const std::string_view name = token.name;
    if (name == "par" || name == "item" || m_tags.KindOf(name) == TagKind::Heading)
        return true;
    std::string_view environment;
    if ((name != "begin" && name != "end") || !stream.Name(environment))
        return false;
    const TagKind kind = m_tags.KindOf(environment);
    return kind == TagKind::List || kind == TagKind::Description || kind == TagKind::Theorem ||
           kind == TagKind::Environment || kind == TagKind::Verbatim;
}

std::string CLatexBodyReader::InlineBody(size_t begin, size_t end, bool frontMatter) {
    CBodyBuilder builder(frontMatter);
    for (size_t i = begin; i < end;)
        i = InlineElement(i, end, builder, frontMatter);
    return JoinPieces(builder.Take());
}
