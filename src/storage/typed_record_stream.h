#pragma once

#include <functional>

class CByteBuffer;
class CRecordFile;

// Document-level data longer than one record goes into the working file as a stream of typed records of one type,
// index 0, 1, 2, ...; a reader takes them in index order up to the first index that cannot be read. Every chunked
// record type is written and read here, so that a stream reads back exactly as it was last written.

// Fills the buffer with chunk `index`; false when the stream has ended (the buffer is then not stored).
using ChunkWriter = std::function<bool(CByteBuffer& chunk, int index)>;
// Takes chunk `index`; false when it takes no more, which ends the reading.
using ChunkReader = std::function<bool(const CByteBuffer& chunk, int index)>;

// Stores the chunks the writer gives as records 0, 1, ... of the type, then deletes the records after the last one
// written: a shorter stream leaves no chunk of a longer one behind for the next reader to apply. A chunk that cannot
// be stored ends the stream there (its old records go too) and the answer is false.
bool WriteTypedStream(CRecordFile& file, int type, const ChunkWriter& writer);
// Hands records 0, 1, ... of the type to the reader while they exist and it takes them; the number taken.
int ReadTypedStream(CRecordFile& file, int type, const ChunkReader& reader);
