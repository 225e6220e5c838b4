/*
 * Checks the windows that documents get in the main frame's MDI area: their place and title, the
 * save question on closing, the renumbering on activation, and the delayed opening of generated
 * text. Only the view factory is replaced in the common fixture, so the windows are the program's
 * own. A second fixture starts the program without arguments to have the blank first document on
 * screen. Closed windows are deleted through queued events, so tests call Settle before they count
 * windows or check that one is gone.
 */
#include "documents_fixture.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/mdi_child_wnd.h"
#include "storage/doc_content.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>

namespace {

// The plainest view: the window around it is what is tested.
class CPlainView : public QWidget, public CDocumentView {
public:
    QWidget* GetWidget() override { return this; }
    bool IsIdlePending() const override { return false; }
    bool RunIdleLayout() override { return false; }
    // Idle with nothing pending, so an idle pass may send this view a layout request, which
    // ExecuteRequest answers with 0 and no work.
    bool IsEditorIdle() const override { return true; }
    int ExecuteRequest(CCommandMessage&) override { return 0; }
    void OnDocumentChanged() override {}
};

// Documents opened with the main frame's document windows, which start-up installs on the template.
class DocumentWindowsTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        // The frame factory is left as start-up set it; replacing it as well would take the
        // program's windows out of the test.
        Documents().SetViewFactory([](CTesvikDoc&) { return new CPlainView; });
        m_app->GetMainFrame()->show();
    }
    // The list comes in creation order by default, so index 0 stays the first window opened
    // whichever one is active.
    QList<QMdiSubWindow*> Windows() const { return m_app->GetMainFrame()->GetMdiArea()->subWindowList(); }
    // Lets the windows that a closed document gave up go.
    static void Settle() {
        // The event type is named because a plain flush outside an event loop can leave deferred
        // deletions queued. Repeated passes pick up deletions requested while others are carried
        // out.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The blank document of a start without a file, made as start-up makes it, stands in the first place.
class StartupDocumentWindowsTest : public DocumentWindowsTest {
protected:
    // Does not call the parent's SetUp, which would start with /N and so without the blank
    // document. m_programViews must be set before Start, because the view factory is installed
    // before start-up makes that document.
    void SetUp() override {
        PrepareFolders();
        m_programViews = true;
        Start({});
        m_app->GetMainFrame()->show();
    }
};

} // namespace

TEST_F(StartupDocumentWindowsTest, TheFirstDocumentOpenedTakesTheUntouchedBlankDocumentsPlace) {
    ASSERT_EQ(Windows().size(), 1);
    WriteFile("docs/a.tex", Latex());
    WriteFile("docs/b.tex", Latex());
    CTesvikDoc* a = Open("docs/a.tex");
    ASSERT_NE(a, nullptr);
    // Without this the blank document's window could still be in the list and be counted.
    Settle();
    ASSERT_EQ(Windows().size(), 1) << "the blank document gave way";
    EXPECT_EQ(Windows()[0]->pos(), QPoint(0, 0));
    ASSERT_NE(Open("docs/b.tex"), nullptr);
    ASSERT_EQ(Windows().size(), 2);
    const int step = m_app->GetMainFrame()->GetCascadeStep();
    // Half a step right and a full step down: a step of 30 would give (15, 30).
    EXPECT_EQ(Windows()[1]->pos(), QPoint(step / 2, step)) << "the second takes the first free cascade place";
}

TEST_F(DocumentWindowsTest, ADocumentOpensInAWindowOfTheMainFrameTitledWithItsTitle) {
    WriteFile("docs/a.tex", Latex());
    WriteFile("docs/b.tex", Latex());
    CTesvikDoc* a = Open("docs/a.tex");
    CTesvikDoc* b = Open("docs/b.tex");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(Windows().size(), 2);
    EXPECT_NE(dynamic_cast<VMRMDIChildWnd*>(Windows()[0]), nullptr);
    EXPECT_EQ(Windows()[0]->windowTitle().toStdString(), a->GetTitle().GetString());
    EXPECT_EQ(Windows()[1]->pos(), QPoint(0, 0) + QPoint(m_app->GetMainFrame()->GetCascadeStep() / 2,
                                                         m_app->GetMainFrame()->GetCascadeStep()))
        << "the second window takes the second place";
}

TEST_F(DocumentWindowsTest, ClosingADocumentsWindowAsksItsSaveQuestionFirst) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    document->MarkContentModified();
    document->SetModifiedFlag(true);
    ASSERT_EQ(Windows().size(), 1);
    // A weak pointer, so the test can ask later whether the window was deleted without touching
    // freed memory.
    QPointer<QMdiSubWindow> window = Windows()[0];

    // Cancel keeps the window and the document.
    m_presenter->m_answers = {BUTTON_CANCEL};
    // The scripted Cancel makes the window refuse the close event, so close() answers false.
    EXPECT_FALSE(window->close());
    // Delivers any deletion queued by mistake, so that the checks below would notice it.
    Settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(Documents().GetDocuments(), std::vector<CTesvikDoc*>{document});
    EXPECT_EQ(m_presenter->m_shown.size(), 1u);

    // Not saving closes the document, and the document takes its window away.
    m_presenter->m_answers = {BUTTON_NO};
    window->close();
    Settle();
    EXPECT_TRUE(Documents().GetDocuments().empty());
    EXPECT_TRUE(window.isNull());
}

TEST_F(DocumentWindowsTest, ActivatingTheWindowOfAReadOnlyDocumentMakesItTheNewest) {
    WriteFile("docs/a.tex", Latex());
    WriteFile("docs/b.tex", Latex());
    CTesvikDoc* a = Open("docs/a.tex");
    CTesvikDoc* b = Open("docs/b.tex");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(Windows().size(), 2);
    QMdiArea* area = m_app->GetMainFrame()->GetMdiArea();
    // Serials grow in opening order, so a starts out below b.
    ASSERT_LT(a->GetSerial(), b->GetSerial());

    // A writable document keeps its number.
    area->setActiveSubWindow(Windows()[0]);
    EXPECT_LT(a->GetSerial(), b->GetSerial());

    a->GetContent()->SetReadOnly(true);
    // The first window is already active, and activating it again would change nothing. Going to
    // the second and back gives a real activation of the document that is now read-only.
    area->setActiveSubWindow(Windows()[1]);
    area->setActiveSubWindow(Windows()[0]);
    EXPECT_GT(a->GetSerial(), b->GetSerial());
}

TEST_F(DocumentWindowsTest, AGeneratedDocumentOpensAfterTheQueuedEventsAndLeavesNoFileBehind) {
    const std::string text = Latex("", "Generated text.");
    // The text is written to a temporary file at once, but the opening is queued; hence the file
    // exists below while the document list is still empty.
    ASSERT_TRUE(m_app->OpenGeneratedDocument(CCharString(text.c_str())));
    EXPECT_TRUE(Documents().GetDocuments().empty()) << "not while the caller runs";
    const std::vector<std::string> written = FilesIn(TempFolder());
    ASSERT_EQ(std::count(written.begin(), written.end(), "tmp0000.tex"), 1);
    EXPECT_EQ(ReadFile(TempFolder() + "/tmp0000.tex"), text);

    // Delivers the queued opening, which reads the file and removes it. The document stays open,
    // read-only and marked as coming from a temporary file.
    QCoreApplication::sendPostedEvents();
    const std::vector<CTesvikDoc*> documents = Documents().GetDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_TRUE(documents[0]->IsFromTempFile());
    EXPECT_TRUE(documents[0]->IsReadOnly());
    EXPECT_EQ(Windows().size(), 1);
    const std::vector<std::string> left = FilesIn(TempFolder());
    EXPECT_EQ(std::count(left.begin(), left.end(), "tmp0000.tex"), 0);
}
