/*
 * Runs CSpellDll against the installed Hunspell library and checks its answers as well as the
 * files it leaves behind. The fixture loads the library and writes small word lists into a
 * temporary folder, and a test then opens a language before it looks up, suggests, adds or deletes
 * words. The lists hold invented words such as qzxfirst, so a known answer for one shows that its
 * own list was read. Tests of the personal dictionary compare exact bytes and the folder listing,
 * so a change of line ending, encoding or word order in that file shows up here.
 */
#include "editing/spell_dll.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Debian's English dictionary, which the machine settings install.
const std::string kEnglish = "/usr/share/hunspell/en_US";

// The spell engine library over the English dictionary and word lists of the test's own.
class SpellDllTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        WriteFile("second.txt", "qzxsecond\n");
        // One line ends in CR LF and the other in LF, and the second word holds a two-byte UTF-8
        // letter. Both must be found later, so a CR may not stick to a word.
        WriteFile("user1.txt", "qzxfirst\r\nH\xc3\xb6lderish\n");
        WriteFile("user2.txt", "qzxthird\n");
        ASSERT_TRUE(m_dll.Load("libhunspell-1.7.so.0"));
    }
    int Open(CSpellDll& dll, std::vector<std::string> users = {}, const std::string& personal = "personal.txt") {
        // An empty list stands for the default three, of which missing.txt is never written. A
        // test that wants no user lexicon at all has to call OpenLanguage itself.
        if (users.empty())
            users = {Path("user1.txt"), Path("missing.txt"), Path("user2.txt")};
        return dll.OpenLanguage(1, kEnglish, Path("second.txt"), users, Path(personal));
    }
    std::string Read(const std::string& relative) const {
        // Binary mode keeps line endings as stored. A file that cannot be opened also reads as "",
        // so only Files() can tell a missing file from an empty one.
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_root))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are compared
        // with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    CSpellDll m_dll;
};

TEST_F(SpellDllTest, ALibraryThatIsNotThereDoesNotLoad) {
    CSpellDll dll;
    EXPECT_FALSE(dll.Load("libtesvik-no-such-library.so.0"));
    EXPECT_EQ(dll.OpenLanguage(1, kEnglish, Path("second.txt"), {Path("user1.txt")}, Path("p.txt")),
              CSpellDll::STEP_ENVIRONMENT);
}

TEST_F(SpellDllTest, EveryLexiconOfTheLanguageKnowsItsWords) {
    ASSERT_EQ(Open(m_dll), 0);
    struct Case {
        std::u16string word;
        int answer;
    };
    const Case cases[] = {
        {u"brown", CSpellDll::WORD_KNOWN},
        {u"brwn", CSpellDll::WORD_UNRECOGNISED},
        {u"qzxsecond", CSpellDll::WORD_KNOWN},
        {u"qzxfirst", CSpellDll::WORD_KNOWN},
        {u"H\u00f6lderish", CSpellDll::WORD_KNOWN},
        // A later user lexicon is read although the one before it is missing.
        {u"qzxthird", CSpellDll::WORD_KNOWN},
        // A lone surrogate cannot be looked up.
        {std::u16string(u"ab") + char16_t(0xD800), CSpellDll::WORD_UNCHECKABLE},
        // No buffer bounds a word.
        {std::u16string(300, u'q'), CSpellDll::WORD_UNRECOGNISED},
    };
    for (const Case& c : cases) {
        // Cutting each UTF-16 unit to a char spoils non-ASCII words, but the text only labels a
        // failure.
        SCOPED_TRACE(std::string(c.word.begin(), c.word.end()));
        EXPECT_EQ(m_dll.CheckWord(c.word), c.answer);
    }
    std::vector<std::u16string> suggestions;
    EXPECT_GT(m_dll.Suggest(u"brwn", suggestions), 0);
    // Only the presence of the word is checked, since its rank depends on the installed
    // dictionary.
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"brown"), suggestions.end());
}

TEST_F(SpellDllTest, TheFirstFailingStepIsAnswered) {
    WriteFile("damaged.txt", std::string("good\n\xff\xfe\n", 8));
    // The explicit length of 10 counts the NUL; without it the string would end after "good".
    WriteFile("nul.txt", std::string("good\0word\n", 10));
    struct Case {
        const char* what;
        std::string main;
        std::string second;
        std::vector<std::string> users;
        std::string personal;
        // The expected return value of OpenLanguage. A missing first user lexicon and an empty
        // list both give 5, while a missing later one is tolerated.
        int step;
    };
    const Case cases[] = {
        {"no main lexicon", Path("nothing"), Path("second.txt"), {Path("user1.txt")}, "p.txt", 1},
        {"no second lexicon", kEnglish, Path("missing.txt"), {Path("user1.txt")}, "p.txt", 4},
        {"no first user lexicon", kEnglish, Path("second.txt"), {Path("missing.txt")}, "p.txt", 5},
        {"no user lexicon at all", kEnglish, Path("second.txt"), {}, "p.txt", 5},
        {"a personal dictionary that is not UTF-8", kEnglish, Path("second.txt"), {Path("user1.txt")}, "damaged.txt",
         6},
        {"a personal dictionary with a NUL", kEnglish, Path("second.txt"), {Path("user1.txt")}, "nul.txt", 6},
        {"a personal dictionary in a missing folder", kEnglish, Path("second.txt"), {Path("user1.txt")},
         "none/p.txt", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case keeps one failed open from affecting the next.
        CSpellDll dll;
        ASSERT_TRUE(dll.Load("libhunspell-1.7.so.0"));
        EXPECT_EQ(dll.OpenLanguage(1, c.main, c.second, c.users, Path(c.personal)), c.step);
        EXPECT_EQ(dll.CheckWord(u"brown"), CSpellDll::WORD_UNCHECKABLE) << "nothing stays open";
    }
    EXPECT_EQ(Read("damaged.txt"), std::string("good\n\xff\xfe\n", 8)) << "a damaged dictionary is never rewritten";
    EXPECT_EQ(Read("nul.txt"), std::string("good\0word\n", 10));
}

TEST_F(SpellDllTest, ThePersonalDictionaryKeepsItsWordsInItsFileForTheNextOpen) {
    ASSERT_EQ(Open(m_dll), 0);
    EXPECT_EQ(Read("personal.txt"), "") << "a missing personal dictionary is made";
    EXPECT_EQ(m_dll.CheckWord(u"zorbly"), CSpellDll::WORD_UNRECOGNISED);
    EXPECT_TRUE(m_dll.AddPersonalWord(u"zorbly"));
    EXPECT_TRUE(m_dll.AddPersonalWord(u"\u00e9tude\u00e9"));
    EXPECT_EQ(m_dll.CheckWord(u"zorbly"), CSpellDll::WORD_KNOWN);
    EXPECT_EQ(Read("personal.txt"), "zorbly\n\xc3\xa9tude\xc3\xa9\n");
    {
        // A second object has only the file to learn the word from, so finding it proves the word
        // was saved.
        CSpellDll next;
        ASSERT_TRUE(next.Load("libhunspell-1.7.so.0"));
        ASSERT_EQ(Open(next), 0);
        EXPECT_EQ(next.CheckWord(u"zorbly"), CSpellDll::WORD_KNOWN);
        EXPECT_TRUE(next.DeletePersonalWord(u"zorbly"));
        EXPECT_EQ(Read("personal.txt"), "\xc3\xa9tude\xc3\xa9\n");
    }
    // Deleting makes the language open again: the word is gone from the lexicons too.
    m_dll.DeletePersonalWord(u"zorbly");
    // Opens from the file as the other object's deletion left it; "brown" then shows that the main
    // lexicon is in use again.
    ASSERT_EQ(Open(m_dll), 0);
    EXPECT_EQ(m_dll.CheckWord(u"zorbly"), CSpellDll::WORD_UNRECOGNISED);
    EXPECT_EQ(m_dll.CheckWord(u"brown"), CSpellDll::WORD_KNOWN);
    EXPECT_EQ(Files(), (std::vector<std::string>{"personal.txt", "second.txt", "user1.txt", "user2.txt"}))
        << "no temporary file is left";
}

TEST_F(SpellDllTest, AFailedWriteLeavesTheOldFileAndTheWords) {
    ASSERT_EQ(Open(m_dll), 0);
    ASSERT_TRUE(m_dll.AddPersonalWord(u"zorbly"));
    {
        // As on a full disk.
        const CFileSizeLimit limit(8);
        // "zorbly\n" takes 7 bytes and fits the limit of 8, but with "blorpy\n" the file would
        // need 14, so the write fails.
        EXPECT_FALSE(m_dll.AddPersonalWord(u"blorpy"));
    }
    EXPECT_EQ(Read("personal.txt"), "zorbly\n");
    // The word list and the lookup must agree with the unchanged file: a word that could not be
    // saved is not kept in memory either.
    EXPECT_EQ(m_dll.GetPersonalWords(), std::vector<std::string>{"zorbly"});
    EXPECT_EQ(m_dll.CheckWord(u"blorpy"), CSpellDll::WORD_UNRECOGNISED);
    EXPECT_EQ(Files(), (std::vector<std::string>{"personal.txt", "second.txt", "user1.txt", "user2.txt"}));
}

} // namespace
