/*
 * Carries registered ranges across an edit that replaces paragraphs, and passes notices to loaded
 * paragraphs. UpdateRanges comes before the edit and saves the marks of the affected ranges;
 * RebindRanges comes after it and restores them from the same two lists.
 */
#include "storage/doc_content.h"
#include "storage/para_cursor.h"
#include "storage/registered_range.h"

#include <vector>

// Registered ranges across structural edits, and notices to the loaded paragraphs of a table.

bool CDocContent::UpdateRanges(CRegisteredRange* first, CRegisteredRange* second, CRangeList* moved,
                               CParagraphChangeList* changes) {
    if (!moved || !changes || (!first && !second))
        return false;
    if (!first)
        first = second;
    if (!second)
        second = first;
    // Ranges of different editors are not compared, so in that case nothing is added to the list.
    if (first->GetEditorId() == second->GetEditorId()) {
        CParagraph* firstParagraph = first->GetBoundParagraph();
        CParagraph* secondParagraph = second->GetBoundParagraph();
        for (const CRangeList::Node& node : m_ranges.GetRanges()) {
            CRegisteredRange* range = node.range;
            if (range == first || range == second || !first->IsAtOrBeforeRange(*range))
                continue;
            CParagraph* paragraph = range->GetBoundParagraph();
            // A range beyond second is still taken if it lies in second's paragraph, because that
            // paragraph may be replaced as a whole.
            if (!range->IsAtOrBeforeRange(*second) && paragraph != secondParagraph)
                continue;
            moved->Add(range);
            // With first in paragraph A and second in C, a range in A gets SIDE_START, one in C
            // SIDE_END and one in B SIDE_BETWEEN. If A and C are the same paragraph, both end bits
            // are set.
            uint16_t side = (paragraph == firstParagraph ? CParagraphChange::SIDE_START : 0) |
                            (paragraph == secondParagraph ? CParagraphChange::SIDE_END : 0);
            if (!side)
                side = CParagraphChange::SIDE_BETWEEN;
            range->SaveMarkState(changes->Note(paragraph, side, true), *first, *second);
        }
    }
    return moved->GetCount() > 0;
}

void CDocContent::RebindRanges(CRangeList* moved, CParagraphChangeList* changes, CRegisteredRange* first,
                               CRegisteredRange* second) {
    if (!moved || (!first && !second))
        return;
    if (!first)
        first = second;
    if (!second)
        second = first;
    // The replacement paragraphs are filled in before the ranges are restored from the saved
    // changes.
    if (changes)
        changes->FillReplacements(first->GetBoundParagraph(), second->GetBoundParagraph());
    // Rebinding may register ranges anew, so the list is walked from a copy.
    std::vector<CRegisteredRange*> ranges;
    for (const CRangeList::Node& node : moved->GetRanges())
        ranges.push_back(node.range);
    for (CRegisteredRange* range : ranges) {
        // A range that went away meanwhile is only a stale address: it is never followed.
        if (m_ranges.Find(range))
            range->RestoreMarkState(*first, *second, true);
        else
            moved->Remove(range);
    }
}

bool CDocContent::NotifyParagraphs(int handle, int code, int& flags) {
    CRecordRef* reference = GetReference(handle);
    if (!reference || IsScratchRecord(*reference))
        return false;
    // The walk moves a copy, so the table's own reference stays where it is.
    CRecordRef walker = *reference;
    int counter = 0;
    while (CParagraph* paragraph = m_cache.NextOfTable(counter, walker)) {
        int changed = 0;
        paragraph->NotifyContent(GetDocumentHost(), code, changed, nullptr);
        // Bits are added to those the caller passed in, so the result is also true if flags was
        // nonzero on entry.
        flags |= changed;
    }
    return flags != 0;
}
