#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

// How a named file opens: the " as " suffix that gives it a kind, and the kinds that never reach the document
// template as they are (web pages, converted text, store packages, quizzes).

// Splits "x as .ext", ".ext" being one of ".tex", ".shl", ".qiz", ".rap" and ".msg" (" as " and the extension in
// any case), into "x" and the extension; false, leaving both outputs alone, for any other text.
bool SplitAsSuffix(const CCharString& text, CCharString& path, CCharString& extension);

// A path from a user's text: a web address (a text holding "://") read as one, any other text as Linux reads it.
CPathName PathFromUserText(const CCharString& text);

// By an extension (".html"), compared without regard to case.
bool IsWebPageExtension(const CCharString& extension);
bool IsQuizExtension(const CCharString& extension);
bool IsConvertedTextExtension(const CCharString& extension);
// Whether a web address whose path ends in the extension is fetched and opened here rather than handed to the shell.
bool IsFetchedUrlExtension(const CCharString& extension);

// What " as .ext" or, without one, the path's own extension makes of it.
CCharString EffectiveExtension(const CPathName& path, const CCharString& asExtension);
