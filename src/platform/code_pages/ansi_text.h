#pragma once

#include "foundation/char_string.h"

#include <QString>

// The program's 8-bit texts are in the ANSI code page; Qt's are Unicode. A negative code page means the ANSI code
// page.
QString FromCodePage(const char* bytes, int count, int codePage);
QString FromAnsi(const char* bytes, int count);
QString FromAnsi(const CCharString& text);
// A character the code page lacks becomes "?".
QByteArray ToCodePage(const QString& text, int codePage);
CCharString ToAnsi(const QString& text);
