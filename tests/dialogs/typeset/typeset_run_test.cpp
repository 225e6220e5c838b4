/*
 * Checks what a typesetting run does with a document: where it typesets, how many passes it makes,
 * which results it copies or keeps, what it asks and which file the previewer gets. Settings point
 * the formatter at a shell script and the job carries the previewer, then TypesetRun is called
 * with a fresh request. The outcome is read from the files the scripts write and from the messages
 * in Shown(). The previewer may still be working when TypesetRun returns, so its record is waited
 * for. One test uses the real pdflatex and is skipped where that is not installed.
 */
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "dialogs/typeset/typeset_commands.h"
#include "dialogs/typeset/typeset_run_dlg.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"
#include "storage/preamble.h"
#include "typeset/typeset_program.h"
#include "typeset/typeset_request.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>

namespace {

// Runs of the typesetting chain with stand-in TeX programs: scripts of the test's folder.
class TypesetRunTest : public DialogsTest {
protected:
    // Some answerers hold references to locals of a test body, so the function is cleared before
    // another dialog could reach it.
    void TearDown() override {
        SetModalAnswerer({});
        DialogsTest::TearDown();
    }
    // A script of the test's folder, executable.
    std::string Script(const std::string& name, const std::string& body) {
        WriteFile(name, "#!/bin/sh\n" + body);
        // A file just written is not executable, and starting it as a program would fail.
        std::filesystem::permissions(Path(name), std::filesystem::perms::owner_all);
        return Path(name);
    }
    // The formatter of the document's formatter name ("latex") becomes the script.
    void UseFormatter(const std::string& name, const std::string& body) {
        // In the bodies "$b" is the name of the .tex file without folder and ending, so "$b.pdf"
        // lands in the folder in which the formatter is started, under the name it was given.
        const std::string script = Script(name, "b=$(basename \"$1\" .tex)\n" + body);
        // An ASSERT needs a function that returns nothing. On failure it leaves this lambda alone,
        // and the caller goes on.
        const auto put = [](int key, int number, const std::string& text) {
            ASSERT_TRUE(g_Settings->WriteValue(CSettingsKey(SECTION_FORMATTERS, CSettingsKey::NO_INDEX, key, number),
                                               CCharString(text.c_str()), SETTINGS_LEVEL_USER));
        };
        put(KEY_FORMATTERS_SELECTION, 1, "latex,1");
        put(KEY_FORMATTERS_ENTRY, 1, "Stand-in,LaTeX,x," + script + " %f,,,");
    }
    // A previewer that writes its arguments into "previewed".
    std::unique_ptr<CDviProgram> Recorder() {
        // Written beside and renamed, so that the file appears whole.
        const std::string view = Script("view", "printf '%s\\n' \"$@\" > \"" + Path("previewed.part") + "\"\nmv \"" +
                                                    Path("previewed.part") + "\" \"" + Path("previewed") + "\"\n");
        // The previewer is parsed from text and handed over in the job, so the previewers in the
        // settings play no part. Its script writes one argument to a line, and with "%f" as the
        // sole argument the first line is the file shown.
        auto program = std::make_unique<CDviProgram>(*g_Settings, CTypesetProgram::KIND_PREVIEWER, 1);
        program->ParseEntry(CCharString(("v,v,!" + view + " %f!,,!!!,!!!,!!!,,,,,").c_str()), true);
        return program;
    }
    // A saved document whose result beside it is newer than its file.
    CTesvikDoc* OpenWithCurrentResult(const std::string& name) {
        namespace fs = std::filesystem;
        WriteFile(name + ".tex", Latex("", "Text."));
        WriteFile(name + ".pdf", "old");
        // Two files written one after the other may carry the same time. Setting the result 5
        // seconds past the source makes it newer beyond doubt.
        fs::last_write_time(Path(name + ".pdf"), fs::last_write_time(Path(name + ".tex")) + std::chrono::seconds(5));
        CTesvikDoc* document = Open(name + ".tex");
        if (document)
            FocusedView(*document);
        return document;
    }
    // Previews the document with the recording previewer; the path it was started on, empty when it was not (after
    // a short wait when none is expected).
    std::string Preview(CTesvikDoc& document, bool expected = true) {
        // A record from an earlier preview would otherwise be taken for this one.
        std::filesystem::remove(Path("previewed"));
        // The job holds a bare pointer to the previewer, so it has to live until the run is over.
        const std::unique_ptr<CDviProgram> viewer = Recorder();
        TypesetJob job;
        job.m_show = 1;
        job.m_program = viewer.get();
        TypesetRequest request;
        TypesetRun(document, job, request);
        // At 50 ms a wait this is about 5 seconds when a preview is expected and half a second
        // when none is. The short wait is the price of noticing a viewer that should not have
        // started.
        if (!WaitForFile("previewed", expected ? 100 : 10))
            return {};
        std::string shown = ReadFile("previewed");
        return shown.substr(0, shown.find('\n'));
    }
    // Events are processed between the looks at the disk, so work the run has queued can go on.
    // The last look after the loop also counts a file that appeared during the final wait.
    bool WaitForFile(const std::string& name, int waits = 100) {
        for (int i = 0; i < waits && !std::filesystem::exists(Path(name)); ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(50);
        }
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
    // With 0 no previewer is to be started, and the job names none.
    job.m_show = 0;
    TypesetRequest request;
    TypesetRun(*document, job, request);
    // The content names kzr0000 and not a: the formatter worked on a copy under that name, and its
    // results were copied back under the document's name, over the "old" PDF.
    EXPECT_EQ(ReadFile("docs/a.pdf"), "pdf of kzr0000");
    EXPECT_EQ(ReadFile("docs/a.aux"), "aux\n");
    EXPECT_FALSE(std::filesystem::exists(Path(TempFolder() + "/kzr0000.aux")));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TypesetRunTest, AFailedFormatterShowsTheLogsErrorsAndStartsNoViewer) {
    // After C++ and the shell's printf the log reads "./x.tex:3: Undefined control sequence." and
    // then "l.3 \foo". A PDF is written as well, but the exit status 1 has to count for more than
    // its presence.
    UseFormatter("tex", "printf './x.tex:3: Undefined control sequence.\\nl.3 \\\\foo\\n' > \"$b.log\"\n"
                        "printf 'pdf' > \"$b.pdf\"\nexit 1\n");
    WriteFile("docs/a.tex", Latex("", "Text."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    // The changed document is not saved, so its file no longer matches it. That is why the
    // successful run below shows kzr0000.pdf from the temporary folder and not a.pdf.
    document->MarkContentModified();
    document->SetModifiedFlag(true);
    const std::unique_ptr<CDviProgram> viewer = Recorder();
    TypesetJob job;
    job.m_program = viewer.get();
    TypesetRequest request;
    TypesetRun(*document, job, request);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("x.tex:3: Undefined control sequence."), std::string::npos) << Shown()[0];
    // A viewer started by mistake would need a moment to write its record; an immediate check
    // could pass too early.
    QTest::qWait(300);
    EXPECT_FALSE(std::filesystem::exists(Path("previewed")));

    // The same run with a formatter that succeeds starts the viewer on the result.
    UseFormatter("tex", "printf 'pdf' > \"$b.pdf\"\n");
    TypesetRequest again;
    TypesetRun(*document, job, again);
    ASSERT_TRUE(WaitForFile("previewed"));
    EXPECT_EQ(ReadFile("previewed"), Path(TempFolder() + "/kzr0000.pdf") + "\n");
}

TEST_F(TypesetRunTest, ADocumentOnAPathTeXMayNotReadIsTypesetOnlyWhenTheUserSaysSo) {
    UseFormatter("tex", "printf 'pdf of %s' \"$b\" > \"$b.pdf\"\n");
    WriteFile("my docs/a b.tex", Latex("", "Text."));
    CTesvikDoc* document = Open("my docs/a b.tex");
    ASSERT_NE(document, nullptr);
    // The two refusals come first because they must leave no PDF behind. Yes makes one beside the
    // document, which would upset the existence check of a later case.
    const struct {
        MessageButton answer;
        std::string previewed;
    } cases[] = {{BUTTON_NO, ""}, {BUTTON_NONE, ""}, {BUTTON_YES, Path("my docs/a b.pdf")}};
    for (const auto& one : cases) {
        m_presenter->m_shown.clear();
        m_presenter->m_answers = {one.answer};
        // BUTTON_NONE, a question closed without a choice, has to count as a refusal just as No
        // does.
        EXPECT_EQ(Preview(*document, !one.previewed.empty()), one.previewed) << one.answer;
        ASSERT_EQ(Shown().size(), 1u) << one.answer;
        EXPECT_NE(Shown()[0].find(Path("my docs/a b.tex")), std::string::npos) << Shown()[0];
        EXPECT_EQ(std::filesystem::exists(Path("my docs/a b.pdf")), one.answer == BUTTON_YES);
    }
    // A path of letters, digits and the marks pdflatex reads asks nothing.
    for (const std::string name : {"docs/plain-1", "my_docs/plain_1"}) {
        WriteFile(name + ".tex", Latex("", "Text."));
        CTesvikDoc* plain = Open(name + ".tex");
        ASSERT_NE(plain, nullptr) << name;
        m_presenter->m_shown.clear();
        EXPECT_EQ(Preview(*plain), Path(name + ".pdf"));
        EXPECT_TRUE(Shown().empty()) << Shown()[0];
    }
}

TEST_F(TypesetRunTest, APreviewerThatCannotShowTheResultSaysWhatFailedAndWhereThePreviewerIsChosen) {
    UseFormatter("tex", "printf 'pdf' > \"$b.pdf\"\n");
    // The script complains on standard error and ends with status 4. Both have to turn up in the
    // message, so the user sees the opener's own reason.
    const std::string opener = Script("opener", "echo \"opener: no method available for opening '$1'\" >&2\nexit 4\n");
    const std::string where = "\n\nThe previewer is chosen under Typeset > Typesetting Options, page Previewers.";
    // Three ways to fail: a program that starts and ends badly, one whose path was not created,
    // and an empty entry that names no program. The texts are compared whole, so a change of
    // wording has to be made here too.
    const struct {
        std::string entry;
        std::string message;
    } cases[] = {
        {"o,o,!" + opener + " %f!,,!!!,!!!,!!!,,,,,",
         "The previewer did not show " + Path("docs/a.pdf") + ": " + opener + " ended with exit status 4.\n" +
             "opener: no method available for opening '" + Path("docs/a.pdf") + "'" + where},
        {"m,m,!" + Path("missing-viewer") + " %f!,,!!!,!!!,!!!,,,,,",
         "The previewer could not be started to show " + Path("docs/a.pdf") + " (error 2): " + Path("missing-viewer") +
             " " + Path("docs/a.pdf") + where},
        {"", "No previewer is set to show " + Path("docs/a.pdf") +
                 ".\n\nChoose one under Typeset > Typesetting Options, page Previewers."},
    };
    for (const auto& one : cases) {
        // The PDF of the round before is removed, so this round has to typeset again and does not
        // start from a finished result.
        std::filesystem::remove(Path("docs/a.pdf"));
        WriteFile("docs/a.tex", Latex("", "Text."));
        CTesvikDoc* document = Open("docs/a.tex");
        ASSERT_NE(document, nullptr);
        CDviProgram previewer(*g_Settings, CTypesetProgram::KIND_PREVIEWER, 1);
        previewer.ParseEntry(CCharString(one.entry.c_str()), true);
        m_presenter->m_shown.clear();
        TypesetJob job;
        job.m_program = &previewer;
        TypesetRequest request;
        TypesetRun(*document, job, request);
        // A previewer's failure can become known after TypesetRun has returned, so the message is
        // waited for up to about 5 seconds.
        for (int i = 0; i < 100 && Shown().empty(); ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(50);
        }
        ASSERT_EQ(Shown().size(), 1u) << one.entry;
        EXPECT_EQ(Shown()[0], one.message);
        // Closing lets the next round open the newly written file as a new document.
        document->OnCloseDocument();
    }
}

TEST_F(TypesetRunTest, AnUnchangedPaperWithReferencesIsTypesetInPlaceWithThePassesItNeeds) {
    const char* source = "/usr/share/doc/texlive-doc/latex/amsmath/testmath.tex.gz";
    // The paper and the programs belong to the machine's TeX installation. Without them the test
    // is skipped, not failed.
    if (!std::filesystem::exists(source) || QStandardPaths::findExecutable("pdflatex").isEmpty() ||
        QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "no pdflatex, pdftotext or amsmath's testmath.tex";
    QProcess unpack;
    unpack.start("gzip", {"-dc", source});
    ASSERT_TRUE(unpack.waitForFinished(10000));
    WriteFile("paper/testmath.tex", unpack.readAllStandardOutput().toStdString());
    CTesvikDoc* document = Open("paper/testmath.tex");
    ASSERT_NE(document, nullptr);
    // An unchanged document is the condition for typesetting in place; a changed one would be run
    // from the temporary folder.
    ASSERT_FALSE(document->IsModified());
    // One pass run before, newer than the file, left the references unresolved and its log asking for another.
    QProcess pass;
    pass.setWorkingDirectory(QString::fromStdString(Path("paper")));
    pass.start("pdflatex", {"-interaction=nonstopmode", "testmath.tex"});
    ASSERT_TRUE(pass.waitForFinished(30000));
    ASSERT_TRUE(std::filesystem::exists(Path("paper/testmath.pdf")));
    m_presenter->m_shown.clear();
    EXPECT_EQ(Preview(*document), Path("paper/testmath.pdf"));
    QProcess text;
    text.start("pdftotext", {QString::fromStdString(Path("paper/testmath.pdf")), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const std::string typeset = text.readAllStandardOutput().toStdString();
    EXPECT_NE(typeset.find("Sample Paper for the"), std::string::npos);
    EXPECT_EQ(typeset.find("??"), std::string::npos) << "every reference and citation is resolved";
    EXPECT_TRUE(Shown().empty()) << Shown()[0];
    // The complete result is current: the next preview shows it as it is.
    const auto made = std::filesystem::last_write_time(Path("paper/testmath.pdf"));
    EXPECT_EQ(Preview(*document), Path("paper/testmath.pdf"));
    EXPECT_EQ(std::filesystem::last_write_time(Path("paper/testmath.pdf")), made);
}

TEST_F(TypesetRunTest, ARunStoppedAfterItsFirstPassLeavesTheNextPreviewToRunAgain) {
    // Each pass counts itself and writes a result; the first run's second pass runs until it is stopped.
    UseFormatter("tex", "echo pass >> \"$b.passes\"\nprintf 'pdf' > \"$b.pdf\"\n"
                        "[ \"$(wc -l < \"$b.passes\")\" -eq 2 ] && exec sleep 60\nexit 0\n");
    WriteFile("docs/a.tex", Latex("", "\\section{One}\\label{s}\nSee section~\\ref{s}."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    bool stopped = false;
    SetModalAnswerer([&](QDialog& dialog) {
        auto* run = dynamic_cast<CTypesetRunDlg*>(&dialog);
        if (!run)
            return dialog.exec();
        // The dialog runs its own loop, so the stop has to come from inside it: the timer looks
        // every 20 ms whether two passes are on record and then rejects the dialog as a user
        // would.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, run, [&] {
            // The flag limits this to one stop. The second preview goes through the same function,
            // but by then the count is past two lines and it runs to its end.
            if (!stopped && ReadFile("docs/a.passes") == "pass\npass\n") {
                stopped = true;
                run->reject();
            }
        });
        poll.start(20);
        return run->exec();
    });
    EXPECT_EQ(Preview(*document, false), "");
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(std::filesystem::exists(Path("docs/a.pdf"))) << "what the stopped run left is no result";
    // The next preview runs the formatter again, for the three passes that references need.
    EXPECT_EQ(Preview(*document), Path("docs/a.pdf"));
    // Two passes from the stopped run and three from the next. Fewer would mean that the half-made
    // result had been taken as current.
    EXPECT_EQ(ReadFile("docs/a.passes"), "pass\npass\npass\npass\npass\n");
    EXPECT_TRUE(Shown().empty()) << Shown()[0];
}

TEST_F(TypesetRunTest, AnUpToDateResultBesideTheDocumentIsKeptOrMadeAgainAsTheUserAnswers) {
    // The formatter's PDF says "pdf of kzr0000" and the one beside the document says "old", so the
    // content tells a new result from a kept one.
    UseFormatter("tex", "printf 'pdf of %s' \"$b\" > \"$b.pdf\"\nprintf 'log' > \"$b.log\"\n");
    const struct {
        const char* folder;
        int flags;
        MessageButton answer;
        // The counter dialog's answer; -1 when it must not open.
        int counters;
        const char* asked;
        // What the previewer shows, and what lies in the document's result afterwards.
        const char* previewed;
        const char* result;
    } cases[] = {
        {"beside-yes", 0x200, BUTTON_YES, -1, "puts the results beside it", "a.pdf", "old"},
        {"beside-no", 0x200, BUTTON_NO, -1, "puts the results beside it", "kzr0000.pdf", "pdf of kzr0000"},
        {"sub-yes", 0x20, BUTTON_YES, -1, "asks for the counters", "a.pdf", "old"},
        {"sub-no", 0x20, BUTTON_NO, QDialog::Accepted, "asks for the counters", "kzr0000.pdf", "pdf of kzr0000"},
        {"sub-cancel", 0x20, BUTTON_NO, QDialog::Rejected, "asks for the counters", "", "old"},
    };
    for (const auto& one : cases) {
        const std::string folder = one.folder;
        CTesvikDoc* document = OpenWithCurrentResult(folder + "/a");
        ASSERT_NE(document, nullptr) << folder;
        document->GetPreamble()->SetFlags(document->GetPreamble()->GetFlags() | one.flags);
        int countersShown = 0;
        SetModalAnswerer([&](QDialog& dialog) {
            // The counter dialog is known by its object name. It is answered without being run, so
            // the result is both set on the dialog and returned, as exec would have done.
            if (dialog.objectName() != "6311")
                return dialog.exec();
            ++countersShown;
            dialog.setResult(one.counters);
            return one.counters;
        });
        m_presenter->m_shown.clear();
        m_presenter->m_answers = {one.answer};
        // An empty name in the table means that no preview is expected, which selects the short
        // wait.
        const std::string previewed = Preview(*document, *one.previewed != 0);
        EXPECT_EQ(previewed, *one.previewed ? Path(folder + "/" + one.previewed) : "") << folder;
        ASSERT_EQ(Shown().size(), 1u) << folder;
        EXPECT_NE(Shown()[0].find(one.asked), std::string::npos) << Shown()[0];
        EXPECT_NE(Shown()[0].find(Path(folder + "/a.tex")), std::string::npos) << Shown()[0];
        EXPECT_EQ(countersShown, one.counters < 0 ? 0 : 1) << folder;
        EXPECT_EQ(ReadFile(folder + "/a.pdf"), one.result) << folder;
        // The companions made with the result follow it; the flags are the document's as they were.
        EXPECT_EQ(std::filesystem::exists(Path(folder + "/a.log")), std::string(one.result) != "old") << folder;
        // The mask covers 0x200, 0x80 and 0x20. A run that switched one of them for its own
        // purposes and did not put it back would show here.
        EXPECT_EQ(document->GetPreamble()->GetFlags() & 0x2A0, one.flags) << folder;
        // The exported source has to be gone whichever way the user answered, cancelling included.
        EXPECT_FALSE(std::filesystem::exists(Path(TempFolder() + "/kzr0000.tex"))) << folder;
    }
}

TEST_F(TypesetRunTest, ADocumentWhoseFileLagsBehindItIsTypesetFromAnExport) {
    UseFormatter("tex", "printf 'pdf of %s' \"$b\" > \"$b.pdf\"\n");
    // With flag 0x1000 an ordinary save writes no LaTeX: the file keeps "Text." while the document holds more.
    const struct {
        const char* folder;
        int flags;
        std::string previewed;
    } cases[] = {{"written", 0, Path("written/a.pdf")}, {"lagging", 0x1000, Path(TempFolder() + "/kzr0000.pdf")}};
    // Both documents are changed and saved in the same way and count as unmodified afterwards, so
    // the modified state cannot tell them apart. The difference is whether the save wrote the
    // LaTeX file: then it is typeset in place, otherwise from an export in the temporary folder.
    for (const auto& one : cases) {
        const std::string folder = one.folder;
        WriteFile(folder + "/a.tex", Latex("", "Text."));
        CTesvikDoc* document = Open(folder + "/a.tex");
        ASSERT_NE(document, nullptr) << folder;
        document->GetPreamble()->SetFlags(document->GetPreamble()->GetFlags() | one.flags);
        document->MarkContentModified();
        document->SetModifiedFlag(true);
        document->OnFileSave();
        ASSERT_FALSE(document->IsModified()) << folder;
        EXPECT_EQ(Preview(*document), one.previewed) << folder;
        EXPECT_TRUE(Shown().empty()) << folder;
    }
}

} // namespace
