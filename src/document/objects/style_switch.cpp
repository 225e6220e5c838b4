/*
 * Reads and writes a math style switch as two brace groups, the style digit and the switch as it
 * was written. ReadLatex accepts only what it can store whole, and WriteLatex puts the same digit
 * and text back after the keyword, so a switch that was read goes out with its blanks unchanged.
 */
#include "document/objects/style_switch.h"

#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/markup_bytes.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <string_view>

namespace {

// Whether the text is one control word of letters and the blanks after it, and nothing else.
bool IsControlWordWithBlanks(std::string_view text) {
    if (text.size() < 2 || text[0] != '\\' || !IsAsciiLetter(text[1]))
        return false;
    size_t at = 2;
    while (at < text.size() && IsAsciiLetter(text[at]))
        ++at;
    // The blanks must reach the end of the text: a word followed by two spaces passes, while a
    // digit or a second command after it fails.
    return SkipBlanks(text, at, Blanks::SPACING) == text.size();
}

} // namespace

std::unique_ptr<CDocObject> CStyleSwitch::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CStyleSwitch>(*this, paragraph);
}

uint16_t CStyleSwitch::ReadLatex(CParagraph*, uint16_t, CTextScanner& scanner) {
    // Works on a copy of the position, so that a refusal leaves the scanner and the members as
    // they were; both are set only after every check has passed.
    uint32_t position = scanner.GetPosition();
    CCharString style;
    CCharString written;
    const CResourceCatalog* keywords = scanner.GetKeywordCatalog();
    if (!TakeClosedGroupAfter(scanner.GetData(), scanner.GetLength(), position, Blanks::NONE, '{', keywords, style) ||
        !TakeClosedGroupAfter(scanner.GetData(), scanner.GetLength(), position, Blanks::NONE, '{', keywords, written))
        return READ_LIST_END;
    const std::string_view styleText(style.GetString(), static_cast<size_t>(style.GetLength()));
    const std::string_view writtenText(written.GetString(), static_cast<size_t>(written.GetLength()));
    if (styleText.size() != 1 ||
        (styleText[0] != '1' && styleText[0] != '3' && styleText[0] != '5' && styleText[0] != '7') ||
        !IsControlWordWithBlanks(writtenText))
        return READ_LIST_END;
    m_style = styleText[0] - '0';
    m_written = writtenText;
    scanner.SetPosition(position);
    return READ_OK;
}

int CStyleSwitch::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_MATHSTYLE);
    buffer.AppendByte('{');
    buffer.AppendByte(static_cast<unsigned char>('0' + m_style));
    buffer.Append("}{");
    buffer.Append(m_written.data(), static_cast<int>(m_written.size()));
    buffer.AppendByte('}');
    // The output now ends with a closing brace, so the marks for scripts or a control word just
    // before no longer hold.
    state.m_afterScripts = 0;
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}
