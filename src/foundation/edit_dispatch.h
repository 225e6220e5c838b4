#pragma once

class CCommandMessage;

// Hands an edit message to the active view's request executor (posted when deferred), else to the active document,
// else to the application. The receiver's result; 0 when there is no receiver at all. A deferred message may be
// destroyed by its sender as soon as this returns: receivers keep copies.
int DispatchEditMessage(CCommandMessage& message, bool deferred);
// Sends the active document a deferred message 146 with the value in slot 0 and the flag (0 or 1) in slot 2; 0 when
// no active document has a host to address.
int SendToActiveDocument(unsigned value, bool flag);
