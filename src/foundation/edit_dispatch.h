#pragma once

class CAppServices;
class CCommandMessage;

// Hands an edit message to the application's active view's request executor (posted when deferred), else to its
// active document, else to the application. The receiver's result; 0 when there is no receiver at all (no
// application). A deferred message may be destroyed by its sender as soon as this returns: receivers keep copies.
int DispatchEditMessage(CAppServices* app, CCommandMessage& message, bool deferred);
