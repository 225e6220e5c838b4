#include "doc_content_fixture.h"
#include "style_fixture.h"

#include "support/built_keyword_catalog.h"

#include <gtest/gtest.h>

// List item labels of paragraphs in the article style: bullets by nesting depth, numbers by the items before.
class ListLabels : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        m_app.m_folders[10008] = TESVIK_RESOURCE_DIR "/ENU";
        StyleFileSlots slots;
        ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
        ASSERT_TRUE(m_scratch.Open(CPathName(Path("scratch.rf").c_str()), RECORD_ACCESS_READ_WRITE,
                                   CRecordFile::KIND_CREATE, false));
        auto store = std::make_unique<CRecordStore>();
        ASSERT_TRUE(
            store->Open(CPathName(Path("work.rf").c_str()), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
        m_content = std::make_unique<CDocContent>(&m_scratch);
        m_content->SetRecordStore(std::move(store));
        m_content->SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
            return std::make_unique<CFixedParagraph>(id, "", owner);
        });
        ASSERT_TRUE(m_content->AttachEditor(Editor(), m_table.get(), 0));
        ASSERT_TRUE(m_content->GetEditorTable(Editor())->Clear());
    }
    void TearDown() override {
        if (m_handle)
            m_content->ReleaseHandle(m_handle);
        m_content.reset();
        m_scratch.Close();
        StyleTest::TearDown();
    }
    CEditController* Editor() { return reinterpret_cast<CEditController*>(&m_editor); }
    // A record in the list environments given (outermost first) with the body.
    void Add(const std::vector<std::string>& environments, const std::string& body) {
        std::string attributes = " tag=\"Body Text\"";
        for (const std::string& environment : environments)
            attributes += " et=\"" + environment + "\"";
        const std::string record = TexRecord(attributes, body);
        CByteBuffer buffer;
        buffer.Append(record.data(), static_cast<int>(record.size()));
        std::string key;
        ASSERT_TRUE(m_content->GetEditorTable(Editor())->AppendRecord(buffer, key));
    }
    // The label at the level of the last record's paragraph.
    std::string LastLabel(int level) {
        if (!m_handle)
            m_handle = m_content->OpenCursor(Editor());
        EXPECT_TRUE(m_content->Move(m_handle, CRecordTable::MOVE_LAST));
        CParagraph* paragraph = m_content->GetParagraph(m_handle, m_table.get());
        EXPECT_NE(paragraph, nullptr);
        CCharString text;
        const bool has = paragraph && m_content->GetListLabelText(text, level, *paragraph);
        m_content->ReleaseParagraph(m_handle);
        return has ? text.GetString() : "(none)";
    }
    void SetStyles(const char* tag, int property, int32_t value) {
        m_table->SetTagProperty(static_cast<uint16_t>(Tag(tag)), property, value, 0);
    }

    CBuiltKeywordCatalog m_catalog;
    CRecordStore m_scratch;
    std::unique_ptr<CDocContent> m_content;
    char m_editor = 0;
    int m_handle = 0;
};

TEST_F(ListLabels, NestedBulletsTakeTheByteOfTheirDepth) {
    SetStyles("itemize", PROP_BULLETS, 0x010203);
    Add({"itemize", "itemize", "itemize"}, "\\QIT{\\QLE\\QLE\\QLD}x");
    EXPECT_EQ(LastLabel(0), "-");
    EXPECT_EQ(LastLabel(1), "*");
    EXPECT_EQ(LastLabel(2), "+");
    EXPECT_EQ(LastLabel(3), "(none)") << "no environment at that level";
}

TEST_F(ListLabels, AnItemsNumberCountsTheItemsOfItsListBeforeIt) {
    Add({}, "before the list");
    Add({"enumerate"}, "\\QIT{\\QLD}one");
    Add({"enumerate"}, "continued, no item");
    Add({"enumerate", "enumerate"}, "\\QIT{\\QLE\\QLD}nested");
    Add({"enumerate"}, "\\QIT{\\QLD}two");
    Add({"enumerate"}, "\\QIT{\\QLD}three");
    struct Case {
        int32_t style;
        const char* label;
    };
    for (const Case& c : {Case{0, "3."}, Case{1, "III."}, Case{4, "c."}, Case{5, "3"}, Case{13, "3"}}) {
        SetStyles("enumerate", PROP_NUMBERS, c.style);
        EXPECT_EQ(LastLabel(0), c.label) << c.style;
    }
}

TEST_F(ListLabels, AnotherListOrAUserLabelEndsTheCount) {
    SetStyles("enumerate", PROP_NUMBERS, 0);
    Add({"enumerate"}, "\\QIT{\\QLD}a");
    Add({"itemize"}, "\\QIT{\\QLD}b");
    Add({"enumerate"}, "\\QIT{\\QLD}c");
    EXPECT_EQ(LastLabel(0), "1.") << "the itemize list between ends the walk";
    Add({"enumerate"}, "\\QIT{\\QLS{7}}d");
    Add({"enumerate"}, "\\QIT{\\QLD}e");
    EXPECT_EQ(LastLabel(0), "2.") << "counting ends at the item whose label the user set";
}
