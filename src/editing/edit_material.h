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
    // Set for the first or last paragraph of a multi-paragraph edit: the paragraph then writes its format too.
    uint8_t flag = 0;
};
