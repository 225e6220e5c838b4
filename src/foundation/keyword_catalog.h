#pragma once

#include "foundation/char_string.h"
#include "foundation/resource_catalog.h"

// The keyword catalogue (catalogue resource 13000): control-word names to keyword ids (63000-63258) or character
// codes, each with a class. Start-up loads it; without it every lookup finds nothing and character classes come from
// the fixed ranges below.

enum : unsigned { KEYWORD_CATALOG_ID = 13000 };

// Catalogue classes of characters.
enum : int {
    CHAR_CLASS_WORD = 0,
    CHAR_CLASS_LARGE_OPERATOR = 1,
    CHAR_CLASS_BINARY = 2,
    CHAR_CLASS_RELATION = 3,
    CHAR_CLASS_OPENING = 4,
    CHAR_CLASS_CLOSING = 5,
    CHAR_CLASS_PUNCTUATION = 6,
    CHAR_CLASS_MARK = 10,
    CHAR_CLASS_IDEOGRAPHIC = 13,
    CHAR_CLASS_SPACE = 15,
};

// Catalogue classes of keywords that decide the scanner's token kind.
enum : int {
    KEYWORD_CLASS_ACCENT = 10,
    // Keywords and characters the scanner drops.
    KEYWORD_CLASS_IGNORED = 16,
};

class CAppServices;

// The lookups below take the catalogue from their caller; a null catalogue finds nothing. The application owns it and
// its source and hands it on.
// The application's catalogue; null without an application or while it is not loaded.
const CResourceCatalog* KeywordCatalogOf(CAppServices* app);

// The name of a keyword id or character code; its length, 0 when it has none.
int KeywordIdToString(const CResourceCatalog* catalog, unsigned id, CCharString& text);
// The same into a buffer of `size` bytes (at most size - 1 name bytes, terminated).
int KeywordIdToText(const CResourceCatalog* catalog, unsigned id, char* buffer, int size);
// The id of a name and its class: the catalogue's value, except that an id from 8192 to 12287 with class 0 counts
// as class 13. 0 when the name is unknown (the class is then untouched).
unsigned KeywordTextToId(const CResourceCatalog* catalog, const char* text, int length, int& charClass);
// The id of a name, without its class; 0 when unknown.
unsigned KeywordLookup(const CResourceCatalog* catalog, const char* text, int length);
// The catalogue class of a character code (without an entry: 13 for the ideographic and compatibility ranges, else
// 0) and the math class it gives (MathClassOfCharClass).
void GetCharClass(const CResourceCatalog* catalog, unsigned c, int& mathClass, int& charClass);
// Math classes of catalogue classes: 1 to 6 are themselves, 13 gives 8, every other class 0.
int MathClassOfCharClass(int charClass);
// Whether the character's catalogue class is 10 (a combining mark). Asked for every unit of every text read, so it
// is inline. Only the catalogue gives class 10; the fallback ranges never do.
inline bool IsCharOfClass10(const CResourceCatalog* catalog, unsigned c) {
    return catalog && catalog->NamedValueFromKey(c) == CHAR_CLASS_MARK;
}
