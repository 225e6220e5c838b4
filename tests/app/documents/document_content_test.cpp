/*
 * Checks what a document reports about its content and how open documents affect one another:
 * lists of fields and headings, the information record, copies of the record file, panes, the ban
 * on computing and the limit on read-only documents. Most tests write a small LaTeX file, open it
 * through the application and question the document it gives. DocumentSessionTest adds a scripted
 * computation session behind the global g_CasSession, whose log shows which requests got through.
 * Panes are made from a master document and have no file of their own.
 */
#include "documents_fixture.h"

#include "app/dialog_registry.h"
#include "app/main_frame.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/status_bar.h"
#include "app/tesvik_sub_doc.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/settings_store.h"
#include "storage/doc_content.h"
#include "storage/preamble.h"
#include "support/scripted_cas_session.h"
#include "view/document_view_factory.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class DocumentContentTest : public DocumentsTest {
protected:
    CTesvikDoc* OpenWith(const std::string& name, const std::string& body, const std::string& preamble = "") {
        // Latex takes the preamble first, the other way round from this helper.
        WriteFile("docs/" + name, Latex(preamble, body));
        return Open("docs/" + name);
    }
    // The NUL-terminated texts of a buffer.
    static std::vector<std::string> Texts(const CByteBuffer& buffer) {
        // Each step reads up to a NUL and skips it, so "Intro", NUL, "1", NUL becomes two texts.
        // The last text has to be terminated too, or the reading would run past the buffer.
        std::vector<std::string> texts;
        const char* at = reinterpret_cast<const char*>(buffer.GetData());
        const char* end = at + buffer.GetLength();
        while (at < end) {
            texts.emplace_back(at);
            at += texts.back().size() + 1;
        }
        return texts;
    }
    // Built with the stored length, so NULs inside the text survive. A slot without text and an
    // empty one both give an empty string.
    static std::string SlotText(const CPreamble& preamble, int slot) {
        CCharString text;
        return preamble.GetSlotRawText(slot, text) ? std::string(text.GetString(), text.GetLength()) : std::string();
    }
};

// A computation session installed for the test, which logs what the documents ask of it.
class DocumentSessionTest : public DocumentContentTest {
protected:
    void SetUp() override {
        // The base class comes first so that the application exists before the session is
        // installed.
        DocumentContentTest::SetUp();
        g_CasSession = &m_session;
    }
    void TearDown() override {
        // The base class goes first, so requests made while it tears down still find the session.
        // The pointer is cleared before the member it points to is destroyed.
        DocumentContentTest::TearDown();
        g_CasSession = nullptr;
    }
    CScriptedCasSession m_session;
};

} // namespace

TEST_F(DocumentContentTest, TheFormFieldNamesOfAKindAreListed) {
    CTesvikDoc* document =
        OpenWith("form.tex", "Tick \\FORMFIELD{<INPUT TYPE=\"checkbox\" NAME=\"agree\" VALUE=\"\" CHECKED>} or "
                             "\\FORMFIELD{<INPUT TYPE=\"radio\" NAME=\"pick\" VALUE=\"\">} and "
                             "\\FORMFIELD{<INPUT TYPE=\"checkbox\" NAME=\"also\" VALUE=\"\">}.");
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    const int checkbox = 4139;
    const int radio = 4143;
    struct Case {
        int kind;
        std::vector<std::string> names;
    };
    // Kind 0 asks for the names of both kinds at once. The expected names are in alphabetical
    // order because the list is sorted before the comparison.
    const Case cases[] = {{checkbox, {"agree", "also"}}, {radio, {"pick"}}, {0, {"agree", "also", "pick"}}};
    for (const Case& test : cases) {
        CByteBuffer names;
        EXPECT_EQ(document->ListNames(names, test.kind), static_cast<int>(test.names.size())) << test.kind;
        std::vector<std::string> listed = Texts(names);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, test.names) << test.kind;
    }
}

TEST_F(DocumentContentTest, TheHeadingsAreListedWithTheirLevelsAndFoundByTheirPlace) {
    CTesvikDoc* document =
        OpenWith("outline.tex", "\\section{Intro}\nText.\n\n\\subsection{Detail}\nMore.\n\n\\section{End}\nLast.");
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    CByteBuffer headings;
    // The result counts headings, not texts: three headings give six texts, a title and its level
    // in turn.
    EXPECT_EQ(document->ListLevelMarkers(headings), 3);
    EXPECT_EQ(Texts(headings), (std::vector<std::string>{"Intro", "1", "Detail", "2", "End", "1"}));
    // Places count from 0 in document order; a place past the end or below 0 gives an empty text.
    const std::pair<int, const char*> cases[] = {{0, "Intro"}, {1, "Detail"}, {2, "End"}, {3, ""}, {-1, ""}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(std::string(document->GetListMarker(n).GetString()), text) << n;
}

TEST_F(DocumentContentTest, TheInformationRecordGoesOutToACopyAndComesBackModifyingTheDocument) {
    CTesvikDoc* document = OpenWith("info.tex", "Some text.", "%tesvik-slot 61=My Title\n");
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    CPreamble copy;
    // Filling the copy leaves the document unmodified, and edits to the copy reach it only through
    // SetDocInfo.
    document->GetDocInfo(copy);
    EXPECT_EQ(SlotText(copy, CTesvikDoc::SLOT_TITLE), "My Title");
    EXPECT_FALSE(document->IsContentModified());
    const std::string title = "Another Title";
    copy.SetSlot(CTesvikDoc::SLOT_TITLE, title.data(), static_cast<int>(title.size()), CPreamble::TYPE_RAW);
    document->SetDocInfo(copy);
    // Read from the document's own preamble, which proves that the title was taken over.
    EXPECT_EQ(SlotText(*document->GetPreamble(), CTesvikDoc::SLOT_TITLE), title);
    EXPECT_TRUE(document->IsContentModified());
}

TEST_F(DocumentContentTest, ACopyOfTheRecordFileForPrintingIsAFreshFileOfTheTemporaryFolder) {
    CTesvikDoc* document = OpenWith("print.tex", "Some text.");
    ASSERT_NE(document, nullptr);
    CPathName first;
    CPathName second;
    ASSERT_TRUE(document->MakeDatabaseCopy(first));
    // The second call must not reuse the first file, so the number in the name goes up from
    // kzr0000 to kzr0001.
    ASSERT_TRUE(document->MakeDatabaseCopy(second));
    const std::string folder = Path(TempFolder()) + "/";
    EXPECT_EQ(std::string(first.GetOsText().GetString()), folder + "kzr0000.dbf");
    EXPECT_EQ(std::string(second.GetOsText().GetString()), folder + "kzr0001.dbf");
    // The copy is the working record file as it stands once the document's records are written.
    const std::string copied = ReadFile(TempFolder() + "/kzr0000.dbf");
    // A SQLite database begins with these 15 characters and a NUL. The explicit length of 16 keeps
    // the NUL in the comparison.
    EXPECT_EQ(copied.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
    // The working file lies beside the document under the same name with ".aaa", and the copy
    // matches it byte for byte.
    EXPECT_EQ(copied, ReadFile("docs/print.aaa"));

    CTesvikDoc* empty = m_app->GetDocTemplate()->CreateDocument();
    // Starts with a path in it, so that the check below proves the failing call empties it.
    CPathName none = first;
    EXPECT_FALSE(empty->MakeDatabaseCopy(none)) << "a document without content has nothing to copy";
    EXPECT_TRUE(none.IsEmpty());
    empty->OnCloseDocument();
}

TEST_F(DocumentSessionTest, ClosingADocumentHasTheSessionForgetItsDefinitionsButClosingAPaneDoesNot) {
    CTesvikDoc* master = OpenWith("m.tex", "Some text.");
    ASSERT_NE(master, nullptr);
    // Ties the session to the master's host, so that its log can name the document as "doc".
    m_session.m_document = master->GetHost();
    CTesvikDoc* pane = m_app->CreatePaneDocument(master, CTesvikSubDoc::AUX_READ_ONLY, nullptr);
    ASSERT_NE(pane, nullptr);
    pane->OnCloseDocument();
    // The pane belongs to the master, whose definitions have to outlive it.
    EXPECT_TRUE(m_session.Logged("clear").empty());
    master->OnCloseDocument();
    EXPECT_EQ(m_session.Logged("clear"), std::vector<std::string>{"clear doc"});
}

TEST_F(DocumentContentTest, AnOpenDocumentThatForbidsComputingDisablesItUntilTheLastSuchDocumentCloses) {
    CTesvikDoc* a = OpenWith("a.tex", "Some text.");
    CTesvikDoc* b = OpenWith("b.tex", "Some text.");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(m_app->IsComputeDisabled());
    // Sets the flag in the preamble and then tells the application, which has not looked at it
    // since the file was opened.
    for (CTesvikDoc* document : {a, b}) {
        document->GetPreamble()->SetFlags(document->GetPreamble()->GetFlags() | CTesvikDoc::INFO_NO_COMPUTING);
        m_app->UpdateNoComputeFlag(*document);
    }
    EXPECT_TRUE(m_app->IsComputeDisabled());
    CTesvikDoc* c = OpenWith("c.tex", "Some text.");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(m_app->IsComputeDisabled()) << "a document that allows computing changes nothing";
    // With two forbidding documents the ban has to hold after the first closes, so a plain on/off
    // switch cleared by any closing document would fail here.
    a->OnCloseDocument();
    EXPECT_TRUE(m_app->IsComputeDisabled()) << "b still forbids it";
    b->OnCloseDocument();
    EXPECT_FALSE(m_app->IsComputeDisabled());
}

TEST_F(DocumentContentTest, ALinkThatStaysInTheMasterIsTheDialogsInAPaneWithoutThatMarker) {
    CTesvikDoc* master = OpenWith("m.tex", "See here.\\label{intro}");
    ASSERT_NE(master, nullptr);
    CTesvikDoc* pane = m_app->CreatePaneDocument(master, CTesvikSubDoc::AUX_READ_ONLY, nullptr);
    ASSERT_NE(pane, nullptr);
    // A pane has no file of its own: every target would stay in it, but the pane's table has no marker.
    const std::pair<const char*, int> cases[] = {
        {"intro", 1}, {"m.tex#intro", 1}, {"#intro", 2}, {"other.tex#intro", 2}};
    // In the master, "intro" and "m.tex#intro" both lead to its own marker and give 1, while
    // "#intro" and another file's name give 2. The pane gives the same answer for all four.
    for (const auto& [text, inMaster] : cases) {
        EXPECT_EQ(master->ClassifyLinkTarget(text), inMaster) << text;
        EXPECT_EQ(pane->ClassifyLinkTarget(text), CTesvikSubDoc::LINK_TARGET_IN_HOLDER) << text;
    }
}

TEST_F(DocumentContentTest, AHostPutsItsDocumentsReportsIntoTheStatusBar) {
    CTesvikDoc* document = OpenWith("a.tex", "Some text.");
    ASSERT_NE(document, nullptr);
    CAppStatusBar* bar = m_app->GetMainFrame()->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    document->GetHost()->SetStatusText(CMainFrame::STATUS_SECOND, "Counted", false);
    EXPECT_EQ(bar->GetPaneText(CAppStatusBar::PANE_SECOND), QStringLiteral("Counted"));
    // The last argument clears the pane of the status bar, even though the text is passed again.
    document->GetHost()->SetStatusText(CMainFrame::STATUS_SECOND, "Counted", true);
    EXPECT_EQ(bar->GetPaneText(CAppStatusBar::PANE_SECOND), QString());
}

TEST_F(DocumentSessionTest, WhileADocumentForbidsComputingTheWindowsOfferNoComputeCommandsAndDropComputations) {
    CTesvikDoc* forbidding = OpenWith("a.tex", "Some text.");
    // Set after the first document was opened, so that b.tex gets a real CTesvikView, which the
    // cast below relies on.
    m_app->GetDocTemplate()->SetViewFactory(MakeDocumentViewFactory(*m_app));
    // The compute commands are offered only where an installed handler runs them.
    m_app->GetDialogs().Register<ComputeCommand>(7018, [](CTesvikView&, unsigned) {});
    CTesvikDoc* document = OpenWith("b.tex", "Some text.");
    ASSERT_TRUE(forbidding && document);
    auto& view = *dynamic_cast<CTesvikView*>(document->FirstView());
    // Asks the command table afresh at each call, since the answer changes while the test runs.
    const auto computeOffered = [&] {
        CCommandState state;
        EXPECT_TRUE(view.GetCommands().Update(7018, state));
        return state.m_enabled;
    };
    EXPECT_TRUE(computeOffered());
    // This first request has to show up in the log; otherwise the empty log further down would
    // prove nothing.
    CCommandMessage allowed(CMD_CLEAR_DEFINITIONS, document->GetHost());
    view.ExecuteRequest(allowed);
    EXPECT_FALSE(m_session.m_log.empty()) << "a computation reaches the session while computing is allowed";
    // Emptied so that what follows holds traces of the second request alone.
    m_session.m_log.clear();
    forbidding->GetPreamble()->SetFlags(forbidding->GetPreamble()->GetFlags() | CTesvikDoc::INFO_NO_COMPUTING);
    m_app->UpdateNoComputeFlag(*forbidding);
    EXPECT_FALSE(computeOffered());
    CCommandMessage compute(CMD_CLEAR_DEFINITIONS, document->GetHost());
    // The view reports the request as handled although it drops it, so the caller gets no sign of
    // failure.
    EXPECT_TRUE(view.ExecuteRequest(compute));
    EXPECT_TRUE(m_session.m_log.empty()) << ::testing::PrintToString(m_session.m_log);
    // Closing the one document that forbids computing brings the command back without any further
    // call.
    forbidding->OnCloseDocument();
    EXPECT_TRUE(computeOffered());
}

TEST_F(DocumentContentTest, OpeningMoreReadOnlyDocumentsThanTheLimitClosesTheOldestButNoPane) {
    // Sets the limit of open read-only documents to 2.
    ASSERT_TRUE(g_Settings->SetInt(626, 632, 2, SETTINGS_LEVEL_USER));
    for (const char* name : {"r1.tex", "r2.tex", "r3.tex", "r4.tex"}) {
        WriteFile(std::string("docs/") + name, Latex());
        // The mode is changed after writing. Opening such a file is meant to give a read-only
        // document, which the assertion on r1 confirms before the limit is tested.
        ASSERT_EQ(chmod(Path(std::string("docs/") + name).c_str(), 0444), 0);
    }
    CTesvikDoc* writable = OpenWith("w.tex", "Some text.");
    CTesvikDoc* r1 = Open("docs/r1.tex");
    CTesvikDoc* r2 = Open("docs/r2.tex");
    ASSERT_TRUE(writable && r1 && r2);
    ASSERT_TRUE(r1->IsReadOnly());
    // Read-only like r1 and r2, but it neither counts towards the limit nor gets closed by it.
    CTesvikDoc* pane = m_app->CreatePaneDocument(writable, CTesvikSubDoc::AUX_READ_ONLY, nullptr);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsReadOnly());
    CTesvikDoc* r3 = Open("docs/r3.tex");
    ASSERT_NE(r3, nullptr);
    // The third read-only document exceeds the limit of 2, so r1 goes; the writable document is
    // older still and stays.
    EXPECT_EQ(Documents().GetDocuments(), (std::vector<CTesvikDoc*>{writable, r2, r3}));
    EXPECT_EQ(m_app->GetSubDocTemplate()->GetDocuments(), std::vector<CTesvikDoc*>{pane});
    EXPECT_FALSE(Exists("docs/r1.aaa")) << "the oldest went with its working file";

    ASSERT_TRUE(g_Settings->SetInt(626, 632, 0, SETTINGS_LEVEL_USER));
    CTesvikDoc* r4 = Open("docs/r4.tex");
    ASSERT_NE(r4, nullptr);
    EXPECT_EQ(Documents().GetDocuments(), (std::vector<CTesvikDoc*>{writable, r2, r3, r4})) << "0 sets no limit";
}

TEST_F(DocumentContentTest, APanesParagraphsComeBackAsTheTextTheyWereMadeFromWhileTheMasterGivesNone) {
    CTesvikDoc* master = OpenWith("m.tex", "Some text.");
    ASSERT_NE(master, nullptr);
    // Two paragraph records as a dialog hands them to its pane: groups behind the paragraph command.
    const std::string header = "022<p type=\"texpara\" >";
    // The second paragraph holds a nested group and an escaped brace without a partner, so finding
    // the end of a group has to count braces and skip escaped ones.
    const std::string text = "\\PARA{" + header + "x+1}\\PARA{" + header + "a {b} \\{ c}";
    const CCharString paragraphs(text.c_str());
    CTesvikDoc* pane = m_app->CreatePaneDocument(master, CDocContent::EDITOR_SCRATCH, &paragraphs);
    ASSERT_NE(pane, nullptr);
    CByteBuffer out;
    ASSERT_TRUE(pane->GetTableText(out));
    // Compared by the buffer's length, which also catches extra bytes after the text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), static_cast<size_t>(out.GetLength())), text);
    CByteBuffer none;
    EXPECT_FALSE(master->GetTableText(none)) << "a document of its own has no pane table";
    EXPECT_EQ(none.GetLength(), 0u);
    pane->OnCloseDocument();
}
