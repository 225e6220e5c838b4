#include "layout_manager_fixture.h"

#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <string>

// The redraw after edits: the block's relayout answers turned into rebuilds and ranges brought into view.
class LayoutManagerEdits : public LayoutManagerFixture {
protected:
    // Types the text at the range's mark in the paragraph alone, as the edits do before they ask for the redraw.
    void Type(CEditRange& range, const std::u16string& text) {
        for (char16_t c : text) {
            CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
            message.SetPair(0, CValuePair(c, 0));
            int changed = 0;
            ASSERT_TRUE(range.GetParagraph()->EditAtMark(range.GetMark(), message, changed, m_state.get(), nullptr));
        }
    }
    // Whether the window's content moved up or down on the screen.
    bool ScrolledVertically() const {
        for (const CDrawCall& call : m_device.m_draws) {
            if (call.kind == CDrawCall::SCROLL_AREA && call.second != 0)
                return true;
        }
        return false;
    }
};

TEST_F(LayoutManagerEdits, AnEditWhoseRelayoutIsDoneNeitherScrollsNorInvalidates) {
    FormatAt(*RangeAt(1), 5 * m_extent);
    const auto range = AtLineStart(1);
    for (int n = 0; n < 7; ++n)
        ASSERT_TRUE(range->StepForward(m_state.get()));
    const int32_t width = Line(1).GetWidth();
    Type(*range, u"x");
    m_manager->UpdateAfterEdit(*range, *range, 0, 0, nullptr);
    EXPECT_GT(Line(1).GetWidth(), width) << "the line was laid out again";
    EXPECT_EQ(FirstVisible(), 0);
    EXPECT_FALSE(ScrolledVertically());
    EXPECT_TRUE(Calls(CDrawCall::INVALIDATE_ALL).empty());
    EXPECT_TRUE(m_manager->TakeCaretDirty());
    EXPECT_FALSE(IsBusy());

    // The single line repainted in part is completed by the caret-only relayout.
    ASSERT_TRUE(m_manager->HasPendingRedraw());
    m_manager->RelayoutCaretOnly(*range);
    EXPECT_FALSE(m_manager->HasPendingRedraw());
    EXPECT_TRUE(m_manager->TakeCaretDirty());
}

TEST_F(LayoutManagerEdits, TheFlagsChooseWhatIsRebuiltAndWhatIsBroughtIntoView) {
    struct Case {
        const char* what;
        // The edited paragraph, and the paragraph of the rebuild range (0: none).
        int edited;
        int rebuildPlace;
        int flags;
        // The paragraph of the first visible line afterwards, and whether the window was invalidated.
        int firstPlace;
        bool invalidated;
    };
    // The window shows the first two paragraphs; paragraphs 7 to 9 are not laid out.
    for (const Case& c :
         {Case{"rebuilt around the range start", 1, 0, CLayoutManager::UPDATE_REBUILD, 1, true},
          Case{"rebuilt around a far range start", 7, 0, CLayoutManager::UPDATE_REBUILD, 7, true},
          Case{"an edit outside the lines shows its start", 7, 0, 0, 7, true},
          Case{"with 0x4000, the rebuild range shown", 7, 9, CLayoutManager::UPDATE_SHOW_REBUILD, 9, true},
          Case{"with 0x4000 and no rebuild range, the end shown", 7, 0, CLayoutManager::UPDATE_SHOW_REBUILD, 8, true},
          Case{"with 0x200, nothing shown", 7, 0, CLayoutManager::UPDATE_NO_SHOW, 1, false},
          Case{"no stale line", 1, 0, CLayoutManager::UPDATE_STALE, 1, false}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(1), 4 * m_extent);
        const auto start = RangeAt(c.edited);
        const auto end = RangeAt(c.edited + 1);
        const auto rebuild = c.rebuildPlace ? RangeAt(c.rebuildPlace) : nullptr;
        m_manager->UpdateAfterEdit(*start, *end, c.flags, 0, rebuild.get());
        EXPECT_EQ(PlaceOf(FirstVisible()), c.firstPlace);
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), c.invalidated ? 1u : 0u);
        EXPECT_TRUE(m_manager->TakeCaretDirty());
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(LayoutManagerEdits, LinesNoLongerValidAreLaidOutAgainFromTheRange) {
    FormatAt(*RangeAt(1), 2 * m_extent);
    // A deletion across the second line's start loses that start.
    const auto from = RangeAt(1);
    const auto to = AtLineEdge(1, true);
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    int changed = 0;
    ASSERT_TRUE(from->GetParagraph()->EditBetweenMarks(from->GetMark(), to->GetMark(), message, changed, m_state.get(),
                                                       nullptr));
    ASSERT_FALSE(Line(1).IsValid());
    const auto edited = RangeAt(8);
    m_manager->UpdateAfterEdit(*edited, *edited, 0, 0, nullptr);
    EXPECT_EQ(PlaceOf(FirstVisible()), 8);
    EXPECT_TRUE(Block().IsValid());
    EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), 1u);
}

TEST_F(LayoutManagerEdits, TypingThroughARangeRelaysItsLineOnTheManager) {
    FormatAt(*RangeAt(1), 5 * m_extent);
    const auto range = AtLineStart(1);
    for (int n = 0; n < 7; ++n)
        ASSERT_TRUE(range->StepForward(m_state.get()));
    const int32_t width = Line(1).GetWidth();
    CCommandMessage typed(CMD_INSERT_WIDE_TEXT, nullptr);
    typed.SetUnsigned(1, 1);
    typed.SetWideString(2, u"x", 1);
    ASSERT_TRUE(range->ApplyEdit(typed, *m_manager));
    EXPECT_GT(Line(1).GetWidth(), width);
    EXPECT_FALSE(Calls(CDrawCall::RUN).empty()) << "the change was drawn";
    EXPECT_TRUE(Calls(CDrawCall::INVALIDATE_ALL).empty());
    EXPECT_EQ(FirstVisible(), 0);
    EXPECT_TRUE(m_manager->TakeCaretDirty());
}

TEST_F(LayoutManagerEdits, BringingARangeIntoViewRebuildsOnlyWhenItIsNotLaidOut) {
    struct Case {
        const char* what;
        int place;
        int kind;
        bool rebuilt;
    };
    for (const Case& c : {Case{"shown already", 1, CParaBlock::REBUILD_SHOW, false},
                          Case{"not laid out", 8, CParaBlock::REBUILD_SHOW, true},
                          Case{"always rebuilt", 1, CParaBlock::REBUILD_ALWAYS, true}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(1), 2 * m_extent);
        const auto range = RangeAt(c.place);
        m_manager->EnsureVisible(*range, c.kind);
        EXPECT_TRUE(m_manager->IsPositionVisible(*range));
        EXPECT_EQ(Calls(CDrawCall::INVALIDATE_ALL).size(), c.rebuilt ? 1u : 0u);
        EXPECT_EQ(m_manager->TakeCaretDirty(), c.rebuilt);
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(LayoutManagerEdits, TextTypedThroughARangeThatWrapsBelowTheWindowIsScrolledIntoView) {
    // The first paragraph's third line is cut by the window's bottom; the caret stands at its end.
    FormatAt(*RangeAt(1), 2 * m_extent + m_extent / 2);
    const auto range = AtLineEdge(2, true);
    CCommandMessage typed(CMD_INSERT_WIDE_TEXT, nullptr);
    const std::u16string text = u" bbbb";
    typed.SetUnsigned(1, static_cast<unsigned>(text.size()));
    typed.SetWideString(2, text.data(), static_cast<int>(text.size()));
    ASSERT_TRUE(range->ApplyEdit(typed, *m_manager));
    EXPECT_EQ(PlaceOf(3), 1) << "the paragraph gained a line";
    EXPECT_TRUE(IsOnLine(*range, 3));
    EXPECT_TRUE(m_manager->IsPositionVisible(*range));
    EXPECT_GT(FirstVisible(), 0) << "the window moved down to the new line";
    EXPECT_TRUE(m_manager->TakeCaretDirty());
    EXPECT_FALSE(IsBusy());
}
