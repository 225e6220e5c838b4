#pragma once

#include "foundation/char_string.h"

class CCommandMessage;

// Free functions through which code of every layer reaches the application, the active view and the active
// document (CAppServices). Before the application is installed they answer their defaults and do nothing.

// Status-bar pane 6: a printf-formatted text (an empty result clears the pane), a string resource (0 clears, a
// missing string shows nothing) or a format (null clears).
void SetStatusText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetStatusTextId(unsigned id, ...);
void SetStatusTextF(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The string id that names the kind of the last edit (for the undo command); 0 for other kinds.
unsigned StatusTextIdForKind(int kind);

void BeginWaitCursor();
void EndWaitCursor();
// The modal phase of the application: nestable, with the busy cursor while it lasts. EndModalUi answers the new
// count.
void BeginModalUi();
int EndModalUi();
// Whether the user asked to stop a long wait since the last poll; false without an application.
bool PollUserStop();
// Hands the application a command message to run later, from the event loop; false without an application.
bool PostAppCommand(CCommandMessage& message);
// The flag that start-up sets from the settings.
void SetStartupFlag(bool flag);
bool GetStartupFlag();

// The keyboard's double-byte flag.
bool AppInputFlag();

// Name to (id, value) and back in the application's id/name catalogue of operations; 0 or false when absent or not
// loaded.
int AppCatalogKeyFromName(const char* name, int length, int& value);
bool AppCatalogNameFromKey(int key, CCharString& name, int& value);
