#include "edit_controller_fixture.h"

#include "document/objects/object_factory.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "foundation/command_codes.h"
#include "support/fake_document.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The vertical space that the view inserts for a paragraph that cannot split at its start (a strut).
constexpr unsigned kStrut = 29;

// A document whose view runs every message through the editor controller, as the view's executor does, and answers
// the request for the default space of a refused split by inserting a strut at the caret.
class CControllerDocument : public CFakeDocument {
public:
    int HandleCommandMessage(int mode, CCommandMessage& message) override {
        CFakeDocument::HandleCommandMessage(mode, message);
        if (message.GetCode() == CMD_DEFAULT_SPACE) {
            if (!m_answersSpace)
                return 1;
            CCommandMessage space(CMD_INSERT_OBJECT, message.GetTarget());
            space.SetPair(0, CValuePair(SELECT_SPACE, 1));
            space.SetUnsigned(1, kStrut);
            return m_controller->ProcessMessage(space) ? 1 : 0;
        }
        return m_controller->ProcessMessage(message) ? 1 : 0;
    }

    CEditController* m_controller = nullptr;
    bool m_answersSpace = true;
};

// Enter at the very start of a body paragraph, through the split action and the controller.
class SplitAtParagraphStart : public EditControllerFixture {
protected:
    void SetUp() override {
        EditControllerFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_target.m_app = &m_app;
        m_document.m_host = Target();
        m_document.m_controller = m_controller.get();
        m_app.m_activeDocument = &m_document;
    }
    CDocumentHost* Target() { return &m_target; }
    void Enter() { CActionRef(ACT_SPLIT, nullptr).Execute(Target()); }

    CControllerDocument m_document;
    // The host the action addresses, whose application has the document active.
    CRecordingDocumentHost m_target;
};

} // namespace

TEST_F(SplitAtParagraphStart, TheStrutGoesInAndTheSplitFollowsItAsOneUndoStep) {
    Select(2, 0, 2, 0);
    m_document.m_controller = m_controller.get();
    const std::vector<std::string> before = Records();
    Enter();
    const std::vector<std::string> split = Records();
    ASSERT_EQ(split.size(), before.size() + 1);
    EXPECT_EQ(Body(3), "delta epsilon");
    EXPECT_NE(split[1], before[1]);
    EXPECT_EQ(Caret(), AtEdge(3, true));

    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(WrittenRecords(), before);
}

TEST_F(SplitAtParagraphStart, WithoutASpaceNothingChangesAndNoUndoIsLeft) {
    Select(2, 0, 2, 0);
    m_document.m_controller = m_controller.get();
    m_document.m_answersSpace = false;
    const std::vector<std::string> before = Records();
    Enter();
    EXPECT_EQ(Records(), before);
    EXPECT_FALSE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), before);
}
