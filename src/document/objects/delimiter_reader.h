#pragma once

class CTextScanner;

// The delimiter glyph written after a fence keyword: one delimiter character, bare or in braces. 0 when no delimiter
// follows; what is not one stays unread (an opening brace before it too).
unsigned ReadDelimiterGlyph(CTextScanner& scanner);
