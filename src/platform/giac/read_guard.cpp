// The guard stands in for the C library's open functions in the child process; Giac and the C++ library reach them
// through the dynamic linker, so these come first and hand permitted calls on to the C library's own.
#include "read_guard.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

std::atomic<bool> g_guarding{false};
std::string g_permitted;

bool Refused(const char* path) {
    // The null test must come before the comparison, which needs a real string. An empty permitted
    // name refuses everything, even an empty path. Names are compared as text: with /tmp/a.txt
    // permitted, /tmp/./a.txt is refused.
    return g_guarding.load() && (path == nullptr || g_permitted.empty() || g_permitted != path);
}

template <typename Fn>
Fn Next(const char* name) {
    // RTLD_NEXT skips this definition and finds the following one in the search order; a plain
    // call by name would come back here and recurse without end.
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

mode_t ModeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

void BeginReadGuard(const std::string& permitted) {
    // The name is set before the flag goes up, so an open that sees the guard on compares against
    // the new name.
    g_permitted = permitted;
    g_guarding = true;
}

void EndReadGuard() {
    // The flag falls first: in the reverse order an open between the two lines would be refused,
    // since an empty name permits nothing.
    g_guarding = false;
    g_permitted.clear();
}

extern "C" {

FILE* fopen(const char* path, const char* mode) {
    if (Refused(path)) {
        // A refusal looks like an ordinary permission failure, so callers take their usual error
        // path.
        errno = EACCES;
        return nullptr;
    }
    // Looked up once, at the first permitted call.
    static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
    return next(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    if (Refused(path)) {
        errno = EACCES;
        return nullptr;
    }
    static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return next(path, mode);
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (Refused(path)) {
        errno = EACCES;
        return -1;
    }
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    // The C library looks at the mode only when the flags create a file, so passing it every time
    // does no harm.
    return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (Refused(path)) {
        errno = EACCES;
        return -1;
    }
    static const auto next = Next<int (*)(const char*, int, ...)>("open64");
    return next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    // The path is not joined to the folder: with /tmp/a.txt permitted, a.txt relative to a
    // descriptor of /tmp is refused.
    if (Refused(path)) {
        errno = EACCES;
        return -1;
    }
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return next(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    if (Refused(path)) {
        errno = EACCES;
        return -1;
    }
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return next(folder, path, flags, mode);
}

} // extern "C"
