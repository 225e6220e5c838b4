// The constructs of running text that the objects hold otherwise than as they are written: characters beyond ASCII,
// control spaces and links.

#include "latex_body_reader.h"
#include "latex_source.h"
#include "source_characters.h"
#include "text_links.h"

#include <cstring>

using namespace latex_source;

namespace {

// The ASCII ligature that the objects write for a dash or a typographic quote; null for other characters.
const char* LigatureOf(char32_t code) {
    switch (code) {
    case 8211:
        return "--";
    case 8212:
        return "---";
    case 8216:
        return "`";
    case 8217:
        return "'";
    case 8220:
        return "``";
    case 8221:
        return "''";
    default:
        return nullptr;
    }
}

// Whether the bytes would join a ligature written next to them: the characters of ligatures, and the dashes and
// quotes that are written as ligatures.
bool JoinsLigature(std::string_view bytes, std::string_view encoding) {
    if (bytes.empty())
        return false;
    if (std::strchr("-'`!?", bytes[0]) && bytes[0] != '\0')
        return true;
    char32_t code = 0;
    size_t next = 0;
    return static_cast<unsigned char>(bytes[0]) >= 0x80 &&
           source_characters::Decode(bytes, 0, encoding, code, next) && LigatureOf(code);
}

} // namespace

size_t CLatexBodyReader::Character(size_t at, size_t end, CBodyBuilder& builder) {
    const std::string_view encoding = m_names.Encoding();
    char32_t code = 0;
    size_t next = 0;
    if (!source_characters::Decode(m_source, at, encoding, code, next) || next > end)
        return npos;
    std::string markup = source_characters::Markup(code, false);
    if (markup.empty()) {
        const char* ligature = LigatureOf(code);
        // Next to a character it would join, the ligature would read as another one. The character before starts
        // at its first byte that is no UTF-8 continuation byte.
        size_t before = at > 0 ? at - 1 : 0;
        while (before > 0 && at - before < 3 && (static_cast<unsigned char>(m_source[before]) & 0xC0) == 0x80)
            --before;
        if (!ligature || (at > 0 && JoinsLigature(m_source.substr(before, at - before), encoding)) ||
            JoinsLigature(m_source.substr(next, end - next), encoding))
            return npos;
        markup = ligature;
    }
    builder.Markup(std::move(markup), m_source.substr(at, next - at));
    return next;
}

// A paragraph's end has no form in a link's face, nor the "\\verb" that LaTeX takes in no argument.
bool CLatexBodyReader::ReadFace(CLatexStream& stream, std::string& markup) {
    std::string_view argument;
    if (!stream.Group(argument) || HasEmptyLine(argument) || argument.find("\\verb") != std::string_view::npos)
        return false;
    const size_t from = stream.IndexOf(argument);
    markup = InlineBody(from, from + argument.size());
    return !markup.empty();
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
    if (m_names.IsDefined(name))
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
