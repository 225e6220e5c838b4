#pragma once

#include "document/math/cell_list.h"
#include "document/math/cell_rect.h"
#include "document/math/column_specs.h"
#include "document/math/row_rules.h"
#include "document/objects/doc_object.h"

#include <cstdint>
#include <memory>
#include <string>

class CGridCell;
class CCharString;
class CDocumentHost;
class CResourceCatalog;
class CTabularBox;

// The grid shared by matrices, tables, multi-line scripts and displays: rows and columns of cells (each covering a
// rectangle of grid positions, every position covered by exactly one cell), the column boundary records and row
// rules, and for a matrix its delimiters. Cell n is the n-th cell in reading order (by top row, then left column);
// a position path through the object carries the cell number as its index and goes on inside that cell's content.
class CTabularObject : public CDocObject {
public:
    // Delimiter kinds of a matrix: none, then the option letters p b B v V c s m.
    enum : int { DELIMITERS_NONE = 0, DELIMITERS_LAST = 8 };
    // Vertical alignments: top, centre, bottom.
    enum : int { VALIGN_TOP = 1, VALIGN_CENTER = 2, VALIGN_BOTTOM = 3 };
    // Grids larger than a cell list can number are refused.
    static constexpr int MAX_CELLS = CCellList::MAX_CELLS;

    CTabularObject(int32_t kind, uint16_t mode) : CDocObject(kind, mode) {}
    CTabularObject(const CTabularObject& source, CTexParagraph* paragraph);
    ~CTabularObject() override;

    // A grid of single cells in reading order, each aligned as its column; false (nothing changed) for a grid
    // without cells or with more than MAX_CELLS. Cells present before stay in the list.
    bool BuildGrid(int rows, int columns, int columnAlignment, int verticalAlignment);

    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    CCellList& GetCells() { return m_cells; }
    CColumnSpecArray* GetColumnSpecs() const { return m_columnSpecs.get(); }
    CRowRuleTable* GetRowRules() const { return m_rowRules.get(); }
    int GetDelimiterKind() const { return m_delimiterKind; }
    void SetDelimiterKind(int kind) { m_delimiterKind = kind; }
    const std::string& GetOptions() const { return m_options; }
    int GetVerticalAlignment() const;
    bool SetVerticalAlignment(int alignment);
    void SetVerticalAlignmentLetter(char letter);
    // The alignment of a column (1-based).
    int GetColumnAlignment(int column) const;
    // The cells that the range between two cell paths covers, widened until no cell crosses its edge; the whole
    // grid without both paths. `spans`, when given, tells whether a cell in it is not single.
    CCellRect GetCellRange(const CPositionPath* start, const CPositionPath* end, bool* spans);
    // The rectangle widened until no cell crosses its edge.
    CCellRect GrowToCells(CCellRect range, bool* spans) const;
    // Recomputes the column records from the single cells and sets the cells' explicit flags against them.
    void NormalizeColumnSpecs();

    // The content of cell n; with `create` a cell without content gets a new one. Null for no cell n.
    CDocObject* GetCellContent(int n, bool create);
    // Reads one "\CELL" into a new cell after the last one (moved one column right of it, or to the start of the
    // next row after the last column).
    virtual uint16_t ReadNextCell(CParagraph* owner, uint16_t style, CTextScanner& scanner);
    virtual bool KeepsSingleCell() const { return false; }
    virtual bool ShowsGuides() const { return true; }
    // The layout's numbers of each class: the four cell margins and the outer margins that it stores in its
    // layout record, and the least box of a cell. Nothing in the base.
    virtual void SetCellMargins(CFormatState&, CTabularBox&) {}
    virtual void SetOuterMargins(CFormatState&, CLineSpacingState*, int32_t, int32_t, CTabularBox&) {}
    virtual CBox GetStrutBox(CFormatState&) { return CBox(); }
    virtual std::unique_ptr<CGridCell> NewGridCell(int alignment, std::unique_ptr<CDocObject> content);
    // The class's empty cell content; a plain ENTRY list in the base.
    virtual std::unique_ptr<CDocObject> NewCellContent();

    // Layout (tabular_layout.cpp). Coordinates grow to the right and upward from the object's baseline at its left
    // edge; the record is that of the formatting state's view.
    CTabularBox* FindLayout(LayoutKey key) const;
    virtual void LayoutCells(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                             CLineSpacingState* lineState, CTexParagraph* paragraph);
    void PlaceVertically(int32_t total, CFormatState& state);
    DevicePoint GetCellAlignmentOffset(const CTabularBox& record, CGridCell& cell);
    DevicePoint GetCellOrigin(CTabularBox& record, const CGridCell& cell) const;
    int32_t GetColumnWidth(LayoutKey key, int column) const;
    int32_t GetRowBaseline(LayoutKey key, int row) const;
    void WidenColumn(LayoutKey key, int column, int32_t width);
    virtual void DrawRules(CFormatState& state, DevicePoint origin, const CCellRect& range);
    // The number of the cell whose area holds the point, 0 for none; `inMargin` tells whether the point lies in
    // the cell's margins.
    int FindCellAtPoint(DevicePoint point, CFormatState& state, bool* inMargin);
    // A path into the cell at the point, at the content position there; null outside every cell.
    std::unique_ptr<CPositionPath> HitTestPoint(DevicePoint point, CFormatState& state);
    // Moves the caret at the path (inside a cell) one row up (CMD_MOVE_UP) or down; 0 when it cannot.
    int MoveCaretVertically(int code, CPositionPath& path, CFormatState& state);

    // Editing (tabular_editing.cpp). Lines are 1-based; paths are the caret and the selection's other end at this
    // object's level.
    bool InsertRowsOrColumns(bool columns, int position, int count, CPositionPath* path, CPositionPath* end);
    // False when one cell remains and the class does not keep a single cell: the caller dissolves the object.
    bool DeleteRowsOrColumns(bool columns, int first, int count, CPositionPath* path, CPositionPath* end);
    // Deleting across a cell boundary of a one-row or one-column grid joins the two cells; a grid left with one cell
    // hands its content to the context's replacement (EDIT_REPLACE_ME). Without a path the whole grid is selected.
    int JoinAtBoundary(const CCommandMessage& message, CEditContext& context, CPositionPath* path);
    bool MergeContents(CDocObject* first, std::unique_ptr<CDocObject> second, CEditContext& context,
                       std::unique_ptr<CPositionPath>* outPath, int side);
    // Enter in a cell: a new line after it within the row and column limits, or in a grid of several rows and
    // columns a nested two-row matrix where the class allows it.
    int SplitCell(CEditContext& context, CPositionPath& path);
    void ClearRange(const CCellRect& range, CPositionPath* path, CPositionPath* end);
    // False (nothing changed) unless the source's grid fits the rectangle, which holds whole cells.
    bool FillRange(const CCellRect& range, CTabularObject& source, CPositionPath* path, CPositionPath* end);
    bool SetColumnAlignment(int alignment, int first, int count);
    // The dialogs' structure request (slot 7 the sub-operation); the records it points to stay its sender's.
    int ApplyStructureCommand(const CCommandMessage& message, CPositionPath* path, CPositionPath* end);
    // Merges the cells of the range row by row and removes the columns that no row outside it still needs.
    void MergeRange(const CCellRect& range, CPositionPath* path, CPositionPath* end);
    // The property request of the range (code 68 for a table, 86 otherwise), its range and rule records held by
    // `records`, which must outlive the request; null when the range does not qualify.
    struct CRequestRecords {
        CCellRect range;
        // Left, top, right and bottom rule counts.
        uint16_t rules[4] = {};
        // The modify request's range record: rows, columns, the range and the vertical alignment.
        struct {
            uint16_t rows;
            uint16_t columns;
            CCellRect range;
            int32_t verticalAlignment;
        } modify = {};
    };
    std::unique_ptr<CCommandMessage> BuildRangeProperties(const CPositionPath* start, const CPositionPath* end,
                                                          CRequestRecords& records, CDocumentHost* target = nullptr);
    bool FillRangeValues(CCommandMessage& message, const CPositionPath* start, const CPositionPath* end,
                         CRequestRecords& records);
    // Cell numbers are reading order again after the cells moved.
    void SortCells();

    // The document-object operations of a grid.
    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    bool IsEmpty() override;
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    std::unique_ptr<CPositionPath> MakeFirstInnerPosition(int flag) override;
    std::unique_ptr<CPositionPath> MakeLastInnerPosition(int flag) override;
    CDocObject* GetChild(int index) override;
    CDocObject* GetChildAt(int index) override;
    // Inside one cell: that cell's content replaces. Across cells a deletion removes whole rows or columns or
    // empties the cells; a run's material replaces the whole content of every cell of the range.
    bool ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                        CTexParagraph* paragraph) override;
    int GetChildCount() override { return m_cells.GetCount(); }
    int GetChildCountCached() override { return m_cells.GetCount(); }
    int GetAtomClass(int value) override;
    int NextChildIndex(int index, bool forward) override;
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    bool StepIntoSibling(CPositionPath& path, int direction, int flags) override;
    void LiftRangeEnds(std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end) override;
    bool NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath* limit, bool forward,
                      CTexParagraph* paragraph) override;
    // The keyword, the delimiter or options bracket, the size and alignment groups, "\VR", "\HR" and the cells.
    // Spans, rule columns and counts that do not fit the grid are corrected with a message; a grid that cannot be
    // held, or markup without its parts, answers READ_LIST_END.
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    // Inside one cell the content's rectangle; across cells the boundaries of the cells the range covers.
    FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                           CFormatState& state) override;
    // The item in the content of the cell under the point; -1 (the object selected whole) in a cell's margins, on
    // an empty cell without width, or outside every cell.
    int GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                       std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) override;

protected:
    // The cells after "\HR": each placed at the first grid position no cell covers yet, its spans fitted to the
    // positions still free; positions that no cell reached get empty cells. Whether anything had to be corrected.
    uint16_t ReadCells(CParagraph* owner, uint16_t style, CTextScanner& scanner, bool& corrected);
    // The braced group after the scanner's position (blanks skipped), its inner text in `group`; the scanner
    // passes it. False (the scanner unmoved) when no group follows.
    static bool TakeBracedGroup(CTextScanner& scanner, CCharString& group);
    // Every "\CELL" that follows, each read by ReadNextCell; the number read.
    int ReadCellSequence(CParagraph* owner, uint16_t style, CTextScanner& scanner);
    // The "\CELL" markup of the cells inside the range.
    void WriteCells(const CResourceCatalog* keywords, CByteBuffer& buffer, const CCellRect& range);
    // The grid's records set anew for the counts (the cells are the caller's).
    void ResetRecords(int rows, int columns, int columnAlignment, int verticalAlignment);

    // A request's number in slot n, signed or unsigned; 0 when absent.
    static unsigned SlotNumber(const CCommandMessage& message, int n);
    // After a command: a change is noted in the context and the layout made invalid; the answer passes through.
    int FinishCommand(bool changed, int answer, CEditContext& context);
    // Cell n takes the content (a new empty one for null).
    void ReplaceCellContent(int n, std::unique_ptr<CDocObject> content);
    // CMD_NEXT_FIELD and CMD_PREVIOUS_FIELD: the start of the next or previous cell, wrapping around.
    int MoveToNeighbourField(int code, CPositionPath& path);

private:
    // After a cell was read at its place: the values equal to its column's are taken as the column's.
    void TakeColumnSettings(CGridCell& cell);
    uint16_t ReadHeader(CTextScanner& scanner, char& alignmentLetter);
    std::unique_ptr<CPositionPath> PathIntoCell(int n, bool atEnd);

    uint16_t m_rows = 0;
    uint16_t m_columns = 0;
    CCellList m_cells;
    int m_delimiterKind = DELIMITERS_NONE;
    std::string m_options;
    std::unique_ptr<CColumnSpecArray> m_columnSpecs;
    std::unique_ptr<CRowRuleTable> m_rowRules;
};
