/*
 * Checks that a typed stream, a run of chunks stored under one type and numbered from 0, reads
 * back as last written. Write and Read pass chunks through callbacks whose result decides whether
 * the run goes on. Stored looks at single records in the store, which shows leftovers behind the
 * end of a stream.
 */
#include "record_file_fixture.h"

#include "foundation/byte_buffer.h"
#include "storage/record_file_library.h"
#include "storage/record_store.h"
#include "storage/typed_record_stream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TypedRecordStreamTest : public RecordFileTest {
protected:
    void SetUp() override {
        RecordFileTest::SetUp();
        ASSERT_TRUE(
            m_store.Open(CPathName(Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
    }
    void TearDown() override {
        m_store.Close();
        RecordFileTest::TearDown();
    }
    // Writes the chunks as one stream of the type.
    bool Write(int type, const std::vector<std::string>& chunks) {
        return WriteTypedStream(m_store, type, [&](CByteBuffer& chunk, int index) {
            // Returning false past the last chunk ends the stream and is no failure, so an empty
            // list still makes Write succeed.
            if (index >= static_cast<int>(chunks.size()))
                return false;
            chunk.Append(chunks[index].data(), static_cast<int>(chunks[index].size()));
            return true;
        });
    }
    // The chunks a reader takes; it refuses the chunk "stop".
    std::vector<std::string> Read(int type) {
        std::vector<std::string> chunks;
        ReadTypedStream(m_store, type, [&](const CByteBuffer& chunk, int index) {
            EXPECT_EQ(index, static_cast<int>(chunks.size()));
            const std::string text(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
            // The refused chunk is not collected and nothing after it is read: "1", "stop", "3"
            // gives only "1".
            if (text == "stop")
                return false;
            chunks.push_back(text);
            return true;
        });
        return chunks;
    }
    bool Stored(int type, int index) {
        CByteBuffer chunk;
        return m_store.ReadTyped(chunk, type, index);
    }

    CRecordStore m_store;
};

TEST_F(TypedRecordStreamTest, AStreamReadsBackAsLastWritten) {
    const int type = CRecordStore::TYPED_FORM_FIELDS;
    ASSERT_TRUE(Write(type, {"a", "b", "c"}));
    EXPECT_EQ(Read(type), (std::vector<std::string>{"a", "b", "c"}));
    // One chunk replaces three. Records 1 and 2 must go, or "b" and "c" would read as the
    // continuation of "x".
    ASSERT_TRUE(Write(type, {"x"}));
    EXPECT_EQ(Read(type), (std::vector<std::string>{"x"}));
    EXPECT_FALSE(Stored(type, 1));
    EXPECT_FALSE(Stored(type, 2));
    // An empty stream leaves no record; other types keep theirs.
    ASSERT_TRUE(Write(CRecordStore::TYPED_KEY_TABLE, {"k"}));
    ASSERT_TRUE(Write(type, {}));
    EXPECT_FALSE(Stored(type, 0));
    EXPECT_EQ(Read(CRecordStore::TYPED_KEY_TABLE), (std::vector<std::string>{"k"}));
    // The reader ends the reading.
    ASSERT_TRUE(Write(type, {"1", "stop", "3"}));
    EXPECT_EQ(Read(type), (std::vector<std::string>{"1"}));
}

TEST_F(TypedRecordStreamTest, AChunkThatCannotBeStoredEndsTheStreamThere) {
    const int type = CRecordStore::TYPED_FORM_FIELDS;
    ASSERT_TRUE(Write(type, {"a", "b", "c", "d"}));
    // One byte over the largest record: chunk 0 is stored before this one fails.
    const std::string oversized(CRecordStore::MAX_RECORD + 1, 'o');
    EXPECT_FALSE(Write(type, {"x", oversized, "z"}));
    // Neither the old chunks after it nor the new ones pass for the stream.
    EXPECT_EQ(Read(type), (std::vector<std::string>{"x"}));
    // Indexes 1 to 3 held "b", "c" and "d" from the first stream.
    for (int index = 1; index < 4; ++index)
        EXPECT_FALSE(Stored(type, index)) << index;
}

} // namespace
