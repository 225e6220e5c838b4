/*
 * Checks the service that decides when message boxes and view updates come out. While the program
 * is busy, boxes and updates wait in queues; the end of the outermost busy level, a flush or idle
 * processing empties them in order. Types that need an answer, and boxes with an owner, bypass the
 * queue. Boxes must not nest, and a queue has to survive callbacks that make the program busy
 * again or add entries in the middle of a walk. The scripted presenter and the fake views record
 * what reaches them.
 */
#include "foundation/command_codes.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "support/fake_view.h"
#include "support/message_fixture.h"
#include "support/scripted_presenter.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A fresh service with a few message texts and a scripted presenter.
class MessageServiceTest : public MessageFixture {
protected:
    // ID_MISSING gets no text in SetUp, unlike ID_EMPTY, whose text exists but is empty.
    enum : unsigned { ID_FIRST = 5001, ID_SECOND = 5002, ID_FORMAT = 5003, ID_EMPTY = 5004, ID_MISSING = 5999 };

    void SetUp() override {
        m_module.SetString(ID_FIRST, "first");
        m_module.SetString(ID_SECOND, "second");
        m_module.SetString(ID_FORMAT, "%d files in %s");
        m_module.SetString(ID_EMPTY, "");
        MessageFixture::SetUp();
    }
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(MessageServiceTest, IdleMessagesAreShownAtOnceWithTheirArguments) {
    m_presenter.m_answers = {BUTTON_NO};
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNO_WARN, ID_FORMAT, 3, "docs"), ANSWER_NO);
    EXPECT_EQ(ShownTexts(), Texts{"3 files in docs"});
    EXPECT_EQ(m_presenter.m_shown[0].m_owner, nullptr);
}

TEST_F(MessageServiceTest, AMissingOrEmptyTextShowsNothing) {
    m_presenter.m_answers = {BUTTON_YES, BUTTON_YES};
    // A missing text and an empty one are treated alike: no box, the result 0 and, for the queued
    // form, nothing left for the flush.
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNO, ID_MISSING), 0);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNO, ID_EMPTY), 0);
    QueueMessage(&Messages(), MSG_INFO, ID_MISSING);
    Messages().FlushQueued();
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

TEST_F(MessageServiceTest, WhileBusyAWarningWaitsForTheLastEndOfBusy) {
    // Busy levels are counted, so two begins need two ends before anything is shown.
    Messages().BeginBusy(CMessageService::BUSY_BOTH);
    Messages().BeginBusy(CMessageService::BUSY_BOTH);
    m_presenter.m_answers = {BUTTON_OK};
    // The call returns 0 without waiting; the scripted OK is used only when the box comes up at
    // the last EndBusy.
    EXPECT_EQ(ShowMessage(&Messages(), MSG_WARNING, ID_FIRST), 0);
    EXPECT_TRUE(m_presenter.m_shown.empty());
    Messages().EndBusy(CMessageService::BUSY_BOTH);
    EXPECT_TRUE(m_presenter.m_shown.empty()) << "still busy at the outer level";
    Messages().EndBusy(CMessageService::BUSY_BOTH);
    EXPECT_EQ(ShownTexts(), Texts{"first"});
    EXPECT_FALSE(Messages().IsBusy());
}

TEST_F(MessageServiceTest, WhileBusyTypesThatNeedAnAnswerShowAtOnce) {
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_TRUE(Messages().IsBusy());
    m_presenter.m_answers = {BUTTON_OK, BUTTON_OK, BUTTON_YES, BUTTON_NO};
    EXPECT_EQ(ShowMessage(&Messages(), MSG_ERROR, ID_FIRST), ANSWER_OTHER);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_OKCANCEL, ID_FIRST), ANSWER_OK);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNO, ID_FIRST), ANSWER_YES);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_YESNOCANCEL, ID_FIRST), ANSWER_NO);
    EXPECT_EQ(m_presenter.m_shown.size(), 4u);
    // Each of these six calls returns 0 at once and leaves a box in the queue, which takes the
    // count from 4 to 10 at EndBusy. An answer given then no longer reaches the caller.
    for (int type : {1, 2, 3, 8, 11, 42})
        EXPECT_EQ(ShowMessage(&Messages(), type, ID_SECOND), 0) << "type " << type;
    EXPECT_EQ(m_presenter.m_shown.size(), 4u);
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_EQ(m_presenter.m_shown.size(), 10u);
}

TEST_F(MessageServiceTest, QueuedBoxesAreShownInOrderAndNeverNested) {
    // The box's message loop reaches idle processing, which must not open the next box on top of it.
    m_presenter.m_whileShown = [this](const CMessageBox&) { Messages().ProcessPendingUpdates(16); };
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    ShowMessage(&Messages(), MSG_WARNING, ID_FIRST);
    ShowMessage(&Messages(), MSG_INFO, ID_SECOND);
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second"}));
    // A depth of 1 means that no box opened while another was up, although the callback ran idle
    // processing inside each.
    EXPECT_EQ(m_presenter.m_deepest, 1);
}

TEST_F(MessageServiceTest, AMessageBehindQueuedOnesWaitsItsTurn) {
    // Enqueue shows nothing by itself, even when idle. ShowMessage then finds an older box waiting
    // and lets it go first, and both have been shown when it returns.
    Messages().Enqueue(MSG_INFO, "earlier");
    ShowMessage(&Messages(), MSG_INFO, ID_FIRST);
    EXPECT_EQ(ShownTexts(), (Texts{"earlier", "first"}));
}

TEST_F(MessageServiceTest, ABoxThatMakesTheProgramBusyStopsTheFlush) {
    // The callback makes the program busy while "one" is open, so the flush has to look at the
    // busy state again before each further box.
    m_presenter.m_whileShown = [this](const CMessageBox&) { Messages().BeginBusy(CMessageService::BUSY_MESSAGES); };
    Messages().Enqueue(MSG_INFO, "one");
    Messages().Enqueue(MSG_INFO, "two");
    Messages().FlushQueued();
    EXPECT_EQ(ShownTexts(), Texts{"one"});
    // Left in place, the callback would make the program busy again as soon as "two" is shown.
    m_presenter.m_whileShown = nullptr;
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_EQ(ShownTexts(), (Texts{"one", "two"}));
}

TEST_F(MessageServiceTest, BoxesNobodyWatchesAreAnsweredAtOnceAndTheUsersQueuedOnesWaitForTheUser) {
    Messages().Enqueue(MSG_INFO, "the user's");
    // With nobody watching, a new box goes to the presenter at once despite the busy level, while
    // the box queued earlier stays where it is.
    m_presenter.m_watched = false;
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    m_presenter.m_answers = {BUTTON_OK, BUTTON_OK};
    // Neither waits for the program's idle time, when it would come up before the user.
    ShowMessage(&Messages(), MSG_WARNING, ID_FIRST);
    QueueMessage(&Messages(), MSG_INFO, ID_SECOND);
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second"}));
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    // Neither the end of busy nor a flush may bring out the user's box as long as m_watched is
    // false.
    Messages().FlushQueued();
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second"}));
    m_presenter.m_watched = true;
    Messages().FlushQueued();
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second", "the user's"}));
}

TEST_F(MessageServiceTest, QueueMessageFormatsOnlyInItsFormattingForm) {
    // The plain form takes the text as it stands, so its "%d" and "%s" appear unchanged; only the
    // form with F puts in the arguments.
    QueueMessage(&Messages(), MSG_INFO, ID_FORMAT);
    QueueMessageF(&Messages(), MSG_WARNING, ID_FORMAT, 2, "b");
    EXPECT_TRUE(m_presenter.m_shown.empty()) << "queued boxes wait for the next flush";
    Messages().ProcessPendingUpdates(2);
    EXPECT_EQ(ShownTexts(), (Texts{"%d files in %s", "2 files in b"}));
}

TEST_F(MessageServiceTest, TheFormsThroughTheServiceAreHeldBackWhileItIsBusy) {
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_EQ(ShowMessage(&Messages(), MSG_WARNING, ID_FIRST), 0);
    QueueMessage(&Messages(), MSG_INFO, ID_SECOND);
    QueueMessageF(&Messages(), MSG_INFO, ID_FORMAT, 2, "b");
    EXPECT_TRUE(m_presenter.m_shown.empty()) << "held back while the program is busy";
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second", "2 files in b"}));
}

// Without a presenter the text goes to the standard error stream, unanswered. Without a service there is no resource
// library either: the message's number goes there.
TEST_F(MessageServiceTest, WithoutTheServiceMessagesGoToTheErrorStreamOrAreDropped) {
    testing::internal::CaptureStderr();
    // Both queued forms do nothing without a service: the captured output below holds only the
    // lines of the two ShowMessage calls.
    QueueMessage(nullptr, MSG_INFO, ID_FIRST);
    QueueMessageF(nullptr, MSG_INFO, ID_FIRST);
    m_presenter.m_answers = {BUTTON_YES};
    // This service has texts but no presenter, so the formatted text can still be written, and the
    // YES scripted for the fixture's presenter goes unused.
    CMessageService unpresented(nullptr, &m_module);
    EXPECT_EQ(ShowMessage(&unpresented, MSG_YESNO_DEFNO, ID_FORMAT, 1, "x"), ANSWER_OTHER);
    EXPECT_EQ(ShowMessage(nullptr, MSG_YESNO_DEFNO, ID_FORMAT, 1, "x"), ANSWER_OTHER);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "1 files in x\nmessage 5003\n");
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(MessageServiceTest, AnOwnedBoxShowsAtOnceAndHoldsBackQueuedBoxes) {
    int owner = 0;
    m_module.SetString(4148, "Warning");
    Messages().BeginBusy(CMessageService::BUSY_MESSAGES);
    m_presenter.m_answers = {BUTTON_NO};
    // ShowBox ignores the busy level and returns the real answer. Nothing was queued, so the
    // EndBusy that follows shows no second box.
    EXPECT_EQ(Messages().ShowBox(&owner, MSG_YESNO_WARN, "first"), ANSWER_NO);
    Messages().EndBusy(CMessageService::BUSY_MESSAGES);
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_owner, &owner);
    EXPECT_EQ(m_presenter.m_shown[0].m_caption, "Warning");

    Messages().Enqueue(MSG_INFO, "queued");
    // Idle processing runs while the owned box is open. The queued box must wait until that one
    // closes, or the two would be nested.
    m_presenter.m_whileShown = [this](const CMessageBox&) { Messages().ProcessPendingUpdates(16); };
    Messages().ShowBox(&owner, MSG_INFO, "second");
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second"}));
    m_presenter.m_whileShown = nullptr;
    Messages().ProcessPendingUpdates(16);
    EXPECT_EQ(ShownTexts(), (Texts{"first", "second", "queued"}));
    EXPECT_EQ(m_presenter.m_deepest, 1);
}

TEST_F(MessageServiceTest, ReleasingTheQueuesShowsAndPostsNothing) {
    CFakeView view;
    Messages().Enqueue(MSG_INFO, "dropped");
    Messages().QueueUpdate(&view, CCommandMessage(CMD_SCROLL, nullptr), CViewServices::POST_UPDATE);
    // Both queues are dropped, boxes and updates alike, so the walk that follows finds nothing to
    // deliver.
    Messages().ReleaseQueues();
    Messages().ProcessPendingUpdates(16);
    EXPECT_TRUE(m_presenter.m_shown.empty());
    EXPECT_TRUE(view.m_received.empty());
}

TEST_F(MessageServiceTest, UpdatesWaitWhileUpdatesAreHeldAndArePostedToTheirViews) {
    CFakeView a, b;
    // Only updates are held here. The other flag, BUSY_MESSAGES, holds boxes, and BUSY_BOTH is
    // what the nesting test uses.
    Messages().BeginBusy(CMessageService::BUSY_UPDATES);
    Messages().QueueUpdate(&a, CCommandMessage(101, nullptr), CViewServices::POST_UPDATE);
    Messages().QueueUpdate(&b, CCommandMessage(102, nullptr), CViewServices::POST_UPDATE_IDLE);
    // An update without a view is accepted and must not disturb the walk that delivers the others.
    Messages().QueueUpdate(nullptr, CCommandMessage(103, nullptr), CViewServices::POST_UPDATE);
    Messages().ProcessPendingUpdates(16);
    EXPECT_TRUE(a.m_received.empty());
    // Ending the busy level delivers the updates itself; no separate walk is needed.
    Messages().EndBusy(CMessageService::BUSY_UPDATES);
    ASSERT_EQ(a.m_received.size(), 1u);
    ASSERT_EQ(b.m_received.size(), 1u);
    // The mode given to QueueUpdate decides when an update runs. What the view receives is
    // POST_TO_WINDOW.
    EXPECT_EQ(a.m_received[0].mode, CViewServices::POST_TO_WINDOW);
    EXPECT_EQ(a.m_received[0].message.GetCode(), 101);
    EXPECT_EQ(b.m_received[0].message.GetCode(), 102);
    Messages().ProcessPendingUpdates(16);
    EXPECT_EQ(a.m_received.size(), 1u) << "each update runs once";
}

TEST_F(MessageServiceTest, AnUpdateWaitingForARepaintRunsAtTheIdleLevel) {
    CFakeView view;
    view.m_paintPending = true;
    Messages().QueueUpdate(&view, CCommandMessage(1, nullptr), CViewServices::POST_UPDATE_AFTER_PAINT);
    Messages().QueueUpdate(&view, CCommandMessage(2, nullptr), CViewServices::POST_UPDATE);
    // A walk at level 2 passes over the update that waits for the repaint and runs the later one.
    // At level 16 the first runs as well, although m_paintPending is still set, so the order of
    // delivery is 2, then 1.
    Messages().ProcessPendingUpdates(2);
    ASSERT_EQ(view.m_received.size(), 1u);
    EXPECT_EQ(view.m_received[0].message.GetCode(), 2) << "the later update is not held up";
    Messages().ProcessPendingUpdates(16);
    ASSERT_EQ(view.m_received.size(), 2u);
    EXPECT_EQ(view.m_received[1].message.GetCode(), 1);
}

TEST_F(MessageServiceTest, AQueuedUpdateKeepsItsOwnCopyOfTheMessage) {
    CFakeView view;
    {
        CCommandMessage message(CMD_PROPERTIES, nullptr);
        message.SetString(1, CCharString("caption"));
        Messages().QueueUpdate(&view, message, CViewServices::POST_UPDATE);
        // Changing the original after queueing must not show in the delivered update. The original
        // is also gone by then, since the block ends before the walk.
        message.SetString(1, CCharString("changed"));
    }
    Messages().ProcessPendingUpdates(2);
    ASSERT_EQ(view.m_received.size(), 1u);
    CCharString text;
    ASSERT_TRUE(view.m_received[0].message.GetString(1, text));
    EXPECT_EQ(text, "caption");
}

TEST_F(MessageServiceTest, AViewThatGoesAwayTakesItsUpdatesWithIt) {
    CFakeView survivor;
    // The view is given the service, so that its destruction can take its updates out of the
    // queue.
    auto closed = std::make_unique<CFakeView>(&Messages());
    closed->m_paintPending = true;
    Messages().QueueUpdate(closed.get(), CCommandMessage(1, nullptr), CViewServices::POST_UPDATE_AFTER_PAINT);
    // This walk leaves the update waiting for the repaint, so the view goes away with an entry
    // that has already been passed over once.
    Messages().ProcessPendingUpdates(2);
    Messages().QueueUpdate(&survivor, CCommandMessage(2, nullptr), CViewServices::POST_UPDATE);
    // If the entry stayed, the next walk would post to a destroyed view.
    closed.reset();
    Messages().ProcessPendingUpdates(16);
    ASSERT_EQ(survivor.m_received.size(), 1u);
    EXPECT_EQ(survivor.m_received[0].message.GetCode(), 2);
}

namespace {

// A view whose posted requests queue another update or hold updates back in its service, as a real view's work may.
class CBusyView : public CFakeView {
public:
    explicit CBusyView(CMessageService& messages) : m_messages(messages) {}
    int PostRequest(CCommandMessage& message, int mode) override {
        // The base class records the request in m_received first, so the tests can count
        // deliveries whatever the flags do afterwards.
        CFakeView::PostRequest(message, mode);
        if (m_holdUpdates)
            m_messages.BeginBusy(CMessageService::BUSY_UPDATES);
        if (m_requeue)
            m_messages.QueueUpdate(this, message, POST_UPDATE);
        return 1;
    }
    // Held by reference, so the service must outlive the view.
    CMessageService& m_messages;
    bool m_holdUpdates = false;
    bool m_requeue = false;
};

} // namespace

TEST_F(MessageServiceTest, UpdatesQueuedDuringAWalkWaitForTheNextOne) {
    CBusyView view(Messages());
    view.m_requeue = true;
    Messages().QueueUpdate(&view, CCommandMessage(7, nullptr), CViewServices::POST_UPDATE);
    Messages().ProcessPendingUpdates(16);
    // The update queued from within the post waits for the next walk. If a walk took in new
    // entries, a view that always queues another would keep it running for ever.
    EXPECT_EQ(view.m_received.size(), 1u);
    Messages().ProcessPendingUpdates(16);
    EXPECT_EQ(view.m_received.size(), 2u);
}

TEST_F(MessageServiceTest, AWalkStopsWhenUpdatesAreHeldAgain) {
    CBusyView view(Messages());
    view.m_holdUpdates = true;
    Messages().QueueUpdate(&view, CCommandMessage(1, nullptr), CViewServices::POST_UPDATE);
    Messages().QueueUpdate(&view, CCommandMessage(2, nullptr), CViewServices::POST_UPDATE);
    Messages().ProcessPendingUpdates(16);
    // The post of update 1 holds updates again, so the walk stops there and update 2 keeps its
    // place in the queue.
    ASSERT_EQ(view.m_received.size(), 1u);
    EXPECT_EQ(view.m_received[0].message.GetCode(), 1);
    // The flag is cleared before EndBusy because that call delivers update 2 at once, and its post
    // would otherwise open a new busy level.
    view.m_holdUpdates = false;
    Messages().EndBusy(CMessageService::BUSY_UPDATES);
    ASSERT_EQ(view.m_received.size(), 2u);
    EXPECT_EQ(view.m_received[1].message.GetCode(), 2);
}
