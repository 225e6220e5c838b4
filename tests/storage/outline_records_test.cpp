/*
 * Checks the heading list that a document keeps beside its records, from the inserts that fill it
 * to its stored form and the jumps that use it. Append sends records through a cursor, which
 * enters headings in the list. Entries copies the list out as plain values, so a test can compare
 * it before and after a write and a read. The stored form is a run of typed records in the record
 * store, counted by StoredRecords. The level 4 heading is in the list too, but listings and jumps
 * pass over it at depth 3.
 */
#include "doc_content_fixture.h"

#include "document/objects/input_state.h"
#include "document/objects/style_properties.h"
#include "foundation/byte_order.h"
#include "storage/para_cursor.h"
#include "support/recording_document_host.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A body of plain paragraphs and headings of levels 1, 2 and 4 (the style's depth stays the default 3).
class OutlineRecordsTest : public DocContentTest {
protected:
    void SetUp() override {
        DocContentTest::SetUp();
        const std::pair<const char*, int> headings[] = {{"section", 1}, {"subsection", 2}, {"paragraph", 4}};
        for (const auto& [tag, level] : headings) {
            const uint16_t handle = m_styles.FindOrAddTag(tag);
            m_styles.SetTagProperty(handle, PROP_KIND, 4, 0);
            m_styles.SetTagProperty(handle, CDocContent::PROP_HEADING_LEVEL, level, 0);
        }
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        m_table = m_content->GetEditorTable(Editor(0));
        m_host.m_title = "Untitled1";
    }
    CParaCursor Cursor() { return CParaCursor(m_content.get(), Editor(0), &m_styles); }
    // Appends records after the first (empty) one; a tag makes a registered heading.
    void Append(const std::vector<std::pair<std::string, std::string>>& records) {
        // Each insert leaves the cursor on the new record, so the records end up in the order
        // given. A failed ASSERT_TRUE returns from this helper only, and the calling test goes on
        // to its own checks.
        CParaCursor cursor = Cursor();
        ASSERT_TRUE(cursor.MoveLast());
        for (const auto& [tag, body] : records) {
            CByteBuffer record = Bytes(TexRecord(tag.empty() ? "" : " tag=\"" + tag + "\"", body));
            ASSERT_TRUE(cursor.InsertRecordText(record, &m_styles, true));
        }
    }
    // With the empty first record this makes six records: empty, intro, Methods, text, Data,
    // Aside. Methods, Data and Aside become entries 0, 1 and 2, with levels 1, 2 and 4.
    void AppendThreeHeadings() {
        Append({{"", "intro"}, {"section", "Methods"}, {"", "text"}, {"subsection", "Data"}, {"paragraph", "Aside"}});
    }
    CCharString RefText(const CParaCursor& cursor) {
        CCharString text;
        // EXPECT_TRUE, because the ASSERT macros can only be used in functions that return void.
        EXPECT_TRUE(cursor.GetRefText(text));
        return text;
    }
    // Holds copies and not pointers into the list, so a vector of these stays usable after the
    // list is read anew or shortened. The reference is kept as text and compares by value.
    struct Entry {
        std::string reference;
        std::string text;
        int level;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> Entries() {
        std::vector<Entry> entries;
        const COutlineList& outline = m_content->GetOutlineList();
        for (int i = 0; i < outline.GetCount(); ++i)
            entries.push_back(
                {FormatRecordRef(outline.GetEntry(i)->reference), outline.GetText(i).GetString(), outline.GetLevel(i)});
        return entries;
    }
    // Reads from index 0 until a read fails, so it counts the unbroken run at the start. The
    // variable count is both the next index to read and the result.
    int StoredRecords() {
        CByteBuffer record;
        int count = 0;
        while (m_content->GetRecordStore()->ReadTyped(record, CRecordStore::TYPED_OUTLINE, count))
            ++count;
        return count;
    }

    CRecordTable* m_table = nullptr;
};

TEST_F(OutlineRecordsTest, HeadingsWithinTheDepthAreCountedAndListed) {
    AppendThreeHeadings();
    const COutlineList& outline = m_content->GetOutlineList();
    ASSERT_EQ(outline.GetCount(), 3);
    // FindNth takes a number from 0 and a depth, and gives an index in the whole list. The third
    // heading has level 4: at depth 3 there is no such heading and the answer is -1, at depth 4 it
    // is index 2.
    EXPECT_EQ(outline.FindNth(0, 3), 0);
    EXPECT_EQ(outline.FindNth(1, 3), 1);
    EXPECT_EQ(outline.FindNth(2, 3), -1);
    EXPECT_EQ(outline.FindNth(2, 4), 2);
    EXPECT_STREQ(m_content->GetOutlineText(1, &m_styles).GetString(), "Data");
    // Index 2 exists in the list, but its level 4 lies beyond the style's depth, so the text comes
    // back empty as it does for -1.
    EXPECT_STREQ(m_content->GetOutlineText(2, &m_styles).GetString(), "");
    EXPECT_STREQ(m_content->GetOutlineText(-1, &m_styles).GetString(), "");
    EXPECT_EQ(outline.GetEntry(3), nullptr);
    EXPECT_STREQ(outline.GetText(-1).GetString(), "");
    EXPECT_EQ(outline.GetLevel(3), 0);

    // The old content shows that ListOutline replaces what the buffer holds and does not append to
    // it.
    CByteBuffer list("left over");
    EXPECT_EQ(m_content->ListOutline(list, &m_styles), 2);
    // The length is given because the text contains zero bytes: 8 + 2 + 5 + 2 = 17. The literal is
    // split after each \0, as "\01" in one piece would be read as a single octal escape.
    EXPECT_EQ(Text(list), std::string("Methods\0"
                                      "1\0"
                                      "Data\0"
                                      "2\0",
                                      17));
}

TEST_F(OutlineRecordsTest, ACaretBeforeTheFirstHeadingHasOnlyHeadingsAfterIt) {
    AppendThreeHeadings();
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst());
    CInputState input;
    ASSERT_TRUE(cursor.UpdateInputState(input));
    EXPECT_EQ(input.GetValue(5), -1);
    EXPECT_EQ(input.GetValue(6), 2 | 4);
}

TEST_F(OutlineRecordsTest, StoredHeadingsReadBackEqual) {
    AppendThreeHeadings();
    EXPECT_TRUE(m_content->GetOutlineList().IsChanged());
    const std::vector<Entry> written = Entries();
    ASSERT_TRUE(m_content->WriteOutlineRecords());
    EXPECT_FALSE(m_content->GetOutlineList().IsChanged());
    ASSERT_EQ(StoredRecords(), 1);
    CByteBuffer record;
    ASSERT_TRUE(m_content->GetRecordStore()->ReadTyped(record, CRecordStore::TYPED_OUTLINE, 0));
    // The record opens with four header bytes, low byte first. From offset 4 each entry follows as
    // reference text, heading text and level in digits, each closed by a zero byte. The 11 bytes
    // after the first reference are its closing zero, "Methods" with its zero (8) and "1" with its
    // zero (2).
    EXPECT_EQ(ReadLe32(record.GetData()), CDocContent::DOCUMENT_HEADER);
    EXPECT_EQ(Text(record).substr(4, written[0].reference.size() + 11), written[0].reference + std::string("\0Methods\0"
                                                                                                           "1\0",
                                                                                                           11));

    ASSERT_TRUE(m_content->ReadOutlineRecords());
    EXPECT_EQ(Entries(), written);
    EXPECT_FALSE(m_content->GetOutlineList().IsChanged());
}

TEST_F(OutlineRecordsTest, ManyHeadingsSpanRecordsAndAShorterListLeavesNoneBehind) {
    // Each text is 159 to 161 characters long, so 400 of them come to about 64,000 characters,
    // enough to need several records.
    std::vector<std::pair<std::string, std::string>> records;
    for (int i = 0; i < 400; ++i)
        records.emplace_back(i % 2 ? "subsection" : "section", "Heading " + std::to_string(i) + std::string(150, 'h'));
    Append(records);
    ASSERT_EQ(m_content->GetOutlineList().GetCount(), 400);
    const std::vector<Entry> written = Entries();
    ASSERT_TRUE(m_content->WriteOutlineRecords());
    ASSERT_GE(StoredRecords(), 3);
    ASSERT_TRUE(m_content->ReadOutlineRecords());
    EXPECT_EQ(Entries(), written);

    // Down to one heading: one record, and the earlier ones are not read again.
    while (m_content->GetOutlineList().GetCount() > 1)
        ASSERT_TRUE(m_content->GetOutlineList().Remove(m_content->GetOutlineList().GetEntry(1)->reference));
    const std::vector<Entry> shorter = Entries();
    ASSERT_TRUE(m_content->WriteOutlineRecords());
    // A count of 1 means that reading index 1 fails, so nothing of the longer list can follow the
    // new first record.
    EXPECT_EQ(StoredRecords(), 1);
    ASSERT_TRUE(m_content->ReadOutlineRecords());
    EXPECT_EQ(Entries(), shorter);
}

TEST_F(OutlineRecordsTest, AFirstRecordWithAnotherHeaderIsNotRead) {
    AppendThreeHeadings();
    ASSERT_TRUE(m_content->WriteOutlineRecords());
    CByteBuffer record;
    ASSERT_TRUE(m_content->GetRecordStore()->ReadTyped(record, CRecordStore::TYPED_OUTLINE, 0));
    // Bytes 0 and 2 lie in the low and the high half of the header, so a change in either half is
    // noticed. Each round starts from the unchanged record, and the read still succeeds but leaves
    // the list empty.
    for (const int byte : {0, 2}) {
        CByteBuffer changed = record;
        changed.GetData()[byte] ^= 1;
        ASSERT_TRUE(m_content->GetRecordStore()->WriteTyped(changed, CRecordStore::TYPED_OUTLINE, 0));
        ASSERT_TRUE(m_content->ReadOutlineRecords());
        EXPECT_EQ(m_content->GetOutlineList().GetCount(), 0) << byte;
    }
}

TEST_F(OutlineRecordsTest, AChangedHeadingTakesItsNewText) {
    AppendThreeHeadings();
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst() && cursor.MoveNext() && cursor.MoveNext());
    CParagraph* paragraph = cursor.GetParagraph();
    ASSERT_NE(paragraph, nullptr);
    // Inserting the headings has already marked the list as changed. The mark is cleared so that
    // the check below can only see the one set by the update.
    m_content->GetOutlineList().ClearChanged();
    static_cast<CFixedParagraph*>(paragraph)->m_body = "Materials and methods";
    paragraph->SetModified(true);
    ASSERT_TRUE(m_content->UpdateOutlineEntry(*paragraph));
    EXPECT_STREQ(m_content->GetOutlineList().GetText(0).GetString(), "Materials and methods");
    EXPECT_EQ(m_content->GetOutlineList().GetLevel(0), 1);
    EXPECT_TRUE(m_content->GetOutlineList().IsChanged());
    // A paragraph that is not loaded has no entry to update.
    CFixedParagraph stranger(99, "x");
    EXPECT_FALSE(m_content->UpdateOutlineEntry(stranger));
}

TEST_F(OutlineRecordsTest, JumpsAreToldToTheDocumentHost) {
    AppendThreeHeadings();
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst() && cursor.MoveNext() && cursor.MoveNext() && cursor.MoveNext());
    const CCharString from = RefText(cursor); // "text", under the first heading
    ASSERT_TRUE(cursor.GotoOutline(0, 1));    // the second heading
    CByteBuffer body;
    cursor.GetRecordText(body);
    EXPECT_EQ(Text(body), TexRecord(" tag=\"subsection\"", "Data"));
    ASSERT_EQ(m_host.m_jumps.size(), 1u);
    const CRecordingDocumentHost::Jump& jump = m_host.m_jumps[0];
    ASSERT_TRUE(jump.from.has_value());
    EXPECT_STREQ(jump.from->referenceText.GetString(), from.GetString());
    // The heading told is the nearest one at or above the place left, not the text of the
    // paragraph there.
    EXPECT_STREQ(jump.from->headingText.GetString(), "Methods");
    EXPECT_STREQ(jump.to.referenceText.GetString(), RefText(cursor).GetString());
    EXPECT_STREQ(jump.to.headingText.GetString(), "Data");
    for (const CLinkTarget* record : {&*jump.from, &jump.to}) {
        EXPECT_STREQ(record->documentName.GetString(), "Untitled1");
        EXPECT_EQ(record->value, CDocContent::LOCATION_JUMP);
    }

    // A key's jump, from a place before any heading, tells only the new place when asked so.
    ASSERT_TRUE(m_content->GetKeyTable().Insert("sec:data", 1, *cursor.GetReference()));
    // Until now the host had only a title, and "Untitled1" was told as the document name. With a
    // path set, the path is told instead.
    m_host.m_path = CPathName::FromNative("/home/user/paper.tex");
    ASSERT_TRUE(cursor.MoveFirst());
    ASSERT_TRUE(cursor.GotoKey("sec:data"));
    ASSERT_EQ(m_host.m_jumps.size(), 2u);
    ASSERT_TRUE(m_host.m_jumps[1].from.has_value());
    EXPECT_STREQ(m_host.m_jumps[1].from->headingText.GetString(), "");
    EXPECT_STREQ(m_host.m_jumps[1].to.documentName.GetString(), "/home/user/paper.tex");
    ASSERT_TRUE(cursor.MoveFirst());
    ASSERT_TRUE(cursor.GotoKey("sec:data", false));
    ASSERT_EQ(m_host.m_jumps.size(), 3u);
    EXPECT_FALSE(m_host.m_jumps[2].from.has_value());
    EXPECT_STREQ(m_host.m_jumps[2].to.headingText.GetString(), "Data");

    // A failed jump tells nothing.
    EXPECT_FALSE(cursor.GotoKey("sec:none"));
    // Aside is in the list, but its level 4 is beyond depth 3, so there is no third heading to go
    // to.
    EXPECT_FALSE(cursor.GotoOutline(0, 2));
    EXPECT_EQ(m_host.m_jumps.size(), 3u);
}

} // namespace
