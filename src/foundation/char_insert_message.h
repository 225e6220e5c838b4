#pragma once

class CCommandMessage;
class CResourceCatalog;

// Fills the message as the insertion of one typed or pasted character (CMD_INSERT_OBJECT): a SPACE for a space
// character that has a space type, a SPECCHAR for a character of any other non-zero class, and the character itself
// (with the low byte of the flags) for an ordinary letter. The keyword catalogue classes the character. Always true.
bool BuildCharInsertMessage(CCommandMessage& message, const CResourceCatalog* keywords, unsigned c, unsigned flags);
