#include "document/math/display.h"

#include "document/math/display_line_cell.h"
#include "document/math/structure_editing.h"
#include "document/math/tabular_box.h"
#include "document/objects/atom_spacing.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/input_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/math_font.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/object_matcher.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "document/objects/run.h"
#include "document/objects/space.h"
#include "document/objects/style_table.h"
#include "document/objects/tree_walker.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/format_string.h"
#include "foundation/keyword_ids.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The format tag that offers an alignment tab.
enum : int { TAG_ALIGNMENT_TAB = 6 };

bool NextIsKeyword(CTextScanner& scanner, unsigned id) {
    return scanner.NextToken() == TOKEN_KEYWORD && scanner.Token().m_commandId == id;
}

// Whether the next character after blanks is `c` (no token may be waiting); it is consumed when it is.
bool SkipChar(CTextScanner& scanner, char c) {
    uint32_t p = scanner.GetPosition();
    while (p < scanner.GetLength() && scanner.GetData()[p] == ' ')
        ++p;
    if (p >= scanner.GetLength() || scanner.GetData()[p] != c)
        return false;
    scanner.SetPosition(p + 1);
    return true;
}

CCharString Trimmed(const CCharString& text) {
    CCharString trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    return trimmed;
}

// The key part of a second key text: after its first comma, the whole text without one.
CCharString KeyPart(const CCharString& text) {
    const int comma = text.Find(',');
    return comma < 0 ? text : CCharString(text.GetString() + comma + 1);
}

// Grows column c (0-based) of the record to the width. The display stays centred: both sides give half the growth
// from the outer margin while it lasts; then the left margin is used up and the display grows to the right.
void WidenDisplayColumn(CTabularBox& record, int c, int32_t width) {
    std::vector<int32_t>& colx = record.m_colx;
    const size_t left = static_cast<size_t>(c);
    if (colx.size() < left + 2)
        return;
    const int32_t grow = width - (colx[left + 1] - colx[left]);
    if (grow <= 0)
        return;
    const int32_t half = grow / 2;
    int32_t before = half;
    // An odd unit goes to the right: the column gets all it needs.
    int32_t after = grow - half;
    if (half >= record.m_outerHorizontal) {
        before = record.m_delimiters[0] + colx[0];
        after = grow - before;
        record.GetBox()->width += grow;
    } else {
        record.m_outerHorizontal -= half;
    }
    for (size_t i = 0; i < colx.size(); ++i)
        colx[i] += i <= left ? -before : after;
}

// The tag property that gives a display's least vertical margin.
enum : int { TAG_DISPLAY_SPACE = 5603 };

// A font parameter of the tag's font times a factor of the tag (1 when the tag sets none), truncated.
int32_t ScaledFontParam(CFormatState& state, int param, int property, double factor) {
    state.SelectTagFont();
    COutputDevice* device = state.GetOutputDevice();
    if (!device)
        return 0;
    const double value = device->GetFontParam(state.GetView(), state.GetCurrentFont(), param);
    CStyleTable* styles = state.GetStyleTable();
    const double scale = styles ? styles->GetTagPropertyDouble(state.GetCurrentTag(), property) : 1.0;
    return static_cast<int32_t>(std::floor(value * scale * factor));
}

// Tells the owner that a key changed (3), went (5) or came (1); true when it answers that the new key is in use.
bool ReportKeyChange(CParagraph* owner, const CCharString& oldKey, const CCharString& newKey) {
    const int kind = oldKey.IsEmpty() ? NOTICE_ADDED : newKey.IsEmpty() ? NOTICE_REMOVED : NOTICE_CHANGED;
    const COwnerNotice notice = kind == NOTICE_REMOVED ? COwnerNotice(oldKey) : COwnerNotice(newKey, oldKey);
    return InvokeOptional(owner, NOTICE_CHANNEL_KEYS, kind, notice) == 1;
}

} // namespace

int DisplayTabCount(int type) {
    switch (type) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 10:
    case 11:
    case 15:
        return 0;
    case 1:
    case 7:
        return 2;
    default:
        return 1;
    }
}

bool IsNumberedDisplayType(int type) {
    return type >= 0 && type <= 5;
}

int DisplayLineAlignment(int type, bool firstLine, bool lastLine) {
    switch (type) {
    case 4:
    case 10:
        return ALIGN_CENTER;
    case 5:
    case 11:
        return firstLine ? ALIGN_LEFT : lastLine ? ALIGN_RIGHT : ALIGN_CENTER;
    default:
        return ALIGN_LEFT;
    }
}

CDisplay::CDisplay(uint16_t mode) : CTabularObject(DISPLAY, mode) {}

CDisplay::CDisplay(uint16_t mode, int type, const char* key)
    : CTabularObject(DISPLAY, mode), m_type(std::clamp(type, 0, static_cast<int>(TYPE_LAST))),
      m_key(Trimmed(CCharString(key ? key : ""))) {
    BuildGrid(1, 1, ALIGN_LEFT, VALIGN_CENTER);
    m_lines.push_back(std::make_unique<CDisplayLine>());
}

CDisplay::CDisplay(const CDisplay& source, CTexParagraph* paragraph)
    : CTabularObject(source, paragraph), m_type(source.m_type), m_secondKey(source.m_secondKey), m_key(source.m_key) {
    for (const auto& line : source.m_lines)
        m_lines.push_back(std::make_unique<CDisplayLine>(*line, paragraph));
    if (IsKeyInUse(paragraph, NOTICE_ADDED, m_key))
        m_key = CCharString();
    if (IsKeyInUse(paragraph, NOTICE_ADDED, KeyPart(m_secondKey))) {
        const int comma = m_secondKey.Find(',');
        m_secondKey = comma < 0 ? CCharString() : CCharString(m_secondKey.GetString(), comma + 1);
    }
}

CDisplay::~CDisplay() = default;

std::unique_ptr<CDocObject> CDisplay::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<CDisplay>(mode);
    return std::make_unique<CDisplay>(mode, static_cast<int>(std::min(request->values[1], 15u)), nullptr);
}

std::unique_ptr<CDocObject> CDisplay::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CDisplay>(*this, paragraph);
}

bool CDisplay::HasKey(const char* text) const {
    const CCharString key(text);
    if (key == m_key)
        return true;
    const int length = key.GetLength();
    const int start = m_secondKey.GetLength() - length;
    if (length > 0 && start > 0 && key == CCharString(m_secondKey.GetString() + start))
        return true;
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const auto& line) { return line->m_key == key; });
}

std::unique_ptr<CGridCell> CDisplay::NewGridCell(int alignment, std::unique_ptr<CDocObject> content) {
    return std::make_unique<CDisplayLineCell>(alignment, content ? std::move(content) : NewCellContent());
}

std::unique_ptr<CDocObject> CDisplay::NewCellContent() {
    return std::make_unique<CObjectList>(DISPLAYED, CHILD_STYLE);
}

CDisplayLineCell* CDisplay::GetLineCell(int n) {
    return dynamic_cast<CDisplayLineCell*>(GetCells().GetAt(n));
}

void CDisplay::AlignCells() {
    const int count = GetCells().GetCount();
    for (int n = 1; n <= count; ++n) {
        if (CGridCell* cell = GetCells().GetAt(n))
            cell->SetAlignment(DisplayLineAlignment(m_type, n == 1, n == count), false);
    }
}

void CDisplay::RemoveWrittenMarks(CDisplayLineCell& cell) {
    CDocObject* content = cell.GetContent();
    if (!content)
        return;
    const auto isTab = [](CDocObject* child) {
        return child && child->GetKind() == UBSPACE && child->GetSubtype() == SPACE_ALIGNMENT_TAB;
    };
    CKindMatcher relation(SPECCHAR, CKindMatcher::ANY, ATOM_REL);
    int at = 0;
    for (int i = 1; i <= content->GetChildCount(); ++i) {
        CDocObject* child = content->GetChild(i);
        if (child && relation.Accept(*child)) {
            at = i;
            break;
        }
    }
    if (at == 0) {
        // Marks written into a line without a relation symbol stand at its start.
        if (content->GetChildCount() == DisplayTabCount(m_type)) {
            while (isTab(content->GetChild(1)))
                content->DeleteChild(1, true, nullptr);
        }
        return;
    }
    while (at > 1 && isTab(content->GetChild(at - 1))) {
        content->DeleteChild(at - 1, true, nullptr);
        --at;
    }
    if (m_type == 1 || m_type == 7) {
        while (isTab(content->GetChild(at + 1)))
            content->DeleteChild(at + 1, true, nullptr);
    }
}

uint16_t CDisplay::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    scanner.Token().m_consumed = 1;
    CCharString groups[4];
    for (CCharString& group : groups) {
        if (!ReadBracedGroup(scanner, group))
            return READ_LIST_END;
    }
    m_type = std::clamp(std::atoi(groups[0].GetString()), 0, static_cast<int>(TYPE_LAST));
    const int columns = std::atoi(groups[1].GetString());
    if (columns < 1 || columns > MAX_CELLS)
        return READ_LIST_END;
    m_key = Trimmed(groups[2]);
    if (IsKeyInUse(owner, NOTICE_READ, m_key))
        m_key = CCharString();
    m_secondKey = groups[3];
    GetCells().DeleteAll();
    m_lines.clear();
    ResetRecords(0, columns, ALIGN_LEFT, GetVerticalAlignment());
    const bool grouped = SkipChar(scanner, '{');
    const uint16_t childStyle = GetChildStyle(style);
    bool kept = false;
    while (NextIsKeyword(scanner, KEYWORD_DISPLAYLINE)) {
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
    if (!m_key.IsEmpty() && !m_lines.empty() && m_lines.front()->m_key.IsEmpty()) {
        m_lines.front()->m_key = m_key;
        m_key = CCharString();
    }
    AlignCells();
    for (int n = 1; n <= GetCells().GetCount(); ++n) {
        if (CDisplayLineCell* cell = GetLineCell(n))
            RemoveWrittenMarks(*cell);
    }
    if (kept)
        ShowMessage(MSG_WARNING, MSG_DISPLAY_LINE_KEPT);
    return READ_OK;
}

uint16_t CDisplay::ReadLine(CParagraph* owner, uint16_t style, CTextScanner& scanner, int row) {
    const uint32_t start = scanner.GetPosition();
    CCharString text;
    if (!ReadBracedGroup(scanner, text))
        return READ_LIST_END;
    CTextScanner line(text.GetString(), static_cast<uint32_t>(text.GetLength()), scanner.GetStyleTable());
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
    const bool whole = range == CCellRect{0, 0, static_cast<uint16_t>(GetColumns()), static_cast<uint16_t>(GetRows())};
    int type = m_type;
    if (range.ColumnSpan() == 1)
        type = (type == 3 || type == 12 || type == 13) ? 2 : type == 9 ? 8 : type;
    TexWriteChar(buffer, KEYWORD_DISPLAY);
    buffer.Append(FormatString("{%d}{%d}{", type, range.ColumnSpan()).GetString());
    if (whole)
        buffer.Append(m_key.GetString());
    buffer.Append("}{");
    if (whole)
        buffer.Append(m_secondKey.GetString());
    buffer.Append("}{");
    for (int row = range.top; row < range.bottom; ++row)
        WriteLine(buffer, range, row);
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

void CDisplay::WriteLine(CByteBuffer& buffer, const CCellRect& range, int row) {
    const CDisplayLine* record = row < GetLineCount() ? GetLine(row) : nullptr;
    TexWriteChar(buffer, KEYWORD_DISPLAYLINE);
    // A kept line is written as it was read until something is typed into it.
    if (record && !record->GetKeptMarkup().empty() && IsRowEmpty(row)) {
        buffer.Append(record->GetKeptMarkup().c_str());
        return;
    }
    buffer.AppendByte('{');
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = GetCells().Next(iterator)) {
        const CCellRect rect = cell->GetRect();
        if (rect.top == row && range.Contains(rect)) {
            if (auto* lineCell = dynamic_cast<CDisplayLineCell*>(cell))
                lineCell->WriteLatex(DisplayTabCount(m_type), buffer);
        }
    }
    buffer.AppendByte('}');
    const CDisplayLine fresh;
    (record ? *record : fresh).WriteLatex(buffer, IsNumberedDisplayType(m_type), row + 1 == range.bottom);
}

std::unique_ptr<CCommandMessage> CDisplay::BuildPropertiesMessage(const CPositionPath* start,
                                                                  const CPositionPath* end) {
    auto snapshot = std::make_unique<CDisplaySnapshot>();
    snapshot->type = m_type;
    snapshot->key = m_key;
    snapshot->secondKey = m_secondKey;
    snapshot->rows = GetRows();
    snapshot->columns = GetColumns();
    for (const auto& line : m_lines) {
        snapshot->lines.push_back(std::make_unique<CDisplayLine>(*line, nullptr));
        if (m_type > 5)
            snapshot->lines.back()->m_numbering = CDisplayLine::NUMBER_NONE;
    }
    const CCellRect range = GetCellRange(start, end, nullptr);
    auto message = std::make_unique<CCommandMessage>(CMD_DISPLAY_PROPERTIES, nullptr);
    message->SetPointer(1, snapshot.get());
    message->SetUnsigned(2, range.top + 1u);
    message->SetUnsigned(3, range.bottom);
    m_snapshot = std::move(snapshot);
    return message;
}

void CDisplay::ApplySnapshot(const CDisplaySnapshot& snapshot, CParagraph* owner) {
    m_type = std::clamp(snapshot.type, 0, static_cast<int>(TYPE_LAST));
    const CCharString key = Trimmed(snapshot.key);
    if (!(key == m_key))
        m_key = ReportKeyChange(owner, m_key, key) ? CCharString() : key;
    const CCharString oldPart = KeyPart(m_secondKey);
    const CCharString newPart = KeyPart(snapshot.secondKey);
    const int comma = snapshot.secondKey.Find(',');
    m_secondKey = comma < 0 ? CCharString() : CCharString(snapshot.secondKey.GetString(), comma + 1);
    if (!(oldPart == newPart)) {
        if (!ReportKeyChange(owner, oldPart, newPart))
            m_secondKey = CCharString((std::string(m_secondKey.GetString()) + newPart.GetString()).c_str());
    } else {
        m_secondKey = snapshot.secondKey;
    }
    const size_t count = std::min(m_lines.size(), snapshot.lines.size());
    for (size_t i = 0; i < count; ++i) {
        auto line = std::make_unique<CDisplayLine>(*snapshot.lines[i], nullptr);
        if (line->m_numbering == CDisplayLine::NUMBER_NONE)
            line->m_key = CCharString();
        if (!(line->m_key == m_lines[i]->m_key) && ReportKeyChange(owner, m_lines[i]->m_key, line->m_key))
            line->m_key = CCharString();
        if (m_type > 5)
            line->m_numbering = CDisplayLine::NUMBER_AUTO;
        m_lines[i] = std::move(line);
    }
    AlignCells();
}

void CDisplay::InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) {
    CTabularObject::InvalidateLayout(key, valid, deep);
    if (!deep || !IsNumberedDisplayType(m_type))
        return;
    for (auto& line : m_lines) {
        if (line->m_numbering != CDisplayLine::NUMBER_NONE)
            line->SetBoxesValid(key, valid);
    }
}

int CDisplay::Dissolve(int code, CEditContext& context) {
    auto run = std::make_unique<CRun>(CRun::RUN_MATH, GetMode());
    if (auto* content = dynamic_cast<CObjectList*>(GetCellContent(1, true)))
        run->TakeContentOf(*content);
    run->InvalidateLayout(nullptr, 0, false);
    context.outPath = std::make_unique<CPositionPath>(run.get(), 0);
    context.replacement = std::move(run);
    context.changed = code == CMD_DELETE_LEFT ? 12 : 4;
    return EDIT_REPLACE_ME;
}

bool CDisplay::PlaceAlignmentTabs(CDocObject& content, int& first, int& second) {
    const auto isTab = [](CDocObject* child) {
        return child && child->GetKind() == UBSPACE && child->GetSubtype() == SPACE_ALIGNMENT_TAB;
    };
    // The tabs that go no longer count in the indexes.
    const auto without = [&](int index) {
        int kept = index;
        for (int i = index; i >= 1; --i)
            kept -= isTab(content.GetChild(i)) ? 1 : 0;
        return kept;
    };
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
        if (const int answer =
                content->HandleRangeCommand(message, start->GetDeeper(), end->GetDeeper(), content->GetMode(), context))
            return answer;
        CPositionPath* from = start->GetDeeper();
        CPositionPath* to = end->GetDeeper();
        if (code != CMD_ALIGNMENT_TAB || from->GetDeeper() || to->GetDeeper())
            return 0;
        // The range is set off: a tab before it and one after it.
        int first = std::min(from->GetIndex(), to->GetIndex());
        int second = std::max(from->GetIndex(), to->GetIndex());
        if (!PlaceAlignmentTabs(*content, first, second))
            return 0;
        from->SetIndex(first - 1);
        to->SetIndex(second);
        context.changed = 1;
        InvalidateLayout(nullptr, 0, false);
        return EDIT_HANDLED;
    }
    switch (code) {
    case CMD_DECORATE: {
        const int answer = HandleCommand(message, 2, start, style, context);
        end->Assign(*start);
        return answer;
    }
    case CMD_PROPERTIES: {
        const CCellRect range = GetCellRange(start, end, nullptr);
        const bool lines = range.left == 0 && range.right >= GetColumns();
        const bool columns = range.top == 0 && range.bottom >= GetRows();
        if (!lines && !columns)
            return 0;
        std::unique_ptr<CCommandMessage> request = BuildPropertiesMessage(start, end);
        DispatchEditMessage(*request, true);
        return EDIT_HANDLED;
    }
    default:
        return 0;
    }
}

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

void CDisplay::DeleteCells(const CCellRect& range) {
    const bool allColumns = range.left == 0 && range.right >= GetColumns();
    const bool allRows = range.top == 0 && range.bottom >= GetRows();
    const int rows = range.RowSpan();
    const int columns = range.ColumnSpan();
    if ((allColumns && rows < GetRows()) || (allRows && columns < GetColumns())) {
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
            m_lines.erase(m_lines.begin() + std::min<int>(range.top, GetLineCount()),
                          m_lines.begin() + std::min<int>(range.bottom, GetLineCount()));
            ResetRecords(GetRows() - rows, GetColumns(), ALIGN_LEFT, GetVerticalAlignment());
        } else {
            ResetRecords(GetRows(), GetColumns() - columns, ALIGN_LEFT, GetVerticalAlignment());
        }
        AlignCells();
        return;
    }
    // The whole grid, or a part that is no band of lines or columns: its cells are emptied.
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = GetCells().Next(iterator)) {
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

bool CDisplay::GetFormatAtPosition(CInputState& input, const CPositionPath* path) {
    const bool answer = CTabularObject::GetFormatAtPosition(input, path);
    if (DisplayTabCount(m_type) > 0 && IsPlainTextInLine(path))
        input.AddTag(TAG_ALIGNMENT_TAB);
    return answer;
}

bool CDisplay::GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) {
    const bool answer = CTabularObject::GetFormatForRange(input, start, end);
    if (DisplayTabCount(m_type) == 2 && RangeInOneChild(start, end) && IsPlainTextInLine(start) &&
        IsPlainTextInLine(end))
        input.AddTag(TAG_ALIGNMENT_TAB);
    return answer;
}

int CDisplay::FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start,
                       const CPositionPath* limit, std::unique_ptr<CPositionPath>* matchStart,
                       std::unique_ptr<CPositionPath>* matchEnd) {
    auto* other = target.GetKind() == DISPLAY ? dynamic_cast<CDisplay*>(&target) : nullptr;
    if (!other)
        return 0;
    const bool sameEnvironment =
        m_type == other->m_type || (m_type < 12 && other->m_type < 12 && m_type % 6 == other->m_type % 6);
    const int count = GetCells().GetCount();
    if (sameEnvironment && count == other->GetCells().GetCount() && GetRows() == other->GetRows() &&
        GetColumns() == other->GetColumns()) {
        for (int n = 1; n <= count; ++n) {
            CDocObject* pattern = GetChild(n);
            CDocObject* content = other->GetChild(n);
            const bool patternEmpty = !pattern || pattern->GetChildCount() == 0;
            const bool contentEmpty = !content || content->GetChildCount() == 0;
            if (patternEmpty || contentEmpty) {
                if (patternEmpty != contentEmpty)
                    return 0;
                continue;
            }
            if (pattern->FindText(*content, CTreeWalker::MODE_WHOLE, flags, nullptr, nullptr, nullptr, nullptr) != 2)
                return 0;
        }
        return 2;
    }
    CDocObject* pattern = (m_type == 0 || m_type == 6) ? GetChild(1) : nullptr;
    if (!pattern)
        return 0;
    const auto inLine = [](const CPositionPath* path, int n) {
        return path && path->GetIndex() == n ? path->GetDeeper() : nullptr;
    };
    for (int n = 1; n <= other->GetCells().GetCount(); ++n) {
        CDocObject* content = other->GetChild(n);
        std::unique_ptr<CPositionPath> from;
        std::unique_ptr<CPositionPath> to;
        if (!content ||
            pattern->FindText(*content, constraint, flags, inLine(start, n), inLine(limit, n), &from, &to) != 2)
            continue;
        if (matchStart && from) {
            *matchStart = std::make_unique<CPositionPath>(other, n);
            (*matchStart)->SetDeeper(std::move(from));
        }
        if (matchEnd && to) {
            *matchEnd = std::make_unique<CPositionPath>(other, n);
            (*matchEnd)->SetDeeper(std::move(to));
        }
        return 2;
    }
    return 0;
}

void CDisplay::ShiftRows(int row, int dr) {
    CCellList::Node* iterator = nullptr;
    while (CGridCell* cell = GetCells().Next(iterator)) {
        if (cell->GetRect().top >= row)
            cell->Offset(0, dr);
    }
}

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
    m_lines.insert(m_lines.begin() + std::min(row + 1, GetLineCount()), std::make_unique<CDisplayLine>());
    ResetRecords(GetRows() + 1, 1, ALIGN_LEFT, GetVerticalAlignment());
    m_type = m_type == 0 ? 1 : m_type == 6 ? 7 : m_type;
    AlignCells();
    path.SetIndex(n + 1);
    path.SetDeeper(std::make_unique<CPositionPath>(GetCellContent(n + 1, true), 0));
    return true;
}

bool CDisplay::JoinLines(int n, CTexParagraph* paragraph, CPositionPath& path) {
    CDocObject* first = GetCellContent(n, true);
    CDocObject* second = GetCellContent(n + 1, true);
    if (!first || !second || GetColumns() != 1)
        return false;
    const int caret = first->GetChildCount();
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
    if (GetRows() == 1)
        m_type = IsNumberedDisplayType(m_type) ? 0 : 6;
    AlignCells();
    path.SetIndex(n);
    path.SetDeeper(std::make_unique<CPositionPath>(first, caret));
    return true;
}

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
        if (m_type <= 5)
            record.m_numbering = CDisplayLine::NUMBER_NONE;
        break;
    }
}

int CDisplay::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t, CEditContext& context) {
    const int code = message.GetCode();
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
            ToggleNumber(cell ? cell->GetRect().top : -1);
            changed = true;
        } else {
            // The next or previous cell, round the grid, at the start of its content.
            const int count = GetCells().GetCount();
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
        if (message.GetUnsigned(4, apply) && apply != 0) {
            ApplySnapshot(*snapshot, context.paragraph);
            changed = true;
        }
        if (snapshot == m_snapshot.get())
            m_snapshot.reset();
        break;
    }
    case CMD_PROPERTIES:
        answer = mode == 1 || mode == 2 ? DispatchProperties(*this) : 0;
        break;
    default:
        break;
    }
    if (changed) {
        context.changed = 1;
        InvalidateLayout(nullptr, 0, false);
    }
    return answer;
}

void CDisplay::SetCellMargins(CFormatState& state, CTabularBox& record) {
    record.m_cellMargins.left = record.m_cellMargins.right = ScaledFontParam(state, 36, 5625, 0.5);
    record.m_cellMargins.top = record.m_cellMargins.bottom = ScaledFontParam(state, 37, 5624, 0.5);
}

void CDisplay::SetOuterMargins(CFormatState& state, CLineSpacingState* lineState, int32_t width, int32_t,
                               CTabularBox& target) {
    CTabularBox* record = &target;
    record->m_outerVertical = ScaledFontParam(state, 38, 5626, 1.0);
    CStyleTable* styles = state.GetStyleTable();
    COutputDevice* device = state.GetOutputDevice();
    int32_t tagSpace = 0;
    if (styles && device && styles->GetTagProperty(state.GetCurrentTag(), TAG_DISPLAY_SPACE, tagSpace, 0, false))
        record->m_outerVertical = std::max(record->m_outerVertical, device->ScaleToDevice(state.GetView(), tagSpace));
    const int32_t least = ScaledFontParam(state, 39, 5627, 1.0);
    const int32_t limit = lineState ? lineState->lineLimit : 0;
    record->m_outerHorizontal = width + 2 * least < limit ? (limit - width) / 2 : least;
}

CBox CDisplay::GetStrutBox(CFormatState& state) {
    CBox strut;
    CBox line;
    if (COutputDevice* device = state.GetOutputDevice()) {
        device->GetStrutBox(strut, state.GetView(), state.GetCurrentFont(), 1);
        device->GetLineMetrics(line, state.GetView(), state.GetCurrentFont(), false);
    }
    return CBox{std::max(strut.height, line.height), std::max(strut.depth, line.depth), strut.width};
}

void CDisplay::Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                       CLineSpacingState* lineState, CTexParagraph* paragraph) {
    const LayoutKey key = state.GetView();
    if (const CCachedBox* cached = FindBox(key)) {
        if (cached->GetValid() && m_type < 14 && lineState && lineState->lineLimit != GetCachedWidth(key))
            InvalidateLayout(key, 0, false);
    }
    CTabularObject::Measure(argument, state, style, result, lineState, paragraph);
    AlignLines(state, lineState);
    PlaceNumbers(state);
}

void CDisplay::AlignLines(CFormatState& state, CLineSpacingState* lineState) {
    const LayoutKey key = state.GetView();
    auto* record = dynamic_cast<CTabularBox*>(GetOrCreateBox(key));
    const int points = DisplayTabCount(m_type);
    // One line has nothing to align with; its type stays as read, so that it is written back as it was.
    if (GetRows() <= 1 || points == 0 || !record) {
        for (int n = 1; n <= GetCells().GetCount(); ++n) {
            if (CDisplayLineCell* cell = GetLineCell(n))
                cell->SetAlignmentShift(key, 0, 0, 0);
        }
        if (record && lineState && (m_type == 5 || m_type == 11) && GetRows() > 1)
            WidenDisplayColumn(*record, 0, lineState->lineLimit - 2 * s_multiLineIndent);
        return;
    }
    const int columns = GetColumns();
    for (int c = 0; c < columns; ++c) {
        int32_t leftMost = 0;
        int32_t middleMost = 0;
        int32_t restMost = 0;
        std::vector<std::pair<CDisplayLineCell*, std::pair<int32_t, int32_t>>> measured;
        for (int n = c + 1; n <= GetCells().GetCount(); n += columns) {
            CDisplayLineCell* cell = GetLineCell(n);
            if (!cell || !cell->GetContent())
                continue;
            const int32_t left = cell->MeasureLeftPart(state);
            const int32_t middle = cell->MeasureMiddlePart(state, points == 2);
            leftMost = std::max(leftMost, left);
            middleMost = std::max(middleMost, middle);
            restMost = std::max(restMost, cell->GetContent()->GetCachedWidth(key) - left - middle);
            measured.push_back({cell, {left, middle}});
        }
        WidenDisplayColumn(*record, c,
                    record->m_cellMargins.left + record->m_cellMargins.right + restMost + middleMost + leftMost);
        for (const auto& [cell, parts] : measured)
            cell->SetAlignmentShift(key, leftMost - parts.first, middleMost - parts.second, points);
    }
}

void CDisplay::PlaceNumbers(CFormatState& state) {
    auto* record = dynamic_cast<CTabularBox*>(GetOrCreateBox(state.GetView()));
    COutputDevice* device = state.GetOutputDevice();
    if (!record || !device || !IsNumberedDisplayType(m_type))
        return;
    const bool showKeys = !(state.GetFlags() & FLAG_HIDE_KEYS);
    SelectMathFont(this, state, MODE_TEXT, true);
    const int32_t gap = device->GetFontParam13Twice(state.GetView(), state.GetCurrentFont());
    for (int n = 0; n < GetLineCount(); ++n) {
        CDisplayLine& line = *GetLine(n);
        if (line.m_numbering == CDisplayLine::NUMBER_NONE)
            continue;
        const DevicePoint at = PlaceLineNumber(*record, n, line.MeasureNumber(state, showKeys), gap);
        if (auto* numberBox = static_cast<CDisplayLineBox*>(line.GetOrCreateBox(state.GetView()))) {
            numberBox->m_numberX = at.x;
            numberBox->m_numberY = at.y;
        }
    }
    SelectMathFont(this, state, MODE_TEXT, false);
}

void CDisplay::Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
                    int32_t& remainingWidth) {
    CTabularObject::Draw(state, position, start, skipWidth, remainingWidth);
    auto* record = dynamic_cast<CTabularBox*>(FindBox(state.GetView()));
    if (!record || !IsNumberedDisplayType(m_type))
        return;
    const bool showKeys = !(state.GetFlags() & FLAG_HIDE_KEYS);
    SelectMathFont(this, state, GetMode(), true);
    const int32_t depth = record->GetBox()->depth;
    for (int n = 0; n < GetLineCount() && static_cast<size_t>(n + 1) < record->m_rowy.size(); ++n) {
        CDisplayLine& line = *GetLine(n);
        auto* numberBox = static_cast<CDisplayLineBox*>(line.FindBox(state.GetView()));
        if (line.m_numbering == CDisplayLine::NUMBER_NONE || !numberBox)
            continue;
        // The line's baseline, relative to the display's.
        const int32_t baseline = record->m_rowy[n + 1] + record->m_rowDepth[n] - depth;
        line.DrawNumber(state, {position.x + numberBox->m_numberX, position.y + baseline + numberBox->m_numberY},
                        showKeys);
    }
}

DevicePoint CDisplay::PlaceLineNumber(CTabularBox& record, int n, const CBox& number, int32_t numberGap) {
    DevicePoint at{-(number.width + numberGap), 0};
    if (n < 0 || n >= record.GetRows() || record.m_rowy.size() <= static_cast<size_t>(n + 1))
        return at;
    const size_t row = static_cast<size_t>(n);
    int32_t& depth = record.m_rowDepth[row];
    const int32_t height = record.m_rowy[row] - record.m_rowy[row + 1];
    int32_t grow = 0;
    if (number.width < record.m_outerHorizontal) {
        if (height < number.height + number.depth) {
            depth = std::max(depth, number.depth);
            grow = number.height - height + number.depth;
        } else if (depth < number.depth) {
            grow = number.depth - depth;
            depth = number.depth;
        } else if (height - depth < number.height) {
            grow = number.height - (height - depth);
        }
    } else {
        at.y = -(depth + number.height);
        depth += number.height + number.depth;
        grow = number.height + number.depth;
    }
    if (grow > 0) {
        for (size_t i = 0; i <= row; ++i)
            record.m_rowy[i] += grow;
    }
    return at;
}
