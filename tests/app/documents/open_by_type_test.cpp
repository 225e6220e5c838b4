/*
 * Checks where a path or an address ends up when it is opened: in a document of the program, with
 * the desktop, at a web service, at a converter, or nowhere with a message. Nearly every test
 * follows one path: it writes files and settings, opens through the fixture, the application or a
 * command, and then compares the list of documents, the messages shown and the last address caught
 * by DesktopCatcher. Documents and messages pile up within a test, so each count depends on the
 * steps before it. The catcher has to exist before the open it should catch, and settings and the
 * presenter's answers have to be in place before the call that reads them.
 */
#include "documents_fixture.h"

#include "app/accepted_drives.h"
#include "app/main_frame.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/store_program.h"
#include "foundation/file_system.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "support/http_test_server.h"
#include "view/document_view_factory.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// The desktop's opening of addresses, caught: every address handed to the desktop lands in a browser widget's
// source instead of starting a program.
class DesktopCatcher {
public:
    // Qt calls the named slot of the registered object for each address of a registered scheme, so
    // setSource receives the whole address, anchor included. Handlers are registered for each
    // scheme on its own: an address of a scheme outside this list would still reach the real
    // desktop.
    DesktopCatcher() {
        for (const char* scheme : {"file", "http", "https", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_browser, "setSource");
    }
    // The handlers are process-wide, so they are taken out while the browser they point to still
    // exists, and the next test finds the desktop as it was. The list has to name the same schemes
    // as the constructor.
    ~DesktopCatcher() {
        for (const char* scheme : {"file", "http", "https", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // The address stays until another one replaces it. A check is therefore only telling when the
    // expected address differs from the one caught before.
    std::string Last() const { return m_browser.source().toString().toStdString(); }

private:
    // Serves only as an object with a setSource slot and a readable source; it is not shown.
    QTextBrowser m_browser;
};

// Documents with the program's own views, to type into.
class OpenByTypeTest : public DocumentsTest {
protected:
    // The base set-up comes first because m_app is used right after it. The factory has to be set
    // before a document is opened, so that its view is the program's own and takes keys; the frame
    // is shown so that a view can get the focus.
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        m_app->GetMainFrame()->show();
    }
};

} // namespace

TEST_F(DocumentsTest, AnAsSuffixOfAKnownKindOpensTheFileBeforeItAndAnyOtherIsPartOfTheName) {
    WriteFile("docs/x.tex", Latex("", "Plain file."));
    // A file with this whole name exists, so the second open can succeed only by taking " as .foo"
    // as part of the name. No file is called "x.tex as .tex", so the first open has to split its
    // suffix off to find docs/x.tex.
    WriteFile("docs/x.tex as .foo", Latex("", "Odd name."));
    CTesvikDoc* asLatex = Open("docs/x.tex as .tex");
    ASSERT_NE(asLatex, nullptr) << ::testing::PrintToString(Shown());
    EXPECT_EQ(asLatex->GetPathName().GetOsText(), CCharString(Path("docs/x.tex").c_str()));
    CTesvikDoc* whole = Open("docs/x.tex as .foo");
    ASSERT_NE(whole, nullptr) << ::testing::PrintToString(Shown());
    // docs/x.tex is already open by now: cutting off " as .foo" would have found that document
    // again instead of a second one.
    EXPECT_NE(whole, asLatex);
    EXPECT_EQ(whole->GetPathName().GetOsText(), CCharString(Path("docs/x.tex as .foo").c_str()));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(OpenByTypeTest, OpeningAnEditedOpenDocumentAgainAsksAndNoKeepsTheEditsYesReadsTheDisk) {
    WriteFile("docs/r.tex", Latex("", "On disk."));
    CTesvikDoc* document = Open("docs/r.tex");
    ASSERT_NE(document, nullptr);
    // Unchanged, a second open only finds it.
    EXPECT_EQ(Open("docs/r.tex"), document);
    EXPECT_TRUE(Shown().empty());
    // Typing through the view makes the document modified the way a user does, which is what turns
    // the next open into a question.
    QTest::keyClicks(FocusedView(*document), QStringLiteral("typed"));
    ASSERT_TRUE(document->IsModified());
    // The question is asked inside Open, so its answer has to be queued before the call.
    m_presenter->m_answers = {BUTTON_NO};
    EXPECT_EQ(Open("docs/r.tex"), document);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(Path("docs/r.tex") + " is already open and has been changed"), std::string::npos)
        << Shown()[0];
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(Documents().GetDocuments().size(), 1u);
    m_presenter->m_answers = {BUTTON_YES};
    // After Yes the returned document is the one to use: the test does not count on it being the
    // same object and leaves the earlier pointer alone from here on.
    CTesvikDoc* reread = Open("docs/r.tex");
    ASSERT_NE(reread, nullptr);
    // Messages add up over the test: one from the answer No and one from the answer Yes.
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_FALSE(reread->IsModified());
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    EXPECT_EQ(Documents().GetDocuments()[0], reread);
}

// A page goes to the desktop whether it is local or on the web. The ftp row shows that the scheme
// can outweigh the ending: paper.tex would be a LaTeX file by name, yet it is handed over too.
TEST_F(DocumentsTest, WebPagesAndAddressesOfOtherKindsGoToTheDesktopNeverToADocument) {
    DesktopCatcher desktop;
    WriteFile("docs/page.html", "<html><body>page</body></html>");
    WriteFile("docs/latex.html", Latex());
    struct Case {
        CPathName path;
        std::string handed;
    };
    const Case cases[] = {
        {PathName("docs/page.html"), "file://" + Path("docs/page.html")},
        {CPathName("http://127.0.0.1:1/site/page.htm"), "http://127.0.0.1:1/site/page.htm"},
        {CPathName("https://127.0.0.1:1/"), "https://127.0.0.1:1/"},
        {CPathName("ftp://127.0.0.1:1/paper.tex"), "ftp://127.0.0.1:1/paper.tex"},
    };
    for (const Case& test : cases) {
        // A null result is no failure here: it says that no document was made, and the address
        // caught by the desktop tells that the open succeeded. Each row expects another address,
        // so one left over from the row before cannot pass.
        EXPECT_EQ(m_app->OpenWithType(test.path, m_app->GetOpenTypes(), 0, -1, false), nullptr) << test.handed;
        EXPECT_EQ(desktop.Last(), test.handed);
    }
    EXPECT_TRUE(Documents().GetDocuments().empty());
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    // " as " makes a page a LaTeX file of the program's own.
    EXPECT_NE(Open("docs/latex.html as .tex"), nullptr);
}

TEST_F(DocumentsTest, AnAddressOfALatexFileIsFetchedAndOpenedAndOneThatFailsIsNamed) {
    CHttpTestServer server;
    ASSERT_TRUE(server.IsListening());
    // The reply has to be scripted before the open, which fetches the file during the call.
    server.Script({200, Latex("", "Fetched text."), "", 0, 0});
    const CPathName address(server.Url("/papers/fetched.tex").c_str());
    CTesvikDoc* document = m_app->OpenWithType(address, m_app->GetOpenTypes(), 0, -1, true);
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    EXPECT_TRUE(document->GetPathName().IsUrl());
    EXPECT_EQ(document->GetTitle(), "fetched.tex");
    // The file is fetched with a single request, without one beforehand to see whether it exists.
    EXPECT_EQ(server.GetRequests().size(), 1u);
    // A web address is no folder to remember.
    CCharString folder;
    // A missing setting and an empty one both count as no remembered folder; only a stored,
    // non-empty folder fails the check.
    EXPECT_FALSE(
        g_Settings->GetString(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_LAST_FOLDER, folder, SETTINGS_LEVEL_USER) &&
        !folder.IsEmpty());
    server.Script({404, "Not here", "", 0, 0});
    const std::string missing = server.Url("/papers/missing.tex");
    EXPECT_EQ(m_app->OpenWithType(CPathName(missing.c_str()), m_app->GetOpenTypes(), 0, -1, false), nullptr);
    // The successful fetch before showed nothing, so the single message belongs to the failed
    // address, which it has to contain in full.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(missing), std::string::npos) << Shown()[0];
    EXPECT_EQ(Documents().GetDocuments().size(), 1u);
}

TEST_F(DocumentsTest, APackageWhoseProgramNamesNoDocumentOpensNothingAndSaysSo) {
    // /bin/true ends with success, prints nothing and writes no file. What opens is thus decided
    // by the text of the package alone.
    g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_PROGRAM, "/bin/true", SETTINGS_LEVEL_USER);
    WriteFile("docs/empty.rap", "no list of files\n");
    EXPECT_EQ(Open("docs/empty.rap"), nullptr);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(Path("docs/empty.rap") + " names no document"), std::string::npos) << Shown()[0];
    EXPECT_TRUE(Documents().GetDocuments().empty());
    // A package that names its document opens that document.
    WriteFile("docs/inner.tex", Latex("", "Inside the package."));
    // The list gives a path from another machine, C:\old\inner.tex. Only its last part counts:
    // inner.tex is looked up beside the package and found as docs/inner.tex.
    WriteFile("docs/full.rap", "header\n% Files included:\nName Kind\n\"C:\\old\\inner.tex\" Document\n");
    CTesvikDoc* document = Open("docs/full.rap");
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    EXPECT_EQ(document->GetOpenInfo().m_packedDocPath.GetOsText(), CCharString(Path("docs/inner.tex").c_str()));
}

TEST_F(DocumentsTest, AQuizGoesToTheQuizServiceAndWithoutAnAnswerASmallDocumentSaysSo) {
    CHttpTestServer server;
    ASSERT_TRUE(server.IsListening());
    // Address and method both come from settings, so the quiz goes to the local test server as a
    // POST.
    g_Settings->SetString(SECTION_QUIZ, KEY_QUIZ_ACTION, server.Url("/quiz").c_str(), SETTINGS_LEVEL_USER);
    g_Settings->SetString(SECTION_QUIZ, KEY_QUIZ_METHOD, "POST", SETTINGS_LEVEL_USER);
    WriteFile("docs/q.qiz", "questions");
    const std::string answered = Latex("", "Answered quiz.");
    struct Case {
        CHttpTestServer::Reply reply;
        std::string document;
    };
    // The first row's reply has a body, which becomes the document unchanged. The second succeeds
    // with an empty body, and a small LaTeX document around the program's own text takes its
    // place.
    const Case cases[] = {
        {{200, answered, "", 0, 0}, answered},
        {{200, "", "", 0, 0},
         "\\documentclass{article}\n\\begin{document}" + std::string(ResString(STRING_QUIZ_NO_ANSWER).GetString()) +
             "\n\\end{document}"},
    };
    for (const Case& test : cases) {
        server.Script(test.reply);
        // Null even when the service answers: the document is opened later, by a posted event, so
        // Open has none to return yet.
        EXPECT_EQ(Open("docs/q.qiz"), nullptr);
        // The answer waits as a generated file until the events before it have run.
        const std::vector<std::string> written = FilesIn(TempFolder());
        // The same generated name is expected in both rounds, so it has to be free for use again
        // once the first round's document is closed.
        ASSERT_EQ(std::count(written.begin(), written.end(), "tmp0000.tex"), 1) << test.document;
        EXPECT_EQ(ReadFile(TempFolder() + "/tmp0000.tex"), test.document);
        // Runs the posted opening. The file is read before this, while it is still only waiting.
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(Documents().GetDocuments().size(), 1u);
        EXPECT_TRUE(Documents().GetDocuments()[0]->IsFromTempFile());
        // Closing brings the list back to empty, so that the next round again finds exactly one
        // document.
        Documents().GetDocuments()[0]->OnCloseDocument();
    }
    const std::vector<CHttpTestServer::Request> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    // The body is form data with the path percent-encoded, slashes included: docs/q.qiz appears as
    // docs%2Fq.qiz. The file's path is looked for, not its content.
    EXPECT_NE(
        requests[0].body.find(
            "FILE=" + std::string(QUrl::toPercentEncoding(QString::fromStdString(Path("docs/q.qiz"))).constData())),
        std::string::npos)
        << requests[0].body;
}

TEST_F(DocumentsTest, AnRtfFileOpensAsTheLatexFileItsConverterWritesBesideIt) {
    // Without a converter set nothing opens.
    WriteFile("docs/my \"text\".rtf", Latex("", "Converted."));
    // The silence of this open is checked as well: messages pile up, and the list is still
    // expected to be empty at the end of the test.
    EXPECT_EQ(Open("docs/my \"text\".rtf"), nullptr);
    // A converter that notes its arguments, one a line, and copies its last one to the ".tex" name.
    WriteFile("convert", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
                         "for last; do :; done\ncp \"$last\" \"${last%.rtf}.tex\"\n");
    // A freshly written file is not executable, so the script could not be started without this.
    std::filesystem::permissions(Path("convert"), std::filesystem::perms::owner_all);
    g_Settings->SetString(SECTION_TEXT_CONVERTER, KEY_TEXT_CONVERTER_PROGRAM, Path("convert").c_str(),
                          SETTINGS_LEVEL_USER);
    // One argument holding a space and a semicolon. It has to reach the converter in one piece,
    // which it would not if the command line were split at spaces or passed through a shell.
    g_Settings->WriteValue(CSettingsKey(SECTION_TEXT_CONVERTER, 0, KEY_TEXT_CONVERTER_ARGUMENTS, 1), "-q x;y",
                           SETTINGS_LEVEL_USER);
    CTesvikDoc* document = Open("docs/my \"text\".rtf");
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    // The document carries the name of the converted file, not of the RTF file that was asked for.
    // The script makes it by replacing the ending: my "text".rtf gives my "text".tex.
    EXPECT_EQ(document->GetPathName().GetOsText(), CCharString(Path("docs/my \"text\".tex").c_str()));
    // One line for each argument the script received: the configured one first, unsplit, then the
    // file as the last, with its space and quotes intact.
    EXPECT_EQ(ReadFile("args"), "-q x;y\n" + Path("docs/my \"text\".rtf") + "\n");
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

TEST_F(DocumentsTest, TheHelpMenusFilesOpenFromTheirSettingsAndAnAddressGoesToTheDesktop) {
    DesktopCatcher desktop;
    WriteFile("docs/help.tex", Latex("", "Help text."));
    g_Settings->SetString(SECTION_HELP_FILES, KEY_HELP_FILES_CONTENTS, Path("docs/help.tex").c_str(),
                          SETTINGS_LEVEL_USER);
    g_Settings->SetString(SECTION_HELP_FILES, KEY_HELP_FILES_PRODUCT_PAGE, "https://127.0.0.1:1/product",
                          SETTINGS_LEVEL_USER);
    // Executing this command opens the file of the contents setting as a document; 6576 below
    // opens the product page setting. The kind of target decides between document and desktop, so
    // the second leaves the number of documents at one.
    EXPECT_TRUE(m_app->GetCommandRoute().Execute(6567));
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    EXPECT_EQ(Documents().GetDocuments()[0]->GetPathName().GetOsText(), CCharString(Path("docs/help.tex").c_str()));
    EXPECT_TRUE(m_app->GetCommandRoute().Execute(6576));
    EXPECT_EQ(desktop.Last(), "https://127.0.0.1:1/product");
    EXPECT_EQ(Documents().GetDocuments().size(), 1u);
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

TEST_F(DocumentsTest, AManualPageOfTheTopicIndexGoesToTheDesktopAtItsAnchor) {
    DesktopCatcher desktop;
    WriteFile("manual/tables.html", "<html><h2 id=\"table-properties\">Table properties</h2></html>");
    // The key is given by its name, because the macro below refers to the setting by that name.
    CSettingsKey manual(SECTION_HELP_FILES, 0);
    manual.SetKeyName("INS_Manual");
    ASSERT_TRUE(g_Settings->WriteValue(manual, CCharString(Path("manual").c_str()), SETTINGS_LEVEL_USER));
    CCharString target("%INS_Manual%/tables.html#table-properties");
    // Expands the target in place: %INS_Manual% becomes the folder written above, giving an
    // absolute path that ends in manual/tables.html#table-properties.
    ASSERT_TRUE(g_Settings->ExpandMacros(target, SECTION_HELP_FILES, "%INS_"));
    // The target is absolute after the expansion, so no base document is needed to resolve it.
    m_app->OpenLinkTarget(CPathName(), target);
    // The anchor has to arrive as the fragment of the address. Taken as part of the file name, its
    // # would be encoded as %23 and the page would not be found.
    EXPECT_EQ(desktop.Last(),
              QUrl::fromLocalFile(QString::fromStdString(Path("manual/tables.html"))).toString().toStdString() +
                  "#table-properties");
    EXPECT_TRUE(Documents().GetDocuments().empty());
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    // A page named without an anchor goes as it is; a missing page is a missing target.
    m_app->OpenLinkTarget(CPathName(), CCharString(Path("manual/tables.html").c_str()));
    EXPECT_EQ(desktop.Last(),
              QUrl::fromLocalFile(QString::fromStdString(Path("manual/tables.html"))).toString().toStdString());
    // The file is looked for without its anchor, and only when it is missing does a message
    // appear, the first of this test.
    m_app->OpenLinkTarget(CPathName(), CCharString((Path("manual/missing.html") + "#x").c_str()));
    EXPECT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
}

TEST_F(DocumentsTest, SaveAsConflictsWithOpenDocumentsFollowTheirTable) {
    WriteFile("docs/c.tex", Latex());
    ASSERT_NE(Open("docs/c.tex"), nullptr);
    struct Case {
        std::string path;
        int result;
        std::string first;
    };
    // With docs/c.tex open, the same path is the same file. c.rap in the same folder differs only
    // in its ending and counts as that document's package; only then is the open file's path given
    // back. Another name, or the same name in another folder, is no conflict.
    const Case cases[] = {
        {"docs/c.tex", CTesvikApp::CONFLICT_SAME_FILE, ""},
        {"docs/c.rap", CTesvikApp::CONFLICT_PACKAGE_OF_FILE, Path("docs/c.tex")},
        {"docs/d.tex", CTesvikApp::CONFLICT_NONE, ""},
        {"other/c.tex", CTesvikApp::CONFLICT_NONE, ""},
    };
    for (const Case& test : cases) {
        // Fresh paths for each row, so that a path filled in by one row cannot show up in the
        // next.
        CPathName first, second;
        EXPECT_EQ(m_app->FindOpenDocumentConflict(PathName(test.path), first, second), test.result) << test.path;
        EXPECT_EQ(std::string(first.GetOsText().GetString()), test.first) << test.path;
    }
}

TEST_F(DocumentsTest, OnlyAcceptedPlacesCountAsTheSettingsAllow) {
    struct Case {
        int kind;
        bool remotePath, remoteAllowed, removableAllowed, accepted;
    };
    // A remote drive or a remote path needs the remote permission, even when the drive itself is
    // fixed. A removable drive needs its own permission, and the remote one does not help it. An
    // unknown kind is refused even with both permissions given.
    const Case cases[] = {
        {DRIVE_KIND_FIXED, false, false, false, true},     {DRIVE_KIND_REMOTE, false, false, true, false},
        {DRIVE_KIND_REMOTE, false, true, false, true},     {DRIVE_KIND_FIXED, true, false, true, false},
        {DRIVE_KIND_REMOVABLE, false, true, false, false}, {DRIVE_KIND_REMOVABLE, false, false, true, true},
        {DRIVE_KIND_UNKNOWN, false, true, true, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(AcceptsDriveKind(test.kind, test.remotePath, test.remoteAllowed, test.removableAllowed),
                  test.accepted)
            << test.kind << test.remotePath << test.remoteAllowed << test.removableAllowed;
    // Removable media stay off the recent list once {626,631} is off; a web address never joins it.
    g_Settings->SetInt(SECTION_PROGRAMS, KEY_PROGRAMS_REMOVABLE_DRIVES, 0, SETTINGS_LEVEL_USER);
    EXPECT_FALSE(m_app->QualifiesForRecentList(CPathName::FromNative("/media/stick/a.tex")));
    EXPECT_FALSE(m_app->QualifiesForRecentList(CPathName("http://127.0.0.1/a.tex")));
    // The same path is asked about again after docs becomes the help folder, and then no longer
    // qualifies. This first answer shows that the folder setting alone makes the difference.
    EXPECT_TRUE(m_app->QualifiesForRecentList(PathName("docs/a.tex")));
    g_Settings->SetString(SECTION_HELP_FILES, KEY_HELP_FILES_HELP_FOLDER, Path("docs").c_str(), SETTINGS_LEVEL_USER);
    EXPECT_FALSE(m_app->QualifiesForRecentList(PathName("docs/a.tex")));
}

namespace {

// Start-up without a document named: the blank document is made.
class BlankStartupTest : public DocumentsTest {
protected:
    // Replaces the base set-up instead of extending it: the folders are prepared first, then the
    // program starts with an empty list of arguments.
    void SetUp() override {
        PrepareFolders();
        Start({});
    }
};

} // namespace

TEST_F(BlankStartupTest, TheFirstOpenClosesTheUntouchedBlankDocument) {
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    // False while the blank document may still be closed by the next open. It turns true once the
    // document has been given up, as here after the open, or has been modified, as in the next
    // test.
    EXPECT_FALSE(m_app->IsBlankStartupDocumentKept());
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* opened = Open("docs/a.tex");
    ASSERT_NE(opened, nullptr);
    // Still one document, but another one: the opened file has taken the place of the blank.
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    EXPECT_EQ(Documents().GetDocuments()[0], opened);
    EXPECT_TRUE(m_app->IsBlankStartupDocumentKept());
}

TEST_F(BlankStartupTest, AModifiedBlankDocumentStays) {
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    CTesvikDoc* blank = Documents().GetDocuments()[0];
    blank->SetModifiedFlag(true);
    // The flag alone is enough, without typed text, and it counts at once, before another file is
    // opened.
    EXPECT_TRUE(m_app->IsBlankStartupDocumentKept());
    WriteFile("docs/a.tex", Latex());
    ASSERT_NE(Open("docs/a.tex"), nullptr);
    EXPECT_EQ(Documents().GetDocuments().size(), 2u);
    EXPECT_TRUE(blank->IsModified());
}

TEST_F(DocumentsTest, ALinkThatWentToTheDesktopOrToTheQuizServiceIsNoMissingTarget) {
    DesktopCatcher desktop;
    CHttpTestServer server;
    ASSERT_TRUE(server.IsListening());
    server.Script({200, Latex("", "Answered quiz."), "", 0, 0});
    g_Settings->SetString(SECTION_QUIZ, KEY_QUIZ_ACTION, server.Url("/quiz").c_str(), SETTINGS_LEVEL_USER);
    g_Settings->SetString(SECTION_QUIZ, KEY_QUIZ_METHOD, "POST", SETTINGS_LEVEL_USER);
    WriteFile("docs/page.html", "<html><body>page</body></html>");
    WriteFile("docs/q.qiz", "questions");
    WriteFile("docs/there.tex", Latex("", "Linked text."));
    struct Case {
        std::string target;
        bool named;
        std::string handed;
    };
    // Each missing target after a hand-over is named again: the hand-over counts for its own link only.
    const Case cases[] = {
        {"docs/page.html", false, "file://" + Path("docs/page.html")},
        {"docs/missing.tex", true, ""},
        {"docs/page.html#top", false, "file://" + Path("docs/page.html") + "#top"},
        {"docs/missing.tex#marker", true, ""},
        {"docs/q.qiz", false, ""},
        {"docs/missing.tex", true, ""},
        {"docs/there.tex", false, ""},
    };
    for (const Case& test : cases) {
        // Messages pile up over the rows, so each row counts only what it adds.
        const size_t before = Shown().size();
        // Tells a missing target from one that was dealt with elsewhere. Both the desktop and the
        // quiz service leave no document behind at once, so the lack of a document alone cannot
        // decide whether to show the message.
        m_app->OpenLinkTarget(CPathName(), Path(test.target).c_str());
        ASSERT_EQ(Shown().size() - before, test.named ? 1u : 0u) << test.target << ::testing::PrintToString(Shown());
        if (test.named) {
            EXPECT_NE(Shown().back().find(Path(test.target)), std::string::npos) << Shown().back();
        }
        // Rows without an address are skipped, because the catcher still holds the one from an
        // earlier row.
        if (!test.handed.empty()) {
            EXPECT_EQ(desktop.Last(), test.handed);
        }
    }
    EXPECT_EQ(server.GetRequests().size(), 1u);
    // Only the linked file is open. The quiz answer is opened by a posted event, and nothing in
    // this test runs the event queue.
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    EXPECT_EQ(Documents().GetDocuments()[0]->GetPathName().GetOsText(), CCharString(Path("docs/there.tex").c_str()));
}

TEST_F(DocumentsTest, AHelpDocumentFindsTheDocumentsItNamesInBothHelpFolders) {
    WriteFile("help/main/start.tex", Latex("", "Start."));
    WriteFile("help/index/sub/deep.tex", Latex("", "Deep."));
    WriteFile("docs/a.tex", Latex("", "Outside."));
    const auto setFolders = [](const std::string& help, const std::string& index) {
        g_Settings->SetString(SECTION_HELP_FILES, KEY_HELP_FILES_HELP_FOLDER, help.c_str(), SETTINGS_LEVEL_USER);
        g_Settings->SetString(SECTION_HELP_FILES, KEY_HELP_FILES_INDEX_FOLDER, index.c_str(), SETTINGS_LEVEL_USER);
    };
    // One folder is set without a closing slash and the other with one: both spellings have to
    // work.
    setFolders(Path("help/main"), Path("help/index") + "/");
    // The folder itself counts as inside. help/indexes/x.tex starts with the same characters as
    // help/index but lies in another folder, so the comparison has to stop at whole folder names.
    const std::pair<std::string, bool> inside[] = {
        {"help/main/start.tex", true}, {"help/index/sub/deep.tex", true},
        {"help/index", true},          {"help/indexes/x.tex", false},
        {"docs/a.tex", false},
    };
    for (const auto& [path, expected] : inside)
        EXPECT_EQ(m_app->IsInDocumentFolders(CPathName::FromNative(Path(path).c_str())), expected) << path;

    // Each folder is tried in turn: a name under the index folder is found from the help folder and the other way.
    struct Case {
        std::string base;
        std::string target;
        std::string opened; // empty: none
    };
    // sub/deep.tex does not exist below help/main, so the first row succeeds only through the
    // index folder; the second goes the other way. A base outside both folders gets no such
    // search, although the same names exist there.
    const Case cases[] = {
        {"help/main/start.tex", "sub/deep.tex", "help/index/sub/deep.tex"},
        {"help/index/sub/deep.tex", "start.tex", "help/main/start.tex"},
        {"docs/a.tex", "start.tex", ""},
        {"docs/a.tex", "sub/deep.tex", ""},
    };
    for (const Case& test : cases) {
        CTesvikDoc* document =
            m_app->OpenLinkDocument(test.target.c_str(), CPathName::FromNative(Path(test.base).c_str()));
        if (test.opened.empty()) {
            EXPECT_EQ(document, nullptr) << test.base << " -> " << test.target;
            continue;
        }
        ASSERT_NE(document, nullptr) << test.base << " -> " << test.target;
        EXPECT_EQ(document->GetPathName().GetOsText(), CCharString(Path(test.opened).c_str()));
    }

    // Without either folder nothing lies in one and nothing is found there.
    setFolders("", "");
    EXPECT_FALSE(m_app->IsInDocumentFolders(CPathName::FromNative(Path("help/main/start.tex").c_str())));
    EXPECT_EQ(m_app->OpenInDocumentFolders(CPathName("start.tex"), m_app->GetOpenTypes()), nullptr);
}

TEST_F(DocumentsTest, TheConfiguredDocumentOpensHereItsPagesGoToTheDesktopAndUnsetOnesDoNothing) {
    DesktopCatcher desktop;
    // With nothing configured the commands still count as carried out: Execute answers true and
    // nothing opens.
    for (const unsigned id : {6573u, 6574u, 6575u})
        EXPECT_TRUE(m_app->GetCommandRoute().Execute(id)) << id;
    EXPECT_TRUE(Documents().GetDocuments().empty());
    EXPECT_EQ(desktop.Last(), "");
    WriteFile("docs/sample.tex", Latex("", "Sample."));
    const struct {
        int key;
        std::string value;
    } settings[] = {{KEY_CONFIGURED_DOCUMENTS_DOCUMENT, Path("docs/sample.tex")},
                    {KEY_CONFIGURED_DOCUMENTS_WEB_PAGE, "https://127.0.0.1:1/web"},
                    {KEY_CONFIGURED_DOCUMENTS_SUPPORT_PAGE, "https://127.0.0.1:1/support"}};
    for (const auto& setting : settings)
        g_Settings->SetString(SECTION_CONFIGURED_DOCUMENTS, setting.key, setting.value.c_str(), SETTINGS_LEVEL_USER);
    struct Case {
        unsigned id;
        std::string handed;
    };
    // The document, opened again while edited, stays as it is: no question.
    const Case cases[] = {
        {6573, ""}, {6574, "https://127.0.0.1:1/web"}, {6573, ""}, {6575, "https://127.0.0.1:1/support"}};
    // 6573 comes twice. By its second turn the document is marked as modified, and opening it must
    // neither ask nor add another one. A plain open of an edited document would ask.
    for (const Case& test : cases) {
        EXPECT_TRUE(m_app->GetCommandRoute().Execute(test.id)) << test.id;
        if (!test.handed.empty()) {
            EXPECT_EQ(desktop.Last(), test.handed);
        }
        ASSERT_EQ(Documents().GetDocuments().size(), 1u) << test.id;
        // Marks the document at the end of each round, so that the later commands meet an edited
        // one.
        Documents().GetDocuments()[0]->SetModifiedFlag(true);
    }
    EXPECT_EQ(Documents().GetDocuments()[0]->GetPathName().GetOsText(), CCharString(Path("docs/sample.tex").c_str()));
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

TEST_F(DocumentsTest, TheDocumentStoreStartsWithItsArgumentsAndIsNotWaitedFor) {
    // The script sleeps two seconds before it writes its arguments. A command that returns within
    // one second therefore cannot have waited for it.
    WriteFile("store",
              "#!/bin/sh\nsleep 2\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
    std::filesystem::permissions(Path("store"), std::filesystem::perms::owner_all);
    g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_PROGRAM, Path("store").c_str(), SETTINGS_LEVEL_USER);
    g_Settings->WriteValue(CSettingsKey(SECTION_STORE_PROGRAM, 0, KEY_STORE_PROGRAM_ARGUMENTS, 1), "/x y",
                           SETTINGS_LEVEL_USER);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(m_app->GetCommandRoute().Execute(6486));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Looks for the script's file every 50 ms, up to 100 times: about five seconds, well beyond
    // the two the script sleeps.
    for (int tries = 0; tries < 100 && !std::filesystem::exists(Path("args")); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The single argument arrives whole, space included, on one line.
    EXPECT_EQ(ReadFile("args"), "/x y\n");
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

TEST_F(DocumentsTest, APackingThatDoesNotEndInTimeFailsAndSaysSoWithoutBeingKilled) {
    WriteFile("store", "#!/bin/sh\nsleep 2\ntouch \"$(dirname \"$0\")/packed\"\n");
    std::filesystem::permissions(Path("store"), std::filesystem::perms::owner_all);
    g_Settings->SetString(SECTION_STORE_PROGRAM, KEY_STORE_PROGRAM_PROGRAM, Path("store").c_str(), SETTINGS_LEVEL_USER);
    // No tries are left for waiting, so the call gives up while the script still sleeps.
    g_Settings->SetInt(SECTION_PROGRAMS, KEY_PROGRAMS_LAUNCH_WAIT_TRIES, 0, SETTINGS_LEVEL_USER);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunStoreProgram(PackOptions(PathName("docs/p.rap"), false), PathName("docs/p.tex")));
    // The limit lies below the script's sleep of two seconds: returning earlier proves that the
    // call did not wait for the end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1800));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("store"), std::string::npos) << Shown()[0];
    // The program goes on and finishes its package; its process goes once the program has ended.
    for (int tries = 0; tries < 100 && !std::filesystem::exists(Path("packed")); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The script touches this file only after its sleep, so the file shows that the program
    // outlived the failed call.
    EXPECT_TRUE(std::filesystem::exists(Path("packed")));
    // Gives the event loop time to notice that the program has ended; the deletion of the process
    // object can be requested only after that.
    QTest::qWait(500);
    // Naming the event type carries out the pending deleteLater requests now, before the fixture
    // is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
