#pragma once

#include "document/objects/format_state.h"
#include "support/test_output_device.h"
#include "support/test_style_table.h"

// The formatting state of layout tests, over a test device and a test style table. Fonts are CTestOutputDevice
// handles of a face kind and a size in points. A font request takes its size from the current tag (5605 for the
// graphics face, 5608 for input fields, else 5581, a missing or zero value read as 5581), scaled for the size kinds
// 3-6 by the percentage in 5599-5602 (truncated), and selects a font only when the face or size changes (or nothing
// was selected yet); SelectTagFont selects the last face and size again only while nothing was selected, the first
// time as the text face at the tag's base size.
class CTestFormatState : public CFormatState {
public:
    CTestFormatState(CTestOutputDevice& device, CTestStyleTable& styles, LayoutKey view)
        : m_device(device), m_styles(styles), m_view(view) {}

    uint32_t GetFlags() const override { return m_flags; }
    void SetFlags(uint32_t flags) override { m_flags = flags; }
    LayoutKey GetView() const override { return m_view; }
    CStyleTable* GetStyleTable() const override { return &m_styles; }
    uint16_t GetCurrentTag() const override { return m_currentTag; }
    COutputDevice* GetOutputDevice() const override { return &m_device; }
    FontHandle GetCurrentFont() const override { return m_font; }
    void SelectTagFont() override;
    FontHandle SelectFontForKind(const FontRequest& request) override;
    uint32_t ApplyTagFont() override;
    bool PageContextTest() const override { return false; }
    bool GetPageText(int, CCharString&) const override { return false; }
    // Tag property 5592 (right) or 5591 (left) as it stands, 0 when unset.
    int32_t GetSideIndent(bool right) const override;
    // The font is selected again at the next request; there is no stack of tags to reset.
    void Invalidate(bool) override { m_dirty = true; }
    // Layout tests set the current tag themselves.
    void SetParagraph(const CParagraph*) override {}

    uint32_t m_flags = 0;
    uint16_t m_currentTag = 0;
    // What ApplyTagFont answers.
    uint32_t m_displayFlags = 0;
    // The colour kind of the last request and the number of fonts selected so far.
    int32_t m_colourKind = 0;
    int m_fontSelections = 0;

private:
    int32_t ReadSize(const FontRequest& request) const;
    void Select(int32_t faceKind, int32_t size);

    CTestOutputDevice& m_device;
    CTestStyleTable& m_styles;
    LayoutKey m_view;
    FontHandle m_font = 0;
    bool m_dirty = true;
    int32_t m_faceKind = FontRequest::FACE_TEXT;
    int32_t m_size = 0;
};
