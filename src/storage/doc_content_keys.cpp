/*
 * Answers questions about the document's keys and carries the key table to and from the record
 * store. Lookups and lists go through all of m_keys and narrow it to the table of the given
 * editor. For storage, WriteKeyRecords has WriteKeyChunk cut the table into chunks of whole
 * entries, and ReadKeyRecords feeds each chunk to ReadKeyChunk, which inserts the entries again.
 */
#include "foundation/byte_buffer.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"
#include "storage/typed_record_stream.h"

#include <cstdlib>
#include <string>

namespace {

// The room a key chunk's entry is given beside its key and reference texts (the kind and the terminators).
constexpr uint32_t KEY_ENTRY_ROOM = 15;

} // namespace

bool CDocContent::HasKey(CEditController* editor, const char* key) const {
    const CRecordTable* table = GetEditorTable(editor);
    if (!table || IsScratchEditor(editor) || !key)
        return false;
    // Cut to MAX_KEY, so a longer key is found by its leading characters. The kind plays no part
    // in the match.
    const std::string text = std::string(key).substr(0, CKeyTable::MAX_KEY);
    for (const auto& [entry, reference] : m_keys.GetEntries()) {
        if (entry.first == text && reference.GetTable() == table)
            return true;
    }
    return false;
}

// A kind of 0 lists every kind. Each key adds two strings to out, the key and its kind, but counts
// once.
int CDocContent::ListKeys(CByteBuffer& out, int kind, CEditController* editor) const {
    const CRecordTable* table = GetEditorTable(editor);
    if (!table)
        return 0;
    int count = 0;
    for (const auto& [entry, reference] : m_keys.GetEntries()) {
        if ((kind != 0 && entry.second != kind) || reference.GetTable() != table)
            continue;
        out.AppendSz(entry.first.c_str());
        out.AppendSz(std::to_string(entry.second).c_str());
        ++count;
    }
    return count;
}

bool CDocContent::WriteKeyChunk(CByteBuffer& buffer, size_t& next) const {
    buffer.SetLength(0);
    const CKeyTable::Entries& entries = m_keys.GetEntries();
    if (next >= entries.size())
        return false;
    auto entry = entries.begin();
    // Entries are found by their position, so the table must stay unchanged between the chunks of
    // one writing.
    std::advance(entry, next);
    for (; entry != entries.end(); ++entry, ++next) {
        const std::string reference = FormatRecordRef(entry->second);
        const std::string kind = std::to_string(entry->first.second);
        // A chunk keeps below the record limit; the entry that does not fit opens the next one.
        if (buffer.GetLength() > 0 &&
            buffer.GetLength() + reference.size() + 1 + entry->first.first.size() + KEY_ENTRY_ROOM >= CHUNK_LIMIT)
            break;
        buffer.AppendSz(entry->first.first.c_str());
        buffer.AppendSz(reference.c_str());
        buffer.AppendSz(kind.c_str());
    }
    return true;
}

bool CDocContent::ReadKeyChunk(const CByteBuffer& buffer, uint32_t position, int /*version*/) {
    if (m_printCopy)
        return true;
    CCharString key;
    CCharString kind;
    while (BufferNextString(buffer, position, key)) {
        // The order is that of WriteKeyChunk: key, reference, kind. A broken entry ends the chunk
        // with false, while the keys before it stay registered; a key already in use is only
        // reported and reading goes on.
        CRecordRef reference;
        if (!ReadRefText(buffer, position, reference) || !BufferNextString(buffer, position, kind))
            return false;
        if (!m_keys.Insert(key.GetString(), std::atoi(kind.GetString()), reference))
            QueueMessageF(GetMessageService(), MSG_INFO, MSG_KEY_IN_USE, key.GetString());
    }
    return true;
}

bool CDocContent::WriteKeyRecords() {
    if (!m_store)
        return false;
    // Lives outside the lambda, as it carries the position from chunk to chunk.
    size_t next = 0;
    return WriteTypedStream(*m_store, CRecordStore::TYPED_KEY_TABLE,
                            [&](CByteBuffer& chunk, int) { return WriteKeyChunk(chunk, next); });
}

bool CDocContent::ReadKeyRecords() {
    return m_store && ReadTypedStream(*m_store, CRecordStore::TYPED_KEY_TABLE, [this](const CByteBuffer& chunk, int) {
                          return ReadKeyChunk(chunk, 0, DOCUMENT_HEADER);
                      }) > 0;
}
