#pragma once

#include <string>

// The aliases under which a document's pictures are named inside its records: base-36 numbers written with 0-9 and
// A-Z ("1", ..., "9", "A", ..., "Z", "10", ...).

// The alias after the given one: the last character steps up with a carry (9 to A, Z to 0; lower-case letters step
// the same way); a carry out of the first character makes the text one character longer ("Z" to "10").
std::string NextAlias(const std::string& alias);
// Whether the counter must be raised past the alias: it is shorter, or as long and not greater ignoring case.
bool AliasReachesCounter(const std::string& alias, const std::string& counter);
