#pragma once

class CCommandMessage;

// Fills the message as the insertion of one typed or pasted character (CMD_INSERT_OBJECT): a SPACE for a space
// character that has a space type, a SPECCHAR for a character of any other non-zero class, and the character itself
// (with the low byte of the flags) for an ordinary letter. Always true.
bool BuildCharInsertMessage(CCommandMessage& message, unsigned c, unsigned flags);
