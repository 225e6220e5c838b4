/*
 * Converts between the markup of a grid and its cells, column records and row rules. Reading has a
 * fixed order: the header gives the grid's size, which the column records and row rules need, and
 * then the cells are placed through a coverage map that fits their spans to the free positions and
 * fills any gaps. Each placed cell is compared with its column's record, so that a setting equal
 * to the column's does not count as the cell's own. Writing goes the other way: the column records
 * are first derived again from the single cells, and then the header, records, rules and cells of
 * the range follow. A separate path appends loose cells one after another, without the coverage
 * map.
 */
#include "document/math/grid_cell.h"
#include "document/math/markup_text.h"
#include "document/math/tabular_object.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/format_string.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

// The markup of a grid: "\MATRIX[p]{2,2}{c}\VR{...}...\HR{...}\CELL{...}...", and the column records derived from
// the cells before it is written.

namespace {

// The index of a letter is its delimiter kind, so 'v' stands for 4. Index 0 only fills the place
// of the kind without delimiters and is not matched, as the search starts at 1.
constexpr char DELIMITER_LETTERS[] = "?pbBvVcsm";

// A letter that is not in the table leaves the kind as the caller passed it.
int DelimiterKindOfLetter(char letter, int unchanged) {
    for (int kind = 1; kind <= CTabularObject::DELIMITERS_LAST; ++kind) {
        if (DELIMITER_LETTERS[kind] == letter)
            return kind;
    }
    return unchanged;
}

int32_t MathStateOf(uint16_t style) {
    if (!(style & MODE_MATH))
        return CTextScanner::MATH_NONE;
    return GetMathStyle(style) < STYLE_TEXT ? CTextScanner::MATH_DISPLAY : CTextScanner::MATH_INLINE;
}

bool NextIsKeyword(CTextScanner& scanner, unsigned id) {
    return scanner.NextToken() == TOKEN_KEYWORD && scanner.Token().m_commandId == id;
}

// Gives -1 past the end, so the header can look ahead without checking the length. The cast keeps
// bytes above 127 positive, so that none can be mistaken for the end.
int CharAt(const CTextScanner& scanner, uint32_t position) {
    return position < scanner.GetLength() ? static_cast<unsigned char>(scanner.GetData()[position]) : -1;
}

// The position after the next `c` from the position, the end of the text when there is none.
uint32_t After(const CTextScanner& scanner, uint32_t position, char c) {
    while (position < scanner.GetLength() && scanner.GetData()[position] != c)
        ++position;
    return std::min(position + 1, scanner.GetLength());
}

// Whether the cell's alignment is the one given; letters of another kind must be the same letter.
bool HasAlignment(const CGridCell& cell, int alignment, char letter) {
    return cell.GetAlignment() == alignment && (alignment != ALIGN_OTHER || cell.GetAlignmentLetter() == letter);
}

// Which grid positions the cells read so far cover, and the first one still free in reading order.
class CCoverage {
public:
    CCoverage(int columns, int rows)
        : m_columns(columns), m_rows(rows), m_covered(static_cast<size_t>(columns) * static_cast<size_t>(rows)) {}

    bool IsFull() const { return m_next >= m_covered.size(); }
    // Positions are numbered row by row. With 3 columns, position 4 is column 1 of row 1, both
    // counted from 0.
    int NextColumn() const { return static_cast<int>(m_next % static_cast<size_t>(m_columns)); }
    int NextRow() const { return static_cast<int>(m_next / static_cast<size_t>(m_columns)); }

    // The largest rectangle at the next free position, no larger than the spans, that covers only free positions.
    CCellRect Fit(int columnSpan, int rowSpan) const {
        // The grid must not be full: the next position would then lie past the last row and
        // outside the coverage array. Both callers test IsFull() first.
        const int c = NextColumn();
        const int r = NextRow();
        int width = 0;
        // Stops at the grid's edge or at a position taken by a row span from above. If the last of
        // 3 columns is taken that way, a cell asking for 3 columns gets 2.
        while (width < columnSpan && c + width < m_columns && !At(c + width, r))
            ++width;
        int height = 1;
        // The width is already fixed, so a further row is added only if it is free over all of
        // that width. The result stays a rectangle and overlaps no cell.
        while (height < rowSpan && r + height < m_rows && IsRowFree(c, c + width, r + height))
            ++height;
        return {static_cast<uint16_t>(c), static_cast<uint16_t>(r), static_cast<uint16_t>(c + width),
                static_cast<uint16_t>(r + height)};
    }
    void Cover(const CCellRect& rect) {
        for (int r = rect.top; r < rect.bottom; ++r) {
            for (int c = rect.left; c < rect.right; ++c)
                m_covered[Index(c, r)] = 1;
        }
        // Skips positions already covered by earlier row spans as well, so m_next is again the
        // first free position or the size of the grid.
        while (m_next < m_covered.size() && m_covered[m_next])
            ++m_next;
    }

private:
    size_t Index(int c, int r) const { return static_cast<size_t>(r) * static_cast<size_t>(m_columns) + c; }
    bool At(int c, int r) const { return m_covered[Index(c, r)] != 0; }
    bool IsRowFree(int from, int to, int r) const {
        for (int c = from; c < to; ++c) {
            if (At(c, r))
                return false;
        }
        return true;
    }

    int m_columns;
    int m_rows;
    std::vector<uint8_t> m_covered;
    size_t m_next = 0;
};

} // namespace

// The scanner moves, and the grid's size is stored, only after the whole header has been accepted.
// A header without a size in braces, with a zero count or with too many cells is refused.
uint16_t CTabularObject::ReadHeader(CTextScanner& scanner, char& alignmentLetter) {
    uint32_t p = scanner.GetPosition();
    if (CharAt(scanner, p) == '[') {
        // A bracket with exactly one character names the delimiters. One with any other content is
        // skipped up to its end and leaves the kind alone.
        if (CharAt(scanner, p + 2) == ']') {
            m_delimiterKind = DelimiterKindOfLetter(static_cast<char>(CharAt(scanner, p + 1)), m_delimiterKind);
            p += 3;
        } else {
            p = After(scanner, p, ']');
        }
    }
    if (CharAt(scanner, p) != '{')
        return READ_LIST_END;
    ++p;
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    const uint32_t columns = ReadDecimal(data, p, length, UINT16_MAX);
    if (columns == 0)
        return READ_LIST_END;
    p = After(scanner, p, ',');
    const uint32_t rows = ReadDecimal(data, p, length, UINT16_MAX);
    // Both counts are limited to UINT16_MAX, and 65535 * 65535 = 4294836225 still fits in 32
    // unsigned bits, so the product cannot wrap round and pass this test.
    if (rows == 0 || columns * rows > static_cast<uint32_t>(MAX_CELLS))
        return READ_LIST_END;
    p = After(scanner, p, '}');
    alignmentLetter = 0;
    if (CharAt(scanner, p) == '{') {
        // At the end of the text CharAt gives -1, which becomes 0 and so equals having no letter.
        alignmentLetter = static_cast<char>(std::max(CharAt(scanner, p + 1), 0));
        p = After(scanner, p, '}');
    }
    if (CharAt(scanner, p) == '[') {
        const uint32_t end = After(scanner, p, ']');
        // Only letters and digits: the options are written back inside a bracket of the markup.
        for (uint32_t i = p + 1; i < end; ++i) {
            if (std::isalnum(static_cast<unsigned char>(data[i])))
                m_options += data[i];
        }
        p = end;
    }
    m_columns = static_cast<uint16_t>(columns);
    m_rows = static_cast<uint16_t>(rows);
    scanner.SetPosition(p);
    return READ_OK;
}

// Reads the header, the column records, the row rules and the cells in that order, and gives up at
// the first part that is missing or refused. The records and rules are created with the size that
// ReadHeader stored.
uint16_t CTabularObject::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    scanner.Token().m_consumed = 1;
    char alignmentLetter = 0;
    if (ReadHeader(scanner, alignmentLetter) != READ_OK)
        return READ_LIST_END;
    scanner.SetMathState(MathStateOf(style));
    if (!NextIsKeyword(scanner, KEYWORD_VR))
        return READ_LIST_END;
    m_columnSpecs = std::make_unique<CColumnSpecArray>(m_columns, ALIGN_NONE);
    m_columnSpecs->Read(scanner);
    if (!NextIsKeyword(scanner, KEYWORD_HR))
        return READ_LIST_END;
    scanner.Token().m_consumed = 1;
    CCharString group;
    if (!TakeBracedGroup(scanner, group))
        return READ_LIST_END;
    m_rowRules = std::make_unique<CRowRuleTable>(m_rows);
    bool corrected = false;
    if (m_rowRules->Read(group.GetString(), static_cast<uint32_t>(group.GetLength()), m_columns,
                         scanner.GetKeywordCatalog(), corrected) != READ_OK)
        return READ_LIST_END;
    SetVerticalAlignmentLetter(alignmentLetter);
    const uint16_t code = ReadCells(owner, GetChildStyle(style), scanner, corrected);
    // Repairs made while reading the rules and the cells share one flag, so the user sees a single
    // warning however many there were.
    if (corrected)
        ShowMessage(owner ? owner->GetMessageService() : nullptr, MSG_WARNING, MSG_TABULAR_CORRECTED);
    return code;
}

uint16_t CTabularObject::ReadCells(CParagraph* owner, uint16_t style, CTextScanner& scanner, bool& corrected) {
    CCoverage coverage(m_columns, m_rows);
    // Reading a cell may leave the scanner in another math state. The state is kept here and put
    // back after each cell, so that the next one starts like the first.
    const int32_t mathState = scanner.GetMathState();
    while (NextIsKeyword(scanner, KEYWORD_CELL)) {
        if (coverage.IsFull()) {
            // More cells than the grid holds: the rest is left to the enclosing list, which keeps their content.
            corrected = true;
            break;
        }
        auto cell = NewGridCell(ALIGN_NONE, NewCellContent());
        if (cell->ReadLatex(owner, style, scanner, coverage.NextColumn(), coverage.NextRow()) != READ_OK)
            return READ_LIST_END;
        scanner.SetMathState(mathState);
        // A span below 1 is treated as 1. The comparison after the fit uses the value as read, so
        // such a span is also reported as corrected.
        const int columnSpan = std::max(cell->GetReadColumnSpan(), 1);
        const int rowSpan = std::max(cell->GetReadRowSpan(), 1);
        const CCellRect rect = coverage.Fit(columnSpan, rowSpan);
        if (rect.ColumnSpan() != cell->GetReadColumnSpan() || rect.RowSpan() != cell->GetReadRowSpan())
            corrected = true;
        // The rectangle must be set before TakeColumnSettings, which finds the column through it.
        cell->SetRect(rect);
        coverage.Cover(rect);
        TakeColumnSettings(*cell);
        m_cells.Insert(std::move(cell), CCellList::ORDER_APPEND);
    }
    // Positions that no cell reached get empty cells of their column.
    while (!coverage.IsFull()) {
        corrected = true;
        auto cell = NewGridCell(ALIGN_NONE, nullptr);
        const CCellRect rect = coverage.Fit(1, 1);
        cell->SetRect(rect);
        coverage.Cover(rect);
        TakeColumnSettings(*cell);
        m_cells.Insert(std::move(cell), CCellList::ORDER_APPEND);
    }
    return READ_OK;
}

// Separates a cell's own settings from those of its column; the false passed to the setters marks
// a value as the column's. The cell needs its rectangle, and m_columnSpecs must exist.
void CTabularObject::TakeColumnSettings(CGridCell& cell) {
    const CCellRect rect = cell.GetRect();
    const CColumnSpecArray& specs = *m_columnSpecs;
    const int c = rect.left;
    // A cell that came with settings keeps its values, and those equal to the column's merely lose
    // their mark as its own. A cell without settings takes its values from the column.
    if (cell.HasOwnSettings()) {
        if (cell.IsSingle() && HasAlignment(cell, specs.GetAlignment(c), specs.GetRecord(c)->alignmentLetter))
            cell.SetAlignment(cell.GetAlignment(), false);
        if (cell.GetLeftRules() == specs.GetRuleCount(c))
            cell.SetLeftRules(cell.GetLeftRules(), false);
        if (cell.GetRightRules() == specs.GetRuleCount(rect.right))
            cell.SetRightRules(cell.GetRightRules(), false);
    } else {
        cell.SetAlignment(specs.GetAlignment(c), false);
        if (specs.GetAlignment(c) == ALIGN_OTHER)
            cell.SetAlignmentLetter(specs.GetRecord(c)->alignmentLetter);
        cell.SetLeftRules(specs.GetRuleCount(c), false);
        // At an inner boundary the rule belongs to the record of the next column's left edge, so
        // right rules are copied at the table's edge alone.
        if (rect.right >= m_columns)
            cell.SetRightRules(specs.GetRuleCount(c + 1), false);
    }
    // The column's width is taken over only if the cell has neither an alignment of its own nor a
    // width.
    if (!(cell.GetFlags() & CGridCell::FLAG_ALIGNMENT) && !cell.HasWidth() && specs.GetWidthType(c) != WIDTH_NONE)
        cell.SetWidth(specs.GetRecord(c)->widthSpec.c_str(), false);
}

bool CTabularObject::TakeBracedGroup(CTextScanner& scanner, CCharString& group) {
    return TakeScannerGroup(scanner, Blanks::SPACE, group);
}

// Appends cells until the next token is no cell or the limit is reached, and returns how many it
// read.
int CTabularObject::ReadCellSequence(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    int count = 0;
    while (m_cells.GetCount() < MAX_CELLS && NextIsKeyword(scanner, KEYWORD_CELL)) {
        ReadNextCell(owner, style, scanner);
        ++count;
    }
    return count;
}

void CTabularObject::WriteCells(const CResourceCatalog* keywords, CByteBuffer& buffer, const CCellRect& range) {
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = m_cells.Next(iterator)) {
        const CCellRect rect = cell->GetRect();
        if (!range.Contains(rect))
            continue;
        // A fresh state for each cell keeps what one cell leaves in it from reaching the next.
        CTexWriterState cellState(keywords);
        cellState.m_wrapTaggedRange = 1;
        cellState.m_wrapMathRange = 1;
        cell->WriteLatex(m_columnSpecs->GetAlignment(rect.left), m_columnSpecs->GetRuleCount(rect.right), buffer,
                         cellState);
    }
}

uint16_t CTabularObject::ReadNextCell(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    scanner.SetMathState(MathStateOf(style));
    CCellRect rect{0, 0, 1, 1};
    if (const CGridCell* last = m_cells.PeekAt(m_cells.GetCount())) {
        const CCellRect previous = last->GetRect();
        // After the last column the next cell starts a new row. With 3 columns, a cell at column 2
        // of row 0 is followed by column 0 of row 1; otherwise the rectangle moves one column to
        // the right.
        if (previous.right >= m_columns)
            rect = {0, static_cast<uint16_t>(previous.top + 1), 1, static_cast<uint16_t>(previous.bottom + 1)};
        else
            rect = CCellRect(previous).Offset(1, 0);
    }
    auto cell = NewGridCell(ALIGN_NONE, NewCellContent());
    cell->ReadLatex(owner, style, scanner, 0, 0);
    cell->SetRect(rect);
    m_cells.Insert(std::move(cell), CCellList::ORDER_APPEND);
    return READ_OK;
}

// A range inside one cell writes just the content of that cell, without any grid around it. A
// wider range becomes a grid of its own with the size of the range. Returns the number of bytes
// added.
int CTabularObject::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                               const CPositionPath* end) {
    const uint32_t before = buffer.GetLength();
    const bool table = GetKind() == TABLE;
    if (RangeInOneChild(start, end)) {
        if (CDocObject* content = GetChildAt(start->GetIndex()))
            content->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper());
    } else if (m_columnSpecs && m_rowRules) {
        const CCellRect range = GetCellRange(start, end, nullptr);
        const bool matrix = GetKind() == MATRIX;
        TexWriteChar(state.m_keywords, buffer, matrix ? KEYWORD_MATRIX : KEYWORD_TABLE);
        if (matrix && m_delimiterKind != DELIMITERS_NONE) {
            // Kind 1 and kinds outside the table are written as 'p', while kind 4 gives "[v]".
            const bool known = m_delimiterKind >= 2 && m_delimiterKind <= DELIMITERS_LAST;
            buffer.Append(FormatString("[%c]", known ? DELIMITER_LETTERS[m_delimiterKind] : 'p').GetString());
        }
        const int valign = GetVerticalAlignment();
        const char letter = valign == VALIGN_BOTTOM ? 'b' : valign == VALIGN_TOP ? 't' : 'c';
        buffer.Append(FormatString("{%d,%d}{%c}", range.ColumnSpan(), range.RowSpan(), letter).GetString());
        if (!matrix && !m_options.empty())
            buffer.Append(("[" + m_options + "]").c_str());
        // Must precede the records and the cells: it fills the records and decides which settings
        // count as a cell's own.
        NormalizeColumnSpecs();
        m_columnSpecs->Write(state.m_keywords, buffer, range.left, range.right);
        m_rowRules->Write(state.m_keywords, buffer, range.top, range.bottom);
        WriteCells(state.m_keywords, buffer, range);
    }
    if (start && end) {
        state.m_wrapTaggedRange = 0;
        if (table)
            state.m_wrapMathRange = 0;
    }
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

// Derives each column's record from its single cells and marks the settings in which a cell
// departs from it. The derived flag makes repeated calls return at once, so records would go stale
// if cells changed while it stayed set.
void CTabularObject::NormalizeColumnSpecs() {
    if (!m_columnSpecs || m_columnSpecs->IsDerived())
        return;
    CColumnSpecArray& specs = *m_columnSpecs;
    // The single cells of each column, by the boundary at their right edge.
    std::vector<std::vector<CGridCell*>> columns(static_cast<size_t>(m_columns) + 1);
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = m_cells.Next(iterator)) {
        if (cell->IsSingle() && cell->GetRect().right <= m_columns)
            columns[cell->GetRect().right].push_back(cell);
    }
    for (int k = 1; k <= m_columns; ++k) {
        const std::vector<CGridCell*>& singles = columns[static_cast<size_t>(k)];
        // A column without single cells keeps its records: there is nothing to derive them from.
        if (singles.empty())
            continue;
        const bool lastColumn = k == m_columns;
        // Starting at 2 limits the count, and the minimum is what all the cells share. Cells with
        // 1, 2 and 1 left rules give the column 1, and the middle cell keeps its 2 as its own.
        int left = 2;
        int right = 2;
        int alignment = ALIGN_NONE;
        char letter = 0;
        const CGridCell* widthCell = nullptr;
        for (const CGridCell* cell : singles) {
            left = std::min(left, cell->GetLeftRules());
            right = std::min(right, cell->GetRightRules());
            // The first cell that has an alignment decides for the column, and likewise the first
            // cell with a width below.
            if (alignment == ALIGN_NONE) {
                alignment = cell->GetAlignment();
                letter = cell->GetAlignmentLetter();
            }
            if (!widthCell && cell->HasWidth())
                widthCell = cell;
        }
        const int widthType = widthCell ? widthCell->GetWidthType() : WIDTH_NONE;
        // The text is taken before the loop below, which sets the widths of these same cells
        // again.
        const std::string widthText = widthCell ? widthCell->FormatWidth() : std::string();
        for (CGridCell* cell : singles) {
            cell->SetLeftRules(cell->GetLeftRules(), cell->GetLeftRules() != left);
            // Rules at an inner boundary are recorded as the next column's left rules, so on the
            // right side any count other than 0 is the cell's own. The last column compares with
            // its shared count instead.
            cell->SetRightRules(cell->GetRightRules(), cell->GetRightRules() != (lastColumn ? right : 0));
            cell->SetAlignment(cell->GetAlignment(), !HasAlignment(*cell, alignment, letter));
            if (widthType != WIDTH_NONE) {
                if (cell->HasWidth())
                    cell->SetWidth(cell->FormatWidth().c_str(), cell->GetWidthType() != widthType);
                else
                    cell->SetWidth(nullptr, true);
            }
        }
        // Boundary k - 1 is the left edge of column k. The table has one boundary more than it has
        // columns, and the last column fills that one too.
        specs.SetRuleCount(k - 1, left);
        if (lastColumn)
            specs.SetRuleCount(k, right);
        specs.SetAlignment(k - 1, alignment);
        // A letter of another kind is written as the column's own.
        if (alignment == ALIGN_OTHER)
            specs.GetRecord(k - 1)->alignmentLetter = letter;
        specs.SetWidth(k - 1, widthType, widthText.c_str());
    }
    specs.SetDerived(true);
}
