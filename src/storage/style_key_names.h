#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/hash_dictionary.h"

#include <cstring>

class CResourceModule;

// The key names that style files and the tag sections of the settings use: the texts of the resource library's
// property strings, mapped to their property numbers.
class CStyleKeyNames {
public:
    explicit CStyleKeyNames(const CResourceModule* resources);
    // The property number of a key name; 0 when unknown.
    int Find(const CCharString& key) const;

private:
    CHashDictionary m_names;
};

// The name of the function-key section that the program writes (string 862 of the resource library).
CCharString FunctionKeySectionName(const CResourceModule* resources);

// A line of a section: the text before the first "=" and the text after it; without "=", the text before the first
// blank and the whole line.
void SplitStyleLine(const char* line, CCharString& key, CCharString& value);

// Calls visit(key, value) for each line of a NUL-separated list ended by an empty string, as profile files and the
// settings list sections, until visit answers false.
template <class TVisit>
void ForEachStyleLine(const CByteBuffer& lines, TVisit visit) {
    const char* data = reinterpret_cast<const char*>(lines.GetData());
    const uint32_t length = lines.GetLength();
    for (uint32_t at = 0; at < length && data[at] != 0;) {
        const char* line = data + at;
        const uint32_t lineLength = static_cast<uint32_t>(strnlen(line, length - at));
        CCharString key, value;
        SplitStyleLine(line, key, value);
        if (!visit(key, value))
            return;
        at += lineLength + 1;
    }
}
