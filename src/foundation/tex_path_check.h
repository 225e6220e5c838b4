#pragma once

// Whether a path is unfit to be handed to TeX: true unless it ends in ".tex" (any case) and, after an optional drive
// ("C:"), holds only ASCII letters, digits, "-", "." and separators ("/" or "\"), with ".." only at its start or
// between two separators.
bool IsUnsafeTexPath(const char* path);
