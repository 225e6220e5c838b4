#pragma once

#include "foundation/char_string.h"

#include <cstddef>

// Replaces a file's contents in one step: the bytes go to a temporary file in the same folder, which is flushed to
// the disk and then renamed over the file, so that a reader or a crash sees either the old contents or the new ones
// whole. A symbolic link is followed to the file it names. An existing file keeps its permissions; a new one gets
// `newMode`. False when anything failed; the file is then as it was.
bool ReplaceFileContents(const CCharString& path, const void* bytes, size_t count, unsigned newMode);
