/*
 * Builds a file dialog's filter text from resource strings in two passes over the entry table. The
 * first finds the default entry, which yields the extension, and the second appends the others.
 */
#include "foundation/file_filter.h"

#include "foundation/resource_strings.h"

namespace {

CCharString FilterText(const CResourceModule* resources, unsigned id) {
    CCharString text;
    LoadResString(resources, text, id);
    return text;
}

// The text between the first "|*." and the next "|" or ";" (a file name never ends in a list of patterns); none when
// it begins with "*".
CCharString DefaultExtension(const CCharString& filter) {
    // For "LaTeX|*.tex;*.ltx|" start is 5, from is 8, and the semicolon comes before the next bar,
    // which leaves "tex".
    const int start = filter.Find("|*.");
    if (start < 0)
        return CCharString();
    const int from = start + 3;
    int end = filter.Find('|', from);
    const int semicolon = filter.Find(';', from);
    if (semicolon >= 0 && (end < 0 || semicolon < end))
        end = semicolon;
    const CCharString extension = end < 0 ? filter.Mid(from) : filter.Mid(from, end - from);
    return !extension.IsEmpty() && extension[0] == '*' ? CCharString() : extension;
}

} // namespace

CCharString BuildFileFilter(const CResourceModule* resources, const FileFilterEntry* table, unsigned defaultMask,
                            unsigned allMask, CCharString& defaultExtension) {
    CCharString filter;
    for (const FileFilterEntry* entry = table; entry && entry->flag; ++entry) {
        if (entry->flag & defaultMask)
            filter = FilterText(resources, entry->stringId);
    }
    // Taken before the other entries are appended: without a default entry the filter is still
    // empty here, and so is the extension.
    defaultExtension = DefaultExtension(filter);
    for (const FileFilterEntry* entry = table; entry && entry->flag; ++entry) {
        if ((entry->flag & allMask) && !(entry->flag & defaultMask))
            filter += FilterText(resources, entry->stringId);
    }
    return filter + "|";
}
