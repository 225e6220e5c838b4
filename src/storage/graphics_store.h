#pragma once

class CByteBuffer;

// The pictures of one document. The frames and graphics layer keeps them; the document's record file holds them as
// a stream of typed records of type 6, index 0, 1, 2, ..., which the content hands over chunk by chunk.
class CGraphicsStore {
public:
    virtual ~CGraphicsStore() = default;
    // Takes chunk `index` read from the record file; false when it takes no more, which ends the reading.
    virtual bool ReadChunk(const CByteBuffer& buffer, int index, int version) = 0;
    // Fills the buffer with chunk `index` to be written; false when the stream has ended. With `keep` the store
    // keeps what it wrote out.
    virtual bool WriteChunk(CByteBuffer& buffer, int index, int version, bool keep) = 0;
    // Whether pictures changed since the store was last written; cleared by the store when it writes.
    virtual bool IsModified() const = 0;
};

// The store of a document while no graphics layer exists: it takes no chunk, so the records of type 6 in a file stay
// as they are, and writes none.
class CEmptyGraphicsStore : public CGraphicsStore {
public:
    bool ReadChunk(const CByteBuffer& /*buffer*/, int /*index*/, int /*version*/) override { return false; }
    bool WriteChunk(CByteBuffer& /*buffer*/, int /*index*/, int /*version*/, bool /*keep*/) override { return false; }
    // Never: the records of type 6 it did not read stay in the file.
    bool IsModified() const override { return false; }
};
