/*
 * Records per paragraph what an edit did to it and where its content went. Note updates or appends
 * entries while the edit runs and keeps earlier replacements pointing at paragraphs that still
 * stand; FillReplacements then closes the gaps from the edit's two end paragraphs.
 */
#include "storage/paragraph_change_list.h"

CParagraphChange* CParagraphChangeList::Note(CParagraph* paragraph, uint16_t side, bool add, CParagraph* replacement,
                                             int32_t kind, int32_t extra) {
    CParagraphChange* found = nullptr;
    std::unique_ptr<CParagraphChange>* tail = &m_head;
    const bool gone = kind == CParagraphChange::KIND_REMOVED || kind == CParagraphChange::KIND_SPLIT ||
                      kind == CParagraphChange::KIND_MERGED;
    // The walk goes on after a match, since any entry may name this paragraph as its replacement:
    // with A merged into B and then B into C, A's replacement becomes C. It also leaves tail on
    // the empty last link for appending.
    for (; *tail; tail = &(*tail)->next) {
        CParagraphChange& change = **tail;
        if (change.paragraph == paragraph) {
            found = &change;
            if (side)
                change.side = side;
            if (replacement)
                change.replacement = replacement;
            if (kind)
                change.kind = kind;
            if (extra)
                change.extra = extra;
        } else if (gone && paragraph && change.replacement == paragraph) {
            // What went into the paragraph goes on with it.
            change.replacement = replacement;
        }
    }
    // Even when null is answered, earlier entries may have been redirected.
    if (found || !add)
        return found;
    *tail = std::make_unique<CParagraphChange>();
    CParagraphChange& change = **tail;
    change.paragraph = paragraph;
    change.replacement = replacement;
    change.kind = kind;
    change.side = side;
    change.extra = extra;
    return &change;
}

CParagraphChange* CParagraphChangeList::Find(const CParagraph* paragraph) const {
    for (CParagraphChange* change = m_head.get(); change; change = change->next.get()) {
        if (change->paragraph == paragraph)
            return change;
    }
    return nullptr;
}

// List order matters: an entry without a side copies the one before it, and stays null when it
// comes first.
void CParagraphChangeList::FillReplacements(CParagraph* start, CParagraph* end) {
    CParagraph* previous = nullptr;
    for (CParagraphChange* change = m_head.get(); change; change = change->next.get()) {
        if (!change->replacement) {
            if (change->side == CParagraphChange::SIDE_START)
                change->replacement = start;
            else if (change->side == CParagraphChange::SIDE_END || change->side == CParagraphChange::SIDE_BETWEEN)
                change->replacement = end;
            else
                change->replacement = previous;
        }
        previous = change->replacement;
    }
}
