#include "documents_fixture.h"

#include "storage/doc_content.h"

#include <string>

namespace {

// Start-up with a settings file written before it.
class StartupGlobalsTest : public DocumentsTest {
protected:
    void SetUp() override { PrepareFolders(); }
    static constexpr int kDefaultLimit = 150;
};

} // namespace

// The lines a view keeps beyond its window are the limit its document's content reads.
TEST_F(StartupGlobalsTest, TheParagraphCacheLimitIsTheStoredOneWhenTheSchemaTakesIt) {
    struct Case {
        const char* stored;
        int limit;
    };
    for (const Case& c : {Case{"600", 600}, Case{"abc", kDefaultLimit}, Case{"20", kDefaultLimit}}) {
        SCOPED_TRACE(c.stored);
        WriteFile("config/tesvik/settings.conf",
                  std::string("[tesvik/Application]\nParaCacheLimit=") + c.stored + "\n");
        Start({"/N"});
        CTesvikDoc* document = m_app->OnFileNew();
        ASSERT_NE(document, nullptr);
        const CDocContent* content = document->GetContent();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(CDocContent::CacheSizeSetting(content->GetSettings()), c.limit);
        DocumentsTest::TearDown();
        PrepareFolders();
    }
}

// Whether a double click opens the properties is the stored edit option, on without one.
TEST_F(StartupGlobalsTest, TheDoubleClickOptionIsTheStoredOne) {
    struct Case {
        const char* lines;
        bool on;
    };
    for (const Case& c :
         {Case{"", true}, Case{"DoubleClickProperties=0\n", false}, Case{"DoubleClickProperties=1\n", true}}) {
        SCOPED_TRACE(c.lines);
        WriteFile("config/tesvik/settings.conf", std::string("[tesvik/EditOptions]\n") + c.lines);
        Start({"/N"});
        EXPECT_EQ(m_app->GetDoubleClickProperties(), c.on);
        m_app->SetDoubleClickProperties(!c.on);
        EXPECT_EQ(m_app->GetDoubleClickProperties(), !c.on) << "the program options change it";
        DocumentsTest::TearDown();
        PrepareFolders();
    }
}
