#include "filter_fixture.h"
#include "filter_writing.h"
#include "opened_document_fixture.h"
#include "typesetting.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"
#include "graphics/frames/frame_objects.h"
#include "graphics/store/graphics_store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kStyles = TESVIK_RESOURCE_DIR "/ENU/styles";

// A floating picture frame with a caption and a label, as the program writes it.
const std::string kFrame =
    "\\FRAME{ftbpFU}{2in}{1.5in}{0pt}{\\Qcb{A red square}}{\\Qlb{fig:red}}{red.png}{\\special{language "
    "\"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width 2in;height 1.5in;depth 0pt;original-width "
    "0pt;original-height 0pt;cropleft \"0\";croptop \"1\";cropright \"1\";cropbottom \"0\";filename 'red.png';}}";

const std::string kFigureDocument = "\\documentclass{article}\n\\begin{document}\nA red square follows.\n\n" + kFrame +
                                    "\n\nSee Figure~\\ref{fig:red}.\n\\end{document}\n";

class FrameFiles : public StyleFilterTest {
protected:
    void SetUp() override {
        StyleFilterTest::SetUp();
        RegisterFrameObjects();
    }
    void TearDown() override {
        SetObjectConstructor(FRAME, nullptr);
        SetObjectConstructor(GEOSPACE, nullptr);
        StyleFilterTest::TearDown();
    }

    // Opens doc.tex, loads every record into the program's objects and saves what they write back; the file saved.
    std::string OpenAndSave() {
        const CFilterOutput read = ReadThroughFilter(m_library, Path("doc.tex"), kStyles);
        EXPECT_GT(read.open, 0);
        CFilterOutput kept = KeptByTheProgram(read);
        for (std::string& record : kept.records)
            record = Header(record) + LoadAndWrite(record);
        EXPECT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kStyles, kept), 0);
        return FileBytes(Path("doc.tex"));
    }
};

// The frame reads as a picture frame; the save adds the frames' definitions once, and saving again changes nothing.
TEST_F(FrameFiles, AFigureIsReadAsAFrameAndSavedAsWritten) {
    const CFilterOutput read = Read(kFigureDocument);
    ASSERT_GT(read.open, 0);
    ExpectRecordsRoundTrip(read);
    bool frame = false;
    for (const std::string& record : read.records)
        frame = frame || LoadedObjects(record).find("FRAME") != std::string::npos;
    EXPECT_TRUE(frame);
    const std::string saved = OpenAndSave();
    EXPECT_NE(saved.find(kFrame), std::string::npos) << saved;
    EXPECT_NE(saved.find("%tesvik-frames\n\\usepackage{graphicx}\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("%tesvik-frames"), saved.rfind("%tesvik-frames"));
    EXPECT_EQ(OpenAndSave(), saved);
    EXPECT_EQ(OpenAndSave(), saved);
}

// A preamble that loads graphicx itself gets the definitions alone.
TEST_F(FrameFiles, GraphicxLoadedByTheDocumentIsNotLoadedAgain) {
    std::string document = kFigureDocument;
    document.insert(document.find("\\begin{document}"), "\\usepackage{graphicx}\n");
    WriteFile("doc.tex", document);
    const std::string saved = OpenAndSave();
    EXPECT_NE(saved.find("%tesvik-frames\n\\makeatletter"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\\usepackage{graphicx}"), saved.rfind("\\usepackage{graphicx}")) << saved;
}

// pdflatex sets the saved figure: the picture once, at its own pixel size, and the numbered caption.
TEST_F(FrameFiles, TheSavedFigureTypesetsWithItsPictureAndCaption) {
    if (!CanTypesetAndReadPdf())
        GTEST_SKIP() << "pdflatex or the poppler tools are not installed";
    WriteFile("red.png", RedPng(40, 30));
    WriteFile("doc.tex", kFigureDocument);
    const std::string saved = OpenAndSave();
    // Twice: the second run resolves the reference to the figure.
    ASSERT_GT(TypesetPages(Path(""), "doc"), 0) << saved << FileBytes(Path("doc.log"));
    ASSERT_GT(TypesetPages(Path(""), "doc"), 0);
    const std::vector<std::pair<int, int>> images = PdfImageSizes(Path("doc.pdf"));
    EXPECT_EQ(images, (std::vector<std::pair<int, int>>{{40, 30}}));
    const std::string text = CommandOutput("pdftotext '" + Path("doc.pdf") + "' -");
    EXPECT_NE(text.find("Figure 1: A red square"), std::string::npos) << text;
    EXPECT_NE(text.find("See Figure 1."), std::string::npos) << text;
}

// A plot frame names its snapshot, the program's own file, as its temporary file: pdflatex sets the snapshot in the
// frame.
TEST_F(FrameFiles, APlotTypesetsItsSnapshot) {
    if (!CanTypesetAndReadPdf())
        GTEST_SKIP() << "pdflatex or the poppler tools are not installed";
    WriteFile("snap.tex",
              "\\documentclass{article}\n\\pagestyle{empty}\n\\begin{document}\nSNAPSHOT\n\\end{document}\n");
    ASSERT_GT(TypesetPages(Path(""), "snap"), 0);
    const std::string plot =
        "\\FRAME{dtbpF}{3in}{2in}{0pt}{}{}{}{\\special{language \"Lumetra\";type \"MAPLEPLOT\";width 3in;height 2in;"
        "depth 0pt;display \"USEDEF\";plot_snapshots TRUE;mustRecompute FALSE;lastEngine \"Maple\";plottype 4;"
        "function \\TEXUX{$x^{2}$};linestyle 1;valid_file \"T\";tempfilename 'snap.pdf';}}";
    WriteFile("doc.tex",
              "\\documentclass{article}\n\\begin{document}\nA plot follows.\n\n" + plot + "\n\n\\end{document}\n");
    const std::string saved = OpenAndSave();
    EXPECT_NE(saved.find(plot), std::string::npos) << saved;
    ASSERT_GT(TypesetPages(Path(""), "doc"), 0) << saved << FileBytes(Path("doc.log"));
    const std::string text = CommandOutput("pdftotext '" + Path("doc.pdf") + "' -");
    EXPECT_NE(text.find("SNAPSHOT"), std::string::npos) << text;
}

// The dark pixels of a PDF's first page rendered in grey at 36 dots to the inch; -1 when it cannot be rendered.
int DarkPixels(const std::string& pdf, const std::string& stem) {
    if (std::system(("pdftoppm -gray -r 36 -f 1 -l 1 -singlefile '" + pdf + "' '" + stem + "'").c_str()) != 0)
        return -1;
    const std::string image = FileBytes(stem + ".pgm");
    int width = 0, height = 0, maximum = 0, header = 0;
    if (std::sscanf(image.c_str(), "P5 %d %d %d%n", &width, &height, &maximum, &header) != 3 ||
        image.size() < static_cast<size_t>(header + 1) + static_cast<size_t>(width) * static_cast<size_t>(height))
        return -1;
    int dark = 0;
    for (size_t n = static_cast<size_t>(header + 1); n < image.size(); ++n)
        dark += static_cast<unsigned char>(image[n]) < 128 ? 1 : 0;
    return dark;
}

// A floating plot with its caption below or above typesets as its letters say: X a ruled border around it, w its
// space left empty, neither the snapshot alone; the caption stands on its side whatever is printed. The saved file
// holds the frame as read and the frames' definitions that read those letters.
TEST_F(FrameFiles, APlotTypesetsWhatItsLettersPrintWithItsCaptionInItsPlace) {
    if (!CanTypesetAndReadPdf() || std::system("command -v pdftoppm > /dev/null") != 0)
        GTEST_SKIP() << "pdflatex or the poppler tools are not installed";
    WriteFile("snap.tex",
              "\\documentclass{article}\n\\pagestyle{empty}\n\\begin{document}\nSNAPSHOT\n\\end{document}\n");
    ASSERT_GT(TypesetPages(Path(""), "snap"), 0);
    const struct {
        const char* letters;
        const char* caption;
        bool contents;
        bool border;
    } cases[] = {
        {"ftbpFU", "\\Qcb{Parabola below}", true, false},   {"ftbpFUX", "\\Qcb{Parabola below}", true, true},
        {"ftbpFUw", "\\Qcb{Parabola below}", false, false}, {"ftbpFUXw", "\\Qcb{Parabola below}", false, true},
        {"ftbpFO", "\\Qct{Parabola above}", true, false},   {"ftbpFOX", "\\Qct{Parabola above}", true, true},
    };
    // The dark pixels of each case without its border, by caption and contents.
    std::map<std::string, int> unbordered;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        const std::string plot =
            std::string("\\FRAME{") + c.letters + "}{3in}{2in}{0pt}{" + c.caption +
            "}{}{}{\\special{language \"Lumetra\";type \"MAPLEPLOT\";width 3in;height 2in;depth 0pt;display "
            "\"USEDEF\";plot_snapshots TRUE;mustRecompute FALSE;lastEngine \"Maple\";plottype 4;function "
            "\\TEXUX{$x^{2}$};linestyle 1;valid_file \"T\";tempfilename 'snap.pdf';}}";
        WriteFile("doc.tex", "\\documentclass{article}\n\\pagestyle{empty}\n\\begin{document}\nA plot follows.\n\n" +
                                 plot + "\n\n\\end{document}\n");
        const std::string saved = OpenAndSave();
        EXPECT_NE(saved.find("\n" + plot + "\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("%tesvik-frames\n\\usepackage{graphicx}\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("\\if w\\tsvk@l\\def\\tsvk@blank{w}\\fi\\if X\\tsvk@l\\def\\tsvk@rule{X}\\fi}"),
                  std::string::npos)
            << saved;
        ASSERT_GT(TypesetPages(Path(""), "doc"), 0) << saved << FileBytes(Path("doc.log"));
        const std::string text = CommandOutput("pdftotext '" + Path("doc.pdf") + "' -");
        const bool above = c.caption[3] == 't';
        const size_t caption = text.find(above ? "Figure 1: Parabola above" : "Figure 1: Parabola below");
        const size_t snapshot = text.find("SNAPSHOT");
        ASSERT_NE(caption, std::string::npos) << text;
        EXPECT_EQ(snapshot != std::string::npos, c.contents) << text;
        if (c.contents) {
            EXPECT_EQ(caption < snapshot, above) << text;
        }
        const int dark = DarkPixels(Path("doc.pdf"), Path("page"));
        ASSERT_GT(dark, 0);
        const std::string twin = std::string(c.caption) + (c.contents ? "+" : "-");
        if (!c.border) {
            unbordered[twin] = dark;
        } else {
            // The rule around a 3in by 2in frame darkens some 360 pixels at this resolution.
            ASSERT_EQ(unbordered.count(twin), 1u);
            EXPECT_GT(dark, unbordered[twin] + 200) << "no border drawn";
        }
    }
}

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
    const std::string frame =
        "\\FRAME{ftbpFU}{138pt}{103.5pt}{0pt}{\\Qcb{Red}}{}{red}" + PictureBlock("138pt", "103.5pt", "red.png");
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
        {"\\begin{figure}\\centerline{\\includegraphics[width=0.4\\textwidth]{red} left}\\caption{Red}\\end{figure}",
         ""},
        {"\\begin{figure}\\centerline{\\includegraphics[angle=90]{red}}\\caption{Red}\\end{figure}", ""},
        {"\\begin{figure}\\centerline{\\includegraphics*{red}}\\caption{Red}\\end{figure}", ""},
    };
    for (const auto& c : cases) {
        const std::string latex = std::string("\\documentclass{article}\n\\usepackage{graphicx}\n\\begin{document}\n") +
                                  c.figure + "\n\\end{document}\n";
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
