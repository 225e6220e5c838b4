/*
 * Exercises the free functions that turn an action's target host into the document, input state,
 * style table, editor state and status bar behind it. The fixture fills a fake application but
 * leaves m_host unconnected, so a test that expects real answers must set m_host.m_app first. From
 * there a question goes from the host to its application and on to that application's active
 * objects.
 */
#include "document/objects/input_state.h"
#include "editing/action_target.h"
#include "support/fake_app.h"
#include "support/fake_document.h"
#include "support/fake_view.h"
#include "support/recording_document_host.h"

#include <gtest/gtest.h>

namespace {

// The tests only compare this address. No style table exists there, so nothing may read through
// it.
CStyleTable* const kStyles = reinterpret_cast<CStyleTable*>(0x3000);

// The questions an action asks about its target reach the application that the target's host answers.
class ActionTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view.m_editorState = 5;
        m_document.m_styles = kStyles;
        m_document.m_host = &m_host;
        // The 7 here and the editor state 5 are nonzero so that a real answer differs from the
        // default 0.
        m_input.SetValue(2, 7);
        m_app.m_activeView = &m_view;
        m_app.m_activeDocument = &m_document;
        m_app.m_inputState = &m_input;
    }

    CFakeApp m_app;
    CFakeView m_view;
    CFakeDocument m_document;
    CInputState m_input;
    CRecordingDocumentHost m_host;
};

} // namespace

TEST_F(ActionTargetTest, AHostWithoutApplicationGetsTheDefaults) {
    for (CDocumentHost* target : {static_cast<CDocumentHost*>(nullptr), static_cast<CDocumentHost*>(&m_host)}) {
        EXPECT_EQ(DocumentOfTarget(target), nullptr);
        EXPECT_EQ(TargetInputState(target), nullptr);
        EXPECT_EQ(InputStateValue(target, 2), 0);
        EXPECT_EQ(ActiveStyleTable(target), nullptr);
        EXPECT_EQ(ActiveEditorState(target), 0);
        ShowTargetStatus(target, 3, "shown", false);
    }
    EXPECT_TRUE(m_app.m_statusTexts.empty());
}

TEST_F(ActionTargetTest, TheHostsApplicationAnswers) {
    m_host.m_app = &m_app;
    EXPECT_EQ(DocumentOfTarget(&m_host), &m_document);
    EXPECT_EQ(TargetInputState(&m_host), &m_input);
    EXPECT_EQ(InputStateValue(&m_host, 2), 7);
    EXPECT_EQ(ActiveStyleTable(&m_host), kStyles);
    EXPECT_EQ(ActiveEditorState(&m_host), 5);
    ShowTargetStatus(&m_host, 3, "shown", false);
    ASSERT_EQ(m_app.m_statusTexts.size(), 1u);
    EXPECT_EQ(m_app.m_statusTexts[0].pane, 3);
    EXPECT_EQ(m_app.m_statusTexts[0].text, "shown");
}

TEST_F(ActionTargetTest, TheActiveDocumentIsTheTargetsOnlyWhenItsHostIsTheTarget) {
    CRecordingDocumentHost other;
    other.m_app = &m_app;
    // This host shares the application, but the active document still names m_host as its host, so
    // it does not count as this target's document.
    EXPECT_EQ(DocumentOfTarget(&other), nullptr);
    EXPECT_FALSE(IsTargetReadOnly(&other));
    EXPECT_EQ(ActiveStyleTable(&other), kStyles) << "the styles are the active document's";
}
