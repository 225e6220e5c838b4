#include "filter_fixture.h"
#include "filter_writing.h"
#include "typesetting.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"
#include "graphics/frames/frame_objects.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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

} // namespace
