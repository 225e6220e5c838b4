/*
 * Drives a master document's sub-document and bibliography requests with scripted dialogs and
 * checks the files left on disk. A test installs the dialogs, opens the master, then goes in by a
 * menu command, a request message or the view's openers. The dialog callback records what it was
 * given in the fixture's fields and fills in the answer, from which the program writes the
 * sub-document's marker and inserts a field in the master. The master must be open before it can
 * be saved and read back, because the saving helper dereferences the document that opening stored.
 */
#include "documents_fixture.h"

#include "app/dialog_registry.h"
#include "app/main_frame.h"
#include "app/program_messages.h"
#include "app/subdocument_choice.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/value_pair.h"
#include "view/document_view_factory.h"
#include "view/object_dialog_keys.h"
#include "view/subdocument_requests.h"

#include <sys/stat.h>

namespace {

// A master document's sub-document and bibliography fields, through scripted dialogs installed as the program
// installs its own.
class SubdocumentRequestsTest : public DocumentsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines after it work on m_app.
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        m_app->GetMainFrame()->show();
    }
    // The sub-document dialog answers the name in the folder (relative; the master's own when empty), with the
    // master's folder as the root's.
    void InstallSubdocumentDialog(const std::string& folder, bool exclude, bool rewrite) {
        // The registry is built whole and then assigned over the application's, so a second call,
        // as in a loop over cases, replaces the earlier answers.
        CDialogRegistry dialogs;
        // The folder and the two flags are captured by value because the callback runs after this
        // method has returned. The name is read through the fixture when the dialog is asked.
        dialogs.Register<SubdocumentDialog>(
            [this, folder, exclude, rewrite](CSubdocumentChoice& choice, CDocumentView&) {
                ++m_asked;
                // The copy is taken before any answer is written, so m_given holds what the
                // program proposed and not what the script replied.
                m_given = choice;
                choice.name = m_name.c_str();
                choice.topFolder = choice.masterPath.GetFolder();
                // An empty folder leaves the proposed one in place, which the tests find to be the
                // master's own.
                if (!folder.empty()) {
                    choice.folder = PathName(folder);
                    choice.folder.AddTrailingSeparator();
                }
                choice.exclude = exclude;
                choice.prefix = "Include";
                choice.rewriteMarker = rewrite;
                return true;
            });
        dialogs.Register<BibliographyDialog>([this](CCharString& text, bool editing, CDocumentView&) {
            // Both dialogs raise the same counter.
            ++m_asked;
            m_editingBibliography = editing;
            m_bibliographyGiven = text.GetString();
            text = "refs,more";
            return true;
        });
        m_app->GetDialogs() = dialogs;
    }
    bool Enabled(unsigned command) { return m_app->GetCommandRoute().QueryState(command).m_enabled; }
    // The master document, open with its view focused.
    CTesvikView* OpenThesis() {
        // The master is written afresh on each call, so a loop over cases starts from the same
        // text each time.
        WriteFile("docs/thesis.tex", Latex("", "Chapters."));
        m_thesis = Open("docs/thesis.tex");
        return m_thesis ? FocusedView(*m_thesis) : nullptr;
    }
    // The master's request to include the chapter at docs/ch1.tex, which rewrites the chapter's marker.
    void IncludeChapter(CTesvikView& view) {
        // Slot 2 carries the field's display text and slot 8 the chapter's path; the dialog is
        // given them back as its display text and folder.
        CCommandMessage request(103, view.GetDocumentEngine());
        request.SetString(2, "Include ch1");
        request.SetString(8, Path("docs/ch1.tex").c_str());
        view.ExecuteRequest(request);
    }
    std::string SavedThesis() {
        m_thesis->OnFileSave();
        return ReadFile("docs/thesis.tex");
    }

    // The name has no extension; the program adds it, so "ch1" ends up as ch1.tex.
    std::string m_name = "ch1";
    int m_asked = 0;
    CSubdocumentChoice m_given;
    bool m_editingBibliography = false;
    std::string m_bibliographyGiven;
    CTesvikDoc* m_thesis = nullptr;
};

TEST_F(SubdocumentRequestsTest, TheAnswersAreTeXButtonsOfTheirTypes) {
    CSubdocumentChoice choice;
    choice.masterPath = PathName("docs/thesis.tex");
    choice.folder = PathName("docs/");
    choice.topFolder = PathName("docs/");
    choice.name = "ch1";
    choice.prefix = "Include";
    // The two flags are independent: exclude picks the TeX command in slot 3, and fromRequest
    // picks the message code. The other slots stay the same in all four combinations.
    for (const bool exclude : {false, true}) {
        choice.exclude = exclude;
        for (const bool fromRequest : {false, true}) {
            const CCommandMessage answer = MakeSubdocumentAnswer(choice, fromRequest, nullptr);
            EXPECT_EQ(answer.GetCode(), fromRequest ? CMD_DECORATE : CMD_INSERT_OBJECT);
            CValuePair selector;
            ASSERT_TRUE(answer.GetPair(0, selector));
            EXPECT_EQ(selector, CValuePair(SELECT_TEXBUTTON, 1));
            EXPECT_EQ(answer.GetUnsignedOr(1), 14u);
            CCharString text;
            ASSERT_TRUE(answer.GetString(3, text));
            EXPECT_STREQ(text.GetString(), exclude ? "\\QEXCLUDE{ch1.tex}" : "\\input{ch1.tex}");
            ASSERT_TRUE(answer.GetString(2, text));
            EXPECT_STREQ(text.GetString(), "Include ch1");
            ASSERT_TRUE(answer.GetString(8, text));
            EXPECT_EQ(std::string(text.GetString()), Path("docs"));
        }
    }
    const CCommandMessage bibliography = MakeBibliographyAnswer("refs", false, nullptr);
    EXPECT_EQ(bibliography.GetCode(), CMD_INSERT_OBJECT);
    EXPECT_EQ(bibliography.GetUnsignedOr(1), 15u);
    // Six letters and the terminating null make 7 bytes. The comparison string is built with an
    // explicit length, since without it the null would be dropped.
    ASSERT_EQ(bibliography.GetSlotSize(2), 7);
    char name[7];
    ASSERT_TRUE(bibliography.GetBytes(2, name, 7));
    EXPECT_EQ(std::string(name, 7), std::string("BIBTEX\0", 7));
    CCharString text;
    ASSERT_TRUE(bibliography.GetString(3, text));
    EXPECT_STREQ(text.GetString(), "refs");
}

TEST_F(SubdocumentRequestsTest, WithoutTheirDialogsTheCommandsAreGreyAndTheRequestsBeep) {
    CTesvikView* view = OpenThesis();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Enabled(6528));
    EXPECT_FALSE(Enabled(6526));
    // The count is compared with its starting value, so each of the two refused requests must add
    // exactly one beep.
    const int beeps = m_presenter->m_beeps;
    for (const int code : {103, 109}) {
        CCommandMessage request(code, view->GetDocumentEngine());
        EXPECT_FALSE(view->ExecuteRequest(request)) << code;
    }
    EXPECT_EQ(m_presenter->m_beeps, beeps + 2);
    EXPECT_EQ(SavedThesis(), Latex("", "Chapters."));
}

TEST_F(SubdocumentRequestsTest, ANewSubdocumentBesideTheMasterGetsItsMarkerAndTheMasterItsInclude) {
    InstallSubdocumentDialog("", false, false);
    CTesvikView* view = OpenThesis();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Enabled(6528));
    EXPECT_TRUE(m_app->GetCommandRoute().Execute(6528));
    EXPECT_EQ(m_asked, 1);
    EXPECT_FALSE(m_given.editing);
    EXPECT_EQ(std::string(m_given.folder.GetOsText().GetString()), Path("docs/"));
    // No ch1.tex existed, so the marker is written although the dialog answered no rewrite, and it
    // is the file's whole content, without a line break.
    EXPECT_EQ(ReadFile("docs/ch1.tex"), "%VMRDATA{LaTeXparent=0,0,thesis.tex}");
    EXPECT_NE(SavedThesis().find("\\input{ch1.tex}"), std::string::npos) << ReadFile("docs/thesis.tex");
}

TEST_F(SubdocumentRequestsTest, ASubdocumentOneFolderDownCountsOneLevel) {
    InstallSubdocumentDialog("docs/chapters", true, false);
    // The folder has to exist beforehand: a missing one makes the request fail, as the test of
    // unwritable files shows.
    std::filesystem::create_directories(Path("docs/chapters"));
    CTesvikView* view = OpenThesis();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Openers().EditSubdocuments(nullptr));
    // With docs as the top folder, docs/chapters is one level down, so both numbers are 1 where a
    // file beside the master has 0. The master's field names the file relative to its own folder.
    EXPECT_EQ(ReadFile("docs/chapters/ch1.tex"), "%VMRDATA{LaTeXparent=1,1,thesis.tex}");
    EXPECT_NE(SavedThesis().find("\\QEXCLUDE{chapters/ch1.tex}"), std::string::npos) << ReadFile("docs/thesis.tex");
}

TEST_F(SubdocumentRequestsTest, AFileThatCannotBeWrittenIsNamedAndNothingIsInserted) {
    struct Case {
        const char* what;
        const char* folder;
        bool readOnlyFile;
    };
    const Case cases[] = {{"a read-only sub-document", "", true}, {"a folder that is not there", "docs/gone", false}};
    for (const Case& c : cases) {
        InstallSubdocumentDialog(c.folder, false, true);
        const std::string old = "%VMRDATA{LaTeXparent=0,0,old.tex}\nText.\n";
        // In the missing-folder case the target is docs/gone/ch1.tex, so this file is a bystander
        // that must also keep its old text.
        WriteFile("docs/ch1.tex", old);
        if (c.readOnlyFile) {
            ASSERT_EQ(chmod(Path("docs/ch1.tex").c_str(), 0444), 0);
        }
        CTesvikView* view = OpenThesis();
        ASSERT_NE(view, nullptr);
        // Earlier messages are dropped so that the count below covers this case alone.
        m_presenter->m_shown.clear();
        EXPECT_FALSE(view->Openers().EditSubdocuments(nullptr)) << c.what;
        g_MessageService->ProcessPendingUpdates(2);
        ASSERT_EQ(Shown().size(), 1u) << c.what;
        EXPECT_NE(Shown()[0].find("ch1.tex"), std::string::npos) << Shown()[0];
        EXPECT_EQ(ReadFile("docs/ch1.tex"), old) << c.what;
        EXPECT_FALSE(m_thesis->IsModified()) << c.what << ": nothing inserted";
        m_thesis->OnCloseDocument();
        QCoreApplication::processEvents();
        // Write permission comes back so that the next round can write the file again.
        chmod(Path("docs/ch1.tex").c_str(), 0644);
    }
}

TEST_F(SubdocumentRequestsTest, AnExistingSubdocumentGetsItsNewMarkerFirst) {
    InstallSubdocumentDialog("", false, true);
    // The old marker sits on the second line and the line endings are mixed. The new marker moves
    // to the top with a CR LF ending, the old one goes, and the other lines keep their own
    // endings.
    WriteFile("docs/ch1.tex", "% notes\r\n%VMRDATA{LaTeXparent=0,0,old.tex}\r\nText.\n");
    WriteFile("docs/old.tex", Latex());
    CTesvikDoc* chapter = Open("docs/ch1.tex");
    ASSERT_NE(chapter, nullptr);
    // With the flag set, setting the same path again gives a title that puts the master named in
    // the marker before the file name: "old,ch1.tex".
    chapter->SetInfoFlag(CTesvikDoc::INFO_SUB_DOCUMENT, true);
    chapter->SetPathName(chapter->GetPathName(), false);
    EXPECT_STREQ(chapter->GetTitle().GetString(), "old,ch1.tex");
    CTesvikView* view = OpenThesis();
    ASSERT_NE(view, nullptr);
    IncludeChapter(*view);
    EXPECT_TRUE(m_given.editing);
    EXPECT_STREQ(m_given.displayText.GetString(), "Include ch1");
    EXPECT_EQ(std::string(m_given.folder.GetOsText().GetString()), Path("docs/"));
    EXPECT_EQ(ReadFile("docs/ch1.tex"), "%VMRDATA{LaTeXparent=0,0,thesis.tex}\r\n% notes\r\nText.\n");
    // The open chapter takes its new master.
    EXPECT_STREQ(chapter->GetTitle().GetString(), "thesis,ch1.tex");
}

// A chapter open while the master's request gives its file a new marker: an edit saved afterwards keeps the new
// marker, first, and the edit; so does every later save.
TEST_F(SubdocumentRequestsTest, AnOpenSubdocumentSavesTheMarkerItsFileWasGiven) {
    InstallSubdocumentDialog("", false, true);
    WriteFile("docs/ch1.tex", "% notes\n%VMRDATA{LaTeXparent=0,0,old.tex}\nText.\n");
    CTesvikDoc* chapter = Open("docs/ch1.tex");
    ASSERT_NE(chapter, nullptr);
    CTesvikView* view = OpenThesis();
    ASSERT_NE(view, nullptr);
    IncludeChapter(*view);
    ASSERT_EQ(ReadFile("docs/ch1.tex"), "%VMRDATA{LaTeXparent=0,0,thesis.tex}\n% notes\nText.\n");
    // The second round saves after a save, which would expose an old marker coming back only then.
    for (const char* word : {"Zq", "Wv"}) {
        QTest::keyClicks(FocusedView(*chapter), QString::fromLatin1(word));
        ASSERT_TRUE(chapter->IsModified()) << word;
        chapter->OnFileSave();
        const std::string saved = ReadFile("docs/ch1.tex");
        // Searching backwards from position 0 can match only at the start, so this demands that
        // the marker come first.
        EXPECT_EQ(saved.rfind("%VMRDATA{LaTeXparent=0,0,thesis.tex}\n", 0), 0u) << saved;
        EXPECT_EQ(saved.find("old.tex"), std::string::npos) << saved;
        EXPECT_NE(saved.find(word), std::string::npos) << saved;
        EXPECT_NE(saved.find("Text."), std::string::npos) << saved;
    }
}

TEST_F(SubdocumentRequestsTest, TheBibliographyFieldIsInsertedWithTheDialogsText) {
    InstallSubdocumentDialog("", false, false);
    CTesvikView* view = OpenThesis();
    ASSERT_NE(view, nullptr);
    // The command stays grey even with a dialog installed, yet the opener called directly still
    // asks and inserts.
    EXPECT_FALSE(Enabled(6526)) << "the document names no bibliography mode";
    EXPECT_TRUE(view->Openers().EditBibliography(nullptr));
    EXPECT_FALSE(m_editingBibliography);
    EXPECT_NE(SavedThesis().find("refs,more"), std::string::npos) << ReadFile("docs/thesis.tex");

    CCommandMessage request(109, view->GetDocumentEngine());
    // The 200 bytes in slot 3 reach the dialog cut to 160, and a request counts as editing where
    // the opener's null argument does not.
    request.SetString(3, std::string(200, 'x').c_str());
    view->ExecuteRequest(request);
    EXPECT_TRUE(m_editingBibliography);
    EXPECT_EQ(m_bibliographyGiven, std::string(160, 'x')) << "at most 160 bytes";
}

} // namespace
