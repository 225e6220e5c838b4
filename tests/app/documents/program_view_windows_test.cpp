#include "documents_fixture.h"

#include "app/main_frame.h"
#include "view/document_view_factory.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

// Documents in the main frame's windows with the program's own view, as the program starts them.
class ProgramViewWindowsTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory());
        m_app->GetMainFrame()->show();
    }
    QList<QMdiSubWindow*> Windows() const { return m_app->GetMainFrame()->GetMdiArea()->subWindowList(); }
};

} // namespace

TEST_F(ProgramViewWindowsTest, TheActiveWindowsDocumentTakesTheCommandsAndClosingLeavesNothingBehind) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(Windows().size(), 1);
    QPointer<QMdiSubWindow> window = Windows()[0];
    m_app->GetMainFrame()->GetMdiArea()->setActiveSubWindow(window);
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_DOCUMENT), &document->GetCommands());
    EXPECT_TRUE(m_app->GetMainFrame()->windowTitle().startsWith(window->windowTitle()));

    // The document goes at once, its window once the closing event is over: the view must not outlive what it
    // showed.
    window->close();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(Documents().GetDocuments().empty());
    EXPECT_EQ(m_app->GetCommandRoute().GetTarget(CCommandRoute::STOP_DOCUMENT), nullptr);
}
