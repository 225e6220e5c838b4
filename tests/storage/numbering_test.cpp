/*
 * Checks what the content derives from records around a paragraph: equation counts, list labels
 * and the heading outline. The first two suites add records, then move a cursor, opened on first
 * use, to the last record, borrow its paragraph, ask m_content and give the paragraph back, so the
 * record asked about must be added last. The outline suite builds its records through a
 * CParaCursor, then lists the headings, stores and rereads them, and follows jumps, which m_host
 * records. Its Entries helper copies the outline into plain values, so the state before a write or
 * read can be compared with the state after it.
 */
#include "doc_content_fixture.h"
#include "styled_content_fixture.h"

#include "document/objects/input_state.h"
#include "document/objects/style_properties.h"
#include "foundation/byte_order.h"
#include "storage/para_cursor.h"
#include "support/recording_document_host.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The equation numbers that the records before a paragraph give out, read from their written form as LaTeX counts
// them: every numbered line of the numbered environments, one for a multline, none for a tag or an unnumbered line.
class EquationNumbers : public StyledContentTest {
protected:
    void TearDown() override {
        // Zero means that no count was asked for and no cursor was opened. The handle is given
        // back through m_content, so this comes before the base class tears down.
        if (m_handle)
            m_content->ReleaseHandle(m_handle);
        StyledContentTest::TearDown();
    }
    // The count before the last record's paragraph.
    int CountBeforeLast() {
        // Opened on the first call and kept, so later calls, and tests that move m_handle
        // themselves, work on the same cursor.
        if (!m_handle)
            m_handle = m_content->OpenCursor(Editor());
        EXPECT_TRUE(m_content->Move(m_handle, CRecordTable::MOVE_LAST));
        CParagraph* paragraph = m_content->GetParagraph(m_handle, m_table.get());
        EXPECT_NE(paragraph, nullptr);
        // No count can be -1, so a missing paragraph also fails the caller's comparison.
        const int count = paragraph ? m_content->CountEquationNumbersBefore(*paragraph) : -1;
        m_content->ReleaseParagraph(m_handle);
        return count;
    }
    // The record argument holds the brace groups after the cell. Its first group decides about the
    // number: in the tests {1} and an empty group count in a numbered environment, {0} and the
    // tagged {2}{T} do not.
    static std::string NumberedLine(const std::string& cell, const std::string& record) {
        return "\\DISPLAYLINE{\\CELL{" + cell + "}}" + record;
    }
    static std::string NumberedDisplay(int type, const std::string& lines) {
        return "\\DISPLAY{" + std::to_string(type) + "}{1}{}{}{" + lines + "}";
    }

    int m_handle = 0;
};

TEST_F(EquationNumbers, TheRecordsBeforeCountTheirNumberedLinesAsLaTeXDoes) {
    // The escaped brace has no partner, so a reader that took it for the start of a group would
    // pair the braces of this record wrongly.
    Add({}, "Text $x^{2}$ without displays, and a brace \\{ of text.");
    // An equation: one number.
    Add({}, "Then " + NumberedDisplay(0, NumberedLine("\\frac{a}{b}=c", "{1}{}{eq:a}{}")) + " follows.");
    // An align of three lines, the second unnumbered, the third tagged: one more.
    Add({}, NumberedDisplay(1, NumberedLine("a&=b", "{1}{}{}{}") + NumberedLine("c&=\\{d\\}", "{0}{}{}{}") +
                                   NumberedLine("e&=f", "{2}{T}{}{}")));
    // A multline of three lines: one number, on its last line.
    Add({}, NumberedDisplay(5, NumberedLine("a+b", "{1}{}{}{}") + NumberedLine("c", "{1}{}{}{}") +
                                   NumberedLine("d", "{1}{}{}{}")));
    // Unnumbered forms and displays inside running text count nothing; two displays in one record count both.
    Add({}, NumberedDisplay(6, NumberedLine("x", "{1}{}{}{}")) + " and " +
                NumberedDisplay(10, NumberedLine("y", "{1}{}{}{}")));
    // The second display leaves its first group empty and still counts; the 2 in the sum below
    // needs both displays.
    Add({}, NumberedDisplay(4, NumberedLine("x", "{1}{}{}{}")) + NumberedDisplay(4, NumberedLine("y", "{}{}{}{}")));
    Add({}, "the paragraph whose displays are numbered next");
    // One term for each record with a display, in order: equation, align, multline, the unnumbered
    // forms and the pair, 5 in all.
    EXPECT_EQ(CountBeforeLast(), 1 + 1 + 1 + 0 + 2);
}

TEST_F(EquationNumbers, TheFirstParagraphCountsNone) {
    Add({}, NumberedDisplay(0, NumberedLine("x", "{1}{}{}{}")));
    // The only record is also the last, and its own numbered line is left out: the count stops
    // before the paragraph asked about.
    EXPECT_EQ(CountBeforeLast(), 0);
}

// The count kept for a record holds until an edit before it forgets it: then a record rewritten before it counts.
TEST_F(EquationNumbers, AKeptCountFollowsARecordBeforeItOnceAnEditThereForgetsIt) {
    Add({}, "First.");
    Add({}, NumberedDisplay(0, NumberedLine("x", "{1}{}{}{}")));
    Add({}, "the paragraph whose displays are numbered next");
    // This call is what makes a count to be kept; without it the second count would be fresh and
    // would prove nothing about forgetting.
    ASSERT_EQ(CountBeforeLast(), 1);

    // The display becomes an align of two numbered lines.
    const std::string record =
        TexRecord(" tag=\"Body Text\"",
                  NumberedDisplay(1, NumberedLine("a&=b", "{1}{}{}{}") + NumberedLine("c&=d", "{1}{}{}{}")));
    CByteBuffer buffer;
    buffer.Append(record.data(), static_cast<int>(record.size()));
    CRecordRef second;
    // The rewrite goes through a separate record reference on the editor's table, so m_handle
    // stays free for the paragraph calls around it.
    ASSERT_TRUE(second.Attach(m_content->GetEditorTable(Editor())));
    ASSERT_TRUE(second.MoveFirst() && second.MoveNext());
    ASSERT_TRUE(second.WriteFrom(buffer));

    // m_handle is already open here only because CountBeforeLast ran above.
    ASSERT_TRUE(m_content->Move(m_handle, CRecordTable::MOVE_FIRST));
    CParagraph* first = m_content->GetParagraph(m_handle, m_table.get());
    ASSERT_NE(first, nullptr);
    // The first paragraph lies before the rewritten record, so forgetting after it covers the last
    // record's count, which then goes from 1 to 2.
    m_content->ForgetEquationNumbersAfter(*first);
    m_content->ReleaseParagraph(m_handle);
    EXPECT_EQ(CountBeforeLast(), 2);
}

// List item labels of paragraphs in the article style: bullets by nesting depth, numbers by the items before.
class ListLabels : public StyledContentTest {
protected:
    void TearDown() override {
        if (m_handle)
            m_content->ReleaseHandle(m_handle);
        StyledContentTest::TearDown();
    }
    // The label at the level of the last record's paragraph.
    std::string LastLabel(int level) {
        if (!m_handle)
            m_handle = m_content->OpenCursor(Editor());
        // The cursor outlives the call, and its position may be on a record that is no longer the
        // last after further Add calls.
        EXPECT_TRUE(m_content->Move(m_handle, CRecordTable::MOVE_LAST));
        CParagraph* paragraph = m_content->GetParagraph(m_handle, m_table.get());
        EXPECT_NE(paragraph, nullptr);
        CCharString text;
        const bool has = paragraph && m_content->GetListLabelText(text, level, *paragraph);
        m_content->ReleaseParagraph(m_handle);
        // The text is copied into the returned string before the local buffer goes away.
        return has ? text.GetString() : "(none)";
    }
    void SetStyles(const char* tag, int property, int32_t value) {
        m_table->SetTagProperty(static_cast<uint16_t>(Tag(tag)), property, value, 0);
    }

    int m_handle = 0;
};

TEST_F(ListLabels, NestedBulletsTakeTheByteOfTheirDepth) {
    // The three bytes differ, so the three bullets below show that each level picks its own byte.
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
    // It belongs to the same list, so the walk back passes over it without ending, but it adds
    // nothing to the number.
    Add({"enumerate"}, "continued, no item");
    Add({"enumerate", "enumerate"}, "\\QIT{\\QLE\\QLD}nested");
    Add({"enumerate"}, "\\QIT{\\QLD}two");
    Add({"enumerate"}, "\\QIT{\\QLD}three");
    struct Case {
        int32_t style;
        const char* label;
    };
    for (const Case& c : {Case{0, "3."}, Case{1, "III."}, Case{4, "c."}, Case{5, "3"}, Case{13, "3"}}) {
        // Only the style changes between rounds and the records stay, so each label has to be made
        // from the current style: the same third item reads 3., III. or c.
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
        // The heading tags are in m_styles before the editor is attached with it, so the records
        // added later find their levels there.
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        m_table = m_content->GetEditorTable(Editor(0));
        // Jumps carry this title as the document name until a test gives the host a path.
        m_host.m_title = "Untitled1";
    }
    CParaCursor Cursor() { return CParaCursor(m_content.get(), Editor(0), &m_styles); }
    // Appends records after the first (empty) one; a tag makes a registered heading.
    void Append(const std::vector<std::pair<std::string, std::string>>& records) {
        CParaCursor cursor = Cursor();
        ASSERT_TRUE(cursor.MoveLast());
        for (const auto& [tag, body] : records) {
            CByteBuffer record = Bytes(TexRecord(tag.empty() ? "" : " tag=\"" + tag + "\"", body));
            // The cursor has to end up on the new record, or the next one would go in before it
            // and the headings would come out in reverse.
            ASSERT_TRUE(cursor.InsertRecordText(record, &m_styles, true));
        }
    }
    void AppendThreeHeadings() {
        // With the empty first record this gives six: empty, intro, Methods, text, Data, Aside.
        // The tests count their MoveNext calls by this order, and the outline holds Methods, Data
        // and Aside as entries 0, 1 and 2.
        Append({{"", "intro"}, {"section", "Methods"}, {"", "text"}, {"subsection", "Data"}, {"paragraph", "Aside"}});
    }
    CCharString RefText(const CParaCursor& cursor) {
        CCharString text;
        EXPECT_TRUE(cursor.GetRefText(text));
        return text;
    }
    // The defaulted comparison covers reference, text and level, so equal lists agree in all three
    // and in order.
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
    // Counts from index 0 up to the first read that fails, so the result is the length of the
    // unbroken run of stored records.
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
    // The first argument counts only entries whose level is within the second, and the result is
    // an index in the whole list. Aside has level 4, so place 2 does not exist at depth 3 but is
    // entry 2 at depth 4.
    EXPECT_EQ(outline.FindNth(0, 3), 0);
    EXPECT_EQ(outline.FindNth(1, 3), 1);
    EXPECT_EQ(outline.FindNth(2, 3), -1);
    EXPECT_EQ(outline.FindNth(2, 4), 2);
    EXPECT_STREQ(m_content->GetOutlineText(1, &m_styles).GetString(), "Data");
    // Aside is in the list, yet the style's depth of 3 hides it here, and it gives the same empty
    // text as an index out of range.
    EXPECT_STREQ(m_content->GetOutlineText(2, &m_styles).GetString(), "");
    EXPECT_STREQ(m_content->GetOutlineText(-1, &m_styles).GetString(), "");
    EXPECT_EQ(outline.GetEntry(3), nullptr);
    EXPECT_STREQ(outline.GetText(-1).GetString(), "");
    EXPECT_EQ(outline.GetLevel(3), 0);

    // The old content must be replaced, not added to, which is why the buffer does not start
    // empty.
    CByteBuffer list("left over");
    EXPECT_EQ(m_content->ListOutline(list, &m_styles), 2);
    // The length is given because the text holds null bytes: 8 + 2 + 5 + 2 = 17. The literals are
    // split so that a \0 followed by a digit is not read as one octal escape.
    EXPECT_EQ(Text(list), std::string("Methods\0"
                                      "1\0"
                                      "Data\0"
                                      "2\0",
                                      17));
}

TEST_F(OutlineRecordsTest, ACaretBeforeTheFirstHeadingHasOnlyHeadingsAfterIt) {
    AppendThreeHeadings();
    CParaCursor cursor = Cursor();
    // The caret stands on the empty record that was there before Append, ahead of all three
    // headings.
    ASSERT_TRUE(cursor.MoveFirst());
    CInputState input;
    ASSERT_TRUE(cursor.UpdateInputState(input));
    EXPECT_EQ(input.GetValue(5), -1);
    EXPECT_EQ(input.GetValue(6), 2 | 4);
}

TEST_F(OutlineRecordsTest, StoredHeadingsReadBackEqual) {
    AppendThreeHeadings();
    // Adding the headings marked the list as changed; writing it and reading it back each have to
    // leave it unchanged.
    EXPECT_TRUE(m_content->GetOutlineList().IsChanged());
    const std::vector<Entry> written = Entries();
    ASSERT_TRUE(m_content->WriteOutlineRecords());
    EXPECT_FALSE(m_content->GetOutlineList().IsChanged());
    ASSERT_EQ(StoredRecords(), 1);
    CByteBuffer record;
    ASSERT_TRUE(m_content->GetRecordStore()->ReadTyped(record, CRecordStore::TYPED_OUTLINE, 0));
    EXPECT_EQ(ReadLe32(record.GetData()), CDocContent::DOCUMENT_HEADER);
    // Offset 4 skips the header. The first entry is its reference, text and level, each ended by a
    // null byte, so 11 bytes follow the reference: 1 + 7 + 1 + 1 + 1.
    EXPECT_EQ(Text(record).substr(4, written[0].reference.size() + 11), written[0].reference + std::string("\0Methods\0"
                                                                                                           "1\0",
                                                                                                           11));

    ASSERT_TRUE(m_content->ReadOutlineRecords());
    // Reading has to replace the list in memory; adding to it would give six entries.
    EXPECT_EQ(Entries(), written);
    EXPECT_FALSE(m_content->GetOutlineList().IsChanged());
}

TEST_F(OutlineRecordsTest, ManyHeadingsSpanRecordsAndAShorterListLeavesNoneBehind) {
    std::vector<std::pair<std::string, std::string>> records;
    for (int i = 0; i < 400; ++i)
        records.emplace_back(i % 2 ? "subsection" : "section", "Heading " + std::to_string(i) + std::string(150, 'h'));
    // Each heading is about 160 characters long, so 400 of them pass 64,000 bytes and have to be
    // split over several records. The levels alternate, which would show entries shifted at a
    // record boundary.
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
    // Entry 1 was removed each time and the later ones moved up, so the first heading is the one
    // left.
    const std::vector<Entry> shorter = Entries();
    ASSERT_TRUE(m_content->WriteOutlineRecords());
    EXPECT_EQ(StoredRecords(), 1);
    ASSERT_TRUE(m_content->ReadOutlineRecords());
    EXPECT_EQ(Entries(), shorter);
}

TEST_F(OutlineRecordsTest, AFirstRecordWithAnotherHeaderIsNotRead) {
    AppendThreeHeadings();
    ASSERT_TRUE(m_content->WriteOutlineRecords());
    CByteBuffer record;
    ASSERT_TRUE(m_content->GetRecordStore()->ReadTyped(record, CRecordStore::TYPED_OUTLINE, 0));
    for (const int byte : {0, 2}) {
        // Each round starts from the good record again, so just one header byte differs. Bytes 0
        // and 2 lie in different halves of the 32-bit header, so both halves have to be compared.
        CByteBuffer changed = record;
        changed.GetData()[byte] ^= 1;
        ASSERT_TRUE(m_content->GetRecordStore()->WriteTyped(changed, CRecordStore::TYPED_OUTLINE, 0));
        // A foreign header is no failure: the read succeeds and leaves an empty list instead of
        // keeping the three headings.
        ASSERT_TRUE(m_content->ReadOutlineRecords());
        EXPECT_EQ(m_content->GetOutlineList().GetCount(), 0) << byte;
    }
}

TEST_F(OutlineRecordsTest, AChangedHeadingTakesItsNewText) {
    AppendThreeHeadings();
    CParaCursor cursor = Cursor();
    // Two steps lead from the empty record past intro to Methods, which is outline entry 0.
    ASSERT_TRUE(cursor.MoveFirst() && cursor.MoveNext() && cursor.MoveNext());
    CParagraph* paragraph = cursor.GetParagraph();
    ASSERT_NE(paragraph, nullptr);
    // Append left the list marked as changed, so the mark is cleared to show that the update sets
    // it again.
    m_content->GetOutlineList().ClearChanged();
    // The new text is put only into the loaded paragraph; the test does not write the record, so
    // the entry has to follow the paragraph.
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
    // Taken before the jump, because the cursor itself moves to the target.
    const CCharString from = RefText(cursor); // "text", under the first heading
    ASSERT_TRUE(cursor.GotoOutline(0, 1));    // the second heading
    CByteBuffer body;
    cursor.GetRecordText(body);
    EXPECT_EQ(Text(body), TexRecord(" tag=\"subsection\"", "Data"));
    ASSERT_EQ(m_host.m_jumps.size(), 1u);
    const CRecordingDocumentHost::Jump& jump = m_host.m_jumps[0];
    ASSERT_TRUE(jump.from.has_value());
    EXPECT_STREQ(jump.from->referenceText.GetString(), from.GetString());
    // The starting record is not a heading, so it is told with the nearest heading before it.
    EXPECT_STREQ(jump.from->headingText.GetString(), "Methods");
    EXPECT_STREQ(jump.to.referenceText.GetString(), RefText(cursor).GetString());
    EXPECT_STREQ(jump.to.headingText.GetString(), "Data");
    for (const CLinkTarget* record : {&*jump.from, &jump.to}) {
        EXPECT_STREQ(record->documentName.GetString(), "Untitled1");
        EXPECT_EQ(record->value, CDocContent::LOCATION_JUMP);
    }

    // A key's jump, from a place before any heading, tells only the new place when asked so.
    ASSERT_TRUE(m_content->GetKeyTable().Insert("sec:data", 1, *cursor.GetReference()));
    m_host.m_path = CPathName::FromNative("/home/user/paper.tex");
    ASSERT_TRUE(cursor.MoveFirst());
    ASSERT_TRUE(cursor.GotoKey("sec:data"));
    ASSERT_EQ(m_host.m_jumps.size(), 2u);
    // The old place is still told when no heading comes before it, just with an empty heading
    // text; only the false argument below leaves it out.
    ASSERT_TRUE(m_host.m_jumps[1].from.has_value());
    EXPECT_STREQ(m_host.m_jumps[1].from->headingText.GetString(), "");
    // Once the host has a path, it takes the place of the title as the document name.
    EXPECT_STREQ(m_host.m_jumps[1].to.documentName.GetString(), "/home/user/paper.tex");
    ASSERT_TRUE(cursor.MoveFirst());
    ASSERT_TRUE(cursor.GotoKey("sec:data", false));
    ASSERT_EQ(m_host.m_jumps.size(), 3u);
    EXPECT_FALSE(m_host.m_jumps[2].from.has_value());
    EXPECT_STREQ(m_host.m_jumps[2].to.headingText.GetString(), "Data");

    // A failed jump tells nothing.
    EXPECT_FALSE(cursor.GotoKey("sec:none"));
    // The third heading is below the depth of 3, so only places 0 and 1 can be reached.
    EXPECT_FALSE(cursor.GotoOutline(0, 2));
    EXPECT_EQ(m_host.m_jumps.size(), 3u);
}

} // namespace
