#include "filter_fixture.h"
#include "filter_writing.h"
#include "typesetting.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"
#include "graphics/frames/frame_objects.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kPaperStyles = TESVIK_RESOURCE_DIR "/ENU/styles";

// The block a picture frame read from "\\includegraphics" holds: its size and the file found.
std::string PictureBlock(const std::string& width, const std::string& height, const std::string& file) {
    return "{\\special{language \"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width " + width +
           ";height " + height +
           ";depth 0pt;original-width 0pt;original-height 0pt;cropleft \"0\";croptop \"1\";cropright \"1\";"
           "cropbottom \"0\";filename '" +
           file + "';}}";
}

// A paper as people write it: a figure of a picture named without its extension, a centred one in a folder, one in
// the text; a red picture of 120 by 90 pixels and a blue one of 80 by 80.
const std::string kPaper = "\\documentclass{article}\n\\usepackage{graphicx}\n\\begin{document}\n"
                           "A paper with pictures.\n\n"
                           "\\begin{figure}[htbp]\n  \\centering\n  \\includegraphics[width=0.4\\textwidth]{red}\n"
                           "  \\caption{A red square}\\label{fig:red}\n\\end{figure}\n\n"
                           "\\begin{center}\n  \\includegraphics{figs/blue.png}\n\\end{center}\n\n"
                           "A picture in line \\includegraphics[height=1cm]{red.png} and Figure~\\ref{fig:red}.\n"
                           "\\end{document}\n";

class IncludedPictures : public StyleFilterTest {
protected:
    void SetUp() override {
        StyleFilterTest::SetUp();
        RegisterFrameObjects();
        WriteFile("red.png", RedPng(120, 90));
        WriteFile("figs/blue.png", SolidPng(80, 80, std::string("\x00\x00\xFF", 3)));
    }
    void TearDown() override {
        SetObjectConstructor(FRAME, nullptr);
        SetObjectConstructor(GEOSPACE, nullptr);
        StyleFilterTest::TearDown();
    }

    // The bodies of the records of doc.tex.
    std::vector<std::string> Bodies(const std::string& latex) {
        const CFilterOutput read = Read(latex);
        EXPECT_GT(read.open, 0);
        ExpectRecordsRoundTrip(read);
        std::vector<std::string> bodies;
        for (const std::string& record : read.records)
            bodies.push_back(record.substr(static_cast<size_t>(CParaRecord::ParseDigits(record.c_str(), 0))));
        return bodies;
    }

    // Opens doc.tex, loads every record into the program's objects, lets `edit` change the bodies, and saves what
    // they write back; the file saved.
    std::string OpenAndSave(const std::function<void(std::vector<std::string>&)>& edit = {}) {
        const CFilterOutput read = ReadThroughFilter(m_library, Path("doc.tex"), kPaperStyles);
        EXPECT_GT(read.open, 0);
        CFilterOutput kept = KeptByTheProgram(read);
        std::vector<std::string> bodies;
        for (const std::string& record : kept.records)
            bodies.push_back(LoadAndWrite(record));
        if (edit)
            edit(bodies);
        for (size_t n = 0; n < bodies.size(); ++n)
            kept.records[n] = Header(kept.records[n]) + bodies[n];
        EXPECT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kPaperStyles, kept), 0);
        return FileBytes(Path("doc.tex"));
    }
};

// Each picture is a frame: a figure floating at its positions with its caption and label, a centred one displayed,
// the one in the text in line; the size is the one LaTeX gives it, the file the one it finds.
TEST_F(IncludedPictures, EveryPictureOfAPaperIsAFrame) {
    const std::vector<std::string> bodies = Bodies(kPaper);
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[1], "\\FRAME{ftbphFU}{138pt}{103.5pt}{0pt}{\\Qcb{A red square}}{\\Qlb{fig:red}}{red}" +
                             PictureBlock("138pt", "103.5pt", "red.png"));
    EXPECT_EQ(bodies[2], "\\FRAME{dtbpF}{80.3pt}{80.3pt}{0pt}{}{}{figs/blue.png}" +
                             PictureBlock("80.3pt", "80.3pt", "figs/blue.png"));
    EXPECT_EQ(bodies[3], "A picture in line \\FRAME{itbpF}{37.94pt}{28.45pt}{0pt}{}{}{red.png}" +
                             PictureBlock("37.94pt", "28.45pt", "red.png") + " and Figure~\\KEYFIELD{ref}{fig:red}.");
    for (const std::string& body : {bodies[1], bodies[2], bodies[3]})
        EXPECT_NE(LoadedObjects(Header(Read(kPaper).records[1]) + body).find("FRAME"), std::string::npos) << body;
}

// What a frame cannot show stays as written; a file found nowhere is a frame of its name, sized by its options.
TEST_F(IncludedPictures, PicturesAFrameCannotShowStayRaw) {
    const struct {
        const char* latex;
        std::string body;
    } cases[] = {
        {"\\includegraphics[angle=90]{red}", "\\RAWTEX{31}{\\includegraphics[angle=90]{red}}"},
        {"\\includegraphics[width=2cm]{lost}",
         "\\FRAME{itbpF}{56.91pt}{56.91pt}{0pt}{}{}{lost}" + PictureBlock("56.91pt", "56.91pt", "lost")},
        {"\\includegraphics[scale=0.5]{red}",
         "\\FRAME{itbpF}{60.22pt}{45.17pt}{0pt}{}{}{red}" + PictureBlock("60.22pt", "45.17pt", "red.png")},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> bodies =
            Bodies(std::string("\\documentclass{article}\n\\begin{document}\n") + c.latex + "\n\\end{document}\n");
        ASSERT_EQ(bodies.size(), 1u) << c.latex;
        EXPECT_EQ(bodies[0], c.body) << c.latex;
    }
}

// A figure centring its picture with "\\centerline" is a floating frame as one with "\\centering" is, as is one whose
// caption runs over lines; a line holding more than the picture stays as written.
TEST_F(IncludedPictures, ACentredLineOfAFigureIsAFrame) {
    const std::string frame = "\\FRAME{ftbpFU}{138pt}{103.5pt}{0pt}{\\Qcb{Red}}{}{red}" +
                              PictureBlock("138pt", "103.5pt", "red.png");
    const struct {
        const char* figure;
        std::string body;
    } cases[] = {
        {"\\begin{figure}\n\\centerline{\\includegraphics[width=0.4\\textwidth]{red}}\n\\caption{Red}\n\\end{figure}",
         frame},
        {"\\begin{figure}\n  \\centerline{ \\includegraphics[width=0.4\\textwidth]{red} }\\caption{Red}\\end{figure}",
         frame},
        // A caption broken over lines is held on one.
        {"\\begin{figure}[htb]\n\\centerline{\\includegraphics[width=0.4\\textwidth]{red}}\n\\caption{Red\n  square.} "
         "\\label{fig:red}\n\\end{figure}",
         "\\FRAME{ftbhFU}{138pt}{103.5pt}{0pt}{\\Qcb{Red square.}}{\\Qlb{fig:red}}{red}" +
             PictureBlock("138pt", "103.5pt", "red.png")},
        {"\\begin{figure}\n  \\centering\n  \\includegraphics[width=0.4\\textwidth]{red}\n  \\caption[Red]{Red\n    "
         "square.}\n\\end{figure}",
         "\\FRAME{ftbpFU}{138pt}{103.5pt}{0pt}{\\Qcb[Red]{Red square.}}{}{red}" +
             PictureBlock("138pt", "103.5pt", "red.png")},
        {"\\begin{figure}\\centerline{\\includegraphics[width=0.4\\textwidth]{red} left}\\caption{Red}\\end{figure}", ""},
        {"\\begin{figure}\\centerline{\\includegraphics[angle=90]{red}}\\caption{Red}\\end{figure}", ""},
        {"\\begin{figure}\\centerline{\\includegraphics*{red}}\\caption{Red}\\end{figure}", ""},
    };
    for (const auto& c : cases) {
        const std::string latex =
            std::string("\\documentclass{article}\n\\usepackage{graphicx}\n\\begin{document}\n") + c.figure +
            "\n\\end{document}\n";
        const std::vector<std::string> bodies = Bodies(latex);
        ASSERT_FALSE(bodies.empty()) << c.figure;
        if (c.body.empty())
            EXPECT_EQ(bodies[0].find("\\FRAME"), std::string::npos) << c.figure << "\n" << bodies[0];
        else
            EXPECT_EQ(bodies[0], c.body) << c.figure;
        // Untouched, it is saved as written.
        WriteFile("doc.tex", latex);
        EXPECT_EQ(OpenAndSave(), latex) << c.figure;
    }
}

// Untouched, the paper is saved byte for byte; a word typed at its end changes that line alone.
TEST_F(IncludedPictures, APaperIsSavedAsWrittenButForWhatWasTyped) {
    WriteFile("doc.tex", kPaper);
    EXPECT_EQ(OpenAndSave(), kPaper);
    const std::string typed = OpenAndSave([](std::vector<std::string>& bodies) {
        ASSERT_EQ(bodies.back().back(), '.');
        bodies.back().insert(bodies.back().size() - 1, " again");
    });
    std::string expected = kPaper;
    expected.replace(expected.find("\\ref{fig:red}.") + 13, 0, " again");
    EXPECT_EQ(typed, expected);
}

// pdflatex sets the saved paper: the figure numbered with its caption, all three pictures.
TEST_F(IncludedPictures, TheSavedPaperTypesets) {
    if (!CanTypesetAndReadPdf())
        GTEST_SKIP() << "pdflatex or the poppler tools are not installed";
    WriteFile("doc.tex", kPaper);
    OpenAndSave([](std::vector<std::string>& bodies) { bodies.back().insert(bodies.back().size() - 1, " again"); });
    ASSERT_GT(TypesetPages(Path(""), "doc"), 0) << FileBytes(Path("doc.log"));
    ASSERT_GT(TypesetPages(Path(""), "doc"), 0);
    EXPECT_EQ(PdfImageSizes(Path("doc.pdf")).size(), 3u);
    const std::string text = CommandOutput("pdftotext '" + Path("doc.pdf") + "' -");
    EXPECT_NE(text.find("Figure 1: A red square"), std::string::npos) << text;
    EXPECT_NE(text.find("Figure 1 again."), std::string::npos) << text;
}

} // namespace
