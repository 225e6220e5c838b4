#pragma once

class CCharString;

// The object dialogs' remembered choices: one number per setting, read as the user's (else the machine's) value and
// written as the user's, only after OK.
unsigned RememberedChoice(int section, int key, unsigned fallback);
void RememberChoice(int section, int key, unsigned value);
// The same for a text (a folder, a filter's name); empty when none is remembered.
CCharString RememberedText(int section, int key);
void RememberText(int section, int key, const CCharString& text);
