#include "latex_body_reader.h"

#include "latex_source.h"
#include "record_text.h"
#include "text_environments.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <utility>

using namespace latex_source;

namespace {

// A lead-in holds at most this many levels.
constexpr size_t kMaxLeadinLevels = 4;

bool OpensFrame(TagKind kind) {
    return kind == TagKind::List || kind == TagKind::Description || kind == TagKind::Theorem ||
           kind == TagKind::Environment;
}

// Where the line of the record read from `at` begins, when only blanks after `floor` stand before it there; else `at`.
size_t IndentedLineStart(std::string_view source, size_t at, size_t floor) {
    size_t start = at;
    while (start > floor && (source[start - 1] == ' ' || source[start - 1] == '\t'))
        --start;
    return start == 0 || source[start - 1] == '\n' ? start : at;
}

} // namespace

CLatexBodyReader::BodyHandler CLatexBodyReader::BodyHandlerOf(std::string_view name) {
    static const std::array<std::pair<std::string_view, BodyHandler>, 4> handlers = {{
        {"par", &CLatexBodyReader::ReadPar},
        {"begin", &CLatexBodyReader::ReadBegin},
        {"end", &CLatexBodyReader::ReadEnd},
        {"item", &CLatexBodyReader::ReadItem},
    }};
    for (const auto& [handled, handler] : handlers) {
        if (handled == name)
            return handler;
    }
    return nullptr;
}

void CLatexBodyReader::ReadBody(size_t begin, size_t end) {
    m_bodyBegin = begin;
    m_bodyEnd = end;
    m_bodyRecords = m_document.records.size();
    m_bodyFrontItems = m_document.front.size();
    FindBodyTheorems();
    CLatexStream stream(m_source, begin, end);
    while (!stream.AtEnd()) {
        const size_t at = stream.Position();
        const CLatexToken token = stream.Next();
        if (token.kind == CLatexToken::Kind::Blanks) {
            if (HoldsBlankLine(m_source, at, token.end))
                EndParagraph();
            else
                m_paragraph.Blanks(m_source.substr(at, token.end - at));
            continue;
        }
        // A group's content is read as the body around it, its braces raw fields: it may hold paragraphs, lists and
        // math. One the body does not close is kept whole.
        if (token.kind == CLatexToken::Kind::GroupOpen) {
            const size_t close = GroupEnd(m_source, at);
            if (close != npos && close <= end) {
                m_paragraph.Raw(m_source.substr(at, token.end - at));
                continue;
            }
        }
        if (token.kind == CLatexToken::Kind::Command && OpensTextOverParagraphs(token)) {
            m_paragraph.Raw(m_source.substr(at, token.end + 1 - at));
            stream.Seek(token.end + 1);
            continue;
        }
        if (const size_t text = token.kind == CLatexToken::Kind::Command ? TextBoxContent(token) : npos;
            text != npos) {
            m_paragraph.Raw(m_source.substr(at, text - at));
            stream.Seek(text);
            continue;
        }
        if (token.kind == CLatexToken::Kind::Command) {
            const BodyHandler handler =
                m_tags.KindOf(token.name) == TagKind::Heading ? &CLatexBodyReader::ReadHeading : BodyHandlerOf(token.name);
            if (handler && (this->*handler)(at, stream))
                continue;
        }
        stream.Seek(InlineElement(at, end, m_paragraph, false));
    }
    // Environments left open end with the body; the writer closes them.
    EndParagraph();
    while (!m_frames.empty())
        CloseEnvironment();
}

// A text command of a tag whose argument holds paragraphs or lists, even in a group of it, which no tagged run holds,
// is read as a group: its name with the brace is a raw field, its content the body's.
bool CLatexBodyReader::OpensTextOverParagraphs(const CLatexToken& command) const {
    if (m_tags.KindOf(command.name) != TagKind::Text || command.end >= m_bodyEnd || m_source[command.end] != '{')
        return false;
    const size_t close = GroupEnd(m_source, command.end);
    return close != npos && close <= m_bodyEnd &&
           (HasEmptyLine(m_source.substr(command.end, close - command.end)) ||
            HoldsStructure(command.end + 1, close - 1, true));
}

bool CLatexBodyReader::ReadPar(size_t, CLatexStream&) {
    EndParagraph();
    return true;
}

bool CLatexBodyReader::ReadEnd(size_t at, CLatexStream& stream) {
    std::string_view environment;
    if (!stream.Name(environment))
        return false;
    if (!m_frames.empty() && m_frames.back().name == environment) {
        CloseEnvironment();
        return true;
    }
    if (m_tags.KindOf(environment) != TagKind::None)
        return false;
    if (!text_environments::ArgumentsOf(environment)) {
        const auto open = std::find(m_packageEnvironments.rbegin(), m_packageEnvironments.rend(), environment);
        if (open == m_packageEnvironments.rend())
            return false;
        m_packageEnvironments.erase(std::next(open).base());
    }
    m_paragraph.Raw(m_source.substr(at, stream.Position() - at));
    return true;
}

bool CLatexBodyReader::ReadBegin(size_t at, CLatexStream& stream) {
    std::string_view name;
    if (!stream.Name(name))
        name = {};
    const std::string environment(name);
    const TagKind kind = m_tags.KindOf(environment);
    if (environment == "abstract" && ReadAbstract(at, stream))
        return true;
    const bool frame = OpensFrame(kind);
    // An environment deeper than a lead-in's levels is kept as it stands in its paragraph: its items, its title and
    // where it begins could not be told. Left open (LaTeX rejects that), it would close at the end that a save writes
    // for an outer one of its name: the body is then kept whole as it stands.
    if (frame && m_frames.size() >= kMaxLeadinLevels) {
        const size_t close = EnvironmentEnd(m_source, stream.Position(), environment, EnvironmentText::Latex);
        if (close == npos || close > stream.End()) {
            KeepWhole();
            stream.Seek(stream.End());
            return true;
        }
        return false;
    }
    if (frame) {
        EndParagraph();
        m_frames.push_back({environment, kind, m_document.records.size()});
        std::string_view title;
        if (kind == TagKind::Theorem)
            stream.Option(title);
        if (title.find_first_not_of(" \t\r\n") != npos)
            m_leadin = Leadin(title, true);
        else if (m_closed == EnvironmentNames())
            // Right after an environment of its name, another one (a list, a quote or an untitled theorem) opens
            // with an empty theorem title, so that the two do not become one.
            m_leadin = OpeningLeadin();
        return true;
    }
    if (kind == TagKind::None)
        return ReadTextEnvironment(at, environment, stream);
    return kind == TagKind::Verbatim && ReadVerbatim(at, environment, stream);
}

// Its beginning with its arguments is a raw field of the paragraph, and its content is read on as the body's, up to
// its end, which is one too. Without an end in the body, or with an argument missing, it is kept whole.
bool CLatexBodyReader::ReadTextEnvironment(size_t at, std::string_view environment, CLatexStream& stream) {
    std::optional<std::string_view> arguments = text_environments::ArgumentsOf(environment);
    const size_t afterName = stream.Position();
    const size_t close = EnvironmentEnd(m_source, afterName, environment, EnvironmentText::Latex);
    if (close == npos || close > stream.End())
        return false;
    if ((environment == "figure" || environment == "figure*" || environment == "center") &&
        ReadFigure(at, environment, stream, close))
        return true;
    // A package's environment that holds text takes an option at most; one the document wraps its content in with
    // nothing that changes its meaning takes none. Their ends are raw fields too.
    const bool package = !arguments;
    if (package && m_names.IsTransparentEnvironment(environment)) {
        arguments = "";
    } else if (package) {
        if (m_names.IsDocumentWord(environment) ||
            (!text_environments::HoldsText(environment,
                                           m_source.substr(afterName, close - afterName - environment.size() - 6)) &&
             !DeclaredAsTheorem(environment, at)))
            return false;
        arguments = "o";
    }
    for (const char argument : *arguments) {
        std::string_view unused;
        if (argument == 'o')
            stream.Option(unused);
        else if (!stream.Group(unused))
            return false;
    }
    if (stream.Position() > close)
        return false;
    m_paragraph.Raw(m_source.substr(at, stream.Position() - at));
    if (package)
        m_packageEnvironments.emplace_back(environment);
    return true;
}

bool CLatexBodyReader::DeclaredAsTheorem(std::string_view environment, size_t at) const {
    return std::any_of(m_bodyTheorems.begin(), m_bodyTheorems.end(), [&](const auto& declared) {
        return declared.first < at && declared.second == environment;
    });
}

void CLatexBodyReader::FindBodyTheorems() {
    m_bodyTheorems.clear();
    const std::string_view body = m_source.substr(0, m_bodyEnd);
    for (size_t at = body.find("\\newtheorem", m_bodyBegin); at != npos; at = body.find("\\newtheorem", at + 1)) {
        size_t name = at + std::strlen("\\newtheorem");
        name += name < body.size() && body[name] == '*' ? 1 : 0;
        const size_t close = name < body.size() && body[name] == '{' ? body.find('}', name) : npos;
        if (close != npos && !InComment(m_source, at))
            m_bodyTheorems.emplace_back(at, body.substr(name + 1, close - name - 1));
    }
}

bool CLatexBodyReader::ReadVerbatim(size_t at, std::string_view environment, CLatexStream& stream) {
    const size_t afterName = stream.Position();
    const size_t close = EnvironmentEnd(m_source, afterName, environment, EnvironmentText::Verbatim);
    if (close == npos || close > stream.End())
        return false;
    EndParagraph();
    const std::string_view content =
        m_source.substr(afterName, close - afterName - environment.size() - std::strlen("\\end{}"));
    const std::string body = "\\VERBATIM{" + (content.empty() ? std::string() : std::to_string(content.size())) +
                             "}{" + std::string(content) + "}";
    const std::string header = RecordHeader(std::string(environment), EnvironmentNames());
    if (header.size() + body.size() <= m_limit) {
        AddRecord(header + body, m_source.substr(at, close - at));
    } else {
        m_paragraph.Raw(m_source.substr(at, close - at));
        EndParagraph();
    }
    stream.Seek(close);
    return true;
}

bool CLatexBodyReader::ReadItem(size_t at, CLatexStream& stream) {
    if (m_frames.empty() || (m_frames.back().kind != TagKind::List && m_frames.back().kind != TagKind::Description))
        return false;
    EndParagraph();
    std::string_view label;
    m_leadin = stream.Option(label) ? Leadin(label, true) : Leadin({}, false);
    m_leadinSource = m_source.substr(at, stream.Position() - at);
    return true;
}

bool CLatexBodyReader::ReadHeading(size_t at, CLatexStream& stream) {
    const bool starred = stream.Star();
    std::string_view text;
    if (!stream.Group(text) || HasEmptyLine(text))
        return false;
    EndParagraph();
    CBodyBuilder title;
    const size_t textEnd = stream.IndexOf(text) + text.size();
    for (size_t i = stream.IndexOf(text); i < textEnd;)
        i = InlineElement(i, textEnd, title, false);
    // The labels right after it are the heading's: it is their target.
    for (;;) {
        const size_t headingEnd = stream.Position();
        const size_t label = BlanksEnd(m_source, headingEnd);
        if (label >= stream.End() || HoldsBlankLine(m_source, headingEnd, label))
            break;
        stream.Seek(label);
        if (!stream.Word("\\label") || ReadField(label, "label", stream, title) != Reading::Pieces) {
            stream.Seek(headingEnd);
            break;
        }
    }
    std::vector<CBodyPiece> pieces = title.Take();
    if (pieces.empty())
        pieces.push_back({"\\RAWTEX{}{}", {}, false, false});
    AddRecords(std::string(m_source.substr(at + 1, ControlSequenceEnd(m_source, at) - at - 1)) + (starred ? "*" : ""),
               std::move(pieces), m_source.substr(at, stream.Position() - at));
    return true;
}

void CLatexBodyReader::KeepWhole() {
    m_document.records.resize(m_bodyRecords);
    m_document.spans.resize(m_bodyRecords);
    m_document.pieces.resize(m_bodyRecords);
    m_document.front.resize(m_bodyFrontItems);
    m_frames.clear();
    m_closed.clear();
    m_packageEnvironments.clear();
    m_paragraph.Take();
    m_leadin.clear();
    m_leadinSource = {};
    // Without the blanks at its edges, which a save writes anew.
    const size_t first = BlanksEnd(m_source, m_bodyBegin);
    size_t last = m_bodyEnd;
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
    const size_t previous = first == 0 ? m_bodyBegin : m_document.spans.back().end;
    for (CPackedRecord& record : PackRecords(RecordHeader(tag, EnvironmentNames()), pieces, m_limit))
        AddRecord(std::move(record.text), record.source, record.pieces);
    if (!whole.empty()) {
        m_document.spans[first].begin = static_cast<size_t>(whole.data() - m_source.data());
        m_document.spans.back().end = m_document.spans[first].begin + whole.size();
    }
    // The blanks that indent the first record's line are its own, though its body drops them: a save that changes
    // its start writes them anew, as the blanks the new body begins with, and one that does not keeps them.
    if (first < m_document.spans.size())
        m_document.spans[first].begin = IndentedLineStart(m_source, m_document.spans[first].begin, previous);
}

void CLatexBodyReader::AddRecord(std::string record, std::string_view source,
                                 const std::vector<CPackedRecord::CPiece>& pieces) {
    const size_t previous = m_document.spans.empty() ? m_bodyBegin : m_document.spans.back().end;
    const auto spanOf = [this](std::string_view from, size_t at) {
        if (from.data() == nullptr)
            return CSourceSpan{at, at};
        const size_t begin = static_cast<size_t>(from.data() - m_source.data());
        return CSourceSpan{begin, begin + from.size()};
    };
    const CSourceSpan span = spanOf(source, previous);
    std::vector<CPieceSpan> spans;
    for (const CPackedRecord::CPiece& piece : pieces)
        spans.push_back({piece.markupEnd, spanOf(piece.source, spans.empty() ? span.begin : spans.back().source.end)});
    m_document.records.push_back(std::move(record));
    m_document.spans.push_back(span);
    m_document.pieces.push_back(std::move(spans));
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

