#pragma once

// The imaging kit's error codes and their messages: message id 5700 plus the place of the code's first entry in the
// kit's table of 143 codes; 0, no message, for a code the table does not hold.
enum : int { KIT_MESSAGE_FIRST = 5700, KIT_ERROR_CODES = 143 };

// The codes our kit filter answers for the failures of the image reader it reads with.
enum : int {
    KIT_ERROR_FAILED = -1,
    KIT_ERROR_NO_MEMORY = -100,
    KIT_ERROR_CANNOT_OPEN = -2000,
    KIT_ERROR_UNKNOWN_FORMAT = -2010,
    KIT_ERROR_BAD_DATA = -2100,
};

int KitErrorMessage(int code);
