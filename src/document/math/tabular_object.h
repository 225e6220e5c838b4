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

// The grid shared by matrices, tables, multi-line scripts and displays: rows and columns of cells (each covering a
// rectangle of grid positions, every position covered by exactly one cell), the column boundary records and row
// rules, and for a matrix its delimiters. Cell n is the n-th cell in reading order (by top row, then left column);
// a position path through the object carries the cell number as its index and goes on inside that cell's content.
//
// Matrices and tables read from documents are objects of this class until their own classes take over: for those
// kinds it answers their cell contents and child styles.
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
    virtual void SetCellMargins(CFormatState&) {}
    virtual void SetOuterMargins(CFormatState&, CLineSpacingState*, int32_t, int32_t) {}
    virtual CBox GetStrutBox(CFormatState&) { return CBox(); }
    virtual std::unique_ptr<CGridCell> NewGridCell(int alignment, std::unique_ptr<CDocObject> content);
    // The class's empty cell content: a table cell of kind ENTRY for a matrix, TABLECELL for a table.
    virtual std::unique_ptr<CDocObject> NewCellContent();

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
    int GetChildCount() override { return m_cells.GetCount(); }
    int GetChildCountCached() override { return m_cells.GetCount(); }
    int GetAtomClass(int value) override;
    int NextChildIndex(int index, bool forward) override;
    bool InsertChild(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph) override;
    int GetContentMode() override;
    uint16_t GetChildStyle(uint16_t style) override;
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

protected:
    // Sets the grid's counts with fresh column records (every column aligned alike) and row rules, for classes that
    // read or edit their cells themselves.
    void ResetGridRecords(int rows, int columns, int columnAlignment);
    // The cells after "\HR": each placed at the first grid position no cell covers yet, its spans fitted to the
    // positions still free; positions that no cell reached get empty cells. Whether anything had to be corrected.
    uint16_t ReadCells(CParagraph* owner, uint16_t style, CTextScanner& scanner, bool& corrected);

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

// The message shown when a grid read from a document had to be corrected.
enum : unsigned { MSG_TABULAR_CORRECTED = 5192 };
