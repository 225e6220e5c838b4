#pragma once

#include "editing/block_line.h"
#include "editing/edit_range.h"
#include "editing/para_block.h"
#include "editing/tag_format_state.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/message_service.h"
#include "foundation/settings_store.h"
#include "storage/doc_content.h"
#include "storage/para_record.h"
#include "storage/record_file_library.h"
#include "storage/style_fixture.h"
#include "support/built_keyword_catalog.h"
#include "support/recording_document_host.h"
#include "support/test_output_device.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// A document in the default style whose paragraphs the tests add, laid out in a view's block on the test device
// (a device unit is 1/100 pt: 100 units to the big point at 100%). Text is 10pt Latin Modern Roman. The document's
// host hands the fixture's message service out.
class DisplayFixture : public StyleTest {
protected:
    static constexpr int EDITOR_ID = 1;
    // The block's width: 22 letters "a" of body text, which holds four words of Words() on every line of a body
    // text paragraph, the first (at its indent) included.
    static int32_t BlockWidth() {
        return 22 * CTestOutputDevice::GlyphBox(CTestOutputDevice::MakeFont(1, 10), 'a').width;
    }

    void SetUp() override {
        StyleTest::SetUp();
        m_app.m_folders[10008] = TESVIK_RESOURCE_DIR "/ENU";
        StyleFileSlots slots;
        ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
        m_device.m_scale = 100 * 65536;
        m_device.m_displayFlags = 1;
        ASSERT_TRUE(m_scratch.Open(CPathName(Path("scratch.rf").c_str()), RECORD_ACCESS_READ_WRITE,
                                   CRecordFile::KIND_CREATE, false));
        auto store = std::make_unique<CRecordStore>();
        ASSERT_TRUE(
            store->Open(CPathName(Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
        m_content = std::make_unique<CDocContent>(&m_scratch, m_settings);
        m_content->SetRecordStore(std::move(store));
        m_host.m_messages = &m_messages;
        m_host.m_app = &m_app;
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_content->SetDocumentHost(&m_host);
        m_content->SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CTexParagraphImpl>(id, owner);
        });
        ASSERT_TRUE(m_content->AttachEditor(Editor(), nullptr, 0));
        ASSERT_TRUE(m_content->GetEditorTable(Editor())->Clear());
        m_state = std::make_unique<CTagFormatState>(*m_table, m_device, Key());
        m_block = std::make_unique<CParaBlock>(Key(), EDITOR_ID, &m_messages);
        m_block->SetModeFlag(false);
        m_block->SetWidth(BlockWidth());
        m_block->SetDepth(100000, 0);
    }
    void TearDown() override {
        m_block.reset();
        m_state.reset();
        m_content.reset();
        m_scratch.Close();
        StyleTest::TearDown();
    }

    LayoutKey Key() const { return &m_view; }
    CEditController* Editor() { return reinterpret_cast<CEditController*>(&m_view); }
    // Appends a paragraph of the tag, inside the environment when one is named.
    void Add(const char* tag, const std::string& body, const char* environment = nullptr) {
        CByteBuffer record;
        CParaRecord header(record);
        ASSERT_TRUE(header.WriteHeader(CParaRecord::KIND_TEX, tag));
        if (environment) {
            ASSERT_TRUE(header.AddAttribute("et", environment));
        }
        record.Append(body.data(), static_cast<int>(body.size()));
        std::string key;
        ASSERT_TRUE(m_content->GetEditorTable(Editor())->AppendRecord(record, key));
        ++m_paragraphs;
    }
    // A cursor on the paragraph at the place (from 1).
    CParaCursor CursorAt(int place) {
        CParaCursor cursor(m_content.get(), Editor(), m_table.get());
        cursor.MoveBy(false, place, true);
        return cursor;
    }
    // A range at the start of the paragraph at the place, or at the named position in it.
    std::unique_ptr<CEditRange> RangeAt(int place, const char* mark = nullptr) {
        CParaCursor cursor = CursorAt(place);
        auto* paragraph = static_cast<CTexParagraphImpl*>(cursor.GetParagraph());
        cursor.ReleaseParagraph();
        auto range = std::make_unique<CEditRange>(&cursor, paragraph, EDITOR_ID);
        if (mark) {
            EXPECT_TRUE(paragraph->SetMarkFromText(range->GetMark(), mark)) << mark;
        }
        return range;
    }
    // Lays out the paragraph at the place at the end of the block; its number of lines.
    int Append(int place) {
        CParaCursor cursor = CursorAt(place);
        const int before = m_block->GetLines().GetCount();
        int32_t height = 0;
        m_block->LayoutParagraph(*m_state, cursor, CParaBlock::PLACE_AT_END, height, false, nullptr, nullptr, 0);
        return m_block->GetLines().GetCount() - before;
    }
    // Builds the block from the range's paragraph.
    void Build(const CEditRange& range, int mode = 0) {
        CParaCursor cursor(*range.GetCursor());
        m_block->Build(*m_state, cursor, &range, mode, false, nullptr);
    }
    // The block the line helpers read: the fixture's own, unless a test lays its lines out elsewhere.
    virtual CParaBlock& Block() { return *m_block; }
    CBlockLine& Line(int index) {
        EXPECT_TRUE(Block().GetLines().SeekIndex(index)) << index;
        return *static_cast<CBlockLine*>(Block().GetLines().Current());
    }
    int LineCount() { return Block().GetLines().GetCount(); }
    // The place (from 1) of a line's paragraph in the document.
    int PlaceOf(int index) {
        CParaCursor cursor(*Line(index).GetStartPosition()->GetCursor());
        int ordinal = 0;
        int count = 0;
        EXPECT_TRUE(cursor.GetOrdinal(ordinal, count));
        return ordinal;
    }
    // Words of four letters, enough for `lines` lines of the block.
    static std::string Words(int lines) {
        std::string text;
        for (int i = 0; i < 4 * lines; ++i)
            text += i ? " aaaa" : "aaaa";
        return text;
    }

    char m_view = 0;
    // The paragraphs added.
    int m_paragraphs = 0;
    CBuiltKeywordCatalog m_catalog;
    CRecordStore m_scratch;
    CRecordingDocumentHost m_host;
    std::unique_ptr<CDocContent> m_content;
    CTestOutputDevice m_device;
    std::unique_ptr<CTagFormatState> m_state;
    std::unique_ptr<CParaBlock> m_block;
};
