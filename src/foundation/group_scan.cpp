#include "foundation/group_scan.h"

#include <cstring>
#include <string>

namespace {

// The pairs that nest inside a group: openers and, at the same places, their closers. The group's own pair is one of
// them.
struct Nesting {
    const char* openers;
    const char* closers;
};

// Steps over one character of markup: an escape takes the next character with it, a comment runs to the end of
// the line, at a carriage return or a line feed as the scanner ends it (the line end itself is left for the caller).
// Answers the position of the next character to look at.
const char* Step(const char* p, const char* end) {
    if (*p == '\\')
        return p + 1 < end ? p + 2 : end;
    if (*p == '%') {
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        return p;
    }
    return p + 1;
}

const char* FindIn(const char* set, char c) {
    return c != 0 ? std::strchr(set, c) : nullptr;
}

// The first opener that is neither escaped nor in a comment; null when there is none.
const char* FindOpener(const char* p, const char* end, const char* openers) {
    for (; p < end; p = Step(p, end)) {
        if (FindIn(openers, *p))
            return p;
    }
    return nullptr;
}

// The closer that matches an opener; null when the text ends first. A closer of another pair than the innermost
// open one is plain text.
const char* FindCloser(const char* opener, const char* end, const Nesting& nesting) {
    std::string expected;
    for (const char* p = opener; p < end; p = Step(p, end)) {
        if (!expected.empty() && *p == expected.back()) {
            expected.pop_back();
            if (expected.empty())
                return p;
        } else if (const char* open = FindIn(nesting.openers, *p)) {
            expected.push_back(nesting.closers[open - nesting.openers]);
        }
    }
    return nullptr;
}

template <typename NestingFor>
int TakeGroup(const char*& text, int length, CCharString* group, const char* openers, NestingFor nestingFor) {
    if (group)
        group->Empty();
    if (!text || length <= 0)
        return 0;
    const char* end = text + length;
    const char* opener = FindOpener(text, end, openers);
    const char* closer = opener ? FindCloser(opener, end, nestingFor(*opener)) : nullptr;
    if (!closer) {
        text = end;
        return 0;
    }
    const int groupLength = static_cast<int>(closer - opener - 1);
    if (group)
        *group = CCharString(opener + 1, groupLength);
    text = closer + 1;
    return groupLength;
}

} // namespace

int FindBracedGroup(const char*& text, int length, CCharString* group) {
    return TakeGroup(text, length, group, "{[", [](char opener) {
        return opener == '{' ? Nesting{"{", "}"} : Nesting{"[{", "]}"};
    });
}

int FindDelimitedGroup(const char*& text, int length, CCharString* group, const char* openers, const char* closers) {
    if (!openers || !closers || std::strlen(openers) != std::strlen(closers)) {
        if (group)
            group->Empty();
        return 0;
    }
    return TakeGroup(text, length, group, openers, [&](char) { return Nesting{openers, closers}; });
}

bool BracesBalance(const char* text, int length) {
    int depth = 0;
    for (int i = 0; i < length && depth >= 0; ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '{')
            ++depth;
        else if (text[i] == '}')
            --depth;
    }
    return depth == 0;
}

bool HoldsComment(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '%')
            return true;
    }
    return false;
}
