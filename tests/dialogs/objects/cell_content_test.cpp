/*
 * Asks for the table cell panel and checks how it ends: by OK, along with its document, or by
 * never opening on a read-only one. The view records the answers it receives, so an untouched
 * panel can be shown to send none. Each test opens the view, sends the request through it and then
 * looks at the open frames.
 */
#include "../../app/documents/answer_recording_view.h"
#include "../dialogs_fixture.h"

#include "app/tesvik_doc.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <QPointer>
#include <QPushButton>

namespace {

// The table cell's content panel as the program registers it.
class CellContentTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // Must precede OpenView: the tests cast the view to the recording type, and a plain view
        // would give null there.
        Documents().SetViewFactory(MakeAnswerRecordingViewFactory(*m_app));
    }
    static void RequestCell(CTesvikView& view) {
        CCommandMessage request(CMD_TABLE_CELL_PROPERTIES, nullptr);
        view.ExecuteRequest(request);
        Settle();
    }
};

TEST_F(CellContentTest, OkWithoutAnEditSendsNothingAndClosesThePanel) {
    auto* view = dynamic_cast<CAnswerRecordingView*>(OpenView("Text."));
    ASSERT_NE(view, nullptr);
    RequestCell(*view);
    const std::vector<CDlgFrameWnd*> frames = OpenFrames();
    ASSERT_EQ(frames.size(), 1u);
    auto* ok = frames[0]->findChild<QPushButton*>("1");
    ASSERT_NE(ok, nullptr);
    ok->click();
    Settle();
    EXPECT_TRUE(view->m_answers.empty());
    EXPECT_TRUE(OpenFrames().empty());
}

TEST_F(CellContentTest, ThePanelGoesWithItsDocument) {
    auto* view = dynamic_cast<CAnswerRecordingView*>(OpenView("Text."));
    ASSERT_NE(view, nullptr);
    auto* document = dynamic_cast<CTesvikDoc*>(view->GetDocument());
    ASSERT_NE(document, nullptr);
    RequestCell(*view);
    ASSERT_EQ(OpenFrames().size(), 1u);
    // A QPointer turns null when its object is destroyed. The frame must be gone right at the
    // close, the panel itself only after Settle.
    QPointer<CDlgView> panel = OpenFrames()[0]->GetDialog();
    document->OnCloseDocument();
    EXPECT_TRUE(OpenFrames().empty());
    Settle();
    EXPECT_FALSE(panel);
}

TEST_F(CellContentTest, ThePanelDoesNotOpenOnAReadOnlyDocument) {
    auto* view = dynamic_cast<CAnswerRecordingView*>(OpenView("Text.", "docs/locked.tex", true));
    ASSERT_NE(view, nullptr);
    RequestCell(*view);
    EXPECT_TRUE(OpenFrames().empty());
    EXPECT_TRUE(view->m_answers.empty());
}

} // namespace
