/*
 * Checks that SetFromInputLocale gives a CKeyboardCodePage the Windows code page and charset that
 * fit a locale's language, Greek giving 1253 and 161. The system code page it reports must stay
 * 1252 whatever the input language is.
 */
#include "foundation/keyboard_code_page.h"
#include "platform/code_pages/input_locale.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(InputLocale, TheInputCodePageFollowsTheInputMethodsLanguage) {
    struct Case {
        QLocale locale;
        int codePage;
        int charset;
    };
    const Case cases[] = {
        {QLocale(QLocale::Greek, QLocale::Greece), 1253, 161},
        {QLocale(QLocale::Japanese, QLocale::Japan), 932, 128},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), 950, 136},
        {QLocale(QLocale::Russian, QLocale::Russia), 1251, 204},
        {QLocale(QLocale::German, QLocale::Germany), 1252, 0},
        // A language without an ANSI code page of its own: the system's.
        {QLocale(QLocale::Hindi, QLocale::India), 1252, 0},
    };
    for (const Case& c : cases) {
        // Each row gets a new object, so no row can pass on values set by the row before.
        CKeyboardCodePage codePage;
        SetFromInputLocale(codePage, c.locale);
        int charset = 0, inputCodePage = 0;
        codePage.GetInput(charset, inputCodePage);
        EXPECT_EQ(inputCodePage, c.codePage) << c.locale.name().toStdString();
        EXPECT_EQ(charset, c.charset) << c.locale.name().toStdString();
        EXPECT_EQ(codePage.GetSystemCodePage(), 1252) << "the ANSI code page stays";
    }
}
