#pragma once

#include "editing/edit_material.h"
#include "editing/undo_span.h"
#include "foundation/char_string.h"
#include "foundation/search_walk_record.h"

#include <map>
#include <memory>

class CEditRange;
class CParaCursor;
class CSearchState;
class CUndoStepRecord;

// The one undo step of a Replace All: each paragraph it changes keeps a record that puts back its content (and its
// format, when that changed) as it was before the Replace All first touched it, and the paragraphs between the first
// and the last changed keep empty records, so that undo replays the chain a record per paragraph. A pass that goes
// on after the user's answer (from the other end of the document, past the selection, or for a match it could not
// replace) extends the step of the pass before it, so that one undo gives back all.
class CReplaceAllStep : public CSearchWalkRecord {
public:
    // The step a Replace All pass records into: the search state's own while that is still the table's step (the
    // sender drops it when a new Replace All begins); else a new one, which the state keeps for the pass after.
    static CReplaceAllStep& ForPass(CSearchState& search, const CParaCursor& cursor);

    // Before the pass's first step in the range's paragraph.
    void Enter(const CEditRange& at);
    // As the pass leaves the range's paragraph, or ends in it.
    void Leave(const CEditRange& at, bool changed);
    // Replaces the table's step by the Replace All's; without a change the step stays, and when a changed paragraph
    // could not be recorded there is none (the step before no longer describes the table).
    void Keep(CParaCursor& cursor);

private:
    // A changed paragraph: its content and format as they were, and the record that gives them back.
    struct Changed {
        CUndoSpan span;
        CCharString format;
        std::unique_ptr<CEditMaterial> record;
        CCharString start;
        CCharString end;
    };

    // Changed paragraphs by their ordinal in the table.
    std::map<int, Changed> m_changed;
    // The paragraph the pass is in: its ordinal, and what it held when entered unless it was changed before.
    int m_ordinal = 0;
    Changed m_entered;
    bool m_failed = false;
    // A paragraph changed since the step was last put into the table.
    bool m_unkept = false;
    // The record this step last put into the table.
    const CUndoStepRecord* m_kept = nullptr;
};
