#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "storage/doc_content.h"
#include "storage/para_record.h"
#include "storage/record_file_library.h"
#include "storage/style_table.h"
#include "support/built_keyword_catalog.h"
#include "support/message_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// A document content whose "MAIN" holds ten paragraphs "p0" to "p9", loaded as the editing engine's paragraphs.
class EditRangeTest : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        m_folder.SetUp();
        ASSERT_TRUE(m_scratch.Open(CPathName(m_folder.Path("scratch.rf").c_str()), RECORD_ACCESS_READ_WRITE,
                                   CRecordFile::KIND_CREATE, false));
        auto store = std::make_unique<CRecordStore>();
        ASSERT_TRUE(store->Open(CPathName(m_folder.Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE,
                                CRecordFile::KIND_CREATE, true));
        m_content = std::make_unique<CDocContent>(&m_scratch);
        m_content->SetRecordStore(std::move(store));
        m_content->SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CTexParagraphImpl>(id, owner);
        });
        ASSERT_TRUE(m_content->AttachEditor(Editor(), nullptr, 0));
        CRecordTable* table = m_content->GetEditorTable(Editor());
        ASSERT_TRUE(table->Clear());
        std::string key;
        for (int i = 0; i < 10; ++i) {
            CByteBuffer record;
            CParaRecord(record).WriteHeader(CParaRecord::KIND_TEX, "Body");
            const std::string body = "p" + std::to_string(i);
            record.Append(body.data(), static_cast<int>(body.size()));
            ASSERT_TRUE(table->AppendRecord(record, key));
        }
    }
    void TearDown() override {
        m_content.reset();
        m_scratch.Close();
        m_folder.TearDown();
        MessageFixture::TearDown();
    }

    CEditController* Editor() { return reinterpret_cast<CEditController*>(&m_editor); }
    CParaCursor Cursor() { return CParaCursor(m_content.get(), Editor(), &m_styles); }
    // A cursor on the paragraph at the place (from 1).
    CParaCursor CursorAt(int place) {
        CParaCursor cursor = Cursor();
        cursor.MoveBy(false, place, true);
        return cursor;
    }
    CTexParagraphImpl* ParagraphAt(CParaCursor& cursor) {
        CTexParagraphImpl* paragraph = static_cast<CTexParagraphImpl*>(cursor.GetParagraph());
        cursor.ReleaseParagraph();
        return paragraph;
    }
    static int Ordinal(const CEditRange& range) {
        int ordinal = 0;
        int count = 0;
        return range.GetCursor()->GetOrdinal(ordinal, count) ? ordinal : 0;
    }

    class Folder : public TempFolderTest {
    public:
        using TempFolderTest::Path;
        using TempFolderTest::SetUp;
        using TempFolderTest::TearDown;
        void TestBody() override {}
    } m_folder;
    CBuiltKeywordCatalog m_catalog;
    CRecordStore m_scratch;
    CDocStyleTable m_styles;
    std::unique_ptr<CDocContent> m_content;
    char m_editor = 0;
};

TEST_F(EditRangeTest, RangesFollowParagraphsInsertedAndDeletedBeforeThem) {
    CParaCursor at = CursorAt(5);
    CTexParagraphImpl* paragraph = ParagraphAt(at);
    ASSERT_NE(paragraph, nullptr);
    CEditRange range(&at, paragraph, 1);
    EXPECT_EQ(m_content->GetRangeList().GetCount(), 1);
    EXPECT_FALSE(at.AddRange(&range)); // registered once
    EXPECT_EQ(Ordinal(range), 5);

    CParaCursor editor = CursorAt(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(editor.InsertParagraphRecord(CParaRecord::KIND_TEX, nullptr));
    EXPECT_EQ(Ordinal(range), 8);
    EXPECT_EQ(range.GetCursor()->GetParagraph(), paragraph);
    range.GetCursor()->ReleaseParagraph();
    CParaCursor eighth = CursorAt(8);
    EXPECT_EQ(ParagraphAt(eighth), paragraph);

    editor = CursorAt(1);
    ASSERT_TRUE(editor.DeleteAndMove(true));
    ASSERT_TRUE(editor.DeleteAndMove(true));
    EXPECT_EQ(Ordinal(range), 6);
    EXPECT_EQ(range.GetCursor()->GetParagraph(), paragraph);
    range.GetCursor()->ReleaseParagraph();

    // The range's mark keeps its paragraph loaded through trimming.
    m_content->GetParagraphCache().Trim(0);
    EXPECT_TRUE(range.GetCursor()->IsLoaded());
}

TEST_F(EditRangeTest, CopiesRegisterAndOrderByRecordAndMark) {
    CParaCursor third = CursorAt(3);
    CParaCursor fourth = CursorAt(4);
    CTexParagraphImpl* paragraph = ParagraphAt(third);
    CEditRange start(&third, paragraph, 1);
    CEditRange later(&fourth, ParagraphAt(fourth), 1);
    EXPECT_TRUE(CEditRange::IsBefore(start, later));
    EXPECT_FALSE(CEditRange::IsBefore(later, start));
    {
        CEditRange copy(start);
        EXPECT_EQ(m_content->GetRangeList().GetCount(), 3);
        EXPECT_NE(copy.GetMark(), start.GetMark());
        EXPECT_TRUE(CEditRange::IsAtOrBefore(copy, start));
        EXPECT_FALSE(CEditRange::IsBefore(copy, start));
        // Inside one paragraph the marks decide.
        paragraph->SetMarkToEdge(copy.GetMark(), false);
        EXPECT_TRUE(CEditRange::IsBefore(start, copy));
        EXPECT_TRUE(CEditRange::IsBefore(copy, later));
    }
    EXPECT_EQ(m_content->GetRangeList().GetCount(), 2);
    later.Set(nullptr, nullptr, 0);
    EXPECT_FALSE(later.IsBound());
    EXPECT_EQ(m_content->GetRangeList().GetCount(), 1);
    EXPECT_FALSE(CEditRange::IsAtOrBefore(start, later));
}

} // namespace
