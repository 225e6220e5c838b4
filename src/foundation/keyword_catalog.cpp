/*
 * Wraps the catalogue lookups so that each accepts a null catalogue, and adds the rules for
 * character classes. Names and ids are translated by the catalogue itself. GetCharClass asks the
 * catalogue first, falls back to fixed ranges, and derives the math class from the class it found.
 */
#include "foundation/keyword_catalog.h"

#include "foundation/app_services.h"
#include "foundation/resource_catalog.h"

namespace {

// The character ranges that count as ideographic when the catalogue has no class for a character.
bool IsInIdeographicRange(unsigned c) {
    // 0xD800 to 0xDFFF are the UTF-16 surrogates, so either half of a pair counts as ideographic.
    static const struct {
        unsigned first, last;
    } ranges[] = {{0x2000, 0x2FFF}, {0x3000, 0x33FF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xD800, 0xDFFF},
                  {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFE50, 0xFE6F}, {0xFF00, 0xFFEF}};
    for (const auto& range : ranges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

} // namespace

const CResourceCatalog* KeywordCatalogOf(CAppServices* app) {
    return app ? app->GetKeywordCatalog() : nullptr;
}

int KeywordIdToString(const CResourceCatalog* catalog, unsigned id, CCharString& text) {
    text.Empty();
    if (!catalog)
        return 0;
    return catalog->NameFromKey(id, text);
}

int KeywordIdToText(const CResourceCatalog* catalog, unsigned id, char* buffer, int size) {
    // Emptied before the catalogue is checked, so that the caller has a terminated string without
    // a catalogue too.
    if (buffer && size > 0)
        buffer[0] = 0;
    if (!catalog)
        return 0;
    return catalog->NameFromKeyBuf(id, buffer, size);
}

unsigned KeywordTextToId(const CResourceCatalog* catalog, const char* text, int length, int& charClass) {
    if (!catalog)
        return 0;
    unsigned char value = 0;
    const unsigned id = catalog->KeyFromName(text, length, &value);
    if (id == 0)
        return 0;
    // The bounds are 0x2000 and 0x2FFF: id 8704 (0x2200) with value 0 gets class 13, but with
    // value 3 it keeps 3.
    charClass = value == 0 && id >= 8192 && id <= 12287 ? static_cast<int>(CHAR_CLASS_IDEOGRAPHIC) : value;
    return id;
}

unsigned KeywordLookup(const CResourceCatalog* catalog, const char* text, int length) {
    return catalog ? catalog->KeyFromName(text, length) : 0;
}

void GetCharClass(const CResourceCatalog* catalog, unsigned c, int& mathClass, int& charClass) {
    // A negative value stands for no entry. An entry of class 0 is kept as it is and does not
    // reach the ranges. Without a catalogue, 0x4E00 gives class 13 and math class 8, and 'a' gives
    // 0 for both.
    const int value = catalog ? catalog->NamedValueFromKey(c) : -1;
    if (value >= 0)
        charClass = value;
    else
        charClass = IsInIdeographicRange(c) ? int{CHAR_CLASS_IDEOGRAPHIC} : int{CHAR_CLASS_WORD};
    mathClass = MathClassOfCharClass(charClass);
}

int MathClassOfCharClass(int charClass) {
    if (charClass >= CHAR_CLASS_LARGE_OPERATOR && charClass <= CHAR_CLASS_PUNCTUATION)
        return charClass;
    return charClass == CHAR_CLASS_IDEOGRAPHIC ? 8 : 0;
}
