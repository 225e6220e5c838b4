#pragma once

#include <cstdint>

class CCommandMessage;

// Turns the message into the insertion of one typed character (CMD_INSERT_OBJECT), as the keyword catalogue
// classifies it: a character without a class is a character pair {code, 0} with the flag byte in argument 1; a space
// character becomes a space object of its type; any other class a special character holding the one unit, with its
// math class in argument 3.
void BuildCharacterMessage(CCommandMessage& message, char16_t c, uint8_t flags);
