#pragma once

#include "editing/edit_material.h"
#include "editing/undo_span.h"
#include "foundation/char_string.h"

#include <memory>

class CEditRange;
class CParaCursor;

// The one undo step of a Replace All pass: each paragraph the pass changes keeps a record that puts back its
// content (and its format, when that changed) as it was, and the paragraphs between the first and the last changed
// keep empty records, so that undo replays the chain a record per paragraph.
class CReplaceAllStep {
public:
    // Before the pass's first step in the range's paragraph.
    void Enter(const CEditRange& at);
    // As the pass leaves the range's paragraph, or ends in it.
    void Leave(const CEditRange& at, bool changed);
    // Replaces the table's step by the pass's; without a change the step stays, and when a changed paragraph could
    // not be recorded there is none (the step before no longer describes the table).
    void Keep(CParaCursor& cursor);

private:
    CUndoSpan m_span;
    CCharString m_format;
    std::unique_ptr<CEditMaterial> m_chain;
    CEditMaterial* m_last = nullptr;
    int m_unchanged = 0;
    bool m_failed = false;
    bool m_changed = false;
    CCharString m_first;
    CCharString m_end;
};
