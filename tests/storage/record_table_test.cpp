#include "record_file_fixture.h"

#include "foundation/byte_buffer.h"
#include "storage/record_ref.h"
#include "storage/record_store.h"
#include "storage/record_table.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class RecordTableTest : public RecordFileTest {
protected:
    void SetUp() override {
        RecordFileTest::SetUp();
        ASSERT_TRUE(
            m_store.Open(CPathName(Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
        ASSERT_TRUE(m_table.Open("TABLE=MAIN FIELD=T,V,0"));
    }

    static std::string Hex(const char* key) {
        static const char* digits = "0123456789ABCDEF";
        std::string text;
        for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(key); *byte; ++byte) {
            if (!text.empty())
                text += ' ';
            text += digits[*byte >> 4];
            text += digits[*byte & 15];
        }
        return text;
    }
    std::string KeyOf(int handle) const { return Hex(m_table.GetCell(handle)->key); }
    std::string DataOf(int handle) {
        char data[64] = {};
        const uint32_t length = m_table.ReadData(handle, data, sizeof data);
        return std::string(data, length);
    }
    // The data of every record of the main table in key order.
    std::vector<std::string> Walk() {
        std::vector<std::string> records;
        const int handle = m_table.NewHandle();
        for (bool more = m_table.Move(handle, CRecordTable::MOVE_FIRST); more;
             more = m_table.Move(handle, CRecordTable::MOVE_NEXT))
            records.push_back(DataOf(handle));
        m_table.ReleaseHandle(handle);
        return records;
    }
    // A record with the text inserted before or after the handle's record (or appended with no position).
    void Insert(int handle, const std::string& text, bool after, bool shortKey = false) {
        ASSERT_TRUE(m_table.Insert(handle, shortKey, after));
        ASSERT_TRUE(m_table.WriteData(handle, text.data(), static_cast<uint32_t>(text.size())));
    }

    CRecordStore m_store;
    CRecordTable m_table{m_store};
};

TEST_F(RecordTableTest, KeysOfAppendsAndInserts) {
    const int handle = m_table.NewHandle();
    Insert(handle, "a", true);
    EXPECT_EQ(KeyOf(handle), "C0 80 80");
    ASSERT_TRUE(m_table.AppendEmpty(handle));
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_LAST));
    EXPECT_EQ(KeyOf(handle), "C0 80 81");
    ASSERT_TRUE(m_table.WriteData(handle, "c", 1));
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_FIRST));
    Insert(handle, "0", false);
    EXPECT_EQ(KeyOf(handle), "BF FF FF");
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_LAST));
    Insert(handle, "b", false);
    EXPECT_EQ(KeyOf(handle), "C0 80 80 C0");
    // The short key after "a": the shorter neighbour is used up, so one digit past it.
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_PREVIOUS));
    Insert(handle, "a2", true, true);
    EXPECT_EQ(KeyOf(handle), "C0 80 80 80 80 81");
    CByteBuffer buffer;
    buffer.Append("d", 1);
    std::string key;
    ASSERT_TRUE(m_table.AppendRecord(buffer, key));
    EXPECT_EQ(Hex(key.c_str()), "C0 80 82");
    EXPECT_EQ(Walk(), (std::vector<std::string>{"0", "a", "a2", "b", "c", "d"}));
    EXPECT_EQ(m_table.GetRecordCount(handle), 6);
}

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

TEST_F(RecordTableTest, DeleteLeavesAStalePositionThatMovesOn) {
    const int handle = m_table.NewHandle();
    for (const char* text : {"a", "b", "c"})
        Insert(handle, text, true);
    ASSERT_TRUE(m_table.Move(handle, CRecordTable::MOVE_PREVIOUS));
    ASSERT_EQ(DataOf(handle), "b");
    EXPECT_FALSE(m_table.IsStale(handle));
    ASSERT_TRUE(m_table.Delete(handle));
    EXPECT_TRUE(m_table.IsStale(handle));
    EXPECT_TRUE(m_table.Delete(handle)); // a stale position deletes nothing more
    EXPECT_EQ(m_table.GetDataLength(handle), 0u);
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
    EXPECT_TRUE(m_table.IsStale(0));
    EXPECT_FALSE(m_table.Move(0, CRecordTable::MOVE_FIRST));
}

TEST_F(RecordTableTest, UndoCompanionSharesHandles) {
    const int main = m_table.NewHandle();
    Insert(main, "main", true);
    EXPECT_FALSE(m_table.HasUndoState());
    const int undo = m_table.NewUndoHandle();
    ASSERT_NE(undo, 0);
    EXPECT_TRUE(m_table.IsUndoHandle(undo));
    EXPECT_FALSE(m_table.IsUndoHandle(main));
    EXPECT_TRUE(m_table.HasUndoState());
    const int companion = m_store.FindTable("MAIN_undo");
    ASSERT_NE(companion, 0);
    EXPECT_EQ(m_table.GetTableNumber(undo), companion);
    TableField field;
    ASSERT_TRUE(m_store.GetFieldDescriptor("MAIN_undo", 0, field));
    EXPECT_EQ(field.type, TableField::TYPE_TEXT);
    EXPECT_EQ(field.flags, TableField::FLAG_V);

    Insert(undo, "copy", true);
    EXPECT_EQ(KeyOf(undo), KeyOf(main)); // the same key, in the other table
    EXPECT_EQ(m_table.CompareHandles(main, undo), CRecordTable::ORDER_UNRELATED);
    EXPECT_EQ(m_table.CompareHandles(main, main), CRecordTable::ORDER_SAME);
    EXPECT_EQ(m_table.GetRecordCount(undo), 1);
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
    Insert(fresh, "a2", true);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"a", "a2", "b"}));
    const int before = m_table.NewHandle();
    Insert(before, "0", false);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"0", "a", "a2", "b"}));
}

TEST_F(RecordTableTest, AReferenceReadsRecordsOfEverySizeWhole) {
    // Around the room a first read has, and up to the largest record; into a fresh buffer and into one with room.
    constexpr uint32_t room = CRecordRef::FIRST_READ_ROOM;
    for (const uint32_t size : {1u, room - 1, room, room + 1, 3 * room, CRecordStore::MAX_RECORD}) {
        std::string text(size, ' ');
        for (uint32_t i = 0; i < size; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        CByteBuffer record;
        record.Append(text.data(), static_cast<int>(size));
        CRecordRef reference;
        ASSERT_TRUE(reference.Attach(&m_table));
        ASSERT_TRUE(reference.InsertWithData(record, false, false)) << size;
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
    const auto parts = [&] { return m_store.GetRecordCount(RECORD_KEY_RESERVED); };
    const auto text = [](uint32_t size, char first) {
        std::string made(size, ' ');
        for (uint32_t i = 0; i < size; ++i)
            made[i] = static_cast<char>(first + i % 23);
        return made;
    };
    CRecordRef reference;
    ASSERT_TRUE(reference.Attach(&m_table));
    ASSERT_TRUE(reference.InsertWithData(CByteBuffer(), false, false));
    const struct {
        uint32_t size;
        int parts;
    } cases[] = {{most, 0}, {most + 1, 1}, {2 * most, 1}, {2 * most + 1, 2}, {1u << 20, 34}, {5, 0}, {3 * most, 2}};
    for (const auto& c : cases) {
        const std::string written = text(c.size, static_cast<char>('a' + c.size % 3));
        CByteBuffer record;
        record.Append(written.data(), static_cast<int>(written.size()));
        ASSERT_TRUE(reference.WriteFrom(record)) << c.size;
        EXPECT_EQ(parts(), c.parts) << c.size;
        EXPECT_EQ(m_table.GetDataLength(reference.GetHandle()), c.size);
        CByteBuffer read;
        EXPECT_EQ(reference.ReadInto(read), c.size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.GetData()), read.GetLength()), written) << c.size;
        // A read into less room than the whole fails rather than cutting the data short.
        std::vector<char> small(c.size - 1);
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
    EXPECT_EQ(parts(), 4);
    ASSERT_TRUE(m_table.Clear());
    EXPECT_EQ(parts(), 0);
}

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
    const int second = m_table.DuplicateHandle(first);
    Insert(second, "b", true);
    EXPECT_EQ(m_table.CompareHandles(first, second), CRecordTable::ORDER_BEFORE);
    EXPECT_EQ(m_table.CompareHandles(second, first), CRecordTable::ORDER_AFTER);
    EXPECT_EQ(m_table.CompareHandles(first, 99), CRecordTable::ORDER_UNRELATED);
    const int moved = m_table.NewHandle();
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
    Insert(start, "start", false);
    const int target2 = m_table.DuplicateHandle(target);
    ASSERT_TRUE(m_table.Move(target2, CRecordTable::MOVE_LAST));
    constexpr int kInserts = 100000;
    int middle = 0;
    for (int i = 0; i < kInserts; ++i) {
        const int handle = m_table.DuplicateHandle(target);
        char text[16];
        snprintf(text, sizeof text, "%06d", i);
        ASSERT_TRUE(m_table.Insert(handle, false, false)) << i;
        ASSERT_TRUE(m_table.WriteData(handle, text, 6)) << i;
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
        ASSERT_EQ(records[i + 1], text);
    }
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
        Insert(handle, std::to_string(kInserts - 1 - i), false);
    }
    // Short keys just after one record, each after the last one made.
    const int after = m_table.DuplicateHandle(first);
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
    EXPECT_EQ(DataOf(first), "x");
}

} // namespace
