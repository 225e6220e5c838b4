/*
 * Checks how a typesetting job unrolls into an ordered run of programs, which exits count as
 * success, and how a log becomes a list of errors. The chain cases share a fixture that builds a
 * formatter command and a request around kzr0000.tex in the temporary folder, then drains the
 * chain into short strings such as "pdflatex x2 <path>" that are compared as a whole. The fixture
 * runs none of the collected commands, so files a formatter would leave are written by hand before
 * a chain is walked. The remaining cases pass literals to free functions.
 */
#include "support/temp_folder.h"
#include "typeset/typeset_chain.h"
#include "typeset/typeset_log.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class TypesetChainTest : public TempFolderTest {
protected:
    // Each step as its program's first argument, its passes and its last argument.
    static std::vector<std::string> Steps(CTypesetChain& chain) {
        std::vector<std::string> steps;
        CTypesetStep step;
        // One step object is refilled by each call, so its text is copied out before the next one.
        // front() and back() need at least one argument in the step.
        while (chain.Next(step))
            steps.push_back(std::string(step.m_command.m_arguments.front().GetString()) + " x" +
                            std::to_string(step.m_passes) + " " + step.m_command.m_arguments.back().GetString());
        return steps;
    }
    CTypesetCommand Formatter() const {
        CTypesetCommand command;
        command.m_arguments = {CCharString("pdflatex"), CCharString(Path("kzr0000.tex").c_str())};
        return command;
    }
    TypesetRequest Request() const {
        TypesetRequest request;
        request.m_texPath = CPathName(Path("kzr0000.tex").c_str());
        return request;
    }
};

TEST_F(TypesetChainTest, ACompileRunsBibTeXAndMakeIndexBetweenFormatterPasses) {
    TypesetJob job;
    job.m_action = TypesetJob::ACTION_COMPILE;
    job.m_bibtexFormat = "bibtex %s";
    job.m_makeIndexFormat = "makeindex %s";
    CTypesetChain chain(job, Request(), Formatter());
    const std::string tex = Path("kzr0000.tex");
    // The formatter gets the full path, the helpers the bare file name with their own extension.
    // Repeated passes are one step with a count, so "x2" is a single entry.
    EXPECT_EQ(Steps(chain),
              (std::vector<std::string>{"pdflatex x1 " + tex, "bibtex x1 kzr0000.aux", "pdflatex x2 " + tex,
                                        "makeindex x1 kzr0000.idx", "pdflatex x1 " + tex}));
}

TEST_F(TypesetChainTest, APreviewRunsTheFormatterOnlyWhenTheResultIsNotUpToDate) {
    TypesetJob job;
    job.m_passes = 2;
    TypesetRequest request = Request();
    CTypesetChain stale(job, request, Formatter());
    EXPECT_EQ(Steps(stale), (std::vector<std::string>{"pdflatex x2 " + Path("kzr0000.tex")}));
    // The flag is tried on a new chain, because the first one has already been drained.
    request.m_dviUpToDate = true;
    CTypesetChain upToDate(job, request, Formatter());
    EXPECT_TRUE(Steps(upToDate).empty());
}

TEST_F(TypesetChainTest, AFormatterThatLeftOnlyADviIsFollowedByTheDviToPdfProgram) {
    namespace fs = std::filesystem;
    TypesetJob job;
    // With a DVI in the folder and no PDF beside it, a second step is expected after the
    // formatter's.
    WriteFile("kzr0000.dvi", "dvi");
    CTypesetChain onlyDvi(job, Request(), Formatter());
    EXPECT_EQ(Steps(onlyDvi),
              (std::vector<std::string>{"pdflatex x1 " + Path("kzr0000.tex"), "dvipdfmx x1 kzr0000.dvi"}));
    // A PDF at least as new as the DVI needs nothing more.
    WriteFile("kzr0000.pdf", "pdf");
    // A tie is the boundary: the PDF was written later, so its time is set to the DVI's to show
    // that equal counts as new enough.
    fs::last_write_time(Path("kzr0000.pdf"), fs::last_write_time(Path("kzr0000.dvi")));
    CTypesetChain both(job, Request(), Formatter());
    EXPECT_EQ(Steps(both).size(), 1u);
    fs::last_write_time(Path("kzr0000.pdf"), fs::last_write_time(Path("kzr0000.dvi")) - std::chrono::seconds(5));
    CTypesetChain older(job, Request(), Formatter());
    EXPECT_EQ(Steps(older).size(), 2u);
}

TEST_F(TypesetChainTest, AStepSucceedsOnlyByANormalExitOfStatusZeroOrBibTeXWarnings) {
    struct Case {
        CTypesetStep::Program program;
        bool normalExit;
        int exitCode;
        bool succeeded;
    };
    // Status 1 separates the programs: BibTeX may end with it, the other three may not. Status 0
    // does not help when the exit was not a normal one.
    const Case cases[] = {
        {CTypesetStep::FORMATTER, true, 0, true},   {CTypesetStep::FORMATTER, true, 1, false},
        {CTypesetStep::FORMATTER, false, 0, false}, {CTypesetStep::BIBTEX, true, 1, true},
        {CTypesetStep::BIBTEX, true, 2, false},     {CTypesetStep::MAKEINDEX, true, 1, false},
        {CTypesetStep::DVI_TO_PDF, true, 1, false}, {CTypesetStep::DVI_TO_PDF, false, 0, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CTypesetChain::Succeeded(test.program, test.normalExit, test.exitCode), test.succeeded)
            << test.program << " " << test.normalExit << " " << test.exitCode;
}

TEST(TypesetCloseStatus, ThePassesFollowTheFilterCloseStatus) {
    // 0x50 is 0x40 with 0x10 and gives 2, as 0x10 does alone. 0x18 adds 0x08 to 0x10 and gives 3,
    // so the larger demand wins.
    const std::pair<int, int> cases[] = {{0, 1},    {0x40, 1}, {0x80, 1}, {0x10, 2},
                                         {0x50, 2}, {0x20, 2}, {0x2, 3},  {0x18, 3}};
    for (const auto& [status, passes] : cases)
        EXPECT_EQ(PassesOfCloseStatus(status), passes) << status;
}

TEST(TypesetExtensions, AListSplitsAtItsBars) {
    EXPECT_EQ(SplitExtensions(CCharString(".aux|.log||.bbl|")),
              (std::vector<CCharString>{CCharString(".aux"), CCharString(".log"), CCharString(".bbl")}));
    EXPECT_TRUE(SplitExtensions(CCharString()).empty());
}

TEST(TypesetLog, TheErrorsOfALogAreListedByFileAndLine) {
    const std::string log = "This is pdfTeX, Version 3.141592653\n"
                            "(./bad.tex\n"
                            "LaTeX2e <2022-11-01>\n"
                            "./bad.tex:4: Undefined control sequence.\n"
                            "l.4 \\undefinedfoo\n"
                            "\n"
                            "./chapter one.tex:12: LaTeX Error: Environment foo undefined.\n"
                            "! Emergency stop.\n"
                            "<*> bad.tex\n"
                            "\n"
                            "! Missing $ inserted.\n"
                            "<inserted text>\n"
                            "l.9 x^\n"
                            "Output written on bad.pdf (1 page).\n";
    // "Missing $" takes its line from the "l.9" below it and its file from the second argument.
    // "Emergency stop" has no such line of its own and is not listed.
    EXPECT_EQ(ReadLogErrors(log, CCharString("bad.tex"), 20),
              (std::vector<CCharString>{CCharString("bad.tex:4: Undefined control sequence."),
                                        CCharString("chapter one.tex:12: LaTeX Error: Environment foo undefined."),
                                        CCharString("bad.tex:9: Missing $ inserted.")}));
    // TeX breaks its log's lines at 79 characters: an error under a long path is read whole.
    const std::string folder = "/tmp/a-work-folder-whose-name-is-long-enough/for/the/line/to-wrap";
    const std::string wrapped = folder + "/bad.tex:4: Undefined control sequence.";
    // The folder has 65 characters, so the break falls after "Un" of "Undefined". A shorter text
    // would not wrap, and substr(79) could throw.
    ASSERT_GT(wrapped.size(), 79u);
    EXPECT_EQ(ReadLogErrors(wrapped.substr(0, 79) + "\n" + wrapped.substr(79) + "\nl.4 \\undefinedfoo\n",
                            CCharString("bad.tex"), 20),
              (std::vector<CCharString>{CCharString(wrapped.c_str())}));
    std::string many;
    for (int line = 1; line <= 30; ++line)
        many += "./a.tex:" + std::to_string(line) + ": Error.\r\n";
    const std::vector<CCharString> limited = ReadLogErrors(many, CCharString("a.tex"), 20);
    // The assertion ends the test before back() could be called on an empty list.
    ASSERT_EQ(limited.size(), 20u);
    EXPECT_EQ(limited.back(), "a.tex:20: Error.");
}

} // namespace
