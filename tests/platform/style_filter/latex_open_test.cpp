#include "opened_document_fixture.h"

#include "editing/tex_paragraph.h"
#include "foundation/string_ids.h"
#include "support/file_size_limit.h"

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
        CStyleFilterDll filter{&m_app, CCharString(name)};
        EXPECT_FALSE(filter.IsLoaded()) << name;
    }
    CStyleFilterDll missing(&m_app, CCharString("no-such-style"));
    EXPECT_FALSE(missing.IsLoaded());
}

// Labels in text, headings, items, theorems and display lines register their records as keys; a label of a text already
// taken is told once the document is open, and the first one keeps the key.
TEST_F(LatexOpenTest, LabelsAreKeysOfTheirRecordsAndASecondLabelOfATextIsTold) {
    ASSERT_TRUE(Open("\\documentclass{article}\n\\begin{document}\n"
                     "\\section{Introduction}\n\\label{sec:intro}See \\ref{sec:intro} and \\eqref{eq:one}.\n\n"
                     "\\begin{itemize}\n\\item \\label{it:first}First\n\\end{itemize}\n\n"
                     "\\begin{theorem}\\label{thm:main}Holds.\\end{theorem}\n\n"
                     "\\begin{align}\na&=b\\label{eq:one} \\\\\nc&=d\\label{eq:two}\n\\end{align}\n\n"
                     "Again \\label{sec:intro}here.\n\\end{document}\n"));
    const auto recordOf = [&](const char* key) -> std::string {
        const CRecordRef* at = m_opened->GetKeyTable().Find(key, 7);
        if (!at)
            return "(none)";
        CRecordRef copy = *at;
        CByteBuffer buffer;
        copy.ReadInto(buffer);
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    };
    // A label right after a heading is the heading's: it is its target.
    const std::pair<const char*, const char*> keys[] = {{"sec:intro", "Introduction\\KEYFIELD{label}{sec:intro}"},
                                                        {"it:first", "\\QIT{\\QLD{}}\\KEYFIELD{label}{it:first}"},
                                                        {"thm:main", "\\KEYFIELD{label}{thm:main}Holds."},
                                                        {"eq:one", "{eq:one}"},
                                                        {"eq:two", "{eq:two}"}};
    for (const auto& [key, held] : keys)
        EXPECT_NE(recordOf(key).find(held), std::string::npos) << key << ": " << recordOf(key);
    // Opening waits on no box: the status line tells of the second key.
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    ASSERT_FALSE(m_app.m_statusTexts.empty());
    EXPECT_EQ(std::string(m_app.m_statusTexts.back().text.GetString()), Message(MSG_KEY_IN_USE, "sec:intro"));
}

// A theorem the preamble defines is handed to the style table as a definition, kept as typed record 7, and its
// paragraphs are in its environment.
TEST_F(LatexOpenTest, ADefinedTheoremIsADefinitionAndItsParagraphsAreInIt) {
    ASSERT_TRUE(Open("\\documentclass{article}\n\\newtheorem{conj}{Conjecture}\n\\begin{document}\n"
                     "\\begin{conj}\nEvery even number is a sum.\n\\end{conj}\n\\end{document}\n"));
    CByteBuffer typed;
    ASSERT_TRUE(m_opened->GetRecordStore()->ReadTyped(typed, CRecordStore::TYPED_DEFINITIONS, 0));
    static const char bytes[] = "conj\0\\newtheorem{conj}{Conjecture}\0"
                                "1";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(typed.GetData()), typed.GetLength()),
              std::string(bytes, sizeof bytes));
    const std::vector<std::string> main = Records("MAIN");
    ASSERT_EQ(main.size(), 1u);
    EXPECT_NE(main[0].find(" et=\"conj\" >Every even number is a sum."), std::string::npos) << main[0];
}

// The LaTeX file of a save that meets a full disk is not put in place: the file and its backup stay as they were,
// the message says the document was not saved, nothing says it was, and the document stays changed.
TEST_F(LatexOpenTest, ASaveThatMeetsAFullDiskLeavesTheFileAsItWas) {
    std::string text;
    while (text.size() < 20000)
        text += "Words of a long paragraph. ";
    const std::string original = "\\documentclass{article}\n\\begin{document}\n" + text + "\n\\end{document}\n";
    ASSERT_TRUE(Open(original)) << ::testing::PrintToString(Shown());
    m_opened->GetRecordStore()->SetModified();
    ASSERT_TRUE(m_opened->GetRecordStore()->Flush());
    m_presenter.m_shown.clear();
    m_app.m_statusTexts.clear();
    int status = 0;
    {
        const CFileSizeLimit full(4096);
        EXPECT_FALSE(m_opened->Save(m_styles.get(), CPathName(Path("doc.tex").c_str()), CPathName(""), CPathName(""),
                                    CCharString("article"), true, CDocContent::SAVE_ORDINARY, status));
    }
    EXPECT_EQ(ReadFile("doc.tex"), original);
    EXPECT_FALSE(std::filesystem::exists(Path("doc.bak")));
    EXPECT_EQ(Shown(), std::vector<std::string>{Message(MSG_SAVE_FAILED)});
    for (const auto& shown : m_app.m_statusTexts)
        EXPECT_NE(std::string(shown.text.GetString()), Message(STRING_SAVED));
    EXPECT_TRUE(m_opened->IsModified(nullptr));
}
