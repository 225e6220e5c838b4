#pragma once

#include "document/objects/doc_object.h"
#include "document/objects/list_cell.h"
#include "document/objects/list_spacing.h"

#include <memory>

// The container object: a paragraph's content root (PARA), every sub-list of a structure (NUM, DENOM, SUB ...), the
// material lists of editing (LIST, UNDOLIST, PASTELIST) and the base of runs, groups, links and table cells. It owns
// its children in a chain of cells and reaches them by 1-based index through a cursor that trails sequential access
// (a pure speed-up: any operation may unset it).
class CObjectList : public CDocObject {
public:
    CObjectList(int32_t kind, uint16_t mode) : CDocObject(kind, mode) {}
    // A copy for the owning paragraph: every child cloned in order, except lead-ins and children that give no clone.
    CObjectList(const CObjectList& source, CTexParagraph* paragraph);
    ~CObjectList() override = default;

    // The list objects of the editing code: a TAGDRUN (with a copy of the tag), MATH or TEXT run, or a plain list of
    // any other kind, each with the mode (so the second half of a split math sub-list stays math).
    static std::unique_ptr<CObjectList> CreateRun(int32_t kind, uint16_t mode, CTexParagraph* paragraph,
                                                  const CTagHandle* tag);
    // Prepares an object for insertion into this list: a non-list going into a list kind is wrapped in a new LIST;
    // a list going into a math list gets its content wrapped in a MATH run with this list's mode.
    std::unique_ptr<CDocObject> WrapForInsertion(std::unique_ptr<CDocObject> object, CTexParagraph* paragraph);

    bool IsTextInputList() const override { return GetKind() == TEXT_INPUT_LIST; }
    bool SpansSingleItem(const CPositionPath* start, const CPositionPath* end) override;
    bool CanTakeScriptAt(const CPositionPath* path) override;
    int GetSubListRole() const override;
    bool DeleteChild(int index, bool deep, std::unique_ptr<CDocObject>* detached) override;
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    int CountPositions(const CPositionPath* start, const CPositionPath* end) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    // A PARA list holding only its paragraph-end object is empty; any other list when it holds nothing.
    bool IsEmpty() override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    int GetContentMode() override;
    CDocObject* GetChild(int index) override;
    int GetChildCount() override { return m_count; }
    bool ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) override;
    bool ContainsMathStructure() override;
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    bool IsOrWrapsKind(const CDocObject& object) override;
    bool IsSameKind(const CDocObject& object) const override { return object.GetKind() == GetKind(); }
    int32_t GetEdgeKind(int side) override;
    CDocObject* GetFirstLeaf() override;
    int GetChildCountCached() override { return m_count; }
    uint16_t GetChildStyle(uint16_t style) override;
    bool MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph) override;
    void LiftRangeEnds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    CDocObject* GetChildAt(int index) override;
    int GetPenaltyBefore() override;
    bool ReplaceChild(std::unique_ptr<CDocObject>& object, int index) override;
    CDocObject* GetLastLeaf() override;
    void AdoptContent(std::unique_ptr<CDocObject> source, CTexParagraph* paragraph) override;
    std::unique_ptr<CDocObject> SplitAt(const CPositionPath& path, CTexParagraph* paragraph, int mode) override;
    // Lists: 0 to the count; runs and groups only 1 to count - 1 (their edges belong to the parent).
    bool IsValidPosition(int index) override;
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph) override;
    int CountLeaves() override;

    // The list reader: objects read one after the other (ReadObject) until a terminator; a read code.
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    // The children's markup, or that of the range; an empty list writes "{}" (a PARA list nothing).
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;

    // Layout (list_layout.cpp, line_breaker.cpp). The list's record is a CListBox: its box, the width its leading
    // spacing glue took on its line, the length of its trailing spacing glue, and minus the depth it was laid out at.
    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    CBox GetInnerBox(LayoutKey key) override;
    CBox GetCachedBox(LayoutKey key) override;
    int32_t GetCachedWidth(LayoutKey key) override;
    int GetSpacingCode() const override { return m_spacing.spacingCode; }
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    using CDocObject::AppendBoxTo;
    void AppendBoxTo(LayoutKey key, CLineSpacingState& line, int32_t& endMark, const CPositionPath* start,
                     const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    int32_t GetCaretX(const CPositionPath* path, int32_t x, int side, CFormatState& state, uint16_t style,
                      int flag) override;
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;
    bool AreBoxesValidInRange(const CPositionPath* start, const CPositionPath* end, LayoutKey key) override;

    // Re-lays out the children between the paths (null: the list's edges) on the line; a sub-list on lines of its
    // own. `endMark` is where the line's drawing must start again.
    void LayoutLines(LayoutKey key, CLineSpacingState* line, int32_t& endMark, const CPositionPath* start,
                     const CPositionPath* end);
    // Makes the line's leading glue infinitely stretchable (a ragged line) unless the line may be justified.
    void AdjustSpacingGlue(CLineSpacingState& line, CTexParagraph* paragraph, CFormatState& state);
    // Lays out one line from the start path (null: the list's start), greedily up to the line limit; `end` receives
    // where the line ends (null when it ran to the list's end). Penalties of 10000 forbid a break, -10000 force one.
    // True when the line ended inside this list.
    bool BreakLine(int argument, CFormatState& state, uint16_t style, CLineSpacingState& line,
                   const CPositionPath* start, std::unique_ptr<CPositionPath>& end, int16_t& penaltyBefore,
                   int16_t& penaltyAfter, CTexParagraph* paragraph);
    void SetSpacingFirst(const CGlue* glue) { m_spacing.SetFirst(glue); }
    void SetSpacingSecond(const CGlue* glue) { m_spacing.SetSecond(glue); }
    const CListSpacing& GetSpacing() const { return m_spacing; }

    // The index of the cell the cursor stands on, 0 while it is unset.
    int GetCursorIndex() const { return m_cursorIndex; }

    // Moves all the source's children to the end of this list, leaving the source empty; with `merge` the last
    // child before them is offered the first of them (CDocObject::MergeWith), which is deleted when it merged.
    void AppendContentOf(CObjectList& source, CTexParagraph* paragraph, bool merge);
    // Takes the source's whole chain, leaving the source empty; this list's old content is deleted.
    void TakeContentOf(CObjectList& source);

private:
    void UnsetCursor() {
        m_cursorIndex = 0;
        m_cursorCell = nullptr;
        DropLineAnchor();
    }
    void CursorToHead();
    // The line anchor: the cursor as it stood at the start of the line last laid out, from which access behind the
    // cursor walks instead of from the head (an edit moves the cursor past the start of the line it relays out). It
    // never lies after the cursor, so whatever unsets the cursor drops it too.
    void SetCursor(int index, ListCell* cell) {
        m_cursorIndex = index;
        m_cursorCell = cell;
        DropLineAnchor();
    }
    void AnchorLineAtCursor() {
        m_anchorIndex = m_cursorIndex;
        m_anchorCell = m_cursorCell;
    }
    void DropLineAnchor() {
        m_anchorIndex = 0;
        m_anchorCell = nullptr;
    }
    // The list reader's way of adding what it read after the last cell, which it keeps.
    void AppendRead(ListCell*& last, std::unique_ptr<CDocObject> object);
    void AppendChildrenRead(ListCell*& last, CObjectList& source);
    // Hides the children from `first` to `last` that vanish at a line break and end that stretch.
    void HideVanishingBefore(int first, int last, CFormatState& state);

    std::unique_ptr<ListCell> m_head;
    int m_count = 0;
    int m_cursorIndex = 0;
    ListCell* m_cursorCell = nullptr; // a cell of m_head's chain, borrowed
    int m_anchorIndex = 0;
    ListCell* m_anchorCell = nullptr; // a cell of m_head's chain at or before the cursor, borrowed
    // Layout results: a copy starts without them.
    CListSpacing m_spacing;
};
