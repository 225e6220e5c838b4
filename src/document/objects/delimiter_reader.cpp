#include "document/objects/delimiter_reader.h"

#include "foundation/delimiter_glyphs.h"
#include "foundation/text_scanner.h"

unsigned ReadDelimiterGlyph(CTextScanner& scanner) {
    CTextToken& token = scanner.Token();
    uint16_t kind = scanner.NextToken();
    const bool braced = kind == TOKEN_GROUP_OPEN;
    if (braced) {
        token.m_consumed = 1;
        kind = scanner.NextToken();
    }
    const unsigned glyph = kind == TOKEN_CHAR ? DelimiterGlyphOfChar(token.m_units[0]) : 0;
    if (glyph == 0)
        return 0;
    token.m_consumed = 1;
    if (braced) {
        scanner.NextToken();
        token.m_consumed = 1;
    }
    return glyph;
}
