/*
 * Checks the key table of a content: which keys an editor may see, and how the entries are written
 * into chunks and read back. SetUp leaves one reference on a record of the main table and one on a
 * record of a scratch table, and the tests insert keys on these two. Chunks and Strings turn the
 * written buffers into lists that can be compared.
 */
#include "doc_content_fixture.h"

#include "foundation/string_ids.h"

#include <gtest/gtest.h>

// The key table: queries by editor and the chunks of the working file.
class DocContentKeys : public DocContentTest {
protected:
    void SetUp() override {
        DocContentTest::SetUp();
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, CDocContent::EDITOR_SCRATCH));
        m_main.Attach(m_content->GetEditorTable(Editor(0)));
        ASSERT_TRUE(m_main.MoveFirst());
        m_scratchRecord.Attach(m_content->GetEditorTable(Editor(1)));
        ASSERT_TRUE(m_scratchRecord.MoveFirst());
    }
    void TearDown() override {
        // The references give their handles back to tables the content owns.
        m_main.Release();
        m_scratchRecord.Release();
        DocContentTest::TearDown();
    }
    // Every chunk the content writes, in order.
    std::vector<CByteBuffer> Chunks() {
        std::vector<CByteBuffer> chunks;
        size_t next = 0;
        CByteBuffer chunk;
        // WriteKeyChunk moves next forward itself and returns false once no entry is left, so next
        // must start at 0 and stay untouched between calls.
        while (m_content->WriteKeyChunk(chunk, next))
            chunks.push_back(chunk);
        return chunks;
    }
    static std::vector<std::string> Strings(const CByteBuffer& buffer) {
        std::vector<std::string> strings;
        std::string text = Text(buffer);
        // Expects a NUL behind each string: "eq:1", NUL, "3", NUL is cut at 4 and 6, and the loop
        // ends at 7, the size.
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\0', at);
            strings.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return strings;
    }

    // Fixture members are destroyed after TearDown, when the content is gone already, hence the
    // explicit Release there.
    CRecordRef m_main;
    CRecordRef m_scratchRecord;
};

TEST_F(DocContentKeys, KeysAreAnsweredForTheEditorsTableOnly) {
    CKeyTable& keys = m_content->GetKeyTable();
    ASSERT_TRUE(keys.Insert("eq:1", 3, m_main));
    ASSERT_TRUE(keys.Insert("sec:a", 1, m_main));
    ASSERT_TRUE(keys.Insert("bin", 1, m_scratchRecord));
    EXPECT_TRUE(m_content->HasKey(Editor(0), "eq:1"));
    EXPECT_FALSE(m_content->HasKey(Editor(0), "bin"));
    EXPECT_FALSE(m_content->HasKey(Editor(1), "bin")) << "a scratch editor has no keys";
    EXPECT_FALSE(m_content->HasKey(Editor(2), "eq:1")) << "an editor without a table";

    CByteBuffer out;
    EXPECT_EQ(m_content->ListKeys(out, 0, Editor(0)), 2);
    EXPECT_EQ(Strings(out), (std::vector<std::string>{"eq:1", "3", "sec:a", "1"}));
    out.SetLength(0);
    // With 0 both types were listed; 1 keeps "sec:a" and leaves out "eq:1", which has type 3.
    EXPECT_EQ(m_content->ListKeys(out, 1, Editor(0)), 1);
    EXPECT_EQ(Strings(out), (std::vector<std::string>{"sec:a", "1"}));

    const std::string longKey(300, 'k');
    ASSERT_TRUE(keys.Insert(longKey, 2, m_main));
    EXPECT_TRUE(m_content->HasKey(Editor(0), longKey.c_str()));
    EXPECT_TRUE(m_content->HasKey(Editor(0), longKey.substr(0, 250).c_str()));
}

TEST_F(DocContentKeys, KeyChunksReadBackAndSplitBelowTheLimit) {
    CKeyTable& keys = m_content->GetKeyTable();
    // Enough long keys to need several chunks.
    for (int n = 0; n < 300; ++n)
        ASSERT_TRUE(keys.Insert(std::string(200, 'a' + n % 26) + std::to_string(n), n % 4, m_main));
    // 300 keys of 200 letters and their digits make 60790 characters of key text, to be spread
    // over the chunks.
    const std::vector<CByteBuffer> chunks = Chunks();
    ASSERT_GT(chunks.size(), 1u);
    for (const CByteBuffer& chunk : chunks)
        EXPECT_LT(chunk.GetLength(), CDocContent::CHUNK_LIMIT);

    // A copy, since the loop below removes the entries from the live table.
    const CKeyTable::Entries written = keys.GetEntries();
    for (const auto& [entry, reference] : written)
        keys.Remove(entry.first, entry.second);
    for (const CByteBuffer& chunk : chunks)
        ASSERT_TRUE(m_content->ReadKeyChunk(chunk, 0, 0x00020008));
    ASSERT_EQ(keys.GetEntries().size(), written.size());
    for (const auto& [entry, reference] : written) {
        const CRecordRef* read = keys.Find(entry.first, entry.second);
        ASSERT_NE(read, nullptr) << entry.first;
        EXPECT_EQ(read->Compare(reference), CRecordTable::ORDER_SAME);
    }
}

TEST_F(DocContentKeys, ADuplicateKeyInAChunkIsReportedAndTheFirstStays) {
    CKeyTable& keys = m_content->GetKeyTable();
    ASSERT_TRUE(keys.Insert("dup", 1, m_main));
    CByteBuffer chunk;
    size_t next = 0;
    ASSERT_TRUE(m_content->WriteKeyChunk(chunk, next));
    CRecordRef other(m_main);
    ASSERT_TRUE(other.InsertEmptyAfter(false));
    // The key now stands on another record than the one in the chunk, so the last check can tell
    // which of the two survived the reading.
    ASSERT_TRUE(keys.SetRef("dup", 1, other));
    ASSERT_TRUE(m_content->ReadKeyChunk(chunk, 0, 0x00020008));
    m_messages.ProcessPendingUpdates(2);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{Message(MSG_KEY_IN_USE, "dup")});
    EXPECT_EQ(keys.Find("dup", 1)->Compare(other), CRecordTable::ORDER_SAME);
}
