#pragma once

// Messages of the copy, paste and selection edits of a range, by string resource id.
enum : unsigned {
    // "%s": a copy could not be written to that file.
    MSG_COPY_NOT_WRITTEN = 4815,
    // "%s": the mode (STRING_MATH_MODE or STRING_TEXT_MODE) cannot be set across paragraphs.
    MSG_MODE_ACROSS_PARAGRAPHS = 4824,
    // A copy would reach 65535 bytes.
    MSG_COPY_TOO_LONG = 4825,
    // Paragraphs cannot be inserted at the caret (not in the text flow, or the caller forbids it).
    MSG_NO_PARAGRAPHS_HERE = 4834,
    // The tag is for single paragraphs and cannot be applied across several.
    MSG_TAG_SINGLE_PARAGRAPH = 4844,
    // Some of the pasted paragraphs could not be inserted.
    MSG_PARAGRAPHS_REJECTED = 5018,
    STRING_MATH_MODE = 4076,
    STRING_TEXT_MODE = 4077,
};
