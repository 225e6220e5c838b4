#pragma once

#include "foundation/char_string.h"

class CResourceModule;

// The file types a file dialog offers: a table of {flag bit, string id} pairs ended by a pair with flag 0, each string
// a filter text made of a description and a pattern, each followed by "|" ("LaTeX|*.tex|").
struct FileFilterEntry {
    unsigned flag;
    unsigned stringId;
};

// The filter text of a dialog: the last entry whose flag is in the default mask, then every entry in the all mask
// but not in the default mask, in table order, then a final "|". The default extension is the default entry's
// first pattern after "*." (empty when it has none, or is "*.*"). The strings are the resource library's.
CCharString BuildFileFilter(const CResourceModule* resources, const FileFilterEntry* table, unsigned defaultMask,
                            unsigned allMask, CCharString& defaultExtension);
