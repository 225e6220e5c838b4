#pragma once

class CKeyboardCodePage;
class QLocale;
class QObject;

// The input code page follows the language of the input method: Qt gives the locale of the keyboard layout or input
// method in use.
bool SetFromInputLocale(CKeyboardCodePage& codePage, const QLocale& locale);
// Sets the record from the input method's locale now and again whenever it changes, for as long as the context
// object lives.
void FollowInputLocale(CKeyboardCodePage& codePage, QObject* context);
