#pragma once

#include "document/math/cell_rect.h"
#include "document/objects/box_cache_owner.h"
#include "document/objects/cached_box_record.h"
#include "document/objects/device_types.h"
#include "document/objects/doc_object.h"

#include <cstdint>
#include <memory>
#include <string>

class CByteBuffer;
class CDimension;
class CFormatState;
class CLineSpacingState;
class CParagraph;
class CPositionPath;
class CTexParagraph;
class CTextScanner;
struct CMeasureResult;
struct CTexWriterState;

// A grid cell's record of a layout: its box and the extra widths that its edges' rules take.
struct CGridCellBoxValues {
    int32_t m_rightRuleExtra = 0;
    int32_t m_leftRuleExtra = 0;
};
using CGridCellBox = CLayoutRecord<CGridCellBoxValues>;

// Cell alignment types (also those of column records).
enum CellAlignment : int { ALIGN_NONE = 0, ALIGN_LEFT = 1, ALIGN_CENTER = 2, ALIGN_RIGHT = 3, ALIGN_OTHER = 4 };

// Width types of paragraph-like cells and columns: none, 'p', 'm', 'b'.
enum CellWidthType : int { WIDTH_NONE = 0, WIDTH_P = 1, WIDTH_M = 2, WIDTH_B = 3 };

// One cell of a tabular object's grid: the columns and rows it covers, its alignment, the vertical rules on its
// edges, an optional fixed width, flags telling which of these the cell gives itself rather than takes from its
// column, and the content list that holds what was typed into it. It reads and writes its "\CELL" markup and lays
// its content out for the tabular layout.
class CGridCell : public CBoxCacheOwner {
public:
    // Flags: which values the cell gives itself.
    enum : uint16_t {
        FLAG_COLUMN_SPAN = 0x0001,
        FLAG_ROW_SPAN = 0x0002,
        FLAG_LEFT_RULES = 0x0004,
        FLAG_RIGHT_RULES = 0x0008,
        FLAG_ALIGNMENT = 0x0040,
        FLAG_SPEC_TEXT = 0x0080,
        FLAG_WIDTH = 0x0100,
    };

    CGridCell(int alignment, std::unique_ptr<CDocObject> content);
    CGridCell(const CGridCell&) = delete;
    CGridCell& operator=(const CGridCell&) = delete;
    ~CGridCell() override;

    CCachedBox* GetOrCreateBox(LayoutKey key) override { return GetOrCreateBoxOf<CGridCellBox>(key); }

    void Offset(int dc, int dr) { m_rect.Offset(dc, dr); }
    bool Contains(const CCellRect& rect) const { return m_rect.Contains(rect); }
    // A copy with the content cloned for the owning paragraph and no cached boxes.
    virtual std::unique_ptr<CGridCell> Clone(CTexParagraph* paragraph) const;
    int GetAlignment() const { return m_alignment; }
    char GetAlignmentLetter() const { return m_alignmentLetter; }
    CDocObject* GetContent() const { return m_content.get(); }
    // Raises the box to the content's height and depth and gives it the content's width with the rules' extras.
    void FitContentBox(CBox& out, const CBox& box, LayoutKey key);
    CCellRect GetRect() const { return m_rect; }
    int GetWidthType() const { return m_widthType; }
    // The width as its type letter and the braced dimension ("p{2cm}"), "" without one; the dimension's length.
    int FormatWidth(char* buffer, int size) const;
    std::string FormatWidth() const;
    int32_t GetWidthValue(CFormatState& state) const;
    uint16_t GetFlags() const { return m_flags; }
    int GetLeftRules() const { return m_leftRules; }
    int GetRightRules() const { return m_rightRules; }
    void SetLeftRules(int n, bool explicitly);
    void SetRightRules(int n, bool explicitly);
    bool HasContent() const { return m_content != nullptr; }
    bool HasOwnSettings() const { return m_flags != 0; }
    bool IsEmpty() const;
    bool HasWidth() const { return m_widthType != WIDTH_NONE; }
    // Half-open overlap of the cell's columns and rows with the rectangle's.
    bool Overlaps(const CCellRect& rect) const;
    bool IsSingle() const { return m_rect.IsSingle(); }
    bool IsSingleColumn() const { return m_rect.ColumnSpan() == 1; }
    bool IsSingleRow() const { return m_rect.RowSpan() == 1; }
    int32_t GetLeftRuleExtra(LayoutKey key) const;
    virtual DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to);
    const char* GetSpecText() const { return m_specText.empty() ? nullptr : m_specText.c_str(); }

    // Reads "\CELL", an optional bracket and the content group for the cell placed at the column and row; 0, or
    // READ_LIST_END for a missing keyword or content group or content not closed by its brace. The spans of the
    // bracket are taken as written, 0 included: the tabular object fits them into its grid.
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner, int column, int row);
    // The spans as the bracket gave them (1 without one).
    int GetReadColumnSpan() const { return m_readSpans[0]; }
    int GetReadRowSpan() const { return m_readSpans[1]; }
    // "\CELL", the bracket unless the column's alignment and the rules at the right boundary make it redundant, and
    // the content group; the number of bytes appended.
    int WriteLatex(int columnAlignment, int boundaryRules, CByteBuffer& buffer, CTexWriterState& state);
    virtual void Draw(CFormatState& state, DevicePoint position);
    // The type; a letter for it unless the type is ALIGN_OTHER and the cell has its letter already.
    void SetAlignment(int alignment, bool explicitly);
    void SetAlignmentLetter(char letter) { m_alignmentLetter = letter; }
    void SetContent(std::unique_ptr<CDocObject> content);
    std::unique_ptr<CDocObject> TakeContent() { return std::move(m_content); }
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph);
    void SetRect(const CCellRect& rect);
    // A width from its text ("b{1.5cm}"), or none for a null text.
    void SetWidth(const char* specText, bool explicitly);
    virtual std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state,
                                                   int value, int flag, int32_t& rightX, CBox* box);

protected:
    // Gives a clone this cell's place, alignment, rules, width and flags.
    void CopySettingsInto(CGridCell& clone) const;

private:
    void SetFlag(uint16_t flag, bool set) { m_flags = set ? (m_flags | flag) : (m_flags & ~flag); }
    void ReadBracket(CTextScanner& scanner);
    void WriteBracket(int columnAlignment, int boundaryRules, CByteBuffer& buffer) const;
    // The text " <width> " that a cell with a width shows.
    std::string WidthLabel(int limit) const;

    CCellRect m_rect;
    int m_alignment = ALIGN_NONE;
    std::unique_ptr<CDocObject> m_content;
    uint16_t m_leftRules = 0;
    uint16_t m_rightRules = 0;
    std::string m_specText;
    std::unique_ptr<CDimension> m_width;
    char m_alignmentLetter = 0;
    int m_widthType = WIDTH_NONE;
    uint16_t m_flags = 0;
    uint16_t m_readSpans[2] = {1, 1};
};

// The letter of an alignment type as cells and columns write it when they have no letter of their own.
char AlignmentLetter(int alignment);
// The alignment type of a letter: 'c' centre, 'l' left, 'r' right, any other letter ALIGN_OTHER.
int AlignmentOfLetter(char letter);
// The width type of a width text's letter: 'm', 'b', anything else 'p'.
int WidthTypeOfLetter(char letter);
char WidthTypeLetter(int widthType);
