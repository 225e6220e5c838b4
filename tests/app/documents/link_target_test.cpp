#include "documents_fixture.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "view/document_view_factory.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QTextBrowser>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace {

const char kBody[] = "First paragraph.\n\nSecond paragraph.\n\n\\section{Intro}\\label{intro}\n\nLast paragraph.";

// Link targets handed over by another start, followed in documents shown by the program's own view.
class LinkTargetTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        m_app->GetMainFrame()->show();
    }
    // Gives the first view of the document the keyboard, as a click into its window does.
    static QWidget* Focus(CTesvikDoc& document) {
        QWidget* view = document.FirstView()->GetWidget();
        QApplication::setActiveWindow(view->window());
        view->setFocus();
        QCoreApplication::processEvents();
        return view;
    }
    // Types a lower-case letter where the view has its caret.
    static void Type(QWidget& view, char letter) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QChar::fromLatin1(letter)));
        QApplication::sendEvent(&view, &key);
    }
    std::string Document(const char* body) const { return Latex("", body); }
    // docs/a.tex of the body and docs/b.tex with the marker "intro" written, a.tex opened and its view given the
    // keyboard.
    std::pair<CTesvikDoc*, QWidget*> OpenLinkingDocument(const char* body) {
        WriteFile("docs/a.tex", Document(body));
        WriteFile("docs/b.tex", Document(kBody));
        CTesvikDoc* first = Open("docs/a.tex");
        return {first, first ? Focus(*first) : nullptr};
    }
    // Follows the target from the document's first view, as a click on a link does; whether the view found it.
    static bool FollowLink(CTesvikDoc& from, const char* target) {
        CCommandMessage follow(CMD_FOLLOW_LINK, from.GetDocumentHost());
        follow.SetString(0, target);
        const bool found = from.FirstView()->ExecuteRequest(follow);
        QCoreApplication::processEvents();
        return found;
    }
};

} // namespace

TEST_F(LinkTargetTest, AHandedOverTargetOpensTheDocumentAtItsMarker) {
    const struct {
        const char* target;
        // The body after typing a letter where the document opened; null when no document opens.
        const char* typed;
        std::vector<std::string> shown;
    } cases[] = {
        // The label belongs to the heading's record: the letter typed at it goes into the heading's title.
        {"docs/a.tex#intro",
         "First paragraph.\n\nSecond paragraph.\n\n\\section{Intro\\label{intro}z}\n\nLast paragraph.",
         {}},
        // A marker the document lacks leaves the caret where the document opened, without a word.
        {"docs/a.tex#outro",
         "zFirst paragraph.\n\nSecond paragraph.\n\n\\section{Intro}\\label{intro}\n\nLast paragraph.",
         {}},
        {"docs/missing.tex#intro",
         nullptr,
         {"The link target " + Path("docs/missing.tex#intro") + " cannot be found."}},
    };
    for (const auto& c : cases) {
        WriteFile("docs/a.tex", Document(kBody));
        m_presenter->m_shown.clear();
        EXPECT_EQ(m_app->GetMainFrame()->OnFileHandOver(Path(c.target).c_str()), 1) << c.target;
        EXPECT_EQ(Shown(), c.shown) << c.target;
        const std::vector<CTesvikDoc*> documents = Documents().GetDocuments();
        ASSERT_EQ(documents.size(), c.typed ? 1u : 0u) << c.target;
        if (!c.typed)
            continue;
        Type(*Focus(*documents[0]), 'z');
        documents[0]->OnFileSave();
        EXPECT_EQ(ReadFile("docs/a.tex"), Document(c.typed)) << c.target;
        documents[0]->OnCloseDocument();
    }
}

TEST_F(LinkTargetTest, TheCaretQueryAnswersTheCaretOfTheActiveView) {
    WriteFile("docs/a.tex", Document(kBody));
    CCharString answer;
    ASSERT_TRUE(m_app->GetMainFrame()->AnswerQuery("caret", answer));
    EXPECT_STREQ(answer.GetString(), "0") << "no view";

    ASSERT_EQ(m_app->GetMainFrame()->OnFileHandOver(PathName("docs/a.tex#intro").GetOsText()), 1);
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    Focus(*Documents().GetDocuments()[0]);
    ASSERT_TRUE(m_app->GetMainFrame()->AnswerQuery("caret", answer));
    std::istringstream fields(answer.GetString());
    int x = 0, bottom = 0, x2 = 0, top = 0;
    ASSERT_TRUE(fields >> x >> bottom >> x2 >> top) << answer.GetString();
    EXPECT_EQ(x, x2);
    // After the heading's text, on a line of its own height.
    EXPECT_GT(x, 0);
    EXPECT_GT(bottom, top);
}

TEST_F(LinkTargetTest, AMissingTargetIsFoundInTheResourceFolderAndOpensAtItsMarker) {
    // The resource folder is shared by the test programs: the copy gets a name of this process and is removed after.
    const std::string name = "notes-" + std::to_string(QCoreApplication::applicationPid()) + ".tex";
    const std::string copy = std::string(m_app->GetFolder(CTesvikApp::FOLDER_RESOURCES).GetString()) + name;
    struct Remover {
        std::string path;
        ~Remover() { std::remove(path.c_str()); }
    } remover{copy};
    {
        std::ofstream out(copy, std::ios::binary);
        out << Document(kBody);
    }
    ASSERT_EQ(m_app->GetMainFrame()->OnFileHandOver(Path("docs/" + name + "#intro").c_str()), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    const std::vector<CTesvikDoc*> documents = Documents().GetDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0]->GetPathName().GetOsText(), CCharString(copy.c_str()));
    Type(*Focus(*documents[0]), 'z');
    documents[0]->OnFileSave();
    std::ifstream in(copy, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, Document("First paragraph.\n\nSecond paragraph.\n\n\\section{Intro\\label{intro}z}\n\nLast paragraph."));
    documents[0]->OnCloseDocument();
}

// A link in a document to a marker in another file opens that file at the marker; Back goes to the place of the
// link again (after the place where the file opened), Forward to the marker; Back and Forward are offered only while
// there is a place to go to.
TEST_F(LinkTargetTest, ALinkIntoAnotherFileOpensItAtTheMarkerAndBackReturnsToTheLink) {
    const auto [first, firstView] = OpenLinkingDocument("Before the link.");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(FollowLink(*first, "b.tex#intro")) << "not this document's own marker";
    const std::vector<CTesvikDoc*> documents = Documents().GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    CTesvikDoc* second = documents[1];
    EXPECT_EQ(second->GetPathName().GetOsText(), CCharString(Path("docs/b.tex").c_str()));
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    // A link to a web page hands the page to the desktop at its anchor, quietly.
    QTextBrowser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "setSource");
    CCommandMessage web(CMD_FOLLOW_LINK, second->GetDocumentHost());
    web.SetString(0, "https://127.0.0.1:1/page.html#top");
    EXPECT_FALSE(second->FirstView()->ExecuteRequest(web));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(browser.source().toString().toStdString(), "https://127.0.0.1:1/page.html#top");
    EXPECT_EQ(Documents().GetDocuments().size(), 2u);
    EXPECT_EQ(Shown(), std::vector<std::string>{});

    CCommandRoute& route = m_app->GetCommandRoute();
    const auto run = [&route](unsigned command) {
        EXPECT_TRUE(route.QueryState(command).m_enabled) << command;
        route.Execute(command);
        QCoreApplication::processEvents();
    };
    // The places: the link's in the first document, then the jump in the second from where it opened to the marker.
    run(ID_NAV_BACK);
    EXPECT_EQ(m_app->GetActiveTesvikDoc(), second);
    run(ID_NAV_BACK);
    EXPECT_EQ(m_app->GetActiveTesvikDoc(), first);
    EXPECT_FALSE(route.QueryState(ID_NAV_BACK).m_enabled) << "the oldest place";
    Type(*firstView, 'z');
    first->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), Document("zBefore the link.")) << "the caret stands where it was";

    run(ID_NAV_FORWARD);
    run(ID_NAV_FORWARD);
    EXPECT_FALSE(route.QueryState(ID_NAV_FORWARD).m_enabled) << "the newest place";
    EXPECT_EQ(m_app->GetActiveTesvikDoc(), second);
    // A place is kept by its paragraph: the marker's heading.
    Type(*Focus(*second), 'y');
    second->OnFileSave();
    EXPECT_EQ(ReadFile("docs/b.tex"),
              Document("First paragraph.\n\nSecond paragraph.\n\n\\section{yIntro}\\label{intro}\n\nLast paragraph."));
}

// A file opened by a link gets the focus as its window is made: the history still records where the caret stood in
// the document of the link, which Back then returns to, and where the new one opened.
TEST_F(LinkTargetTest, BackReturnsToWhereTheCaretStoodWhenTheLinkWasFollowed) {
    const auto [first, firstView] = OpenLinkingDocument("Before the link.\n\nAt the link.");
    ASSERT_NE(first, nullptr);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(firstView, &down);
    FollowLink(*first, "b.tex#intro");
    ASSERT_EQ(Documents().GetDocuments().size(), 2u);
    CCommandRoute& route = m_app->GetCommandRoute();
    for (int step = 0; step < 2; ++step) {
        route.Execute(ID_NAV_BACK);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(m_app->GetActiveTesvikDoc(), first);
    EXPECT_TRUE(route.QueryState(ID_NAV_BACK).m_enabled) << "the place where the document opened is older";
    Type(*firstView, 'z');
    first->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), Document("Before the link.\n\nzAt the link."));
}
