#pragma once

class CByteBuffer;
class CCommandMessage;

// The material a paste names (argument 3 says where from: a file or the clipboard, a text, bytes); false when there
// is none.
bool ReadPasteSource(CCommandMessage& message, CByteBuffer& material);
