/*
 * Exercises a keyed record store kept in an SQLite file, from single typed records to tables,
 * header blocks, whole-file copies and chunked streams. Tests write through a CRecordStore, then
 * read back through the same store or one opened afterwards; the second way also shows what
 * reached the file. Failure tests limit file growth or open competing stores, crash tests run the
 * store in a separate process, and stream tests feed chunks through callbacks. A successful write
 * is only pending until a flush, so the order of write, flush and reopen decides what each of
 * these tests proves.
 */
#include "record_file_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"
#include "storage/record_file_library.h"
#include "storage/record_store.h"
#include "storage/typed_record_stream.h"
#include "support/file_size_limit.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class RecordStoreTest : public RecordFileTest {
protected:
    CPathName StorePath(const std::string& name) const { return CPathName(Path(name).c_str()); }
    bool OpenStore(CRecordStore& store, const std::string& name, int access = RECORD_ACCESS_READ_WRITE,
                   int kind = CRecordFile::KIND_CREATE) {
        return store.Open(StorePath(name), access, kind, true);
    }
    // The length is passed explicitly, so zero bytes inside the text survive; the version and
    // document header records depend on that.
    static CByteBuffer Bytes(const std::string& text) {
        CByteBuffer buffer;
        buffer.Append(text.data(), static_cast<int>(text.size()));
        return buffer;
    }
    static std::string Text(const CByteBuffer& buffer) {
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    }
    static std::string ReadTyped(CRecordStore& store, int type, int index) {
        CByteBuffer buffer;
        return store.ReadTyped(buffer, type, index) ? Text(buffer) : "<none>";
    }
    // Everything a store holds that a reader can see: typed records, tables with their records, the header block.
    static std::vector<std::string> Contents(CRecordStore& store) {
        // The order of entries is fixed (types, then tables in walk order, then the header), so
        // two stores can be compared with one vector comparison. Indexes above 2 are not looked
        // at, so a test that relies on this must keep its typed records within 0 to 2.
        std::vector<std::string> contents;
        for (int type = 2; type <= 12; ++type) {
            for (int index = 0; index < 3; ++index)
                contents.push_back(ReadTyped(store, type, index));
        }
        int position = store.FirstTablePosition();
        int number = 0;
        CCharString name;
        while (store.NextTable(position, number, name)) {
            contents.push_back(std::string("table ") + name.GetString());
            // The key and record number act as the cursor: RECORD_FIRST sets them and RECORD_NEXT
            // continues from them. They are declared inside the loop so that each table starts
            // with a blank cursor.
            char key[RECORD_KEY_BUFFER_SIZE] = {};
            int32_t record = 0;
            uint32_t length = 0;
            for (bool more = store.KeyedOperation(RECORD_FIRST, number, key, record, nullptr, length); more;
                 more = store.KeyedOperation(RECORD_NEXT, number, key, record, nullptr, length)) {
                std::string data(100, '\0');
                // The length goes in as the buffer's capacity and comes back as the record's size,
                // so it has to be set again before each read. Records longer than 100 bytes do not
                // fit here; the ones Fill writes are at most 27 bytes long.
                length = 100;
                EXPECT_TRUE(store.KeyedOperation(RECORD_READ, number, key, record, data.data(), length));
                contents.push_back(std::string(key) + "=" + data.substr(0, length));
            }
        }
        CByteBuffer header;
        EXPECT_TRUE(store.ReadHeaderBlock(header));
        contents.push_back("header " + Text(header));
        return contents;
    }
    // A store with typed records, two tables with a record each, and a header block.
    void Fill(CRecordStore& store) {
        // The assertions return from this helper only; the calling test carries on after a failure
        // here.
        ASSERT_TRUE(store.WriteTyped(Bytes("preamble 0"), CRecordStore::TYPED_PREAMBLE, 0));
        ASSERT_TRUE(store.WriteTyped(Bytes("preamble 1"), CRecordStore::TYPED_PREAMBLE, 1));
        // The explicit 4 is needed: built from the bare literal, the string would end at the first
        // zero byte and hold one byte instead of four.
        ASSERT_TRUE(
            store.WriteTyped(Bytes(std::string("\x08\x00\x02\x00", 4)), CRecordStore::TYPED_DOCUMENT_HEADER, 0));
        for (const char* table : {"MAIN", "Abstract"}) {
            const int number = store.CreateTable(table);
            ASSERT_NE(number, 0);
            char key[RECORD_KEY_BUFFER_SIZE] = "\xc0\x80\x80";
            int32_t record = 0;
            uint32_t length = 0;
            // Inserting takes two calls: this one puts a fresh number in record, and RECORD_INSERT
            // then stores the data under that number and the key. The variables must therefore be
            // carried unchanged from one call to the next, apart from length.
            ASSERT_TRUE(store.KeyedOperation(RECORD_NEW_NUMBER, number, key, record, nullptr, length));
            std::string data = std::string("first paragraph of ") + table;
            length = static_cast<uint32_t>(data.size());
            ASSERT_TRUE(store.KeyedOperation(RECORD_INSERT, number, key, record, data.data(), length));
        }
        ASSERT_TRUE(store.WriteHeaderBlock(Bytes("header block")));
    }
};

using Texts = std::vector<std::string>;

} // namespace

// Tests both sides of the limit: 29998 bytes are stored without a message, 29999 are refused with
// one. The refused write goes to the same type and index, so the final read shows that a refusal
// happens before the old record is touched.
TEST_F(RecordStoreTest, ATypedRecordHoldsAtMost29998Bytes) {
    CRecordStore store(&m_messages);
    ASSERT_TRUE(OpenStore(store, "work.db"));
    const std::string full(29998, 'f');
    EXPECT_TRUE(store.WriteTyped(Bytes(full), CRecordStore::TYPED_PREAMBLE, 0));
    EXPECT_TRUE(m_presenter.m_shown.empty());
    EXPECT_FALSE(store.WriteTyped(Bytes(std::string(29999, 'g')), CRecordStore::TYPED_PREAMBLE, 0));
    EXPECT_EQ(ShownTexts(), Texts{Message(MSG_RECORD_TOO_LONG)});
    EXPECT_EQ(ReadTyped(store, CRecordStore::TYPED_PREAMBLE, 0), full) << "the old record stays";
}

// The key is the decimal text of type * 4096 + index: type 4, index 1 gives 16384 + 1 = 16385, and
// type 11, index 4095 gives 45056 + 4095 = 49151. Unchecked, index 4096 of type 4 would give
// 20480, which is index 0 of type 5, and index -1 would land on the last record of type 3.
TEST_F(RecordStoreTest, TypedRecordsAreKeyedByTypeAndIndex) {
    char key[RECORD_KEY_BUFFER_SIZE];
    ASSERT_TRUE(CRecordStore::TypedRecordKey(4, 1, key));
    EXPECT_STREQ(key, "16385");
    ASSERT_TRUE(CRecordStore::TypedRecordKey(11, 4095, key));
    EXPECT_STREQ(key, "49151");

    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    // Counted after opening, because creating the store already writes a typed record of its own,
    // the version. Three writes to two indexes must then add two.
    const int before = store.GetRecordCount(RECORD_KEY_TYPED);
    ASSERT_TRUE(store.WriteTyped(Bytes("chunk 0"), CRecordStore::TYPED_OUTLINE, 0));
    ASSERT_TRUE(store.WriteTyped(Bytes("chunk 1"), CRecordStore::TYPED_OUTLINE, 1));
    ASSERT_TRUE(store.WriteTyped(Bytes("chunk 1 again"), CRecordStore::TYPED_OUTLINE, 1));
    EXPECT_EQ(store.GetRecordCount(RECORD_KEY_TYPED), before + 2) << "a second write updates";
    EXPECT_EQ(ReadTyped(store, CRecordStore::TYPED_OUTLINE, 1), "chunk 1 again");
    // An index outside 0-4095 is refused rather than made to address another record.
    for (int index : {4096, 5000, -1}) {
        EXPECT_FALSE(store.WriteTyped(Bytes("long stream"), CRecordStore::TYPED_OUTLINE, index)) << index;
        EXPECT_EQ(ReadTyped(store, CRecordStore::TYPED_OUTLINE, index), "<none>") << index;
        EXPECT_FALSE(store.DeleteTyped(CRecordStore::TYPED_OUTLINE, index)) << index;
    }
    EXPECT_EQ(ReadTyped(store, CRecordStore::TYPED_OUTLINE, 0), "chunk 0");
    // Types outside 2-12 are not addressed.
    EXPECT_FALSE(store.WriteTyped(Bytes("x"), 13, 0));
    EXPECT_FALSE(store.WriteTyped(Bytes("x"), 1, 0));
    // The buffer starts with content to show that a failed read empties it; a caller that ignores
    // the result does not see the bytes of an earlier read.
    CByteBuffer missing(Bytes("left over"));
    EXPECT_FALSE(store.ReadTyped(missing, CRecordStore::TYPED_FORM_FIELDS, 0));
    EXPECT_EQ(missing.GetLength(), 0u);
}

TEST_F(RecordStoreTest, DeletingTypedRecordsByTypeAndAll) {
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    ASSERT_TRUE(store.WriteTyped(Bytes("a"), CRecordStore::TYPED_PREAMBLE, 0));
    ASSERT_TRUE(store.WriteTyped(Bytes("b"), CRecordStore::TYPED_PREAMBLE, 1));
    // A newly created store already counts as modified, so the flag has to be cleared before it
    // can show that the deletion sets it.
    store.ClearModified();
    EXPECT_TRUE(store.DeleteTyped(CRecordStore::TYPED_PREAMBLE, 1));
    EXPECT_TRUE(store.IsModified());
    EXPECT_EQ(ReadTyped(store, CRecordStore::TYPED_PREAMBLE, 1), "<none>");
    EXPECT_FALSE(store.DeleteTyped(CRecordStore::TYPED_PREAMBLE, 1));
    EXPECT_FALSE(store.DeleteTyped(13, 0));
    // Type 0 stands for all types here, unlike 13, which is refused. The count falls to 0, so the
    // version record goes as well.
    EXPECT_TRUE(store.DeleteTyped(0, 0));
    EXPECT_EQ(store.GetRecordCount(RECORD_KEY_TYPED), 0);
}

// Three openings of one file trace the check. Bytes ff 00 00 01 are written at creation; 00 00 00
// 01 still opens, since byte 0 is ignored; ff 00 00 02 is refused, since byte 3 differs. Each
// inner block ends before the next opening so that its store lets go of the file.
TEST_F(RecordStoreTest, TheVersionRecordIsWrittenAtCreationAndCheckedAtOpening) {
    {
        CRecordStore store;
        ASSERT_TRUE(OpenStore(store, "work.db"));
        EXPECT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.IsWritable());
        EXPECT_TRUE(store.IsModified());
        EXPECT_EQ(ReadTyped(store, CRecordStore::TYPED_VERSION, 0), std::string("\xff\x00\x00\x01", 4));
        // A version of another library in bytes 1-3; byte 0 (the capacity) is not compared.
        ASSERT_TRUE(store.WriteTyped(Bytes(std::string("\x00\x00\x00\x01", 4)), CRecordStore::TYPED_VERSION, 0));
    }
    {
        CRecordStore store;
        ASSERT_TRUE(OpenStore(store, "work.db", RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
        // Opening an existing file must not mark it modified, in contrast to creating one.
        EXPECT_FALSE(store.IsModified());
        ASSERT_TRUE(store.WriteTyped(Bytes(std::string("\xff\x00\x00\x02", 4)), CRecordStore::TYPED_VERSION, 0));
    }
    CRecordStore store(&m_messages);
    EXPECT_FALSE(OpenStore(store, "work.db", RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    EXPECT_EQ(ShownTexts(), Texts{Message(MSG_WORKING_FILE_CANNOT_OPEN, Path("work.db"))});
    // A refused opening leaves the store as if it had never been opened: no path, and writes fail
    // instead of reaching the rejected file.
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(store.GetPath().IsEmpty());
    EXPECT_FALSE(store.WriteTyped(Bytes("x"), CRecordStore::TYPED_PREAMBLE, 0));
}

// Of the two failed openings only the second shows a message: a missing file just returns false,
// and is not created as a side effect. The second is opened with KIND_CREATE, yet the foreign
// content must stay byte for byte, so creation may not overwrite a file that is no record file.
TEST_F(RecordStoreTest, FilesThatDoNotOpenAreReported) {
    CRecordStore store(&m_messages);
    EXPECT_FALSE(OpenStore(store, "missing.db", RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    EXPECT_FALSE(Exists("missing.db"));
    WriteFile("garbage.db", std::string(4096, '\x5a'));
    EXPECT_FALSE(OpenStore(store, "garbage.db"));
    EXPECT_EQ(ShownTexts(), Texts{Message(MSG_WORKING_FILE_CANNOT_OPEN, Path("garbage.db"))});
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(ReadFile("garbage.db"), std::string(4096, '\x5a'));
}

TEST_F(RecordStoreTest, ReadOnlyFilesOpenReadOnly) {
    {
        CRecordStore store;
        ASSERT_TRUE(OpenStore(store, "work.db"));
        Fill(store);
    }
    CRecordStore reader;
    ASSERT_TRUE(OpenStore(reader, "work.db", RECORD_ACCESS_READ_ONLY, CRecordFile::KIND_EXISTING));
    // Each changing call has to fail by its return value while reads go on working; the directory
    // lookup confirms that the refused drop left the table in place.
    EXPECT_FALSE(reader.IsWritable());
    EXPECT_EQ(ReadTyped(reader, CRecordStore::TYPED_PREAMBLE, 1), "preamble 1");
    EXPECT_FALSE(reader.WriteTyped(Bytes("x"), CRecordStore::TYPED_PREAMBLE, 0));
    EXPECT_FALSE(reader.DeleteTyped(CRecordStore::TYPED_PREAMBLE, 0));
    EXPECT_FALSE(reader.CommitHeader(0));
    EXPECT_FALSE(reader.DropTable("MAIN", 0)) << "a directory entry that stays is no dropped table";
    EXPECT_NE(reader.FindTable("MAIN"), 0);
    reader.Close();

    // A write-protected file asked for writing opens for reading only.
    std::filesystem::permissions(Path("work.db"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    CRecordStore locked;
    ASSERT_TRUE(OpenStore(locked, "work.db", RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    EXPECT_FALSE(locked.IsWritable());
    EXPECT_EQ(ReadTyped(locked, CRecordStore::TYPED_PREAMBLE, 0), "preamble 0");
    EXPECT_FALSE(locked.WriteTyped(Bytes("x"), CRecordStore::TYPED_PREAMBLE, 0));
}

// Lookup compares whole names, with case and trailing spaces: "MAIN", "mai" and "main " all miss
// "main". Creating an existing name returns its number and adds no directory record, while "MAIN"
// becomes a second table.
TEST_F(RecordStoreTest, TablesAreFoundByTheirExactName) {
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    store.ClearModified();
    const int main = store.CreateTable("main");
    ASSERT_NE(main, 0);
    EXPECT_TRUE(store.IsModified());
    EXPECT_EQ(store.FindTable("main"), main);
    EXPECT_EQ(store.FindTable("MAIN"), 0);
    EXPECT_EQ(store.FindTable("mai"), 0);
    EXPECT_EQ(store.FindTable("main "), 0);
    EXPECT_EQ(store.CreateTable("main"), main) << "a second creation finds the first";
    EXPECT_EQ(store.GetRecordCount(RECORD_KEY_DIRECTORY), 1);
    const int upper = store.CreateTable("MAIN");
    EXPECT_NE(upper, main);
    EXPECT_EQ(store.GetRecordCount(RECORD_KEY_DIRECTORY), 2);
    // Unusable names, empty or 220 characters long, give 0, the same value that FindTable returns
    // for an absent table; 0 is therefore no valid table number.
    EXPECT_EQ(store.CreateTable(""), 0);
    EXPECT_EQ(store.CreateTable(CCharString(std::string(220, 'n').c_str())), 0);
    EXPECT_TRUE(store.HasRoomForTables(100));
    EXPECT_FALSE(store.HasRoomForTables(1u << 20));
}

// Names are data, not SQL: quotes, semicolons and bytes above 0x7f must come back unchanged. The
// numbers are recorded in one store and looked up in another, which shows that they are kept in
// the file and stay valid across openings.
TEST_F(RecordStoreTest, TableNamesHoldingQuotesSemicolonsAndBinaryBytesRoundTrip) {
    const std::vector<std::string> names = {"x'; DROP TABLE records; --", "\"MAIN\"", "a;b", "\x01\x7f\x80\xff",
                                            "BIN0001_undo"};
    std::vector<int> numbers;
    {
        CRecordStore store;
        ASSERT_TRUE(OpenStore(store, "work.db"));
        for (const std::string& name : names) {
            numbers.push_back(store.CreateTable(name.c_str()));
            ASSERT_NE(numbers.back(), 0) << name;
        }
    }
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(store.FindTable(names[i].c_str()), numbers[i]) << names[i];
    std::vector<std::string> walked;
    // NextTable advances the position itself and sets it to 0 at the end, so the caller only hands
    // the same variable back on each call.
    int position = store.FirstTablePosition();
    int number = 0;
    CCharString name;
    while (store.NextTable(position, number, name)) {
        walked.push_back(name.GetString());
        EXPECT_EQ(store.FindTable(name), number);
    }
    EXPECT_EQ(position, 0);
    // The walk goes by the byte values of the names, not by creation order: 01, then the quote
    // (22), B (42), a (61) and x (78).
    EXPECT_EQ(walked, (Texts{"\x01\x7f\x80\xff", "\"MAIN\"", "BIN0001_undo", "a;b", "x'; DROP TABLE records; --"}));
}

// Numbers only go up, so a number kept from before the drop cannot reach the new table of the same
// name. The name and the number are separate arguments: a name with number 0 removes the directory
// entry, and an empty name with a number leaves the entry findable.
TEST_F(RecordStoreTest, ADroppedTableIsGoneAndItsNumberNotReused) {
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    const int undo = store.CreateTable("MAIN_undo");
    ASSERT_NE(undo, 0);
    EXPECT_TRUE(store.DropTable("MAIN_undo", 0));
    EXPECT_EQ(store.FindTable("MAIN_undo"), 0);
    const int again = store.CreateTable("MAIN_undo");
    EXPECT_GT(again, undo);
    EXPECT_TRUE(store.DropTable("", again)) << "an empty name only releases the number";
    EXPECT_EQ(store.FindTable("MAIN_undo"), again);
}

TEST_F(RecordStoreTest, FieldDescriptorsLiveInTheDirectoryEntry) {
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    ASSERT_NE(store.CreateTable("MAIN"), 0);
    EXPECT_EQ(store.GetFieldCount("MAIN"), 0);
    EXPECT_EQ(store.GetFieldCount("missing"), 0);
    // Writing place 2 of an empty list extends it to three places, with 0 and 1 filled with zeros.
    // The number 70000 does not fit in 16 bits, so the test also shows that it is not cut short.
    EXPECT_TRUE(store.SetFieldDescriptor("MAIN", 2, {TableField::TYPE_TEXT, TableField::FLAG_V, 70000}));
    EXPECT_EQ(store.GetFieldCount("MAIN"), 3);
    TableField field;
    ASSERT_TRUE(store.GetFieldDescriptor("MAIN", 2, field));
    EXPECT_EQ(field.type, TableField::TYPE_TEXT);
    EXPECT_EQ(field.flags, TableField::FLAG_V);
    EXPECT_EQ(field.number, 70000);
    ASSERT_TRUE(store.GetFieldDescriptor("MAIN", 0, field));
    EXPECT_EQ(field.type, 0) << "places past the old count are zero";
    // Filling a place below the count replaces it and leaves the count at 3.
    EXPECT_TRUE(store.SetFieldDescriptor("MAIN", 0, {TableField::TYPE_OTHER, TableField::FLAG_F, 1}));
    EXPECT_EQ(store.GetFieldCount("MAIN"), 3);
    ASSERT_TRUE(store.GetFieldDescriptor("MAIN", 0, field));
    EXPECT_EQ(field.flags, TableField::FLAG_F);
    // The count is 3, so place 3 is the first one past the end. The failed read also clears the
    // output, which still held the descriptor of place 0.
    EXPECT_FALSE(store.GetFieldDescriptor("MAIN", 3, field));
    EXPECT_EQ(field.type, 0);
    EXPECT_FALSE(store.SetFieldDescriptor("MAIN", 5000, field)) << "an entry beyond a record's size";
    EXPECT_FALSE(store.SetFieldDescriptor("missing", 0, field));
    // The table number stays in front.
    EXPECT_NE(store.FindTable("MAIN"), 0);
}

// Commit keeps a copy of the current block and restore brings that copy back, so the write in
// between is undone. Both calls are given the same value.
TEST_F(RecordStoreTest, TheHeaderBlockIsKeptAndRestored) {
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    ASSERT_TRUE(store.WriteHeaderBlock(Bytes("committed block")));
    EXPECT_TRUE(store.CommitHeader(0x00020008));
    ASSERT_TRUE(store.WriteHeaderBlock(Bytes("later block")));
    EXPECT_TRUE(store.RestoreHeader(0x00020008));
    CByteBuffer block;
    ASSERT_TRUE(store.ReadHeaderBlock(block));
    EXPECT_EQ(Text(block), "committed block");
}

// The copy is made of the main file's bytes alone while the store is still open, so after a flush
// nothing needed may remain in memory or in a side file. The later write must not show in the
// copy.
TEST_F(RecordStoreTest, AFlushedFileCopiedPlainlyReopensWithIdenticalRecords) {
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    Fill(store);
    ASSERT_TRUE(store.Flush());
    const Texts contents = Contents(store);
    WriteFile("copy.db", ReadFile("work.db"));
    // The original goes on changing; the copy keeps what was flushed.
    ASSERT_TRUE(store.WriteTyped(Bytes("changed"), CRecordStore::TYPED_PREAMBLE, 0));
    CRecordStore copy;
    ASSERT_TRUE(OpenStore(copy, "copy.db", RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    EXPECT_EQ(Contents(copy), contents);
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

// Afterwards the store works on the new file and the old one no longer changes. No flush is called
// between Fill and SaveAs, yet the old file must hold all of Fill's records too, so the pending
// ones may not be lost on the way.
TEST_F(RecordStoreTest, SaveAsMovesTheStoreToACompleteCopy) {
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    Fill(store);
    const Texts contents = Contents(store);
    ASSERT_TRUE(store.SaveAs(StorePath("saved.db"), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.GetPath().Format(PATH_STYLE_UNIX), CCharString(Path("saved.db").c_str()));
    EXPECT_EQ(Contents(store), contents);
    ASSERT_TRUE(store.WriteTyped(Bytes("only in the new file"), CRecordStore::TYPED_PREAMBLE, 0));
    store.Close();
    CRecordStore old;
    ASSERT_TRUE(OpenStore(old, "work.db", RECORD_ACCESS_READ_ONLY, CRecordFile::KIND_EXISTING));
    EXPECT_EQ(Contents(old), contents);
}

// After a failure the store does not fall back to the old file: it is closed, and the caller has
// to open the old path again to go on. The records of Fill must be found there, and no part of the
// missing folder path may have been created.
TEST_F(RecordStoreTest, AFailedSaveAsLeavesTheStoreClosedAndTheOldFileIntact) {
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    Fill(store);
    const Texts contents = Contents(store);
    EXPECT_FALSE(
        store.SaveAs(StorePath("no/such/folder/saved.db"), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.WriteTyped(Bytes("x"), CRecordStore::TYPED_PREAMBLE, 0));
    EXPECT_FALSE(Exists("no"));
    CRecordStore old;
    ASSERT_TRUE(OpenStore(old, "work.db", RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    EXPECT_EQ(Contents(old), contents);
}

namespace {

// A working file whose writes fail: on a full disk, and when a second store comes for it.
class RecordStoreFailureTest : public RecordFileTest {
protected:
    CPathName StorePath(const std::string& name) const { return CPathName(Path(name).c_str()); }
    bool OpenStore(CRecordStore& store, int access = RECORD_ACCESS_READ_WRITE, int kind = CRecordFile::KIND_CREATE) {
        return store.Open(StorePath("work.db"), access, kind, true);
    }
    // The index in front makes chunks of the same fill differ, so a record stored under the wrong
    // index is noticed: Chunk(1, 'a', 10) is "1" followed by ten a's, 11 bytes.
    static CByteBuffer Chunk(int index, char fill, size_t size) {
        CByteBuffer buffer;
        const std::string text = std::to_string(index) + std::string(size, fill);
        buffer.Append(text.data(), static_cast<int>(text.size()));
        return buffer;
    }
    // False for an absent record as well as for a different one.
    static bool HoldsChunk(CRecordStore& store, int index, char fill, size_t size) {
        CByteBuffer buffer;
        return store.ReadTyped(buffer, CRecordStore::TYPED_PREAMBLE, index) && buffer.IsEqual(Chunk(index, fill, size));
    }
    // Flushed chunks 0 to 2 of the given size.
    void WriteFlushed(CRecordStore& store, size_t size) {
        ASSERT_TRUE(OpenStore(store));
        for (int index = 0; index < 3; ++index)
            ASSERT_TRUE(store.WriteTyped(Chunk(index, 'f', size), CRecordStore::TYPED_PREAMBLE, index));
        ASSERT_TRUE(store.Flush());
    }
    // After the failure, with room again: nothing more is answered as written until the store is opened again, and
    // then the file holds what was flushed and none of what was pending.
    void ExpectFailedUntilReopened(CRecordStore& store, int firstPending, size_t size) {
        EXPECT_FALSE(store.WriteTyped(Chunk(0, 'x', size), CRecordStore::TYPED_PREAMBLE, 0));
        EXPECT_EQ(store.CreateTable("MAIN"), 0);
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.CommitHeader(0x00020008));
        EXPECT_FALSE(store.SaveAs(StorePath("saved.db"), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
        EXPECT_FALSE(Exists("saved.db")) << "no copy without the pending records";

        // The failed store is opened again without an explicit Close, so Open itself has to drop
        // the failed state together with the pending changes.
        ASSERT_TRUE(OpenStore(store, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
        for (int index = 0; index < 3; ++index)
            EXPECT_TRUE(HoldsChunk(store, index, 'f', size)) << index;
        CByteBuffer pending;
        EXPECT_FALSE(store.ReadTyped(pending, CRecordStore::TYPED_PREAMBLE, firstPending));
        EXPECT_TRUE(store.WriteTyped(Chunk(0, 'n', size), CRecordStore::TYPED_PREAMBLE, 0));
        EXPECT_TRUE(store.Flush());
        store.Close();
        // A second reopening, because the read has to come from the file to prove that the
        // recovered store writes and flushes again.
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
    // Counts the writes that returned true. It also sets the next index, starting at 3 to leave
    // the flushed chunks 0 to 2 alone. At 20000 bytes each, 400 chunks come to about 8 MB against
    // 1 MiB of room, so the loop is expected to stop early.
    int answered = 0;
    {
        // Pending records beyond what the page cache holds reach the file before the flush, and meet the limit.
        CFileSizeLimit full(FileSize() + (1u << 20));
        while (answered < 400 &&
               store.WriteTyped(Chunk(3 + answered, 'p', kSize), CRecordStore::TYPED_PREAMBLE, 3 + answered))
            ++answered;
        ASSERT_LT(answered, 400) << "no write met the limit";
        ASSERT_GT(answered, 0);
        // Writes that returned true are lost along with the refused one, so the flush is the last
        // point at which the caller can learn of it and must not report success.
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
        // No growth at all is allowed here. The forty records of about 600 bytes, some 24 KB, all
        // succeed in memory, so the first failure appears in the flush.
        CFileSizeLimit full(FileSize());
        // Forty records fit the page cache: only the flush writes them.
        for (int index = 3; index < 43; ++index)
            ASSERT_TRUE(store.WriteTyped(Chunk(index, 'p', kSize), CRecordStore::TYPED_PREAMBLE, index));
        EXPECT_FALSE(store.Flush());
    }
    ExpectFailedUntilReopened(store, 3, kSize);
}

// A store that can write excludes all others, readers included; readers share the file among
// themselves but keep a writer out. The refusal has to leave the first store working, which the
// write and flush after it check.
TEST_F(RecordStoreFailureTest, AWorkingFileIsOpenInOneStoreAtATime) {
    CRecordStore first;
    ASSERT_TRUE(OpenStore(first));
    ASSERT_TRUE(first.WriteTyped(Chunk(0, 'a', 10), CRecordStore::TYPED_PREAMBLE, 0));
    ASSERT_TRUE(first.Flush());
    const std::string refused = Message(MSG_WORKING_FILE_CANNOT_OPEN, Path("work.db"));
    for (const int access : {RECORD_ACCESS_READ_WRITE, RECORD_ACCESS_READ_ONLY}) {
        CRecordStore second(&m_messages);
        EXPECT_FALSE(OpenStore(second, access, CRecordFile::KIND_EXISTING)) << access;
        EXPECT_FALSE(second.IsOpen());
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{refused}) << access;
        // Cleared so that the next round compares only its own message.
        m_presenter.m_shown.clear();
    }
    EXPECT_EQ(RecordFileOpen(Path("work.db").c_str(), 0, RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING), 0);

    // The first store goes on, and once it is closed the file opens again.
    ASSERT_TRUE(first.WriteTyped(Chunk(1, 'a', 10), CRecordStore::TYPED_PREAMBLE, 1));
    ASSERT_TRUE(first.Flush());
    first.Close();
    CRecordStore readers[2];
    for (CRecordStore& reader : readers) {
        ASSERT_TRUE(OpenStore(reader, RECORD_ACCESS_READ_ONLY, CRecordFile::KIND_EXISTING)) << "readers share it";
        EXPECT_TRUE(HoldsChunk(reader, 1, 'a', 10));
    }
    CRecordStore writer;
    EXPECT_FALSE(OpenStore(writer, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    // All readers must be closed before the writer can succeed; a single one left open would keep
    // it out.
    for (CRecordStore& reader : readers)
        reader.Close();
    ASSERT_TRUE(OpenStore(writer, RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    EXPECT_TRUE(HoldsChunk(writer, 0, 'a', 10));
}

// The counter holds the next number to hand out and is read from the file at each insertion. With
// 13 stored from outside, record f gets 13 and the counter moves to 14, which g gets after
// reopening. A number remembered in memory would ignore the outside change and could be given out
// twice.
TEST_F(RecordStoreFailureTest, RecordNumbersComeFromTheStoredCounterWhichNeverGoesDown) {
    const int handle = RecordFileOpen(Path("work.db").c_str(), 0, RECORD_ACCESS_READ_WRITE, RECORD_OPEN_CREATE);
    ASSERT_NE(handle, 0);
    KeyedCall call(handle, RECORD_KEY_TYPED);
    for (const char* key : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(call.Insert(key, key));
    // The call still holds the key of the last insertion, so the deletion hits e, and its record
    // number is saved to show that it is not handed out again.
    ASSERT_TRUE(call.Run(RECORD_DELETE)) << "record e goes";
    const int32_t deleted = call.recordNumber;
    // SQLite lets one connection write at a time, so pending changes have to be committed before
    // the second connection can run its UPDATE.
    ASSERT_TRUE(RecordFileFlush(handle));

    // Another writer of the file (a program that takes no lock) hands out numbers meanwhile.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path("work.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE counters SET value = 13 WHERE name = 'record'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    ASSERT_TRUE(call.Insert("f", "f"));
    EXPECT_EQ(call.recordNumber, 13);
    EXPECT_NE(call.recordNumber, deleted);
    ASSERT_TRUE(RecordFileFlush(handle));
    RecordFileClose(handle);
    const int reopened = RecordFileOpen(Path("work.db").c_str(), 0, RECORD_ACCESS_READ_WRITE, RECORD_OPEN_EXISTING);
    KeyedCall next(reopened, RECORD_KEY_TYPED);
    ASSERT_TRUE(next.Insert("g", "g"));
    EXPECT_EQ(next.recordNumber, 14);
    RecordFileClose(reopened);
}

namespace {

using RecordStoreCrashTest = RecordFileTest;

CByteBuffer Chunk(int index, char fill) {
    CByteBuffer buffer;
    const std::string text = std::to_string(index) + std::string(20000, fill);
    buffer.Append(text.data(), static_cast<int>(text.size()));
    return buffer;
}

// Writes 100 chunks and flushes, then rewrites them and writes far more than the page cache holds without flushing,
// tells the parent through the pipe and goes on writing until it is killed.
[[noreturn]] void WriteUntilKilled(const CPathName& path, int ready) {
    CRecordStore store;
    if (!store.Open(path, 1, CRecordFile::KIND_CREATE, true))
        _exit(2);
    for (int index = 0; index < 100; ++index) {
        if (!store.WriteTyped(Chunk(index, 'f'), CRecordStore::TYPED_PREAMBLE, index))
            _exit(3);
    }
    if (!store.Flush())
        _exit(4);
    for (int round = 0;; ++round) {
        for (int index = 0; index < 400; ++index)
            store.WriteTyped(Chunk(index, 'u'), CRecordStore::TYPED_PREAMBLE, index);
        // Only the first round reports. By then 400 chunks of 20000 bytes, about 8 MB, have been
        // written without a flush, so the parent's kill falls into a long open transaction.
        if (round == 0 && write(ready, "x", 1) != 1)
            _exit(5);
    }
}

} // namespace

// The store is opened in the child only, after the fork, since an SQLite connection must not be
// carried across one. The kill leaves a half-written file with its journal, and opening it must
// roll back to the 100 flushed chunks: none with the fill 'u', and no chunk 100, which was never
// flushed.
TEST_F(RecordStoreCrashTest, AProcessKilledWhileWritingLeavesWhatItLastFlushed) {
    const CPathName path(Path("work.db").c_str());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        WriteUntilKilled(path, ready[1]);
    }
    // Without closing the parent's own write end, the read below would wait forever if the child
    // died before writing; with it closed, the read returns 0 and the test can report the status.
    close(ready[1]);
    char signal = 0;
    const bool writing = read(ready[0], &signal, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // The child is reaped before the other results are checked, so a failing check leaves no
    // process behind and the file is free to be opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(writing) << "the child ended early with status " << status;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(Exists("work.db-journal")) << "the kill came in the middle of a transaction";
    // The flushed chunks take some 2 MB: unflushed pages had reached the file itself.
    EXPECT_GT(std::filesystem::file_size(Path("work.db")), 4u << 20);

    CRecordStore store;
    ASSERT_TRUE(store.Open(path, 1, CRecordFile::KIND_EXISTING, true));
    EXPECT_TRUE(m_presenter.m_shown.empty());
    for (int index = 0; index < 100; ++index) {
        CByteBuffer buffer;
        ASSERT_TRUE(store.ReadTyped(buffer, CRecordStore::TYPED_PREAMBLE, index)) << index;
        EXPECT_TRUE(buffer.IsEqual(Chunk(index, 'f'))) << index;
    }
    CByteBuffer unflushed;
    EXPECT_FALSE(store.ReadTyped(unflushed, CRecordStore::TYPED_PREAMBLE, 100));
    store.Close();
    // A clean close ends the recovery: the journal from the killed process must not remain beside
    // the file.
    EXPECT_FALSE(Exists("work.db-journal"));
}

// Statics are destroyed in the reverse order of their construction. The store pointer is complete
// before Open runs, so statics first made inside Open are gone when the store's destructor closes
// the file. A crash at that point would change the exit code from the expected 0.
TEST_F(RecordStoreCrashTest, AStoreThatClosesWhileTheProgramEndsClosesItsFileCleanly) {
    // A process of its own, in which the library opens its first file only after the store was made: the store goes
    // after the statics that the opening made, as the application's record files do.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style starts the test program anew instead of only forking it, so library
    // statics already made by earlier tests do not exist yet. The flag is global to the run, hence
    // the saved value put back at the end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::unique_ptr<CRecordStore> store = std::make_unique<CRecordStore>();
            if (!store->Open(PathName("late.dat"), 1, CRecordFile::KIND_CREATE, true))
                std::exit(2);
            // The test's folder goes with this process; the store still closes its file afterwards.
            std::filesystem::remove_all(Path(""));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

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
            // Checks that chunks arrive in order and without gaps: as many must have been accepted
            // as the index says.
            EXPECT_EQ(index, static_cast<int>(chunks.size()));
            const std::string text(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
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

    // Made without a message target, so refused writes show up only in the return values.
    CRecordStore m_store;
};

// Each write replaces the whole stream. After a, b, c the shorter stream x must also delete the
// records 1 and 2, or a reader would take b and c for its continuation.
TEST_F(TypedRecordStreamTest, AStreamReadsBackAsLastWritten) {
    const int type = CRecordStore::TYPED_FORM_FIELDS;
    ASSERT_TRUE(Write(type, {"a", "b", "c"}));
    EXPECT_EQ(Read(type), (std::vector<std::string>{"a", "b", "c"}));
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

// The failure comes at index 1, after x has already replaced a. The stream is cut there: z is not
// stored, and the old records b, c and d are removed, so the result is neither the old stream nor
// a mixture of both. A caller that gets false has to write the stream again.
TEST_F(TypedRecordStreamTest, AChunkThatCannotBeStoredEndsTheStreamThere) {
    const int type = CRecordStore::TYPED_FORM_FIELDS;
    ASSERT_TRUE(Write(type, {"a", "b", "c", "d"}));
    const std::string oversized(CRecordStore::MAX_RECORD + 1, 'o');
    EXPECT_FALSE(Write(type, {"x", oversized, "z"}));
    // Neither the old chunks after it nor the new ones pass for the stream.
    EXPECT_EQ(Read(type), (std::vector<std::string>{"x"}));
    for (int index = 1; index < 4; ++index)
        EXPECT_FALSE(Stored(type, index)) << index;
}

} // namespace
