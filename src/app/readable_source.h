#pragma once

class CPathName;

// Messages of a document source that cannot be read: the file and the reason.
enum : unsigned {
    MSG_SOURCE_UNREADABLE = 5071,
    STRING_SOURCE_MISSING = 5072,
    STRING_SOURCE_IS_FOLDER = 5073,
    STRING_SOURCE_NO_PERMISSION = 5074,
    STRING_SOURCE_NOT_TEXT = 5075,
    STRING_SOURCE_READ_ERROR = 5076,
};
// The bytes at the start of a source that must hold no NUL for it to count as text.
enum : int { TEXT_PROBE_BYTES = 65536 };

// Whether the source is a file that can be read and holds text (no NUL in its first bytes); when not, the message
// naming the file and the reason has been shown.
bool CheckReadableSource(const CPathName& path);
