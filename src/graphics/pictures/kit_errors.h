#pragma once

// The imaging kit's error codes and their messages: message id 5700 plus the place of the code's first entry in the
// kit's table of 143 codes; 0, no message, for a code the table does not hold.
enum : int { KIT_MESSAGE_FIRST = 5700, KIT_ERROR_CODES = 143 };

int KitErrorMessage(int code);
