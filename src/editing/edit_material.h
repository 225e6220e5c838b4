#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <memory>

// What a paragraph edit reports about the content it removed or replaced, and what undo keeps to replay it: the
// edit-record text and the paragraph format text, one record per paragraph of a multi-paragraph edit.
struct CEditMaterial {
    // Set by the range code; the paragraph edits never set it.
    int32_t kind = 0;
    std::unique_ptr<CEditMaterial> next;
    CCharString text;
    CCharString secondText;
    // For the last paragraph of a deletion that joined paragraphs: the header of its record, which the join
    // removed. The record undo's split makes takes it again (a record without a tag stays without one).
    CCharString recordHeader;
    // Set for the first or last paragraph of a multi-paragraph edit: the paragraph then writes its format too.
    uint8_t flag = 0;

    // Empty when neither text holds anything, along the whole chain.
    bool IsEmpty() const {
        for (const CEditMaterial* record = this; record; record = record->next.get())
            if (!record->text.IsEmpty() || !record->secondText.IsEmpty())
                return false;
        return true;
    }
    // The number of records in the chain, this one included.
    int Count() const {
        int count = 0;
        for (const CEditMaterial* record = this; record; record = record->next.get())
            ++count;
        return count;
    }
    // A copy of the record with the whole chain behind it.
    std::unique_ptr<CEditMaterial> Clone() const {
        auto copy = std::make_unique<CEditMaterial>();
        copy->kind = kind;
        copy->text = text;
        copy->secondText = secondText;
        copy->recordHeader = recordHeader;
        copy->flag = flag;
        if (next)
            copy->next = next->Clone();
        return copy;
    }
};
