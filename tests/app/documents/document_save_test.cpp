/*
 * Checks how a document reaches the disk and leaves the program, with real files whose text,
 * inode, mode and time are compared before and after. A typical test writes a file, opens it
 * through the fixture, marks it changed, queues the answers to coming questions, runs a save or
 * close and then looks at both the disk and the document's state. Message boxes take their answers
 * from m_presenter->m_answers and are listed by Shown(), while dialogs go to the function given to
 * SetModalAnswerer. Both have to be set before the action that asks. Tests that loop over cases
 * clear the folders and shown messages between rounds.
 */
#include "documents_fixture.h"

#include "app/auto_save_timer.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/program_settings.h"
#include "app/save_as_target.h"
#include "app/status_bar.h"
#include "dialogs/shell/read_only_choice_dlg.h"
#include "dialogs/shell/save_as_file_dlg.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"
#include "storage/doc_content.h"
#include "storage/preamble.h"
#include "view/document_view_factory.h"

#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Saving as the commands and the close question save: real files in the test's folder.
class DocumentSaveTest : public DocumentsTest {
protected:
    // The answerer is set through a free function and outlives the test body, while several
    // answerers capture the test's locals by reference. It is cleared before the base class takes
    // the rest down, so that no dialog raised there can reach locals that are gone.
    void TearDown() override {
        SetModalAnswerer(nullptr);
        DocumentsTest::TearDown();
    }

    // Opens the file and changes the document's records, as an edit does.
    CTesvikDoc* OpenChanged(const std::string& relative) {
        CTesvikDoc* document = Open(relative);
        // A failed open is passed on as null, so that the calling test can stop with its own
        // assertion and print the messages that were shown.
        if (document) {
            document->MarkContentModified();
            document->SetModifiedFlag(true);
        }
        return document;
    }
    // The file's identity on the disk: a replaced file gets a new one.
    ino_t Inode(const std::string& relative) const {
        struct stat status {};
        // An inode of 0 stands for a file that stat cannot find. A changed number therefore proves
        // a replacement only together with a check that the file is there, such as reading its
        // text.
        return stat(Path(relative).c_str(), &status) == 0 ? status.st_ino : 0;
    }
    // Gives the nine permission bits without the file type, so the result compares directly with
    // octal values such as 0444. A file that stat cannot find gives 0.
    mode_t Mode(const std::string& relative) const {
        struct stat status {};
        return stat(Path(relative).c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
    }
    // A store program that writes each of its arguments on a line of "args" and ends with the exit code.
    void InstallStoreProgram(int exitCode) {
        // The script finds its folder from its own path, so "args" lands beside it whatever
        // working folder the caller has. Each run starts the file afresh: it holds the arguments
        // of the latest call, and its absence after a removal means the program was not run.
        WriteFile("store", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
                           "exit " +
                               std::to_string(exitCode) + "\n");
        // The script is started as a program, which needs the execute bit. owner_all sets the mode
        // to 0700.
        std::filesystem::permissions(Path("store"), std::filesystem::perms::owner_all);
        g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_PROGRAM, CCharString(Path("store").c_str()),
                              SETTINGS_LEVEL_USER);
    }
    // Save As answers with the path and the first save type.
    static void ChooseInSaveAs(const std::string& path) {
        // The path is captured by value because the answerer is called after this function has
        // returned. The cast to a reference throws when some other dialog appears, so an
        // unexpected dialog cannot be answered by mistake.
        SetModalAnswerer([path](QDialog& dialog) {
            dynamic_cast<CSaveAsFileDlg&>(dialog).Choose(path.c_str(), 0, false);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    // Moves the file's last-write time by the seconds.
    void ShiftTime(const std::string& relative, int seconds) const {
        struct stat status {};
        ASSERT_EQ(stat(Path(relative).c_str(), &status), 0);
        // The shift counts from the file's present time and not from the clock, and the access
        // time is kept. An ASSERT that fails here leaves this helper but not the calling test.
        const utimbuf times{status.st_atime, status.st_mtime + seconds};
        ASSERT_EQ(utime(Path(relative).c_str(), &times), 0);
    }
};

// A new inode after the save shows that another file took the name, where writing into the old
// file would have kept the number. The backup option decides just whether the old text survives as
// a.bak; the replacement happens in both rounds.
TEST_F(DocumentSaveTest, SaveReplacesTheFileAndKeepsTheOldOneOnlyWithTheBackupOption) {
    for (const bool backup : {true, false}) {
        // The first round leaves a.bak behind. Without this removal the second round, which
        // expects no backup, would find it.
        std::filesystem::remove_all(Path("docs"));
        const std::string original = Latex("", "Original text.");
        WriteFile("docs/a.tex", original);
        m_app->SetSaveOption(backup);
        CTesvikDoc* document = OpenChanged("docs/a.tex");
        ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
        const ino_t before = Inode("docs/a.tex");
        EXPECT_TRUE(document->OnFileSave()) << backup;
        EXPECT_NE(Inode("docs/a.tex"), before) << backup;
        EXPECT_NE(ReadFile("docs/a.tex").find("Original text."), std::string::npos) << backup;
        EXPECT_FALSE(document->IsModified()) << backup;
        EXPECT_EQ(Exists("docs/a.bak"), backup);
        if (backup) {
            EXPECT_EQ(ReadFile("docs/a.bak"), original);
        }
        // The document is closed before the next round deletes its folder and opens a file of the
        // same name.
        document->OnCloseDocument();
    }
}

// A save writes the records the program keeps back over the file they were read from: the user's layout, blank
// lines, line breaks, comments and all, stays as it was.
// The information record says what kind of file the style filter wrote: a plain one here.
TEST_F(DocumentSaveTest, SaveRecordsTheSaveClassOfTheWrittenFile) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = OpenChanged("docs/a.tex");
    ASSERT_NE(document, nullptr);
    // The word is set to 0 first, so that the 1 found afterwards can only have come from the save.
    document->GetPreamble()->SetSecondWord(0);
    document->OnFileSave();
    ASSERT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetPreamble()->GetSecondWord(), 1);
}

TEST_F(DocumentSaveTest, SavingWhatWasReadGivesTheFileByteForByte) {
    // The text holds what a rewriting save would be likely to disturb: a comment before the class
    // line, a macro defined ahead of a package, a line break and a run of blanks inside a
    // paragraph, a comment at a line's end, two blank lines in a row and an indented item.
    const std::string original = "% by hand\n\\documentclass{article}\n\\newcommand{\\R}{x}\n\\usepackage{amsmath}\n"
                                 "\\begin{document}\n\n\\section{Introduction}\n\nSome text\nover   two lines. % note\n"
                                 "More.\n\n\n\\begin{itemize}\n  \\item One\n\\end{itemize}\n\\end{document}\n";
    WriteFile("docs/a.tex", original);
    CTesvikDoc* document = OpenChanged("docs/a.tex");
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    document->OnFileSave();
    // The cleared flag shows that the save really ran. Equal text alone would prove little, since
    // a save that is skipped also leaves the file as it was.
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(ReadFile("docs/a.tex"), original);
    document->OnCloseDocument();
}

TEST_F(DocumentSaveTest, UnchangedDocumentWritesNothing) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    const ino_t before = Inode("docs/a.tex");
    ShiftTime("docs/a.tex", -100);
    const std::string text = ReadFile("docs/a.tex");
    // Nothing to write is no failure.
    EXPECT_TRUE(document->OnFileSave());
    EXPECT_EQ(Inode("docs/a.tex"), before);
    EXPECT_EQ(ReadFile("docs/a.tex"), text);
    // The inode and the text show that the file was not replaced, and without a replacement there
    // is no old file to keep as a backup.
    EXPECT_FALSE(Exists("docs/a.bak"));
    EXPECT_FALSE(document->CanSave());
    ASSERT_NE(m_app->GetMainFrame(), nullptr);
    // The user learns the reason from the status bar, since the call itself reports success.
    EXPECT_EQ(m_app->GetMainFrame()->GetStatusBar()->GetPaneText(CAppStatusBar::PANE_MESSAGE).toStdString(),
              "There are no changes to save.");
}

TEST_F(DocumentSaveTest, TemporaryTargetIsWrittenWithoutRenamingTheDocument) {
    WriteFile("docs/a.tex", Latex("", "Kept text."));
    CTesvikDoc* document = OpenChanged("docs/a.tex");
    ASSERT_NE(document, nullptr);
    // Writing to a given path is a plain export here: the text goes to copy.tmp, while the path,
    // the title and the changed state still belong to a.tex. A caller that wants the document to
    // move to the new file goes through Save As.
    ASSERT_TRUE(document->OnSaveDocument(PathName("docs/copy.tmp")));
    EXPECT_NE(ReadFile("docs/copy.tmp").find("Kept text."), std::string::npos);
    EXPECT_EQ(document->GetPathName().GetOsText(), CCharString(Path("docs/a.tex").c_str()));
    EXPECT_EQ(std::string(document->GetTitle().GetString()), "a.tex");
    EXPECT_TRUE(document->IsModified()) << "the document's own file is not saved yet";
    EXPECT_TRUE(document->CanSave());
}

TEST_F(DocumentSaveTest, ReadOnlyFileAsksAndKeepsOrDropsItsProtectionByTheChoice) {
    struct Case {
        int choice;
        mode_t mode;
        bool documentReadOnly;
    };
    // Only the write bits of the mode are compared. 0444 & 0222 is 0, so no write bit may be left,
    // and 0644 & 0222 is 0200, so the owner may write but group and others may not.
    for (const Case& c : {Case{CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY, 0444, true},
                          Case{CReadOnlyChoiceDlg::CHOICE_MAKE_WRITABLE, 0644, false}}) {
        std::filesystem::remove_all(Path("docs"));
        WriteFile("docs/a.tex", Latex("", "Protected text."));
        CTesvikDoc* document = OpenChanged("docs/a.tex");
        ASSERT_NE(document, nullptr);
        // The protection is set after the document was opened and changed, so it is the save that
        // has to notice it.
        ASSERT_EQ(chmod(Path("docs/a.tex").c_str(), 0444), 0);
        // The working file kept beside the document shares its protection.
        WriteFile("docs/a.tsw", "kept");
        ASSERT_EQ(chmod(Path("docs/a.tsw").c_str(), 0444), 0);
        m_presenter->m_shown.clear();
        // Two questions follow each other: the message box takes this OK, then the choice dialog
        // goes to the answerer below. The counter shows that the dialog came exactly once.
        m_presenter->m_answers = {BUTTON_OK};
        int asked = 0;
        SetModalAnswerer([&](QDialog& dialog) {
            ++asked;
            dynamic_cast<CReadOnlyChoiceDlg&>(dialog).SetChoice(c.choice);
            return static_cast<int>(QDialog::Accepted);
        });
        const ino_t before = Inode("docs/a.tex");
        document->OnFileSave();
        ASSERT_EQ(Shown().size(), 1u) << c.choice;
        EXPECT_EQ(Shown()[0], Path("docs/a.tex") + " is read-only. Save over it?");
        EXPECT_EQ(asked, 1) << c.choice;
        // The file is replaced even when it stays protected. On POSIX systems the folder's
        // permissions govern putting a new file in a name's place, so the new file has to be given
        // the wanted mode itself.
        EXPECT_NE(Inode("docs/a.tex"), before) << c.choice;
        EXPECT_EQ(Mode("docs/a.tex") & 0222, c.mode & 0222) << c.choice;
        // The companion file has to follow the same choice; otherwise the pair would end up with
        // different protection.
        EXPECT_EQ(Mode("docs/a.tsw") & 0222, c.mode & 0222) << c.choice;
        EXPECT_EQ(document->IsReadOnly(), c.documentReadOnly) << c.choice;
        EXPECT_FALSE(document->IsModified()) << c.choice;
        document->OnCloseDocument();
    }
}

TEST_F(DocumentSaveTest, CancelledReadOnlyQuestionLeavesTheFileAlone) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = OpenChanged("docs/a.tex");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(chmod(Path("docs/a.tex").c_str(), 0444), 0);
    m_presenter->m_answers = {BUTTON_OK};
    // The first question is accepted and the second one dismissed. Backing out this late must
    // still count as a save that did not happen: the call returns false, the same file stands
    // there with its full mode 0444, and the document remains changed.
    SetModalAnswerer([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    const ino_t before = Inode("docs/a.tex");
    EXPECT_FALSE(document->OnFileSave());
    EXPECT_EQ(Inode("docs/a.tex"), before);
    EXPECT_EQ(Mode("docs/a.tex"), 0444u);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(DocumentSaveTest, EmergencySaveWritesRecoveryCopiesBesideChangedDocumentsOnly) {
    WriteFile("docs/a.tex", Latex("", "Recovered text."));
    WriteFile("docs/same.tex", Latex());
    // An older recovery copy and the document's own backup: the new copy replaces the one and leaves the other.
    WriteFile("docs/a.dmp", "older copy");
    WriteFile("docs/a.bak", "own backup");
    // The old copy is made 100 seconds older, which puts it behind the document's own time. A
    // newer copy would raise the recovery question on opening, and accepting that would replace
    // the very text this test compares.
    ShiftTime("docs/a.dmp", -100);
    // The backup option is on, so that an emergency save that treated a.dmp as an ordinary save of
    // the document would show itself by overwriting a.bak.
    m_app->SetSaveOption(true);
    m_presenter->m_answers = {BUTTON_NO};
    CTesvikDoc* changed = OpenChanged("docs/a.tex");
    ASSERT_NE(changed, nullptr);
    ASSERT_NE(Open("docs/same.tex"), nullptr);
    const std::string text = ReadFile("docs/a.tex");
    m_app->EmergencySave();
    EXPECT_TRUE(Exists("docs/a.dmp"));
    EXPECT_NE(ReadFile("docs/a.dmp").find("Recovered text."), std::string::npos);
    // The document's own file keeps its text: an emergency save writes beside it, and the changes
    // are not forced on the user.
    EXPECT_EQ(ReadFile("docs/a.tex"), text);
    EXPECT_FALSE(Exists("docs/same.dmp"));
    EXPECT_EQ(ReadFile("docs/a.bak"), "own backup");
    // The copy does not become the document's file. A later save still goes to a.tex.
    EXPECT_EQ(changed->GetPathName().GetOsText(), CCharString(Path("docs/a.tex").c_str()));
}

TEST_F(DocumentSaveTest, SaveAsGivesTheDocumentItsNewFileAndCancelLeavesItAsItWas) {
    CTesvikDoc* document = m_app->OnFileNew();
    ASSERT_NE(document, nullptr);
    document->MarkContentModified();
    // The first Save As is cancelled. The document must come out with no path at all, neither in
    // its title state nor in its open info, since a half-set path would send the next save to a
    // file the user never chose.
    SetModalAnswerer([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    document->OnFileSaveAs();
    EXPECT_TRUE(document->IsUntitled());
    EXPECT_TRUE(document->GetOpenInfo().m_path.IsEmpty());
    EXPECT_TRUE(FilesIn("docs").empty());

    std::string proposed;
    SetModalAnswerer([&](QDialog& dialog) {
        auto& save = dynamic_cast<CSaveAsFileDlg&>(dialog);
        // value(0) gives an empty string when the dialog proposes no file, so the check of the
        // proposed name fails with a message and does not read past the list.
        proposed = std::string(save.selectedFiles().value(0).toUtf8().constData());
        save.Choose(Path("docs/paper.tex").c_str(), 0, false);
        return static_cast<int>(QDialog::Accepted);
    });
    document->OnFileSaveAs();
    // A document without a file has its title offered as the name.
    EXPECT_NE(proposed.find("Document1"), std::string::npos) << proposed;
    EXPECT_FALSE(document->IsUntitled());
    EXPECT_EQ(document->GetPathName().GetOsText(), CCharString(Path("docs/paper.tex").c_str()));
    EXPECT_EQ(std::string(document->GetTitle().GetString()), "paper.tex");
    EXPECT_NE(ReadFile("docs/paper.tex").find("\\documentclass"), std::string::npos);
    EXPECT_FALSE(document->IsModified());
    CCharString folder;
    // The folder of the accepted file is remembered in this setting, with a closing slash. The
    // recovery copy of an untitled document goes to the folder kept under the same two numbers, as
    // a later test shows.
    g_Settings->GetString(708, 709, folder, SETTINGS_LEVEL_USER);
    EXPECT_EQ(std::string(folder.GetString()), Path("docs") + "/");
}

// Save As of a document with a picture into another folder asks whether the pictures travel: Yes copies the
// picture beside the new file, which names it there; No names it where it stays. The user's file stays either way,
// and the new file opened again finds its picture.
TEST_F(DocumentSaveTest, SaveAsAsksWhetherThePicturesTravelWithTheDocument) {
    for (const MessageButton answer : {BUTTON_YES, BUTTON_NO}) {
        // Both folders are cleared because the Yes round leaves a copied picture in "other", which
        // would make the No round fail.
        std::filesystem::remove_all(Path("docs"));
        std::filesystem::remove_all(Path("other"));
        std::filesystem::create_directories(Path("other"));
        WriteFile("docs/pics/a.png", "picture");
        WriteFile("docs/a.tex",
                  Latex("", "A figure.\\FRAME{ftbpF}{1in}{1in}{0pt}{}{}{a.png}{\\special{language \"Lumetra\";type "
                            "\"GRAPHIC\";filename 'pics/a.png';}}"));
        CTesvikDoc* document = OpenChanged("docs/a.tex");
        ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
        m_presenter->m_shown.clear();
        m_presenter->m_answers = {answer};
        ChooseInSaveAs(Path("other/b.tex"));
        document->OnFileSaveAs();
        ASSERT_EQ(Shown().size(), 1u) << answer;
        EXPECT_NE(Shown()[0].find("outside the folder"), std::string::npos) << Shown()[0];
        const std::string saved = ReadFile("other/b.tex");
        // With Yes the name stays relative, "pics/a.png", and resolves beside b.tex. With No it
        // becomes the full path into docs/pics, because the relative name would lead from the new
        // folder to a file that is not there.
        const std::string named = answer == BUTTON_YES ? "pics/a.png" : Path("docs/pics/a.png");
        EXPECT_NE(saved.find("filename '" + named + "';"), std::string::npos) << saved;
        EXPECT_EQ(Exists("other/pics/a.png"), answer == BUTTON_YES);
        EXPECT_EQ(ReadFile("docs/pics/a.png"), "picture");
        document->OnCloseDocument();

        // The question from the save is cleared, so that the empty list after reopening speaks for
        // the opening alone. A picture that could not be found would be expected to show up there
        // as a message.
        m_presenter->m_shown.clear();
        CTesvikDoc* reopened = Open("other/b.tex");
        ASSERT_NE(reopened, nullptr);
        EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
        reopened->OnCloseDocument();
    }
}

TEST_F(DocumentSaveTest, SaveAsNeverOverwritesAnotherOpenDocument) {
    WriteFile("docs/a.tex", Latex("", "First."));
    WriteFile("docs/b.tex", Latex("", "Second."));
    CTesvikDoc* first = OpenChanged("docs/a.tex");
    ASSERT_NE(Open("docs/b.tex"), nullptr);
    ASSERT_NE(first, nullptr);
    struct Case {
        std::string target;
        bool allowed;
        std::string named;
    };
    // A package is unpacked into a .tex file of the same name beside it, so b.rap would write over
    // the open b.tex just as b.tex itself would, and both are refused with b.tex named. The
    // document's own a.tex, its package a.rap and the free name c.tex are allowed.
    const Case cases[] = {
        {"docs/a.tex", true, ""},       {"docs/a.rap", true, ""},       {"docs/c.tex", true, ""},
        {"docs/b.tex", false, "b.tex"}, {"docs/b.rap", false, "b.tex"},
    };
    for (const Case& test : cases) {
        m_presenter->m_shown.clear();
        EXPECT_EQ(IsSaveAsTargetAllowed(*first, PathName(test.target)), test.allowed) << test.target;
        ASSERT_EQ(Shown().size(), test.allowed ? 0u : 1u) << test.target;
        if (!test.allowed) {
            // The message has to name both the chosen target and the open document in its way. For
            // b.rap these are two different paths.
            EXPECT_NE(Shown()[0].find(Path(test.target)), std::string::npos) << Shown()[0];
            EXPECT_NE(Shown()[0].find(Path("docs/" + test.named)), std::string::npos) << Shown()[0];
        }
    }

    // In the dialog a refused name keeps it open; nothing is written.
    m_presenter->m_shown.clear();
    const std::string before = ReadFile("docs/b.tex");
    // -1 is neither Accepted nor Rejected, so the later check also proves that the answerer ran.
    int closedWith = -1;
    SetModalAnswerer([&](QDialog& dialog) {
        auto& save = dynamic_cast<CSaveAsFileDlg&>(dialog);
        save.Choose(Path("docs/b.tex").c_str(), 0, false);
        // Pressing Save is played inside the answerer. A refused name must not finish the dialog,
        // so its result stays Rejected after accept(). Rejected is then returned to end the
        // dialog, as a user who gives up would.
        save.accept();
        closedWith = save.result();
        return static_cast<int>(QDialog::Rejected);
    });
    // An empty path makes SaveDocumentAs ask for the target through the dialog.
    EXPECT_FALSE(first->SaveDocumentAs(CPathName()));
    EXPECT_EQ(closedWith, static_cast<int>(QDialog::Rejected));
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(ReadFile("docs/b.tex"), before);
    EXPECT_EQ(first->GetPathName().GetOsText(), CCharString(Path("docs/a.tex").c_str()));
}

TEST_F(DocumentSaveTest, SaveAsIntoAPackageSavesTheUnpackedFileAndHasItPacked) {
    WriteFile("docs/a.tex", Latex("", "Packed text."));
    InstallStoreProgram(0);
    CTesvikDoc* document = OpenChanged("docs/a.tex");
    ASSERT_NE(document, nullptr);
    ChooseInSaveAs(Path("docs/box.rap"));
    ASSERT_TRUE(document->SaveDocumentAs(CPathName()));
    // The store program gets four arguments, one on each line of "args": a switch and the package,
    // then a switch and the unpacked file. The order is part of what is checked.
    const std::string packing = "/o\n" + Path("docs/box.rap") + "\n/w\n" + Path("docs/box.tex") + "\n";
    EXPECT_NE(ReadFile("docs/box.tex").find("Packed text."), std::string::npos);
    EXPECT_EQ(ReadFile("args"), packing);
    // The document then carries two paths: the package is what it is called, and the unpacked
    // box.tex is the file that was written. The flags are compared as a whole, so no other flag
    // may be set beside the package one.
    EXPECT_EQ(document->GetPathName().GetOsText(), CCharString(Path("docs/box.rap").c_str()));
    EXPECT_EQ(document->GetOpenInfo().m_packedDocPath.GetOsText(), CCharString(Path("docs/box.tex").c_str()));
    EXPECT_EQ(document->GetOpenInfo().m_nFlags, static_cast<uint32_t>(CDocOpenInfo::FLAG_PACKAGE));
    EXPECT_FALSE(document->IsModified());

    // Saved again, the same file is written and packed the same way.
    std::filesystem::remove(Path("args"));
    // Without a change the save would write nothing, and the store program would not be called.
    document->MarkContentModified();
    document->OnFileSave();
    EXPECT_EQ(ReadFile("args"), packing);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DocumentSaveTest, SaveAsIntoAPackageThatFails) {
    struct Case {
        const char* name;
        int exitCode;
        bool otherFile;   // another file stands where the unpacked file goes; the user keeps it
        const char* path; // the document's path afterwards
        bool fileWritten;
    };
    // The two failures stop at different points. With exit code 3 box.tex is already written when
    // the packing fails, so the document settles on that file as an ordinary one. When the user
    // keeps the other file, nothing has been written yet, so the document stays a.tex and the
    // store program is not run.
    for (const Case& c :
         {Case{"not packed", 3, false, "docs/box.tex", true}, Case{"file kept", 0, true, "docs/a.tex", false}}) {
        std::filesystem::remove_all(Path("docs"));
        // "args" lies beside the script, outside docs, so clearing that folder does not remove it.
        // Left over from the first case, it would look like a run in the second.
        std::filesystem::remove(Path("args"));
        WriteFile("docs/a.tex", Latex("", "Packed text."));
        if (c.otherFile)
            WriteFile("docs/box.tex", "another file");
        InstallStoreProgram(c.exitCode);
        CTesvikDoc* document = OpenChanged("docs/a.tex");
        ASSERT_NE(document, nullptr);
        m_presenter->m_shown.clear();
        m_presenter->m_answers = {BUTTON_NO};
        ChooseInSaveAs(Path("docs/box.rap"));
        EXPECT_FALSE(document->SaveDocumentAs(CPathName())) << c.name;
        EXPECT_EQ(document->GetPathName().GetOsText(), CCharString(Path(c.path).c_str())) << c.name;
        // In neither case may a trace of the package stay in the open info, or a later save would
        // treat the document as packed.
        EXPECT_TRUE(document->GetOpenInfo().m_packedDocPath.IsEmpty()) << c.name;
        EXPECT_EQ(ReadFile("docs/box.tex").find("Packed text.") != std::string::npos, c.fileWritten) << c.name;
        EXPECT_EQ(Exists("args"), !c.otherFile) << c.name;
        if (c.otherFile) {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], "The package " + Path("docs/box.rap") + " is unpacked into " + Path("docs/box.tex") +
                                      ", which already exists. Replace that file?");
            EXPECT_EQ(ReadFile("docs/box.tex"), "another file");
            EXPECT_TRUE(document->IsModified());
        }
        document->OnCloseDocument();
    }
}

TEST_F(DocumentSaveTest, RecoveryCopyOfAnUntitledDocumentIsNamedFromItsTitle) {
    // An untitled document has no folder of its own, so its recovery copy goes to the folder held
    // in this setting.
    g_Settings->SetString(708, 709, CCharString(Path("saves").c_str()), SETTINGS_LEVEL_USER);
    std::filesystem::create_directories(Path("saves"));
    CTesvikDoc* document = m_app->OnFileNew();
    ASSERT_NE(document, nullptr);
    document->MarkContentModified();
    document->SetModifiedFlag(true);
    // The slash would split the name into a folder and a file. It becomes an underscore, so
    // "Results/2024" gives Results_2024.dmp directly in the folder.
    document->SetTitle("Results/2024");
    m_app->EmergencySave();
    EXPECT_EQ(FilesIn("saves"), std::vector<std::string>{"Results_2024.dmp"});
    EXPECT_TRUE(document->IsUntitled());
}

TEST_F(DocumentSaveTest, RecoveryCopyThatCannotBeWrittenLeavesTheOthersTheirs) {
    WriteFile("locked/a.tex", Latex());
    WriteFile("docs/b.tex", Latex("", "Second text."));
    // The document whose copy must fail is opened first, so that the failure has a chance to keep
    // the second document from being written.
    CTesvikDoc* first = OpenChanged("locked/a.tex");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(OpenChanged("docs/b.tex"), nullptr);
    // A folder in the copy's place: no file can be written there, whoever runs the test.
    std::filesystem::create_directories(Path("locked/a.dmp"));
    m_app->EmergencySave();
    // The folder is still there and still empty, so the failed attempt neither replaced it nor
    // left part of a file inside.
    EXPECT_TRUE(std::filesystem::is_empty(Path("locked/a.dmp")));
    EXPECT_TRUE(Exists("docs/b.dmp"));
}

TEST_F(DocumentSaveTest, NewerRecoveryCopyReplacesTheDocumentWhenAccepted) {
    WriteFile("docs/a.tex", Latex("", "Saved text."));
    WriteFile("docs/a.dmp", Latex("", "Recovered text."));
    // The document is moved back 100 seconds, which makes the recovery copy the newer of the two
    // and brings up the question on opening.
    ShiftTime("docs/a.tex", -100);
    const std::string old = ReadFile("docs/a.tex");
    m_presenter->m_answers = {BUTTON_YES};
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    ASSERT_FALSE(Shown().empty());
    // The question names the document, which has no kept working copy here.
    EXPECT_NE(Shown()[0].find("A recovery copy of " + Path("docs/a.tex") + " was saved"), std::string::npos)
        << Shown()[0];
    // Accepting the copy does not destroy the saved text: the previous a.tex is kept as a.bak
    // before the recovered text takes its name.
    EXPECT_EQ(ReadFile("docs/a.bak"), old);
    EXPECT_NE(ReadFile("docs/a.tex").find("Recovered text."), std::string::npos);
}

TEST_F(DocumentSaveTest, AutoSaveWritesTheCompanionAtEachIntervalAndLeavesTheDocumentModified) {
    WriteFile("docs/a.tex", Latex());
    WriteFile("docs/ro.tex", Latex());
    CTesvikDoc* document = OpenChanged("docs/a.tex");
    CTesvikDoc* readOnly = OpenChanged("docs/ro.tex");
    CTesvikDoc* untitled = m_app->OnFileNew();
    ASSERT_TRUE(document && readOnly && untitled);
    untitled->MarkContentModified();
    // The file is protected after the document was opened and changed, so the document would
    // otherwise be due for an auto-save like a.tex.
    ASSERT_EQ(chmod(Path("docs/ro.tex").c_str(), 0444), 0);
    const std::string text = ReadFile("docs/a.tex");
    CAutoSaveTimer timer;
    timer.Start(3);
    std::vector<int> written;
    // A minute is one call of Tick, so no real time passes. With an interval of 3 the ticks 3, 6
    // and 9 are due, and the tenth shows that a new interval has begun without writing early.
    for (int minute = 1; minute <= 10; ++minute) {
        if (timer.Tick().autoSave)
            m_app->AutoSaveDocuments();
        if (Exists("docs/a.asv")) {
            written.push_back(minute);
            // The companion is removed once counted; otherwise it would be found again at the
            // following minutes.
            std::filesystem::remove(Path("docs/a.asv"));
        }
    }
    EXPECT_EQ(written, (std::vector<int>{3, 6, 9}));
    // An auto-save does not count as saving: the document stays changed, and its own file keeps
    // the old text.
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(document->CanSave());
    EXPECT_EQ(ReadFile("docs/a.tex"), text);
    EXPECT_FALSE(Exists("docs/ro.asv"));
    // The untitled document was changed as well, but it has no file to put a companion beside. The
    // check makes sure that no such copy was dropped into the temporary folder.
    for (const std::string& name : FilesIn(TempFolder()))
        EXPECT_EQ(name.find(".asv"), std::string::npos) << name;
}

// A view that records the window entries it is asked to write.
class RecordingView : public CDocumentView {
public:
    QWidget* GetWidget() override { return nullptr; }
    bool IsIdlePending() const override { return false; }
    bool RunIdleLayout() override { return false; }
    bool IsEditorIdle() const override { return false; }
    int ExecuteRequest(CCommandMessage&) override { return 0; }
    void OnDocumentChanged() override {}
    void WriteWorkspaceEntry(int windowNumber, int& positionCounter) override {
        m_entries.push_back(windowNumber);
        // A step of 2 makes the shared counter traceable: it shows that the same variable is
        // passed on from view to view. The window number arrives by value, so advancing it is up
        // to the document.
        positionCounter += 2;
    }
    std::vector<int> m_entries;
};

TEST_F(DocumentSaveTest, WorkspaceRecordsReadOnlyDocumentsWithTheirWindows) {
    WriteFile("docs/ro.tex", Latex());
    WriteFile("docs/rw.tex", Latex());
    ASSERT_EQ(chmod(Path("docs/ro.tex").c_str(), 0444), 0);
    CTesvikDoc* readOnly = Open("docs/ro.tex");
    CTesvikDoc* writable = Open("docs/rw.tex");
    ASSERT_TRUE(readOnly && writable);
    readOnly->GetContent()->SetReadOnly(true);
    RecordingView views[4];
    readOnly->AddView(&views[0]);
    readOnly->AddView(&views[1]);
    writable->AddView(&views[2]);
    writable->AddView(&views[3]);
    int windows = 1;
    int positions = 1;
    // Two views take the windows 1 and 2, which moves the window counter from 1 to 3 and the
    // position counter from 1 to 5 in steps of 2.
    EXPECT_TRUE(readOnly->WriteWorkspaceRecord(CTesvikDoc::WORKSPACE_EVERY_VIEW, 1, windows, positions));
    // The writable document is turned down before it touches anything: its views are not asked,
    // both counters keep their values, and no record is stored under its number.
    EXPECT_FALSE(writable->WriteWorkspaceRecord(CTesvikDoc::WORKSPACE_EVERY_VIEW, 2, windows, positions));
    EXPECT_EQ(views[0].m_entries, std::vector<int>{1});
    EXPECT_EQ(views[1].m_entries, std::vector<int>{2});
    EXPECT_TRUE(views[2].m_entries.empty());
    EXPECT_EQ(windows, 3);
    EXPECT_EQ(positions, 5);
    CCharString record;
    CSettingsKey key(SECTION_WORKSPACE, 0);
    // The key name ends in the record number handed to WriteWorkspaceRecord, 1 for the read-only
    // document and 2 for the writable one.
    key.SetKeyName("Document1");
    ASSERT_TRUE(g_Settings->ReadValue(key, record, SETTINGS_LEVEL_USER));
    EXPECT_EQ(std::string(record.GetString()), Path("docs/ro.tex") + ",1,1,2");
    key.SetKeyName("Document2");
    EXPECT_FALSE(g_Settings->ReadValue(key, record, SETTINGS_LEVEL_USER));
    // Without the flag only the first view writes.
    EXPECT_TRUE(readOnly->WriteWorkspaceRecord(0, 1, windows, positions));
    // The window counter goes on from 3, so the first view adds 3 to its list while the second
    // keeps its single entry.
    EXPECT_EQ(views[0].m_entries, (std::vector<int>{1, 3}));
    EXPECT_EQ(views[1].m_entries, std::vector<int>{2});
    // The views live on this function's stack and are gone before the fixture is taken down. They
    // have to be removed first, or the documents would keep pointers to them.
    readOnly->RemoveView(&views[0]);
    readOnly->RemoveView(&views[1]);
    writable->RemoveView(&views[2]);
    writable->RemoveView(&views[3]);
}

TEST_F(DocumentSaveTest, FileChangedOnDiskIsAskedAboutOncePerActivation) {
    WriteFile("docs/a.tex", Latex("", "First text."));
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    m_app->CheckDocumentsOnDisk();
    EXPECT_TRUE(Shown().empty()) << "unchanged on disk";
    WriteFile("docs/a.tex", Latex("", "Changed text."));
    // Rewriting the file within the same second could leave a time that looks unchanged. The shift
    // of 100 seconds makes the difference certain.
    ShiftTime("docs/a.tex", 100);
    m_presenter->m_answers = {BUTTON_NO};
    m_app->CheckDocumentsOnDisk();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].find(Path("docs/a.tex") + " has been changed by another program."), 0u) << Shown()[0];
    // After No the very same document object is still open, with its contents as they were.
    EXPECT_EQ(Documents().GetDocuments(), std::vector<CTesvikDoc*>{document});
    m_presenter->m_answers = {BUTTON_YES};
    m_app->CheckDocumentsOnDisk();
    ASSERT_EQ(Shown().size(), 2u) << "asked again at the next activation";
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    // Yes closes the document and opens the file anew, so the old pointer must no longer be used.
    // The new object is taken from the list.
    CTesvikDoc* reopened = Documents().GetDocuments().front();
    m_app->CheckDocumentsOnDisk();
    EXPECT_EQ(Shown().size(), 2u) << "the reopened document knows the file's time";
    EXPECT_EQ(reopened->GetPathName().GetOsText(), CCharString(Path("docs/a.tex").c_str()));
}

TEST_F(DocumentSaveTest, GoneFileClosesAChangedDocumentOnlyAfterItsCloseQuestion) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = OpenChanged("docs/a.tex");
    ASSERT_NE(document, nullptr);
    std::filesystem::remove(Path("docs/a.tex"));
    // The answers are used in order. Yes accepts closing the document whose file is gone, and
    // Cancel then answers the question about its changes, which must be enough to keep it open.
    m_presenter->m_answers = {BUTTON_YES, BUTTON_CANCEL};
    m_app->CheckDocumentsOnDisk();
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1], "Save the changes to " + Path("docs/a.tex") + "?");
    EXPECT_EQ(Documents().GetDocuments(), std::vector<CTesvikDoc*>{document});
    // The same check raises both questions again. With No the changes are given up and the
    // document goes.
    m_presenter->m_answers = {BUTTON_YES, BUTTON_NO};
    m_app->CheckDocumentsOnDisk();
    EXPECT_TRUE(Documents().GetDocuments().empty());
}

// File > Close asks about the changes first: Cancel keeps the document, No closes it and leaves the file as it was.
TEST_F(DocumentSaveTest, FileCloseAsksAboutTheChangesFirst) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = OpenChanged("docs/a.tex");
    ASSERT_NE(document, nullptr);
    CCommandState state;
    ASSERT_TRUE(document->GetCommands().Update(ID_FILE_CLOSE, state));
    EXPECT_TRUE(state.m_enabled);
    m_presenter->m_answers = {BUTTON_CANCEL};
    // Run returns true even though the close was cancelled, so its result says that the command
    // was carried out and not that the document is gone.
    EXPECT_TRUE(document->GetCommands().Run(ID_FILE_CLOSE));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Save the changes to " + Path("docs/a.tex") + "?"});
    EXPECT_EQ(Documents().GetDocuments(), std::vector<CTesvikDoc*>{document});
    m_presenter->m_answers = {BUTTON_NO};
    EXPECT_TRUE(document->GetCommands().Run(ID_FILE_CLOSE));
    EXPECT_TRUE(Documents().GetDocuments().empty());
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex());
}

TEST_F(DocumentSaveTest, CloseAllStopsAtTheFirstCancel) {
    for (const char* name : {"docs/a.tex", "docs/b.tex", "docs/c.tex"})
        WriteFile(name, Latex());
    CTesvikDoc* a = Open("docs/a.tex");
    CTesvikDoc* b = OpenChanged("docs/b.tex");
    CTesvikDoc* c = OpenChanged("docs/c.tex");
    ASSERT_TRUE(a && b && c);
    m_presenter->m_answers = {BUTTON_CANCEL};
    m_app->OnCloseAll();
    // The unchanged a.tex closes without a question. Cancel at b.tex ends the round, so c.tex is
    // never asked about, and b and c stay in their order.
    EXPECT_EQ(Documents().GetDocuments(), (std::vector<CTesvikDoc*>{b, c}));
    EXPECT_EQ(Shown().size(), 1u);
    // Two answers are needed now, one for each of the changed documents still open.
    m_presenter->m_answers = {BUTTON_NO, BUTTON_NO};
    m_app->OnCloseAll();
    EXPECT_TRUE(Documents().GetDocuments().empty());
}

// A file of a class line alone has an empty body: a word typed into it is saved after the class line, as the body of
// a document environment, where LaTeX sets it.
TEST_F(DocumentSaveTest, AWordTypedIntoAClassLineAloneIsSavedAsTheBody) {
    // Key presses need a real view in a shown window, so the application's view factory is set
    // before the file is opened.
    Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
    m_app->GetMainFrame()->show();
    WriteFile("docs/class.tex", "\\documentclass{article}\n");
    CTesvikDoc* document = Open("docs/class.tex");
    ASSERT_NE(document, nullptr);
    QTest::keyClicks(FocusedView(*document), QStringLiteral("Zq"));
    ASSERT_TRUE(document->IsModified());
    document->OnFileSave();
    // The class line stays untouched and the environment is added after it. The written text ends
    // directly after \end{document}, with no line break.
    EXPECT_EQ(ReadFile("docs/class.tex"), "\\documentclass{article}\n\\begin{document}\nZq\n\\end{document}");
}

TEST_F(DocumentSaveTest, SubDocumentIsTitledWithItsMasterChain) {
    // The first line names the master file, from which the title later takes its front part.
    WriteFile("book/chapters/ch1.tex", "%VMRDATA{LaTeXparent=1,1,book.tex}\n" + Latex());
    WriteFile("book/book.tex", Latex());
    CTesvikDoc* document = Open("book/chapters/ch1.tex");
    ASSERT_NE(document, nullptr);
    document->SetInfoFlag(CTesvikDoc::INFO_SUB_DOCUMENT, true);
    // The title was already made when the file was opened, before the flag was set. Setting the
    // same path again builds it anew: the master's name without its extension, a comma, then the
    // document's own file name.
    document->SetPathName(document->GetPathName(), false);
    EXPECT_EQ(std::string(document->GetTitle().GetString()), "book,ch1.tex");
}

TEST_F(DocumentSaveTest, LinkTargetsOfTheDocument) {
    WriteFile("book/chapters/ch1.tex", Latex());
    CTesvikDoc* document = Open("book/chapters/ch1.tex");
    ASSERT_NE(document, nullptr);
    // A bare name and a target with the document's own file name before the # give 1. Another
    // file's name before the #, or nothing at all, gives 2.
    const std::pair<const char*, int> cases[] = {
        {"#intro", 2}, {"ch1.tex#intro", 1}, {"other.tex#intro", 2}, {"intro", 1}};
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(document->ClassifyLinkTarget(text), kind) << text;
}

} // namespace

TEST_F(DocumentSaveTest, SaveAllSavesEveryChangedDocumentWithoutAsking) {
    for (const char* name : {"docs/a.tex", "docs/b.tex", "docs/c.tex"})
        WriteFile(name, Latex("", "Text of " + std::string(name) + "."));
    CTesvikDoc* a = OpenChanged("docs/a.tex");
    CTesvikDoc* b = OpenChanged("docs/b.tex");
    CTesvikDoc* c = Open("docs/c.tex");
    ASSERT_TRUE(a && b && c);
    // The inodes tell the three files apart afterwards: the two changed ones must have been
    // replaced and the third left alone.
    const ino_t first = Inode("docs/a.tex"), second = Inode("docs/b.tex"), unchanged = Inode("docs/c.tex");
    CCommandState state;
    ASSERT_TRUE(m_app->GetCommands().Update(ID_FILE_SAVE_ALL, state));
    EXPECT_TRUE(state.m_enabled);

    EXPECT_TRUE(m_app->GetCommands().Run(ID_FILE_SAVE_ALL));
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    EXPECT_FALSE(a->IsModified());
    EXPECT_FALSE(b->IsModified());
    EXPECT_NE(Inode("docs/a.tex"), first);
    EXPECT_NE(Inode("docs/b.tex"), second);
    EXPECT_EQ(Inode("docs/c.tex"), unchanged);
    // The mode belongs to the application and not to one save. It has to be back to normal
    // afterwards, or it would still apply to later single saves.
    EXPECT_EQ(m_app->GetSaveAllMode(), CTesvikApp::SAVE_ALL_NORMAL);
    // Nothing is left to save.
    ASSERT_TRUE(m_app->GetCommands().Update(ID_FILE_SAVE_ALL, state));
    // The command's state follows the documents: with no changes left, the same query that enabled
    // it before now disables it.
    EXPECT_FALSE(state.m_enabled);
}
