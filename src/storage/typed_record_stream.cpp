#include "storage/typed_record_stream.h"

#include "foundation/byte_buffer.h"
#include "storage/record_store.h"

namespace {

// The records of the stream from `index` on; the stream's records are contiguous, so the first missing one ends them.
void DeleteFrom(CRecordFile& file, int type, int index) {
    while (index <= CRecordStore::MAX_INDEX && file.DeleteTyped(type, index))
        ++index;
}

} // namespace

bool WriteTypedStream(CRecordFile& file, int type, const ChunkWriter& writer) {
    CByteBuffer chunk(static_cast<int>(CRecordStore::READ_BUFFER));
    int index = 0;
    bool stored = true;
    for (; index <= CRecordStore::MAX_INDEX; ++index) {
        chunk.SetLength(0);
        if (!writer(chunk, index))
            break;
        if (!file.WriteTyped(chunk, type, index)) {
            stored = false;
            break;
        }
    }
    // A stream too long for the record keys is cut: what is stored must not pass for whole.
    if (index > CRecordStore::MAX_INDEX) {
        chunk.SetLength(0);
        stored = !writer(chunk, index);
    }
    DeleteFrom(file, type, index);
    return stored;
}

int ReadTypedStream(CRecordFile& file, int type, const ChunkReader& reader) {
    CByteBuffer chunk(static_cast<int>(CRecordStore::READ_BUFFER));
    int index = 0;
    while (index <= CRecordStore::MAX_INDEX && file.ReadTyped(chunk, type, index) && reader(chunk, index))
        ++index;
    return index;
}
