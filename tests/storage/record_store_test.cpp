#include "record_file_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"
#include "storage/record_file_library.h"
#include "storage/record_store.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class RecordStoreTest : public RecordFileTest {
protected:
    CPathName StorePath(const std::string& name) const { return CPathName(Path(name).c_str()); }
    bool OpenStore(CRecordStore& store, const std::string& name, int access = RECORD_ACCESS_READ_WRITE,
                   int kind = CRecordFile::KIND_CREATE) {
        return store.Open(StorePath(name), access, kind, true);
    }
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
            char key[RECORD_KEY_BUFFER_SIZE] = {};
            int32_t record = 0;
            uint32_t length = 0;
            for (bool more = store.KeyedOperation(RECORD_FIRST, number, key, record, nullptr, length); more;
                 more = store.KeyedOperation(RECORD_NEXT, number, key, record, nullptr, length)) {
                std::string data(100, '\0');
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
        ASSERT_TRUE(store.WriteTyped(Bytes("preamble 0"), CRecordStore::TYPED_PREAMBLE, 0));
        ASSERT_TRUE(store.WriteTyped(Bytes("preamble 1"), CRecordStore::TYPED_PREAMBLE, 1));
        ASSERT_TRUE(
            store.WriteTyped(Bytes(std::string("\x08\x00\x02\x00", 4)), CRecordStore::TYPED_DOCUMENT_HEADER, 0));
        for (const char* table : {"MAIN", "Abstract"}) {
            const int number = store.CreateTable(table);
            ASSERT_NE(number, 0);
            char key[RECORD_KEY_BUFFER_SIZE] = "\xc0\x80\x80";
            int32_t record = 0;
            uint32_t length = 0;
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

TEST_F(RecordStoreTest, TypedRecordsAreKeyedByTypeAndIndex) {
    char key[RECORD_KEY_BUFFER_SIZE];
    ASSERT_TRUE(CRecordStore::TypedRecordKey(4, 1, key));
    EXPECT_STREQ(key, "16385");
    ASSERT_TRUE(CRecordStore::TypedRecordKey(11, 4095, key));
    EXPECT_STREQ(key, "49151");

    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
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
    CByteBuffer missing(Bytes("left over"));
    EXPECT_FALSE(store.ReadTyped(missing, CRecordStore::TYPED_FORM_FIELDS, 0));
    EXPECT_EQ(missing.GetLength(), 0u);
}

TEST_F(RecordStoreTest, DeletingTypedRecordsByTypeAndAll) {
    CRecordStore store;
    ASSERT_TRUE(OpenStore(store, "work.db"));
    ASSERT_TRUE(store.WriteTyped(Bytes("a"), CRecordStore::TYPED_PREAMBLE, 0));
    ASSERT_TRUE(store.WriteTyped(Bytes("b"), CRecordStore::TYPED_PREAMBLE, 1));
    store.ClearModified();
    EXPECT_TRUE(store.DeleteTyped(CRecordStore::TYPED_PREAMBLE, 1));
    EXPECT_TRUE(store.IsModified());
    EXPECT_EQ(ReadTyped(store, CRecordStore::TYPED_PREAMBLE, 1), "<none>");
    EXPECT_FALSE(store.DeleteTyped(CRecordStore::TYPED_PREAMBLE, 1));
    EXPECT_FALSE(store.DeleteTyped(13, 0));
    EXPECT_TRUE(store.DeleteTyped(0, 0));
    EXPECT_EQ(store.GetRecordCount(RECORD_KEY_TYPED), 0);
}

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
        EXPECT_FALSE(store.IsModified());
        ASSERT_TRUE(store.WriteTyped(Bytes(std::string("\xff\x00\x00\x02", 4)), CRecordStore::TYPED_VERSION, 0));
    }
    CRecordStore store(&m_messages);
    EXPECT_FALSE(OpenStore(store, "work.db", RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_EXISTING));
    EXPECT_EQ(ShownTexts(), Texts{Message(MSG_WORKING_FILE_CANNOT_OPEN, Path("work.db"))});
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(store.GetPath().IsEmpty());
    EXPECT_FALSE(store.WriteTyped(Bytes("x"), CRecordStore::TYPED_PREAMBLE, 0));
}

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
    EXPECT_EQ(store.CreateTable(""), 0);
    EXPECT_EQ(store.CreateTable(CCharString(std::string(220, 'n').c_str())), 0);
    EXPECT_TRUE(store.HasRoomForTables(100));
    EXPECT_FALSE(store.HasRoomForTables(1u << 20));
}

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
    int position = store.FirstTablePosition();
    int number = 0;
    CCharString name;
    while (store.NextTable(position, number, name)) {
        walked.push_back(name.GetString());
        EXPECT_EQ(store.FindTable(name), number);
    }
    EXPECT_EQ(position, 0);
    EXPECT_EQ(walked, (Texts{"\x01\x7f\x80\xff", "\"MAIN\"", "BIN0001_undo", "a;b", "x'; DROP TABLE records; --"}));
}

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
    EXPECT_TRUE(store.SetFieldDescriptor("MAIN", 2, {TableField::TYPE_TEXT, TableField::FLAG_V, 70000}));
    EXPECT_EQ(store.GetFieldCount("MAIN"), 3);
    TableField field;
    ASSERT_TRUE(store.GetFieldDescriptor("MAIN", 2, field));
    EXPECT_EQ(field.type, TableField::TYPE_TEXT);
    EXPECT_EQ(field.flags, TableField::FLAG_V);
    EXPECT_EQ(field.number, 70000);
    ASSERT_TRUE(store.GetFieldDescriptor("MAIN", 0, field));
    EXPECT_EQ(field.type, 0) << "places past the old count are zero";
    EXPECT_TRUE(store.SetFieldDescriptor("MAIN", 0, {TableField::TYPE_OTHER, TableField::FLAG_F, 1}));
    EXPECT_EQ(store.GetFieldCount("MAIN"), 3);
    ASSERT_TRUE(store.GetFieldDescriptor("MAIN", 0, field));
    EXPECT_EQ(field.flags, TableField::FLAG_F);
    EXPECT_FALSE(store.GetFieldDescriptor("MAIN", 3, field));
    EXPECT_EQ(field.type, 0);
    EXPECT_FALSE(store.SetFieldDescriptor("MAIN", 5000, field)) << "an entry beyond a record's size";
    EXPECT_FALSE(store.SetFieldDescriptor("missing", 0, field));
    // The table number stays in front.
    EXPECT_NE(store.FindTable("MAIN"), 0);
}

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
