#pragma once

#include "document/objects/format_state.h"

#include <cstdint>
#include <vector>

class CCharString;
class CDocStyleTable;
class CPageContext;
class CParagraph;

// The formatting context of a layout: the properties of the tags in force (one property context of the document's
// style table, the paragraph's tags at its base) turned into the font, size and text colour selected on the output
// device for the editor. Each layout manager owns one.
class CTagFormatState : public CFormatState {
public:
    CTagFormatState(CDocStyleTable& styles, COutputDevice& device, LayoutKey editor);
    ~CTagFormatState() override;

    uint32_t GetFlags() const override { return m_status; }
    // A tag entered or left during layout answers the style table's font-changed flag: the font of the tags in force
    // must be selected again before the next character.
    void SetFlags(uint32_t flags) override;
    LayoutKey GetView() const override { return m_editor; }
    // The layout manager passes its editor on once it has one: the key of every device call.
    void SetView(LayoutKey editor) {
        m_editor = editor;
        m_fontDirty = true;
    }
    CStyleTable* GetStyleTable() const override;
    uint16_t GetCurrentTag() const override { return static_cast<uint16_t>(m_context); }
    COutputDevice* GetOutputDevice() const override { return &m_device; }
    FontHandle GetCurrentFont() const override { return m_font; }

    void SelectTagFont() override;
    FontHandle SelectFontForKind(const FontRequest& request) override;
    uint32_t ApplyTagFont() override;
    // The formatter driver's page context while pages are formatted, else null: the layout sets it with each
    // layout and repaint.
    void SetPage(CPageContext* page) { m_page = page; }
    CPageContext* GetPage() const { return m_page; }
    // A page of a driver with headers and footers (printing) is set.
    bool PageContextTest() const override;
    bool GetPageText(int code, CCharString& text) const override;
    // The indent property summed over the tags in force and the table default, in device units. On a page the
    // driver's margins stand for the table default, which is taken off again.
    int32_t GetSideIndent(bool right) const override;

    // Makes the paragraph's tags (outermost first, its own tag last) the base of the tags in force when the paragraph
    // differs from the current one; the stored kinds are forgotten and the font must be selected again.
    void SetParagraph(const CParagraph* paragraph, std::vector<int> tags);
    // The same with the paragraph's own tags: its environment tags, outermost first, then its tag.
    void SetParagraph(const CParagraph* paragraph) override;
    const CParagraph* GetParagraph() const { return m_paragraph; }
    void Invalidate(bool resetStack) override;
    // A dotted line of width 1 in the default text colour, one caret unit above the point.
    void DrawDottedLine(DevicePoint point, int32_t length);

private:
    // The property in force (from the base with `fromBase`) or its table default (only that with `defaultsOnly`),
    // else the table default of `fallback`. False (value 0) when none is defined.
    bool Lookup(int id, int fallback, int32_t& value, bool fromBase = false, bool defaultsOnly = false) const;
    CCharString LookupFace(int id, bool fromBase = false, bool defaultsOnly = false) const;
    void EnterParagraph();
    void SelectColour(int id, bool fromBase, bool defaultsOnly);

    uint32_t m_status = 0;
    LayoutKey m_editor;
    CDocStyleTable& m_styles;
    int m_context;
    COutputDevice& m_device;
    const CParagraph* m_paragraph = nullptr;
    std::vector<int> m_paragraphTags;
    bool m_fontDirty = true;
    FontHandle m_font = 0;
    int16_t m_colourKind = 0;
    int16_t m_familyKind = 0;
    int16_t m_size = 0;
    CPageContext* m_page = nullptr;
};
