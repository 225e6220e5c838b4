#pragma once

#include "foundation/char_string.h"
#include "foundation/command_message.h"

class CDocumentHost;

// The routines through which editor actions send their messages.

// Executes the message at once through its target's application (DispatchEditMessage, not deferred); whether the
// receiver answered non-zero.
bool DispatchNow(CCommandMessage& message);
// A CMD_INSERT_OBJECT message for the target with slot 0 = the object selector pair (selector, 1).
CCommandMessage ObjectInsertMessage(int selector, CDocumentHost* target);
// Inserts one character by its 16-bit code: a character, or a space for a space character; always true.
bool InsertCharacterCode(unsigned code, CDocumentHost* target, unsigned flag);
// Decorates the item left of the caret with a combining character (an accent, or the negating solidus).
void SendAccent(unsigned combining, CDocumentHost* target);
// Executes a keyword of the catalogue given by its name: a character, an accent, a big operator, a decoration, a
// function, a fraction or a space. False, with nothing sent, for a name the catalogue does not hold, a big operator
// or function name outside the ranges the editor inserts, and an id without a meaning here.
bool InsertKeywordText(const CCharString& text, CDocumentHost* target);
