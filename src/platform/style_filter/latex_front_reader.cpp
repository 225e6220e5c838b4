// Front matter in the body: the title commands and the abstract that opens it.

#include "front_matter.h"
#include "latex_body_reader.h"
#include "latex_source.h"

#include <algorithm>
#include <cstring>

using namespace latex_source;

namespace {

// Whether the text holds a "\\verb" outside comments. LaTeX takes none in a command's argument, and where it ends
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

bool CLatexBodyReader::ReadAbstract(size_t at, CLatexStream& stream) {
    // In a file without a document environment, a save puts the abstract into one: an "\\end{document}" after it
    // would then end the body. The abstract stays an environment of the body there.
    const bool wrappable = m_document.bodyBegin > 0 || m_source.find("\\end{document}", at) == npos;
    // After a first paragraph that the title ends, the abstract ends that paragraph, as it is written back.
    const bool endsParagraph = !OpensBody(at) && TitleEndsFirstParagraph(at);
    if (!wrappable || (!OpensBody(at) && !endsParagraph))
        return false;
    const size_t afterName = stream.Position();
    const size_t close = EnvironmentEnd(m_source, afterName, "abstract", EnvironmentText::Latex);
    // An abstract that is not closed holds the rest of the body, as it does for LaTeX; written back, it is closed and
    // still opens the body.
    const bool closed = close != npos && close <= stream.End();
    // An abstract before the "\\maketitle" would come back after it, as it would after a first paragraph that the
    // title ends.
    if (closed && TitleInParagraphAt(BlanksEnd(m_source, close), stream.End()))
        return false;
    const size_t contentEnd = closed ? close - std::strlen("\\end{abstract}") : stream.End();
    // Around another abstract it stays an environment of the body, where the two nest as they were read: written
    // back closed, one left open would close at the other's end.
    bool faithful = m_source.substr(afterName, contentEnd - afterName).find("\\begin{abstract}") == npos;
    std::string text = AbstractText(BlanksEnd(m_source, afterName), contentEnd, faithful);
    if (!faithful)
        return false;
    // The title that stands before it at the body's start ends its paragraph too: written back, the abstract goes
    // after a first paragraph that ends in the title, and anything after the abstract opens a paragraph of its own.
    if (endsParagraph || !m_paragraph.IsEmpty())
        EndParagraph();
    AddFront(FRONT_ABSTRACT, "Abstract", std::move(text));
    stream.Seek(closed ? close : stream.End());
    return true;
}

std::string CLatexBodyReader::AbstractText(size_t from, size_t contentEnd, bool& faithful) {
    std::string text;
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
    return text;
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
           (last == m_bodyBegin + title.size() || m_source[last - title.size() - 1] != '\\') &&
           !InComment(m_source, last - title.size());
}

bool CLatexBodyReader::TitleInParagraphAt(size_t at, size_t end) const {
    size_t paragraphEnd = end;
    for (size_t line = m_source.find('\n', at); line < end; line = m_source.find('\n', line + 1)) {
        if (HoldsBlankLine(m_source, line, BlanksEnd(m_source, line))) {
            paragraphEnd = line;
            break;
        }
    }
    for (size_t title = m_source.find("\\maketitle", at); title < paragraphEnd;
         title = m_source.find("\\maketitle", title + 1)) {
        if (StartsControlWord(m_source, title, "\\maketitle"))
            return true;
    }
    return false;
}
