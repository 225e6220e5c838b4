#include "layout_manager_fixture.h"

#include <vector>

// Laying the view out for its client box: what a new size keeps, and what a rebuild keeps at the window's top.
class LayoutManagerFormat : public LayoutManagerFixture {
protected:
    // The line objects of the block, in order.
    std::vector<const CBlockLine*> Lines() {
        std::vector<const CBlockLine*> lines;
        for (int index = 0; index < LineCount(); ++index)
            lines.push_back(&Line(index));
        return lines;
    }
    // Whether the line holds the start of the third paragraph's second line as its own start.
    bool StartsSecondLineOfThird(int index) {
        return PlaceOf(index) == 3 && index > 0 && PlaceOf(index - 1) == 3 && !Line(index).IsParagraphStart();
    }
};

TEST_F(LayoutManagerFormat, ANewClientBoxKeepsTheLinesOrLaysThemOutAgainKeepingTheTopLine) {
    struct Case {
        const char* what;
        int32_t window;
        int32_t width;
        bool rebuilt;
    };
    // Laid out for the third paragraph's second line, which is the window's top line.
    const int32_t window = 4 * m_extent + m_extent / 2;
    for (const Case& c :
         {Case{"unchanged", window, BlockWidth(), false},
          Case{"lower, same width", 2 * m_extent + m_extent / 2, BlockWidth(), false},
          Case{"higher", 6 * m_extent, BlockWidth(), true}, Case{"wider", window, BlockWidth() + 100, true},
          Case{"narrower and lower", 2 * m_extent, BlockWidth() - 100, true}}) {
        SCOPED_TRACE(c.what);
        FormatAt(*RangeAt(3, "PARA:11"), window);
        ASSERT_TRUE(StartsSecondLineOfThird(FirstVisible()));
        ASSERT_EQ(LastVisible(), FirstVisible() + 4);
        const CParaBlock* block = m_manager->GetBlock();
        const std::vector<const CBlockLine*> before = Lines();

        m_manager->Format(Box(c.window, c.width), nullptr, false, false, nullptr, false);
        EXPECT_EQ(m_manager->GetLastBox().height, c.window);
        EXPECT_EQ(m_manager->GetLastBox().width, c.width);
        EXPECT_TRUE(m_device.m_draws.empty()) << "formatting draws nothing";
        EXPECT_EQ(m_manager->TakeCaretDirty(), c.rebuilt);
        if (c.rebuilt) {
            // The paragraph is laid out from its start; its second line stays the window's top line.
            EXPECT_EQ(PlaceOf(0), 3);
            EXPECT_TRUE(Line(0).IsParagraphStart());
            EXPECT_EQ(FirstVisible(), 1);
            EXPECT_TRUE(StartsSecondLineOfThird(FirstVisible()));
            EXPECT_EQ(Block().GetWidth(), c.width);
            EXPECT_EQ(Block().GetDepth(), c.window);
            continue;
        }
        // Every line is kept; only the last visible line follows the window's height.
        EXPECT_EQ(m_manager->GetBlock(), block);
        EXPECT_EQ(Lines(), before);
        EXPECT_TRUE(StartsSecondLineOfThird(FirstVisible()));
        EXPECT_EQ(LastVisible(), FirstVisible() + c.window / m_extent);
    }
}

TEST_F(LayoutManagerFormat, AForcedFormatLaysOutAgainDroppingThePendingUndoStepAndTheMarksPlacements) {
    FormatAt(*RangeAt(3, "PARA:11"), 3 * m_extent);
    CParaCursor cursor = CursorAt(2);
    ASSERT_TRUE(cursor.BeginUndoStep(nullptr, nullptr, nullptr));
    ASSERT_TRUE(cursor.HasUndoStep());
    const auto caret = RangeAt(3, "PARA:11");
    caret->GetParagraph()->SetMarkPoint(caret->GetMark(), {0, -m_extent / 2}, 0x8007);
    DevicePoint point;
    CBox box;
    ASSERT_EQ(m_manager->GetCaretPlacement(*caret, point, box) & 0x8000, 0x8000);

    m_manager->Format(Box(3 * m_extent), nullptr, false, true, nullptr, false);
    EXPECT_FALSE(cursor.HasUndoStep());
    EXPECT_EQ(m_manager->GetCaretPlacement(*caret, point, box) & 0x8000, 0) << "the placement must be drawn again";
    EXPECT_TRUE(m_manager->TakeCaretDirty());
    EXPECT_TRUE(Line(0).IsParagraphStart());
    EXPECT_TRUE(StartsSecondLineOfThird(FirstVisible()));
}

TEST_F(LayoutManagerFormat, KeepingTheBlockOnlyRemembersTheBox) {
    FormatAt(*RangeAt(1), 3 * m_extent);
    const std::vector<const CBlockLine*> before = Lines();
    m_manager->Format(Box(6 * m_extent), nullptr, false, true, nullptr, true);
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(m_manager->GetLastBox().height, 6 * m_extent);
    EXPECT_FALSE(m_manager->TakeCaretDirty());
}

TEST_F(LayoutManagerFormat, TheFirstLayoutWithoutARangeStartsAtTheDocumentsStart) {
    m_manager->Format(Box(2 * m_extent), nullptr, false, false, nullptr, false);
    ASSERT_NE(m_manager->GetBlock(), nullptr);
    EXPECT_EQ(FirstVisible(), 0);
    EXPECT_EQ(PlaceOf(0), 1);
    EXPECT_TRUE(Line(0).IsParagraphStart());
    EXPECT_TRUE(m_manager->TakeCaretDirty());
    EXPECT_FALSE(m_manager->TakeCaretDirty()) << "reading the flag clears it";
}
