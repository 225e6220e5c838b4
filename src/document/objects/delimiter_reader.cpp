/*
 * Reads one delimiter, bare or in braces, from the scanner and answers its glyph, or 0 with the
 * text left for the caller to read again.
 */
#include "document/objects/delimiter_reader.h"

#include "foundation/delimiter_glyphs.h"
#include "foundation/text_scanner.h"

unsigned ReadDelimiterGlyph(CTextScanner& scanner) {
    CTextToken& token = scanner.Token();
    uint16_t kind = scanner.NextToken();
    const uint32_t before = scanner.GetUnreadPosition();
    const bool braced = kind == TOKEN_GROUP_OPEN;
    if (braced) {
        token.m_consumed = 1;
        kind = scanner.NextToken();
    }
    const unsigned glyph = kind == TOKEN_CHAR ? DelimiterGlyphOfChar(token.m_units[0]) : 0;
    if (glyph == 0) {
        // A brace without a delimiter in it is read again as the group it opens.
        if (braced) {
            scanner.SetPosition(before);
            // The current token is the one after the brace; marking it consumed makes the next
            // read start from `before` instead.
            token.m_consumed = 1;
        }
        return 0;
    }
    token.m_consumed = 1;
    if (braced) {
        scanner.NextToken();
        token.m_consumed = 1;
    }
    return glyph;
}
