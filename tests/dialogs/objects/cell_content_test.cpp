#include "../../app/documents/answer_recording_view.h"
#include "../dialogs_fixture.h"

#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <QPushButton>

namespace {

// The table cell's content panel as the program registers it.
class CellContentTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        Documents().SetViewFactory(MakeAnswerRecordingView);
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

TEST_F(CellContentTest, ThePanelDoesNotOpenOnAReadOnlyDocument) {
    auto* view = dynamic_cast<CAnswerRecordingView*>(OpenView("Text.", "docs/locked.tex", true));
    ASSERT_NE(view, nullptr);
    RequestCell(*view);
    EXPECT_TRUE(OpenFrames().empty());
    EXPECT_TRUE(view->m_answers.empty());
}

} // namespace
