#pragma once

#include "graphics/frames/property_keys.h"
#include "graphics/frames/property_value.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CByteBuffer;

// Reads a property block, "{key value; key value; ...}", and hands every well-typed entry to a callback in text
// order. Malformed text is absorbed by the walk: the reader reports no errors and never stops early.
class CPropertyBlockReader {
public:
    // Receives each entry; the record lives for the call, so the receiver copies what it keeps. The answer is not
    // used.
    using PropertyCallback = bool (*)(void* context, const CPropertyValue* value);

    // Copies `length` bytes of the text (which need not be terminated). A null callback delivers nothing.
    CPropertyBlockReader(const char* text, size_t length, intptr_t contextA, intptr_t contextB, void* callbackContext,
                         PropertyCallback callback);

    // Walks the whole block from the current position; always 0.
    int Parse();
    // The first entry from the current position whose key has the id, into `value` (valid until the reader scans
    // again); false when the end comes first or the key has no value type.
    bool FindKey(int32_t id, CPropertyValue& value);
    void Rewind();
    // Offset from the start of the text of the first token of the entry being read.
    size_t GetEntryOffset() const { return m_entryOffset; }

    // Appends "key value;" for the record, nothing for an id no key has. A double-quoted text escapes its double
    // quotes and backslashes, so that it reads back as it was.
    static void WriteEntry(CByteBuffer& out, const CPropertyValue& value);

private:
    int ScanToken();
    void SkipBlanks();
    void ScanWord();
    void ScanNumber();
    void ScanQuoted();
    void ScanSingleQuoted();
    // After a closing quote: whether another string of the same quote follows (only blanks and comments between).
    bool JoinsNext(char quote);
    void ReadEscape();
    bool ScanTexux();
    void CopyBraceGroup();
    int NextToken();
    int PeekToken();
    void ParseBlock(int depth);
    void ParseItem(int depth);
    void ParseProperty();
    // The record of the key row from the token just consumed, not owning its value.
    void BuildValue(int row, CPropertyValue& value) const;

    char At(size_t position) const { return position < m_size ? m_text[position] : '\0'; }

    intptr_t m_contextB;
    intptr_t m_contextA;
    std::string m_text;
    size_t m_size;
    size_t m_position = 0;
    size_t m_tokenStart = 0;
    bool m_pushedBack = false;
    std::string m_token;
    int m_kind = T_EOP;
    size_t m_entryOffset = 0;
    void* m_callbackContext;
    PropertyCallback m_callback;
};
