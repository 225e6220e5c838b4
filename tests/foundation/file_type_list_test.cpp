/*
 * Checks the list of file types that is loaded from comma-separated settings values. Each value
 * holds a description, a kind letter, a program, use letters, a key and an extension; the fields
 * are numbered 1 to 5 with the kind left out. Loading filters the values by kind, use and the
 * presence of the program, and gives the kept entries ids. The tests then read the list back
 * through the filter buffer, the cursor walk, the search by field, and adding, sorting and
 * removing.
 */
#include "foundation/byte_buffer.h"
#include "foundation/file_type_list.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "support/settings_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// File types as the settings hold them: values of section 714 beside a program folder of the test's.
class FileTypeListTest : public OwnSettingsTest {
protected:
    // The value is written at user level under the given name, and a list sees it only if it is
    // loaded afterwards.
    void Add(const char* name, const std::string& text) {
        CSettingsKey key(SECTION_DOCUMENT_TYPES, 0);
        key.SetKeyName(name);
        ASSERT_TRUE(Settings().WriteValue(key, CCharString(text.c_str()), SETTINGS_LEVEL_USER));
    }
    CPathName Folder() const {
        CPathName folder = PathName("program");
        folder.AddTrailingSeparator();
        return folder;
    }
    // The filter bytes, NULs as "|".
    static std::string Filter(const CFileTypeList& list, int id, int& position, int& count) {
        CByteBuffer buffer;
        count = list.BuildFilter(buffer, id, position);
        // The explicit length matters: the buffer contains NULs, and a string built from the
        // pointer alone would end at the first one.
        std::string text(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
        for (char& c : text)
            if (c == 0)
                c = '|';
        return text;
    }
    static std::vector<std::string> Descriptions(const CFileTypeList& list) {
        std::vector<std::string> names;
        // The cursor is the id of the entry to return next. NextEntry returns that entry and moves
        // the cursor to the following id, or to -1 after the last, so an empty list ends the loop
        // at once.
        int cursor = list.First() ? list.First()->GetId() : -1;
        CCharString field;
        while (const CFileTypeEntry* entry = list.NextEntry(cursor)) {
            entry->GetField(1, field);
            names.emplace_back(field.GetString());
        }
        return names;
    }
};

} // namespace

TEST_F(FileTypeListTest, AnEntryIsTakenByKindUseAndAProgramThatExists) {
    // This is the one program file that exists, so entries naming absent.so fail the program
    // check.
    WriteFile("program/article.so", "");
    Add("A", "LaTeX document,T,article.so,IO,latex,.tex");
    Add("B", "Saved only,T,article.so,SO,latex,.ltx");
    Add("C", "Hidden,T,article.so,0I,latex,.htx");
    Add("D", "Missing program,T,absent.so,I,latex,.mtx");
    Add("E", "Exempt,T,absent.so,I,web,.wtx");
    Add("F", "Picture,G,article.so,I,latex,.png");

    CFileTypeList open(SECTION_DOCUMENT_TYPES);
    // Keeps A and C. B lacks the I, D names a missing program, E does too and no key is exempt
    // here, and F is of kind G.
    open.Load(&Settings(), "T", "I", Folder());
    EXPECT_EQ(Descriptions(open), (std::vector<std::string>{"LaTeX document", "Hidden"}));
    int position = 0;
    int count = 0;
    // Each entry gives a label and a pattern, each closed by a NUL, and one more NUL ends the
    // whole buffer.
    EXPECT_EQ(Filter(open, 1, position, count), "LaTeX document (*.tex)|*.tex|Hidden (*.htx)|*.htx||");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(position, 1);
    CCharString patterns;
    open.BuildPatternList(patterns);
    EXPECT_EQ(std::string(patterns.GetString()), "*.tex") << "a \"0\" keeps an entry out of the combined pattern";

    CFileTypeList save(SECTION_DOCUMENT_TYPES);
    // One shared use letter is enough: IO matches SO through the O.
    save.Load(&Settings(), "T", "SO", Folder());
    EXPECT_EQ(Descriptions(save), (std::vector<std::string>{"LaTeX document", "Saved only"}));

    CFileTypeList exempt(SECTION_DOCUMENT_TYPES);
    // The last argument names a key whose entries skip the program check, so E is kept while D,
    // with the key latex, is not.
    exempt.LoadSections(&Settings(), "T", "I", Folder(), CCharString("web"));
    EXPECT_EQ(Descriptions(exempt), (std::vector<std::string>{"LaTeX document", "Hidden", "Exempt"}));

    CFileTypeList anywhere(SECTION_DOCUMENT_TYPES);
    // Both kinds are taken and no program is checked, which leaves A, C, D, E and F; B still lacks
    // the I.
    anywhere.Load(&Settings(), "TG", "I", CPathName());
    EXPECT_EQ(anywhere.NthEntry(6, position), nullptr) << "an empty folder checks no program: 5 entries";
    EXPECT_NE(anywhere.NthEntry(5, position), nullptr);
    EXPECT_EQ(position, 5) << "ids count the kept entries only";
}

TEST_F(FileTypeListTest, AnEmptyListsFilterIsOneNul) {
    CFileTypeList list(SECTION_DOCUMENT_TYPES);
    list.Load(&Settings(), "T", "I", Folder());
    int position = 0;
    // Starts at -1 so that the 0 below proves the call wrote it.
    int count = -1;
    EXPECT_EQ(Filter(list, 1, position, count), "|");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(position, 0);
    int id = 0;
    EXPECT_EQ(list.NthEntry(1, id), nullptr);
    EXPECT_EQ(id, -1);
}

TEST_F(FileTypeListTest, FindByFieldComparesFieldsOneTwoAndFiveWithoutCase) {
    Add("A", "LaTeX document,T,article.so,IO,latex,.tex");
    Add("B", "Other,T,other.so,I,plain,.TEX");
    CFileTypeList list(SECTION_DOCUMENT_TYPES);
    list.Load(&Settings(), "T", "I", CPathName());
    struct Case {
        const char* text;
        int field;
        int start;
        bool found;
        int id;
    };
    // A start of -1 searches the whole list, while 2 begins at the second entry and so finds .TEX
    // instead of .tex. Fields 3 and 4 are not searched, even for text they contain.
    const Case cases[] = {
        {"latex DOCUMENT", 1, -1, true, 1}, {"OTHER.SO", 2, -1, true, 2},
        {".tex", 5, -1, true, 1},           {".tex", 5, 2, true, 2},
        {"IO", 3, -1, false, -1},           {"latex", 4, -1, false, -1},
        {".doc", 5, -1, false, -1},
    };
    for (const Case& test : cases) {
        // A failed search overwrites this with -1.
        int id = 99;
        EXPECT_EQ(list.FindByField(CCharString(test.text), test.field, id, test.start), test.found) << test.text;
        EXPECT_EQ(id, test.id) << test.text;
    }
}

TEST_F(FileTypeListTest, FieldsRunToTheNextCommaAndAreNeverEmpty) {
    struct Case {
        const char* text;
        char kind;
        std::vector<std::string> fields;
    };
    // In the second case the text after the kind is ",,x,.e": the first comma becomes field 2, the
    // second ends it, and x and .e move up to fields 3 and 4. Without a comma there is no kind,
    // which reads as 0.
    const Case cases[] = {
        {"Desc,T,prog.so,IO,key,.tex", 'T', {"Desc", "prog.so", "IO", "key", ".tex"}},
        // A field that starts with a comma takes it: each field ends at a comma after its first character, and the
        // fields after the last one are empty.
        {"Desc,T,,,x,.e", 'T', {"Desc", ",", "x", ".e", ""}},
        {"Only", 0, {"Only", "", "", "", ""}},
    };
    for (const Case& test : cases) {
        const CFileTypeEntry entry(CCharString(test.text), 1);
        EXPECT_EQ(entry.GetKind(), test.kind) << test.text;
        for (int n = 1; n <= 5; ++n) {
            CCharString field;
            ASSERT_TRUE(entry.GetField(n, field));
            EXPECT_EQ(std::string(field.GetString()), test.fields[n - 1]) << test.text << " field " << n;
        }
        CCharString field;
        // Field numbers outside 1 to 5 are refused.
        EXPECT_FALSE(entry.GetField(0, field));
        EXPECT_FALSE(entry.GetField(6, field));
    }
}

TEST_F(FileTypeListTest, AddRemoveAndASortThatKeepsEqualFieldsInOrder) {
    CFileTypeList list(SECTION_DOCUMENT_TYPES);
    // With false the list hands out an id of its own, here 1, and the entry's 7 is ignored.
    EXPECT_EQ(list.AddEntry(CFileTypeEntry(CCharString("b,T,x,I,k,.b"), 7), false), 1);
    // With true the entry keeps its own id 7, and the next id handed out is 8.
    EXPECT_EQ(list.AddEntry(CFileTypeEntry(CCharString("a,T,x,I,k,.a1"), 7), true), 7);
    EXPECT_EQ(list.AddEntry(CFileTypeEntry(CCharString("a,T,x,I,k,.a2"), 3), false), 8);
    EXPECT_EQ(list.AddEntry(CFileTypeEntry(CCharString("b,T,x,I,k,.b"), 9), false), 1) << "an equal entry is found";
    // The order of ids goes from 1, 7, 8 to 7, 8, 1. The two entries described as "a" keep the
    // order in which they were added.
    list.SortByField(1);
    std::vector<std::string> extensions;
    for (int n = 1, id = 0; const CFileTypeEntry *entry = list.NthEntry(n, id); ++n) {
        CCharString field;
        entry->GetField(5, field);
        extensions.emplace_back(field.GetString());
    }
    EXPECT_EQ(extensions, (std::vector<std::string>{".a1", ".a2", ".b"}));
    EXPECT_TRUE(list.RemoveById(7));
    EXPECT_FALSE(list.RemoveById(7));
    EXPECT_EQ(list.FindById(7), nullptr);
    // With 7 removed the list holds 8 and then 1, so the walk follows the sorted order and not the
    // size of the ids.
    int cursor = 8;
    EXPECT_NE(list.NextEntry(cursor), nullptr);
    EXPECT_EQ(cursor, 1);
    EXPECT_NE(list.NextEntry(cursor), nullptr);
    EXPECT_EQ(cursor, -1);
    EXPECT_EQ(list.NextEntry(cursor), nullptr);
    EXPECT_EQ(cursor, -1);
}
