/*
 * Checks how a record store behaves when its writes fail and when its working file is already in
 * use. Two tests flush three chunks, limit the file size so that later writes fail, either while
 * records are written or only at the flush, and then share the checks in
 * ExpectFailedUntilReopened. The other two cover sharing a file between stores, and record numbers
 * after a second SQLite connection has changed the stored counter.
 */
#include "record_file_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"
#include "storage/record_store.h"
#include "support/file_size_limit.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace {

// A working file whose writes fail: on a full disk, and when a second store comes for it.
class RecordStoreFailureTest : public RecordFileTest {
protected:
    CPathName StorePath(const std::string& name) const { return CPathName(Path(name).c_str()); }
    bool OpenStore(CRecordStore& store, int access = RECORD_ACCESS_READ_WRITE, int kind = CRecordFile::KIND_CREATE) {
        return store.Open(StorePath("work.db"), access, kind, true);
    }
    // The size counts only the fill, and the index in front makes chunks of one fill differ:
    // Chunk(3, 'p', 600) has 601 bytes.
    static CByteBuffer Chunk(int index, char fill, size_t size) {
        CByteBuffer buffer;
        const std::string text = std::to_string(index) + std::string(size, fill);
        buffer.Append(text.data(), static_cast<int>(text.size()));
        return buffer;
    }
    // False means either that the record cannot be read or that its bytes differ.
    static bool HoldsChunk(CRecordStore& store, int index, char fill, size_t size) {
        CByteBuffer buffer;
        return store.ReadTyped(buffer, CRecordStore::TYPED_PREAMBLE, index) && buffer.IsEqual(Chunk(index, fill, size));
    }
    // Flushed chunks 0 to 2 of the given size.
    void WriteFlushed(CRecordStore& store, size_t size) {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(OpenStore(store));
        for (int index = 0; index < 3; ++index)
            ASSERT_TRUE(store.WriteTyped(Chunk(index, 'f', size), CRecordStore::TYPED_PREAMBLE, index));
        ASSERT_TRUE(store.Flush());
    }
    // After the failure, with room again: nothing more is answered as written until the store is opened again, and
    // then the file holds what was flushed and none of what was pending.
    void ExpectFailedUntilReopened(CRecordStore& store, int firstPending, size_t size) {
        EXPECT_FALSE(store.WriteTyped(Chunk(0, 'x', size), CRecordStore::TYPED_PREAMBLE, 0));
        // A refused CreateTable answers 0, not false.
        EXPECT_EQ(store.CreateTable("MAIN"), 0);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.CommitHeader(0x00020008));
        EXPECT_FALSE(store.SaveAs(StorePath("saved.db"), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
        EXPECT_FALSE(Exists("saved.db")) << "no copy without the pending records";

        // The same store object is opened again without a Close before it, which must end the
        // failed state and drop the pending records.
        ASSERT_TRUE(OpenStore(store, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
        for (int index = 0; index < 3; ++index)
            EXPECT_TRUE(HoldsChunk(store, index, 'f', size)) << index;
        CByteBuffer pending;
        EXPECT_FALSE(store.ReadTyped(pending, CRecordStore::TYPED_PREAMBLE, firstPending));
        // The fill 'n' differs from the flushed 'f' and the refused 'x', so the last check can
        // tell which write the file kept.
        EXPECT_TRUE(store.WriteTyped(Chunk(0, 'n', size), CRecordStore::TYPED_PREAMBLE, 0));
        EXPECT_TRUE(store.Flush());
        store.Close();
        ASSERT_TRUE(OpenStore(store, RECORD_ACCESS_READ_ONLY, CRecordFile::KIND_EXISTING));
        EXPECT_TRUE(HoldsChunk(store, 0, 'n', size));
    }
    uintmax_t FileSize() const { return std::filesystem::file_size(Path("work.db")); }
};

} // namespace

TEST_F(RecordStoreFailureTest, AWriteThatMeetsAFullDiskFailsEveryLaterChangeUntilReopened) {
    constexpr size_t kSize = 20000;
    CRecordStore store;
    WriteFlushed(store, kSize);
    int answered = 0;
    {
        // Pending records beyond what the page cache holds reach the file before the flush, and meet the limit.
        CFileSizeLimit full(FileSize() + (1u << 20));
        // The loop stops at the first refused write. All 400 chunks would take about 8 MB, against
        // 1 MB of room above the flushed file.
        while (answered < 400 &&
               store.WriteTyped(Chunk(3 + answered, 'p', kSize), CRecordStore::TYPED_PREAMBLE, 3 + answered))
            ++answered;
        ASSERT_LT(answered, 400) << "no write met the limit";
        // At least one write must have been answered as written, or the failing flush would have
        // no loss to report.
        ASSERT_GT(answered, 0);
        EXPECT_FALSE(store.Flush()) << answered << " writes answered as written were lost";
    }
    ExpectFailedUntilReopened(store, 3, kSize);
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

TEST_F(RecordStoreFailureTest, AFlushThatMeetsAFullDiskFailsEveryLaterChangeUntilReopened) {
    constexpr size_t kSize = 600;
    CRecordStore store;
    WriteFlushed(store, kSize);
    {
        // The limit is the present size, so the file cannot grow at all; the forty chunks, about
        // 24 KB, must still be accepted.
        CFileSizeLimit full(FileSize());
        // Forty records fit the page cache: only the flush writes them.
        for (int index = 3; index < 43; ++index)
            ASSERT_TRUE(store.WriteTyped(Chunk(index, 'p', kSize), CRecordStore::TYPED_PREAMBLE, index));
        EXPECT_FALSE(store.Flush());
    }
    ExpectFailedUntilReopened(store, 3, kSize);
}

TEST_F(RecordStoreFailureTest, AWorkingFileIsOpenInOneStoreAtATime) {
    CRecordStore first;
    ASSERT_TRUE(OpenStore(first));
    ASSERT_TRUE(first.WriteTyped(Chunk(0, 'a', 10), CRecordStore::TYPED_PREAMBLE, 0));
    ASSERT_TRUE(first.Flush());
    const std::string refused = Message(MSG_WORKING_FILE_CANNOT_OPEN, Path("work.db"));
    for (const int access : {RECORD_ACCESS_READ_WRITE, RECORD_ACCESS_READ_ONLY}) {
        // This store gets the message service, so its refusal is shown and can be compared with
        // the expected text.
        CRecordStore second(&m_messages);
        EXPECT_FALSE(OpenStore(second, access, CRecordFile::KIND_EXISTING)) << access;
        EXPECT_FALSE(second.IsOpen());
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{refused}) << access;
        // Cleared so that the next round again expects exactly one message.
        m_presenter.m_shown.clear();
    }
    // The refusal already comes from the record file functions, below the store.
    EXPECT_EQ(RecordFileOpen(Path("work.db").c_str(), 0, RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING), 0);

    // The first store goes on, and once it is closed the file opens again.
    ASSERT_TRUE(first.WriteTyped(Chunk(1, 'a', 10), CRecordStore::TYPED_PREAMBLE, 1));
    ASSERT_TRUE(first.Flush());
    first.Close();
    // Both readers stay open together until the writer has been refused: read-only opens share the
    // file, but a writer needs it alone.
    CRecordStore readers[2];
    for (CRecordStore& reader : readers) {
        ASSERT_TRUE(OpenStore(reader, RECORD_ACCESS_READ_ONLY, CRecordFile::KIND_EXISTING)) << "readers share it";
        EXPECT_TRUE(HoldsChunk(reader, 1, 'a', 10));
    }
    CRecordStore writer;
    EXPECT_FALSE(OpenStore(writer, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    for (CRecordStore& reader : readers)
        reader.Close();
    // The store that was refused can be used for another try once the readers are closed.
    ASSERT_TRUE(OpenStore(writer, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    EXPECT_TRUE(HoldsChunk(writer, 0, 'a', 10));
}

TEST_F(RecordStoreFailureTest, RecordNumbersComeFromTheStoredCounterWhichNeverGoesDown) {
    const int handle = RecordFileOpen(Path("work.db").c_str(), 0, RECORD_ACCESS_READ_WRITE, RECORD_OPEN_CREATE);
    ASSERT_NE(handle, 0);
    KeyedCall call(handle, RECORD_KEY_TYPED);
    for (const char* key : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(call.Insert(key, key));
    // The last insert left the key and number of "e" in the call, so the delete needs no find.
    ASSERT_TRUE(call.Run(RECORD_DELETE)) << "record e goes";
    const int32_t deleted = call.recordNumber;
    // The flush ends the pending transaction; while it lasted, SQLite would refuse the write of
    // the second connection below.
    ASSERT_TRUE(RecordFileFlush(handle));

    // Another writer of the file (a program that takes no lock) hands out numbers meanwhile.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path("work.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE counters SET value = 13 WHERE name = 'record'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    ASSERT_TRUE(call.Insert("f", "f"));
    // The counter holds the next number to hand out, so 13 itself comes next. A count remembered
    // from before the change would have given the number after that of "e".
    EXPECT_EQ(call.recordNumber, 13);
    EXPECT_NE(call.recordNumber, deleted);
    ASSERT_TRUE(RecordFileFlush(handle));
    RecordFileClose(handle);
    const int reopened = RecordFileOpen(Path("work.db").c_str(), 0, RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING);
    KeyedCall next(reopened, RECORD_KEY_TYPED);
    ASSERT_TRUE(next.Insert("g", "g"));
    // The insert of "f" moved the stored counter on to 14, and closing and reopening must not
    // change that.
    EXPECT_EQ(next.recordNumber, 14);
    RecordFileClose(reopened);
}
