#include "doc_content_fixture.h"

#include "foundation/setting_ids.h"
#include "support/recording_document_host.h"
#include "support/scripted_cas_session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kEmptyBodyText = "038<p type=\"texpara\" tag=\"Body Text\" >";

TEST_F(DocContentTest, EditorsGetTheirTables) {
    ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
    CRecordTable* main = m_content->GetEditorTable(Editor(0));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(std::string(main->GetName().GetString()), "MAIN");
    EXPECT_EQ(&main->GetStore(), m_content->GetRecordStore());
    // An empty table gets exactly one empty paragraph, tagged with the style's default tag.
    EXPECT_EQ(Records(main), std::vector<std::string>{kEmptyBodyText});
    EXPECT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
    EXPECT_EQ(Records(main), std::vector<std::string>{kEmptyBodyText});
    // Opening tables does not change the document.
    EXPECT_TRUE(m_content->GetRecordStore()->ClearModified());
    EXPECT_EQ(m_content->GetEditorFlags(Editor(0)), 0);

    // Extra editors work on tables of their own in the scratch store, numbered by that store from 1.
    ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, 0x10));
    ASSERT_TRUE(m_content->AttachEditor(Editor(2), &m_styles, CDocContent::EDITOR_SECOND_TAG));
    CRecordTable* first = m_content->GetEditorTable(Editor(1));
    CRecordTable* second = m_content->GetEditorTable(Editor(2));
    ASSERT_TRUE(first && second);
    const std::string firstName = first->GetName().GetString();
    ASSERT_EQ(firstName, "BIN0001");
    const int number = 1;
    const auto name = [](int n) {
        char text[16];
        snprintf(text, sizeof text, "BIN%04d", n);
        return std::string(text);
    };
    EXPECT_EQ(std::string(second->GetName().GetString()), name(number + 1));
    EXPECT_EQ(&first->GetStore(), &m_scratch);
    EXPECT_EQ(m_content->GetEditorFlags(Editor(2)), CDocContent::EDITOR_SECOND_TAG);
    EXPECT_EQ(Records(second).size(), 1u);
    EXPECT_NE(m_scratch.FindTable(name(number + 1).c_str()), 0);

    // Detaching with the drop flag removes the table from its store; the numbers do not come back.
    EXPECT_TRUE(m_content->DetachEditor(Editor(2), CDocContent::EDITOR_DROP_TABLE));
    EXPECT_FALSE(m_content->DetachEditor(Editor(2), 0));
    EXPECT_EQ(m_scratch.FindTable(name(number + 1).c_str()), 0);
    EXPECT_EQ(m_content->GetEditorTable(Editor(2)), nullptr);
    ASSERT_TRUE(m_content->AttachEditor(Editor(2), &m_styles, 1));
    EXPECT_EQ(std::string(m_content->GetEditorTable(Editor(2))->GetName().GetString()), name(number + 2));
    // Without the flag the table stays in its store.
    EXPECT_TRUE(m_content->DetachEditor(Editor(1), 0));
    EXPECT_NE(m_scratch.FindTable(firstName.c_str()), 0);
}

TEST_F(DocContentTest, DefaultTagsByFlags) {
    EXPECT_EQ(std::string(CDocContent::DefaultTagName(&m_styles, 0).GetString()), "Body Text");
    char special[64] = {};
    ASSERT_TRUE(m_styles.GetSpecialTagName(special, sizeof special));
    char second[64] = {};
    ASSERT_TRUE(m_styles.GetSecondSpecialTagName(second, sizeof second));
    EXPECT_EQ(std::string(CDocContent::DefaultTagName(&m_styles, CDocContent::EDITOR_SECOND_TAG).GetString()), special);
    EXPECT_EQ(std::string(
                  CDocContent::DefaultTagName(&m_styles, CDocContent::EDITOR_SECOND_TAG | CDocContent::EDITOR_THIRD_TAG)
                      .GetString()),
              second);
    EXPECT_EQ(std::string(CDocContent::DefaultTagName(&m_styles, CDocContent::EDITOR_THIRD_TAG).GetString()),
              "Body Text");
}

TEST_F(DocContentTest, ReferenceTextsRoundTrip) {
    ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
    const std::string text = std::string("MAIN;3;\xC0\x80\x80;1;0;") + '\0' + "rest";
    CByteBuffer buffer = Bytes(text);
    uint32_t position = 0;
    CRecordRef reference;
    ASSERT_TRUE(m_content->ReadRefText(buffer, position, reference));
    EXPECT_EQ(position, 16u);
    EXPECT_EQ(reference.GetTable(), m_content->GetEditorTable(Editor(0)));
    EXPECT_EQ(reference.GetRecordNumber(), 1);
    EXPECT_STREQ(reference.GetKey(), "\xC0\x80\x80");
    EXPECT_EQ(m_content->RefTextSize(reference), 3u + 4u + 17u);
    char written[64];
    ASSERT_EQ(m_content->WriteRefText(reference, written, sizeof written), 16u);
    EXPECT_EQ(std::string(written, 16), text.substr(0, 16));
    EXPECT_EQ(m_content->WriteRefText(reference, written, 23), 0u); // below the room it needs
    CByteBuffer appended = Bytes("x");
    EXPECT_EQ(m_content->AppendRefText(reference, appended), 16u);
    EXPECT_EQ(Text(appended), "x" + text.substr(0, 16));
    EXPECT_EQ(reference.Compare(reference), CRecordTable::ORDER_SAME);

    // The real record: its reference text stands the reference on it again.
    CRecordRef real;
    real.Attach(reference.GetTable());
    ASSERT_TRUE(real.MoveFirst());
    CByteBuffer realText;
    m_content->AppendRefText(real, realText);
    CRecordRef found;
    position = 0;
    ASSERT_TRUE(m_content->ReadRefText(realText, position, found));
    ASSERT_TRUE(found.Find());
    EXPECT_EQ(found.GetRecordNumber(), real.GetRecordNumber());
    EXPECT_EQ(found.Compare(real), CRecordTable::ORDER_SAME);

    // A table that is not open, or a text cut short or malformed, reads as false and leaves the reference alone.
    const char* bad[] = {"Abstract;3;\xC0\x80\x80;1;0;", "MAIN;3;\xC0\x80",
                         "MAIN;4;\xC0\x80\x80;1;0;",     "MAIN;x;;1;0;",
                         "MAIN;3;\xC0\x80\x80;-1;0;",    "MAIN;3;\xC0\x80\x80;1;7;"};
    for (const char* item : bad) {
        CByteBuffer badText = Bytes(item);
        position = 0;
        EXPECT_FALSE(m_content->ReadRefText(badText, position, found)) << item;
        EXPECT_EQ(position, 0u);
        EXPECT_EQ(found.GetRecordNumber(), real.GetRecordNumber());
    }
    // Without its undo flag the text ends after the record number.
    CByteBuffer shortText = Bytes(std::string("MAIN;3;\xC0\x80\x80;5;"));
    position = 0;
    ASSERT_TRUE(m_content->ReadRefText(shortText, position, found));
    EXPECT_EQ(found.GetRecordNumber(), 5);
}

TEST_F(DocContentTest, CopyTableCopiesEveryRecordInOrder) {
    ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
    CRecordTable* main = m_content->GetEditorTable(Editor(0));
    std::string key;
    for (const char* text : {"one", "two", "three"})
        ASSERT_TRUE(main->AppendRecord(Bytes(text), key));
    int handle = 0;
    CRecordTable* copy = m_content->CreateTableView("Abstract", handle);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->AppendRecord(Bytes("old"), key));
    ASSERT_TRUE(m_content->CopyTable(copy, main));
    EXPECT_EQ(Records(copy), Records(main));
    EXPECT_EQ(Records(copy).size(), 4u);
    // A new extra editor with the flag starts from a copy of "Abstract".
    ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, CDocContent::EDITOR_COPY_ABSTRACT));
    EXPECT_EQ(Records(m_content->GetEditorTable(Editor(1))), Records(main));
}

TEST_F(DocContentTest, CompanionCopyIsTheWorkingFile) {
    ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
    const CPathName copy(Path("copy.rf").c_str());
    ASSERT_TRUE(m_content->WriteCompanionCopy(copy, false));
    CRecordStore store;
    ASSERT_TRUE(store.Open(copy, RECORD_ACCESS_READ_ONLY, CRecordFile::KIND_EXISTING, true));
    CRecordTable table(store);
    ASSERT_TRUE(table.Open("TABLE=MAIN FIELD=T,V,0"));
    EXPECT_EQ(Records(&table), std::vector<std::string>{kEmptyBodyText});
}

TEST_F(DocContentTest, CacheSizeComesFromTheSettings) {
    EXPECT_EQ(CDocContent::CacheSizeSetting(nullptr), 150); // no settings at hand
    MakeSettings();
    EXPECT_EQ(CDocContent::CacheSizeSetting(m_settings.get()), 150); // the schema's default: 30 paragraphs
    ASSERT_TRUE(m_settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT, 500, SETTINGS_LEVEL_USER));
    EXPECT_EQ(CDocContent::CacheSizeSetting(m_settings.get()), 500);
}

// The paragraphs a content loads compute in the session of its document's host; in none without a host.
TEST_F(DocContentTest, ParagraphsComputeInTheSessionOfTheHost) {
    CScriptedCasSession session;
    CRecordingDocumentHost host;
    host.m_session = &session;
    CFixedParagraph paragraph(1, "", m_content.get());
    EXPECT_EQ(paragraph.GetCasSession(), nullptr);
    m_content->SetDocumentHost(&host);
    EXPECT_EQ(paragraph.GetCasSession(), &session);
}

} // namespace
