#include "foundation/file_type_list.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "graphics/pictures/graphics_manager.h"
#include "platform/url_retrieval/url_download.h"
#include "support/http_test_server.h"
#include "support/message_texts.h"
#include "support/settings_fixture.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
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

} // namespace
