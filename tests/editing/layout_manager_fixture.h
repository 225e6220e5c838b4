#pragma once

#include "block_window_fixture.h"

#include "editing/layout_manager.h"

#include <memory>

// A view's layout manager over the fixture's document of body text paragraphs, on the test device. The line
// helpers read the manager's block.
class LayoutManagerFixture : public BlockWindowFixture {
protected:
    void SetUp() override {
        BlockWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_manager = std::make_unique<CLayoutManager>(m_content.get(), *m_table, m_device, Editor());
        m_manager->SetEditor(Editor(), EDITOR_ID);
    }
    void TearDown() override {
        m_manager.reset();
        BlockWindowFixture::TearDown();
    }
    CParaBlock& Block() override { return *m_manager->GetBlock(); }

    // The client box of a window of the height, the fixture's width unless given.
    static CBox Box(int32_t window, int32_t width = BlockWidth()) { return CBox{window, 0, width}; }
    // Lays the view out from the range's line for a window of the height; the recordings and the caret flag start
    // afresh.
    void FormatAt(const CEditRange& range, int32_t window) {
        m_manager->Format(Box(window), &range, true, false, nullptr, false);
        ASSERT_NE(m_manager->GetBlock(), nullptr);
        m_manager->TakeCaretDirty();
        m_device.m_draws.clear();
    }
    int FirstVisible() { return Block().GetFirstVisible(); }
    int LastVisible() { return Block().GetLastVisible(); }
    bool IsBusy() const { return m_messages.IsBusy(); }

    std::unique_ptr<CLayoutManager> m_manager;
};
