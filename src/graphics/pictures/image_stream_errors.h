#pragma once

// The failure codes our picture filters answer, in the ranges of the filter libraries they replace, and the map of
// such a code to the message shown for it.
enum : int {
    PICTURE_CODE_BAD_DATA = 5300,   // the file holds no picture of its kind, or a damaged one
    PICTURE_CODE_NO_READER = 5318,  // the library or program that reads the kind is missing
    PICTURE_CODE_TOO_LARGE = 5341,  // decoding would take more memory than a picture may
    PICTURE_CODE_TOO_SLOW = 5342,   // the program converting the file was stopped at its time limit
    // A file of no kind the filter knows, or whose data gives no picture: the general message names it.
    PICTURE_CODE_NOT_RECOGNISED = 5401,
};

// Message ids: 5300 to 5318 and 5341 to 5344 give code + 100, 5350 to 5353 code + 98, 5381 to 5383 code + 68;
// every other code 5401.
int MapImageStreamError(int code);
