#pragma once

#include "document/objects/run_kinds.h"

// Codes of the edits between two marks that have no command name of their own, and the values of their argument 0
// (a wrap's is the kind of run, RUN_*).
enum : int {
    CODE_FORWARD_CHANGE = 1,
    CODE_RANGE_QUERY = 2,
    CODE_WRAP_IN_RUN = 27,
    CODE_TAG_NAME = 97,
    CODE_NORMALIZE = 98,
    CODE_STEP_TOWARD = 99,
};
// Argument 2 of a paste between two marks: not 0 when the paste is the object's that the marks hold alone (its
// material the text of argument 4), not material to go in at the first mark.
enum : int { PASTE_ONTO_OBJECT_ARGUMENT = 2 };
// A deletion: take a following blank along, or replace the selection by the LaTeX of argument 1.
enum : unsigned { DELETE_WITH_SPACE = 0xFFFF, DELETE_REPLACE_BY_TEXT = 0xFFFE };
// Codes of the edits at one mark that have no command name of their own.
enum : int {
    CODE_DELETE_TEXT_ITEM = 7,
    CODE_INSERT_LIST = 18,
    CODE_POP_ENVIRONMENT = 19,
    CODE_PUSH_ENVIRONMENT = 24,
    CODE_APPLY_TAG = 25,
    CODE_SET_INPUT_MODE = 27,
    CODE_CONTENT_FOR_ENGINE = 39,
    CODE_LEAVE_MATH = 148,
    // Widens a stretch to the math at its ends, before a computation takes it.
    CODE_WIDEN_TO_MATH = 147,
};
// Codes that an edit range carries out itself, at its position.
enum : int {
    CODE_APPEND_PARAGRAPH = 5,
    CODE_RESET_MARK_STATES = 46,
    CODE_PARAGRAPH_STEP = 49,
    CODE_ENTRY_STEP = 51,
    CODE_ENTRY_FIND = 52,
    CODE_MERGE_QUERY = 53,
    CODE_GOTO_POSITION = 118,
};
// Change report bits an edit range adds before the redraw: bring the rebuild range into view and lay out the
// caret's line (after text from an input method too), the paragraph's format changed (its leading space, an
// environment tag or its tag), the whole table.
enum : int {
    REPORT_CARET_LINE = 0x4001,
    REPORT_INPUT_TEXT = 0x4003,
    REPORT_SHOW = 0x4000,
    REPORT_PARAGRAPH_FORMAT = 0x20,
    REPORT_WHOLE_TABLE = 64,
};
