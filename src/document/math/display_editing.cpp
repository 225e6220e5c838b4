// Editing a display: alignment tabs placed at the caret or around a range, lines split, joined, deleted and
// numbered, the cells stepped through, and a display whose only line is emptied dissolved into a math run.
#include "document/math/display.h"
#include "document/math/display_line_cell.h"
#include "document/math/structure_editing.h"
#include "document/objects/edit_context.h"
#include "document/objects/input_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_path.h"
#include "document/objects/run.h"
#include "document/objects/space.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"

#include <algorithm>

namespace {

// The format tag that offers an alignment tab.
enum : int { TAG_ALIGNMENT_TAB = 6 };

} // namespace

// Used when the only line has become empty. The new run reaches the caller through
// context.replacement, and the answer asks the caller to put it in the display's place.
int CDisplay::Dissolve(int code, CEditContext& context) {
    auto run = std::make_unique<CRun>(RUN_MATH, GetMode());
    if (auto* content = dynamic_cast<CObjectList*>(GetCellContent(1, true)))
        run->TakeContentOf(*content);
    run->InvalidateLayout(nullptr, 0, false);
    // The caret path needs the run's address, so it is made before the run is moved into the
    // context.
    context.outPath = std::make_unique<CPositionPath>(run.get(), 0);
    context.replacement = std::move(run);
    context.changed = code == CMD_DELETE_LEFT ? 12 : 4;
    return EDIT_REPLACE_ME;
}

// An index counts the children before a caret, and a tab goes in right after them. In "abcd" with
// 1 and 3, the first tab becomes child 2, the second index moves from 3 to 4, and the second tab
// becomes child 5, giving "a&bc&d" with the indexes at 2 and 5.
bool CDisplay::PlaceAlignmentTabs(CDocObject& content, int& first, int& second) {
    // The tabs that go no longer count in the indexes.
    const auto without = [&](int index) {
        int kept = index;
        for (int i = index; i >= 1; --i)
            kept -= IsAlignmentTab(content.GetChild(i)) ? 1 : 0;
        return kept;
    };
    // Both indexes are corrected while the old tabs are still in the content, because the count
    // looks at them. With "a&bc" and index 3, one tab lies before the caret and the index becomes
    // 2.
    first = without(first);
    if (second >= 0)
        second = without(second);
    content.RemoveAlignmentTabs();
    for (int* index : {&first, &second}) {
        if (*index < 0)
            continue;
        std::unique_ptr<CDocObject> tab = std::make_unique<CSpace>(SPACE_ALIGNMENT_TAB, CHILD_STYLE, nullptr);
        if (!content.InsertChild(tab, *index + 1, nullptr))
            return false;
        ++*index;
        // The first tab pushes everything after it one place on, the second position included.
        if (index == &first && second >= 0)
            ++second;
    }
    return true;
}

int CDisplay::HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                                 CEditContext& context) {
    if (!start || !end || !start->GetDeeper() || !end->GetDeeper())
        return 0;
    const int code = message.GetCode();
    if (RangeInOneChild(start, end)) {
        CDocObject* content = GetChildAt(start->GetIndex());
        if (!content)
            return 0;
        // The content is asked first; only a command it leaves unanswered can become a pair of
        // tabs here.
        if (const int answer =
                content->HandleRangeCommand(message, start->GetDeeper(), end->GetDeeper(), content->GetMode(), context))
            return answer;
        CPositionPath* from = start->GetDeeper();
        CPositionPath* to = end->GetDeeper();
        // Tabs are children of the line's own list, so both ends must lie directly in it and not
        // inside a nested object.
        if (code != CMD_ALIGNMENT_TAB || from->GetDeeper() || to->GetDeeper())
            return 0;
        // The range is set off: a tab before it and one after it.
        int first = std::min(from->GetIndex(), to->GetIndex());
        int second = std::max(from->GetIndex(), to->GetIndex());
        if (!PlaceAlignmentTabs(*content, first, second))
            return 0;
        // The range grows to take in both tabs: from 1 to 3 in "abcd" it becomes 1 to 5. The start
        // path gets the lower end even if the range was given backwards.
        from->SetIndex(first - 1);
        to->SetIndex(second);
        context.changed = 1;
        InvalidateLayout(nullptr, 0, false);
        return EDIT_HANDLED;
    }
    switch (code) {
    case CMD_DECORATE: {
        const int answer = HandleCommand(message, 2, start, style, context);
        // The range collapses to its start whatever the answer, so no end is kept from before the
        // snapshot was applied.
        end->Assign(*start);
        return answer;
    }
    case CMD_PROPERTIES: {
        const CCellRect range = GetCellRange(start, end, nullptr);
        const bool lines = range.left == 0 && range.right >= GetColumns();
        const bool columns = range.top == 0 && range.bottom >= GetRows();
        // A block that spans neither whole lines nor whole columns has no properties to show, so
        // the command stays unanswered.
        if (!lines && !columns)
            return 0;
        std::unique_ptr<CCommandMessage> request = BuildPropertiesMessage(start, end);
        DispatchEditMessage(AppServicesOf(context.paragraph), *request, true);
        return EDIT_HANDLED;
    }
    default:
        return 0;
    }
}

// Across cells only an UNDOLIST object is accepted, and it stands for a deletion. Emptying the
// object pointer marks it as used up; on false it stays with the caller.
bool CDisplay::ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                            CTexParagraph* paragraph) {
    if (RangeInOneChild(start, end))
        return CTabularObject::ReplaceRange(start, end, object, paragraph);
    if (!object || object->GetKind() != UNDOLIST)
        return false;
    DeleteCells(GetCellRange(start, end, nullptr));
    object.reset();
    InvalidateLayout(nullptr, 0, false);
    return true;
}

// Unlike ReplaceRange, this answers true across cells even when nothing was applied. Other
// material then stays in paste.material, so the answer alone doesn't tell whether the grid
// changed.
bool CDisplay::ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste, CTexParagraph* paragraph) {
    if (RangeInOneChild(start, end))
        return CTabularObject::ReplaceInRange(start, end, paste, paragraph);
    if (paste.material && paste.material->GetKind() == UNDOLIST) {
        DeleteCells(GetCellRange(start, end, nullptr));
        paste.material.reset();
        InvalidateLayout(nullptr, 0, false);
    }
    return true;
}

// The bottom and right of a range are exclusive. Deleting rows 1 to 3 of four lines removes the
// cells of rows 1 and 2, moves the cell of row 3 to row 1, erases records 1 and 2 and leaves two
// rows.
void CDisplay::DeleteCells(const CCellRect& range) {
    const bool allColumns = range.left == 0 && range.right >= GetColumns();
    const bool allRows = range.top == 0 && range.bottom >= GetRows();
    const int rows = range.RowSpan();
    const int columns = range.ColumnSpan();
    // The strict comparisons keep at least one line and one column. They also make the cases
    // exclude each other, so allColumns alone tells below which way the gap closes.
    if ((allColumns && rows < GetRows()) || (allRows && columns < GetColumns())) {
        // Counting down keeps the numbers of the cells still to be visited unchanged by each
        // removal.
        for (int n = GetCells().GetCount(); n >= 1; --n) {
            if (GetCells().GetAt(n)->Overlaps(range))
                GetCells().RemoveAt(n);
        }
        CCellList::Node* iterator = nullptr;
        while (CGridCell* cell = GetCells().Next(iterator)) {
            const CCellRect rect = cell->GetRect();
            if (allColumns && rect.top >= range.bottom)
                cell->Offset(0, -rows);
            else if (!allColumns && rect.left >= range.right)
                cell->Offset(-columns, 0);
        }
        if (allColumns) {
            // The records belong to lines, so they go only with rows; deleting columns leaves them
            // alone. The limits keep the erased range inside the vector if it holds fewer records
            // than the grid has rows.
            m_lines.erase(m_lines.begin() + std::min<int>(range.top, GetLineCount()),
                          m_lines.begin() + std::min<int>(range.bottom, GetLineCount()));
            ResetRecords(GetRows() - rows, GetColumns(), ALIGN_LEFT, GetVerticalAlignment());
        } else {
            ResetRecords(GetRows(), GetColumns() - columns, ALIGN_LEFT, GetVerticalAlignment());
        }
        // Another line may now be the first or last, which changes its alignment in types 5 and
        // 11.
        AlignCells();
        return;
    }
    // The whole grid, or a part that is no band of lines or columns: its cells are emptied.
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = GetCells().Next(iterator)) {
        // Cells get fresh content and stay in the grid, so rows, columns and line records remain
        // as they were.
        if (range.Contains(cell->GetRect()))
            cell->SetContent(NewCellContent());
    }
}

std::unique_ptr<CPositionPath> CDisplay::MakeEdgePath(int side) {
    CDocObject* content = GetCellContent(1, true);
    if (!content)
        return nullptr;
    auto path = std::make_unique<CPositionPath>(this, 1);
    path->SetDeeper(std::make_unique<CPositionPath>(content, side == 2 ? content->GetChildCount() : 0));
    return path;
}

bool CDisplay::IsPlainTextInLine(const CPositionPath* path) {
    CDocObject* content = path && path->GetDeeper() ? GetChildAt(path->GetIndex()) : nullptr;
    return content && content->IsPlainTextPath(path->GetDeeper());
}

// The base class's answer is returned unchanged; the tag is only added to the input state.
bool CDisplay::GetFormatAtPosition(CInputState& input, const CPositionPath* path) {
    const bool answer = CTabularObject::GetFormatAtPosition(input, path);
    if (DisplayTabCount(m_type) > 0 && IsPlainTextInLine(path))
        input.AddTag(TAG_ALIGNMENT_TAB);
    return answer;
}

bool CDisplay::GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) {
    const bool answer = CTabularObject::GetFormatForRange(input, start, end);
    // Setting off a range takes two tabs, so only types 1 and 7, which have two alignment points,
    // offer it.
    if (DisplayTabCount(m_type) == 2 && RangeInOneChild(start, end) && IsPlainTextInLine(start) &&
        IsPlainTextInLine(end))
        input.AddTag(TAG_ALIGNMENT_TAB);
    return answer;
}

// Only the cells move; the row count and line records are left to the caller. With a negative
// shift the rows moved into must already be free, as in JoinLines, which removes a cell first.
void CDisplay::ShiftRows(int row, int dr) {
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = GetCells().Next(iterator)) {
        if (cell->GetRect().top >= row)
            cell->Offset(0, dr);
    }
}

// Works only in a one-column grid, where cell n stands in row n - 1. On success the path is moved
// to the start of the new line.
bool CDisplay::SplitLine(CPositionPath& path, CTexParagraph* paragraph) {
    const int n = path.GetIndex();
    CGridCell* cell = GetCells().GetAt(n);
    CPositionPath* inner = path.GetDeeper();
    if (!cell || !inner || GetColumns() != 1 || !cell->GetContent())
        return false;
    CDocObject* content = cell->GetContent();
    std::unique_ptr<CDocObject> rest;
    if (inner->GetIndex() < content->GetChildCount())
        rest = content->SplitAt(*inner, paragraph, 3);
    // A caret at the end leaves nothing to split off, but the new line still needs content to hold
    // the caret.
    if (!rest)
        rest = NewCellContent();
    const int row = cell->GetRect().top;
    ShiftRows(row + 1, 1);
    auto next = NewGridCell(ALIGN_LEFT, std::move(rest));
    next->SetRect({0, static_cast<uint16_t>(row + 1), 1, static_cast<uint16_t>(row + 2)});
    if (!GetCells().Insert(std::move(next), CCellList::ORDER_TOP_LEFT)) {
        ShiftRows(row + 2, -1);
        return false;
    }
    // The upper line keeps its number, tag and key; the new line below it starts with a fresh
    // record.
    m_lines.insert(m_lines.begin() + std::min(row + 1, GetLineCount()), std::make_unique<CDisplayLine>());
    ResetRecords(GetRows() + 1, 1, ALIGN_LEFT, GetVerticalAlignment());
    // Types 0 and 6 are the one-line forms, so a second line turns them into 1 and 7. This comes
    // before AlignCells, which reads the type.
    m_type = m_type == 0 ? 1 : m_type == 6 ? 7 : m_type;
    AlignCells();
    path.SetIndex(n + 1);
    path.SetDeeper(std::make_unique<CPositionPath>(GetCellContent(n + 1, true), 0));
    return true;
}

// Line n takes in the children of line n + 1, and the path ends at the seam between them. Grids
// with more than one column are refused.
bool CDisplay::JoinLines(int n, CTexParagraph* paragraph, CPositionPath& path) {
    CDocObject* first = GetCellContent(n, true);
    CDocObject* second = GetCellContent(n + 1, true);
    if (!first || !second || GetColumns() != 1)
        return false;
    // Taken before children are appended, while the count still marks the end of the first line's
    // own content.
    const int caret = first->GetChildCount();
    // Each round takes the second line's first child, which keeps the order. A child that can't be
    // taken out ends the loop, which would otherwise never finish.
    while (second->GetChildCount() > 0) {
        std::unique_ptr<CDocObject> child;
        if (!second->DeleteChild(1, false, &child) || !child)
            break;
        first->InsertChild(child, first->GetChildCount() + 1, paragraph);
    }
    GetCells().RemoveAt(n + 1);
    ShiftRows(n + 1, -1);
    // The joined line keeps the second line's number, tag and key.
    if (n - 1 < GetLineCount())
        m_lines.erase(m_lines.begin() + (n - 1));
    ResetRecords(GetRows() - 1, 1, ALIGN_LEFT, GetVerticalAlignment());
    // A single remaining line goes back to a one-line form that keeps the numbering: type 4
    // becomes 0 and type 10 becomes 6.
    if (GetRows() == 1)
        m_type = IsNumberedDisplayType(m_type) ? 0 : 6;
    AlignCells();
    path.SetIndex(n);
    path.SetDeeper(std::make_unique<CPositionPath>(first, caret));
    return true;
}

// Takes a line index from 0 and ignores one out of range. Both the line's record and the display's
// type may change, since the type says whether numbers are shown at all.
void CDisplay::ToggleNumber(int line) {
    if (line < 0 || line >= GetLineCount())
        return;
    CDisplayLine& record = *GetLine(line);
    switch (record.m_numbering) {
    case CDisplayLine::NUMBER_NONE:
        if (m_type <= 6) {
            record.m_numbering = record.GetTag() ? CDisplayLine::NUMBER_TAG : CDisplayLine::NUMBER_AUTO;
            if (m_type == 6)
                m_type = 0;
        }
        break;
    case CDisplayLine::NUMBER_AUTO:
        if (m_type > 5 && m_type <= 11) {
            m_type -= 6;
            for (int i = 0; i < GetLineCount(); ++i) {
                if (i != line)
                    GetLine(i)->m_numbering = CDisplayLine::NUMBER_NONE;
            }
        } else if (m_type >= 1 && m_type <= 5) {
            record.m_numbering = CDisplayLine::NUMBER_NONE;
            const bool numbered =
                std::any_of(m_lines.begin(), m_lines.end(), [](const auto& l) { return l->m_numbering != 0; });
            // When the last number goes, the unnumbered form takes over and every record is set to
            // automatic again, so that a later toggle finds the state the branch above expects.
            if (!numbered) {
                m_type += 6;
                for (auto& l : m_lines)
                    l->m_numbering = CDisplayLine::NUMBER_AUTO;
            }
        } else if (m_type == 0) {
            m_type = 6;
        }
        break;
    default:
        // Only the numbering mode changes; the tag stays in the record, so toggling again finds it
        // and restores NUMBER_TAG.
        if (m_type <= 5)
            record.m_numbering = CDisplayLine::NUMBER_NONE;
        break;
    }
}

int CDisplay::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t, CEditContext& context) {
    const int code = message.GetCode();
    // These commands act on lines, so they are held back from the content here. The two delete
    // commands are still offered to it in their own case below; the others never are.
    const bool lineCommand = code == CMD_SPLIT || code == CMD_NEXT_FIELD || code == CMD_PREVIOUS_FIELD ||
                             code == CMD_DELETE_LEFT || code == CMD_DELETE_RIGHT;
    if (!lineCommand) {
        if (const int answer = ForwardToChildAt(*this, message, mode, path, context))
            return answer;
    }
    bool changed = false;
    int answer = 0;
    const int n = path ? path->GetIndex() : 0;
    CDocObject* content = path && path->GetDeeper() ? GetChildAt(n) : nullptr;
    switch (code) {
    case CMD_SPLIT:
        if (mode == 3 && content) {
            changed = SplitLine(*path, context.paragraph);
            answer = EDIT_HANDLED;
        }
        break;
    case CMD_DELETE_LEFT:
    case CMD_DELETE_RIGHT: {
        if (mode != 3 || !content)
            break;
        // The content deletes what it can itself; only a deletion it leaves unanswered may join
        // lines or dissolve the display.
        if (const int inner = ForwardToChildAt(*this, message, mode, path, context))
            return inner;
        if (GetColumns() != 1)
            return 0;
        const int index = path->GetDeeper()->GetIndex();
        if (GetRows() == 1 && content->GetChildCount() == 0)
            return Dissolve(code, context);
        answer = EDIT_HANDLED;
        if (code == CMD_DELETE_LEFT && index == 0 && n > 1)
            changed = JoinLines(n - 1, context.paragraph, *path);
        else if (code == CMD_DELETE_RIGHT && index == content->GetChildCount() && n < GetRows())
            changed = JoinLines(n, context.paragraph, *path);
        break;
    }
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        if (mode != 3 || !content)
            break;
        answer = EDIT_HANDLED;
        if (GetColumns() == 1) {
            const CGridCell* cell = GetCells().PeekAt(n);
            // A missing cell gives -1, which ToggleNumber ignores.
            ToggleNumber(cell ? cell->GetRect().top : -1);
            changed = true;
        } else {
            // The next or previous cell, round the grid, at the start of its content.
            const int count = GetCells().GetCount();
            // Cell numbers start at 1, hence the shifts around the remainder. With 4 cells, next
            // from 4 gives 4 % 4 + 1 = 1, and previous from 1 gives (1 + 4 - 2) % 4 + 1 = 4.
            const int next = code == CMD_NEXT_FIELD ? n % count + 1 : (n + count - 2) % count + 1;
            path->SetIndex(next);
            path->SetDeeper(std::make_unique<CPositionPath>(GetCellContent(next, true), 0));
        }
        break;
    case CMD_PASTE:
        answer = mode == 3 ? EDIT_HANDLED : 0;
        break;
    case CMD_ALIGNMENT_TAB: {
        CPositionPath* inner = path ? path->GetDeeper() : nullptr;
        int caret = inner ? inner->GetIndex() : 0;
        int none = -1;
        // Content is set only when the path has a deeper step, so testing it first makes the use
        // of inner valid. The -1 in none asks for a single tab, and the caret ends up just after
        // it.
        if (mode != 3 || !content || inner->GetDeeper() || !PlaceAlignmentTabs(*content, caret, none))
            break;
        inner->SetIndex(caret);
        changed = true;
        answer = EDIT_HANDLED;
        break;
    }
    case CMD_INSERT_OBJECT:
        answer = mode == 3 && (context.pendingFlags & PENDING_MARK) ? EDIT_HANDLED : 0;
        break;
    case CMD_DECORATE: {
        CDisplaySnapshot* snapshot = nullptr;
        unsigned apply = 0;
        if (!HasObjectSelector(message, SELECT_DISPLAY) || !message.GetPointer(1, snapshot) || !snapshot)
            break;
        answer = EDIT_HANDLED;
        // With a zero or missing value 4 nothing is applied, but the command is still handled and
        // the display's own snapshot released below.
        if (message.GetUnsigned(4, apply) && apply != 0) {
            ApplySnapshot(*snapshot, context.paragraph);
            changed = true;
        }
        // Released only after it was applied, because the message points into it. A snapshot owned
        // elsewhere is left alone.
        if (snapshot == m_snapshot.get())
            m_snapshot.reset();
        break;
    }
    case CMD_PROPERTIES:
        answer = mode == 1 || mode == 2 ? DispatchProperties(*this, AppServicesOf(context.paragraph)) : 0;
        break;
    default:
        break;
    }
    // Shared end for the commands that changed the display itself; answers from the content and
    // from Dissolve return earlier and don't pass here.
    if (changed) {
        context.changed = 1;
        InvalidateLayout(nullptr, 0, false);
    }
    return answer;
}
