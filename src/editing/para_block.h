#pragma once

#include "document/objects/device_types.h"
#include "editing/display_item.h"
#include "editing/display_list.h"

#include <cstdint>

class CBlockLine;
class CDisplayPosition;
struct CParagraphFormat;

// The display lines a view keeps beyond its window before the block is trimmed: the setting {682, 689}, read at
// start-up.
extern int g_ParaCacheLimit;

// The laid-out text of one view: the lines of a stretch of whole consecutive paragraphs around the window, in
// document order. The block's width and depth are the view's client width and height. Only the paragraphs near the
// window are laid out; the rest of the document is estimated for the scroll bar.
class CParaBlock : public CDisplayItem {
public:
    // Where LayoutParagraph puts a paragraph's lines: before the first line (appending to an empty list), after
    // the last, or before the list's cursor.
    enum Placement : int { PLACE_AT_HEAD = 1, PLACE_AT_END = 2, PLACE_AT_CURSOR = 3 };
    // The start mode that lays a paragraph out from the line holding the start range.
    static constexpr int START_AT_RANGE_LINE = 4;
    // The lines kept before the first and after the last visible line when the block is trimmed.
    static constexpr int TRIM_MARGIN = 30;
    // The lines a paragraph that is not laid out counts for in the scroll estimate.
    static constexpr int LINES_PER_PARAGRAPH = 5;

    // The editor is the key of the device calls (null for a block made by the list's factory); its ranges carry
    // the editor id.
    explicit CParaBlock(LayoutKey editor = nullptr, int editorId = 0);

    // Lays the document out from the cursor's paragraph until the window is full; the first visible line is the
    // first that holds the range. In mode START_AT_RANGE_LINE the first paragraph is laid out from the range's line.
    void Build(CFormatState& state, CParaCursor& cursor, const CEditRange* range, int mode, bool reset,
               CPageContext* page) override;
    void SetGrid(uint16_t grid) override { m_grid = grid; }
    // From the first visible line, the lines' extents are summed: the last visible line is the first whose sum
    // exceeds the window's height, or the last line.
    void UpdateLastVisible(CVisibleReport* report) override;
    // Set: lines are placed side by side instead of stacked.
    void SetModeFlag(bool across) override { m_across = across; }

    // Lays out the lines of the cursor's paragraph; `runningHeight` grows by their heights and depths.
    void LayoutParagraph(CFormatState& state, CParaCursor& cursor, int placement, int32_t& runningHeight, bool reset,
                         CPageContext* page, const CEditRange* startRange, int startMode);
    // Lays one line out from `start`, which then moves to the line's end. Whether the paragraph has more lines.
    bool LayoutOneLine(CBlockLine& line, CFormatState& state, CDisplayPosition& start, int32_t rightEdge,
                       int32_t leftEdge, bool& firstLine);
    // The current paragraph's format; with a page context that formats pages, only alignment and line space.
    void ReadParagraphFormat(CFormatState& state, CParagraphFormat& format, const CPageContext* page) const;
    // Recounts the document's paragraphs before the first visible line's and after the visible lines'.
    void CountParagraphsAround();
    // The scroll bar's estimate, each paragraph not laid out counting as LINES_PER_PARAGRAPH lines: the position of
    // the first visible line, that of the last, the total; the lines estimated.
    int GetScrollInfo(int& position, int& end, int& total) const;
    // Deletes whole paragraphs beyond g_ParaCacheLimit lines before the first and after the last visible line,
    // keeping TRIM_MARGIN lines on each side and the visible lines' paragraphs.
    void TrimLines(CParaCursor& cursor);
    // Whether the range lies within the laid lines (and a first visible line exists).
    bool IsRangeInLaidLines(const CEditRange& range);

    CDisplayList& GetLines() { return m_lines; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetLastVisible() const { return m_lastVisible; }
    int GetParagraphsBefore() const { return m_paragraphsBefore; }
    int GetParagraphsAfter() const { return m_paragraphsAfter; }

private:
    // The line at the index, null when there is none.
    CBlockLine* LineAt(int index);
    // The index of the first line that holds the range, -1 when none does.
    int FindLineOf(const CEditRange& range);
    // The height of the window: the block's height and depth.
    int32_t WindowHeight() const { return m_height + m_depth; }
    // Deletes whole paragraphs from the head (or the tail) while more than the limit of lines lie beyond the
    // visible lines; the number of lines deleted.
    int TrimHead(int limit);
    int TrimTail(int limit);

    LayoutKey m_editor;
    int m_editorId;
    bool m_across = true;
    CDisplayList m_lines;
    int m_firstVisible = -1;
    int m_lastVisible = -1;
    int m_paragraphsBefore = 0;
    int m_paragraphsAfter = 0;
    uint16_t m_grid = 0;
};
