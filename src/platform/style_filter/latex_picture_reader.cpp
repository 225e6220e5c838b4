// Pictures of the body: "\\includegraphics" as an in-line picture frame, a figure of one picture as a floating one
// with its caption and label, and a centred picture alone as a displayed one.

#include "latex_body_reader.h"
#include "latex_source.h"
#include "math_names.h"

#include <optional>
#include <string>
#include <string_view>

using namespace latex_source;

namespace {

// A caption's text as the frame writes it: each line break, with the blanks around it, one blank, as TeX reads it.
std::string OneLine(std::string_view text) {
    std::string line;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\n') {
            line += text[at];
            continue;
        }
        while (!line.empty() && IsBlank(line.back()))
            line.pop_back();
        at = BlanksEnd(text, at + 1) - 1;
        line += ' ';
    }
    return line;
}

} // namespace

bool CLatexBodyReader::PictureArguments(CLatexStream& stream, std::string_view& options, std::string_view& file) {
    if (m_names.IsDocumentWord("includegraphics") || stream.Star())
        return false;
    stream.SkipBlanks();
    if (stream.Peek() == '[' && !stream.Option(options))
        return false;
    stream.SkipBlanks();
    // The old form's bounding box ("[llx,lly][urx,ury]") is no size a frame keeps.
    return stream.Peek() != '[' && stream.Group(file);
}

std::optional<std::string> CLatexBodyReader::PictureFrame(CLatexStream& stream,
                                                          const picture_frames::CFrameParts& parts) {
    std::string_view options, file;
    if (!PictureArguments(stream, options, file))
        return std::nullopt;
    return picture_frames::FrameMarkup(options, file, m_pictureFolders, parts);
}

CLatexBodyReader::Reading CLatexBodyReader::ReadPicture(size_t at, std::string_view, CLatexStream& stream,
                                                        CBodyBuilder& builder) {
    // The letters the objects write for an in-line frame: the float positions they default to stay with it.
    const std::optional<std::string> markup = PictureFrame(stream, {"itbpF", {}, {}});
    if (!markup)
        return Reading::General;
    builder.Markup(*markup, m_source.substr(at, stream.Position() - at));
    return Reading::Pieces;
}

bool CLatexBodyReader::ReadFigure(size_t at, std::string_view environment, CLatexStream& stream, size_t close) {
    const bool centred = environment == "center";
    CLatexStream figure = stream;
    std::string_view positions;
    if (!centred && figure.Peek() == '[' && !figure.Option(positions))
        return false;
    const size_t contentEnd = close - environment.size() - 6;
    CLatexStream content(m_source, figure.Position(), contentEnd);
    std::optional<size_t> picture;
    std::string caption, label;
    bool captionAbove = false;
    while (!content.AtEnd()) {
        const CLatexToken token = content.Next();
        if (token.kind == CLatexToken::Kind::Blanks)
            continue;
        if (token.kind != CLatexToken::Kind::Command || m_names.IsDocumentWord(token.name))
            return false;
        if (token.name == "centering")
            continue;
        if (token.name == "includegraphics" && !picture) {
            picture = token.end;
            content.Arguments();
            continue;
        }
        // "\\centerline{\\includegraphics...}" centres its picture as "\\centering" does: the group holds the
        // picture alone.
        if (token.name == "centerline" && !picture) {
            std::string_view line, options, file;
            content.SkipBlanks();
            if (!content.Group(line))
                return false;
            CLatexStream inner(m_source, content.IndexOf(line), content.IndexOf(line) + line.size());
            inner.SkipBlanks();
            if (!inner.Word("\\includegraphics"))
                return false;
            picture = inner.Position();
            if (!PictureArguments(inner, options, file))
                return false;
            inner.SkipBlanks();
            if (!inner.AtEnd())
                return false;
            continue;
        }
        std::string_view group, shortForm;
        if (token.name == "caption" && caption.empty() && !centred) {
            if (content.Peek() == '[' && !content.Option(shortForm))
                return false;
            // A caption the objects hold as written: the program's frame command, which a save writes, reads its
            // caption back as it stands.
            std::string text, shortText;
            if (!content.Group(group) || !FieldText(group, text) || text.empty() || text != OneLine(group) ||
                (!shortForm.empty() && (!FieldText(shortForm, shortText) || shortText != OneLine(shortForm))))
                return false;
            captionAbove = !picture;
            caption = (captionAbove ? "\\Qct" : "\\Qcb") + (shortText.empty() ? "" : "[" + shortText + "]") + "{" +
                      text + "}";
            continue;
        }
        // A label names the caption before it, as LaTeX numbers the figure only there.
        if (token.name == "label" && label.empty() && !caption.empty() && content.Group(group) && !group.empty() &&
            group.find_first_of("{}\\%#") == npos) {
            label = (captionAbove ? "\\Qlt{" : "\\Qlb{") + std::string(group) + "}";
            continue;
        }
        return false;
    }
    // A displayed frame keeps the float positions the objects default to, as an in-line one does.
    const std::optional<std::string> letters =
        centred ? std::optional<std::string>("dtbpF")
                : picture_frames::FigureLetters(positions, environment.back() == '*', captionAbove, !caption.empty());
    if (!picture || !letters)
        return false;
    CLatexStream arguments(m_source, *picture, contentEnd);
    const std::optional<std::string> markup = PictureFrame(arguments, {*letters, caption, label});
    if (!markup)
        return false;
    m_paragraph.Markup(*markup, m_source.substr(at, close - at));
    stream.Seek(close);
    return true;
}
