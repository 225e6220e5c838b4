#include "store_fixture.h"

#include "foundation/file_type_list.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/pictures/picture_paths.h"
#include "platform/url_retrieval/url_download.h"
#include "support/http_test_server.h"
#include "support/message_texts.h"
#include "support/settings_fixture.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The test's clock: a fixed second that the tests move on.
int64_t g_Now = 0;
int64_t TestClock() {
    return g_Now;
}

// A filter object per library, as the platform's factory makes them.
class NamedFilter : public CPictureFilter {
public:
    using CPictureFilter::CPictureFilter;
    bool CheckFileType(const CPathName&, bool& vector) const override {
        vector = false;
        return true;
    }
    bool IsExportTarget(const CCharString&) const override { return true; }
    int GetExportSourceForm(const CCharString&) const override { return EXPORT_HELD; }
};

std::unique_ptr<CPictureFilter> MakeNamedFilter(const CFileTypeEntry& entry, int, int direction) {
    CCharString library;
    entry.GetField(2, library);
    return std::make_unique<NamedFilter>(library, direction);
}

// A manager over the test's temporary folder and settings, with its message service.
class GraphicsManagerTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        g_Now = 36LL * 36 * 36 * 36 * 36 * 36 * 7 + 35;
        std::filesystem::create_directories(Path("temp"));
        std::filesystem::create_directories(Path("docs"));
    }
    void TearDown() override {
        m_manager.reset();
        OwnSettingsTest::TearDown();
    }

    CGraphicsManager& Manager() {
        if (!m_manager)
            m_manager = std::make_unique<CGraphicsManager>(PathName("program/"), Path("temp"), Platform(), &Settings(),
                                                           &m_messages);
        return *m_manager;
    }
    static CGraphicsPlatform Platform() {
        CGraphicsPlatform platform;
        platform.makeFilter = MakeNamedFilter;
        platform.download = DownloadUrlToFile;
        platform.clock = TestClock;
        return platform;
    }
    void AddFilter(int section, const char* name, const char* text) {
        CSettingsKey key(section, 0);
        key.SetKeyName(name);
        ASSERT_TRUE(Settings().WriteValue(key, CCharString(text), SETTINGS_LEVEL_USER));
    }
    static std::vector<std::string> Descriptions(const CFileTypeList& list) {
        std::vector<std::string> names;
        int cursor = -1;
        list.NthEntry(1, cursor);
        CCharString field;
        while (const CFileTypeEntry* entry = list.NextEntry(cursor)) {
            entry->GetField(1, field);
            names.emplace_back(field.GetString());
        }
        return names;
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }

    CMessageService m_messages{&m_presenter, &m_module};
    std::unique_ptr<CGraphicsManager> m_manager;
};

TEST_F(GraphicsManagerTest, ImportListKeepsOneEntryPerExtensionSortedByIt) {
    struct Case {
        const char* first;
        const char* second;
        const char* kept;
    };
    const Case cases[] = {
        // A flag letter keeps its holder.
        {"One,G,QtImage,I,Native,.bmp", "Two,G,QtImage,IM,Native,.bmp", "Two"},
        {"One,G,QtImage,I1,Native,.bmp", "Two,G,QtImage,IM,Native,.bmp", "One"},
        // Without one, the earlier entry gives way to a later ImageStream filter, else the later one goes.
        {"One,G,QtImage,I,Native,.bmp", "Two,G,stream.flt,I,ImageStream,.bmp", "Two"},
        {"One,G,stream.flt,I,ImageStream,.bmp", "Two,G,QtImage,I,Native,.bmp", "One"},
        {"One,G,QtImage,I,Native,.bmp", "Two,G,QtImage,I,Native,.bmp", "One"},
    };
    WriteFile("program/stream.flt", "");
    for (const Case& c : cases) {
        AddFilter(SECTION_PICTURE_IMPORT_FILTERS, "A", "Portable,G,QtImage,I,Native,.png");
        AddFilter(SECTION_PICTURE_IMPORT_FILTERS, "B", c.first);
        AddFilter(SECTION_MORE_PICTURE_IMPORT_FILTERS, "C", c.second);
        AddFilter(SECTION_PICTURE_IMPORT_FILTERS, "D", "Missing library,G,absent.flt,I,ImageStream,.gif");
        m_manager.reset();
        EXPECT_EQ(Descriptions(Manager().GetImportFilters()), (std::vector<std::string>{c.kept, "Portable"}))
            << c.first << " / " << c.second;
    }
}

TEST_F(GraphicsManagerTest, OneFilterObjectServesEveryEntryOfItsLibrary) {
    AddFilter(SECTION_PICTURE_IMPORT_FILTERS, "A", "PNG,G,QtImage,I,Native,.png");
    AddFilter(SECTION_PICTURE_EXPORT_FILTERS, "A", "PNG,G,QtImage,E,Native,.png");
    AddFilter(SECTION_PICTURE_EXPORT_FILTERS, "B", "SVG,G,QtSvg,E,Native,.svg");
    const CFileTypeList& exports = Manager().GetExportFilters();
    int kind = 0;
    const CPictureFilter* png = Manager().FindFilter(*exports.First(), &kind);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(png->GetDirection(), CPictureFilter::DIRECTION_IMPORT);
    EXPECT_EQ(png, Manager().FindFilter(*Manager().GetImportFilters().First(), nullptr));
    bool vector = true;
    EXPECT_TRUE(Manager().CheckFileType(PathName("docs/a.png"), vector));
    EXPECT_FALSE(Manager().CheckFileType(PathName("docs/a.tif"), vector));
    EXPECT_EQ(Manager().GetExportSourceForm(*exports.First()), CPictureFilter::EXPORT_HELD);
}

TEST_F(GraphicsManagerTest, NewFramesTakeTheOptionLettersOfTheSettings) {
    EXPECT_EQ(Manager().GetOptionFlags(), 0xF);
    m_manager.reset();
    ASSERT_TRUE(Settings().SetString(SECTION_GRAPHICS, KEY_GRAPHICS_OPTIONS, "dXT", SETTINGS_LEVEL_USER));
    EXPECT_EQ(Manager().GetOptionFlags(), 0x830);
}

TEST_F(GraphicsManagerTest, TemporaryNamesAreTheTimeAndAWrappingCounter) {
    // The time's six lowest base-36 digits are 00000Z.
    EXPECT_EQ(Manager().MakeTempName(), "00000Z00");
    EXPECT_EQ(Manager().MakeTempName(), "00000Z01");
    std::string name;
    for (int n = 2; n < 1296; ++n)
        name = Manager().MakeTempName();
    EXPECT_EQ(name, "00000ZZZ");
    EXPECT_EQ(Manager().MakeTempName(), "00000Z00");
}

TEST_F(GraphicsManagerTest, TwoProgramsNeverTakeTheSameTemporaryName) {
    // Two managers in the same second start from the same counter: the second takes the next free name.
    CGraphicsManager other(PathName("program/"), Path("temp"), Platform(), &Settings(), &m_messages);
    std::string first;
    std::string second;
    ASSERT_TRUE(Manager().MakeTempPath(".png", first));
    ASSERT_TRUE(other.MakeTempPath(".png", second));
    EXPECT_NE(first, second);
    EXPECT_EQ(first, Path("temp/00000Z00.png"));
    EXPECT_EQ(second, Path("temp/00000Z01.png"));
    EXPECT_TRUE(Exists("temp/00000Z00.png"));
    EXPECT_TRUE(Exists("temp/00000Z01.png"));
}

TEST_F(GraphicsManagerTest, FramesNamingTheSameFilesShareOnePictureEntry) {
    const std::string output = Path("work/out.wmf");
    const std::string source = Path("docs/a.png");
    const int first = Manager().AcquirePicture(output, 0, source, 0, 0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(Manager().AcquirePicture(output, 0, source, 0, 0), first);
    EXPECT_EQ(Manager().AcquirePicture(output, 0, source, 0, 2), first);
    // Other files, or the same file alone, make another entry.
    const int alone = Manager().AcquirePicture("", 0, source, 0, 0);
    EXPECT_NE(alone, first);
    EXPECT_EQ(Manager().AcquirePicture("", 0, "", 0, 0), 0);

    const CPictureEntry* picture = Manager().FindPicture(first);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetUses(0), 2);
    EXPECT_EQ(picture->GetUses(2), 1);
    EXPECT_EQ(picture->GetName(), "out.wmf");
    // The file entries count the uses of every picture that links to them.
    EXPECT_EQ(Manager().FindFile(source)->GetUses(0), 3);
    EXPECT_EQ(Manager().FindFile(source)->GetUses(2), 1);
    EXPECT_EQ(Manager().FindFile(output)->GetUses(0), 2);

    // Releasing a slot without uses makes it negative, which the totals ignore.
    Manager().ReleaseUse(first, 5, false, false);
    EXPECT_EQ(picture->GetUses(5), -1);
    EXPECT_EQ(picture->TotalUses(), 3);
    Manager().ReleaseUse(first, 0, false, true);
    ASSERT_NE(Manager().FindPicture(first), nullptr);
    Manager().ReleaseUse(first, 2, true, false);
    EXPECT_EQ(Manager().FindPicture(first), nullptr);
    EXPECT_EQ(Manager().FindFile(source)->GetUses(0), 1);
    EXPECT_EQ(Manager().FindFile(output)->TotalUses(false), 0);
}

TEST_F(GraphicsManagerTest, PicturesCopiedToTheClipboardLiveUntilItsContentGoes) {
    const int kept = Manager().AcquirePicture("", 0, Path("docs/a.png"), 0, 0);
    const int other = Manager().AcquirePicture("", 0, Path("docs/b.png"), 0, 0);
    // Outside the temporary usage mode a clipboard use is not counted.
    Manager().AddUse(other, PICTURE_CLIPBOARD_SLOT);
    EXPECT_EQ(Manager().FindPicture(other)->GetUses(PICTURE_CLIPBOARD_SLOT), 0);
    Manager().BeginTemporaryUsage();
    Manager().AddUse(kept, PICTURE_CLIPBOARD_SLOT);
    Manager().CloseTemporaryUsage();
    // The document lets go of both: the clipboard's copy keeps its picture alive until its content is destroyed.
    Manager().ReleaseUse(kept, 0, false, false);
    Manager().ReleaseUse(other, 0, false, false);
    EXPECT_NE(Manager().FindPicture(kept), nullptr);
    EXPECT_EQ(Manager().FindPicture(other), nullptr);
    Manager().EndTemporaryUsage();
    EXPECT_EQ(Manager().FindPicture(kept), nullptr);
}

TEST_F(GraphicsManagerTest, PurgeDeletesOnlyFilesTheProgramMadeInItsFolders) {
    struct Case {
        const char* file;
        uint32_t flags;
        bool deleted;
    };
    const Case cases[] = {
        {"temp/made.png", FILE_REACHABLE, true},
        {"temp/kept.png", FILE_REACHABLE | FILE_PROTECTED_MOVE, false},
        // A flag word read from a document may say the same of a user's file, or lead out of the folder.
        {"docs/users.png", FILE_REACHABLE, false},
        {"temp/../docs/escape.png", FILE_REACHABLE, false},
    };
    std::vector<int> handles;
    for (const Case& c : cases) {
        WriteFile(std::filesystem::path(c.file).lexically_normal().string(), "picture");
        handles.push_back(Manager().AcquirePicture("", 0, Path(c.file), c.flags, 1));
    }
    for (const int handle : handles)
        Manager().ReleaseUse(handle, 1, false, false);
    Manager().PurgeFileCache(true);
    for (const Case& c : cases) {
        EXPECT_EQ(!Exists(std::filesystem::path(c.file).lexically_normal().string()), c.deleted) << c.file;
        EXPECT_EQ(Manager().FindFile(Path(c.file)), nullptr) << c.file;
    }
}

TEST_F(GraphicsManagerTest, RepointingMovesOnlyFilesTheProgramMadeAndCopiesTheRest) {
    struct Case {
        const char* file;
        uint32_t flags;
        bool copy;
        bool moved;
    };
    const Case cases[] = {
        {"temp/made.png", 0, false, true},
        // The user's file may be another document's picture too: it stays where it is.
        {"docs/users.png", 0, false, false},
        {"temp/kept.png", FILE_PROTECTED_MOVE, false, false},
        {"temp/asked.png", 0, true, false},
    };
    for (const Case& c : cases) {
        WriteFile(c.file, c.file);
        int handle = Manager().AcquirePicture("", 0, Path(c.file), c.flags, 0);
        const std::string relative = "docs/new-" + std::filesystem::path(c.file).filename().string();
        const std::string target = Path(relative);
        ASSERT_TRUE(Manager().SetSourceFile(handle, target, 0, 0, c.copy)) << c.file;
        EXPECT_EQ(Manager().FindPicture(handle)->GetSourceLink()->GetSource(), target);
        EXPECT_EQ(Manager().FindPicture(handle)->GetName(), std::filesystem::path(target).filename().string());
        EXPECT_EQ(ReadFile(relative), c.file) << c.file;
        EXPECT_EQ(!Exists(c.file), c.moved) << c.file;
        Manager().ReleaseUse(handle, 0, false, false);
    }
}

TEST_F(GraphicsManagerTest, RepointingOneOfTwoFramesLeavesTheOthersPictureAlone) {
    WriteFile("docs/shared.png", "shared");
    int first = Manager().AcquirePicture("", 0, Path("docs/shared.png"), 0, 0);
    const int second = Manager().AcquirePicture("", 0, Path("docs/shared.png"), 0, 0);
    ASSERT_EQ(first, second);
    ASSERT_TRUE(Manager().SetSourceFile(first, Path("docs/mine.png"), 0, 0, false));
    EXPECT_NE(first, second);
    EXPECT_EQ(Manager().FindPicture(second)->GetSourceLink()->GetSource(), Path("docs/shared.png"));
    EXPECT_EQ(Manager().FindPicture(second)->GetUses(0), 1);
    EXPECT_EQ(Manager().FindPicture(first)->GetSourceLink()->GetSource(), Path("docs/mine.png"));
    EXPECT_EQ(Manager().FindPicture(first)->GetUses(0), 1);
    EXPECT_EQ(ReadFile("docs/shared.png"), "shared");
    EXPECT_EQ(ReadFile("docs/mine.png"), "shared");
    // Pointed back, the frame shares the other's picture again.
    ASSERT_TRUE(Manager().SetSourceFile(first, Path("docs/shared.png"), 0, 0, false));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Manager().FindPicture(second)->GetUses(0), 2);
}

TEST_F(GraphicsManagerTest, CommittingCopiesOverAProtectedSourceOrAdoptsTheOutput) {
    struct Case {
        uint32_t sourceFlags;
        bool sharedSource;
        int outcome;
    };
    const Case cases[] = {
        {FILE_PROTECTED_MOVE, false, CGraphicsManager::COMMIT_COPIED},
        // A source file another picture uses, or one fully protected, is never written over.
        {FILE_PROTECTED_MOVE, true, CGraphicsManager::COMMIT_ADOPTED},
        {FILE_PROTECTED_MOVE | FILE_PROTECTED, false, CGraphicsManager::COMMIT_ADOPTED},
    };
    for (const Case& c : cases) {
        m_manager.reset();
        WriteFile("docs/source.png", "old");
        WriteFile("temp/written.png", "new");
        int handle = Manager().AcquirePicture(Path("temp/written.png"), 0, Path("docs/source.png"), c.sourceFlags, 0);
        const int other = c.sharedSource ? Manager().AcquirePicture("", 0, Path("docs/source.png"), 0, 1) : 0;
        int outcome = 0;
        Manager().CommitPicture(handle, 0, outcome);
        EXPECT_EQ(outcome, c.outcome) << c.sourceFlags << " " << c.sharedSource;
        const CPictureEntry* picture = Manager().FindPicture(handle);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetOutputLink(), nullptr);
        const bool copied = c.outcome == CGraphicsManager::COMMIT_COPIED;
        EXPECT_EQ(picture->GetSourceLink()->GetSource(), Path(copied ? "docs/source.png" : "temp/written.png"));
        EXPECT_EQ(ReadFile("docs/source.png"), copied ? "new" : "old");
        if (other) {
            EXPECT_EQ(Manager().FindPicture(other)->GetSourceLink()->GetSource(), Path("docs/source.png"));
        }
    }
}

TEST_F(GraphicsManagerTest, AFailedShareIsAnsweredFromMemoryFor300Seconds) {
    WriteFile("docs/a.png", "a");
    WriteFile("docs/b.png", "b");
    // A file on the share failed as a missing network path: the file system it lies on is remembered.
    Manager().RememberFailure(Path("docs/a.png"), 6);
    EXPECT_EQ(Manager().CheckPath(Path("docs/b.png"), nullptr), 6);
    EXPECT_EQ(Manager().GetFileTime(Path("docs/b.png")), 0);
    EXPECT_FALSE(Manager().CheckFolder(Path("docs"), nullptr));
    g_Now += 299;
    EXPECT_EQ(Manager().CheckPath(Path("docs/b.png"), nullptr), 6);
    // Then the next check probes again, finds the share and forgets it.
    g_Now += 1;
    EXPECT_EQ(Manager().CheckPath(Path("docs/b.png"), nullptr), 0);
    EXPECT_NE(Manager().GetFileTime(Path("docs/a.png")), 0);
}

TEST_F(GraphicsManagerTest, AMissingFolderIsRememberedAloneAndRecheckedLater) {
    int status = 0;
    EXPECT_EQ(Manager().CheckPath(Path("gone/a.png"), nullptr), 2);
    EXPECT_FALSE(Manager().CheckFolder(Path("gone"), &status));
    EXPECT_EQ(status, 2);
    // Only that folder: the others are asked as they are.
    WriteFile("docs/c.png", "c");
    EXPECT_EQ(Manager().CheckPath(Path("docs/c.png"), nullptr), 0);
    // The folder appears: the memory answers until its time is up, then the folder is probed again.
    WriteFile("gone/a.png", "a");
    EXPECT_FALSE(Manager().CheckFolder(Path("gone"), &status));
    g_Now += CGraphicsManager::RECHECK_SECONDS;
    EXPECT_TRUE(Manager().CheckFolder(Path("gone"), &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Manager().CheckPath(Path("gone/a.png"), nullptr), 0);
    // A forgotten location is asked at once.
    Manager().RememberFailure(Path("gone/a.png"), 2);
    EXPECT_EQ(Manager().CheckPath(Path("gone/a.png"), nullptr), 2);
    Manager().ForgetUnreachable(Path("gone/a.png"));
    EXPECT_EQ(Manager().CheckPath(Path("gone/a.png"), nullptr), 0);
}

class WebPictureTest : public GraphicsManagerTest {
protected:
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_server.GetPort()) + path;
    }
    std::vector<std::string> Messages() {
        m_messages.ProcessPendingUpdates(2);
        return ShownBoxTexts(m_presenter);
    }

    CHttpTestServer m_server;
};

TEST_F(WebPictureTest, TheFirstPictureOfAHostAsksOnceAndIsFetchedIntoTheTemporaryFolder) {
    ASSERT_TRUE(m_server.IsListening());
    CHttpTestServer::Reply reply;
    reply.body = "picture bytes";
    m_server.Script(reply);
    m_presenter.m_answers.push_back(BUTTON_YES);
    const int handle = Manager().AcquirePicture("", 0, Url("/pics/a.png?size=2"), 0, 0);
    CGraphicFileEntry* file = Manager().FindFile(Url("/pics/a.png?size=2"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->GetFlags() & FILE_REMOTE);
    EXPECT_TRUE(file->RefreshExists(Manager()) & FILE_REACHABLE);
    ASSERT_TRUE(file->HasLocalCopy());
    EXPECT_EQ(std::filesystem::path(file->GetLocalCopy()).parent_path(), std::filesystem::path(Path("temp")));
    EXPECT_EQ(std::filesystem::path(file->GetLocalCopy()).extension(), ".png");
    EXPECT_EQ(ReadFile(file->GetLocalCopy().substr(m_root.string().size() + 1)), "picture bytes");
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_NE(std::string(m_presenter.m_shown[0].m_text.GetString()).find("127.0.0.1"), std::string::npos);
    // Its time is the local copy's, read without fetching again.
    EXPECT_TRUE(file->RefreshTime(Manager()));
    EXPECT_FALSE(file->HasChanged(Manager()));
    EXPECT_EQ(m_server.GetRequests().size(), 1u);
    // The downloaded copy goes with the entry.
    const std::string local = file->GetLocalCopy();
    Manager().ReleaseUse(handle, 0, false, false);
    Manager().PurgeFileCache(true);
    EXPECT_FALSE(std::filesystem::exists(local));
}

TEST_F(WebPictureTest, AHostRefusedIsNeitherAskedAgainNorFetched) {
    m_presenter.m_answers.push_back(BUTTON_NO);
    std::string local;
    EXPECT_EQ(Manager().CheckPath(Url("/a.png"), &local), 1);
    EXPECT_EQ(Manager().CheckPath(Url("/b.png"), &local), 1);
    EXPECT_TRUE(local.empty());
    EXPECT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_TRUE(m_server.GetRequests().empty());
    // Nothing but the web's schemes is fetched, and nothing is asked for them.
    EXPECT_EQ(Manager().CheckPath("ftp://127.0.0.1/a.png", &local), 1);
    EXPECT_EQ(Manager().CheckPath("file:///etc/passwd", &local), 1);
    EXPECT_EQ(m_presenter.m_shown.size(), 1u);
}

TEST_F(WebPictureTest, AnAddressThatDoesNotAnswerIsToldOnceAndNotWaitedForAgain) {
    CHttpTestServer::Reply reply;
    reply.delayMilliseconds = 60000;
    m_server.Script(reply);
    m_presenter.m_answers.push_back(BUTTON_YES);
    std::string local;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Manager().CheckPath(Url("/slow.png"), &local), 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::seconds(CGraphicsManager::DOWNLOAD_SECONDS - 1));
    EXPECT_LT(waited, std::chrono::seconds(CGraphicsManager::DOWNLOAD_SECONDS + 5));
    EXPECT_TRUE(local.empty());
    // Nothing is left behind in the temporary folder.
    EXPECT_TRUE(std::filesystem::is_empty(Path("temp")));
    const auto again = std::chrono::steady_clock::now();
    EXPECT_EQ(Manager().CheckPath(Url("/slow.png"), &local), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(1));
    const std::vector<std::string> shown = Messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find(Url("/slow.png")), std::string::npos) << shown[1];
}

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
