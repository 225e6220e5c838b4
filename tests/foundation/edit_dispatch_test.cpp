/*
 * Checks who receives an edit message from DispatchEditMessage: the active view, else the active
 * document, else the application. The fakes record each message with its mode and hand back a
 * result, so the tests see both the receiver and the value returned to the caller.
 */
#include "message_target.h"

#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "support/fake_app.h"
#include "support/fake_document.h"
#include "support/fake_view.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class EditDispatch : public ::testing::Test {
protected:
    CFakeApp m_app;
    CFakeDocument m_document;
    CFakeView m_view;
};

} // namespace

TEST_F(EditDispatch, TheActiveViewExecutesOrPostsTheMessage) {
    m_app.m_activeView = &m_view;
    m_app.m_activeDocument = &m_document;
    m_view.m_result = 7;
    CCommandMessage message(CMD_PROPERTIES, kHost);
    EXPECT_EQ(DispatchEditMessage(&m_app, message, false), 7);
    EXPECT_EQ(DispatchEditMessage(&m_app, message, true), 7);
    ASSERT_EQ(m_view.m_received.size(), 2u);
    // The fake view records -1 for a message executed directly. A deferred one arrives as a post
    // to the window instead.
    EXPECT_EQ(m_view.m_received[0].mode, -1) << "executed";
    EXPECT_EQ(m_view.m_received[1].mode, CViewServices::POST_TO_WINDOW);
    EXPECT_TRUE(m_document.m_received.empty());
    EXPECT_TRUE(m_app.m_received.empty());
}

TEST_F(EditDispatch, ADeferredMessageWithNoViewReachesTheDocument) {
    m_app.m_activeDocument = &m_document;
    {
        // The message is destroyed at the end of this block, before the records are examined.
        // Reading the caption afterwards works only if the receiver stored a copy with its own
        // string.
        auto message = std::make_unique<CCommandMessage>(CMD_RUN_EXTERNAL_CALL, kHost);
        message->SetString(1, CCharString("caption"));
        EXPECT_EQ(DispatchEditMessage(&m_app, *message, true), 1);
        EXPECT_EQ(DispatchEditMessage(&m_app, *message, false), 1);
    }
    ASSERT_EQ(m_document.m_received.size(), 2u);
    EXPECT_EQ(m_document.m_received[0].mode, EDIT_MESSAGE_DEFERRED);
    EXPECT_EQ(m_document.m_received[1].mode, EDIT_MESSAGE_NOW);
    CCharString text;
    ASSERT_TRUE(m_document.m_received[0].message.GetString(1, text)) << "the document kept its own copy";
    EXPECT_EQ(text, "caption");
    EXPECT_TRUE(m_app.m_received.empty());
}

TEST_F(EditDispatch, WithoutViewAndDocumentTheApplicationTakesIt) {
    CCommandMessage message(CMD_FOLLOW_LINK, kHost);
    // A result other than 0 and the document's 1 shows that the value comes from the application.
    m_app.m_result = 3;
    EXPECT_EQ(DispatchEditMessage(&m_app, message, true), 3);
    ASSERT_EQ(m_app.m_received.size(), 1u);
    EXPECT_EQ(m_app.m_received[0].mode, EDIT_MESSAGE_DEFERRED);
    EXPECT_EQ(m_app.m_received[0].message.GetCode(), CMD_FOLLOW_LINK);
}

TEST(EditDispatchWithoutApplication, NobodyReceivesIt) {
    CCommandMessage message(CMD_PROPERTIES, kHost);
    // A null application is allowed and gives 0, meaning nobody took the message.
    EXPECT_EQ(DispatchEditMessage(nullptr, message, false), 0);
}
