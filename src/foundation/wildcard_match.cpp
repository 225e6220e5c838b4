#include "foundation/wildcard_match.h"

#include <cstring>

namespace {

// Greedy match with one backtrack point: the last "*" takes one more byte whenever the rest fails. Linear in
// practice, and never recursive.
bool MatchRun(const char* pattern, size_t patternLength, const char* name) {
    size_t p = 0;
    const char* n = name;
    size_t starPattern = 0;
    const char* starName = nullptr;
    while (*n) {
        // A "*" of the pattern is always a wildcard, also where the name holds a "*".
        if (p < patternLength && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
        } else if (p < patternLength && (pattern[p] == '?' || pattern[p] == *n)) {
            ++p;
            ++n;
        } else if (starName) {
            p = starPattern;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < patternLength && pattern[p] == '*')
        ++p;
    return p == patternLength;
}

} // namespace

bool MatchWildcard(const char* pattern, const char* name) {
    if (!pattern || !name)
        return false;
    const size_t length = std::strlen(pattern);
    if (MatchRun(pattern, length, name))
        return true;
    return length >= 2 && pattern[length - 2] == '.' && pattern[length - 1] == '*' &&
           MatchRun(pattern, length - 2, name);
}
