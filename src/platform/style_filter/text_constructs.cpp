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
    const std::string_view encoding = m_document.encoding;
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

size_t CLatexBodyReader::FaceGroup(size_t at, size_t end, std::string& markup) {
    if (at >= end || m_source[at] != '{')
        return npos;
    const size_t close = GroupEnd(m_source, at);
    // A paragraph's end has no form in a link's face, nor the "\\verb" that LaTeX takes in no argument.
    if (close == npos || close > end || HasEmptyLine(m_source.substr(at, close - at)) ||
        m_source.substr(at, close - at).find("\\verb") != npos)
        return npos;
    markup = InlineBody(at + 1, close - 1);
    return markup.empty() ? npos : close;
}

size_t CLatexBodyReader::TextConstruct(size_t at, size_t nameEnd, size_t end, std::string_view name,
                                       CBodyBuilder& builder) {
    if (name == " " || name == "\t" || name == "\n") {
        // TeX passes over the blanks after a control space, as after a control word; a blank line still ends the
        // paragraph.
        const size_t blanks = std::min(BlanksEnd(m_source, nameEnd), end);
        const size_t next = HoldsBlankLine(m_source, nameEnd, blanks) ? nameEnd : blanks;
        builder.Markup("\\ ", m_source.substr(at, next - at));
        return next;
    }
    const bool link = name == "url" || name == "href" || name == "footnote";
    if (!link || m_names.IsDefined(name) || nameEnd >= end || m_source[nameEnd] != '{')
        return npos;
    std::string face, second, target;
    size_t next = npos;
    if (name == "footnote") {
        next = FaceGroup(nameEnd, end, face);
        second = text_links::kFootnote;
    } else {
        const size_t close = GroupEnd(m_source, nameEnd);
        if (close == npos || close > end)
            return npos;
        target = m_source.substr(nameEnd + 1, close - nameEnd - 2);
        if (!text_links::IsPlainAddress(target))
            return npos;
        if (name == "url") {
            face = text_links::AddressFace(target);
            second = text_links::kUrl;
            next = close;
        } else {
            next = FaceGroup(close, end, face);
        }
    }
    if (next == npos)
        return npos;
    builder.Markup("\\LINK{" + face + "}{" + second + "}{}{" + target + "}", m_source.substr(at, next - at));
    return next;
}
