#include "foundation/setting_ids.h"
#include "support/settings_fixture.h"
#include "typeset/typeset_chain.h"
#include "typeset/typeset_program.h"

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;

Arguments ArgumentsOf(const CTypesetCommand& command) {
    Arguments list;
    for (const CCharString& argument : command.m_arguments)
        list.emplace_back(argument.GetString());
    return list;
}

class CommandLineTest : public OwnSettingsTest {};

TEST_F(CommandLineTest, PrintDriversAndPreviewersFillTheirTemplates) {
    struct Case {
        const char* entry;
        uint32_t requested;
        const char* text;
        Arguments arguments;
    };
    const Case cases[] = {
        // Without a page range the whole argument goes, its option letter too.
        {"d,dvips,!%x -p%b -l%e %f!,,!!!,!!!,!!!,,,,,", 0, "dvips   /w/kzr0000.pdf", {"dvips", "/w/kzr0000.pdf"}},
        {"d,dvips,!%x -p%b -l%e %f!,,!!!,!!!,!!!,,,,,",
         TypesetRequest::WANT_PAGE_RANGE,
         "dvips -p3 -l7 /w/kzr0000.pdf",
         {"dvips", "-p3", "-l7", "/w/kzr0000.pdf"}},
        // "%%" gives "%", a letter that is no placeholder itself.
        {"d,p,!p 100%% %q!,,!!!,!!!,!!!,,,,,", 0, "p 100% q", {"p", "100%", "q"}},
        // Quotes keep blanks inside one argument and stay in the text.
        {"d,p,!p \"a b\" %f!,,!!!,!!!,!!!,,,,,", 0, "p \"a b\" /w/kzr0000.pdf", {"p", "a b", "/w/kzr0000.pdf"}},
        // %I without a second path drops its argument.
        {"d,p,!p -i%I x!,,!!!,!!!,!!!,,,,,", 0, "p  x", {"p", "x"}},
        // The natural order is reverse: only normal order is asked for; with "N" only reverse order.
        {"d,p,!p %r!,,!-R!-N!,!!!,!!!,,,,,", 0, "p -N", {"p", "-N"}},
        {"d,p,!p %r!,,!-R!-N!,!!!,!!!,,,,,", TypesetRequest::WANT_REVERSE, "p ", {"p"}},
        {"d,p,!p %r!,,N!-R!-N!,!!!,!!!,,,,,", TypesetRequest::WANT_REVERSE, "p -R", {"p", "-R"}},
        // An option text naming its own placeholder is expanded once; the inner one empties its argument.
        {"d,p,!p %L!,,!!!,!!!,!-l%L!-p!,,,,,", TypesetRequest::WANT_LANDSCAPE, "p ", {"p"}},
        {"d,p,!p %L!,,!!!,!!!,!-l!-p!,,,,,", TypesetRequest::WANT_LANDSCAPE, "p -l", {"p", "-l"}},
        // Blanks of the listed placeholders' values become the substitute, which %s gives too.
        {"d,/my tools/view,!%x -s%s!,,!!!,!!!,!!!,_,%x,,,", 0, "/my_tools/view -s_", {"/my_tools/view", "-s_"}},
    };
    for (const Case& test : cases) {
        CDviProgram program(Settings(), CTypesetProgram::KIND_PRINT_DRIVER, 1);
        program.ParseEntry(CCharString(test.entry), true);
        TypesetRequest request;
        request.m_dviPath = CPathName("/w/kzr0000.pdf");
        request.m_requested = test.requested;
        // The walk itself: every print option the driver could take.
        request.m_capabilities = 0x7F;
        request.m_firstPage = 3;
        request.m_lastPage = 7;
        CTypesetCommand command;
        program.BuildCommandLine(request, command);
        EXPECT_EQ(command.m_text, test.text) << test.entry;
        EXPECT_EQ(ArgumentsOf(command), test.arguments) << test.entry;
    }
}

TEST_F(CommandLineTest, FormattersFillTheirTemplates) {
    CSettingsKey index(SECTION_FORMATTERS, 0);
    index.SetKeyName("IDX_ARG");
    ASSERT_TRUE(Settings().WriteValue(index, CCharString("-index"), SETTINGS_LEVEL_USER));
    struct Case {
        const char* entry;
        const char* tex;
        bool runIndex;
        const char* text;
        Arguments arguments;
    };
    const Case cases[] = {
        {"t,n,pdflatex,%x -interaction=nonstopmode %f,,,",
         "/tmp/kzr0000.tex",
         false,
         "pdflatex -interaction=nonstopmode /tmp/kzr0000.tex",
         {"pdflatex", "-interaction=nonstopmode", "/tmp/kzr0000.tex"}},
        // A work path with a blank stays one argument.
        {"t,n,latex,latex %f,,,",
         "/home/u/my doc.tex",
         false,
         "latex /home/u/my doc.tex",
         {"latex", "/home/u/my doc.tex"}},
        // Without a work path %f is "%s" literally.
        {"t,n,latex,latex %f,,,", "", false, "latex %s", {"latex", "%s"}},
        // The index argument only for a compile with MakeIndex.
        {"t,n,latex,latex %X %f,,,", "/w/a.tex", true, "latex -index /w/a.tex", {"latex", "-index", "/w/a.tex"}},
        {"t,n,latex,latex %X %f,,,", "/w/a.tex", false, "latex  /w/a.tex", {"latex", "/w/a.tex"}},
        // The format, else the formatter name in lower case; %I drops its argument without a path.
        {"t,n,tex,tex -fmt=%m -i%I %f,,,",
         "/w/a.tex",
         false,
         "tex -fmt=latex  /w/a.tex",
         {"tex", "-fmt=latex", "/w/a.tex"}},
        {"t,n,tex,tex -fmt=%m %%%q,amslatex,,",
         "/w/a.tex",
         false,
         "tex -fmt=amslatex %q",
         {"tex", "-fmt=amslatex", "%q"}},
    };
    for (const Case& test : cases) {
        CFormatterProgram program(Settings(), 1);
        program.ParseEntry(CCharString(test.entry), true);
        TypesetRequest request;
        if (*test.tex)
            request.m_texPath = CPathName(test.tex);
        request.m_runIndex = test.runIndex;
        CTypesetCommand command;
        program.BuildCommandLine(request, command);
        EXPECT_EQ(command.m_text, test.text) << test.entry;
        EXPECT_EQ(ArgumentsOf(command), test.arguments) << test.entry;
    }
}

TEST_F(CommandLineTest, FormatsReplaceTheirPlaceholderLiterally) {
    // "%s" is replaced as text: a settings path is never a printf format.
    const CTypesetCommand command =
        BuildFormatCommand(CCharString("/opt/tex bin/bibtex -min%d %s"), CCharString("my work.aux"));
    EXPECT_EQ(command.m_text, "/opt/tex bin/bibtex -mind my work.aux");
    EXPECT_EQ(ArgumentsOf(command), (Arguments{"/opt/tex", "bin/bibtex", "-mind", "my work.aux"}));
    EXPECT_EQ(ArgumentsOf(BuildFormatCommand(CCharString("\"/opt/tex bin/bibtex\" %s"), CCharString("a.aux"))),
              (Arguments{"/opt/tex bin/bibtex", "a.aux"}));
}

} // namespace
