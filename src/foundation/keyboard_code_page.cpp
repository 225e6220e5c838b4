/*
 * Maps locale names to ANSI code pages, and code pages to font character sets and back, by
 * searching small tables. CKeyboardCodePage fixes the system's values at construction and keeps a
 * separate input pair, which SetFrom replaces. SetFromLocale looks up the language and then goes
 * through SetFrom, so both ways of setting the input share the same fallback to the system's code
 * page.
 */
#include "foundation/keyboard_code_page.h"

#include "foundation/code_pages.h"

#include <cctype>
#include <string>

namespace {

struct LanguageCodePage {
    const char* language; // with a territory ("zh_TW") or alone ("zh")
    int codePage;
};

// The languages whose ANSI code page is not windows-1252; a territory entry comes before its language's.
const LanguageCodePage kLanguages[] = {
    {"cs", 1250}, {"hu", 1250},   {"pl", 1250},   {"ro", 1250},   {"sk", 1250}, {"sl", 1250}, {"hr", 1250},
    {"sq", 1250}, {"bs", 1250},   {"ru", 1251},   {"uk", 1251},   {"be", 1251}, {"bg", 1251}, {"mk", 1251},
    {"sr", 1251}, {"kk", 1251},   {"ky", 1251},   {"tt", 1251},   {"mn", 1251}, {"el", 1253}, {"tr", 1254},
    {"az", 1254}, {"uz", 1254},   {"he", 1255},   {"iw", 1255},   {"yi", 1255}, {"ar", 1256}, {"fa", 1256},
    {"ur", 1256}, {"et", 1257},   {"lv", 1257},   {"lt", 1257},   {"vi", 1258}, {"th", 874},  {"ja", 932},
    {"ko", 949},  {"zh_TW", 950}, {"zh_HK", 950}, {"zh_MO", 950}, {"zh", 936},
};

// Languages with an ANSI code page of their own that is windows-1252 (the rest have none).
const char* const kWesternLanguages[] = {"af", "br", "ca", "co", "cy", "da", "de", "en", "es", "eu", "fi",
                                         "fo", "fr", "fy", "ga", "gd", "gl", "id", "is", "it", "lb", "ms",
                                         "nb", "nl", "nn", "no", "oc", "pt", "rm", "sv", "sw", "wa"};

struct CharsetCodePage {
    int charset;
    int codePage;
};

// Each character set and each code page occurs once, so the two lookups are inverses of each
// other. Character set 1 (CHARSET_DEFAULT) has no entry and gives -1.
const CharsetCodePage kCharsets[] = {
    {0, 1252},   {128, 932},  {129, 949},  {134, 936},  {136, 950},  {161, 1253}, {162, 1254},
    {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
};

// "el_GR.UTF-8@euro" -> "el" and "GR".
void SplitLocale(const char* locale, std::string& language, std::string& territory) {
    // Both parts stop at the first character that is not a letter, which drops an encoding or
    // modifier. The case is normalised to that of the table, so "ZH-tw" gives "zh" and "TW". The
    // casts are needed because the character functions are undefined for negative char values.
    const char* p = locale;
    while (*p && std::isalpha(static_cast<unsigned char>(*p)))
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(*p++)));
    if (*p == '_' || *p == '-') {
        ++p;
        while (*p && std::isalpha(static_cast<unsigned char>(*p)))
            territory += static_cast<char>(std::toupper(static_cast<unsigned char>(*p++)));
    }
}

} // namespace

int AnsiCodePageOfLanguage(const char* locale) {
    if (!locale)
        return 0;
    std::string language, territory;
    SplitLocale(locale, language, territory);
    // Without a territory this is "zh_", which matches no entry, and the comparison with the
    // language alone decides. "zh_TW" meets its own entry (950) before "zh", while "zh_CN" has
    // none and falls through to "zh" (936).
    const std::string full = language + "_" + territory;
    for (const LanguageCodePage& entry : kLanguages) {
        if (full == entry.language || language == entry.language)
            return entry.codePage;
    }
    for (const char* western : kWesternLanguages) {
        if (language == western)
            return 1252;
    }
    return 0;
}

int CharsetOfCodePage(int codePage) {
    for (const CharsetCodePage& entry : kCharsets) {
        if (entry.codePage == codePage)
            return entry.charset;
    }
    // Zero is a valid character set (that of 1252), so a failed search needs a negative result.
    return -1;
}

int CodePageOfCharset(int charset) {
    for (const CharsetCodePage& entry : kCharsets) {
        if (entry.charset == charset)
            return entry.codePage;
    }
    return -1;
}

bool IsDoubleByteCodePage(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// Members are initialised in the order of their declaration, the character set before the code
// page, so the character set cannot be derived from m_systemCodePage here. It is -1 when the ANSI
// code page is not in the table.
CKeyboardCodePage::CKeyboardCodePage()
    : m_systemCharset(CharsetOfCodePage(GetAnsiCodePage())), m_systemCodePage(GetAnsiCodePage()),
      m_doubleByteSystem(IsDoubleByteCodePage(GetAnsiCodePage())) {}

bool CKeyboardCodePage::SetFrom(int value, int mode) {
    if (mode == FROM_CODE_PAGE) {
        // An unknown code page is replaced by the system's before the character set is looked up,
        // so the result tells whether the code page finally used has a character set.
        m_inputCodePage = CharsetOfCodePage(value) < 0 ? m_systemCodePage : value;
        m_inputCharset = CharsetOfCodePage(m_inputCodePage);
        return m_inputCharset >= 0;
    }
    // An unknown character set is kept as given, and only its code page falls back to the
    // system's.
    m_inputCharset = value;
    const int codePage = CodePageOfCharset(value);
    m_inputCodePage = codePage < 0 ? m_systemCodePage : codePage;
    return codePage >= 0;
}

bool CKeyboardCodePage::SetFromLocale(const char* locale) {
    const int codePage = AnsiCodePageOfLanguage(locale);
    // The result of SetFrom is not passed on: it can be true for the system's code page even
    // though the language had none.
    SetFrom(codePage ? codePage : m_systemCodePage, FROM_CODE_PAGE);
    return codePage != 0;
}

void CKeyboardCodePage::GetInput(int& charset, int& codePage) const {
    charset = m_inputCharset;
    codePage = m_inputCodePage;
}

void CKeyboardCodePage::GetCharsets(int& systemCharset, int& inputCharset) const {
    systemCharset = m_systemCharset;
    inputCharset = m_inputCharset;
}
