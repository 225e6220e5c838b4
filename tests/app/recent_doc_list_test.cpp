/*
 * Checks the list of recently opened documents: the order after adding, the trip through the
 * settings store, and the menu labels. The tests fill a list through Add, and the storage test
 * writes it with WriteList and reads it into fresh lists. The newest document stands first
 * throughout, and entries in the store are numbered from 1.
 */
#include "app/program_settings.h"
#include "app/program_settings_fixture.h"
#include "app/recent_doc_list.h"
#include "foundation/settings_key.h"

#include <filesystem>
#include <string>

namespace {

enum : int { RECENT_SECTION = 617, RECENT_KEY = 619 };

class RecentDocListTest : public SettingsTest {
protected:
    // The entries as "path|type" texts, the paths relative to the test folder, up to the first empty one.
    std::string Entries(const CRecentDocList& list) const {
        std::string text;
        for (int i = 0; i < list.GetCount(); ++i) {
            std::string path = list.GetPath(i).GetString();
            // Only paths below the test folder are shortened; any other path stays whole and so
            // shows up in a comparison.
            if (path.rfind(m_root.string() + "/", 0) == 0)
                path = path.substr(m_root.string().size() + 1);
            text += (text.empty() ? "" : " ") + path + "|" + list.GetTypeName(i).GetString();
        }
        return text;
    }
    // Reads one numbered entry from the store without going through a list, so a test sees the
    // exact text that was written.
    CCharString Stored(int entry) const {
        CCharString text;
        g_Settings->ReadValue(CSettingsKey(RECENT_SECTION, CSettingsKey::NO_INDEX, RECENT_KEY, entry), text,
                              SETTINGS_LEVEL_USER_MACHINE);
        return text;
    }
};

TEST_F(RecentDocListTest, AddingPutsThePathFirstAndAListedPathKeepsItsType) {
    // The list holds at most 4 documents, and 48 limits the length of the path text in a menu
    // label.
    CRecentDocList list(0, RECENT_SECTION, RECENT_KEY, 4, 48);
    list.Add(PathName("a.tex"), "latex");
    list.Add(PathName("b.tex"), "latex");
    list.Add(PathName("c.rap"), "rap");
    EXPECT_EQ(Entries(list), "c.rap|rap b.tex|latex a.tex|latex");
    // The pending type of the new open does not replace the type the file was read with.
    list.Add(PathName("a.tex"), "other");
    EXPECT_EQ(Entries(list), "a.tex|latex c.rap|rap b.tex|latex");
    list.Add(PathName("d.tex"), "latex");
    EXPECT_EQ(Entries(list), "d.tex|latex a.tex|latex c.rap|rap b.tex|latex");
    list.Add(PathName("e.tex"), "latex");
    EXPECT_EQ(Entries(list), "e.tex|latex d.tex|latex a.tex|latex c.rap|rap") << "a fifth of four drops the oldest";
    list.Add(PathName("c.rap"), "latex");
    EXPECT_EQ(Entries(list), "c.rap|rap e.tex|latex d.tex|latex a.tex|latex") << "the last entry moves up too";

    // A list with room for no document must accept Add and stay empty.
    CRecentDocList none(0, RECENT_SECTION, RECENT_KEY, 0, 48);
    none.Add(PathName("a.tex"), "latex");
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(RecentDocListTest, EveryWrittenEntryReadsBackAndGoneFilesLeaveNoGap) {
    // The files have to exist, because ReadList drops entries whose file is gone. The name "c,
    // final.tex" holds the separator of the stored "path,type" text, so cutting at the first comma
    // would break it.
    for (const char* name : {"a.tex", "b.tex", "c, final.tex", "d.tex"})
        WriteFile(name, "x");
    CRecentDocList written(0, RECENT_SECTION, RECENT_KEY, 4, 48);
    for (const char* name : {"a.tex", "b.tex", "c, final.tex", "d.tex"})
        written.Add(PathName(name), "latex");
    written.WriteList(*g_Settings);
    // The newest document is d.tex, so the first one added, a.tex, lands in entry 4.
    EXPECT_EQ(std::string(Stored(4).GetString()), Path("a.tex") + ",latex");

    CRecentDocList read(0, RECENT_SECTION, RECENT_KEY, 4, 48);
    read.ReadList(*g_Settings);
    EXPECT_EQ(Entries(read), "d.tex|latex c, final.tex|latex b.tex|latex a.tex|latex") << "all four come back";

    std::filesystem::remove(Path("b.tex"));
    CRecentDocList afterDelete(0, RECENT_SECTION, RECENT_KEY, 4, 48);
    afterDelete.ReadList(*g_Settings);
    EXPECT_EQ(Entries(afterDelete), "d.tex|latex c, final.tex|latex a.tex|latex");
    // Three documents are left for four places. Without clearing entry 4, its old a.tex text would
    // stay in the store beside the a.tex now written to entry 3.
    afterDelete.WriteList(*g_Settings);
    EXPECT_STREQ(Stored(4).GetString(), "") << "the freed place is written empty";
}

TEST_F(RecentDocListTest, MenuLabelsNumberFromOneAndTheTenthIsZero) {
    std::filesystem::create_directories(Path("sub"));
    CRecentDocList list(0, RECENT_SECTION, RECENT_KEY, 10, 48);
    // Added from 10 down to 1, so that f1.tex is the newest and gets the first label.
    for (int i = 10; i >= 1; --i)
        list.Add(PathName("sub/f" + std::to_string(i) + ".tex"), "latex");
    const std::vector<CCharString> labels = list.GetMenuLabels(PathName("sub"));
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_STREQ(labels[0].GetString(), "&1 f1.tex") << "a file of the current folder shows by name";
    EXPECT_STREQ(labels[8].GetString(), "&9 f9.tex");
    EXPECT_STREQ(labels[9].GetString(), "&0 f10.tex");

    CRecentDocList elsewhere(0, RECENT_SECTION, RECENT_KEY, 4, 48);
    elsewhere.Add(PathName("sub/f1.tex"), "latex");
    // The files lie outside the current folder here, so the label carries a path instead of the
    // bare name.
    const std::vector<CCharString> shown = elsewhere.GetMenuLabels(CPathName::FromNative("/"));
    ASSERT_EQ(shown.size(), 1u);
    const std::string label = shown[0].GetString();
    EXPECT_EQ(label.rfind("&1 ", 0), 0u);
    // The prefix "&1 " takes 3 characters and the path text at most 48. However much is shortened,
    // the file name at the end must stay whole.
    EXPECT_LE(label.size(), 3u + 48u) << label;
    EXPECT_EQ(label.substr(label.size() - 6), "f1.tex") << label;
}

} // namespace
