#pragma once

class CAppServices;

// The message line of the status bar (pane 6): a printf-formatted text (an empty result or a null format clears the
// pane), or a string resource formatted with the arguments (0 clears, a missing string shows nothing). Nothing
// without an application.
void ShowStatusText(CAppServices* app, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ShowStatusTextId(CAppServices* app, unsigned id, ...);
