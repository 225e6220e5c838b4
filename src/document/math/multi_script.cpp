/*
 * Edits, reads and writes a script of stacked lines by treating it as a grid of one column, with
 * the cell work left to CTabularObject. A stack begins either with two rows built by the
 * constructor or empty, in which case ReadLatex has to read the cells before it can set the number
 * of rows. A command goes first to the line that holds the caret, and what that line leaves
 * unanswered may join, split or cross lines. A range within a single line is handled and written
 * by that line alone, without the markup of the stack.
 */
#include "document/math/multi_script.h"

#include "document/math/grid_cell.h"
#include "document/math/structure_editing.h"
#include "document/math/tabular_box.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/math_font.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

CMultiScript::CMultiScript(int32_t kind, std::unique_ptr<CDocObject> first, std::unique_ptr<CDocObject> second,
                           uint16_t mode)
    : CTabularObject(kind, mode) {
    // The grid has to exist before ReplaceCellContent can put the two contents into cells 1 and 2.
    // A cell whose content is null keeps what the grid was built with.
    BuildGrid(2, 1, ALIGN_CENTER, VALIGN_TOP);
    if (first)
        ReplaceCellContent(1, std::move(first));
    if (second)
        ReplaceCellContent(2, std::move(second));
}

std::unique_ptr<CDocObject> CMultiScript::Construct(int32_t kind, uint16_t mode, const CObjectRequest*) {
    // This picks the constructor that builds no grid; ReadLatex sets up the rows itself.
    return std::make_unique<CMultiScript>(kind, mode);
}

std::unique_ptr<CDocObject> CMultiScript::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CMultiScript>(*this, paragraph);
}

uint16_t CMultiScript::GetChildStyle(uint16_t style) {
    // In text a stack becomes math; in math the script style of the surrounding list stays.
    return (style & MODE_TEXT) ? static_cast<uint16_t>((style & 0xFF00) | MODE_MATH) : style;
}

std::unique_ptr<CDocObject> CMultiScript::NewCellContent() {
    // The mode goes through GetChildStyle, so a stack that stands in text still gets math lines.
    return std::make_unique<CObjectList>(ENTRY, GetChildStyle(GetMode()));
}

std::unique_ptr<CPositionPath> CMultiScript::MakeEdgePath(int side) {
    // Either side leads into the first line; side only selects the end within that line. The last
    // line is never entered from here.
    CDocObject* content = GetCellContent(1, true);
    std::unique_ptr<CPositionPath> inner = content ? content->MakeEdgePath(side) : nullptr;
    if (!inner)
        return nullptr;
    auto path = std::make_unique<CPositionPath>(this, 1);
    path->SetDeeper(std::move(inner));
    return path;
}

void CMultiScript::SetCellMargins(CFormatState& state, CTabularBox& record) {
    // Two of the four margins get half the cell height and the others stay zero. The division
    // drops the remainder, so 7 gives 3.
    const int32_t half = GetMathFontParam(state, FONT_PARAM_CELL_HEIGHT) / 2;
    record.m_cellMargins = {0, half, 0, half};
}

CBox CMultiScript::GetStrutBox(CFormatState& state) {
    CBox box;
    // Without an output device the box is returned as constructed.
    if (COutputDevice* device = state.GetOutputDevice())
        device->GetStrutBox(box, state.GetView(), state.GetCurrentFont(), 0);
    return box;
}

int CMultiScript::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                             const CPositionPath* end) {
    int written = 0;
    if (WriteRangeInChild(*this, buffer, state, start, end, written))
        return written;
    const uint32_t before = buffer.GetLength();
    // A grid without column records writes nothing, and the length returned is then 0.
    if (GetColumnSpecs()) {
        TexWriteChar(state.m_keywords, buffer, GetKind() == ML_SUPER ? KEYWORD_MLSUPER : KEYWORD_MLSUB);
        buffer.Append("{");
        // The rectangle comes from the two paths, so a range over several lines writes just those
        // lines, still inside the keyword and its group.
        WriteCells(state.m_keywords, buffer, GetCellRange(start, end, nullptr));
        buffer.Append("}");
    }
    state.m_wrapTaggedRange = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

uint16_t CMultiScript::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    scanner.Token().m_consumed = 1;
    CCharString group;
    if (!TakeBracedGroup(scanner, group))
        return READ_LIST_END;
    SetMode(style);
    // The number of rows is unknown until the cells have been read, so the records start with 0
    // rows and are reset below with the number found.
    ResetRecords(0, 1, ALIGN_CENTER, VALIGN_CENTER);
    // The cells get a scanner of their own over the text of the group, so reading them cannot run
    // past the closing brace.
    CTextScanner cells(group.GetString(), static_cast<uint32_t>(group.GetLength()), scanner.GetStyleTable(),
                       scanner.GetKeywordCatalog(), scanner.GetPictureMaker());
    const int rows = ReadCellSequence(owner, GetChildStyle(style), cells);
    if (rows < 1)
        return READ_LIST_END;
    ResetRecords(rows, 1, ALIGN_CENTER, VALIGN_CENTER);
    return READ_OK;
}

int CMultiScript::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t,
                                CEditContext& context) {
    if (const int answer = ForwardToChildAt(*this, message, mode, path, context))
        return answer;
    const bool inside = mode == 3 && path && path->GetDeeper();
    const int code = message.GetCode();
    int answer = 0;
    switch (code) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT:
        // Deletion joins at an edge when it runs towards the stack, and from inside when the grid
        // has a single column or a single row.
        if ((code == CMD_DELETE_RIGHT && mode == 1) || (code == CMD_DELETE_LEFT && mode == 2) ||
            (mode == 3 && (GetColumns() == 1 || GetRows() == 1)))
            answer = JoinAtBoundary(message, context, mode == 3 ? path : nullptr);
        break;
    case CMD_INSERT_OBJECT:
    case CMD_PASTE: {
        // A space whose value in slot 1 is missing or 0 is the one insertion answered with 0.
        if (code == CMD_INSERT_OBJECT && mode == 2 && HasObjectSelector(message, SELECT_SPACE)) {
            unsigned value = 0;
            if (!message.GetUnsigned(1, value) || value == 0)
                return 0;
        }
        // Material aimed at the stack itself (not into a line) has no place: nothing is inserted.
        return EDIT_HANDLED;
    }
    case CMD_SPLIT:
        answer = inside ? SplitCell(context, *path) : 0;
        break;
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
        return inside && context.pending ? MoveCaretVertically(code, *path, *context.pending) : 0;
    case CMD_NEXT_FIELD:
    case CMD_PREVIOUS_FIELD:
        return inside ? MoveToNeighbourField(code, *path) : 0;
    default:
        return 0;
    }
    // Only deletions and splits get this far, and for them a nonzero answer means that the content
    // changed.
    return FinishCommand(answer != 0, answer, context);
}

int CMultiScript::HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t,
                                     CEditContext& context) {
    if (!start || !end || !start->GetDeeper() || !end->GetDeeper())
        return 0;
    // The line's answer is final here, even when it is 0; the stack does not try the command
    // afterwards.
    if (RangeInOneChild(start, end)) {
        CDocObject* content = GetChildAt(start->GetIndex());
        return content ? content->HandleRangeCommand(message, start->GetDeeper(), end->GetDeeper(), content->GetMode(),
                                                     context)
                       : 0;
    }
    const CCellRect range = GetCellRange(start, end, nullptr);
    switch (message.GetCode()) {
    case CMD_DECORATE: {
        const int answer = HandleCommand(message, 2, start, GetMode(), context);
        // The end is moved onto the start whatever the answer was, so no range is left over.
        end->Assign(*start);
        return answer;
    }
    case 1: {
        unsigned alignment = 0;
        // Alignment belongs to the whole column, so the range must take in every row: with 3
        // lines, top 0 and bottom 3. A partial range returns 0.
        if (range.top != 0 || range.bottom != GetRows() || !message.GetUnsigned(0, alignment))
            return 0;
        return FinishCommand(SetColumnAlignment(static_cast<int>(alignment), range.left + 1, range.ColumnSpan()),
                             EDIT_HANDLED, context);
    }
    case CMD_MODIFY_OBJECT:
        return EDIT_HANDLED;
    default:
        return 0;
    }
}
