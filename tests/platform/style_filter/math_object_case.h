#pragma once

#include "filter_fixture.h"
#include "filter_writing.h"
#include "typesetting.h"

#include <cstdlib>
#include <regex>

#include <string>
#include <vector>

// Real math read into the objects: each source's record body, which the objects give back byte for byte, the objects
// it loads into (each by its kind, a character by its code) and the LaTeX a save writes for it, which typesets as the
// source does and reads back into the same record.
struct MathObjectCase {
    const char* name;
    std::string latex;
    std::string body;
    std::string objects;
    std::string written;
    // The record's keys, as "kind key".
    std::vector<std::string> keys = {};
};

// A document of the body with amsmath.
inline std::string WithAmsmath(const std::string& body) {
    return "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n" + body + "\n\\end{document}\n";
}

class MathObjects : public StyleFilterTest, public ::testing::WithParamInterface<MathObjectCase> {};

inline std::string MathObjectName(const ::testing::TestParamInfo<MathObjectCase>& info) {
    return info.param.name;
}

// The page that pdflatex makes of "<name>.tex" in the folder, drawn by pdftoppm; empty when either fails.
inline std::string DrawnPage(const std::string& folder, const std::string& name) {
    if (TypesetPages(folder, name) != 1)
        return {};
    const std::string command = "cd '" + folder + "' && pdftoppm -r 100 -png -singlefile '" + name + ".pdf' '" + name +
                                "-page' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? FileBytes(folder + "/" + name + "-page.png") : std::string();
}

// Sources read and written again from the objects' markup, whose page pdflatex draws as it draws the source's.
class TypesetComparisons : public StyleFilterTest {
protected:
    // The source read, no record holding what `kept` finds, and written from the objects' markup (not kept as the
    // source stands) gives the page the source gives.
    void ExpectTypesetAsSource(const std::string& source, const std::regex& kept) {
        if (!CanTypeset() || std::system("command -v pdftoppm > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "no pdflatex or pdftoppm";
        const CFilterOutput read = Read(source);
        ASSERT_GT(read.open, 0);
        for (const std::string& record : read.records)
            EXPECT_FALSE(std::regex_search(Body(record), kept)) << record;
        ASSERT_GT(WriteThroughFilter(m_library, Path("written.tex"), TESVIK_RESOURCE_DIR "/ENU/styles", read), 0);
        EXPECT_NE(FileBytes(Path("written.tex")), source);
        WriteFile("source.tex", source);
        const std::string page = DrawnPage(Path(""), "source");
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(DrawnPage(Path(""), "written"), page) << FileBytes(Path("written.tex"));
    }
};
