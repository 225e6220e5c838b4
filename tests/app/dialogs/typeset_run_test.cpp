/*
 * Runs TypesetRun on opened documents with shell scripts in place of the formatter and the viewer,
 * then checks the files and messages a run leaves behind. A test registers its formatter script
 * through the user settings, opens a document, fills a TypesetJob and starts the run. Results are
 * read back from the document's folder, from the temporary folder, or from the file the viewer
 * script writes. The viewer is handed over as a plain pointer in the job, so the test keeps its
 * owner alive until the run has ended.
 */
#include "dialogs_fixture.h"

#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "typeset/dialogs/typeset_commands.h"
#include "typeset/typeset_program.h"
#include "typeset/typeset_request.h"

#include <filesystem>

namespace {

// Runs of the typesetting chain with stand-in TeX programs: scripts of the test's folder.
class TypesetRunTest : public DialogsTest {
protected:
    // The formatter of the document's formatter name ("latex") becomes the script.
    void UseFormatter(const std::string& name, const std::string& body) {
        // The script takes the source path as $1 and strips folder and ".tex", so a body can name
        // its outputs: for kzr0000.tex, "$b.pdf" is kzr0000.pdf in the current folder.
        WriteFile(name, "#!/bin/sh\nb=$(basename \"$1\" .tex)\n" + body);
        // The settings entry below runs the file directly, which needs the execute permission.
        std::filesystem::permissions(Path(name), std::filesystem::perms::owner_all);
        // A failed ASSERT_TRUE leaves just this lambda, so the failure is reported while
        // UseFormatter carries on.
        const auto put = [](int key, int number, const std::string& text) {
            ASSERT_TRUE(g_Settings->WriteValue(CSettingsKey(SECTION_FORMATTERS, CSettingsKey::NO_INDEX, key, number),
                                               CCharString(text.c_str()), SETTINGS_LEVEL_USER));
        };
        // The 1 after the name must match the number of the entry written next, which holds the
        // script's path.
        put(KEY_FORMATTERS_SELECTION, 1, "latex,1");
        put(KEY_FORMATTERS_ENTRY, 1, "Stand-in,LaTeX,x," + Path(name) + " %f,,,");
    }
    // A previewer that writes its arguments into "previewed".
    std::unique_ptr<CDviProgram> Recorder() {
        // Written beside and renamed, so that the file appears whole.
        WriteFile("view", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + Path("previewed.part") + "\"\nmv \"" +
                              Path("previewed.part") + "\" \"" + Path("previewed") + "\"\n");
        std::filesystem::permissions(Path("view"), std::filesystem::perms::owner_all);
        auto program = std::make_unique<CDviProgram>(CTypesetProgram::KIND_PREVIEWER, 1);
        program->ParseEntry(CCharString(("v,v,!" + Path("view") + " %f!,,!!!,!!!,!!!,,,,,").c_str()), true);
        return program;
    }
    // Waits up to 100 rounds of 50 ms, about five seconds, and keeps Qt's events running
    // meanwhile.
    bool WaitForFile(const std::string& name) {
        for (int i = 0; i < 100 && !std::filesystem::exists(Path(name)); ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(50);
        }
        // Asks once more, so a file that arrives during the last wait still counts.
        return std::filesystem::exists(Path(name));
    }
};

TEST_F(TypesetRunTest, ACompileCopiesItsResultsBesideTheDocument) {
    UseFormatter("tex", "printf 'pdf of %s' \"$b\" > \"$b.pdf\"\necho aux > \"$b.aux\"\n");
    WriteFile("docs/a.pdf", "old");
    WriteFile("docs/a.tex", Latex("", "Text."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    TypesetJob job;
    job.m_action = TypesetJob::ACTION_COMPILE;
    job.m_show = 0;
    TypesetRequest request;
    TypesetRun(*document, job, request);
    // The text shows that the formatter ran on kzr0000, while the result replaced the "old" file
    // under the document's own name.
    EXPECT_EQ(ReadFile("docs/a.pdf"), "pdf of kzr0000");
    EXPECT_EQ(ReadFile("docs/a.aux"), "aux\n");
    EXPECT_FALSE(std::filesystem::exists(Path(TempFolder() + "/kzr0000.aux")));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TypesetRunTest, AFailedFormatterShowsTheLogsErrorsAndStartsNoViewer) {
    // The doubled escapes shrink twice: the shell sees \\foo and its printf writes \foo. The
    // script also leaves a PDF, so the exit code 1 has to be what keeps the viewer from starting.
    UseFormatter("tex", "printf './x.tex:3: Undefined control sequence.\\nl.3 \\\\foo\\n' > \"$b.log\"\n"
                        "printf 'pdf' > \"$b.pdf\"\nexit 1\n");
    WriteFile("docs/a.tex", Latex("", "Text."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    document->MarkContentModified();
    document->SetModifiedFlag(true);
    const std::unique_ptr<CDviProgram> viewer = Recorder();
    TypesetJob job;
    job.m_program = viewer.get();
    TypesetRequest request;
    TypesetRun(*document, job, request);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("x.tex:3: Undefined control sequence."), std::string::npos) << Shown()[0];
    // A viewer would write its file from a process of its own, perhaps late, so the absence is
    // checked only after a pause.
    QTest::qWait(300);
    EXPECT_FALSE(std::filesystem::exists(Path("previewed")));

    // The same run with a formatter that succeeds starts the viewer on the result.
    UseFormatter("tex", "printf 'pdf' > \"$b.pdf\"\n");
    TypesetRequest again;
    TypesetRun(*document, job, again);
    ASSERT_TRUE(WaitForFile("previewed"));
    // The viewer gets one argument, the full path in the temporary folder. The name is kzr0000
    // again, so the failed run did not use up the number.
    EXPECT_EQ(ReadFile("previewed"), Path(TempFolder() + "/kzr0000.pdf") + "\n");
}

} // namespace
