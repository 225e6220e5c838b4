#pragma once

class CTextScanner;

// The delimiter glyph written after a fence keyword: one delimiter character, bare or in braces. 0 when no delimiter
// follows; the token that is not one stays untaken (an opening brace before it stays taken).
unsigned ReadDelimiterGlyph(CTextScanner& scanner);
