// The markup of a display: its type, column count and keys, then each line's cells and record. Reading drops the
// alignment marks that writing placed next to relation symbols.
#include "document/math/display.h"
#include "document/math/display_line_cell.h"
#include "document/math/structure_editing.h"
#include "document/objects/atom_spacing.h"
#include "document/objects/object_matcher.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "document/objects/space.h"
#include "foundation/byte_buffer.h"
#include "foundation/format_string.h"
#include "foundation/keyword_ids.h"
#include "foundation/markup_bytes.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

bool NextIsKeyword(CTextScanner& scanner, unsigned id) {
    // The token stays waiting, so a caller that accepts it must mark it consumed.
    return scanner.NextToken() == TOKEN_KEYWORD && scanner.Token().m_commandId == id;
}

// Whether the next character after blanks is `c` (no token may be waiting); it is consumed when it is.
bool SkipChar(CTextScanner& scanner, char c) {
    const uint32_t p = SkipBlanks(scanner.GetData(), scanner.GetLength(), scanner.GetPosition(), Blanks::SPACE);
    if (p >= scanner.GetLength() || scanner.GetData()[p] != c)
        return false;
    scanner.SetPosition(p + 1);
    return true;
}

} // namespace

// Takes out the tabs beside the first relation on trial and compares the cell's markup before and
// after. If the two match, the writer supplies those marks itself and the tabs stay out; if not,
// each one goes back. m_type must be set by then, as it decides how many points are written.
void CDisplay::RemoveWrittenMarks(CDisplayLineCell& cell, const CResourceCatalog* keywords) {
    CDocObject* content = cell.GetContent();
    if (!content)
        return;
    const int count = content->GetChildCount();
    int at = 0;
    bool tabs = false;
    CKindMatcher relation(SPECCHAR, CKindMatcher::ANY, ATOM_REL);
    for (int i = 1; i <= count; ++i) {
        CDocObject* child = content->GetChild(i);
        tabs = tabs || IsAlignmentTab(child);
        if (at == 0 && child && relation.Accept(*child))
            at = i;
    }
    const int points = DisplayTabCount(m_type);
    if (at == 0) {
        // A line of marks alone is how an empty line is written.
        if (count == points) {
            while (IsAlignmentTab(content->GetChild(1)))
                content->DeleteChild(1, true, nullptr);
        }
        return;
    }
    if (!tabs)
        return;
    CByteBuffer asRead;
    cell.WriteLatex(keywords, points, asRead);
    // The tabs taken out with the indexes they had, to be put back in reverse order.
    std::vector<std::pair<int, std::unique_ptr<CDocObject>>> removed;
    const auto remove = [&](int index) {
        std::unique_ptr<CDocObject> tab;
        if (content->DeleteChild(index, false, &tab))
            removed.emplace_back(index, std::move(tab));
    };
    // The relation moves left with each removal, and at follows it: for a, tab, =, b it starts at
    // 3, child 2 is removed and at becomes 2; child 1 is no tab, so the loop ends.
    while (at > 1 && IsAlignmentTab(content->GetChild(at - 1))) {
        remove(at - 1);
        --at;
    }
    if (m_type == 1 || m_type == 7) {
        // Behind the relation at stays put, since each removal brings the next child to at + 1.
        while (IsAlignmentTab(content->GetChild(at + 1)))
            remove(at + 1);
    }
    // Only marks that the writer puts back from the relation symbols go: tabs placed elsewhere stay where they
    // were read, so that the line is written back as it was read.
    CByteBuffer reduced;
    cell.WriteLatex(keywords, points, reduced);
    if (reduced.GetLength() == asRead.GetLength() &&
        std::equal(reduced.GetData(), reduced.GetData() + reduced.GetLength(), asRead.GetData()))
        return;
    // Each index was valid at the moment of its removal, so the last tab taken out goes in first.
    // Two tabs before a relation at child 3 were removed as 2 and then 1; inserting at 1 and then
    // at 2 restores both places.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        content->InsertChild(it->second, it->first, nullptr);
}

uint16_t CDisplay::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    JoinNumberingEvents(owner);
    scanner.Token().m_consumed = 1;
    CCharString groups[4];
    for (CCharString& group : groups) {
        if (!ReadBracedGroup(scanner, group))
            return READ_LIST_END;
    }
    // Text that is no number counts as type 0, and a type beyond the last becomes the last. A
    // column count out of range ends the reading instead, since it decides how many cells each
    // line must have.
    m_type = std::clamp(std::atoi(groups[0].GetString()), 0, static_cast<int>(TYPE_LAST));
    const int columns = std::atoi(groups[1].GetString());
    if (columns < 1 || columns > MAX_CELLS)
        return READ_LIST_END;
    m_key = TrimmedKey(groups[2]);
    if (IsKeyInUse(owner, NOTICE_READ, m_key))
        m_key = CCharString();
    m_secondKey = groups[3];
    GetCells().DeleteAll();
    m_lines.clear();
    // ReadLine takes its cell count from GetColumns, so the columns are set up before the lines
    // are read; the rows follow below, once their number is known.
    ResetRecords(0, columns, ALIGN_LEFT, GetVerticalAlignment());
    // The brace around the lines is optional. It is looked for in the raw text, which must happen
    // before NextIsKeyword leaves a token waiting.
    const bool grouped = SkipChar(scanner, '{');
    const uint16_t childStyle = GetChildStyle(style);
    bool kept = false;
    while (NextIsKeyword(scanner, KEYWORD_DISPLAYLINE)) {
        // Checked before the line is read: with 3 columns and 4 lines so far, the next line would
        // make 15 cells. The product is taken in 64 bits to keep it from overflowing.
        if (static_cast<int64_t>(m_lines.size() + 1) * columns > MAX_CELLS)
            return READ_LIST_END;
        scanner.Token().m_consumed = 1;
        if (ReadLine(owner, childStyle, scanner, static_cast<int>(m_lines.size())) != READ_OK)
            return READ_LIST_END;
        kept = kept || !m_lines.back()->GetKeptMarkup().empty();
    }
    if (grouped) {
        if (scanner.NextToken() != TOKEN_GROUP_CLOSE)
            return READ_LIST_END;
        scanner.Token().m_consumed = 1;
    }
    ResetRecords(static_cast<int>(m_lines.size()), columns, ALIGN_LEFT, GetVerticalAlignment());
    SetVerticalAlignment(VALIGN_CENTER);
    // The display's key moves to the first line when that line has none, and the display gives it
    // up so that the key is not held twice. If the first line has a key of its own, both stay.
    if (!m_key.IsEmpty() && !m_lines.empty() && m_lines.front()->m_key.IsEmpty()) {
        m_lines.front()->m_key = m_key;
        m_key = CCharString();
    }
    AlignCells();
    for (int n = 1; n <= GetCells().GetCount(); ++n) {
        if (CDisplayLineCell* cell = GetLineCell(n))
            RemoveWrittenMarks(*cell, scanner.GetKeywordCatalog());
    }
    if (kept)
        ShowMessage(owner ? owner->GetMessageService() : nullptr, MSG_WARNING, MSG_DISPLAY_LINE_KEPT);
    return READ_OK;
}

uint16_t CDisplay::ReadLine(CParagraph* owner, uint16_t style, CTextScanner& scanner, int row) {
    // Taken before the group of cells, so that kept markup covers that group and the record's four
    // groups behind it.
    const uint32_t start = scanner.GetPosition();
    CCharString text;
    if (!ReadBracedGroup(scanner, text))
        return READ_LIST_END;
    // The cells are read from a copy of the group by a scanner of their own; the outer scanner
    // already stands behind the group, where the record's groups follow.
    CTextScanner line(text.GetString(), static_cast<uint32_t>(text.GetLength()), scanner.GetStyleTable(),
                      scanner.GetKeywordCatalog(), scanner.GetPictureMaker());
    line.SetMathState(CTextScanner::MATH_DISPLAY);
    const bool oldForm = NextIsKeyword(line, KEYWORD_OBSOLETELINE);
    if (!oldForm && !NextIsKeyword(line, KEYWORD_CELL))
        return READ_LIST_END;
    const int columns = GetColumns();
    for (int c = 0; c < columns; ++c) {
        auto cell = std::make_unique<CDisplayLineCell>(ALIGN_LEFT, NewCellContent());
        // A line of the old form cannot be edited: it keeps its markup and shows as an empty line.
        if (!oldForm && cell->ReadLatex(owner, style, line) != READ_OK)
            return READ_LIST_END;
        line.SetMathState(CTextScanner::MATH_DISPLAY);
        cell->SetRect({static_cast<uint16_t>(c), static_cast<uint16_t>(row), static_cast<uint16_t>(c + 1),
                       static_cast<uint16_t>(row + 1)});
        GetCells().Insert(std::move(cell), CCellList::ORDER_APPEND);
    }
    auto record = std::make_unique<CDisplayLine>();
    if (record->ReadLatex(owner, scanner) != READ_OK)
        return READ_LIST_END;
    if (oldForm)
        record->SetKeptMarkup(std::string(scanner.GetData() + start, scanner.GetPosition() - start));
    m_lines.push_back(std::move(record));
    return READ_OK;
}

int CDisplay::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                         const CPositionPath* end) {
    const uint32_t before = buffer.GetLength();
    if (RangeInOneChild(start, end)) {
        CByteBuffer part;
        int written = 0;
        // Written to a separate buffer, because m_wrapMathRange is looked at after the child has
        // had the state, and the opening dollar sign must come before its text.
        WriteRangeInChild(*this, part, state, start, end, written);
        if (state.m_wrapMathRange)
            buffer.AppendByte('$');
        buffer.Append(part);
        if (state.m_wrapMathRange)
            buffer.AppendByte('$');
        state.m_wrapTaggedRange = 0;
        return static_cast<int>(buffer.GetLength() - before);
    }
    const CCellRect range = GetCellRange(start, end, nullptr);
    // The keys go out only with the whole display; for a part of it both groups are written empty,
    // so that the copy does not repeat them.
    const bool whole = range == CCellRect{0, 0, static_cast<uint16_t>(GetColumns()), static_cast<uint16_t>(GetRows())};
    int type = m_type;
    // A single column turns types 3, 12 and 13 into 2, and 9 into 8: one column of a type 12
    // display starts with {2}{1}. m_type itself does not change.
    if (range.ColumnSpan() == 1)
        type = (type == 3 || type == 12 || type == 13) ? 2 : type == 9 ? 8 : type;
    TexWriteChar(state.m_keywords, buffer, KEYWORD_DISPLAY);
    buffer.Append(FormatString("{%d}{%d}{", type, range.ColumnSpan()).GetString());
    if (whole)
        buffer.Append(m_key.GetString());
    buffer.Append("}{");
    if (whole)
        buffer.Append(m_secondKey.GetString());
    buffer.Append("}{");
    for (int row = range.top; row < range.bottom; ++row)
        WriteLine(state.m_keywords, buffer, range, row);
    buffer.AppendByte('}');
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

bool CDisplay::IsRowEmpty(int row) {
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = GetCells().Next(iterator)) {
        if (cell->GetRect().top == row && !cell->IsEmpty())
            return false;
    }
    return true;
}

void CDisplay::WriteLine(const CResourceCatalog* keywords, CByteBuffer& buffer, const CCellRect& range, int row) {
    // A row may have no record; it is then written with a fresh one, which has an automatic number
    // and no key.
    const CDisplayLine* record = row < GetLineCount() ? GetLine(row) : nullptr;
    TexWriteChar(keywords, buffer, KEYWORD_DISPLAYLINE);
    // A kept line is written as it was read until something is typed into it.
    if (record && !record->GetKeptMarkup().empty() && IsRowEmpty(row)) {
        // The kept markup holds its own braces and the record's groups, so nothing may be written
        // after it. Once a cell of the row has content, the markup is passed over and the line
        // takes the current form.
        buffer.Append(record->GetKeptMarkup().c_str());
        return;
    }
    buffer.AppendByte('{');
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = GetCells().Next(iterator)) {
        const CCellRect rect = cell->GetRect();
        if (rect.top == row && range.Contains(rect)) {
            if (auto* lineCell = dynamic_cast<CDisplayLineCell*>(cell))
                lineCell->WriteLatex(keywords, DisplayTabCount(m_type), buffer);
        }
    }
    buffer.AppendByte('}');
    // The last line is that of the range, not of the display: when rows 0 and 1 of 5 are written,
    // range.bottom is 2 and row 1 leaves out its space after.
    const CDisplayLine fresh;
    (record ? *record : fresh).WriteLatex(keywords, buffer, IsNumberedDisplayType(m_type), row + 1 == range.bottom);
}
