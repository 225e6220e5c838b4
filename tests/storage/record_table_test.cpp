/*
 * Tests ordered record storage at three levels: tables reached through position handles, the keyed
 * file calls beneath them, and the arithmetic that makes ordering keys. The table tests work on a
 * newly created file holding one table, insert through a handle that then stands on the new
 * record, and compare a walk from first to last with the expected order. The file tests pass a
 * call object whose key text and record number carry the position from one operation to the next.
 * The key tests use no file: they write keys as hex pairs and check the exact digits or the strict
 * order of the results.
 */
#include "record_file_fixture.h"

#include "foundation/byte_buffer.h"
#include "storage/order_key.h"
#include "storage/record_file_library.h"
#include "storage/record_ref.h"
#include "storage/record_store.h"
#include "storage/record_table.h"
#include "support/temp_folder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Gives each test an open store on a new file with the table MAIN already open in it. The helpers
// reach records only through handles, so they also work for a handle on a companion table.
class RecordTableTest : public RecordFileTest {
protected:
    // The base set-up runs first, then the store is opened, and the table last, because the table
    // works through the store. A failed assertion here is fatal, so the test body does not run on
    // a half-opened fixture.
    void SetUp() override {
        RecordFileTest::SetUp();
        ASSERT_TRUE(
            m_store.Open(CPathName(Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
        ASSERT_TRUE(m_table.Open("TABLE=MAIN FIELD=T,V,0"));
    }

    // Shows a key as spaced hex pairs. It reads up to the first zero byte, which fits order keys
    // because their digits are bytes from 80 to FF and so never zero.
    static std::string Hex(const char* key) {
        static const char* digits = "0123456789ABCDEF";
        std::string text;
        // The bytes are read as unsigned. With a signed char a digit such as C0 would be negative,
        // and the shift below would give a negative index into the digit table.
        for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(key); *byte; ++byte) {
            if (!text.empty())
                text += ' ';
            text += digits[*byte >> 4];
            text += digits[*byte & 15];
        }
        return text;
    }
    // Needs a handle that has a cell: the pointer is used without a check, and a released handle
    // gives null.
    std::string KeyOf(int handle) const { return Hex(m_table.GetCell(handle)->key); }
    // Reads at most 64 bytes. ReadData returns 0 rather than a shortened record when the room is
    // too small, so longer data would show up here as an empty string.
    std::string DataOf(int handle) {
        char data[64] = {};
        const uint32_t length = m_table.ReadData(handle, data, sizeof data);
        return std::string(data, length);
    }
    // The data of every record of the main table in key order.
    std::vector<std::string> Walk() {
        std::vector<std::string> records;
        // The walk uses a handle of its own, so the positions held by the test's handles do not
        // move.
        const int handle = m_table.NewHandle();
        for (bool more = m_table.Move(handle, CRecordTable::MOVE_FIRST); more;
             more = m_table.Move(handle, CRecordTable::MOVE_NEXT))
            records.push_back(DataOf(handle));
        m_table.ReleaseHandle(handle);
        return records;
    }
    // A record with the text inserted before or after the handle's record (or appended with no position).
    void Insert(int handle, const std::string& text, bool after, bool shortKey = false) {
        // A successful insert leaves the handle on the new record, which is why the same handle
        // can write the data next. A failed assertion returns from this helper only, and the
        // calling test goes on.
        ASSERT_TRUE(m_table.Insert(handle, shortKey, after));
        ASSERT_TRUE(m_table.WriteData(handle, text.data(), static_cast<uint32_t>(text.size())));
    }

    // The store is declared before the table because members are built in this order and destroyed
    // in reverse: the table is constructed with the store and must go before it.
    CRecordStore m_store;
    CRecordTable m_table{m_store};
};

// Follows the key digits through each way of adding a record. A key is a base-128 fraction with
// digits 80 to FF standing for 0 to 127, so the first key C0 80 80 is 64/128, the middle of the
// range, with equal room on both sides.
TEST_F(RecordTableTest, KeysOfAppendsAndInserts) {
    const int handle = m_table.NewHandle();
    Insert(handle, "a", true);
    EXPECT_EQ(KeyOf(handle), "C0 80 80");
    ASSERT_TRUE(m_table.AppendEmpty(handle));
    // The appended record is reached by moving to the end. Its key is one step in the third digit
    // above the previous last key.
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_LAST));
    EXPECT_EQ(KeyOf(handle), "C0 80 81");
    ASSERT_TRUE(m_table.WriteData(handle, "c", 1));
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_FIRST));
    Insert(handle, "0", false);
    // One step below C0 80 80 borrows through both lower digits: 64,0,0 becomes 63,127,127, which
    // is BF FF FF.
    EXPECT_EQ(KeyOf(handle), "BF FF FF");
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_LAST));
    // Here both neighbours exist, C0 80 80 and C0 80 81. They differ by one step in the third
    // digit, so the midpoint needs a fourth digit of 64, written C0.
    Insert(handle, "b", false);
    EXPECT_EQ(KeyOf(handle), "C0 80 80 C0");
    // The short key after "a": the shorter neighbour is used up, so one digit past it.
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_PREVIOUS));
    Insert(handle, "a2", true, true);
    // The neighbours are C0 80 80 and C0 80 80 C0. The new key continues the first with 0, 0, 1,
    // which is above it and still below the second, whose fourth digit is 64.
    EXPECT_EQ(KeyOf(handle), "C0 80 80 80 80 81");
    CByteBuffer buffer;
    buffer.Append("d", 1);
    std::string key;
    ASSERT_TRUE(m_table.AppendRecord(buffer, key));
    // AppendRecord takes no handle and reports the new key through its argument. The last key was
    // C0 80 81, so the next is C0 80 82, whatever was inserted further forward.
    EXPECT_EQ(Hex(key.c_str()), "C0 80 82");
    EXPECT_EQ(Walk(), (std::vector<std::string>{"0", "a", "a2", "b", "c", "d"}));
    EXPECT_EQ(m_table.GetRecordCount(handle), 6);
}

// Checks how the description string becomes descriptors: T gives the text type and X the other
// type, V and F give the flags, and the third part is the number.
TEST_F(RecordTableTest, OpenReadsNameAndFieldsOnce) {
    TableField field;
    ASSERT_EQ(m_table.GetFieldCount(), 1);
    ASSERT_TRUE(m_table.GetFieldDescriptor(0, field));
    EXPECT_EQ(field.type, TableField::TYPE_TEXT);
    EXPECT_EQ(field.flags, TableField::FLAG_V);
    EXPECT_EQ(field.number, 0);
    EXPECT_EQ(std::string(m_table.GetName().GetString()), "MAIN");

    // The same table opened again with other fields keeps its first descriptors.
    CRecordTable again(m_store);
    // The second description differs in both count and content, so a count of 1 and the V flag
    // below can only come from the descriptors stored by the first open.
    ASSERT_TRUE(again.Open("TABLE=MAIN FIELD=X,F,7 FIELD=T,F,12"));
    ASSERT_EQ(again.GetFieldCount(), 1);
    ASSERT_TRUE(again.GetFieldDescriptor(0, field));
    EXPECT_EQ(field.flags, TableField::FLAG_V);

    CRecordTable fields(m_store);
    ASSERT_TRUE(fields.Open("TABLE=Abstract FIELD=X,F,7 FIELD=T,V,12"));
    ASSERT_EQ(fields.GetFieldCount(), 2);
    ASSERT_TRUE(fields.GetFieldDescriptor(0, field));
    EXPECT_EQ(field.type, TableField::TYPE_OTHER);
    EXPECT_EQ(field.flags, TableField::FLAG_F);
    EXPECT_EQ(field.number, 7);
    ASSERT_TRUE(fields.GetFieldDescriptor(1, field));
    EXPECT_EQ(field.number, 12);

    // A name of one character is no name.
    CRecordTable unnamed(m_store);
    EXPECT_FALSE(unnamed.Open("TABLE=X FIELD=T,V,0"));
}

// A deleted record leaves its handle at the place where the record was. The handle names no
// record, yet it can still move to either neighbour or serve as an insertion point.
TEST_F(RecordTableTest, DeleteLeavesAStalePositionThatMovesOn) {
    const int handle = m_table.NewHandle();
    // Each insert moves the handle onto the new record, so inserting after it three times gives a,
    // b, c in that order.
    for (const char* text : {"a", "b", "c"})
        Insert(handle, text, true);
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_PREVIOUS));
    ASSERT_EQ(DataOf(handle), "b");
    EXPECT_FALSE(m_table.IsStale(handle));
    ASSERT_TRUE(m_table.Delete(handle));
    EXPECT_TRUE(m_table.IsStale(handle));
    EXPECT_TRUE(m_table.Delete(handle)); // a stale position deletes nothing more
    EXPECT_EQ(m_table.GetDataLength(handle), 0u);
    // The duplicate is taken while the position is stale, so the two handles can try the two
    // directions from the same gap: one goes forward to "c", the other back to "a".
    const int back = m_table.DuplicateHandle(handle);
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_NEXT));
    EXPECT_EQ(DataOf(handle), "c");
    EXPECT_FALSE(m_table.IsStale(handle));
    ASSERT_TRUE(m_table.Move(back, CRecordTable::MOVE_PREVIOUS));
    EXPECT_EQ(DataOf(back), "a");
    // Inserting before a deleted position puts the record where the deleted one stood.
    ASSERT_TRUE(m_table.Delete(back));
    Insert(back, "a'", false);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"a'", "c"}));
    // Handle 0 stands for no handle: it counts as stale and cannot be moved. This is why a new
    // handle is checked against 0 elsewhere.
    EXPECT_TRUE(m_table.IsStale(0));
    EXPECT_FALSE(m_table.Move(0, CRecordTable::MOVE_FIRST));
}

// The undo companion is a second table, named after the main one with "_undo" added, and both are
// served by the same table object. The handle decides which of the two a call works on.
TEST_F(RecordTableTest, UndoCompanionSharesHandles) {
    const int main = m_table.NewHandle();
    Insert(main, "main", true);
    EXPECT_FALSE(m_table.HasUndoState());
    const int undo = m_table.NewUndoHandle();
    ASSERT_NE(undo, 0);
    EXPECT_TRUE(m_table.IsUndoHandle(undo));
    EXPECT_FALSE(m_table.IsUndoHandle(main));
    EXPECT_TRUE(m_table.HasUndoState());
    // The number is kept because the name no longer leads to the table after the drop, and the
    // last check still has to count that table's records.
    const int companion = m_store.FindTable("MAIN_undo");
    ASSERT_NE(companion, 0);
    EXPECT_EQ(m_table.GetTableNumber(undo), companion);
    TableField field;
    // The companion is created without a description of its own, so the text type and V flag found
    // here must match those of the main table.
    ASSERT_TRUE(m_store.GetFieldDescriptor("MAIN_undo", 0, field));
    EXPECT_EQ(field.type, TableField::TYPE_TEXT);
    EXPECT_EQ(field.flags, TableField::FLAG_V);

    Insert(undo, "copy", true);
    // Each table starts its keys afresh, so the first record of both has C0 80 80. Equal keys
    // therefore say nothing across tables, and comparing the two handles must give unrelated, not
    // same.
    EXPECT_EQ(KeyOf(undo), KeyOf(main)); // the same key, in the other table
    EXPECT_EQ(m_table.CompareHandles(main, undo), CRecordTable::ORDER_UNRELATED);
    EXPECT_EQ(m_table.CompareHandles(main, main), CRecordTable::ORDER_SAME);
    EXPECT_EQ(m_table.GetRecordCount(undo), 1);
    // Walk starts from an ordinary handle, so the copy in the companion must not appear among the
    // main records.
    EXPECT_EQ(Walk(), (std::vector<std::string>{"main"}));

    ASSERT_TRUE(m_table.DropUndo());
    EXPECT_EQ(m_store.FindTable("MAIN_undo"), 0);
    EXPECT_FALSE(m_table.HasUndoState());
    // The companion's copies go with it rather than staying in the file where nothing reaches them.
    EXPECT_EQ(m_store.GetRecordCount(companion), 0);
}

TEST_F(RecordTableTest, AHandleWithoutPositionInsertsAfterTheFirstRecord) {
    const int handle = m_table.NewHandle();
    Insert(handle, "a", true);
    Insert(handle, "b", true);
    // After the first record and before the one that follows it, never onto the second record's key.
    const int fresh = m_table.NewHandle();
    // "a" has the key C0 80 80 and "b" has C0 80 81. Adding one step to the first key, as an
    // append does, would give the key of "b", so the following record has to be taken into
    // account.
    Insert(fresh, "a2", true);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"a", "a2", "b"}));
    const int before = m_table.NewHandle();
    // With no position, inserting before means before the first record of the table, so "0"
    // becomes the new front.
    Insert(before, "0", false);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"0", "a", "a2", "b"}));
}

// Reads records back through a reference at sizes where the reading path can change, checking both
// the returned length and every byte.
TEST_F(RecordTableTest, AReferenceReadsRecordsOfEverySizeWhole) {
    // Around the room a first read has, and up to the largest record; into a fresh buffer and into one with room.
    constexpr uint32_t room = CRecordRef::FIRST_READ_ROOM;
    // The sizes one below, at and one above the first read's room catch an error of one byte at
    // the boundary. Three times the room needs more than a first read can take.
    for (const uint32_t size : {1u, room - 1, room, room + 1, 3 * room, CRecordStore::MAX_RECORD}) {
        std::string text(size, ' ');
        // A changing pattern is used instead of one repeated letter, so that a block read twice or
        // at the wrong offset is likely to show.
        for (uint32_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        CByteBuffer record;
        record.Append(text.data(), static_cast<int>(size));
        CRecordRef reference;
        ASSERT_TRUE(reference.Attach(&m_table));
        ASSERT_TRUE(reference.InsertWithData(record, false, false)) << size;
        // A reservation of 0 leaves the buffer untouched. The other two give it room beforehand,
        // which must change neither the length nor the content of the result.
        for (const uint32_t reserved : {0u, room / 2, CRecordStore::READ_BUFFER}) {
            CByteBuffer read;
            if (reserved) {
                ASSERT_TRUE(read.Reserve(reserved));
            }
            EXPECT_EQ(reference.ReadInto(read), size) << size << " into " << reserved;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.GetData()), read.GetLength()), text) << size;
        }
    }
}

// Data longer than a record goes on in parts of the reserved key: it reads back whole, the table still counts one
// record, and the parts go when the record is rewritten shorter, deleted or its table cleared.
TEST_F(RecordTableTest, DataOfAnyLengthIsKeptInOneRecordAndItsParts) {
    constexpr uint32_t most = CRecordStore::MAX_RECORD;
    // Counts the parts in the whole file, not those of one record. The first case expects 0, so
    // nothing else in this test may store records under the reserved key.
    const auto parts = [&] { return m_store.GetRecordCount(RECORD_KEY_RESERVED); };
    const auto text = [](uint32_t size, char first) {
        std::string made(size, ' ');
        for (uint32_t i = 0; i < size; ++i)
            made[i] = static_cast<char>(first + i % 23);
        return made;
    };
    CRecordRef reference;
    ASSERT_TRUE(reference.Attach(&m_table));
    // The record starts with no data, and each case below rewrites it. Parts left over from the
    // preceding case would therefore be counted in the next one.
    ASSERT_TRUE(reference.InsertWithData(CByteBuffer(), false, false));
    const struct {
        uint32_t size;
        // The parts come to the size divided by the record limit, rounded up, less one for the
        // record itself: 2 * most + 1 needs three pieces, so two parts. The 34 for 1,048,576 bytes
        // holds only while the limit is between 29,960 and 30,840, so a change of limit means a
        // change here. The list shrinks to 5 and grows again to test both removing and adding
        // parts.
        int parts;
    } cases[] = {{most, 0}, {most + 1, 1}, {2 * most, 1}, {2 * most + 1, 2}, {1u << 20, 34}, {5, 0}, {3 * most, 2}};
    for (const auto& c : cases) {
        const std::string written = text(c.size, static_cast<char>('a' + c.size % 3));
        CByteBuffer record;
        record.Append(written.data(), static_cast<int>(written.size()));
        ASSERT_TRUE(reference.WriteFrom(record)) << c.size;
        EXPECT_EQ(parts(), c.parts) << c.size;
        // The length has to cover the record and its parts together, since callers size their
        // buffers by it.
        EXPECT_EQ(m_table.GetDataLength(reference.GetHandle()), c.size);
        CByteBuffer read;
        EXPECT_EQ(reference.ReadInto(read), c.size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.GetData()), read.GetLength()), written) << c.size;
        // A read into less room than the whole fails rather than cutting the data short.
        std::vector<char> small(c.size - 1);
        // One byte too little is the tightest failing case. The result must be 0, not the number
        // of bytes that would have fitted.
        EXPECT_EQ(m_table.ReadData(reference.GetHandle(), small.data(), c.size - 1), 0u) << c.size;
    }
    EXPECT_EQ(reference.GetRecordCount(), 1);
    ASSERT_TRUE(reference.Delete());
    EXPECT_EQ(parts(), 0);

    CRecordRef other;
    ASSERT_TRUE(other.Attach(&m_table));
    CByteBuffer long1;
    const std::string longText = text(2 * most + 7, 'A');
    long1.Append(longText.data(), static_cast<int>(longText.size()));
    ASSERT_TRUE(other.InsertWithData(long1, false, false));
    ASSERT_TRUE(other.InsertWithData(long1, false, false));
    // Each of the two records is 2 * most + 7 bytes long and takes two parts, so four in all.
    // Clearing must then remove the parts of both records, although they are stored under a
    // different key number.
    EXPECT_EQ(parts(), 4);
    ASSERT_TRUE(m_table.Clear());
    EXPECT_EQ(parts(), 0);
}

// Dropping removes the records as well as the name. The table number is read first because it is
// the only way left to count the records afterwards.
TEST_F(RecordTableTest, ADroppedTableTakesItsRecords) {
    const int handle = m_table.NewHandle();
    Insert(handle, "a", true);
    const int number = m_table.GetTableNumber(handle);
    ASSERT_TRUE(m_table.Drop());
    EXPECT_EQ(m_store.FindTable("MAIN"), 0);
    EXPECT_EQ(m_store.GetRecordCount(number), 0);
}

TEST_F(RecordTableTest, HandlesCompareByKey) {
    const int first = m_table.NewHandle();
    Insert(first, "a", true);
    // The duplicate starts on "a", and the insert moves only the duplicate to "b". The first
    // handle stays where it was, which gives two ordered positions.
    const int second = m_table.DuplicateHandle(first);
    Insert(second, "b", true);
    EXPECT_EQ(m_table.CompareHandles(first, second), CRecordTable::ORDER_BEFORE);
    EXPECT_EQ(m_table.CompareHandles(second, first), CRecordTable::ORDER_AFTER);
    // 99 is a handle number this test never obtained. It must compare as unrelated rather than as
    // before or after.
    EXPECT_EQ(m_table.CompareHandles(first, 99), CRecordTable::ORDER_UNRELATED);
    const int moved = m_table.NewHandle();
    // A position can be carried over by hand: the record number and key of one handle are set on
    // another, and Find then places that handle on the record.
    ASSERT_TRUE(m_table.SetCell(moved, m_table.GetRecordNumber(second), m_table.GetCell(second)->key, -1));
    ASSERT_TRUE(m_table.Find(moved));
    EXPECT_EQ(DataOf(moved), "b");
    EXPECT_FALSE(m_table.SetCell(0, 1, "x", 0));
    m_table.ReleaseHandle(moved);
    EXPECT_EQ(m_table.GetCell(moved), nullptr);
}

// Keys never run out: inserting again and again at one place renumbers the records around it, and every handle
// keeps its record.
TEST_F(RecordTableTest, ManyInsertsAtOnePlaceKeepTheirOrder) {
    const int target = m_table.NewHandle();
    Insert(target, "end", true);
    const int start = m_table.NewHandle();
    // A new handle inserting before goes to the front of the table, so "start" and "end" enclose
    // everything the loop adds.
    Insert(start, "start", false);
    const int target2 = m_table.DuplicateHandle(target);
    ASSERT_TRUE(m_table.Move(target2, CRecordTable::MOVE_LAST));
    constexpr int kInserts = 100000;
    int middle = 0;
    for (int i = 0; i < kInserts; ++i) {
        // Each round starts from a copy of the handle on "end" and inserts before it, so every
        // record lands between the last one made and "end". The gap used is the same one each time
        // and keeps narrowing.
        const int handle = m_table.DuplicateHandle(target);
        char text[16];
        snprintf(text, sizeof text, "%06d", i);
        // The table is called directly instead of through the Insert helper, so that a failure
        // ends the test in this round and reports its number.
        ASSERT_TRUE(m_table.Insert(handle, false, false)) << i;
        ASSERT_TRUE(m_table.WriteData(handle, text, 6)) << i;
        // One handle from the middle is kept to see that it follows its record through later
        // renumbering. The rest are released, so open handles do not pile up over 100,000 rounds.
        if (i == kInserts / 3)
            middle = handle;
        else
            m_table.ReleaseHandle(handle);
    }
    EXPECT_EQ(DataOf(target), "end");
    EXPECT_EQ(DataOf(start), "start");
    EXPECT_EQ(DataOf(middle), "033333");
    std::vector<std::string> records = Walk();
    ASSERT_EQ(records.size(), static_cast<size_t>(kInserts + 2));
    EXPECT_EQ(records.front(), "start");
    EXPECT_EQ(records.back(), "end");
    for (int i = 0; i < kInserts; ++i) {
        char text[16];
        snprintf(text, sizeof text, "%06d", i);
        // Index 0 is "start", so the record of round i is at i + 1.
        ASSERT_EQ(records[i + 1], text);
    }
    // Moving on checks that the kept handle has a current key as well as the right record: with an
    // outdated key the step could land elsewhere.
    ASSERT_TRUE(m_table.Move(middle, CRecordTable::MOVE_NEXT));
    EXPECT_EQ(DataOf(middle), "033334");
}

TEST_F(RecordTableTest, InsertsAtTheStartAndShortKeysRenumberToo) {
    const int first = m_table.NewHandle();
    Insert(first, "x", true);
    // Before the first record again and again: its key nears 0, where nothing fits before it.
    const int handle = m_table.DuplicateHandle(first);
    constexpr int kInserts = 3000;
    for (int i = 0; i < kInserts; ++i) {
        ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_FIRST));
        // The numbers are inserted downwards, 2999 first and 0 last, each in front of the others,
        // so a walk reads them upwards.
        Insert(handle, std::to_string(kInserts - 1 - i), false);
    }
    // Short keys just after one record, each after the last one made.
    const int after = m_table.DuplicateHandle(first);
    // The front record is "0" by now, so the short-key records go between "0" and "1". The handle
    // moves to each new record, which puts s0, s1 and so on in ascending order.
    ASSERT_TRUE(m_table.Move(after, CRecordTable::MOVE_FIRST));
    for (int i = 0; i < kInserts; ++i)
        Insert(after, "s" + std::to_string(i), true, true);
    std::vector<std::string> expected;
    expected.push_back("0");
    for (int i = 0; i < kInserts; ++i)
        expected.push_back("s" + std::to_string(i));
    for (int i = 1; i < kInserts; ++i)
        expected.push_back(std::to_string(i));
    expected.push_back("x");
    EXPECT_EQ(Walk(), expected);
    // The first handle was never moved, and its record must still be "x" after 6,000 inserts by
    // other handles.
    EXPECT_EQ(DataOf(first), "x");
}

// Works on the file calls directly, without a store or table. It keeps every open handle so that
// the files can be closed before the base class finishes with the folder.
class RecordFileLibraryTest : public TempFolderTest {
protected:
    void TearDown() override {
        for (int handle : m_handles)
            RecordFileClose(handle);
        TempFolderTest::TearDown();
    }
    int OpenFile(const std::string& name, int access = RECORD_ACCESS_READ_WRITE, int kind = RECORD_OPEN_CREATE) {
        const int handle = RecordFileOpen(Path(name).c_str(), 0, access, kind);
        // A result of 0 means the open failed. It is not recorded, so tests that expect a refusal
        // leave nothing to close.
        if (handle != 0)
            m_handles.push_back(handle);
        return handle;
    }
    void CloseFile(int handle) {
        RecordFileClose(handle);
        // The handle is also taken off the list, otherwise TearDown would close it a second time.
        std::erase(m_handles, handle);
    }
    // The key texts of a key in the order a walk gives them.
    static std::vector<std::string> Walk(int handle, int keyNumber, bool backwards) {
        std::vector<std::string> keys;
        KeyedCall call(handle, keyNumber);
        // The same call object is used throughout: each step leaves the key it found in the call,
        // and the next step continues from there.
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
    for (const char* key : {"b", "ab", "\xff", "a", "abc", "\x01", "a\x80"})
        ASSERT_TRUE(call.Insert(key, std::string("data of ") + key)) << key;
    // With signed bytes "\xff" would come before "\x01", and "a\x80" before "ab". The expected
    // list puts both after, as unsigned comparison does.
    const Keys ordered = {"\x01", "a", "ab", "abc", "a\x80", "b", "\xff"};
    EXPECT_EQ(Walk(handle, RECORD_KEY_TYPED, false), ordered);
    EXPECT_EQ(Walk(handle, RECORD_KEY_TYPED, true), Keys(ordered.rbegin(), ordered.rend()));
    // Keys are kept apart by key number.
    EXPECT_TRUE(Walk(handle, RECORD_KEY_DIRECTORY, false).empty());
    KeyedCall count(handle, RECORD_KEY_TYPED);
    ASSERT_TRUE(count.Run(RECORD_COUNT));
    // The count operation returns its result in the record number field, so that field is not a
    // position after this call.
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
    // Both directions start from copies, because a successful step overwrites the key. The deleted
    // key text "b" remains in the call, and the neighbours are found from that text.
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
    // The step before left "a" in the call, so the key is emptied again to ask what lies before
    // the start.
    empty.SetKey("");
    EXPECT_FALSE(empty.Run(RECORD_PREVIOUS));
    KeyedCall last(handle, RECORD_KEY_TYPED, "c");
    EXPECT_FALSE(last.Run(RECORD_NEXT));
}

// One counter serves all key numbers of a file: the directory insert must get a number above the
// three typed ones.
TEST_F(RecordFileLibraryTest, RecordNumbersAreUniqueMonotonicAndNeverReused) {
    const int handle = OpenFile("numbers.db");
    KeyedCall call(handle, RECORD_KEY_TYPED);
    std::vector<int32_t> numbers;
    for (const char* key : {"a", "b", "c"}) {
        ASSERT_TRUE(call.Insert(key, key));
        numbers.push_back(call.recordNumber);
    }
    KeyedCall directory(handle, RECORD_KEY_DIRECTORY);
    ASSERT_TRUE(directory.Insert("t", "table"));
    numbers.push_back(directory.recordNumber);
    // The newest record goes; its number does not come back, not even after reopening.
    ASSERT_TRUE(directory.Run(RECORD_DELETE));
    // If new numbers were derived from the highest record still present, the number just deleted
    // would be handed out again here.
    ASSERT_TRUE(call.Run(RECORD_NEW_NUMBER));
    numbers.push_back(call.recordNumber);
    ASSERT_TRUE(RecordFileFlush(handle));
    CloseFile(handle);
    const int reopened = OpenFile("numbers.db", RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING);
    ASSERT_NE(reopened, 0);
    KeyedCall after(reopened, RECORD_KEY_TYPED);
    ASSERT_TRUE(after.Insert("d", "d"));
    numbers.push_back(after.recordNumber);
    for (size_t i = 1; i < numbers.size(); ++i)
        EXPECT_GT(numbers[i], numbers[i - 1]) << i;

    // An insert takes only a number handed out for it, once.
    KeyedCall taken(reopened, RECORD_KEY_TYPED, "e");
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
    // One byte too little makes the find fail, yet the call still learns the full length and can
    // be used for the read that follows. A caller can therefore retry with enough room.
    EXPECT_FALSE(read.Read(RECORD_FIND, 999));
    EXPECT_EQ(read.length, 1000u) << "the full length is reported";
    ASSERT_TRUE(read.Read(RECORD_READ, 1000));
    EXPECT_EQ(read.data, record);
    EXPECT_FALSE(read.Read(RECORD_READ, 10));
    EXPECT_EQ(read.length, 1000u);
    // Without a buffer only the length.
    uint32_t length = 0;
    // The null buffer with length 0 asks for the size alone, and this counts as success, unlike a
    // buffer that is too small.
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
    ASSERT_TRUE(call.Run(RECORD_FIND));
    call.data.assign(RECORD_DATA_MAX + 1, 'b');
    EXPECT_FALSE(call.Run(RECORD_UPDATE));
    // The room is one byte above the limit, so if the refused update had been stored, the longer
    // data would fit and be seen. Finding the old letters shows the failed update changed nothing.
    ASSERT_TRUE(call.Read(RECORD_READ, RECORD_DATA_MAX + 1));
    EXPECT_EQ(call.data, std::string(RECORD_DATA_MAX, 'a'));

    KeyedCall header(handle, RECORD_KEY_HEADER);
    header.data.assign(RECORD_HEADER_MAX, 'h');
    EXPECT_TRUE(header.Run(RECORD_WRITE_HEADER));
    header.data.assign(RECORD_HEADER_MAX + 1, 'h');
    EXPECT_FALSE(header.Run(RECORD_WRITE_HEADER));
    // The room is exactly the header limit. A stored header one byte longer would not fit, so the
    // read would fail.
    ASSERT_TRUE(header.Read(RECORD_READ_HEADER, RECORD_HEADER_MAX));
    EXPECT_EQ(header.data, std::string(RECORD_HEADER_MAX, 'h'));
}

TEST_F(RecordFileLibraryTest, KeyNumbersAreHandedOutAboveTheFixedOnesAndCheckedOnUse) {
    const int handle = OpenFile("keys.db");
    const int first = RecordFileNewKeyNumber(handle);
    const int second = RecordFileNewKeyNumber(handle);
    // The fixed key numbers end below 4, so the first one handed out is 4 and the next 5. A number
    // must have been handed out before it can be prepared or used for an insert.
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
    ASSERT_TRUE(other.Insert("a", "other"));
    // Both keys hold the text "a". Clearing one must leave the other's record, so the key number,
    // not the text alone, selects what is removed.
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
    ASSERT_TRUE(second.Insert("k", "two"));
    KeyedCall read(one, RECORD_KEY_TYPED, "k");
    ASSERT_TRUE(read.Read(RECORD_FIND, 10));
    EXPECT_EQ(read.data, "one");
    CloseFile(one);
    // The call still carries the old handle and a valid key. The closed handle alone must make it
    // fail, while the second file goes on working.
    EXPECT_FALSE(read.Read(RECORD_FIND, 10)) << "a closed handle";
    KeyedCall still(two, RECORD_KEY_TYPED, "k");
    ASSERT_TRUE(still.Read(RECORD_FIND, 10));
    EXPECT_EQ(still.data, "two");
}

TEST_F(RecordFileLibraryTest, OnlyRecordFilesOpenAndReadOnlyFilesRefuseWrites) {
    // Opening an existing file only must not create one, hence the check that nothing has appeared
    // on disk.
    EXPECT_EQ(OpenFile("missing.db", RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING), 0);
    EXPECT_FALSE(Exists("missing.db"));
    WriteFile("text.db", std::string(5000, 'z'));
    // The create mode is used here on a file that already exists with other content. It has to
    // refuse the file instead of replacing it.
    EXPECT_EQ(OpenFile("text.db"), 0);
    EXPECT_EQ(ReadFile("text.db"), std::string(5000, 'z')) << "a file that is not ours is left alone";
    WriteFile("empty.db", "");
    EXPECT_EQ(OpenFile("empty.db", RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING), 0);

    const int handle = OpenFile("file.db");
    KeyedCall call(handle, RECORD_KEY_TYPED);
    ASSERT_TRUE(call.Insert("k", "v"));
    CloseFile(handle);
    // The same database marked as another program's (the application id at offset 68) is not a record file.
    std::string bytes = ReadFile("file.db");
    // The id takes the four bytes 68 to 71. Flipping the lowest bit of the last one changes the id
    // and leaves the rest of the file as it was, so only the id can cause the refusal.
    bytes[71] ^= 1;
    WriteFile("foreign.db", bytes);
    EXPECT_EQ(OpenFile("foreign.db"), 0);

    const int reader = OpenFile("file.db", RECORD_ACCESS_READ_ONLY, RECORD_OPEN_EXISTING);
    ASSERT_NE(reader, 0);
    KeyedCall read(reader, RECORD_KEY_TYPED, "k");
    ASSERT_TRUE(read.Read(RECORD_FIND, 10));
    EXPECT_EQ(read.data, "v");
    // Reading works through this handle, while updating, inserting and handing out a key number
    // all have to fail. For the key number, failure is shown as 0.
    read.data = "w";
    EXPECT_FALSE(read.Run(RECORD_UPDATE));
    EXPECT_FALSE(read.Insert("l", "new"));
    EXPECT_EQ(RecordFileNewKeyNumber(reader), 0);
}

TEST_F(RecordFileLibraryTest, KeyTextsHoldingQuotesSemicolonsAndBinaryBytesAreData) {
    const int handle = OpenFile("text.db");
    // The texts contain characters with a meaning in SQL, control bytes, high bytes and a key of
    // the greatest length. None contains a zero byte.
    const Keys texts = {"'); DROP TABLE records; --", "\"quoted\" 'single'", "a;b;c", "\x01\x02\x7f\x80\xfe\xff",
                        std::string(RECORD_KEY_TEXT_MAX, '\xee')};
    KeyedCall call(handle, RECORD_KEY_TYPED);
    for (const std::string& text : texts)
        ASSERT_TRUE(call.Insert(text, text)) << text;
    for (const std::string& text : texts) {
        KeyedCall read(handle, RECORD_KEY_TYPED, text);
        // The data of each record is the key text itself, so 300 must be at least the greatest key
        // length for the last case to be read.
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
    // Until the flush, the change depends on the journal next to the file. Afterwards the single
    // file is complete, even though its handle is still open.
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
        // A non-fatal check is used because the fatal kind returns without a value and cannot
        // stand in a lambda that returns a number.
        EXPECT_TRUE(call.Run(RECORD_COUNT));
        return call.recordNumber;
    };
    KeyedCall typed(handle, RECORD_KEY_TYPED);
    EXPECT_EQ(count(RECORD_KEY_TYPED), 0);
    for (const char* key : {"a", "b", "c"})
        ASSERT_TRUE(typed.Insert(key, key));
    EXPECT_EQ(count(RECORD_KEY_TYPED), 3);
    // A refused insert must not raise the count, which is what would happen if it were counted
    // before the duplicate was found.
    EXPECT_FALSE(typed.Insert("b", "again")) << "a key text already taken";
    EXPECT_EQ(count(RECORD_KEY_TYPED), 3);
    KeyedCall other(handle, RECORD_KEY_DIRECTORY);
    ASSERT_TRUE(other.Insert("x", "x"));
    EXPECT_EQ(count(RECORD_KEY_DIRECTORY), 1);
    EXPECT_EQ(count(RECORD_KEY_TYPED), 3);
    KeyedCall at(handle, RECORD_KEY_TYPED, "b");
    ASSERT_TRUE(at.Run(RECORD_FIND));
    // Updating replaces data under an existing key, so the count stays at 3. The copy leaves the
    // original call as it was for the delete below.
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

namespace {

// A key from its digit bytes written as hex pairs: "C0 80 80".
std::string Key(const char* hex) {
    // Digits must come in complete pairs, because the loop moves two characters at a time and
    // looks for the end only between pairs. An empty text gives an empty key, which the spread
    // cases use as the lower bound 0.
    std::string key;
    for (const char* c = hex; *c;) {
        if (*c == ' ') {
            ++c;
            continue;
        }
        key += static_cast<char>(std::stoi(std::string(c, 2), nullptr, 16));
        c += 2;
    }
    return key;
}

// Unlike the fixture's version this takes the whole string by its length. The loop variable is
// unsigned for the same reason as there: the shift must give an index from 0 to 15.
std::string Hex(const std::string& key) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : key) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// One call of KeyBetween with its neighbours as hex digits. A null neighbour means an open end,
// which differs from a key with no digits.
struct BetweenCase {
    const char* previous; // null: none
    const char* next;
    bool shortKey;
    const char* expected; // null: fails
};

TEST(OrderKey, KeysBetweenNeighbours) {
    // The failing cases show the limits: a first key below one third-digit step, a last key that
    // one more step would carry to 1, neighbours in the wrong order, and neighbours differing only
    // by trailing 80 digits, which add nothing to a fraction.
    const BetweenCase cases[] = {
        {nullptr, nullptr, false, "C0 80 80"},            // the first record of an empty table
        {"C0 80 80", nullptr, false, "C0 80 81"},         // appended after it
        {nullptr, "C0 80 80", false, "BF FF FF"},         // before it
        {"C0 80 80", "C0 80 81", false, "C0 80 80 C0"},   // the midpoint
        {"C0 80 80", "C0 80 81", true, "C0 80 80 80 81"}, // the short key
        {nullptr, "80 80 81", false, "80 80 80"},
        {nullptr, "80 80 80 81", false, nullptr}, // below one step: nothing fits before it
        {"FF FF FF", nullptr, false, nullptr},    // one step short of 1: nothing fits after it
        {"C0 80 81", "C0 80 80", false, nullptr}, // neighbours out of order give no key
        {"C0", "C0 80", false, nullptr},          // equal as fractions
    };
    for (const BetweenCase& c : cases) {
        const std::string previous = c.previous ? Key(c.previous) : "";
        const std::string next = c.next ? Key(c.next) : "";
        std::string key;
        // The pointers, not the strings, say whether a neighbour exists. The empty string made
        // above for a missing one is never passed.
        const bool made = KeyBetween(c.previous ? &previous : nullptr, c.next ? &next : nullptr, c.shortKey, key);
        SCOPED_TRACE(std::string(c.previous ? c.previous : "-") + " / " + (c.next ? c.next : "-"));
        ASSERT_EQ(made, c.expected != nullptr) << Hex(key);
        if (made) {
            EXPECT_EQ(Hex(key), c.expected);
        }
    }
}

TEST(OrderKey, HalvesAndAdds) {
    std::string half;
    ASSERT_TRUE(HalveKey(Key("C0 80 81"), half));
    // The digits are 64, 0, 1. Halving gives 32, 0, 0 with a remainder of 1, which counts as 128
    // in the next place and becomes 64, so the key grows by a digit.
    EXPECT_EQ(Hex(half), "A0 80 80 C0");
    ASSERT_TRUE(HalveKey(Key("81 81"), half));
    // For 1, 1 the first digit gives 0 and carries 128 on. Then 129 / 2 is 64 with a remainder,
    // which gives another 64.
    EXPECT_EQ(Hex(half), "80 C0 C0");
    std::string sum;
    ASSERT_TRUE(AddKeys(Key("A0 80 80"), Key("A0 80 80 C0"), sum));
    EXPECT_EQ(Hex(sum), "C0 80 80 C0");
    ASSERT_TRUE(AddKeys(Key("BF FF"), Key("80 81 85"), sum));
    // The shorter key is filled up with zero digits: 0 + 5 is 5, then 127 + 1 is 0 with a carry,
    // then 63 + 0 + 1 is 64.
    EXPECT_EQ(Hex(sum), "C0 80 85");
    EXPECT_FALSE(AddKeys(Key("C0"), Key("C0"), sum)); // 1/2 + 1/2 leaves the first digit
    // A key at the length limit with an odd last digit has no half that fits.
    std::string longKey(ORDER_KEY_MAX, '\x80');
    // Every digit is zero, so halving leaves no remainder and needs no further digit, even at the
    // full length.
    EXPECT_TRUE(HalveKey(longKey, half));
    longKey += '\x81';
    EXPECT_FALSE(HalveKey(longKey, half));
}

TEST(OrderKey, ShortKeysRunOutWhereMidpointsDoNot) {
    // Inserting again and again just before the same key: each short key is two digits longer, each midpoint at
    // most one.
    const std::string next = Key("C0 80 81");
    for (bool shortKey : {true, false}) {
        std::string previous = Key("C0 80 80");
        int made = 0;
        std::string key;
        // Each key made becomes the lower neighbour for the next, so the gap below the fixed upper
        // key shrinks until no key fits. Midpoints halve the gap and get seven keys from one
        // digit: C0, E0, F0, F8, FC, FE, FF. Short keys use two digits for each key.
        while (KeyBetween(&previous, &next, shortKey, key)) {
            ASSERT_LT(previous, key);
            ASSERT_LT(key, next);
            previous = key;
            ++made;
        }
        EXPECT_GT(made, shortKey ? 100 : 1000);
        // The last key made before the failure must itself respect the length limit.
        EXPECT_LE(previous.size(), ORDER_KEY_MAX);
    }
}

// Spreading places a given number of keys in order between two bounds, or fails as a whole if they
// do not fit within the given length.
TEST(OrderKey, SpreadKeysLieStrictlyBetweenTheirBounds) {
    struct SpreadCase {
        const char* low;  // "" for 0
        const char* high; // null for 1
        size_t count;
        size_t maxLength;
        bool fits;
    };
    const SpreadCase cases[] = {
        {"", nullptr, 100000, ORDER_KEY_MAX, true},
        {"C0 80 80", "C0 80 81", 5, ORDER_KEY_MAX, true},
        {"C0 80 80 FF FF FF", "C0 80 81", 1000, ORDER_KEY_MAX, true},
        {"C0 80 80", "C0 80 81", 5, 3, false}, // no room in three digits
        {"C0", "C0 80 80", 1, ORDER_KEY_MAX, false},
    };
    for (const SpreadCase& c : cases) {
        const std::string low = Key(c.low);
        const std::string high = c.high ? Key(c.high) : "";
        std::vector<std::string> keys;
        SCOPED_TRACE(c.low);
        ASSERT_EQ(SpreadKeys(low, c.high ? &high : nullptr, c.count, c.maxLength, keys), c.fits);
        if (!c.fits)
            continue;
        ASSERT_EQ(keys.size(), c.count);
        // Starting from the lower bound makes the first comparison test that bound too. From then
        // on each key is compared with the one before it, which also excludes duplicates.
        std::string before = low;
        for (const std::string& key : keys) {
            ASSERT_LT(before, key);
            ASSERT_LE(key.size(), c.maxLength);
            // Room for a midpoint between each pair.
            std::string middle;
            // An empty lower bound stands for 0 and is not a key, so no midpoint is asked for
            // there. For the other pairs, spread keys without a gap would leave the next insert no
            // place.
            ASSERT_TRUE(before.empty() || KeyBetween(&before, &key, false, middle));
            before = key;
        }
        if (c.high) {
            // After the loop this variable holds the last key, so one comparison is enough to show
            // that all keys stay below the upper bound.
            EXPECT_LT(before, high);
        }
    }
}

} // namespace
