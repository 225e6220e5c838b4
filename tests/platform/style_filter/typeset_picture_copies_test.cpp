#include "opened_document_fixture.h"
#include "typesetting.h"

#include "graphics/store/graphics_store.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// A floating picture frame naming its picture as given.
std::string FigureDocument(const std::string& picture) {
    return "\\documentclass{article}\n\\begin{document}\nA red square follows.\n\n"
           "\\FRAME{ftbpF}{2in}{1.5in}{0pt}{\\Qcb{A red square}}{\\Qlb{fig:red}}{red}{\\special{language "
           "\"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width 2in;height 1.5in;depth 0pt;"
           "cropleft \"0\";croptop \"1\";cropright \"1\";cropbottom \"0\";filename '" +
           picture + "';}}\n\nAfter it.\n\\end{document}\n";
}

// The name between "filename '" and the next quote in a LaTeX document's body; "(none)" when there is none.
std::string WrittenName(const std::string& latex) {
    const size_t at = latex.find("filename '", latex.find("\\begin{document}"));
    if (at == std::string::npos)
        return "(none)";
    const size_t start = at + 10;
    return latex.substr(start, latex.find('\'', start) - start);
}

} // namespace

// A document opened through the article filter with a graphics store, as the program opens it, and exported for
// typesetting into a folder of its own as the program does.
class TypesetPictureCopies : public OpenedDocumentTest {
protected:
    void SetUp() override {
        OpenedDocumentTest::SetUp();
        UseLibrary(TESVIK_STYLE_FILTER);
    }
    bool OpenFigure(const std::string& picture) {
        WriteFile("doc.tex", FigureDocument(picture));
        m_opened = NewOpened();
        m_opened->SetGraphicsStore(std::make_unique<CGraphicsStore>(nullptr, nullptr, nullptr, &m_app));
        m_styles = std::make_unique<CDocStyleTable>(m_settings, &m_app);
        CStyleFilterDll filter{&m_app, CCharString("article")};
        return m_opened->Load(CPathName(Path("doc.rf").c_str()), CPathName(""), CPathName(""),
                              CPathName(Path("doc.tex").c_str()), &filter, m_styles.get());
    }
    bool Save(const std::string& target, int mode) {
        int status = 0;
        return m_opened->ExportLatex(CPathName(Path(target).c_str()), CCharString("article"), m_styles.get(), false,
                                     mode, status);
    }
    size_t FilesIn(const std::string& folder) const {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Path(folder)))
            ++count;
        return count;
    }
};

// Blanks, TeX's special characters and letters beyond ASCII in a picture's name: the typesetting export names a copy
// beside the file TeX reads, pdflatex sets the picture from it, and the saved file keeps the name as written.
TEST_F(TypesetPictureCopies, APictureNameTeXCannotReadIsTypesetFromACopy) {
    if (!CanTypesetAndReadPdf())
        GTEST_SKIP() << "pdflatex or the poppler tools are not installed";
    // A "%" does not reach the records from a LaTeX file, where it begins a comment.
    const std::string accented = std::string("pics/r\xC3\xA9") + "d.png";
    for (const std::string& picture : {std::string("pics/red square.png"), std::string("pics/red#1.png"), accented,
                                       std::string("pics/a~b$c&d^e.png")}) {
        SCOPED_TRACE(picture);
        // A new document each time, in a new working file.
        m_opened.reset();
        std::filesystem::remove(Path("doc.rf"));
        std::filesystem::remove_all(Path("typeset"));
        std::filesystem::create_directories(Path("typeset"));
        WriteFile(picture, RedPng(40, 30));
        ASSERT_TRUE(OpenFigure(picture));
        EXPECT_TRUE(m_opened->GetGraphicsStore()->NamesFilesTexCannotRead());
        ASSERT_TRUE(Save("typeset/kzr.tex", CDocContent::SAVE_FOR_TYPESETTING));
        const std::string exported = ReadFile("typeset/kzr.tex");
        const std::string copy = WrittenName(exported);
        ASSERT_NE(copy, picture) << exported;
        EXPECT_EQ(copy.find('/'), std::string::npos) << copy;
        EXPECT_EQ(ReadFile("typeset/" + copy), ReadFile(picture));
        ASSERT_GT(TypesetPages(Path("typeset"), "kzr"), 0) << exported << FileBytes(Path("typeset/kzr.log"));
        EXPECT_EQ(PdfImageSizes(Path("typeset/kzr.pdf")), (std::vector<std::pair<int, int>>{{40, 30}}));
        // A second export names the same copy: copies do not pile up.
        const size_t files = FilesIn("typeset");
        ASSERT_TRUE(Save("typeset/kzr.tex", CDocContent::SAVE_FOR_TYPESETTING));
        EXPECT_EQ(WrittenName(ReadFile("typeset/kzr.tex")), copy);
        EXPECT_EQ(FilesIn("typeset"), files);
        // The user's file keeps the name as the document gave it.
        ASSERT_TRUE(Save("saved.tex", CDocContent::SAVE_AS));
        EXPECT_EQ(WrittenName(ReadFile("saved.tex")), picture) << ReadFile("saved.tex");
        std::filesystem::remove(Path(picture));
    }
}

// A name TeX reads is written as it stands, and no copy is made.
TEST_F(TypesetPictureCopies, APlainNameIsTypesetAsItStands) {
    std::filesystem::create_directories(Path("typeset"));
    WriteFile("pics/red_2.png", RedPng(4, 3));
    ASSERT_TRUE(OpenFigure("pics/red_2.png"));
    EXPECT_FALSE(m_opened->GetGraphicsStore()->NamesFilesTexCannotRead());
    ASSERT_TRUE(Save("typeset/kzr.tex", CDocContent::SAVE_FOR_TYPESETTING));
    EXPECT_EQ(WrittenName(ReadFile("typeset/kzr.tex")), "pics/red_2.png");
    EXPECT_EQ(FilesIn("typeset"), 1u);
}

// A missing picture of such a name is typeset as an empty box of the frame's size: TeX is never handed the name.
TEST_F(TypesetPictureCopies, AMissingPictureOfSuchANameLeavesAnEmptyBox) {
    std::filesystem::create_directories(Path("typeset"));
    ASSERT_TRUE(OpenFigure("gone #1.png"));
    ASSERT_TRUE(Save("typeset/kzr.tex", CDocContent::SAVE_FOR_TYPESETTING));
    const std::string exported = ReadFile("typeset/kzr.tex");
    EXPECT_EQ(WrittenName(exported), "") << exported;
    if (CanTypeset()) {
        EXPECT_GT(TypesetPages(Path("typeset"), "kzr"), 0) << exported << FileBytes(Path("typeset/kzr.log"));
    }
}
