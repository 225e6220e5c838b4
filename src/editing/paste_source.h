#pragma once

class CByteBuffer;
class CClipboard;
class CCommandMessage;

// The material a paste names (argument 3 says where from: a file or the clipboard, which may be null, a text, bytes);
// false when there is none.
bool ReadPasteSource(CCommandMessage& message, CClipboard* clipboard, CByteBuffer& material);
