/*
 * Checks how documents work with their views: opening and closing, the idle pass, the commands a
 * sub-document refuses, and File Open and File New run through the command route. The fixture
 * starts the application without a first document and then puts its own view and frame factories
 * on the document template, so a document opened by a test gets a recording view inside a plain
 * frame. The tests drive the document, then read the view's log or watch weak pointers to see when
 * views and frames are destroyed.
 */
#include "documents_fixture.h"

#include "app/document_view.h"
#include "app/program_settings.h"
#include "app/tesvik_sub_doc.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QWidget>

namespace {

// A view that records what its document asks of it.
class CRecordingView : public QWidget, public CDocumentView {
public:
    QWidget* GetWidget() override { return this; }
    bool IsIdlePending() const override { return m_idlePending; }
    bool RunIdleLayout() override {
        m_calls.push_back("layout");
        return false;
    }
    bool IsEditorIdle() const override { return m_editorIdle; }
    int ExecuteRequest(CCommandMessage& message) override {
        // Kept as text in the same vector as the layout calls, so a test can compare the whole
        // sequence at once.
        m_calls.push_back("request " + std::to_string(message.GetCode()));
        m_targets.push_back(message.GetTarget());
        return true;
    }
    void OnDocumentChanged() override { m_calls.push_back("changed"); }

    bool m_idlePending = false;
    bool m_editorIdle = false;
    std::vector<std::string> m_calls;
    std::vector<CDocumentHost*> m_targets;
};

// Documents with views and frames made by factories like those the view and frame layers install.
class DocumentViewsTest : public DocumentsTest {
protected:
    void SetUp() override {
        // The base starts the application first, because Documents() reaches the template through
        // m_app.
        DocumentsTest::SetUp();
        Documents().SetViewFactory([this](CTesvikDoc&) {
            // The view starts without a parent; the frame factory makes it a child of its frame,
            // so deleting the frame deletes the view too.
            auto* view = new CRecordingView;
            m_views.emplace_back(view);
            return view;
        });
        m_frames.Install(Documents());
    }
    void TearDown() override {
        // Cleared first, because a test's answerer may hold references to locals that are gone by
        // now.
        SetModalAnswerer(nullptr);
        DocumentsTest::TearDown();
        // Frames still alive after the shutdown are deleted here with their views, while the
        // message service the views may need still exists.
        m_frames.DeleteLeft();
    }

    // Weak pointers: an entry turns null when its view is deleted, while the size still counts the
    // views made.
    std::vector<QPointer<CRecordingView>> m_views;
    PlainFrames m_frames;
};

} // namespace

TEST_F(DocumentViewsTest, AnOpenedDocumentGetsAViewInAFrameAndClosingTakesThemAway) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(m_views.size(), 1u);
    ASSERT_EQ(document->GetViews().size(), 1u);
    EXPECT_EQ(document->FirstView(), m_views[0].data());
    EXPECT_EQ(m_views[0]->parentWidget(), m_frames[0].data());

    CCommandMessage close(CMD_FILE_CLOSE, document->GetHost());
    EXPECT_EQ(document->HandleCommandMessage(EDIT_MESSAGE_NOW, close), 1);
    EXPECT_TRUE(Documents().GetDocuments().empty());
    ASSERT_TRUE(m_frames[0]);
    EXPECT_FALSE(m_frames[0]->isVisible());
    // Closing hides the frame but leaves its deletion queued. No event loop runs here, so the
    // deletion is delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_frames[0]) << "the frame goes once the closing event is over";
    EXPECT_FALSE(m_views[0]);
    EXPECT_FALSE(Exists("docs/a.aaa"));
}

TEST_F(DocumentViewsTest, OnlyCloseCommandsOfKindOneReachTheDocument) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    // The first pair has the right code with the wrong kind; the other two have the right kind
    // with codes other than close.
    const std::pair<int, int> refused[] = {{EDIT_MESSAGE_DEFERRED, CMD_FILE_CLOSE},
                                           {EDIT_MESSAGE_NOW, CMD_UPDATE_LAYOUT},
                                           {EDIT_MESSAGE_NOW, CMD_FILE_NEW}};
    for (const auto& [kind, code] : refused) {
        CCommandMessage message(code, document->GetHost());
        EXPECT_EQ(document->HandleCommandMessage(kind, message), 0) << kind << " " << code;
    }
    EXPECT_EQ(Documents().GetDocuments().size(), 1u);
}

TEST_F(DocumentViewsTest, IdleWorkLaysOutPendingViewsAndAsksIdleEditorsToLayOut) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    // Opening gave the first view; two more frames bring the count to three views of one document.
    ASSERT_TRUE(Documents().CreateNewFrame(*document));
    ASSERT_TRUE(Documents().CreateNewFrame(*document));
    ASSERT_EQ(m_views.size(), 3u);
    // View 0 is both pending and idle, view 1 is idle, view 2 is neither. One idle pass must lay
    // out view 0 without also sending it a request, send view 1 the layout request aimed at the
    // document's host, and leave view 2 alone.
    m_views[0]->m_idlePending = true;
    m_views[0]->m_editorIdle = true;
    m_views[1]->m_editorIdle = true;
    document->OnIdle();
    EXPECT_EQ(m_views[0]->m_calls, std::vector<std::string>{"layout"});
    EXPECT_EQ(m_views[1]->m_calls, std::vector<std::string>{"request " + std::to_string(CMD_UPDATE_LAYOUT)});
    EXPECT_EQ(m_views[1]->m_targets, std::vector<CDocumentHost*>{document->GetHost()});
    EXPECT_TRUE(m_views[2]->m_calls.empty());
}

TEST_F(DocumentViewsTest, ASubDocumentRefusesTheFileAndDocumentCommands) {
    WriteFile("docs/m.tex", Latex());
    CTesvikDoc* master = Open("docs/m.tex");
    ASSERT_NE(master, nullptr);
    CTesvikDoc* pane = m_app->CreatePaneDocument(master, CTesvikSubDoc::AUX_READ_ONLY, nullptr);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsReadOnly());
    EXPECT_FALSE(master->IsReadOnly());
    EXPECT_TRUE(m_views.size() == 1u) << "a pane's document gets no view from the template";
    for (const unsigned id :
         {57600u, 57601u, 57603u, 57604u, 57616u, 57631u, 6479u, 6480u, 6486u, 6488u, 6526u, 6528u, 6557u, 6564u}) {
        // A fresh state for each id keeps one result from passing for the next. True from Update
        // with m_enabled false means the pane claims the command and disables it, which differs
        // from not knowing it.
        CCommandState state;
        EXPECT_TRUE(pane->GetCommands().Update(id, state)) << id;
        EXPECT_FALSE(state.m_enabled) << id;
    }
    CCommandState state;
    // This id is not in the list above, and the pane leaves it unclaimed, so Update answers false.
    EXPECT_FALSE(pane->GetCommands().Update(57632, state));
    master->MarkContentModified();
    // The same id is refused by the pane above, so the refusal belongs to the sub-document and
    // does not spread to its master.
    EXPECT_TRUE(master->GetCommands().Update(57603, state));
    EXPECT_TRUE(state.m_enabled) << "the master's own commands are not refused here";
}

TEST_F(DocumentViewsTest, FileOpenOpensEveryChosenFileAndRemembersItsFolder) {
    WriteFile("docs/a.tex", Latex());
    WriteFile("docs/b.tex", Latex());
    QStringList filters;
    // Stands in for the user when the dialog comes up. The cast is unchecked, so the command must
    // show a file dialog and no other kind.
    SetModalAnswerer([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        filters = files.nameFilters();
        files.setDirectory(QString::fromStdString(Path("docs")));
        // Quoted names separated by a space are how the dialog's name field takes several files;
        // they are looked up in the folder set just before.
        files.selectFile(QStringLiteral("\"a.tex\" \"b.tex\""));
        return static_cast<int>(QDialog::Accepted);
    });
    m_app->GetCommandRoute().Execute(ID_FILE_OPEN);
    EXPECT_EQ(filters, QStringList{QStringLiteral("LaTeX document (*.tex)")});
    ASSERT_EQ(Documents().GetDocuments().size(), 2u);
    std::vector<std::string> titles;
    for (CTesvikDoc* document : Documents().GetDocuments())
        titles.emplace_back(document->GetTitle().GetString());
    EXPECT_EQ(titles, (std::vector<std::string>{"a.tex", "b.tex"}));
    CCharString folder;
    ASSERT_TRUE(g_Settings->GetString(708, 709, folder, SETTINGS_LEVEL_USER_MACHINE));
    // The folder is stored with its closing slash.
    EXPECT_EQ(std::string(folder.GetString()), Path("docs/"));
}

TEST_F(DocumentViewsTest, FileNewFromTheCommandRoadMakesAnUntitledDocumentWithAView) {
    m_app->GetCommandRoute().Execute(ID_FILE_NEW);
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    CTesvikDoc* document = Documents().GetDocuments()[0];
    EXPECT_TRUE(document->IsUntitled());
    // The start-up made no document, so this one view belongs to the new document.
    EXPECT_EQ(m_views.size(), 1u);
    EXPECT_TRUE(document->GetPathName().IsEmpty());
}
