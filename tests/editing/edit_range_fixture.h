#pragma once

#include "record_texts.h"

#include "editing/edit_material.h"
#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "storage/doc_content.h"
#include "storage/para_record.h"
#include "storage/record_file_library.h"
#include "storage/style_table.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/message_fixture.h"
#include "support/recording_document_host.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

inline const char* const kBodies[] = {"p0", "p1", "abcdef", "middle", "ghijkl", "p5", "p6", "p7", "p8", "p9"};

// A document content whose "MAIN" holds ten paragraphs (the bodies above), loaded as the editing engine's
// paragraphs; its host hands the fixture's message service out.
class EditRangeFixture : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        m_folder.SetUp();
        ASSERT_TRUE(m_scratch.Open(CPathName(m_folder.Path("scratch.rf").c_str()), RECORD_ACCESS_READ_WRITE,
                                   CRecordFile::KIND_CREATE, false));
        auto store = std::make_unique<CRecordStore>();
        ASSERT_TRUE(store->Open(CPathName(m_folder.Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE,
                                CRecordFile::KIND_CREATE, true));
        m_content = std::make_unique<CDocContent>(&m_scratch, nullptr);
        m_content->SetRecordStore(std::move(store));
        m_documentHost.m_messages = &Messages();
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_app.m_resources = &m_module;
        m_documentHost.m_app = &m_app;
        m_content->SetDocumentHost(&m_documentHost);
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
            const std::string body = kBodies[i];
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
    CParaCursor Cursor() { return CParaCursor(m_content.get(), Editor(), &Styles()); }
    // The document's style: the fixture's own table of the tags the tests name, unless a test asks for another.
    virtual CDocStyleTable& Styles() { return m_styles; }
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
    // A range of the editor in the paragraph at the place (from 1), its mark at the named position or the start.
    std::unique_ptr<CEditRange> RangeAt(int place, int editorId = 1, const char* mark = nullptr) {
        CParaCursor cursor = CursorAt(place);
        auto range = std::make_unique<CEditRange>(&cursor, ParagraphAt(cursor), editorId);
        if (mark)
            Place(*range, mark);
        return range;
    }
    // Puts the range's mark at the named position of its paragraph.
    static void Place(const CEditRange& range, const char* text) {
        ASSERT_TRUE(range.GetParagraph()->SetMarkFromText(range.GetMark(), text)) << text;
    }
    static std::string MarkText(const CEditRange& range) {
        CCharString text;
        return range.GetParagraph()->GetMarkText(text, range.GetMark()).GetString();
    }
    // Deletes what lies between two marks of the paragraph.
    static void DeleteBetween(CTexParagraphImpl* paragraph, int a, int b) {
        CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
        CEditMaterial material;
        int changed = 0;
        ASSERT_TRUE(paragraph->EditBetweenMarks(a, b, message, changed, nullptr, &material));
    }
    // Inserts a paragraph of the body after the one at the place (from 1).
    void InsertBodyAfter(int place, const std::string& body) {
        CByteBuffer record;
        CParaRecord(record).WriteHeader(CParaRecord::KIND_TEX, "Body");
        record.Append(body.data(), static_cast<int>(body.size()));
        CParaCursor cursor = CursorAt(place);
        ASSERT_TRUE(cursor.InsertRecordText(record, nullptr));
    }
    // A paragraph record of the tag, in the environments (outermost first), holding the body.
    static std::string TexRecord(const char* tag, const std::string& body,
                                 const std::vector<const char*>& environments = {}) {
        CByteBuffer record;
        CParaRecord header(record);
        header.WriteHeader(CParaRecord::KIND_TEX, tag);
        for (const char* environment : environments)
            header.AddAttribute("et", environment);
        record.Append(body.data(), static_cast<int>(body.size()));
        return std::string(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
    }
    // "MAIN" holding these records in this order, and nothing else.
    void SetRecords(const std::vector<std::string>& records) {
        CRecordTable* table = m_content->GetEditorTable(Editor());
        ASSERT_TRUE(table->Clear());
        std::string key;
        for (const std::string& text : records) {
            CByteBuffer record;
            record.Append(text.data(), static_cast<int>(text.size()));
            ASSERT_TRUE(table->AppendRecord(record, key));
        }
    }
    // Every record of "MAIN" as it stands (header and body, in table order; order keys and record numbers are not
    // part of the text): a modified paragraph's as it would write it.
    std::vector<std::string> MainRecords() { return RecordTexts(Cursor()); }
    // The records of "MAIN" as the working file holds them, once the modified paragraphs were written into them.
    std::vector<std::string> WrittenRecords() {
        m_content->WriteBackParagraphs(CDocContent::SAVE_QUIET, Editor());
        return MainRecords();
    }
    int RecordCount() {
        CParaCursor cursor = CursorAt(1);
        int ordinal = 0;
        int count = 0;
        cursor.GetOrdinal(ordinal, count);
        return count;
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
    CFakeApp m_app;
    CRecordStore m_scratch;
    CDocStyleTable m_styles{nullptr, &m_app};
    CRecordingDocumentHost m_documentHost;
    std::unique_ptr<CDocContent> m_content;
    char m_editor = 0;
};
