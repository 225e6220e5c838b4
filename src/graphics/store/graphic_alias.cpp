/*
 * Steps aliases as text, without converting them to numbers, and compares them by length before
 * content.
 */
#include "graphics/store/graphic_alias.h"

#include <strings.h>

std::string NextAlias(const std::string& alias) {
    std::string next = alias;
    // Works from the last character until one can step without a carry: "1Z" becomes "10", then
    // "20".
    for (size_t position = next.size(); position-- > 0;) {
        char& digit = next[position];
        if ((digit >= '0' && digit <= '8') || (digit >= 'A' && digit <= 'Y') || (digit >= 'a' && digit <= 'y')) {
            ++digit;
            return next;
        }
        if (digit == '9') {
            digit = 'A';
            return next;
        }
        if (digit != 'Z' && digit != 'z') {
            // A character that is no digit ends the carry.
            digit = '0';
            return next;
        }
        digit = '0';
    }
    // Each character has wrapped to 0 here: "ZZ" gives "100", and an empty alias gives "1".
    return "1" + std::string(next.size(), '0');
}

bool AliasReachesCounter(const std::string& alias, const std::string& counter) {
    if (counter.size() != alias.size())
        return counter.size() < alias.size();
    return strcasecmp(counter.c_str(), alias.c_str()) <= 0;
}
