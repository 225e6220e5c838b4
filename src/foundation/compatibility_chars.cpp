/*
 * Finds the ordinary form of a compatibility character by its range, using resource tables for
 * ideographs and small forms and a built-in list for ligatures.
 */
#include "foundation/compatibility_chars.h"

#include "foundation/resource_module.h"

namespace {

// The replacement of c from a table that starts at `first`; 0 when the module or the entry is missing.
char16_t TableReplacement(const CResourceModule* module, unsigned tableId, char16_t first, char16_t c) {
    const CByteBuffer* table = module ? module->FindData(CResourceModule::TYPE_RCDATA, tableId) : nullptr;
    // Two bytes per entry, low byte first: U+F902 with `first` U+F900 reads bytes 4 and 5. The
    // caller must keep c at or above `first`, and a table that ends too early counts as having no
    // entry.
    const uint32_t offset = 2u * (c - first);
    if (!table || offset + 2 > table->GetLength())
        return 0;
    const unsigned char* bytes = table->GetData();
    return static_cast<char16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

} // namespace

int DecomposeCompatibilityChar(const CResourceModule* module, char16_t c, char16_t* out, int capacity) {
    char16_t replacement[3] = {};
    int count = 0;
    if (c >= 0xF900 && c <= 0xFA2D) {
        replacement[0] = TableReplacement(module, RCDATA_COMPATIBILITY_IDEOGRAPHS, 0xF900, c);
        count = replacement[0] ? 1 : 0;
    } else if (c >= 0xFB00 && c <= 0xFB06) {
        static const char16_t* const ligatures[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl", u"\u017Ft", u"st"};
        const char16_t* ligature = ligatures[c - 0xFB00];
        for (; ligature[count]; ++count)
            replacement[count] = ligature[count];
    } else if (c >= 0xFE30 && c <= 0xFE6F) {
        replacement[0] = TableReplacement(module, RCDATA_SMALL_FORMS, 0xFE30, c);
        count = replacement[0] ? 1 : 0;
    }
    // The count is returned even when nothing is copied: U+FB03 gives 3 for "ffi", and with a
    // capacity of 2 `out` stays untouched.
    if (out && count > 0 && capacity >= count) {
        for (int i = 0; i < count; ++i)
            out[i] = replacement[i];
    }
    return count;
}
