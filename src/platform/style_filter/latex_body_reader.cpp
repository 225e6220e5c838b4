#include "latex_body_reader.h"

#include "front_matter.h"
#include "grid_markup.h"
#include "latex_source.h"
#include "record_text.h"

#include <algorithm>
#include <cstring>

using namespace latex_source;

namespace {

// A lead-in holds at most this many levels.
constexpr size_t kMaxLeadinLevels = 4;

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

// Whether the text holds a "\verb" outside comments. LaTeX takes none in a command's argument, and where it ends
// depends on where its line breaks, unlike the group that holds it.
bool HoldsVerb(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '%') {
            i = CommentEnd(text, i);
        } else if (text[i] == '\\') {
            const size_t nameEnd = ControlSequenceEnd(text, i);
            if (text.substr(i, nameEnd - i) == "\\verb")
                return true;
            i = nameEnd;
        } else {
            ++i;
        }
    }
    return false;
}

} // namespace

std::string_view CLatexBodyReader::NameAfter(size_t at, size_t end, size_t& next) const {
    if (at >= end || m_source[at] != '{')
        return {};
    const size_t close = m_source.find('}', at);
    // A comment, a group or a command in the braces makes them something other than a name.
    if (close == npos || close >= end || m_source.substr(at + 1, close - at - 1).find_first_of("%{\\") != npos)
        return {};
    next = close + 1;
    return m_source.substr(at + 1, close - at - 1);
}

size_t CLatexBodyReader::CommandWithArguments(size_t at, size_t end) const {
    size_t i = ControlSequenceEnd(m_source, at);
    if (i < end && m_source[i] == '*')
        ++i;
    while (i < end && (m_source[i] == '{' || m_source[i] == '[')) {
        const size_t next = m_source[i] == '{' ? GroupEnd(m_source, i) : OptionEnd(m_source, i);
        if (next == npos || next > end)
            break;
        i = next;
    }
    return std::min(i, end);
}

// Inline math ("$" for "$..$" and "\\(..\\)") as a math run, a display ("\\[", "$$" or a display environment) as a
// display object, when its content has a form in the objects; false leaves the source to be kept raw.
bool CLatexBodyReader::Math(std::string_view kind, std::string_view content, std::string_view source,
                            CBodyBuilder& builder) {
    std::string markup;
    if (kind == "$") {
        if (!MathMarkup(content, m_names, 0, markup) || markup.empty())
            return false;
        builder.Markup("$" + markup + "$", source);
        return true;
    }
    if (!DisplayMarkup(kind, content, m_names, markup))
        return false;
    builder.Markup(std::move(markup), source);
    return true;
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
    std::string letters;
    std::vector<int> rules;
    CGridSource grid;
    if (!ParseColumnSpec(m_source.substr(at + 1, specEnd - at - 2), letters, rules) ||
        !SplitGrid(m_source.substr(specEnd, contentEnd - specEnd), grid))
        return false;
    std::string markup;
    const auto cell = [this](std::string_view text, std::string& content) {
        const size_t from = static_cast<size_t>(text.data() - m_source.data());
        content = InlineBody(from, from + text.size());
        return true;
    };
    if (!GridMarkup("TABLE", {}, vertical, letters, rules, grid, cell, markup))
        return false;
    builder.Markup(std::move(markup), source);
    return true;
}

// "\\label", "\\ref", "\\eqref", "\\pageref", "\\cite" and "\\nocite" with plain keys as the key and citation
// fields of the objects, and a form field as it stands; the index after the command, npos when it is not one of them
// in that form.
size_t CLatexBodyReader::CrossReference(size_t at, size_t nameEnd, size_t end, std::string_view name,
                                        CBodyBuilder& builder) {
    if (name == "FORMFIELD") {
        const size_t close = nameEnd < end && m_source[nameEnd] == '{' ? GroupEnd(m_source, nameEnd) : npos;
        if (close == npos || close > end || !IsPlainFieldText(m_source.substr(nameEnd + 1, close - nameEnd - 2), true))
            return npos;
        builder.Markup(std::string(m_source.substr(at, close - at)), m_source.substr(at, close - at));
        return close;
    }
    const bool key = name == "label" || name == "ref" || name == "eqref" || name == "pageref";
    if (!key && name != "cite" && name != "nocite")
        return npos;
    size_t open = nameEnd;
    std::string_view note;
    if (name == "cite" && open < end && m_source[open] == '[') {
        const size_t close = OptionEnd(m_source, open);
        if (close == npos || close > end)
            return npos;
        note = m_source.substr(open + 1, close - open - 2);
        if (!IsPlainFieldText(note, true))
            return npos;
        open = close;
    }
    if (open >= end || m_source[open] != '{')
        return npos;
    const size_t close = GroupEnd(m_source, open);
    if (close == npos || close > end)
        return npos;
    const std::string_view keys = m_source.substr(open + 1, close - open - 2);
    if (!IsPlainFieldText(keys, false))
        return npos;
    const std::string markup = key ? "\\KEYFIELD{" + std::string(name) + "}{" + std::string(keys) + "}"
                               : name == "nocite"
                                   ? "\\NOCITEFIELD{nocite}{" + std::string(keys) + "}"
                                   : "\\CITEFIELD{cite}{" + std::string(note) + "}{" + std::string(keys) + "}";
    builder.Markup(markup, m_source.substr(at, close - at));
    return close;
}

// Whether the character is written plainly: letters, digits and the punctuation that the objects' reader gives
// back as it stands. Runs of dashes and quotes longer than a ligature, and an opening quote after "?" or "!" (a
// ligature with it), would come back otherwise.
bool CLatexBodyReader::IsPlainAt(size_t at, size_t end) const {
    const char c = m_source[at];
    if (IsLetter(c) || IsDigit(c))
        return true;
    if (!IsPlainPunctuation(c))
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
    const char c = m_source[at];
    if (IsBlank(c)) {
        const size_t next = std::min(BlanksEnd(m_source, at), end);
        builder.Blanks(m_source.substr(at, next - at));
        return next;
    }
    if (c == '%') {
        const size_t next = std::min(CommentEnd(m_source, at), end);
        builder.Raw(m_source.substr(at, next - at));
        return next;
    }
    if (IsPlainAt(at, end)) {
        size_t next = at + 1;
        while (next < end && IsPlainAt(next, end))
            ++next;
        builder.Plain(m_source.substr(at, next - at));
        return next;
    }
    if (static_cast<unsigned char>(c) >= 0x80) {
        const size_t character = Character(at, end, builder);
        if (character != npos)
            return character;
    }
    size_t next = at + 1;
    if (c == '\\') {
        const size_t nameEnd = std::min(ControlSequenceEnd(m_source, at), end);
        const std::string_view name = m_source.substr(at + 1, nameEnd - at - 1);
        if (name.size() == 1 && IsEscapedCharacter(name[0])) {
            builder.Plain(m_source.substr(at, 2));
            return nameEnd;
        }
        if (frontMatter && name == "\\") {
            builder.Plain(m_source.substr(at, 2));
            return nameEnd;
        }
        if (m_tags.KindOf(name) == TagKind::Text && nameEnd < end && m_source[nameEnd] == '{') {
            const size_t close = GroupEnd(m_source, nameEnd);
            // A paragraph's end in the argument has no form in the objects' text, which would make it a blank.
            if (close != npos && close <= end && !HasEmptyLine(m_source.substr(nameEnd, close - nameEnd))) {
                const std::string inner = InlineBody(nameEnd + 1, close - 1, frontMatter);
                if (!inner.empty()) {
                    builder.Markup("\\QTR{" + std::string(name) + "}{" + inner + "}", m_source.substr(at, close - at));
                    return close;
                }
            }
        }
        const size_t field = CrossReference(at, nameEnd, end, name, builder);
        if (field != npos)
            return field;
        const size_t construct = TextConstruct(at, nameEnd, end, name, builder);
        if (construct != npos)
            return construct;
        if (name == "verb") {
            // "|\verb|" between two of its delimiters is a short verbatim of the word itself (shortvrb and the
            // guide classes): its delimiter closes nothing. Read otherwise, its end would depend on where the
            // line breaks, which a save moves.
            const size_t open = VerbDelimiter(m_source, at, nameEnd, end);
            if (open != npos) {
                const size_t close = m_source.find(m_source[open], open + 1);
                const size_t line = std::min(m_source.find('\n', open + 1), end);
                // Not closed on its line, which LaTeX rejects, it reads as verbatim up to the line end that stops
                // it. That line end stays in the field when the paragraph goes on after it: a save would write it as
                // a blank, and the verbatim would reach into the next line. Where the paragraph (or the cell or
                // group being read) ends, a save writes a line end or a blank after it anyway, and blanks before
                // it, which TeX drops at a line's end, are left out.
                if (close != npos && close < line) {
                    next = close + 1;
                } else {
                    const size_t after = std::min(BlanksEnd(m_source, line), end);
                    const bool goesOn =
                        after < end && !HoldsBlankLine(m_source, line, after) && !IsStructureAt(after, end);
                    next = goesOn ? line + 1 : line;
                    while (!goesOn && next > open + 1 && IsBlank(m_source[next - 1]))
                        --next;
                }
            }
            if (next == at + 1)
                next = nameEnd;
        } else if (name == "(" || name == "[") {
            const size_t close = FindClosing(m_source, nameEnd, name == "(" ? "\\)" : "\\]");
            if (close != npos && close <= end && (name == "[" || !m_shiftLeftOpen) &&
                Math(name == "(" ? "$" : "\\[", m_source.substr(nameEnd, close - 2 - nameEnd),
                     m_source.substr(at, close - at), builder))
                return close;
            next = close != npos && close <= end ? close : nameEnd;
        } else if (name == "begin") {
            size_t afterName = nameEnd;
            const std::string_view environment = NameAfter(nameEnd, end, afterName);
            const size_t close =
                environment.empty() ? npos : EnvironmentEnd(m_source, afterName, environment, EnvironmentText::Latex);
            if (close != npos && close <= end &&
                (Math(environment, m_source.substr(afterName, close - afterName - environment.size() - 6),
                      m_source.substr(at, close - at), builder) ||
                 Table(environment, afterName, close, m_source.substr(at, close - at), builder)))
                return close;
            next = close != npos && close <= end ? close : (environment.empty() ? nameEnd : afterName);
        } else if (name == "makeatletter") {
            const size_t close = FindClosing(m_source, nameEnd, "\\makeatother");
            next = close != npos && close <= end ? close : nameEnd;
        } else {
            next = CommandWithArguments(at, end);
        }
    } else if (c == '$') {
        const size_t shift = m_source.compare(at, 2, "$$") == 0 ? 2 : 1;
        size_t close = MathShiftEnd(m_source, at);
        // Math that would hold what ends a paragraph is not closed there: saved, the blank line that ended the
        // paragraph before it may be a single line end.
        if (close != npos && close <= end && HoldsStructure(at + shift, close - shift))
            close = npos;
        if (close != npos && close <= end &&
            Math(shift == 2 ? "$$" : "$", m_source.substr(at + shift, close - at - 2 * shift),
                 m_source.substr(at, close - at), builder))
            return close;
        // An unclosed "$$" is kept whole, so that it does not open inline math.
        next = close != npos && close <= end ? close : at + shift;
        m_shiftLeftOpen = m_shiftLeftOpen || next == at + 1;
    } else if (c == '{') {
        const size_t close = GroupEnd(m_source, at);
        next = close != npos && close <= end ? close : at + 1;
    }
    builder.Raw(m_source.substr(at, next - at));
    return next;
}

bool CLatexBodyReader::HoldsStructure(size_t begin, size_t end) const {
    for (size_t i = begin; i < end;) {
        const char c = m_source[i];
        if (c == '%') {
            i = CommentEnd(m_source, i);
            continue;
        }
        if (c == '{') {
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
    if (at >= end || m_source[at] != '\\')
        return false;
    const size_t nameEnd = ControlSequenceEnd(m_source, at);
    const std::string_view name = m_source.substr(at + 1, nameEnd - at - 1);
    if (name == "par" || name == "item" || m_tags.KindOf(name) == TagKind::Heading)
        return true;
    if (name != "begin" && name != "end")
        return false;
    size_t afterName = nameEnd;
    const TagKind kind = m_tags.KindOf(NameAfter(nameEnd, end, afterName));
    return kind == TagKind::List || kind == TagKind::Description || kind == TagKind::Theorem ||
           kind == TagKind::Environment || kind == TagKind::Verbatim;
}

std::string CLatexBodyReader::InlineBody(size_t begin, size_t end, bool frontMatter) {
    CBodyBuilder builder(frontMatter);
    for (size_t i = begin; i < end;)
        i = InlineElement(i, end, builder, frontMatter);
    return JoinPieces(builder.Take());
}

namespace {

// Whether a paragraph of the abstract comes back from the item's lines, which are cut at every "\\\\" and joined again
// within a paragraph only where a blank stands beside the cut: so every line break needs a blank beside it, and none
// may stand in a raw field. An abstract that fails stays an environment of the body.
bool LineBreaksComeBack(std::string_view line) {
    if (line.find("\\\\") == std::string_view::npos)
        return true;
    if (line.find("\\RAWTEX") != std::string_view::npos)
        return false;
    for (size_t at = line.find("\\\\"); at != std::string_view::npos; at = line.find("\\\\", at + 2)) {
        const bool blankBefore = at > 0 && IsBlank(line[at - 1]);
        const bool blankAfter = at + 2 < line.size() && IsBlank(line[at + 2]);
        if (!blankBefore && !blankAfter)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> CLatexBodyReader::EnvironmentNames() const {
    std::vector<std::string> names;
    for (const CEnvironmentFrame& frame : m_frames)
        names.push_back(frame.name);
    return names;
}

void CLatexBodyReader::AddRecords(const std::string& tag, std::vector<CBodyPiece> pieces, std::string_view whole) {
    if (!m_leadin.empty()) {
        pieces.insert(pieces.begin(), CBodyPiece{m_leadin, m_leadinSource, false, false});
        m_leadin.clear();
        m_leadinSource = {};
    }
    if (pieces.empty())
        return;
    m_closed.clear();
    const size_t first = m_document.spans.size();
    for (CPackedRecord& record : PackRecords(RecordHeader(tag, EnvironmentNames()), pieces, m_limit))
        AddRecord(std::move(record.text), record.source);
    if (!whole.empty()) {
        m_document.spans[first].begin = static_cast<size_t>(whole.data() - m_source.data());
        m_document.spans.back().end = m_document.spans[first].begin + whole.size();
    }
}

void CLatexBodyReader::AddRecord(std::string record, std::string_view source) {
    const size_t previous = m_document.spans.empty() ? m_bodyBegin : m_document.spans.back().end;
    CSourceSpan span{previous, previous};
    if (source.data() != nullptr) {
        span.begin = static_cast<size_t>(source.data() - m_source.data());
        span.end = span.begin + source.size();
    }
    m_document.records.push_back(std::move(record));
    m_document.spans.push_back(span);
}

void CLatexBodyReader::EndParagraph() {
    AddRecords({}, m_paragraph.Take());
    m_shiftLeftOpen = false;
}

// "\\QIT{" with a level without a label for each outer environment.
std::string CLatexBodyReader::OuterLevels() const {
    std::string markup = "\\QIT{";
    for (size_t i = 0; i + 1 < m_frames.size(); ++i)
        markup += "\\QLE";
    return markup;
}

std::string CLatexBodyReader::OpeningLeadin() const {
    return OuterLevels() + "\\QLC{}}";
}

// The lead-in of an item: the outer levels, then the innermost one's label.
std::string CLatexBodyReader::Leadin(std::string_view label, bool labelled) {
    std::string markup = OuterLevels();
    const TagKind kind = m_frames.back().kind;
    const std::string text = labelled ? InlineBody(static_cast<size_t>(label.data() - m_source.data()),
                                                   static_cast<size_t>(label.data() - m_source.data() + label.size()))
                                      : std::string();
    if (kind == TagKind::Description)
        markup += "\\QDT{}{" + text + "}";
    else if (kind == TagKind::Theorem)
        markup += "\\QLC{" + text + "}";
    else if (labelled)
        markup += "\\QLS{" + text + "}";
    else
        markup += "\\QLD{}";
    return markup + "}";
}

void CLatexBodyReader::AddFront(int kind, const char* caption, std::string text) {
    m_document.front.push_back({kind, caption, std::move(text)});
}

size_t CLatexBodyReader::FrontMatterCommand(size_t at, size_t end) {
    if (at >= end || m_source[at] != '\\')
        return npos;
    const size_t nameEnd = ControlSequenceEnd(m_source, at);
    const std::string_view name = m_source.substr(at + 1, nameEnd - at - 1);
    const CFrontCommand* command = FrontCommandNamed(name);
    if (!command)
        return npos;
    const int kind = command->kind;
    const char* caption = command->caption;
    if (nameEnd >= end || m_source[nameEnd] != '{')
        return npos;
    const size_t close = GroupEnd(m_source, nameEnd);
    if (close == npos || close > end)
        return npos;
    // Neither a "\verb" nor a paragraph's end has a form in an item's text.
    const std::string_view argument = m_source.substr(nameEnd, close - nameEnd);
    if (HoldsVerb(argument) || HasEmptyLine(argument))
        return npos;
    // Each author of "\and" is an item of its own.
    size_t from = nameEnd + 1;
    for (size_t i = from; i <= close - 1;) {
        const bool last = i == close - 1;
        if (last || StartsControlWord(m_source, i, "\\and")) {
            AddFront(kind, caption, InlineBody(from, i, true));
            if (last)
                break;
            from = i + 4;
            i = from;
            continue;
        }
        if (m_source[i] == '{')
            i = std::min(GroupEnd(m_source, i), close - 1);
        else if (m_source[i] == '\\')
            i = ControlSequenceEnd(m_source, i);
        else if (m_source[i] == '%')
            i = std::min(CommentEnd(m_source, i), close - 1);
        else
            ++i;
    }
    return close;
}

void CLatexBodyReader::ReadBody(size_t begin, size_t end) {
    m_bodyBegin = begin;
    const size_t records = m_document.records.size(), frontItems = m_document.front.size();
    for (size_t i = begin; i < end;) {
        const char c = m_source[i];
        if (IsBlank(c)) {
            const size_t next = std::min(BlanksEnd(m_source, i), end);
            if (HoldsBlankLine(m_source, i, next))
                EndParagraph();
            else
                m_paragraph.Blanks(m_source.substr(i, next - i));
            i = next;
            continue;
        }
        if (c != '\\') {
            i = InlineElement(i, end, m_paragraph, false);
            continue;
        }
        const size_t nameEnd = std::min(ControlSequenceEnd(m_source, i), end);
        const std::string_view name = m_source.substr(i + 1, nameEnd - i - 1);
        if (name == "par") {
            EndParagraph();
            i = nameEnd;
            continue;
        }
        if (name == "begin" || name == "end") {
            size_t afterName = nameEnd;
            const std::string environment(NameAfter(nameEnd, end, afterName));
            const TagKind kind = m_tags.KindOf(environment);
            if (name == "end") {
                if (!m_frames.empty() && m_frames.back().name == environment) {
                    CloseEnvironment();
                    i = afterName;
                } else {
                    i = InlineElement(i, end, m_paragraph, false);
                }
                continue;
            }
            // In a file without a document environment, a save puts the abstract into one: an "\\end{document}"
            // after it would then end the body. The abstract stays an environment of the body there.
            const bool wrappable = m_document.bodyBegin > 0 || m_source.find("\\end{document}", i) == npos;
            // After a first paragraph that the title ends, the abstract ends that paragraph, as it is written back.
            const bool endsParagraph = environment == "abstract" && !OpensBody(i) && TitleEndsFirstParagraph(i);
            if (environment == "abstract" && (OpensBody(i) || endsParagraph) && wrappable) {
                const size_t close = EnvironmentEnd(m_source, afterName, environment, EnvironmentText::Latex);
                // An abstract that is not closed holds the rest of the body, as it does for LaTeX; written back, it
                // is closed and still opens the body.
                const bool closed = close != npos && close <= end;
                // An abstract before the "\\maketitle" would come back after it.
                const size_t next = closed ? BlanksEnd(m_source, close) : npos;
                const bool beforeTitle = next != npos && StartsControlWord(m_source, next, "\\maketitle");
                if (!beforeTitle) {
                    const size_t contentEnd = closed ? close - std::strlen("\\end{abstract}") : end;
                    // Its paragraphs are the lines of one item.
                    std::string text;
                    // Around another abstract it stays an environment of the body, where the two nest as they were
                    // read: written back closed, one left open would close at the other's end.
                    bool faithful =
                        m_source.substr(afterName, contentEnd - afterName).find("\\begin{abstract}") == npos;
                    size_t from = BlanksEnd(m_source, afterName);
                    for (size_t at = from; at <= contentEnd;) {
                        const size_t blanks = at < contentEnd ? BlanksEnd(m_source, at) : at;
                        // A "\\par" ends a paragraph as a blank line does, which is how it is written back.
                        const bool par = at < contentEnd && StartsControlWord(m_source, at, "\\par");
                        if (at == contentEnd || par || (blanks > at && HoldsBlankLine(m_source, at, blanks))) {
                            const std::string line = InlineBody(from, std::min(at, contentEnd), true);
                            faithful = faithful && LineBreaksComeBack(line);
                            if (!line.empty())
                                text += (text.empty() ? "" : "\\\\") + line;
                            if (at == contentEnd)
                                break;
                            from = std::min(par ? BlanksEnd(m_source, at + 4) : blanks, contentEnd);
                            at = from;
                        } else if (blanks > at) {
                            at = blanks;
                        } else if (m_source[at] == '%') {
                            at = std::min(CommentEnd(m_source, at), contentEnd);
                        } else if (m_source[at] == '\\') {
                            at = std::min(ControlSequenceEnd(m_source, at), contentEnd);
                        } else {
                            ++at;
                        }
                    }
                    if (faithful) {
                        if (endsParagraph)
                            EndParagraph();
                        AddFront(FRONT_ABSTRACT, "Abstract", std::move(text));
                        i = closed ? close : end;
                        continue;
                    }
                }
            }
            const bool frame = kind == TagKind::List || kind == TagKind::Description || kind == TagKind::Theorem ||
                               kind == TagKind::Environment;
            // An environment deeper than a lead-in's levels is kept as it stands in its paragraph: its items,
            // its title and where it begins could not be told. Left open (LaTeX rejects that), it would close at
            // the end that a save writes for an outer one of its name: the body is then kept whole as it stands.
            if (frame && m_frames.size() >= kMaxLeadinLevels) {
                const size_t close = EnvironmentEnd(m_source, afterName, environment, EnvironmentText::Latex);
                if (close == npos || close > end) {
                    KeepWhole(begin, end, records, frontItems);
                    return;
                }
            }
            if (frame && m_frames.size() < kMaxLeadinLevels) {
                EndParagraph();
                m_frames.push_back({environment, kind, m_document.records.size()});
                i = afterName;
                std::string_view title;
                if (kind == TagKind::Theorem && i < end && m_source[i] == '[') {
                    const size_t close = OptionEnd(m_source, i);
                    if (close != npos && close <= end) {
                        title = m_source.substr(i + 1, close - i - 2);
                        i = close;
                    }
                }
                if (title.find_first_not_of(" \t\r\n") != npos)
                    m_leadin = Leadin(title, true);
                else if (m_closed == EnvironmentNames())
                    // Right after an environment of its name, another one (a list, a quote or an untitled theorem)
                    // opens with an empty theorem title, so that the two do not become one.
                    m_leadin = OpeningLeadin();
                continue;
            }
            if (kind == TagKind::Verbatim) {
                const size_t close = EnvironmentEnd(m_source, afterName, environment, EnvironmentText::Verbatim);
                if (close != npos && close <= end) {
                    EndParagraph();
                    const std::string_view content =
                        m_source.substr(afterName, close - afterName - environment.size() - std::strlen("\\end{}"));
                    std::string body = "\\VERBATIM{" +
                                       (content.empty() ? std::string() : std::to_string(content.size())) + "}{" +
                                       std::string(content) + "}";
                    if (RecordHeader(environment, EnvironmentNames()).size() + body.size() <= m_limit) {
                        AddRecord(RecordHeader(environment, EnvironmentNames()) + body, m_source.substr(i, close - i));
                    } else {
                        m_paragraph.Raw(m_source.substr(i, close - i));
                        EndParagraph();
                    }
                    i = close;
                    continue;
                }
            }
            i = InlineElement(i, end, m_paragraph, false);
            continue;
        }
        if (name == "item" && !m_frames.empty() &&
            (m_frames.back().kind == TagKind::List || m_frames.back().kind == TagKind::Description)) {
            EndParagraph();
            const size_t item = i;
            i = nameEnd;
            if (i < end && m_source[i] == '[') {
                const size_t close = OptionEnd(m_source, i);
                if (close != npos && close <= end) {
                    m_leadin = Leadin(m_source.substr(i + 1, close - i - 2), true);
                    i = close;
                }
            }
            if (i == nameEnd)
                m_leadin = Leadin({}, false);
            m_leadinSource = m_source.substr(item, i - item);
            continue;
        }
        if (m_tags.KindOf(name) == TagKind::Heading) {
            size_t open = nameEnd;
            const bool starred = open < end && m_source[open] == '*';
            if (starred)
                ++open;
            const size_t close = open < end && m_source[open] == '{' ? GroupEnd(m_source, open) : npos;
            if (close != npos && close <= end && !HasEmptyLine(m_source.substr(open, close - open))) {
                EndParagraph();
                CBodyBuilder title;
                for (size_t at = open + 1; at < close - 1;)
                    at = InlineElement(at, close - 1, title, false);
                // The labels right after it are the heading's: it is their target.
                size_t headingEnd = close;
                for (;;) {
                    const size_t label = BlanksEnd(m_source, headingEnd);
                    const size_t labelEnd = label < end && !HoldsBlankLine(m_source, headingEnd, label) &&
                                                    StartsControlWord(m_source, label, "\\label")
                                                ? CrossReference(label, label + 6, end, "label", title)
                                                : npos;
                    if (labelEnd == npos)
                        break;
                    headingEnd = labelEnd;
                }
                std::vector<CBodyPiece> pieces = title.Take();
                if (pieces.empty())
                    pieces.push_back({"\\RAWTEX{}{}", {}, false, false});
                AddRecords(std::string(name) + (starred ? "*" : ""), std::move(pieces),
                           m_source.substr(i, headingEnd - i));
                i = headingEnd;
                continue;
            }
        }
        i = InlineElement(i, end, m_paragraph, false);
    }
    // Environments left open end with the body; the writer closes them.
    EndParagraph();
    while (!m_frames.empty())
        CloseEnvironment();
}

void CLatexBodyReader::KeepWhole(size_t begin, size_t end, size_t records, size_t frontItems) {
    m_document.records.resize(records);
    m_document.spans.resize(records);
    m_document.front.resize(frontItems);
    m_frames.clear();
    m_closed.clear();
    m_paragraph.Take();
    m_leadin.clear();
    m_leadinSource = {};
    // Without the blanks at its edges, which a save writes anew.
    const size_t first = BlanksEnd(m_source, begin);
    size_t last = end;
    while (last > first && IsBlank(m_source[last - 1]))
        --last;
    m_paragraph.Raw(m_source.substr(first, last - first));
    EndParagraph();
}

void CLatexBodyReader::CloseEnvironment() {
    EndParagraph();
    // An empty theorem, environment or list is a record of its own, so that it is written again; a list's opens with
    // the empty title that writes nothing but the list's beginning.
    const TagKind closing = m_frames.back().kind;
    const bool list = closing == TagKind::List || closing == TagKind::Description;
    if (m_document.records.size() == m_frames.back().firstRecord &&
        (closing == TagKind::Theorem || closing == TagKind::Environment || list))
        AddRecord(RecordHeader({}, EnvironmentNames()) + (list ? OpeningLeadin() : std::string()), {});
    m_closed = EnvironmentNames();
    m_frames.pop_back();
}

// The abstract is front matter where the writer puts it back: first in the body (unless the title follows it), or
// right after the "\\maketitle" that opens the body. Anywhere else it stays an environment of the body.
bool CLatexBodyReader::OpensBody(size_t at) const {
    // Nothing stands before it but "\\maketitle", blanks and "\\par", which make no paragraph: a save writes none of
    // them before the first.
    bool title = false;
    for (size_t i = m_bodyBegin; i < at;) {
        const size_t next = m_source[i] == '\\' ? std::min(ControlSequenceEnd(m_source, i), at) : i + 1;
        const std::string_view token = m_source.substr(i, next - i);
        if (token == "\\maketitle" && !title)
            title = true;
        else if (!IsBlank(m_source[i]) && token != "\\par")
            return false;
        i = next;
    }
    return true;
}

bool CLatexBodyReader::TitleEndsFirstParagraph(size_t at) const {
    const std::string_view title = "\\maketitle";
    size_t last = at;
    while (last > m_bodyBegin && IsBlank(m_source[last - 1]))
        --last;
    // The first paragraph is read still, or was ended by blanks alone since.
    const bool first = m_document.records.empty() || (m_document.records.size() == 1 && m_paragraph.IsEmpty());
    return first && m_frames.empty() && last >= m_bodyBegin + title.size() &&
           StartsControlWord(m_source, last - title.size(), title) &&
           (last == m_bodyBegin + title.size() || m_source[last - title.size() - 1] != '\\');
}
