#include "store_fixture.h"

#include "graphics/pictures/picture_paths.h"

#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

class GraphicPathsTest : public StoreFixture {
protected:
    // Where the store finds the name, empty when it does not.
    std::string Resolved(const std::string& name) {
        std::string path = name;
        std::string written;
        return m_store->ResolvePath(path, written) ? path : std::string();
    }
    // A fresh store for doc/paper.tex that loaded two frames, one naming pics/a.png beside the document, one naming
    // third/b.png by its whole path, with an empty folder "moved" to save into: the frames' text as loaded.
    std::string LoadTwoPictures() {
        std::filesystem::remove_all(Path("moved"));
        std::filesystem::create_directories(Path("moved"));
        WriteFile("doc/pics/a.png", "picture a");
        WriteFile("third/b.png", "picture b");
        m_store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        const std::string given = Frame("filename 'pics/a.png';") + Frame("filename '" + Path("third/b.png") + "';");
        const std::string imported = Rewrite(given, false, GRAPHICS_MODE_LOADING);
        m_store->AttachPendingEntries(RECORD_A);
        return imported;
    }
};

TEST_F(GraphicPathsTest, ARelativeNameResolvesInTheDocumentsFolderThenTheProgramsThenTheWorkFolder) {
    m_store->SetFolder(CGraphicsStore::FOLDER_PROGRAM, Path("program"));
    m_store->SetFolder(CGraphicsStore::FOLDER_WORK, Path("work"));
    WriteFile("work/a.png");
    EXPECT_EQ(Resolved("a.png"), Path("work/a.png"));
    WriteFile("program/a.png");
    EXPECT_EQ(Resolved("a.png"), Path("program/a.png"));
    WriteFile("doc/a.png");
    EXPECT_EQ(Resolved("a.png"), Path("doc/a.png"));
    // Not found: kept as given, resolved against the document's folder.
    std::string path = "pics/none.png";
    std::string written;
    EXPECT_FALSE(m_store->ResolvePath(path, written));
    EXPECT_EQ(path, Path("doc/pics/none.png"));
    EXPECT_EQ(written, "pics/none.png");
}

// A document read from a web address finds a relative name beside that address, with its dot segments resolved and
// never above the host, unchecked (fetching comes with drawing); absolute names and addresses stay as they are.
TEST_F(GraphicPathsTest, ARelativeNameOfADocumentReadFromTheWebIsAnAddressBesideIt) {
    m_store->SetDocumentFolders("http://127.0.0.1:8000/dir/d.tex", nullptr);
    const struct {
        const char* name;
        const char* address;
    } cases[] = {
        {"pic.png", "http://127.0.0.1:8000/dir/pic.png"},
        {"../b.png", "http://127.0.0.1:8000/b.png"},
        {"./sub/../c.png", "http://127.0.0.1:8000/dir/c.png"},
        {"../../../../x.png", "http://127.0.0.1:8000/x.png"},
        {"pics\\d.png", "http://127.0.0.1:8000/dir/pics/d.png"},
        {"e.png?v=2", "http://127.0.0.1:8000/dir/e.png?v=2"},
        {"https://other.example/f.png", "https://other.example/f.png"},
    };
    for (const auto& c : cases) {
        std::string path = c.name;
        std::string written;
        EXPECT_TRUE(m_store->ResolvePath(path, written)) << c.name;
        EXPECT_EQ(path, c.address) << c.name;
    }
    std::string path = "pic.png";
    std::string written;
    ASSERT_TRUE(m_store->ResolvePath(path, written));
    EXPECT_EQ(written, "pic.png") << "the frame keeps the name as the document gave it";
    EXPECT_TRUE(Shown().empty()) << "nothing is checked or fetched here";
}

TEST(WebFolderTest, TheFolderIsWhatItsLastSeparatorEndsAndItsQueryGoes) {
    EXPECT_EQ(ResolveAgainstWebFolder("http://h/a/b?q=1#f", "c.png"), "http://h/a/c.png");
    EXPECT_EQ(ResolveAgainstWebFolder("http://h", "c.png"), "http://h/c.png");
    EXPECT_EQ(ResolveAgainstWebFolder("http://h/", "sub/"), "http://h/sub/");
    EXPECT_EQ(ResolveAgainstWebFolder("http://h/a/", ".."), "http://h/");
    EXPECT_EQ(ResolveAgainstWebFolder("/local/folder/", "c.png"), "");
}

// A picture rewritten within the same second as its last writing still reads as changed.
TEST_F(GraphicPathsTest, AFileRewrittenWithinASecondHasAnotherTime) {
    WriteFile("doc/quick.png", "first");
    const std::string path = Path("doc/quick.png");
    const auto setTime = [&](long nanoseconds) {
        const timespec times[2] = {{1700000000, nanoseconds}, {1700000000, nanoseconds}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    setTime(100000000);
    const int64_t first = FileTimeOf(path);
    setTime(600000000);
    EXPECT_NE(FileTimeOf(path), first);
    EXPECT_NE(first, 0);
    EXPECT_EQ(FileTimeOf(Path("doc/none.png")), 0);
}

TEST_F(GraphicPathsTest, AnotherSystemsPathsAreReadWithBothSeparators) {
    WriteFile("doc/a.png");
    WriteFile("pics/b.png");
    // A drive's path falls back on the name alone in the document's folder; a relative one is read as it says.
    EXPECT_EQ(Resolved("C:\\pics\\a.png"), Path("doc/a.png"));
    EXPECT_EQ(Resolved("..\\pics\\b.png"), Path("pics/b.png"));
    // A path from the folder the document was in before is found in its folder now.
    EXPECT_EQ(Resolved("/elsewhere/gone/a.png"), Path("doc/a.png"));
}

TEST_F(GraphicPathsTest, OnlyRegularFilesArePicturesAndAMessageNamesTheOthers) {
    WriteFile("doc/folder/x");
    ASSERT_EQ(mkfifo(Path("doc/pipe.png").c_str(), 0600), 0);
    for (const char* name : {"../../../../../../../../dev/zero", "folder", "pipe.png", "/dev/zero"}) {
        std::string path = name;
        std::string written;
        EXPECT_FALSE(m_store->ResolvePath(path, written)) << name;
        EXPECT_EQ(written, name);
    }
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "not a file: ../../../../../../../../dev/zero");
    EXPECT_EQ(shown[2], "not a file: pipe.png");
}

TEST_F(GraphicPathsTest, ABlockNamingADeviceOrAPipeLeavesItsNameAndHangsNothing) {
    ASSERT_EQ(mkfifo(Path("doc/pipe.png").c_str(), 0600), 0);
    for (const char* name : {"../../../../../../../../dev/zero", "pipe.png"}) {
        const std::string given = Frame(std::string("filename '") + name + "';");
        const std::string imported = Rewrite(given, false, GRAPHICS_MODE_LOADING);
        m_store->AttachPendingEntries(RECORD_A);
        EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_SAVING), given);
    }
}

TEST_F(GraphicPathsTest, AnExistingNameIsMadeUniqueWithABaseSixtyTwoNumber) {
    std::string expected[] = {"name0.png", "name1.png", "name2.png", "name3.png", "name4.png", "name5.png",
                              "name6.png", "name7.png", "name8.png", "name9.png", "nameA.png", "nameB.png"};
    WriteFile("doc/name.png");
    for (const std::string& name : expected) {
        std::string path = Path("doc/name.png");
        ASSERT_TRUE(m_store->MakeUniqueName(path));
        EXPECT_EQ(path, Path("doc/" + name));
        WriteFile("doc/" + name);
    }
    std::string free = Path("doc/other.png");
    EXPECT_TRUE(m_store->MakeUniqueName(free));
    EXPECT_EQ(free, Path("doc/other.png"));
    // A missing folder is made.
    std::string deeper = Path("doc/new/deep/p.png");
    EXPECT_TRUE(m_store->MakeUniqueName(deeper));
    EXPECT_TRUE(std::filesystem::is_directory(Path("doc/new/deep")));
}

TEST_F(GraphicPathsTest, SavingCopiesUsersPicturesIntoTheDocumentsFolderAndLeavesThemWhereTheyWere) {
    WriteFile("doc/pics/a.png", "users picture");
    const std::string imported = Rewrite(Frame("filename 'pics/a.png';"), false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    // Saved under another folder: the picture comes along as a copy.
    std::filesystem::create_directories(Path("moved"));
    m_store->SetDocumentFolders(Path("moved/paper.tex").c_str(), nullptr);
    m_store->SyncForSave();
    EXPECT_TRUE(std::filesystem::exists(Path("doc/pics/a.png")));
    EXPECT_TRUE(std::filesystem::exists(Path("moved/pics/a.png")));
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_SAVING), Frame("filename 'pics/a.png';"));
    EXPECT_EQ(m_store->FindByAlias("1")->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("moved/pics/a.png"));
    // Saved back where it was: the picture there is the same, and is not copied again.
    m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
    m_store->SyncForSave();
    EXPECT_EQ(m_store->FindByAlias("1")->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("doc/pics/a.png"));
    EXPECT_FALSE(std::filesystem::exists(Path("doc/pics/a0.png")));
}

// Saved under a new name in another folder: a picture kept relative to the document and one named by its whole path
// in a third folder. Asked, the pictures travel (copied beside the new file) or stay (named by paths that find them
// from there); unasked, only the relative one is brought along. The users' files stay where they were in every case.
TEST_F(GraphicPathsTest, SavingUnderANewNameTakesThePicturesAlongOrNamesThemWhereTheyStay) {
    const struct {
        int travel;
        std::string relative;
        std::string whole;
    } cases[] = {
        {PICTURES_TRAVEL, "pics/a.png", "b.png"},
        {PICTURES_STAY, "doc/pics/a.png", "third/b.png"},
        {PICTURES_TRAVEL_UNASKED, "pics/a.png", "third/b.png"},
    };
    for (const auto& test : cases) {
        const std::string imported = LoadTwoPictures();
        EXPECT_FALSE(m_store->HasPicturesOutside(m_root.string().c_str()));
        ASSERT_TRUE(m_store->HasPicturesOutside(Path("moved").c_str()));

        m_store->SetDocumentFolders(Path("moved/paper.tex").c_str(), nullptr);
        m_store->SetPicturesTravel(test.travel);
        m_store->SyncForSave();
        const auto named = [&](const std::string& name) {
            return name.find('/') == std::string::npos || name.rfind("pics/", 0) == 0 ? name : Path(name);
        };
        EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_SAVING),
                  Frame("filename '" + named(test.relative) + "';") + Frame("filename '" + named(test.whole) + "';"))
            << test.travel;
        EXPECT_TRUE(std::filesystem::exists(Path("doc/pics/a.png")));
        EXPECT_TRUE(std::filesystem::exists(Path("third/b.png")));
        EXPECT_EQ(std::filesystem::exists(Path("moved/b.png")), test.travel == PICTURES_TRAVEL);
        // Opened from where it was saved, every picture is found.
        auto reopened = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        reopened->SetDocumentFolders(Path("moved/paper.tex").c_str(), nullptr);
        const std::string saved = Rewrite(imported, true, GRAPHICS_MODE_SAVING);
        m_store.swap(reopened);
        Rewrite(saved, false, GRAPHICS_MODE_LOADING);
        EXPECT_TRUE(m_store->GetMissingFiles().empty()) << test.travel;
        EXPECT_EQ(m_store->HasPicturesOutside(Path("moved").c_str()), test.travel != PICTURES_TRAVEL) << test.travel;
    }
}

// The kind of a save and its flags: an ordinary save brings the picture kept relative to the document into its new
// folder; one that leaves the files where they are, and a typesetting copy, bring nothing; with every path kept
// relative the picture named by its whole path comes along too. The flags hold until the store is flushed.
TEST_F(GraphicPathsTest, TheSavesKindAndFlagsSayWhichPicturesAreBroughtAlong) {
    const struct {
        const char* name;
        uint32_t kind;
        uint32_t flags;
        bool relativeBrought;
        bool wholeBrought;
    } cases[] = {
        {"an ordinary save", GRAPHICS_SAVE_ORDINARY, 0, true, false},
        {"files left where they are", GRAPHICS_SAVE_ORDINARY, GRAPHICS_SAVE_FLAG_LEAVE_FILES, false, false},
        {"a typesetting copy", GRAPHICS_SAVE_TYPESETTING, 0, false, false},
        {"every path relative", GRAPHICS_SAVE_ORDINARY | GRAPHICS_SAVE_RELATIVE, 0, true, true},
    };
    for (const auto& test : cases) {
        LoadTwoPictures();
        m_store->SetDocumentFolders(Path("moved/paper.tex").c_str(), nullptr);
        m_store->SetSaveKind(test.kind, test.flags);
        EXPECT_EQ(std::filesystem::exists(Path("moved/pics/a.png")), test.relativeBrought) << test.name;
        EXPECT_EQ(std::filesystem::exists(Path("moved/b.png")), test.wholeBrought) << test.name;
        // A second save before the flush keeps the flags; after it, an ordinary save brings the relative picture.
        m_store->SyncForSave();
        EXPECT_EQ(std::filesystem::exists(Path("moved/pics/a.png")), test.relativeBrought) << test.name;
        m_store->Flush();
        m_store->SyncForSave();
        EXPECT_TRUE(std::filesystem::exists(Path("moved/pics/a.png"))) << test.name;
        EXPECT_TRUE(std::filesystem::exists(Path("doc/pics/a.png"))) << test.name;
        EXPECT_TRUE(std::filesystem::exists(Path("third/b.png"))) << test.name;
    }
}

TEST_F(GraphicPathsTest, AMovedDocumentFindsItsPicturesOrKeepsTheirPathsAndSaysWhichAreMissing) {
    WriteFile("doc/pics/a.png");
    const std::string given = Frame("filename 'pics/a.png';");
    // Moved with its pictures' folder.
    std::filesystem::rename(Path("doc"), Path("there"));
    auto reopened = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
    reopened->SetDocumentFolders(Path("there/paper.tex").c_str(), nullptr);
    m_store.swap(reopened);
    const std::string imported = Rewrite(given, false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    EXPECT_EQ(m_store->FindByAlias("1")->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("there/pics/a.png"));
    EXPECT_TRUE(m_store->GetMissingFiles().empty());
    // Moved without them.
    auto alone = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
    alone->SetDocumentFolders(Path("alone/paper.tex").c_str(), nullptr);
    m_store.swap(alone);
    const std::string lost = Rewrite(given, false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    EXPECT_EQ(Rewrite(lost, true, GRAPHICS_MODE_SAVING), given);
    m_store->ReportMissingFiles();
    EXPECT_EQ(Shown(), std::vector<std::string>{"missing: pics/a.png"});
}

} // namespace
