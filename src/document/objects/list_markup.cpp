#include "document/objects/doc_object_kind.h"
#include "document/objects/markup_placeholder.h"
#include "document/objects/object_list.h"
#include "document/objects/object_reader.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/group_scan.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <string>

// The object list's reading and writing of markup.

namespace {

// "{}", read as an empty-group space: as the whole content of an argument it stands for nothing.
bool IsEmptyGroupSpace(const CDocObject* object) {
    return object && object->GetKind() == UBSPACE && object->GetSubtype() == 9;
}

// Nothing is left to read: no token waits and no byte remains.
bool AtEndOfText(const CTextScanner& scanner) {
    const CTextToken& token = scanner.Token();
    return token.m_consumed ? scanner.GetPosition() >= scanner.GetLength() : token.m_kind == TOKEN_END;
}

// Whether the output from `start` on is one group in braces.
bool IsOneBracedGroup(const CByteBuffer& buffer, uint32_t start) {
    const char* data = reinterpret_cast<const char*>(buffer.GetData());
    const uint32_t length = buffer.GetLength();
    MarkupGroup group;
    // A group never closed runs to the end: it is one when the output ends in a brace.
    return GroupAfterBlanks(data, length, start, Blanks::NONE, '{', COMMENTED_TEXT, group) && group.end == length &&
           data[length - 1] == '}';
}

// Removes the byte at `position` of the output.
void RemoveByteAt(CByteBuffer& buffer, uint32_t position) {
    const std::string after(reinterpret_cast<const char*>(buffer.GetData()) + position + 1,
                            buffer.GetLength() - position - 1);
    buffer.SetLength(position);
    buffer.Append(after.data(), static_cast<int>(after.size()));
}

} // namespace

void CObjectList::AppendRead(ListCell*& last, std::unique_ptr<CDocObject> object) {
    auto cell = std::make_unique<ListCell>(std::move(object));
    ListCell* added = cell.get();
    if (last)
        last->next = std::move(cell);
    else
        m_head = std::move(cell);
    last = added;
    ++m_count;
    // The cursor trails the reading, so that what goes after the content read (a paragraph's end) needs no walk.
    SetCursor(m_count, added);
}

void CObjectList::DropGroupBetweenScripts(ListCell*& last) {
    if (!last || m_count < 2 || !IsEmptyGroupSpace(last->object.get()))
        return;
    ListCell* before = CellAt(m_head.get(), m_count - 1);
    if (!before || !before->object || !before->object->HasScripts())
        return;
    RemoveCell(m_head, m_count, nullptr);
    --m_count;
    UnsetCursor();
    last = before;
}

void CObjectList::AppendChildrenRead(ListCell*& last, CObjectList& source) {
    if (!source.m_head)
        return;
    ListCell* tail = CellAt(source.m_head.get(), source.m_count);
    if (last)
        last->next = std::move(source.m_head);
    else
        m_head = std::move(source.m_head);
    last = tail;
    m_count += source.m_count;
    source.m_count = 0;
    source.UnsetCursor();
}

uint16_t CObjectList::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    ListCell* last = CellAt(m_head.get(), m_count);
    // Nothing encloses an outermost list that is no structure's sub-list (a paragraph's content, pasted text) to
    // take what ends it early (a stray "}", "$" or "&", a keyword that ends a list, a closing delimiter): that
    // markup is kept as it stands and reading goes on, so that no text is lost.
    const bool outermost = IsOutermostReading(scanner) && !IsSubList();
    for (;;) {
        uint32_t start = 0;
        std::unique_ptr<CDocObject> object;
        uint16_t code = ReadObject(owner, object, style, scanner, &start);
        const bool endsEarly = code == READ_LIST_END ||
                               (!object && code != READ_END_OF_TEXT && (code != READ_OK || !AtEndOfText(scanner)));
        if (outermost && endsEarly) {
            object = CMarkupPlaceholder::FromUnread(style, start, scanner);
            code = READ_OK;
            if (!object)
                return READ_OK;
        }
        if (code == READ_LIST_END)
            return READ_LIST_END;
        if (!object) {
            if (IsSubList() && m_count == 1 && IsEmptyGroupSpace(m_head->object.get())) {
                m_head.reset();
                m_count = 0;
                UnsetCursor();
            }
            return code;
        }
        auto* list = object->IsList() ? dynamic_cast<CObjectList*>(object.get()) : nullptr;
        const CDocObject* appended = nullptr;
        if (list && (code == READ_SPLICE || (object->GetKind() == GROUP && list->m_count > 0))) {
            AppendChildrenRead(last, *list);
        } else if (!(object->IsRun() && object->GetChildCount() == 0 && object->GetKind() == MATH)) {
            // Empty math is dropped; an empty text or tagged run stays, as what is written after it would otherwise
            // follow the markup before it (a tagged run's tag name is kept as well).
            if (object->GetKind() == SCRIPT)
                DropGroupBetweenScripts(last);
            appended = object.get();
            AppendRead(last, std::move(object));
        }
        if (!scanner.IsMultiItem()) {
            // One item only: an argument written "{}" leaves the list empty.
            if (IsEmptyGroupSpace(appended)) {
                RemoveCell(m_head, m_count, nullptr);
                --m_count;
                UnsetCursor();
            }
            return READ_OK;
        }
        if (code == READ_END_OF_TEXT || AtEndOfText(scanner)) {
            // The text ended the list, not a token the last object took into its markup (a "}" a run kept as
            // written ended at): the scanner's token says so to whoever checks how the list ended.
            scanner.NextToken();
            return READ_OK;
        }
    }
}

int CObjectList::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                            const CPositionPath* end) {
    const uint32_t before = buffer.GetLength();
    if (m_count == 0) {
        if (GetKind() != PARA) {
            buffer.Append("{}");
            state.m_controlWordMark = 0;
        }
        return static_cast<int>(buffer.GetLength() - before);
    }
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChildAt(start->GetIndex());
        return child ? child->WriteLatex(buffer, state, start->GetDeeper(), end->GetDeeper()) : 0;
    }
    const int first = !start ? 1 : start->GetDeeper() ? start->GetIndex() : start->GetIndex() + 1;
    const int last = end ? std::min(end->GetIndex(), m_count) : m_count;
    if (first < 1 || first > last)
        return 0;
    CDocObject* previous = first > 1 ? GetChild(first - 1) : nullptr;
    ListCell* cell = CellAt(m_head.get(), first);
    for (int i = first; cell && i <= last; ++i, cell = cell->next.get()) {
        CDocObject* child = cell->object.get();
        if (!child)
            continue;
        state.m_afterScripts = previous && previous->HasScripts() ? 1 : 0;
        const CPositionPath* from = start && start->GetIndex() == i ? start->GetDeeper() : nullptr;
        const CPositionPath* to = end && end->GetIndex() == i ? end->GetDeeper() : nullptr;
        const uint32_t childStart = buffer.GetLength();
        const bool afterKeptCommand = state.EndsWithKeptCommand(childStart);
        const bool afterControlWordBlank =
            afterKeptCommand && state.m_controlWordMark && childStart > 0 && buffer.GetData()[childStart - 1] == ' ';
        child->WriteLatex(buffer, state, from, to);
        // A group written right after a command kept as written is read back as its argument: the command takes
        // what follows that group as well. The blank that ended the command's name goes, as the reader passes it:
        // the command that reads the group back writes none.
        if (afterKeptCommand && IsOneBracedGroup(buffer, childStart)) {
            if (afterControlWordBlank)
                RemoveByteAt(buffer, childStart - 1);
            state.m_keptCommandEnd = buffer.GetLength();
        }
        previous = child;
    }
    return static_cast<int>(buffer.GetLength() - before);
}
