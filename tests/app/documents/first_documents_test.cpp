#include "documents_fixture.h"

namespace {

// Start-up with documents named on the command line: a path, one relative to the working folder and one with a
// marker.
class FirstDocumentsTest : public DocumentsTest {
protected:
    void SetUp() override {
        PrepareFolders();
        WriteFile("docs/named.tex", Latex());
        WriteFile("home/relative.tex", Latex());
        WriteFile("docs/linked.tex", Latex("", "Text.\n\n\\section{Intro}\\label{intro}"));
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(Path("home"));
        Start({Path("docs/named.tex"), "relative.tex", Path("docs/linked.tex#intro")});
    }
    void TearDown() override {
        std::filesystem::current_path(m_previousFolder);
        DocumentsTest::TearDown();
    }

    std::filesystem::path m_previousFolder;
};

// Start-up without arguments makes a new document.
class FirstNewDocumentTest : public DocumentsTest {
protected:
    void SetUp() override {
        PrepareFolders();
        Start({});
    }
};

} // namespace

TEST_F(FirstDocumentsTest, TheNamedDocumentsAreOpenedAndNoNewOne) {
    std::vector<std::string> paths;
    for (CTesvikDoc* document : Documents().GetDocuments())
        paths.emplace_back(document->GetPathName().GetOsText().GetString());
    EXPECT_EQ(paths,
              (std::vector<std::string>{Path("docs/named.tex"), Path("home/relative.tex"), Path("docs/linked.tex")}));
}

TEST_F(FirstNewDocumentTest, ANewDocumentIsMadeFromTheDefaultShell) {
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    CTesvikDoc* document = Documents().GetDocuments()[0];
    EXPECT_TRUE(document->IsUntitled());
    EXPECT_EQ(std::string(document->GetTitle().GetString()), "Document1");
    EXPECT_TRUE(m_presenter->m_shown.empty());
}
