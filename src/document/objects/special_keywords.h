#pragma once

// Whether the text after a "\special" names an engine plot: keyword 63254, keyword 63255, then (past a comma or
// semicolon) keyword 63256 and a double-quoted word that is keyword 63257; the first keyword is looked for at each of
// the first 100 characters. Keyword texts come from the keyword catalogue.
bool MatchSpecialKeywords(const char* text, int length);
