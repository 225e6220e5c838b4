#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"

// The automatic substitution table consulted while math is typed: typed keys and the LaTeX that replaces them. The
// editing dialogs implement it; start-up installs it as g_AutoSubst.
class CAutoSubstTable {
public:
    CAutoSubstTable() = default;
    CAutoSubstTable(const CAutoSubstTable&) = delete;
    CAutoSubstTable& operator=(const CAutoSubstTable&) = delete;
    virtual ~CAutoSubstTable() = default;

    // The replacement stored for a key (the entry under tag 31113, else 31112, else 1); null when the key is absent.
    // It stays valid until the table changes.
    virtual const CCharString* Lookup(const char* key, int length) const = 0;
};

// The table, or null before start-up creates it.
extern CAutoSubstTable* g_AutoSubst;
// The table's sorted keys (characters below 128) as a trie in pre-order, rebuilt whenever the table changes: each
// branch opens with a marker byte equal to its depth + 1 and holds either the rest of one key and a zero byte, or the
// characters its keys share followed by the deeper branches; marker 1 and a zero byte end it.
extern CByteBuffer g_AutoSubstIndex;
// Non-zero while automatic substitution is turned off.
extern unsigned char g_AutoSubstOff;
