#include "recording_view.h"

#include "editing/saved_edit_position.h"
#include "foundation/command_codes.h"
#include "support/fake_document.h"
#include "view/workspace_restore_list.h"

#include <QScrollBar>
#include <gtest/gtest.h>
#include <string>

namespace {

// The views embedded in a dialog's panes have no scroll bars; every other view has both.
TEST(ViewWindowTest, DialogPanesHaveNoScrollBars) {
    CFakeDocument document;
    CViewSource source;
    source.document = &document;
    struct Case {
        int controlId;
        bool bars;
    };
    for (const Case& c : {Case{0, true}, Case{6214, true}, Case{6215, false}, Case{6224, false}, Case{6225, true}}) {
        CTesvikView view(source, nullptr, nullptr, c.controlId);
        EXPECT_EQ(view.GetScrollBar(true) != nullptr, c.bars) << c.controlId;
        EXPECT_EQ(view.GetScrollBar(false) != nullptr, c.bars) << c.controlId;
        if (c.bars) {
            EXPECT_EQ(view.GetScrollBar(true)->maximum(), 0x7FFF);
        }
    }
}

// The scroll bars' actions reach the engine as scroll requests with the bar, the scroll code and the position;
// dragging the thumb is not a scroll until the thumb is let go.
TEST(ViewWindowTest, ScrollBarActionsBecomeScrollRequests) {
    CFakeDocument document;
    CViewSource source;
    source.document = &document;
    RecordingView view(source, nullptr);
    view.resize(300, 200);
    view.show();
    struct Case {
        bool vertical;
        QAbstractSlider::SliderAction action;
        int code;
    };
    const Case cases[] = {
        {true, QAbstractSlider::SliderSingleStepSub, 0}, {true, QAbstractSlider::SliderSingleStepAdd, 1},
        {true, QAbstractSlider::SliderPageStepSub, 2},   {false, QAbstractSlider::SliderPageStepAdd, 3},
        {true, QAbstractSlider::SliderToMinimum, 6},     {false, QAbstractSlider::SliderToMaximum, 7},
    };
    for (const Case& c : cases) {
        view.m_executedMessages.clear();
        view.GetScrollBar(c.vertical)->triggerAction(c.action);
        ASSERT_EQ(view.m_executedMessages.size(), 1u) << c.code;
        const CCommandMessage& message = view.m_executedMessages[0];
        EXPECT_EQ(message.GetCode(), CMD_SCROLL);
        int bar = -1;
        int code = -1;
        EXPECT_TRUE(message.GetInt(0, bar));
        EXPECT_TRUE(message.GetInt(1, code));
        EXPECT_EQ(bar, c.vertical ? 1 : 0);
        EXPECT_EQ(code, c.code);
        // The bar shows what the engine makes of it, not a step of its own.
        EXPECT_EQ(view.GetScrollBar(c.vertical)->value(), 0) << c.code;
    }
    view.m_executedMessages.clear();
    QScrollBar* bar = view.GetScrollBar(true);
    bar->setSliderDown(true);
    bar->setSliderPosition(0x4000);
    EXPECT_TRUE(view.m_executedMessages.empty());
    bar->setSliderDown(false);
    ASSERT_EQ(view.m_executedMessages.size(), 1u);
    int code = -1;
    int position = -1;
    view.m_executedMessages[0].GetInt(1, code);
    view.m_executedMessages[0].GetInt(2, position);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(position, 0x4000);
}

// A window's saved positions: the top of the window first, then the caret and the selection's other end.
TEST(WorkspaceRestoreListTest, ReadsEntriesInOrder) {
    const CWorkspaceRestoreList list(nullptr, {CCharString("top"), CCharString("caret"), CCharString("other")});
    EXPECT_EQ(std::string(list.First().GetString()), "top");
    int index = CWorkspaceRestoreList::StartIndex();
    EXPECT_EQ(std::string(list.Next(index).GetString()), "caret");
    EXPECT_EQ(std::string(list.Next(index).GetString()), "other");
    EXPECT_EQ(index, list.GetCount());
    EXPECT_TRUE(list.Next(index).IsEmpty());
    EXPECT_EQ(index, 3);

    const CSavedEditPosition saved = list.ToSavedPosition();
    EXPECT_EQ(std::string(saved.topPath.GetString()), "top");
    EXPECT_EQ(std::string(saved.caretPath.GetString()), "caret");
    EXPECT_EQ(std::string(saved.otherPath.GetString()), "other");

    const CWorkspaceRestoreList empty(nullptr, {});
    EXPECT_TRUE(empty.First().IsEmpty());
    const CSavedEditPosition none =
        CWorkspaceRestoreList(nullptr, {CCharString("top"), CCharString("caret")}).ToSavedPosition();
    EXPECT_TRUE(none.otherPath.IsEmpty());
}

} // namespace
