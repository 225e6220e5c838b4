/*
 * Checks how a content turns a whole editor table into text and back: as PARA items, as blocks
 * parted by a separator, and as the body of the first loaded paragraph. SetUp attaches one editor
 * and empties its table, Fill stores the records a test starts from, and Records reads the table
 * back so that it can be compared byte for byte.
 */
#include "doc_content_fixture.h"

#include "storage/para_record.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"

#include <gtest/gtest.h>

// Whole tables as text: the clipboard's, the fragments' and the dialog panes' exchange forms.
class DocContentExchange : public DocContentTest {
protected:
    void SetUp() override {
        DocContentTest::SetUp();
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_host.m_app = &m_app;
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        m_table = m_content->GetEditorTable(Editor(0));
        // Attaching to an empty table puts one default paragraph in it, which would otherwise
        // stand before the records of Fill.
        ASSERT_TRUE(m_table->Clear());
    }
    void Fill(const std::vector<std::string>& records) {
        std::string key;
        for (const std::string& record : records)
            ASSERT_TRUE(m_table->AppendRecord(Bytes(record), key));
    }
    std::string TableText() {
        CByteBuffer out;
        EXPECT_TRUE(m_content->GetTableText(Editor(0), out));
        return Text(out);
    }

    CBuiltKeywordCatalog m_catalog;
    // Hides the base fixture's member of the same name: m_styles keeps pointing to the base's app,
    // while SetUp points the host to this one with the catalog.
    CFakeApp m_app;
    CRecordTable* m_table = nullptr;
};

TEST_F(DocContentExchange, ATablesTextRestoresItByteForByte) {
    // An escaped brace, an empty body and a closing brace behind a percent sign: counting raw
    // braces would still stand at 1 after the first item and run on into the second.
    const std::vector<std::string> records = {
        TexRecord(" tag=\"Body Text\"", "a {b} \\{ c"),
        TexRecord(" tag=\"section\"", ""),
        TexRecord(" tag=\"Body Text\" et=\"itemize\"", "\\QIT{\\QLD}x % comment }"),
    };
    Fill(records);
    const std::string text = TableText();
    EXPECT_EQ(text, "\\PARA{" + records[0] + "}\\PARA{" + records[1] + "}\\PARA{" + records[2] + "}");

    ASSERT_TRUE(m_table->Clear());
    Fill({TexRecord("", "other")});
    // The table holds "other" at this point, and the comparison below shows that the items replace
    // it rather than join it.
    ASSERT_TRUE(m_content->InsertParaItems(Editor(0), CCharString(text.c_str())));
    EXPECT_EQ(Records(m_table), records);
}

TEST_F(DocContentExchange, ATextWithoutRecordsLeavesTheTableAsItWas) {
    const std::vector<std::string> records = {TexRecord("", "kept")};
    Fill(records);
    // Neither a bare opening, a wrong word nor an item without its closing brace may cost the
    // table its record.
    for (const char* text : {"", "\\PARA{", "abcdefg", "\\PARB{x}", "\\PARA{never closed"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(m_content->InsertParaItems(Editor(0), CCharString(text)));
        EXPECT_EQ(Records(m_table), records);
    }
    // What follows the last record is ignored.
    ASSERT_TRUE(m_content->InsertParaItems(Editor(0), CCharString(("\\PARA{" + records[0] + "} trailing").c_str())));
    EXPECT_EQ(Records(m_table), records);
}

TEST_F(DocContentExchange, BlocksReplaceTheTableTheLeadingBodyGettingAHeader) {
    Fill({TexRecord("", "old")});
    const std::string second = TexRecord(" tag=\"section\"", "Title");
    const CByteBuffer text = Bytes("plain body\n\t\n" + second);
    ASSERT_TRUE(m_content->ReplaceTableWithBlocks(Editor(0), text, 0, &m_styles, CParaRecord::KIND_TEX));
    const std::vector<std::string> records = Records(m_table);
    ASSERT_EQ(records.size(), 2u);
    const std::string tag = CDocContent::DefaultTagName(&m_styles, 0).GetString();
    EXPECT_EQ(records[0], TexRecord(" tag=\"" + tag + "\"", "plain body"));
    EXPECT_EQ(records[1], second);

    // A text that begins with a separator holds complete records only.
    ASSERT_TRUE(m_content->ReplaceTableWithBlocks(Editor(0), Bytes("\n\t\n" + second), 0, nullptr, 0));
    EXPECT_EQ(Records(m_table), std::vector<std::string>{second});
}

TEST_F(DocContentExchange, TheFirstBodyComesFromTheLoadedParagraph) {
    Fill({TexRecord(" tag=\"Body Text\"", "stored"), TexRecord("", "second")});
    CByteBuffer out;
    CByteBuffer work;
    EXPECT_FALSE(m_content->GetFirstParagraphBody(Editor(0), out, work)) << "not loaded";
    const int handle = m_content->OpenCursor(Editor(0));
    ASSERT_TRUE(m_content->Move(handle, CRecordTable::MOVE_FIRST));
    auto* paragraph = static_cast<CFixedParagraph*>(m_content->GetParagraph(handle, &m_styles));
    ASSERT_NE(paragraph, nullptr);
    paragraph->m_body = "edited";
    // The stored record still says "stored"; "edited" exists only in the loaded paragraph.
    ASSERT_TRUE(m_content->GetFirstParagraphBody(Editor(0), out, work));
    EXPECT_EQ(Text(out), "edited");
    EXPECT_EQ(CParaRecord(work).HeaderLength(), work.GetLength()) << "the work buffer keeps the header";
    m_content->ReleaseParagraph(handle);
    m_content->ReleaseHandle(handle);
}
