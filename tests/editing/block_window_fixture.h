#pragma once

#include "display_fixture.h"

#include <vector>

// A block of body text paragraphs (three lines each, every line of the same extent) in a window of a few lines,
// with helpers that read what the test device recorded.
class BlockWindowFixture : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int n = 0; n < kParagraphs; ++n)
            Add("Body Text", Words(3));
        m_extent = ProbeExtent();
        ASSERT_GT(m_extent, 0);
    }
    // Builds a new block in a window of the height from the range's paragraph; the recordings start afresh.
    void BuildWindow(const CEditRange& range, int32_t windowHeight, uint16_t grid = 0) {
        m_block = std::make_unique<CParaBlock>(Key(), EDITOR_ID, &m_messages);
        m_block->SetModeFlag(false);
        m_block->SetWidth(BlockWidth());
        m_block->SetGrid(grid);
        m_block->SetDepth(windowHeight, 0);
        Build(range);
        m_device.m_draws.clear();
    }
    // The recorded calls of a kind.
    std::vector<CDrawCall> Calls(CDrawCall::Kind kind) const {
        std::vector<CDrawCall> calls;
        for (const CDrawCall& call : m_device.m_draws) {
            if (call.kind == kind)
                calls.push_back(call);
        }
        return calls;
    }
    // The baseline y of the visible line n lines below the window's top (line tops at 0, -extent, ...).
    int32_t Baseline(int n) {
        const CBlockLine& line = Line(Block().GetFirstVisible() + n);
        return -n * m_extent - line.GetSpaceAbove() - line.GetHeight();
    }
    // A range at the start of the line at the index.
    std::unique_ptr<CEditRange> AtLineStart(int index) {
        return std::make_unique<CEditRange>(*Line(index).GetStartPosition());
    }
    // A range at the end (or start) of the line at the index, as the line's paragraph places it there.
    std::unique_ptr<CEditRange> AtLineEdge(int index, bool atEnd) {
        auto range = AtLineStart(index);
        Line(index).MoveCaretToLineEdge(atEnd, *range, *m_state);
        return range;
    }
    bool IsAtLineEdge(const CEditRange& range, int index, bool atEnd) {
        return range.SamePosition(*AtLineEdge(index, atEnd));
    }
    bool IsOnLine(const CEditRange& range, int index) {
        DevicePoint unused;
        return Line(index).ContainsPosition(range, unused, false);
    }

    static constexpr int kParagraphs = 10;
    int32_t m_extent = 0;

private:
    int32_t ProbeExtent() {
        CParaBlock probe(Key(), EDITOR_ID);
        probe.SetModeFlag(false);
        probe.SetWidth(m_block->GetWidth());
        CParaCursor cursor = CursorAt(1);
        int32_t height = 0;
        probe.LayoutParagraph(*m_state, cursor, CParaBlock::PLACE_AT_END, height, false, nullptr, nullptr, 0);
        EXPECT_EQ(probe.GetLines().GetCount(), 3);
        return height / 3;
    }
};
