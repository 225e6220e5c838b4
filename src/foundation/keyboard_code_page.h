#pragma once

// The code pages of typed text: the input code page follows the language of the keyboard (or input method) in use,
// the system's is the ANSI code page. Character sets are the platform's font character-set numbers.
class CKeyboardCodePage {
public:
    // Character sets of the code pages.
    enum : int { CHARSET_ANSI = 0, CHARSET_DEFAULT = 1 };
    // Mode of SetFrom: the value is a code page; any other mode means a character set.
    enum : int { FROM_CODE_PAGE = 1 };

    // The system fields from the ANSI code page; the input fields -1 until known.
    CKeyboardCodePage();

    // Takes a code page (the ANSI one when it is not known) or a character set (its ANSI code page) as the input
    // code page and finds the other value; true when it was found.
    bool SetFrom(int value, int mode);
    // The input code page of a locale name ("el_GR", "ja", "zh_TW.UTF-8"): its language's ANSI code page, the
    // system's when the language has none; true when the language had one.
    bool SetFromLocale(const char* locale);

    void GetInput(int& charset, int& codePage) const;
    void GetCharsets(int& systemCharset, int& inputCharset) const;
    // The input code page, the system's while it is not known.
    int GetInputCodePage() const { return m_inputCodePage < 0 ? m_systemCodePage : m_inputCodePage; }
    int GetSystemCodePage() const { return m_systemCodePage; }
    int GetSystemCharset() const { return m_systemCharset; }
    bool IsDoubleByteSystem() const { return m_doubleByteSystem; }

private:
    int m_inputCharset = -1;
    int m_inputCodePage = -1;
    int m_systemCharset;
    int m_systemCodePage;
    bool m_doubleByteSystem;
};

// The ANSI code page of a language (an ISO 639 code, with an optional territory after "_" or "-"); 0 when it has
// none.
int AnsiCodePageOfLanguage(const char* locale);
// The character set of an ANSI code page and the code page of a character set; -1 when unknown.
int CharsetOfCodePage(int codePage);
int CodePageOfCharset(int charset);
// Whether a code page is one of the double-byte ANSI code pages (932, 936, 949, 950).
bool IsDoubleByteCodePage(int codePage);
