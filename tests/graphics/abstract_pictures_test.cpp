#include "graphics/store/graphics_store.h"
#include "storage/doc_content_fixture.h"
#include "storage/record_ref.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A document whose front matter ("Abstract") holds a picture frame, read as a loaded document holds it.
class AbstractPicturesTest : public DocContentTest {
protected:
    void SetUp() override {
        DocContentTest::SetUp();
        std::ofstream(Path("pic.png")) << "picture";
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        auto store = std::make_unique<CGraphicsStore>(nullptr, nullptr, nullptr, nullptr);
        m_store = store.get();
        m_store->SetDocumentFolders(Path("doc.tex").c_str(), nullptr);
        m_content->SetGraphicsStore(std::move(store));
        int handle = 0;
        m_abstract = m_content->CreateTableView("Abstract", handle);
        ASSERT_NE(m_abstract, nullptr);
        m_store->SetSlotMode(GRAPHICS_MODE_LOADING, nullptr);
        CByteBuffer record = Bytes(TexRecord("", Frame("filename 'pic.png';")));
        m_store->RewriteFramesInText(record, false);
        std::string key;
        ASSERT_TRUE(m_abstract->AppendRecord(record, key));
        m_store->AttachPendingEntries(RecordOf(m_abstract).c_str());
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
    }
    static std::string Frame(const std::string& files) {
        return "\\FRAME{ftbpF}{1in}{1in}{0pt}{}{}{a}{\\special{language \"Lumetra\";type \"GRAPHIC\";" + files + "}}";
    }
    // The reference text of the table's first record.
    static std::string RecordOf(CRecordTable* table) {
        CRecordRef reference;
        reference.Attach(table);
        return reference.MoveFirst() ? FormatRecordRef(reference) : std::string();
    }
    static std::string FrameOf(CRecordTable* table) {
        const std::string record = Records(table).at(0);
        return record.substr(record.find("\\FRAME"));
    }
    // The graphics records a save writes, as one text.
    std::string GraphicsRecords() {
        std::string bytes;
        CByteBuffer chunk;
        for (int index = 0; m_store->WriteChunk(chunk, index, CGraphicsStore::RECORD_VERSION, false); ++index)
            bytes.append(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
        return bytes;
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    CGraphicsStore* m_store = nullptr;
    CRecordTable* m_abstract = nullptr;
};

// An editor of the front matter works on a copy of its table: the copy's frames take entries of their own, which the
// graphics records leave out; copied back, the front matter's frames take new entries bound to its new records, and
// the editor's go with its table.
TEST_F(AbstractPicturesTest, AnEditorsCopyOfTheFrontMatterHasEntriesOfItsOwnAndGivesThemBack) {
    ASSERT_EQ(FrameOf(m_abstract), Frame("file_alias \"1\";"));
    ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, CDocContent::EDITOR_COPY_ABSTRACT));
    CRecordTable* copy = m_content->GetEditorTable(Editor(1));
    const std::string copied = FrameOf(copy);
    EXPECT_EQ(copied, Frame("file_alias \"3\";"));
    EXPECT_EQ(FrameOf(m_abstract), Frame("file_alias \"1\";"));
    std::string records = GraphicsRecords();
    EXPECT_EQ(Count(records, "Abstract;"), 1u);
    EXPECT_EQ(Count(records, RecordOf(copy)), 0u);

    m_content->WriteDocRecords(0, Editor(1));
    const std::string back = FrameOf(m_abstract);
    EXPECT_EQ(back, Frame("file_alias \"5\";"));
    records = GraphicsRecords();
    EXPECT_EQ(Count(records, RecordOf(m_abstract)), 1u);
    EXPECT_EQ(Count(records, "Abstract;"), 1u);
    EXPECT_EQ(m_store->FindByAlias("1"), nullptr);
    CByteBuffer saved = Bytes(back);
    CGraphicsModeScope saving(*m_store, GRAPHICS_MODE_SAVING);
    m_store->RewriteFramesInText(saved, true);
    EXPECT_EQ(Text(saved), Frame("filename 'pic.png';"));

    ASSERT_TRUE(m_content->DetachEditor(Editor(1), CDocContent::EDITOR_COPY_ABSTRACT));
    EXPECT_EQ(m_store->FindByAlias("3"), nullptr);
    ASSERT_NE(m_store->FindByAlias("5"), nullptr);
}

} // namespace
