/*
 * These tests check two decisions: whether a TeX log shows a last pass, and whether a PDF is still
 * the current result of its source. LogShowsFinalPass gets log texts written by hand, so it needs
 * no TeX. IsResultCurrent gets the files of real pdflatex runs, which the fixture puts in a
 * temporary folder. The second test is one sequence: it typesets until the references settle, then
 * changes the log and the file times, and each step builds on the files the step before left.
 */
#include "support/temp_folder.h"
#include "typeset/typeset_chain.h"
#include "typeset/typeset_log.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(TypesetLog, ALogShowsAFinalPassOnlyWhenItWroteItsOutputAndAsksForNoOtherPass) {
    // The package line holds "Rerun checks", so a search for the bare word "Rerun" would take
    // every one of these logs for unfinished.
    const std::string start = "This is pdfTeX, Version 3.141592653\n(./a.tex\nLaTeX2e <2022-11-01>\n"
                              "Package: rerunfilecheck 2022-07-10 v1.10 Rerun checks for auxiliary files (HO)\n";
    const std::string output = "Output written on a.pdf (1 page, 1234 bytes).\n";
    // A line of the width at which TeX breaks its lines, ending inside the request.
    const std::string request = "LaTeX Warning: Label(s) may have changed. Rer";
    // The request has 45 characters, so 34 dots bring the line to 79. The word is then split as
    // "Rer" and "un", and it is found only if the broken lines are joined again.
    const std::string broken = std::string(79 - request.size(), '.') + request;
    const struct {
        std::string log;
        bool final;
    } cases[] = {
        {start + output, true},
        {start + "LaTeX Warning: There were undefined references.\n" + output, true},
        {start + "LaTeX Warning: Label(s) may have changed. Rerun to get cross-references right.\n" + output, false},
        {start + broken + "\nun to get cross-references right.\n" + output, false},
        {start +
             "Package rerunfilecheck Warning: File `a.out' has changed.\n"
             "(rerunfilecheck)                Rerun to get outlines right\n" +
             output,
         false},
        {start + "Package longtable Warning: Table widths have changed. Rerun LaTeX.\n" + output, false},
        {start + "Package biblatex Warning: Please rerun LaTeX.\n" + output, false},
        // A pass that was stopped wrote no more than the beginning.
        {start + "[1] [2", false},
        {"", false},
    };
    for (const auto& one : cases)
        EXPECT_EQ(LogShowsFinalPass(one.log), one.final) << one.log;
}

// The formatter's result of a file with references, pass by pass, with the real pdflatex.
class TypesetResultTest : public TempFolderTest {
protected:
    // GTEST_SKIP returns from SetUp, and googletest then leaves out the test body, so a machine
    // without the tools reports a skip, not a failure.
    void SetUp() override {
        TempFolderTest::SetUp();
        if (std::system("command -v pdflatex >/dev/null && command -v pdftotext >/dev/null") != 0)
            GTEST_SKIP() << "no pdflatex or pdftotext";
        // LaTeX takes \ref, \pageref and \cite from the auxiliary file of the pass before, so a
        // first pass cannot resolve them.
        WriteFile("paper/paper.tex", "\\documentclass{article}\n\\begin{document}\n"
                                     "\\section{Start}\\label{start}\n"
                                     "Section~\\ref{start} on page~\\pageref{start} follows \\cite{book}.\n"
                                     "\\begin{thebibliography}{9}\n\\bibitem{book} A. Author, A Book.\n"
                                     "\\end{thebibliography}\n\\end{document}\n");
    }
    // pdflatex writes its output into the working directory, hence the cd; nonstopmode keeps it
    // from waiting for input at an error.
    bool Pass() const {
        const std::string command =
            "cd '" + Path("paper") + "' && pdflatex -interaction=nonstopmode paper.tex >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::string Text() const {
        const std::string command = "pdftotext '" + Path("paper/paper.pdf") + "' -";
        // The unique_ptr closes the pipe with pclose on return. If popen fails it holds null, the
        // loop below is not entered and the text stays empty.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string text;
        std::array<char, 4096> buffer;
        for (size_t read; pipe && (read = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
            text.append(buffer.data(), read);
        return text;
    }
    bool Current() const { return IsResultCurrent(PathName("paper/paper.tex")); }
};

TEST_F(TypesetResultTest, AResultIsCurrentOnlyOnceThePassesItsReferencesNeedHaveRun) {
    namespace fs = std::filesystem;
    EXPECT_FALSE(Current()) << "no result yet";
    ASSERT_TRUE(Pass());
    ASSERT_NE(Text().find("??"), std::string::npos);
    EXPECT_FALSE(Current()) << "one pass leaves the references unresolved, and its log says so";
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(Pass());
    const std::string text = Text();
    EXPECT_NE(text.find("Section 1 on page 1 follows [1]."), std::string::npos) << text;
    EXPECT_TRUE(Current());

    // A pass that was stopped leaves its log cut short.
    const std::string log = ReadFile("paper/paper.log");
    // The line about the written output stands near the end of a log, so half of it loses that
    // line while the PDF stays as it was.
    WriteFile("paper/paper.log", log.substr(0, log.size() / 2));
    EXPECT_FALSE(Current());
    WriteFile("paper/paper.log", log);
    EXPECT_TRUE(Current());

    // A log older than the file tells of another version of it: without a log of the file as it is, the result
    // counts by its time alone.
    const auto resultTime = fs::last_write_time(Path("paper/paper.pdf"));
    // The write gives the log a new time, so it must come before the times are set. The order is
    // then log at -10 seconds, source at -5 and PDF at 0: the cut log is older than the source and
    // no longer counts against the result.
    WriteFile("paper/paper.log", log.substr(0, log.size() / 2));
    fs::last_write_time(Path("paper/paper.log"), resultTime - std::chrono::seconds(10));
    fs::last_write_time(Path("paper/paper.tex"), resultTime - std::chrono::seconds(5));
    EXPECT_TRUE(Current());
    fs::remove(Path("paper/paper.log"));
    EXPECT_TRUE(Current());
    // With the log gone only the times are left, and the source is now 5 seconds newer than the
    // PDF.
    fs::last_write_time(Path("paper/paper.tex"), resultTime + std::chrono::seconds(5));
    EXPECT_FALSE(Current()) << "the file changed after its result";
}

} // namespace
