/*
 * Runs the request table against a scripted HTTP server on the loopback address and checks what
 * reaches the cache folder, the status pane and the caller. The table's two callbacks are plain
 * functions, so they share their findings with the tests through file-wide variables, which SetUp
 * clears before each table is made. A table test queues the server's answers first, because the
 * fetch blocks until it has succeeded, failed or been stopped. Then it inspects the returned name,
 * the last value, the locks and the cached files. The closing test needs a fresh process, since it
 * checks when libcurl gets mapped.
 */
#include "foundation/path_name.h"
#include "foundation/resource_module.h"
#include "foundation/resource_strings.h"
#include "foundation/url_file_hook.h"
#include "platform/url_retrieval/inet_request_table.h"
#include "platform/url_retrieval/url_download.h"
#include "support/http_test_server.h"
#include "support/temp_folder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the table showed in the status pane, in order; nullopt for a clearing.
std::vector<std::optional<std::string>> g_shownTexts;
// The stop: from this time on the abort check answers true.
std::optional<std::chrono::steady_clock::time_point> g_stopAt;
// When the abort check first answered true. The time a fetch takes to end is measured from here,
// not from g_stopAt, so a late poll does not count against it.
std::optional<std::chrono::steady_clock::time_point> g_stoppedAt;

// A null text is the table clearing the pane and is kept as nullopt, which differs from an empty
// text. The characters are copied, so the record does not depend on the string after the call.
void RecordStatusText(const CCharString* text) {
    g_shownTexts.push_back(text ? std::optional<std::string>(text->GetString()) : std::nullopt);
}

bool StopWhenDue() {
    // With no stop set the answer stays false, so tests that leave g_stopAt empty run their
    // fetches to the end.
    if (!g_stopAt || std::chrono::steady_clock::now() < *g_stopAt)
        return false;
    // Later polls leave the time alone: with a stop due at 700 ms and polls at 710 and 760 ms, 710
    // is kept.
    if (!g_stoppedAt)
        g_stoppedAt = std::chrono::steady_clock::now();
    return true;
}

// Binary mode keeps the bytes as they were stored. A file that cannot be opened gives an empty
// string, so a comparison with the expected body fails there instead of throwing.
std::string ReadWhole(const CCharString& name) {
    std::ifstream in(name.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The status texts come from the program's resource library.
class InetRequestTableTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
        g_shownTexts.clear();
        g_stopAt.reset();
        g_stoppedAt.reset();
        // The table is handed the module's address, so the module is loaded first and has to
        // outlive the table.
        m_table = std::make_unique<CInetRequestTable>(RecordStatusText, StopWhenDue, Path("cache").c_str(), &m_module);
        ASSERT_TRUE(m_server.IsListening());
    }
    void TearDown() override {
        // The table goes before the base class tears down, because its cache lies under that
        // class's temporary folder.
        m_table.reset();
        TempFolderTest::TearDown();
    }
    CPathName Url(const std::string& path) const { return CPathName(m_server.Url(path).c_str()); }
    // Every file under the cache folder, the table's partial files among them.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> files;
        // The iterator throws on a folder that does not exist, so a cache folder not yet made
        // counts as empty.
        if (std::filesystem::exists(Path("cache")))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(Path("cache")))
                if (entry.is_regular_file())
                    files.push_back(entry.path().filename().string());
        return files;
    }

    CResourceModule m_module;
    CHttpTestServer m_server;
    // Declared last and so destroyed first, before the module it points to, even where TearDown
    // did not reset it.
    std::unique_ptr<CInetRequestTable> m_table;
};

TEST_F(InetRequestTableTest, ASecondFetchReloadsTheAddressIntoTheSameLockedEntry) {
    // The answers are used in the order they were queued, so the body tells which fetch wrote the
    // file.
    m_server.Script({200, "\\documentclass{article}first", "", 0, 0});
    m_server.Script({200, "\\documentclass{article}second", "", 0, 0});
    CCharString first, second;
    ASSERT_TRUE(m_table->FetchUrl(Url("/dir/paper.tex"), first));
    // Read before the second fetch, which writes its body under the same name.
    EXPECT_EQ(ReadWhole(first), "\\documentclass{article}first");
    ASSERT_TRUE(m_table->FetchUrl(Url("/dir/paper.tex"), second));
    EXPECT_EQ(second, first);
    EXPECT_EQ(ReadWhole(second), "\\documentclass{article}second");
    EXPECT_EQ(m_table->GetLastValue(), 0);
    // The entry is the address's last segment, inside the cache folder.
    EXPECT_EQ(std::filesystem::path(first.GetString()).filename(), "paper.tex");
    EXPECT_EQ(std::string(first.GetString()).rfind(Path("cache/"), 0), 0u);
    // Both went to the network.
    const std::vector<CHttpTestServer::Request> requests = m_server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].target, "/dir/paper.tex");
    // One release per fetch; a third finds no lock.
    EXPECT_TRUE(m_table->ReleaseUrl(Url("/dir/paper.tex")));
    EXPECT_TRUE(m_table->ReleaseUrl(Url("/dir/paper.tex")));
    EXPECT_FALSE(m_table->ReleaseUrl(Url("/dir/paper.tex")));
    // Completed, then the pane cleared.
    ASSERT_FALSE(g_shownTexts.empty());
    EXPECT_EQ(g_shownTexts.back(), std::nullopt);
}

TEST_F(InetRequestTableTest, AnAnswerOtherThanSuccessFailsWithLastValueTwoAndLeavesNoEntry) {
    // 204 belongs to the success range but is expected to fail like 404 and 500.
    for (const int status : {404, 500, 204}) {
        m_server.Script({status, "not the file", "", 0, 0});
        // Filled beforehand, so that an empty name afterwards proves the failed fetch cleared it
        // and did not just leave it alone.
        CCharString name("stale");
        EXPECT_FALSE(m_table->FetchUrl(Url("/missing.tex"), name)) << status;
        EXPECT_TRUE(name.IsEmpty()) << status;
        EXPECT_EQ(m_table->GetLastValue(), CInetRequestTable::LAST_HTTP_STATUS) << status;
        EXPECT_TRUE(CacheFiles().empty()) << status;
        // A failed fetch takes no lock, so there is nothing to release.
        EXPECT_FALSE(m_table->ReleaseUrl(Url("/missing.tex"))) << status;
    }
}

TEST_F(InetRequestTableTest, AFailedReloadKeepsTheEntryOfTheFetchBefore) {
    m_server.Script({200, "kept", "", 0, 0});
    m_server.Script({404, "gone", "", 0, 0});
    CCharString name, again;
    ASSERT_TRUE(m_table->FetchUrl(Url("/a.tex"), name));
    EXPECT_FALSE(m_table->FetchUrl(Url("/a.tex"), again));
    // The old body must survive a 404 that arrives with a body of its own, so an answer may not
    // replace the entry before its status is known.
    EXPECT_EQ(ReadWhole(name), "kept");
}

TEST_F(InetRequestTableTest, AddressesOfOtherSchemesAndRedirectsToThemAreRefused) {
    // The local file exists, so the refusal below comes from the scheme and not from a missing
    // file.
    WriteFile("local.tex", "secret");
    CCharString name;
    for (const std::string& address : {"file://" + Path("local.tex"), std::string("gopher://127.0.0.1/x.tex"),
                                       std::string("dict://127.0.0.1/x.tex")}) {
        EXPECT_FALSE(m_table->FetchUrl(CPathName(address.c_str()), name)) << address;
        EXPECT_TRUE(name.IsEmpty()) << address;
    }
    EXPECT_TRUE(m_server.GetRequests().empty());
    // The first address is plain http and passes the scheme check. The refusal has to come when
    // the redirect is followed.
    m_server.Script({302, "", "Location: file://" + Path("local.tex") + "\r\n", 0, 0});
    EXPECT_FALSE(m_table->FetchUrl(Url("/moved.tex"), name));
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(InetRequestTableTest, ANameThatCannotBeAFileNameBecomesIndex) {
    // The first two paths have an empty last segment. The third decodes to "..", which as a file
    // name would lead out of the cache folder.
    for (const char* path : {"/", "/dir/", "/dir/%2e%2e"}) {
        m_server.Script({200, "page", "", 0, 0});
        CCharString name;
        ASSERT_TRUE(m_table->FetchUrl(Url(path), name)) << path;
        EXPECT_EQ(std::filesystem::path(name.GetString()).filename(), "index") << path;
        EXPECT_EQ(std::string(name.GetString()).rfind(Path("cache/"), 0), 0u) << path;
    }
}

TEST_F(InetRequestTableTest, AStopDuringASlowDownloadEndsTheFetchAtOnceAndClearsThePane) {
    // The 50 slows the sending of the body, so that 100000 bytes are still under way when the stop
    // falls due after 700 ms.
    m_server.Script({200, std::string(100000, 'x'), "", 0, 50});
    g_stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    CCharString name;
    EXPECT_FALSE(m_table->FetchUrl(Url("/slow.tex"), name));
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(g_stoppedAt.has_value());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - *g_stoppedAt).count(), 1000);
    EXPECT_TRUE(name.IsEmpty());
    // The partial file has to be gone too, since CacheFiles lists whatever lies under the cache
    // folder.
    EXPECT_TRUE(CacheFiles().empty());
    // The reading text named the file and its bytes before the stop; the pane is clear after it.
    bool reading = false;
    for (const auto& text : g_shownTexts)
        reading = reading ||
                  (text && text->find("slow.tex") != std::string::npos && text->find("bytes") != std::string::npos);
    EXPECT_TRUE(reading);
    ASSERT_FALSE(g_shownTexts.empty());
    EXPECT_EQ(g_shownTexts.back(), std::nullopt);
}

TEST_F(InetRequestTableTest, AStopWhileTheServerHasNotAnsweredEndsTheWaitToo) {
    // The 5000 holds back the answer itself, so no data arrives that could prompt an abort check.
    // The stop at 300 ms must be noticed while waiting, and the limit of 1500 ms lies far below
    // the server's delay.
    m_server.Script({200, "late", "", 5000, 0});
    g_stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    CCharString name;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_table->FetchUrl(Url("/late.tex"), name));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count(),
              1500);
}

TEST_F(InetRequestTableTest, AClosedPortFailsWithLibcurlsErrorAndNoEntry) {
    CCharString name;
    const std::string address = "http://127.0.0.1:" + std::to_string(CHttpTestServer::ClosedPort()) + "/x.tex";
    EXPECT_FALSE(m_table->FetchUrl(CPathName(address.c_str()), name));
    EXPECT_NE(m_table->GetLastValue(), 0);
    // The last value tells the two failures apart: an answer with a bad status gives
    // LAST_HTTP_STATUS, a connection that never came about gives some other nonzero value.
    EXPECT_NE(m_table->GetLastValue(), CInetRequestTable::LAST_HTTP_STATUS);
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(InetRequestTableTest, TheHookReachesTheTableThroughTheFileLayer) {
    m_server.Script({200, "through the hook", "", 0, 0});
    UrlFileHook hook{};
    InstallUrlHook(hook);
    CInetRequestTable* previousTable = g_InetRequests;
    // The hook finds its table through this global, so it is set before the first call through the
    // hook.
    g_InetRequests = m_table.get();
    CCharString name;
    EXPECT_TRUE(UrlHookFetch(&hook, Url("/h.tex"), name));
    EXPECT_EQ(ReadWhole(name), "through the hook");
    UrlHookRelease(&hook, Url("/h.tex"));
    // The hook's release took the one lock its fetch had made, so a direct release finds none.
    EXPECT_FALSE(m_table->ReleaseUrl(Url("/h.tex")));
    // Put back before TearDown destroys the table, or the global would dangle. The checks above
    // are EXPECT and not ASSERT, which would return before this line.
    g_InetRequests = previousTable;
}

namespace {

// Looks through Linux's list of the files mapped into this process. The search text stops after
// ".so", so a name with a version number behind it matches as well. If the list cannot be opened
// the answer is false.
bool LibcurlIsMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libcurl.so") != std::string::npos)
            return true;
    }
    return false;
}

// libcurl and the libraries it needs are mapped by the first transfer, not by the program's start: a start that
// opens local files never loads them. In a process of its own, which nothing before has made transfer.
TEST(CurlLoadingTest, LibcurlIsMappedByTheFirstTransferOnly) {
    // The threadsafe style starts the test program anew for the child. A plain fork would inherit
    // libraries that earlier tests had already mapped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 when three things hold together: libcurl was absent at the start, the
    // download was refused, and libcurl is mapped afterwards. Otherwise it exits with 1 and the
    // test fails.
    EXPECT_EXIT(
        {
            const bool atStart = LibcurlIsMapped();
            // An address of a scheme the download refuses: libcurl starts to read it, and nothing is sent.
            const bool refused = !DownloadUrlToFile("file:///dev/null", "/dev/null", 1);
            std::exit(!atStart && refused && LibcurlIsMapped() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
