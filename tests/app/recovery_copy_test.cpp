/*
 * Checks where a recovery copy of a document is put and how a title is made into a single file
 * name for it.
 */
#include "app/recovery_copy.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(RecoveryCopyTest, TitleBecomesOneFileName) {
    struct Case {
        std::string title;
        std::string name;
    };
    const std::string e_acute = "\xC3\xA9";
    // Slashes and line breaks become underscores, and "." or ".." gets one in front because alone
    // it would name a folder. The limit counts bytes: with one byte left the two-byte character is
    // dropped, with two left it fits exactly.
    const Case cases[] = {
        {"Paper", "Paper"},
        {"a/b/../c", "a_b_.._c"},
        {"/etc/passwd", "_etc_passwd"},
        {".", "_."},
        {"..", "_.."},
        {"", "_"},
        {"line\nbreak", "line_break"},
        {std::string(250, 'x'), std::string(MAX_TITLE_FILE_NAME, 'x')},
        // A two-byte character across the limit goes whole.
        {std::string(MAX_TITLE_FILE_NAME - 1, 'x') + e_acute, std::string(MAX_TITLE_FILE_NAME - 1, 'x')},
        {std::string(MAX_TITLE_FILE_NAME - 2, 'x') + e_acute, std::string(MAX_TITLE_FILE_NAME - 2, 'x') + e_acute},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(FileNameFromTitle(CCharString(c.title.c_str())).GetString()), c.name) << c.title;
}

TEST(RecoveryCopyTest, CopyLiesBesideTheDocumentOrInTheFolder) {
    struct Case {
        const char* document;
        const char* title;
        const char* path;
    };
    // The title counts only when the document has no path. For "..", the file name is "_..", whose
    // last dot acts as an empty extension that .dmp replaces, giving "_..dmp".
    const Case cases[] = {
        {"/work/a.tex", "ignored", "/work/a.dmp"},
        {"/work/notes", "ignored", "/work/notes.dmp"},
        {"", "Untitled1", "/saves/Untitled1.dmp"},
        {"", "Results/2024", "/saves/Results_2024.dmp"},
        {"", "..", "/saves/_..dmp"},
    };
    for (const Case& c : cases) {
        const CPathName document = c.document[0] ? CPathName::FromNative(c.document) : CPathName();
        const CPathName path = RecoveryCopyPath(document, CCharString("/saves"), CCharString(c.title));
        EXPECT_EQ(std::string(path.GetOsText().GetString()), c.path) << c.document << c.title;
    }
}

} // namespace
