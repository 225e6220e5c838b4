#pragma once

#include "foundation/char_string.h"

class CDocServices;
class CDocumentHost;
class CInputState;
class CStyleTable;

// What editor actions and the key translator ask about the document host they address, through the application
// services the host answers. The host's document is the active document when that document's host is the target;
// without one the answers are those of a writable document with no flags.

CDocServices* DocumentOfTarget(CDocumentHost* target);
bool IsTargetReadOnly(CDocumentHost* target);
unsigned TargetDocumentFlags(CDocumentHost* target);
// Shows the text in a status-bar pane; `empty` tells that what the text stands for is empty.
void ShowTargetStatus(CDocumentHost* target, int pane, const CCharString& text, bool empty);
// The application's input state at the caret, and its value n; null and 0 while there is none.
CInputState* TargetInputState(CDocumentHost* target);
int InputStateValue(CDocumentHost* target, int n);
// The style table of the application's active document; null while there is none.
CStyleTable* ActiveStyleTable(CDocumentHost* target);
// A state value of the active view's editing controller; 0 when no view is active.
int ActiveEditorState(CDocumentHost* target);
