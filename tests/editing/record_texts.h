#pragma once

#include "foundation/byte_buffer.h"
#include "storage/para_cursor.h"

#include <string>
#include <vector>

// Every record from the cursor's table as it stands, header and body, in table order: a modified paragraph's as it
// would write it.
inline std::vector<std::string> RecordTexts(CParaCursor cursor) {
    std::vector<std::string> records;
    for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext()) {
        CByteBuffer text;
        const uint32_t length = cursor.GetRecordText(text);
        records.emplace_back(reinterpret_cast<const char*>(text.GetData()), length);
    }
    return records;
}
