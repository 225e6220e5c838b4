#include "editing/tex_paragraph.h"
#include "storage/style_filter_dll.h"
#include "storage/styled_content_fixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

// A LaTeX document opened as the program opens it: the style's filter library loaded from the program's folder,
// the document read into a new working file with real paragraphs.
class LatexOpenTest : public StyledContentTest {
protected:
    void SetUp() override {
        StyledContentTest::SetUp();
        m_app.m_folders[10004] = std::filesystem::path(TESVIK_STYLE_FILTER).parent_path().string();
    }
    // Opens the LaTeX text with the article filter; whether the content is usable.
    bool Open(const std::string& latex) {
        WriteFile("doc.tex", latex);
        m_opened = NewContent();
        m_opened->SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CTexParagraphImpl>(id, owner);
        });
        m_styles = std::make_unique<CDocStyleTable>();
        CStyleFilterDll filter(CCharString("article"));
        EXPECT_TRUE(filter.IsLoaded());
        return m_opened->Load(CPathName(Path("doc.rf").c_str()), CPathName(""), CPathName(""),
                              CPathName(Path("doc.tex").c_str()), &filter, m_styles.get());
    }
    // The records of a table of the opened content.
    std::vector<std::string> Records(const char* table) {
        std::vector<std::string> records;
        const int handle = m_opened->GetTableList().FindByName(CCharString(table));
        if (!handle)
            return records;
        CRecordRef at;
        at.Attach(m_opened->GetTableList().Get(handle));
        CByteBuffer buffer;
        for (bool more = at.MoveFirst(); more; more = at.MoveNext()) {
            at.ReadInto(buffer);
            records.emplace_back(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
        }
        return records;
    }
    void TearDown() override {
        m_opened.reset();
        m_styles.reset();
        StyledContentTest::TearDown();
    }

    std::unique_ptr<CDocContent> m_opened;
    std::unique_ptr<CDocStyleTable> m_styles;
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
