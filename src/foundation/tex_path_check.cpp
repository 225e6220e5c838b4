#include "foundation/tex_path_check.h"

#include "foundation/markup_bytes.h"

#include <cstring>
#include <strings.h>

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsAllowed(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || IsSeparator(c) || std::strchr("-._+,=@", c) != nullptr;
}

} // namespace

bool IsUnsafeTexPath(const char* path) {
    if (!path)
        return true;
    const size_t length = std::strlen(path);
    return length < 4 || strcasecmp(path + length - 4, ".tex") != 0 || IsUnsafeTexFileName(path);
}

bool IsUnsafeTexFileName(const char* path) {
    if (!path || !*path)
        return true;
    const size_t length = std::strlen(path);
    const char* start = path;
    if (length >= 2 && IsAsciiLetter(path[0]) && path[1] == ':')
        start += 2;
    for (const char* p = start; *p; ++p) {
        if (!IsAllowed(*p))
            return true;
        // A step up is allowed as the path's first component or as a whole component further on, never inside a
        // name.
        if (p[0] == '.' && p[1] == '.' && p != start && !(IsSeparator(p[-1]) && IsSeparator(p[2])))
            return true;
    }
    return false;
}
