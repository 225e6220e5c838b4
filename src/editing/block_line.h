#pragma once

#include "editing/display_item.h"
#include "editing/display_position.h"

#include <memory>

struct CLineRelayout;

// One laid-out line of a paragraph in a view's block: its box, its indentation, a few layout flags and the two
// positions where it starts and ends in its paragraph (the end is where the paragraph's next line starts). It holds
// no text: whatever concerns the line's content is asked of the paragraph, the line adding its own offsets.
// (CDisplayLine is the math display's line record.)
class CBlockLine : public CDisplayItem {
public:
    void Draw(CFormatState& state, DevicePoint& origin, bool across, const FixRect& clip, CPageContext* page) override;
    bool GetPositionPoint(CEditRange& range, CFormatState& state, bool across, DevicePoint& point) override;
    bool GetCaretRect(CEditRange& range, CFormatState& state, bool across, DevicePoint& point, CBox& box) override;
    bool CanHoldCaret() const override { return true; }
    bool HitTest(CEditRange& range, CFormatState& state, DevicePoint point, bool across) override;
    // x is taken relative to the line and kept within its width.
    bool PlaceCaretAtX(CEditRange& range, CFormatState& state, int32_t x) override;
    int16_t HitTestRange(CEditRange& range, CEditRange& second, CFormatState& state, DevicePoint point,
                         bool across) override;
    // The last line of a paragraph is open at its end.
    bool ContainsPosition(const CEditRange& range, DevicePoint& point, bool across) override;
    int MoveCaretLeft(CEditRange& range, CFormatState& state, bool& cannotStep, bool& leavesForward,
                      bool skipSpaces) override;
    int MoveCaretRight(CEditRange& range, CFormatState& state, bool& cannotStep, bool& leavesForward,
                       bool skipSpaces) override;
    // 1 when the paragraph could not step, else 0.
    int MoveCaretDown(CEditRange& range, CFormatState& state, int32_t goalX) override;
    int MoveCaretUp(CEditRange& range, CFormatState& state, int32_t goalX) override;
    int MoveCaretToLineEdge(bool atEnd, CEditRange& range, CFormatState& state) override;
    // Whether the paragraph still knows the start as a line start.
    bool IsValid() override;
    // Whether the line's content is laid out as it stands for the state's view.
    bool IsCurrent(CFormatState& state) override;
    // Inverts the rectangles of the selection in the line that the paragraph gives.
    void DrawRange(CFormatState& state, const CEditRange* caret, bool reversed, const CEditRange& start,
                   const CEditRange& end, DevicePoint& origin, bool across) override;
    bool IntersectsRange(const CEditRange& start, const CEditRange& end) override;
    void SetModeFlag(bool flag) override { m_drawFlag = flag; }
    void SetScrollOffset(int32_t offset) override { m_scrollOffset = offset; }
    int32_t GetScrollOffset() const override { return m_scrollOffset; }
    bool EndsPage() const override { return m_endsPage; }
    void SetEndsPage(bool ends) override { m_endsPage = ends; }
    const CDisplayPosition* GetStartPosition() const override { return m_start.get(); }
    const CDisplayPosition* GetEndPosition() const override { return m_end.get(); }
    CTexParagraphImpl* GetParagraph() const override { return m_start ? m_start->GetParagraph() : nullptr; }

    // Copies of the positions replace the line's.
    void SetPositions(const CDisplayPosition& start, const CDisplayPosition& end);
    void SetParagraphFlags(bool start, bool end);
    bool IsParagraphStart() const { return m_paragraphStart; }
    bool IsParagraphEnd() const { return m_paragraphEnd; }
    bool IsLaidOut() const { return m_drawFlag; }
    // What its first item needs on the line before: its width and the room before it (CLineMetrics's layout extent
    // and layout note).
    int32_t GetLayoutExtent() const override { return m_layoutExtent; }
    int32_t GetLayoutNote() const { return m_layoutNote; }
    void SetLayoutExtent(int32_t extent, int32_t note) {
        m_layoutExtent = extent;
        m_layoutNote = note;
    }
    // Lays the line out again at the width from its start to where it ends now. The paragraph's report goes to
    // `out`; when the height or depth changed its unchanged widths on the left and right (widthBefore, widthAfter)
    // are 0: the whole line must be drawn again. `end` receives a copy of the line's end. 1 without positions, else
    // whether the paragraph has lines after this one.
    int RelayoutInPlace(CFormatState& state, int32_t width, uint16_t grid, CLineRelayout& out,
                        std::unique_ptr<CDisplayPosition>& end);

private:
    // The line's baseline point for a top-left origin: stacked below the space above and the height, indented by
    // the x offset (across, the offset is taken upward).
    DevicePoint BaselinePoint(DevicePoint origin, bool across) const;
    // The line's own box: height, depth, width.
    CBox LineBox() const { return {m_height, m_depth, m_width}; }
    // Moves the origin past the line.
    void MovePast(DevicePoint& origin, bool across) const;
    // Whether the line meets the selection from start to end.
    bool IsIntersecting(const CEditRange& start, const CEditRange& end) const;
    // The paragraph's step of the range between the rows or scripts of a structure; 1 when it could not step.
    int StepVertically(CEditRange& range, CFormatState& state, bool up);
    // One caret step: 0 when it stays in the line (the range takes it), 1 when it leaves (the range stays).
    int StepCaret(CEditRange& range, CFormatState& state, bool forward, bool& cannotStep, bool& leavesForward,
                  bool skipSpaces);

    bool m_drawFlag = false;
    bool m_paragraphStart = false;
    bool m_paragraphEnd = false;
    bool m_endsPage = false;
    // The part of a line taller than the window scrolled off above the window's top.
    int32_t m_scrollOffset = 0;
    int32_t m_layoutExtent = 0;
    int32_t m_layoutNote = 0;
    std::unique_ptr<CDisplayPosition> m_start;
    std::unique_ptr<CDisplayPosition> m_end;
};
