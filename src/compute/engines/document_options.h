#pragma once

#include "foundation/char_string.h"

#include <array>

class CPreamble;

// A document's own copy of computation options, kept in one of its properties as decimal items separated by commas:
// first a flag (0: the document's values apply; else the user's settings apply and the document's values are only
// kept), then the values. Property 42 holds options 0 and 1 (restore and save definitions), property 41 options 2
// to 7. One reader serves every place that reads them, so that the session and the settings pages agree.
struct CDocumentOptions {
    enum : int { PROPERTY_DISPLAY = 41, PROPERTY_DEFINITIONS = 42, MAX_VALUES = 6 };

    // The property's first option and how many it holds.
    static int FirstOption(int property) { return property == PROPERTY_DEFINITIONS ? 0 : 2; }
    static int OptionCount(int property) { return property == PROPERTY_DEFINITIONS ? 2 : 6; }

    // Reads the text: digits make up a value, each ',' ends one, anything else is skipped, and a value the text
    // lacks reads 0 (given marks those it holds digits for). A definitions text of exactly two values is the document's
    // own values with no flag.
    static CDocumentOptions Parse(int property, const CCharString& text);
    // The property of the preamble; false when it is absent or empty.
    static bool Read(const CPreamble* properties, int property, CDocumentOptions& options);
    // The text of the document's own values: "0" and each value.
    CCharString Format() const;

    int property = PROPERTY_DISPLAY;
    bool useUser = true;
    std::array<int, MAX_VALUES> values{};
    // Bit n: value n had digits in the text.
    unsigned given = 0;
    bool IsGiven(int n) const { return (given & (1u << n)) != 0; }
};

// The document takes its own values: the property becomes "0,..." of them.
void StoreOwnDocumentOptions(CPreamble& properties, const CDocumentOptions& options);
// The document takes the user's settings: an existing property keeps its values behind the flag 1; none is made.
void StoreUserDocumentOptions(CPreamble& properties, int property);
