/*
 * Checks that the preamble is written to the working file in numbered chunks only when it has
 * changed, and that a later, shorter writing leaves nothing of the longer one to be read after
 * reopening.
 */
#include "doc_content_fixture.h"

#include "storage/preamble.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class DocContentPreambleTest : public DocContentTest {
protected:
    // The content is made again over the same working file, as a reopened document's is.
    void Reopen() {
        // The old content must let go of the file before it is opened again. The records outlast
        // this, as the test reads the summary back.
        m_content.reset();
        MakeContent("work.rf");
    }
    int StoredChunks() {
        CByteBuffer chunk;
        int count = 0;
        // Chunks are numbered from 0 without gaps, so the first number that cannot be read is the
        // count.
        while (m_content->GetRecordStore()->ReadTyped(chunk, CRecordStore::TYPED_PREAMBLE, count))
            ++count;
        return count;
    }
    std::string Raw(int slot) {
        CCharString text;
        return m_content->GetPreamble().GetSlotRawText(slot, text) ? std::string(text.GetString(), text.GetLength())
                                                                   : "<none>";
    }
};

TEST_F(DocContentPreambleTest, ThePreambleIsWrittenWhileDirtyAndReadOnReopening) {
    CPreamble& preamble = m_content->GetPreamble();
    EXPECT_FALSE(preamble.IsDirty());
    ASSERT_TRUE(m_content->WritePreambleRecords());
    EXPECT_EQ(StoredChunks(), 0) << "a preamble that did not change is not written";

    const std::string big(25000, 'd');
    for (const int slot : {0, 9, 10})
        ASSERT_TRUE(preamble.SetSlot(slot, big.data(), static_cast<int>(big.size()), CPreamble::TYPE_RAW));
    preamble.SetDefaultClass();
    ASSERT_TRUE(m_content->WritePreambleRecords());
    EXPECT_FALSE(preamble.IsDirty());
    EXPECT_EQ(StoredChunks(), 3);

    // Written again in one chunk: the reopened document reads only that.
    preamble.Clear();
    ASSERT_TRUE(preamble.SetSlot(0, "summary", 7, CPreamble::TYPE_RAW));
    ASSERT_TRUE(m_content->WritePreambleRecords());
    // Chunk 1 of the longer writing must be gone, or the count would go past 1.
    EXPECT_EQ(StoredChunks(), 1);
    Reopen();
    ASSERT_TRUE(m_content->ReadPreambleRecords());
    // Asked anew from the content: the reference taken at the top belonged to the content that
    // Reopen destroyed.
    EXPECT_FALSE(m_content->GetPreamble().IsDirty());
    EXPECT_EQ(Raw(0), "summary");
    EXPECT_EQ(Raw(9), "<none>");
    EXPECT_EQ(Raw(10), "<none>");
    EXPECT_EQ(m_content->GetPreamble().GetClassRecord(), nullptr);
}

} // namespace
