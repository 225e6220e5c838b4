#include "foundation/byte_buffer.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"
#include "storage/para_record.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

// "\PARA{": what opens each record of a table's text.
std::string ParaItemOpener(const CResourceCatalog* keywords) {
    char name[32] = {};
    KeywordIdToText(keywords, KEYWORD_PARA, name, sizeof name);
    return std::string("\\") + name + "{";
}

// Whether only blanks or the next item's opener follow the position.
bool AtItemBoundary(const char* data, uint32_t length, uint32_t position, const std::string& opener) {
    while (position < length && (data[position] == ' ' || data[position] == '\n' || data[position] == '\r'))
        ++position;
    return position == length ||
           (length - position >= opener.size() && std::memcmp(data + position, opener.data(), opener.size()) == 0);
}

// The record inside the next item of a table's text from the position, which moves past the item; false when no
// item opens there. A record's body need not balance its braces (raw TeX, a comment holding one): when the braced
// group does not end where an item may end, the item ends before the next opener, or at the text's last brace.
bool NextParaItem(const CCharString& text, uint32_t& position, const std::string& opener, CCharString& record) {
    const char* data = text.GetString();
    const auto length = static_cast<uint32_t>(text.GetLength());
    if (length - position <= opener.size() || std::memcmp(data + position, opener.data(), opener.size()) != 0)
        return false;
    const uint32_t start = position + static_cast<uint32_t>(opener.size());
    // The group begins at the opener's brace.
    const char* at = data + start - 1;
    if (FindBracedGroup(at, static_cast<int>(length - start + 1), &record) > 0 &&
        AtItemBoundary(data, length, static_cast<uint32_t>(at - data), opener)) {
        position = static_cast<uint32_t>(at - data);
        return true;
    }
    const std::string boundary = "}" + opener;
    const std::string_view rest(data + start, length - start);
    size_t end = rest.find(boundary);
    if (end == std::string_view::npos)
        end = rest.rfind('}');
    if (end == std::string_view::npos)
        return false;
    record = CCharString(data + start, static_cast<int>(end));
    position = start + static_cast<uint32_t>(end) + 1;
    return true;
}

} // namespace

bool CDocContent::GetTableText(CEditController* editor, CByteBuffer& out) {
    CRecordTable* table = GetEditorTable(editor);
    if (!table)
        return false;
    const std::string opener = ParaItemOpener(KeywordCatalogOf(GetAppServices()));
    CRecordRef reference;
    reference.Attach(table);
    bool any = false;
    CByteBuffer record;
    for (bool more = reference.MoveFirst(); more; more = reference.MoveNext()) {
        any = true;
        // The records as they stand: a loaded paragraph's edits are in its text though not yet written back.
        if (ReadCurrentText(reference, record) == 0) {
            QueueMessage(GetMessageService(), MSG_WARNING, MSG_RECORD_UNREADABLE);
            continue;
        }
        out.Append(opener.data(), static_cast<int>(opener.size()));
        out.Append(record);
        out.AppendByte('}');
    }
    return any;
}

bool CDocContent::InsertParaItems(CEditController* editor, const CCharString& text) {
    CRecordTable* table = GetEditorTable(editor);
    if (!table || !table->CanWrite())
        return false;
    const std::string opener = ParaItemOpener(KeywordCatalogOf(GetAppServices()));
    uint32_t position = 0;
    CCharString record;
    // The table is emptied only for a text that holds records: any other leaves it as it was.
    if (!NextParaItem(text, position, opener, record) || !table->Clear())
        return false;
    std::string key;
    CByteBuffer buffer;
    do {
        buffer.Assign(record.GetString());
        if (!table->AppendRecord(buffer, key))
            return false;
    } while (NextParaItem(text, position, opener, record));
    return true;
}

bool CDocContent::ReplaceTableWithBlocks(CEditController* editor, const CByteBuffer& text, uint32_t position,
                                         CDocStyleTable* styles, int kind) {
    CRecordTable* table = GetEditorTable(editor);
    if (!table || !table->CanWrite())
        return false;
    const int flags = GetEditorFlags(editor);
    bool cleared = false;
    bool separatorSeen = false;
    CByteBuffer block;
    CByteBuffer record;
    std::string key;
    while (BufferNextBlock(text, position, block, separatorSeen, false)) {
        if (!cleared && !table->Clear())
            return false;
        cleared = true;
        if (separatorSeen) {
            record.Assign(block);
        } else {
            // The text before the first separator is a body without a header.
            const CCharString tag = DefaultTagName(styles, flags);
            CParaRecord(record).WriteHeader(kind, tag.IsEmpty() ? nullptr : tag.GetString());
            record.Append(block);
        }
        if (!table->AppendRecord(record, key))
            return false;
    }
    return true;
}

bool CDocContent::GetFirstParagraphBody(CEditController* editor, CByteBuffer& out, CByteBuffer& work) {
    out.SetLength(0);
    CRecordTable* table = GetEditorTable(editor);
    if (!table)
        return false;
    CRecordRef reference;
    reference.Attach(table);
    if (!reference.MoveFirst())
        return false;
    CParagraph* paragraph = m_cache.GetParagraph(reference);
    if (!paragraph)
        return false;
    const uint32_t length = BuildRecordText(reference, *paragraph, work);
    m_cache.Unpin(reference);
    const uint16_t header = CParaRecord(work).HeaderLength();
    if (length > header)
        out.Append(work.GetData() + header, static_cast<int>(length - header));
    work.SetLength(header);
    return true;
}
