/*
 * Checks the services that take the application as an argument, with a fake application and with
 * null. Folders, code pages and the keyboard flag are read from the fake's fields, while scopes,
 * status texts and edit messages are judged by what the fakes counted or recorded. An edit message
 * goes to the active view, failing that to the active document, and failing that to the
 * application, so the tests choose the receiver by which pointers they set.
 */
#include "message_target.h"

#include "foundation/app_services.h"
#include "foundation/code_pages.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/modal_phase.h"
#include "foundation/resource_module.h"
#include "foundation/status_text.h"
#include "foundation/wait_cursor.h"
#include "support/fake_app.h"
#include "support/fake_document.h"
#include "support/fake_view.h"

#include <gtest/gtest.h>
#include <memory>

// A relative path is put behind the resource folder with exactly one slash between them, whether
// or not the folder ends in one. Absolute and empty paths, and paths with no folder to go behind,
// come back unchanged.
TEST(AppServicesOfCaller, FoldersAndResourcePaths) {
    CFakeApp app;
    app.m_folders[CAppServices::FOLDER_TEMP] = "/tmp/tesvik";
    EXPECT_EQ(AppFolder(&app, CAppServices::FOLDER_TEMP), "/tmp/tesvik");
    EXPECT_EQ(AppFolder(&app, 1), "");
    EXPECT_EQ(AppFolder(nullptr, CAppServices::FOLDER_TEMP), "") << "without an application";

    EXPECT_EQ(ResolveResourcePath(&app, "pictures/a.png"), "pictures/a.png") << "no resource folder";
    app.m_folders[CAppServices::FOLDER_RESOURCES] = "/usr/share/tesvik";
    EXPECT_EQ(ResolveResourcePath(&app, "pictures/a.png"), "/usr/share/tesvik/pictures/a.png");
    app.m_folders[CAppServices::FOLDER_RESOURCES] = "/usr/share/tesvik/";
    EXPECT_EQ(ResolveResourcePath(&app, "a.png"), "/usr/share/tesvik/a.png");
    EXPECT_EQ(ResolveResourcePath(&app, "/home/u/a.png"), "/home/u/a.png");
    EXPECT_EQ(ResolveResourcePath(&app, ""), "");
    EXPECT_EQ(ResolveResourcePath(nullptr, "a.png"), "a.png");
}

TEST(AppServicesOfCaller, CodePages) {
    CFakeApp app;
    // The two pages differ, so a call that read the wrong field would show.
    app.m_ansiCodePage = 1253;
    app.m_inputCodePage = 1251;
    EXPECT_EQ(AnsiCodePageOf(&app), 1253);
    EXPECT_EQ(InputCodePageOf(&app), 1251);
    EXPECT_EQ(AnsiCodePageOf(nullptr), GetAnsiCodePage());
    EXPECT_EQ(InputCodePageOf(nullptr), GetAnsiCodePage()) << "the ANSI code page without an application";
}

TEST(AppServicesOfCaller, KeyboardFlag) {
    CFakeApp app;
    EXPECT_FALSE(DbcsInputOf(&app));
    app.m_dbcsInput = true;
    EXPECT_TRUE(DbcsInputOf(&app));
    EXPECT_FALSE(DbcsInputOf(nullptr)) << "without an application";
}

namespace {

// A scope of the application's nests, and tells only the application handed to it.
template <class Scope>
void ExpectScopesNest(int CFakeApp::*count) {
    CFakeApp app;
    {
        // Leaving each block destroys its scope, so the count goes 2, 1, 0.
        const Scope outer(&app);
        {
            const Scope inner(&app);
            EXPECT_EQ(app.*count, 2);
        }
        EXPECT_EQ(app.*count, 1);
    }
    EXPECT_EQ(app.*count, 0);
    const Scope none(nullptr);
    EXPECT_EQ(app.*count, 0) << "only the application handed in is told";
}

} // namespace

TEST(AppScopes, WaitCursorsNest) {
    ExpectScopesNest<CWaitCursor>(&CFakeApp::m_waitCursor);
}

TEST(AppScopes, ModalPhasesNest) {
    ExpectScopesNest<CModalPhase>(&CFakeApp::m_modalPhase);
}

namespace {

class StatusText : public ::testing::Test {
protected:
    void SetUp() override {
        // Only string 700 exists, which makes 701 the missing id in the test below.
        m_module.SetString(700, "Saved %d pages");
        m_app.m_resources = &m_module;
    }

    CResourceModule m_module;
    CFakeApp m_app;
};

} // namespace

// Seven calls leave six records. An empty text, the id 0 and a null format each clear the pane,
// but the unknown id 701 leaves no record at all.
TEST_F(StatusText, GoesToTheMessagePane) {
    ShowStatusText(&m_app, "%s at %d", "caret", 4);
    ShowStatusText(&m_app, "%s", "");
    ShowStatusTextId(&m_app, 700, 3);
    ShowStatusTextId(&m_app, 0);
    ShowStatusTextId(&m_app, 701);
    ShowStatusText(&m_app, "plain");
    ShowStatusText(&m_app, nullptr);
    const struct {
        const char* text;
        bool clear;
    } expected[] = {{"caret at 4", false}, {"", true}, {"Saved 3 pages", false}, {"", true},
                    {"plain", false},      {"", true}};
    ASSERT_EQ(m_app.m_statusTexts.size(), std::size(expected)) << "a missing string shows nothing";
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(m_app.m_statusTexts[i].pane, 6);
        EXPECT_EQ(m_app.m_statusTexts[i].text, expected[i].text);
        EXPECT_EQ(m_app.m_statusTexts[i].clear, expected[i].clear);
    }
}

TEST_F(StatusText, ShowsNothingWithoutAnApplication) {
    ShowStatusText(nullptr, "%s", "ignored");
    ShowStatusTextId(nullptr, 700, 3);
    EXPECT_TRUE(m_app.m_statusTexts.empty()) << "only the application handed in is told";
}

namespace {

class EditDispatch : public ::testing::Test {
protected:
    CFakeApp m_app;
    CFakeDocument m_document;
    CFakeView m_view;
};

} // namespace

// The view is asked first, so the document set beside it gets nothing. The view's result 7 comes
// back whether the message is executed at once or posted.
TEST_F(EditDispatch, TheActiveViewExecutesOrPostsTheMessage) {
    m_app.m_activeView = &m_view;
    m_app.m_activeDocument = &m_document;
    m_view.m_result = 7;
    CCommandMessage message(CMD_PROPERTIES, kHost);
    EXPECT_EQ(DispatchEditMessage(&m_app, message, false), 7);
    EXPECT_EQ(DispatchEditMessage(&m_app, message, true), 7);
    ASSERT_EQ(m_view.m_received.size(), 2u);
    EXPECT_EQ(m_view.m_received[0].mode, -1) << "executed";
    EXPECT_EQ(m_view.m_received[1].mode, CViewServices::POST_TO_WINDOW);
    EXPECT_TRUE(m_document.m_received.empty());
    EXPECT_TRUE(m_app.m_received.empty());
}

TEST_F(EditDispatch, ADeferredMessageWithNoViewReachesTheDocument) {
    m_app.m_activeDocument = &m_document;
    {
        // The message dies with this block, before the records are read. The string at index 1 can
        // therefore be read below only from a copy that owns its text.
        auto message = std::make_unique<CCommandMessage>(CMD_RUN_EXTERNAL_CALL, kHost);
        message->SetString(1, CCharString("caption"));
        EXPECT_EQ(DispatchEditMessage(&m_app, *message, true), 1);
        EXPECT_EQ(DispatchEditMessage(&m_app, *message, false), 1);
    }
    ASSERT_EQ(m_document.m_received.size(), 2u);
    // The deferred flag reaches the document as a mode: true becomes EDIT_MESSAGE_DEFERRED and
    // false EDIT_MESSAGE_NOW.
    EXPECT_EQ(m_document.m_received[0].mode, EDIT_MESSAGE_DEFERRED);
    EXPECT_EQ(m_document.m_received[1].mode, EDIT_MESSAGE_NOW);
    CCharString text;
    ASSERT_TRUE(m_document.m_received[0].message.GetString(1, text)) << "the document kept its own copy";
    EXPECT_EQ(text, "caption");
    EXPECT_TRUE(m_app.m_received.empty());
}

// With both pointers unset the application itself is the last receiver. Its result 3 is returned,
// and the deferred flag is passed on as it is for a document.
TEST_F(EditDispatch, WithoutViewAndDocumentTheApplicationTakesIt) {
    CCommandMessage message(CMD_FOLLOW_LINK, kHost);
    m_app.m_result = 3;
    EXPECT_EQ(DispatchEditMessage(&m_app, message, true), 3);
    ASSERT_EQ(m_app.m_received.size(), 1u);
    EXPECT_EQ(m_app.m_received[0].mode, EDIT_MESSAGE_DEFERRED);
    EXPECT_EQ(m_app.m_received[0].message.GetCode(), CMD_FOLLOW_LINK);
}

TEST(EditDispatchWithoutApplication, NobodyReceivesIt) {
    CCommandMessage message(CMD_PROPERTIES, kHost);
    EXPECT_EQ(DispatchEditMessage(nullptr, message, false), 0);
}
