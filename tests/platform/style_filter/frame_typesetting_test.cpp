#include "filter_fixture.h"
#include "filter_writing.h"
#include "typesetting.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"
#include "graphics/frames/frame_objects.h"

#include <cstdio>
#include <string>
#include <zlib.h>

namespace {

constexpr const char* kStyles = TESVIK_RESOURCE_DIR "/ENU/styles";

// A floating picture frame with a caption and a label, as the program writes it.
const std::string kFrame =
    "\\FRAME{ftbpFU}{2in}{1.5in}{0pt}{\\Qcb{A red square}}{\\Qlb{fig:red}}{red.png}{\\special{language "
    "\"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width 2in;height 1.5in;depth 0pt;original-width "
    "0pt;original-height 0pt;cropleft \"0\";croptop \"1\";cropright \"1\";cropbottom \"0\";filename 'red.png';}}";

const std::string kFigureDocument = "\\documentclass{article}\n\\begin{document}\nA red square follows.\n\n" + kFrame +
                              "\n\nSee Figure~\\ref{fig:red}.\n\\end{document}\n";

// A PNG of one colour, width by height pixels, written with zlib's deflate.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>((length >> shift) & 0xFF);
    const std::string typed = std::string(type) + data;
    png += typed;
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        png += static_cast<char>((crc >> shift) & 0xFF);
}

std::string RedPng(int width, int height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    for (const int value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>((value >> shift) & 0xFF);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    AppendChunk(png, "IHDR", header);
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0';
        for (int x = 0; x < width; ++x)
            rows += std::string("\xFF\x00\x00", 3);
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(size);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", "");
    return png;
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

class FrameFiles : public StyleFilterTest {
protected:
    void SetUp() override {
        StyleFilterTest::SetUp();
        RegisterFrameObjects();
    }
    void TearDown() override {
        SetObjectConstructor(FRAME, nullptr);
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
    if (!CanTypeset() || std::system("command -v pdfimages > /dev/null && command -v pdftotext > /dev/null") != 0)
        GTEST_SKIP() << "pdflatex or the poppler tools are not installed";
    WriteFile("red.png", RedPng(40, 30));
    WriteFile("doc.tex", kFigureDocument);
    const std::string saved = OpenAndSave();
    // Twice: the second run resolves the reference to the figure.
    ASSERT_GT(TypesetPages(Path(""), "doc"), 0) << saved << FileBytes(Path("doc.log"));
    ASSERT_GT(TypesetPages(Path(""), "doc"), 0);
    const std::string images = CommandOutput("pdfimages -list '" + Path("doc.pdf") + "'");
    // A header of two lines, then one line per image: page, number, type, width, height.
    int lines = 0;
    int width = 0, height = 0;
    for (size_t at = 0, end; (end = images.find('\n', at)) != std::string::npos; at = end + 1, ++lines) {
        if (lines == 2)
            std::sscanf(images.c_str() + at, "%*d %*d %*s %d %d", &width, &height);
    }
    EXPECT_EQ(lines, 3) << images;
    EXPECT_EQ(width, 40) << images;
    EXPECT_EQ(height, 30) << images;
    const std::string text = CommandOutput("pdftotext '" + Path("doc.pdf") + "' -");
    EXPECT_NE(text.find("Figure 1: A red square"), std::string::npos) << text;
    EXPECT_NE(text.find("See Figure 1."), std::string::npos) << text;
}

} // namespace
