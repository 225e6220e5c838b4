#pragma once

#include "foundation/char_string.h"

class CDocServices;
class CDocumentHost;
class CInputState;

// What editor actions and the key translator ask about the document host they address. The host's document is the
// active document when that document's host is the target; without one the answers are those of a writable
// document with no flags.

CDocServices* DocumentOfTarget(CDocumentHost* target);
bool IsTargetReadOnly(CDocumentHost* target);
unsigned TargetDocumentFlags(CDocumentHost* target);
// Shows the text in a status-bar pane; `empty` tells that what the text stands for is empty.
void ShowTargetStatus(CDocumentHost* target, int pane, const CCharString& text, bool empty);
// Value n of the application's input state at the caret; 0 while there is none.
int InputStateValue(int n);
