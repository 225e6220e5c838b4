#include "opened_document_fixture.h"

#include "editing/tex_paragraph.h"

#include <algorithm>
#include <gtest/gtest.h>

// A LaTeX document opened as the program opens it: the article filter library loaded from the program's folder,
// the document read into a new working file with real paragraphs.
class LatexOpenTest : public OpenedDocumentTest {
protected:
    void SetUp() override {
        OpenedDocumentTest::SetUp();
        UseLibrary(TESVIK_STYLE_FILTER);
    }
    bool Open(const std::string& latex) {
        return OpenWith("article", latex, [](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CTexParagraphImpl>(id, owner);
        });
    }
};

TEST_F(LatexOpenTest, AnArticleOpensWithItsRecordsKeysOutlineAndPreamble) {
    ASSERT_TRUE(Open("\\documentclass[12pt]{article}\n"
                     "\\usepackage{amsmath}\n"
                     "\\title{On Things}\n"
                     "\\begin{document}\n"
                     "\\maketitle\n"
                     "\\section{Introduction}\n"
                     "Some text with $x^2$.\n"
                     "\n"
                     "More text.\n"
                     "\\end{document}\n"))
        << ::testing::PrintToString(Shown());
    EXPECT_TRUE(m_opened->IsUpToDate());
    EXPECT_FALSE(m_opened->IsReadOnly());
    const std::vector<std::string> main = Records("MAIN");
    ASSERT_GE(main.size(), 3u);
    const auto heading = std::find_if(main.begin(), main.end(), [](const std::string& record) {
        return record.find("tag=\"section\"") != std::string::npos;
    });
    ASSERT_NE(heading, main.end());
    EXPECT_NE(heading->find("Introduction"), std::string::npos);
    EXPECT_EQ(m_opened->GetOutlineList().GetCount(), 1);
    EXPECT_EQ(m_opened->GetOutlineList().GetText(0), "Introduction");
    const std::vector<std::string> front = Records("Abstract");
    ASSERT_FALSE(front.empty());
    EXPECT_NE(front[0].find("On Things"), std::string::npos);
    EXPECT_NE(front[0].find("\\QIT{\\QLS{"), std::string::npos);
    EXPECT_TRUE(m_opened->GetPreamble().GetClassRecord() != nullptr);
    EXPECT_FALSE(m_opened->IsModified(nullptr)) << "a document just read is not modified";
}

TEST_F(LatexOpenTest, AStyleNameThatIsNotABareFileNameLoadsNothing) {
    for (const char* name : {"../article", "/tmp/article", "", ".."}) {
        CStyleFilterDll filter{CCharString(name)};
        EXPECT_FALSE(filter.IsLoaded()) << name;
    }
    CStyleFilterDll missing(CCharString("no-such-style"));
    EXPECT_FALSE(missing.IsLoaded());
}
