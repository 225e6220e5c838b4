#include "documents_fixture.h"

#include "editing/para_block.h"

#include <string>

namespace {

// Start-up with a settings file written before it.
class StartupGlobalsTest : public DocumentsTest {
protected:
    void SetUp() override { PrepareFolders(); }
    void TearDown() override {
        DocumentsTest::TearDown();
        g_ParaCacheLimit = kDefaultLimit;
    }
    static constexpr int kDefaultLimit = 150;
};

} // namespace

TEST_F(StartupGlobalsTest, TheParagraphCacheLimitIsTheStoredOneWhenTheSchemaTakesIt) {
    struct Case {
        const char* stored;
        int limit;
    };
    for (const Case& c : {Case{"600", 600}, Case{"abc", kDefaultLimit}, Case{"20", kDefaultLimit}}) {
        SCOPED_TRACE(c.stored);
        g_ParaCacheLimit = 0;
        WriteFile("config/tesvik/settings.conf", std::string("[tesvik/Application]\nParaCacheLimit=") + c.stored + "\n");
        Start({"/N"});
        EXPECT_EQ(g_ParaCacheLimit, c.limit);
        DocumentsTest::TearDown();
        PrepareFolders();
    }
}
