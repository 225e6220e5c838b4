#pragma once

#include "document/objects/format_state.h"

// A formatting state for one layout key, with no style table and no output device.
class CFakeFormatState : public CFormatState {
public:
    explicit CFakeFormatState(LayoutKey view) : m_view(view) {}

    uint32_t GetFlags() const override { return m_flags; }
    void SetFlags(uint32_t flags) override { m_flags = flags; }
    LayoutKey GetView() const override { return m_view; }
    CStyleTable* GetStyleTable() const override { return nullptr; }
    uint16_t GetCurrentTag() const override { return m_currentTag; }
    COutputDevice* GetOutputDevice() const override { return nullptr; }
    FontHandle GetCurrentFont() const override { return 0; }
    void SelectTagFont() override {}
    FontHandle SelectFontForKind(const FontRequest&) override { return 0; }
    uint32_t ApplyTagFont() override { return 0; }
    bool PageContextTest() const override { return false; }
    bool GetPageText(int, CCharString&) const override { return false; }
    int32_t GetSideIndent(bool) const override { return 0; }
    void Invalidate(bool resetStack) override { m_stackResets += resetStack ? 1 : 0; }
    void SetParagraph(const CParagraph* paragraph) override { m_paragraph = paragraph; }

    LayoutKey m_view;
    uint32_t m_flags = 0;
    uint16_t m_currentTag = 0;
    // How often the tags in force went back to the paragraph's.
    int m_stackResets = 0;
    const CParagraph* m_paragraph = nullptr;
};
