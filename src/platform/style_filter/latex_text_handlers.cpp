// The constructs of running text that the objects hold otherwise than as they are written: characters beyond ASCII,
// accented letters, control spaces and links.

#include "latex_body_reader.h"
#include "latex_source.h"
#include "source_characters.h"
#include "text_links.h"

#include "foundation/accented_letters.h"

using namespace latex_source;

size_t CLatexBodyReader::Character(size_t at, size_t end, CBodyBuilder& builder) {
    char32_t code = 0;
    size_t next = 0;
    if (!source_characters::Decode(m_source, at, m_names.Encoding(), code, next) || next > end)
        return npos;
    std::string markup = source_characters::Markup(code, false);
    if (markup.empty())
        return npos;
    builder.Markup(std::move(markup), m_source.substr(at, next - at));
    return next;
}

// An accent command over a letter ("\\\"o", "\\'{e}", "\\c{c}", "\\'{\\i}") as the accented character, when the file's
// encoding can write it back (a file of ASCII alone writes it as the accent command again).
// The letter comes braced alone, or after a control symbol's blanks (a one-letter control word unbraced is as often a
// name of the document's code); a dotless i braced, or before what ends its name, as TeX would pass over blanks after
// it that the reading would keep.
CLatexBodyReader::Reading CLatexBodyReader::ReadTextAccent(size_t at, std::string_view name, CLatexStream& stream,
                                                           CBodyBuilder& builder) {
    if (m_names.IsDocumentWord(name))
        return Reading::General;
    const size_t end = stream.End();
    size_t i = stream.Position();
    while (i < end && (m_source[i] == ' ' || m_source[i] == '\t'))
        ++i;
    const bool braced = i < end && m_source[i] == '{';
    if (!braced && IsLetter(name[0]))
        return Reading::General;
    i += braced ? 1 : 0;
    char letter = 0;
    if (m_source.compare(i, 2, "\\i") == 0 &&
        (i + 2 == end || (!IsLetter(m_source[i + 2]) && !IsBlank(m_source[i + 2])))) {
        letter = 'i';
        i += 2;
    } else if (i < end && IsLetter(m_source[i])) {
        letter = m_source[i++];
    }
    if (braced && (i >= end || m_source[i++] != '}'))
        return Reading::General;
    const char32_t code = letter ? ComposeAccentedLetter(letter, AccentMark(name[0])) : 0;
    std::string markup = source_characters::Markup(code, false);
    std::string written;
    if (markup.empty() || !source_characters::Encode(code, m_names.Encoding(), written))
        return Reading::General;
    builder.Markup(std::move(markup), m_source.substr(at, i - at));
    stream.Seek(i);
    return Reading::Pieces;
}

// A paragraph's end has no form in a link's face, nor the "\\verb" that LaTeX takes in no argument. Nor does a line
// break: the program cuts front matter into lines at each one, the face too.
bool CLatexBodyReader::ReadFace(CLatexStream& stream, std::string& markup) {
    std::string_view argument;
    if (!stream.Group(argument) || HasEmptyLine(argument) || argument.find("\\verb") != std::string_view::npos)
        return false;
    const size_t from = stream.IndexOf(argument);
    markup = InlineBody(from, from + argument.size());
    return !markup.empty() && markup.find("\\\\") == std::string::npos;
}

// TeX passes over the blanks after a control space, as after a control word; a blank line still ends the paragraph.
CLatexBodyReader::Reading CLatexBodyReader::ReadControlSpace(size_t at, std::string_view, CLatexStream& stream,
                                                             CBodyBuilder& builder) {
    const size_t nameEnd = stream.Position();
    stream.SkipBlanks();
    if (HoldsBlankLine(m_source, nameEnd, stream.Position()))
        stream.Seek(nameEnd);
    builder.Markup("\\ ", m_source.substr(at, stream.Position() - at));
    return Reading::Pieces;
}

// "\\href", "\\url" and "\\footnote" as the objects' links, unless the document defines them for itself.
CLatexBodyReader::Reading CLatexBodyReader::ReadLink(size_t at, std::string_view name, CLatexStream& stream,
                                                     CBodyBuilder& builder) {
    if (m_names.IsDocumentWord(name))
        return Reading::General;
    std::string face, second;
    std::string_view target;
    if (name == "footnote") {
        if (!ReadFace(stream, face))
            return Reading::General;
        second = text_links::kFootnote;
    } else {
        if (!stream.Group(target) || !text_links::IsPlainAddress(target))
            return Reading::General;
        if (name == "url") {
            face = text_links::AddressFace(target);
            second = text_links::kUrl;
        } else if (!ReadFace(stream, face)) {
            return Reading::General;
        }
    }
    builder.Markup("\\LINK{" + face + "}{" + second + "}{}{" + std::string(target) + "}",
                   m_source.substr(at, stream.Position() - at));
    return Reading::Pieces;
}
