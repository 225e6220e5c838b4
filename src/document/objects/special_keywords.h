#pragma once

class CResourceCatalog;

// Whether the text after a "\special" names an engine plot: KEYWORD_LANGUAGE, KEYWORD_LUMETRA, then (past a
// comma or semicolon) KEYWORD_TYPE and a double-quoted word that is KEYWORD_MAPLEPLOT; the first keyword is looked
// for at each of the first 100 characters. Keyword texts come from the keyword catalogue (none matches without it).
bool MatchSpecialKeywords(const CResourceCatalog* keywords, const char* text, int length);
