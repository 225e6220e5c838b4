#pragma once

#include <cerrno>
#include <cstdio>

// Says under the benchmark's own name why it could not run or measure; the exit status of a failed run.
inline int Fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
    return 1;
}
