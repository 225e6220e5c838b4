#pragma once

#include "foundation/char_string.h"

class CPreamble;

// A document's own copy of a defaults value lives in a property whose text is a flag, a comma and the value's fields:
// flag 0 puts the document's fields in force, any other number the user's settings (the fields stay behind it, so
// going back to them finds them again).

// False for a missing or empty property; else the flag (a non-zero number: the user's settings apply) and the text
// after the first comma.
bool ReadFlaggedDefaults(const CPreamble& properties, int property, bool& useUser, CCharString& fields);
// The document's own fields ("0," and the fields), or, for the user's settings, the stored text with '1' for its
// first character; a missing property stays missing then. True when the property's text changed.
bool StoreFlaggedDefaults(CPreamble& properties, int property, bool useUser, const CCharString& fields);
