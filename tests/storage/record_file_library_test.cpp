/*
 * Runs the record file functions against real files in a temporary folder and checks key order,
 * record and key numbers, size limits, opening, flushing and counting. The tests open files
 * through OpenFile, which keeps the handles for TearDown, and work on them with KeyedCall objects.
 * The key, record number and length of a KeyedCall are both input and output, so each call starts
 * from where the one before it ended. A test that needs the same starting point twice therefore
 * copies the object or sets its key again.
 */
#include "record_file_fixture.h"

#include "storage/record_file_library.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class RecordFileLibraryTest : public TempFolderTest {
protected:
    void TearDown() override {
        // The handles go before the base class tears down, so that no record file is still open
        // when it deals with the folder.
        for (int handle : m_handles)
            RecordFileClose(handle);
        TempFolderTest::TearDown();
    }
    int OpenFile(const std::string& name, int access = RECORD_ACCESS_READ_WRITE, int kind = RECORD_OPEN_CREATE) {
        const int handle = RecordFileOpen(Path(name).c_str(), 0, access, kind);
        // Zero means that the open was refused, which several tests expect; such a result is
        // returned but not kept for closing.
        if (handle != 0)
            m_handles.push_back(handle);
        return handle;
    }
    void CloseFile(int handle) {
        RecordFileClose(handle);
        // Without this, TearDown would close the same handle a second time.
        std::erase(m_handles, handle);
    }
    // The key texts of a key in the order a walk gives them.
    static std::vector<std::string> Walk(int handle, int keyNumber, bool backwards) {
        std::vector<std::string> keys;
        // The call has no data, so Run passes a null buffer and only moves the position. Each step
        // leaves the key it reached in the call, and the next step starts from there. The walk
        // ends at the first step that returns false, so a key number without records gives an
        // empty list.
        KeyedCall call(handle, keyNumber);
        for (bool more = call.Run(backwards ? RECORD_LAST : RECORD_FIRST); more;
             more = call.Run(backwards ? RECORD_PREVIOUS : RECORD_NEXT))
            keys.push_back(call.Key());
        return keys;
    }

    std::vector<int> m_handles;
};

using Keys = std::vector<std::string>;

} // namespace

TEST_F(RecordFileLibraryTest, KeyTextsAreOrderedAsUnsignedBytesWithAPrefixFirst) {
    const int handle = OpenFile("order.db");
    ASSERT_NE(handle, 0);
    KeyedCall call(handle, RECORD_KEY_TYPED);
    // The keys go in out of order, so the order checked below cannot come from the order of the
    // inserts.
    for (const char* key : {"b", "ab", "\xff", "a", "abc", "\x01", "a\x80"})
        ASSERT_TRUE(call.Insert(key, std::string("data of ") + key)) << key;
    // Compared as signed characters, \xff would be -1 and come before \x01. As unsigned bytes
    // "abc" comes before "a\x80", since the second bytes are 0x62 and 0x80, and "ab" comes before
    // "abc" as its prefix.
    const Keys ordered = {"\x01", "a", "ab", "abc", "a\x80", "b", "\xff"};
    EXPECT_EQ(Walk(handle, RECORD_KEY_TYPED, false), ordered);
    EXPECT_EQ(Walk(handle, RECORD_KEY_TYPED, true), Keys(ordered.rbegin(), ordered.rend()));
    // Keys are kept apart by key number.
    EXPECT_TRUE(Walk(handle, RECORD_KEY_DIRECTORY, false).empty());
    KeyedCall count(handle, RECORD_KEY_TYPED);
    ASSERT_TRUE(count.Run(RECORD_COUNT));
    // RECORD_COUNT gives its result in the record number, here one for each of the seven inserts.
    EXPECT_EQ(count.recordNumber, 7);
}

TEST_F(RecordFileLibraryTest, NextAndPreviousStepFromAKeyThatWasJustDeleted) {
    const int handle = OpenFile("walk.db");
    KeyedCall call(handle, RECORD_KEY_TYPED);
    for (const char* key : {"a", "b", "c"})
        ASSERT_TRUE(call.Insert(key, key));
    KeyedCall at(handle, RECORD_KEY_TYPED, "b");
    ASSERT_TRUE(at.Run(RECORD_FIND));
    ASSERT_TRUE(at.Run(RECORD_DELETE));
    EXPECT_FALSE(at.Run(RECORD_READ)) << "the position names no record any more";
    // Run overwrites the key with the one it reached, so each direction steps from its own copy,
    // which still holds the deleted "b".
    KeyedCall next = at;
    ASSERT_TRUE(next.Run(RECORD_NEXT));
    EXPECT_EQ(next.Key(), "c");
    KeyedCall previous = at;
    ASSERT_TRUE(previous.Run(RECORD_PREVIOUS));
    EXPECT_EQ(previous.Key(), "a");
    // From an empty key text the next key is the first one, and nothing lies before it.
    KeyedCall empty(handle, RECORD_KEY_TYPED);
    ASSERT_TRUE(empty.Run(RECORD_NEXT));
    EXPECT_EQ(empty.Key(), "a");
    // The step above left "a" in the key; it is emptied so that this step starts from the empty
    // text again.
    empty.SetKey("");
    EXPECT_FALSE(empty.Run(RECORD_PREVIOUS));
    KeyedCall last(handle, RECORD_KEY_TYPED, "c");
    EXPECT_FALSE(last.Run(RECORD_NEXT));
}

TEST_F(RecordFileLibraryTest, RecordNumbersAreUniqueMonotonicAndNeverReused) {
    const int handle = OpenFile("numbers.db");
    KeyedCall call(handle, RECORD_KEY_TYPED);
    std::vector<int32_t> numbers;
    for (const char* key : {"a", "b", "c"}) {
        ASSERT_TRUE(call.Insert(key, key));
        numbers.push_back(call.recordNumber);
    }
    // Another key number draws from the same sequence: the record "t" must get a higher number
    // than "c" did.
    KeyedCall directory(handle, RECORD_KEY_DIRECTORY);
    ASSERT_TRUE(directory.Insert("t", "table"));
    numbers.push_back(directory.recordNumber);
    // The newest record goes; its number does not come back, not even after reopening.
    ASSERT_TRUE(directory.Run(RECORD_DELETE));
    // This number is drawn but no record is inserted with it. It still counts as used, since the
    // insert after reopening must get a higher one.
    ASSERT_TRUE(call.Run(RECORD_NEW_NUMBER));
    numbers.push_back(call.recordNumber);
    ASSERT_TRUE(RecordFileFlush(handle));
    CloseFile(handle);
    const int reopened = OpenFile("numbers.db", RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING);
    ASSERT_NE(reopened, 0);
    KeyedCall after(reopened, RECORD_KEY_TYPED);
    ASSERT_TRUE(after.Insert("d", "d"));
    numbers.push_back(after.recordNumber);
    // Strictly rising numbers show both order and uniqueness for all six, across two key numbers,
    // a delete and a reopening.
    for (size_t i = 1; i < numbers.size(); ++i)
        EXPECT_GT(numbers[i], numbers[i - 1]) << i;

    // An insert takes only a number handed out for it, once.
    KeyedCall taken(reopened, RECORD_KEY_TYPED, "e");
    // The insert is run directly because KeyedCall::Insert would first draw a fresh number and
    // overwrite the one set here.
    taken.recordNumber = numbers[0];
    EXPECT_FALSE(taken.Run(RECORD_INSERT)) << "a number in use";
    taken.recordNumber = numbers.back() + 100;
    EXPECT_FALSE(taken.Run(RECORD_INSERT)) << "a number not handed out";
    EXPECT_FALSE(after.Insert("d", "again")) << "a key text that exists";
}

TEST_F(RecordFileLibraryTest, ARecordLongerThanTheBufferIsNeverReturnedCutShort) {
    const int handle = OpenFile("long.db");
    KeyedCall call(handle, RECORD_KEY_TYPED);
    const std::string record(1000, 'x');
    ASSERT_TRUE(call.Insert("k", record));
    KeyedCall read(handle, RECORD_KEY_TYPED, "k");
    // One byte too few is enough for a refusal. Read then leaves its data empty, while the length
    // tells the caller how much room to bring.
    EXPECT_FALSE(read.Read(RECORD_FIND, 999));
    EXPECT_EQ(read.length, 1000u) << "the full length is reported";
    // No second find is needed after the refusal; the same object reads the record once the room
    // is exactly its length.
    ASSERT_TRUE(read.Read(RECORD_READ, 1000));
    EXPECT_EQ(read.data, record);
    EXPECT_FALSE(read.Read(RECORD_READ, 10));
    EXPECT_EQ(read.length, 1000u);
    // Without a buffer only the length.
    uint32_t length = 0;
    // A null buffer with no room succeeds, whereas a real buffer that is too small is refused.
    ASSERT_TRUE(
        RecordKeyedOperation(RECORD_READ, handle, RECORD_KEY_TYPED, read.key, read.recordNumber, nullptr, length));
    EXPECT_EQ(length, 1000u);
}

TEST_F(RecordFileLibraryTest, DataOverTheLimitIsRefused) {
    const int handle = OpenFile("limit.db");
    KeyedCall call(handle, RECORD_KEY_TYPED);
    EXPECT_TRUE(call.Insert("full", std::string(RECORD_DATA_MAX, 'a')));
    EXPECT_FALSE(call.Insert("over", std::string(RECORD_DATA_MAX + 1, 'a')));
    call.SetKey("full");
    // The data still has the size of the refused insert, one byte over the limit, so the find has
    // room for the whole record.
    ASSERT_TRUE(call.Run(RECORD_FIND));
    call.data.assign(RECORD_DATA_MAX + 1, 'b');
    EXPECT_FALSE(call.Run(RECORD_UPDATE));
    // The spare byte of room would let an overlong record show itself. Read cuts the data to the
    // reported length, so the comparison proves that the refused update changed nothing.
    ASSERT_TRUE(call.Read(RECORD_READ, RECORD_DATA_MAX + 1));
    EXPECT_EQ(call.data, std::string(RECORD_DATA_MAX, 'a'));

    KeyedCall header(handle, RECORD_KEY_HEADER);
    // The header has a limit of its own and is written without a key text, a new number or an
    // insert.
    header.data.assign(RECORD_HEADER_MAX, 'h');
    EXPECT_TRUE(header.Run(RECORD_WRITE_HEADER));
    header.data.assign(RECORD_HEADER_MAX + 1, 'h');
    EXPECT_FALSE(header.Run(RECORD_WRITE_HEADER));
    ASSERT_TRUE(header.Read(RECORD_READ_HEADER, RECORD_HEADER_MAX));
    EXPECT_EQ(header.data, std::string(RECORD_HEADER_MAX, 'h'));
}

TEST_F(RecordFileLibraryTest, KeyNumbersAreHandedOutAboveTheFixedOnesAndCheckedOnUse) {
    const int handle = OpenFile("keys.db");
    const int first = RecordFileNewKeyNumber(handle);
    const int second = RecordFileNewKeyNumber(handle);
    // A new file hands out 4 first, and the next call gets the number after it.
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 5);
    EXPECT_TRUE(RecordFilePrepareKey(handle, second));
    EXPECT_FALSE(RecordFilePrepareKey(handle, second + 1));
    KeyedCall unknown(handle, second + 1);
    EXPECT_FALSE(unknown.Insert("a", "a")) << "a key number never handed out";

    KeyedCall table(handle, first);
    ASSERT_TRUE(table.Insert("a", "a"));
    ASSERT_TRUE(table.Insert("b", "b"));
    KeyedCall other(handle, second);
    // The same key text under the second key number must survive the clearing of the first.
    ASSERT_TRUE(other.Insert("a", "other"));
    EXPECT_TRUE(RecordFileClearKey(handle, first));
    EXPECT_TRUE(Walk(handle, first, false).empty());
    EXPECT_EQ(Walk(handle, second, false), Keys{"a"});
}

TEST_F(RecordFileLibraryTest, SeveralFilesAreOpenAtOnce) {
    const int one = OpenFile("one.db");
    const int two = OpenFile("two.db");
    ASSERT_NE(one, 0);
    ASSERT_NE(two, 0);
    EXPECT_NE(one, two);
    KeyedCall first(one, RECORD_KEY_TYPED);
    ASSERT_TRUE(first.Insert("k", "one"));
    KeyedCall second(two, RECORD_KEY_TYPED);
    // Both files use the key text "k" with different data, so the data read shows which file the
    // handle led to.
    ASSERT_TRUE(second.Insert("k", "two"));
    KeyedCall read(one, RECORD_KEY_TYPED, "k");
    ASSERT_TRUE(read.Read(RECORD_FIND, 10));
    EXPECT_EQ(read.data, "one");
    CloseFile(one);
    EXPECT_FALSE(read.Read(RECORD_FIND, 10)) << "a closed handle";
    KeyedCall still(two, RECORD_KEY_TYPED, "k");
    ASSERT_TRUE(still.Read(RECORD_FIND, 10));
    EXPECT_EQ(still.data, "two");
}

TEST_F(RecordFileLibraryTest, OnlyRecordFilesOpenAndReadOnlyFilesRefuseWrites) {
    EXPECT_EQ(OpenFile("missing.db", RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING), 0);
    EXPECT_FALSE(Exists("missing.db"));
    WriteFile("text.db", std::string(5000, 'z'));
    // OpenFile asks for RECORD_OPEN_CREATE by default, and even that must not replace an existing
    // file of another kind.
    EXPECT_EQ(OpenFile("text.db"), 0);
    EXPECT_EQ(ReadFile("text.db"), std::string(5000, 'z')) << "a file that is not ours is left alone";
    // SQLite itself takes a file of zero bytes for an empty database, so the refusal has to come
    // from the record file's own check.
    WriteFile("empty.db", "");
    EXPECT_EQ(OpenFile("empty.db", RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING), 0);

    const int handle = OpenFile("file.db");
    KeyedCall call(handle, RECORD_KEY_TYPED);
    ASSERT_TRUE(call.Insert("k", "v"));
    CloseFile(handle);
    // The same database marked as another program's (the application id at offset 68) is not a record file.
    std::string bytes = ReadFile("file.db");
    // The id is stored in four bytes, 68 to 71, with the highest first. Flipping the lowest bit of
    // the last byte changes only the id and leaves the rest of the database intact.
    bytes[71] ^= 1;
    WriteFile("foreign.db", bytes);
    EXPECT_EQ(OpenFile("foreign.db"), 0);

    const int reader = OpenFile("file.db", RECORD_ACCESS_READ_ONLY, RECORD_OPEN_EXISTING);
    ASSERT_NE(reader, 0);
    KeyedCall read(reader, RECORD_KEY_TYPED, "k");
    ASSERT_TRUE(read.Read(RECORD_FIND, 10));
    EXPECT_EQ(read.data, "v");
    read.data = "w";
    EXPECT_FALSE(read.Run(RECORD_UPDATE));
    EXPECT_FALSE(read.Insert("l", "new"));
    // Handing out a key number would change the file, so a read-only handle gets 0 instead.
    EXPECT_EQ(RecordFileNewKeyNumber(reader), 0);
}

TEST_F(RecordFileLibraryTest, KeyTextsHoldingQuotesSemicolonsAndBinaryBytesAreData) {
    const int handle = OpenFile("text.db");
    // The last text fills the longest key allowed. No text holds a zero byte, because
    // KeyedCall::Key reads the key only up to the first one.
    const Keys texts = {"'); DROP TABLE records; --", "\"quoted\" 'single'", "a;b;c", "\x01\x02\x7f\x80\xfe\xff",
                        std::string(RECORD_KEY_TEXT_MAX, '\xee')};
    KeyedCall call(handle, RECORD_KEY_TYPED);
    for (const std::string& text : texts)
        ASSERT_TRUE(call.Insert(text, text)) << text;
    for (const std::string& text : texts) {
        KeyedCall read(handle, RECORD_KEY_TYPED, text);
        ASSERT_TRUE(read.Read(RECORD_FIND, 300));
        EXPECT_EQ(read.Key(), text);
        EXPECT_EQ(read.data, text);
    }
    KeyedCall count(handle, RECORD_KEY_TYPED);
    ASSERT_TRUE(count.Run(RECORD_COUNT));
    EXPECT_EQ(count.recordNumber, static_cast<int32_t>(texts.size()));
}

TEST_F(RecordFileLibraryTest, AFlushedFileStandsAloneWithoutSideFiles) {
    const int handle = OpenFile("alone.db");
    KeyedCall call(handle, RECORD_KEY_TYPED);
    ASSERT_TRUE(call.Insert("k", "pending"));
    EXPECT_TRUE(Exists("alone.db-journal")) << "the change is pending in a rollback journal";
    ASSERT_TRUE(RecordFileFlush(handle));
    EXPECT_FALSE(Exists("alone.db-journal"));
    EXPECT_FALSE(Exists("alone.db-wal"));
    // A plain copy taken now holds the record.
    WriteFile("copy.db", ReadFile("alone.db"));
    const int copy = OpenFile("copy.db", RECORD_ACCESS_READ_ONLY, RECORD_OPEN_EXISTING);
    KeyedCall read(copy, RECORD_KEY_TYPED, "k");
    ASSERT_TRUE(read.Read(RECORD_FIND, 20));
    EXPECT_EQ(read.data, "pending");
}

TEST_F(RecordFileLibraryTest, ACountFollowsEveryInsertAndDeleteOfItsKeyAlone) {
    const int handle = OpenFile("count.db");
    const auto count = [handle](int keyNumber) {
        KeyedCall call(handle, keyNumber);
        // The lambda returns a value, so it cannot use ASSERT_TRUE, which returns without one. It
        // counts with a call of its own because the count overwrites the record number.
        EXPECT_TRUE(call.Run(RECORD_COUNT));
        return call.recordNumber;
    };
    KeyedCall typed(handle, RECORD_KEY_TYPED);
    EXPECT_EQ(count(RECORD_KEY_TYPED), 0);
    for (const char* key : {"a", "b", "c"})
        ASSERT_TRUE(typed.Insert(key, key));
    EXPECT_EQ(count(RECORD_KEY_TYPED), 3);
    EXPECT_FALSE(typed.Insert("b", "again")) << "a key text already taken";
    EXPECT_EQ(count(RECORD_KEY_TYPED), 3);
    KeyedCall other(handle, RECORD_KEY_DIRECTORY);
    ASSERT_TRUE(other.Insert("x", "x"));
    EXPECT_EQ(count(RECORD_KEY_DIRECTORY), 1);
    EXPECT_EQ(count(RECORD_KEY_TYPED), 3);
    KeyedCall at(handle, RECORD_KEY_TYPED, "b");
    ASSERT_TRUE(at.Run(RECORD_FIND));
    // The update runs on a copy, so that `at` keeps its empty data and its position for the delete
    // below.
    KeyedCall update = at;
    update.data = "changed";
    ASSERT_TRUE(update.Run(RECORD_UPDATE));
    EXPECT_EQ(count(RECORD_KEY_TYPED), 3);
    ASSERT_TRUE(at.Run(RECORD_DELETE));
    EXPECT_EQ(count(RECORD_KEY_TYPED), 2);
    ASSERT_TRUE(RecordFileClearKey(handle, RECORD_KEY_TYPED));
    EXPECT_EQ(count(RECORD_KEY_TYPED), 0);
    EXPECT_EQ(count(RECORD_KEY_DIRECTORY), 1);
}
