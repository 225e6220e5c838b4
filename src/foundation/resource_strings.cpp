/*
 * Answers lookups of strings and id/name records on top of a resource module. The string functions
 * share one null-tolerant lookup and differ in how they treat length: the short and formatting
 * ones cut the text, the long one refuses it. The table functions share one walker, which decodes
 * the records in order and hands each to a callback that decides whether to go on, so a search
 * takes the first match.
 */
#include "foundation/resource_strings.h"

#include "foundation/format_string.h"
#include "foundation/resource_module.h"
#include "foundation/resource_table_entries.h"

#include <cstdarg>
#include <cstring>

namespace {

// The longest text a 256-byte resource buffer takes.
const int kShortStringLimit = 255;
// LoadResStringLong gives up when a 16384-byte buffer still fills up.
const int kLongStringLimit = 16383;

const CCharString* FindResource(const CResourceModule* module, unsigned id) {
    return module ? module->FindString(id) : nullptr;
}

// Walks an id/name table and calls `visit(name, nameLength, id)` for each record until it answers true.
template <typename Visit>
void WalkIdNameTable(const CResourceModule* module, unsigned tableId, Visit visit) {
    const CByteBuffer* table = module ? module->FindData(CResourceModule::TYPE_RCDATA, tableId) : nullptr;
    if (!table || !table->GetData())
        return;
    const unsigned char* data = table->GetData();
    const size_t length = table->GetLength();
    // The table ends at an empty name or at the end of the bytes, whichever comes first, so a
    // missing terminator is tolerated.
    for (size_t p = 0; p < length && data[p] != 0;) {
        const void* zero = std::memchr(data + p, 0, length - p);
        if (!zero)
            return;
        const size_t nameLength = static_cast<const unsigned char*>(zero) - (data + p);
        const size_t idAt = p + nameLength + 1;
        if (idAt + 2 > length)
            return; // a truncated record ends the table
        // The bytes 'O' 'K' 0 2C 01 give nameLength 2, idAt 3 and id 0x012C, which is 300; the
        // next record starts at 5.
        const unsigned short id = static_cast<unsigned short>(data[idAt] | (data[idAt + 1] << 8));
        if (visit(reinterpret_cast<const char*>(data + p), nameLength, id))
            return;
        p = idAt + 2;
    }
}

} // namespace

bool LoadResString(const CResourceModule* module, CCharString& text, unsigned id) {
    const CCharString* found = FindResource(module, id);
    // The text is replaced in either case, so a failed load leaves it empty and not with its
    // former content.
    text = found ? found->Left(kShortStringLimit) : CCharString();
    return !text.IsEmpty();
}

CCharString ResString(const CResourceModule* module, unsigned id) {
    CCharString text;
    LoadResString(module, text, id);
    return text;
}

bool LoadResStringLong(const CResourceModule* module, CCharString& text, unsigned id) {
    const CCharString* found = FindResource(module, id);
    // A string of 16382 characters still loads; one of 16383 is refused whole, not cut.
    if (!found || found->IsEmpty() || found->GetLength() >= kLongStringLimit) {
        text.Empty();
        return false;
    }
    text = *found;
    return true;
}

CCharString FormatResStringV(const CResourceModule* module, unsigned id, va_list arguments) {
    const CCharString* format = FindResource(module, id);
    if (!format || format->IsEmpty())
        return CCharString();
    // The shortened copy is a temporary that lives until the end of this statement, so its
    // characters stay valid during the formatting. The arguments must match the conversions left
    // after the cut.
    return FormatStringV(format->Left(kShortStringLimit).GetString(), arguments);
}

CCharString FormatResString(const CResourceModule* module, unsigned id, ...) {
    va_list arguments;
    va_start(arguments, id);
    CCharString text = FormatResStringV(module, id, arguments);
    va_end(arguments);
    return text;
}

void ResNameFromId(const CResourceModule* module, unsigned tableId, unsigned short id, CCharString& name) {
    WalkIdNameTable(module, tableId, [&](const char* entry, size_t length, unsigned short entryId) {
        if (entryId != id)
            return false;
        name = CCharString(entry, static_cast<int>(length));
        return true;
    });
}

unsigned short ResIdFromName(const CResourceModule* module, unsigned tableId, const char* name) {
    unsigned short result = 0;
    if (!name)
        return 0;
    const size_t nameLength = std::strlen(name);
    WalkIdNameTable(module, tableId, [&](const char* entry, size_t length, unsigned short entryId) {
        // Comparing lengths first keeps memcmp inside both names and stops "Open" from matching
        // "Opened". A record whose id is 0 cannot be told from an absent name.
        if (length != nameLength || std::memcmp(entry, name, length) != 0)
            return false;
        result = entryId;
        return true;
    });
    return result;
}

std::vector<std::pair<CCharString, unsigned short>> ResIdNameEntries(const CResourceModule* module, unsigned tableId) {
    std::vector<std::pair<CCharString, unsigned short>> entries;
    WalkIdNameTable(module, tableId, [&](const char* entry, size_t length, unsigned short entryId) {
        entries.emplace_back(CCharString(entry, static_cast<int>(length)), entryId);
        // Never answering true makes the walk reach the end of the table, so duplicates are listed
        // too.
        return false;
    });
    return entries;
}
