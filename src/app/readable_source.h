#pragma once

class CPathName;

// The bytes at the start of a source that must hold no NUL for it to count as text.
enum : int { TEXT_PROBE_BYTES = 65536 };

// Whether the source is a file that can be read and holds text (no NUL in its first bytes); when not, the message
// naming the file and the reason has been shown.
bool CheckReadableSource(const CPathName& path);
