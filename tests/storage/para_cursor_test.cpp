/*
 * Drives a paragraph cursor over tables of raw records and checks what it reads, loads, inserts,
 * deletes, finds and restores. Fill sets up the table of editor 0. A cursor then walks it and
 * turns a record into a paragraph object on request. From then on a modified object, not its
 * record, supplies the text until it is written back. Heading entries, keys and undo steps live in
 * the content that the cursors share, so tests change them through one cursor or paragraph and
 * look at them through another. Scratch editors get their own table, which stays out of keys and
 * notices.
 */
#include "doc_content_fixture.h"

#include "document/objects/input_state.h"
#include "document/objects/style_properties.h"
#include "document/objects/tag_handle.h"
#include "storage/para_cursor.h"
#include "storage/para_record.h"
#include "storage/paragraph_change_list.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ParaCursorTest : public DocContentTest {
protected:
    void SetUp() override {
        DocContentTest::SetUp();
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        m_table = m_content->GetEditorTable(Editor(0));
    }
    CParaCursor Cursor() { return CParaCursor(m_content.get(), Editor(0), &m_styles); }
    // Replaces the table's records with these.
    void Fill(const std::vector<std::string>& records) {
        // The table of a newly attached editor is not empty, so without this the given records
        // would not start at place 1.
        ASSERT_TRUE(m_table->Clear());
        std::string key;
        for (const std::string& record : records)
            ASSERT_TRUE(m_table->AppendRecord(Bytes(record), key));
    }
    // The cast holds only while the content's paragraph constructor makes CFixedParagraph objects
    // or objects derived from it.
    static std::string Body(CParagraph* paragraph) { return static_cast<CFixedParagraph*>(paragraph)->m_body; }
    // A null tag gives an empty string, so a missing tag shows up as a failed comparison and not
    // as a crash.
    static std::string TagName(const CTagHandle* tag) {
        CCharString name;
        if (tag)
            tag->GetName(name, false);
        return name.GetString();
    }
    // The place of the cursor's record found by walking from the first record.
    int WalkedOrdinal(const CParaCursor& cursor) {
        // Finds the ordinal without GetOrdinal, so that the two can be compared. Two cursors stand
        // on the same record when each is at or before the other. Places count from 1, and 0 means
        // the walk never met the cursor's record.
        CParaCursor walker = Cursor();
        int ordinal = 1;
        for (bool more = walker.MoveFirst(); more; more = walker.MoveNext(), ++ordinal) {
            if (walker.IsAtOrBefore(cursor) && !walker.IsAfter(cursor) && cursor.IsAtOrBefore(walker))
                return ordinal;
        }
        return 0;
    }

    CRecordTable* m_table = nullptr;
};

TEST_F(ParaCursorTest, WithoutATableEveryRequestFails) {
    // Editor 3 was never attached, so the cursor has no table. Its requests have to fail quietly,
    // and a copy of it is just as empty.
    CParaCursor cursor(m_content.get(), Editor(3), &m_styles);
    EXPECT_EQ(cursor.GetHandle(), 0);
    EXPECT_FALSE(cursor.IsValid());
    EXPECT_FALSE(cursor.MoveFirst());
    EXPECT_EQ(cursor.GetParagraph(), nullptr);
    CByteBuffer buffer;
    EXPECT_EQ(cursor.GetRecordText(buffer), 0u);
    EXPECT_FALSE(cursor.InsertParagraphRecord(CParaRecord::KIND_TEX, &m_styles));
    int ordinal = 0;
    int count = 0;
    EXPECT_FALSE(cursor.GetOrdinal(ordinal, count));
    EXPECT_FALSE(cursor.BeginUndoStep(nullptr, nullptr, nullptr));
    CParaCursor copy = cursor;
    EXPECT_EQ(copy.GetHandle(), 0);
}

TEST_F(ParaCursorTest, LoadsParagraphsFromTheirRecords) {
    // The three digits tell where the body starts, counted from the first digit. In "007<p >plain"
    // the digits and "<p >" take 3 + 4 = 7 bytes, so the body is "plain". With type="texpara" the
    // header is 3 + 19 = 22 bytes.
    Fill({TexRecord(" tag=\"Theorem\" et=\"itemize\" et=\"enumerate\"", "Body \\alpha"), "007<p >plain",
          "022<p type=\"texpara\" >untagged"});
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst());
    // Moving only places the cursor. The object is made by the first GetParagraph.
    EXPECT_FALSE(cursor.IsLoaded());
    CParagraph* paragraph = cursor.GetParagraph();
    ASSERT_NE(paragraph, nullptr);
    EXPECT_TRUE(cursor.IsLoaded());
    EXPECT_EQ(Body(paragraph), "Body \\alpha");
    EXPECT_EQ(TagName(paragraph->GetTag()), "Theorem");
    ASSERT_EQ(paragraph->GetEnvironmentTagCount(), 2);
    EXPECT_EQ(TagName(paragraph->GetEnvironmentTag(0)), "itemize");
    EXPECT_EQ(TagName(paragraph->GetEnvironmentTag(1)), "enumerate");
    EXPECT_EQ(paragraph->GetOwner(), m_content.get());
    // The paragraph's id is its record number, which ties a loaded object to its record.
    EXPECT_EQ(paragraph->GetId(), cursor.GetReference()->GetRecordNumber());
    // Loaded once: the second request gives the same object with one more use.
    EXPECT_EQ(cursor.GetParagraph(), paragraph);
    EXPECT_EQ(m_content->GetParagraphCache().GetPinCount(*cursor.GetReference()), 2);
    // GetParagraph adds one use per call and ReleaseParagraph takes one back, so two requests and
    // one release leave a count of 1 and the paragraph stays loaded.
    EXPECT_TRUE(cursor.ReleaseParagraph());
    EXPECT_EQ(m_content->GetParagraphCache().GetPinCount(*cursor.GetReference()), 1);
    // Loading must not leave an operation open, as a key notice is answered differently while an
    // insert is under way.
    EXPECT_EQ(m_content->GetCurrentOperation(), 0);

    // A record of kind 0 is no paragraph; one without a tag gets the default tag.
    ASSERT_TRUE(cursor.MoveNext());
    EXPECT_EQ(cursor.GetParagraph(), nullptr);
    ASSERT_TRUE(cursor.MoveNext());
    CParagraph* untagged = cursor.GetParagraph();
    ASSERT_NE(untagged, nullptr);
    EXPECT_EQ(TagName(untagged->GetTag()), "Body Text");

    // Standing on a loaded paragraph's record.
    CParaCursor other = Cursor();
    ASSERT_TRUE(other.SetToParagraph(paragraph));
    EXPECT_TRUE(other.IsAtOrBefore(cursor));
    EXPECT_FALSE(other.IsAfter(cursor));
    EXPECT_TRUE(cursor.IsAfter(other));
    // This object was not loaded from any record here, so there is no place for the cursor to go
    // to and the request fails.
    CFixedParagraph stranger(99, "");
    EXPECT_FALSE(other.SetToParagraph(&stranger));
}

TEST_F(ParaCursorTest, RecordTextOfAModifiedParagraph) {
    Fill({TexRecord(" tag=\"A\"", "old")});
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst());
    auto* paragraph = static_cast<CFixedParagraph*>(cursor.GetParagraph());
    ASSERT_NE(paragraph, nullptr);
    CByteBuffer text;
    EXPECT_EQ(cursor.GetRecordText(text), TexRecord(" tag=\"A\"", "old").size());
    EXPECT_EQ(Text(text), TexRecord(" tag=\"A\"", "old"));
    paragraph->m_body = "new text";
    paragraph->SetTag(CTagHandle("Bee", &m_styles));
    // The body was assigned directly to the field, so the cache is told by hand that the object
    // now differs from its record.
    m_content->GetParagraphCache().MarkModified(*cursor.GetReference());
    const std::string expected = TexRecord(" tag=\"Bee\"", "new text");
    EXPECT_EQ(cursor.GetRecordText(text), expected.size());
    EXPECT_EQ(Text(text), expected);
    // "new text" is 8 characters long, and what comes before it is the header. The header is built
    // from the object as well, so it already names the tag Bee.
    const size_t header = expected.size() - 8;
    EXPECT_EQ(cursor.GetRecordHeader(text), header);
    EXPECT_EQ(Text(text), expected.substr(0, header));
    // The record itself changes only when the paragraph is written back.
    CRecordRef record = *cursor.GetReference();
    // A CRecordRef reads the stored bytes and takes no notice of the loaded object, which shows
    // the old text until WriteParagraphRecord has run.
    record.ReadInto(text);
    EXPECT_EQ(Text(text), TexRecord(" tag=\"A\"", "old"));
    ASSERT_TRUE(m_content->WriteParagraphRecord(*paragraph));
    record.ReadInto(text);
    EXPECT_EQ(Text(text), expected);
    EXPECT_FALSE(paragraph->IsModified());
}

TEST_F(ParaCursorTest, InsertedRecordsTakeTheEditorsTags) {
    Fill({"007<p >first"});
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst());
    const std::string item = TexRecord(" tag=\"Item\" et=\"itemize\"", "body");
    CByteBuffer record = Bytes(item);
    // The record goes in after the cursor's place and the cursor moves onto it, which is why the
    // text read next is the new record's.
    ASSERT_TRUE(cursor.InsertRecordText(record, &m_styles));
    CByteBuffer text;
    cursor.GetRecordText(text);
    EXPECT_EQ(Text(text), item);
    // An editor that takes no environments gets the body under its default tag.
    ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, 0x10));
    CParaCursor scratch(m_content.get(), Editor(1), &m_styles);
    ASSERT_TRUE(scratch.MoveFirst());
    // Filled anew so that the second insert does not depend on what the first one left in the
    // buffer.
    record = Bytes(item);
    ASSERT_TRUE(scratch.InsertRecordText(record, &m_styles));
    scratch.GetRecordText(text);
    EXPECT_EQ(Text(text), kEmptyBodyTextOf("body"));
    // A header-only record after the cursor.
    ASSERT_TRUE(cursor.InsertParagraphRecord(CParaRecord::KIND_TEX, &m_styles));
    cursor.GetRecordText(text);
    EXPECT_EQ(Text(text), kEmptyBodyTextOf(""));
    // The three are "first", the item and the header-only record. The insert through editor 1 went
    // into that editor's own table.
    EXPECT_EQ(Records(m_table).size(), 3u);
}

TEST_F(ParaCursorTest, DeletingParagraphs) {
    Fill({"022<p type=\"texpara\" >a", "022<p type=\"texpara\" >b", "022<p type=\"texpara\" >c",
          "022<p type=\"texpara\" >d"});
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst());
    CFixedParagraph stranger(99, "");
    // The result tells how far a deletion went: 0 when the paragraph is not one of the table's, 1
    // when the record is gone but the object had to stay, 2 when both are gone.
    EXPECT_EQ(cursor.DeleteParagraph(&stranger), 0);
    CParagraph* held = cursor.GetParagraph();
    // The hold stands for something that still refers to the paragraph. It keeps the object alive,
    // detached, after its record has been deleted.
    held->Hold();
    EXPECT_EQ(cursor.DeleteParagraph(held), 1);
    EXPECT_TRUE(held->IsDetached());
    EXPECT_EQ(m_content->GetParagraphCache().GetCount(), 1); // still loaded: something refers into it
    held->Release();
    // A cursor whose record was deleted still knows its place: the next step leads to "b", the
    // record that followed.
    ASSERT_TRUE(cursor.MoveNext());
    CParagraph* free = cursor.GetParagraph();
    EXPECT_EQ(Body(free), "b");
    // Nothing holds this paragraph, so it goes together with its record, and the pointer is not
    // used after this call.
    EXPECT_EQ(cursor.DeleteParagraph(free), 2);
    EXPECT_FALSE(cursor.IsLoaded());
    ASSERT_TRUE(cursor.MoveNext());
    // With true the cursor goes on to the record after the deleted one: "c" is removed and the
    // cursor stands on "d".
    EXPECT_TRUE(cursor.DeleteAndMove(true));
    EXPECT_EQ(Body(cursor.GetParagraph()), "d");
    EXPECT_EQ(Records(m_table), std::vector<std::string>{"022<p type=\"texpara\" >d"});
}

TEST_F(ParaCursorTest, OrdinalsAgreeWithAWalkAfterInsertsAndDeletes) {
    std::vector<std::string> records;
    for (int i = 0; i < 40; ++i)
        records.push_back("007<p >" + std::to_string(i));
    Fill(records);
    CParaCursor cursor = Cursor();
    // Two cursors are used so that the table changes behind the back of the one whose ordinal is
    // checked.
    CParaCursor editor = Cursor();
    int ordinal = 0;
    int count = 0;
    // With false as the first argument MoveBy goes to a place counted from 1 at the start of the
    // table. With true it moves relative to where the cursor stands.
    ASSERT_TRUE(cursor.MoveBy(false, 1, true));
    ASSERT_TRUE(cursor.GetOrdinal(ordinal, count));
    EXPECT_EQ(ordinal, 1);
    EXPECT_EQ(count, 40);
    // A fixed seed makes each run the same, so a failing round can be repeated. The unsigned
    // product wraps around by definition, and the shifts below take higher bits because the lowest
    // bits of such a generator repeat quickly.
    unsigned seed = 7;
    for (int round = 0; round < 200; ++round) {
        seed = seed * 1103515245 + 12345;
        // Places run from 1 to 30, below the 40 records at the start. About one round in three
        // deletes and the others insert, so the table grows on the whole and the places stay
        // within it.
        const int place = static_cast<int>((seed >> 8) % 30) + 1;
        ASSERT_TRUE(editor.MoveBy(false, place, true));
        if ((seed >> 20) % 3 == 0)
            ASSERT_TRUE(editor.DeleteAndMove(true));
        else
            ASSERT_TRUE(editor.InsertParagraphRecord(CParaRecord::KIND_PLAIN, nullptr));
        // Steps of -3 to 3 keep the cursor near its last place, so its ordinal has to follow both
        // its own move and the change made before it in the table.
        ASSERT_TRUE(cursor.MoveBy(true, static_cast<int>((seed >> 12) % 7) - 3, (seed >> 4) % 2 == 0));
        ASSERT_TRUE(cursor.GetOrdinal(ordinal, count)) << round;
        ASSERT_EQ(ordinal, WalkedOrdinal(cursor)) << round;
        ASSERT_EQ(count, static_cast<int>(Records(m_table).size()));
    }
}

TEST_F(ParaCursorTest, GoesToKeysReferencesAndHeadings) {
    Fill({"007<p >0", "007<p >1", "007<p >2", "007<p >3"});
    CParaCursor cursor = Cursor();
    CRecordRef third;
    third.Attach(m_table);
    ASSERT_TRUE(third.MoveFirst() && third.MoveNext() && third.MoveNext());
    ASSERT_TRUE(m_content->GetKeyTable().Insert("eq:one", 1, third));
    // A key of the same text and kind is refused while it is in the table, even for the record it
    // already belongs to.
    EXPECT_FALSE(m_content->GetKeyTable().Insert("eq:one", 1, third));
    ASSERT_TRUE(cursor.GotoKey("eq:one"));
    CByteBuffer text;
    cursor.GetRecordText(text);
    EXPECT_EQ(Text(text), "007<p >2");
    EXPECT_FALSE(cursor.GotoKey("eq:two"));

    CCharString reference;
    ASSERT_TRUE(cursor.GetRefText(reference));
    CParaCursor other = Cursor();
    // The text form of a reference is enough to find the record again: a fresh cursor set from it
    // lands on the record the text was taken from.
    ASSERT_TRUE(other.SetFromRefText(reference.GetString()));
    other.GetRecordText(text);
    EXPECT_EQ(Text(text), "007<p >2");

    // Headings: levels 1, 2 and 4 at records 1, 2 and 4; with the depth 3 the third is not counted.
    const int levels[] = {1, 2, 0, 4};
    CRecordRef walker;
    walker.Attach(m_table);
    bool more = walker.MoveFirst();
    for (int level : levels) {
        ASSERT_TRUE(more);
        // Level 0 marks a record that gets no entry. The walker still has to step past it, so that
        // level 4 falls on the fourth record.
        if (level) {
            auto entry = std::make_unique<COutlineEntry>();
            entry->reference = walker;
            entry->level = level;
            ASSERT_TRUE(m_content->GetOutlineList().Add(std::move(entry)));
        }
        more = walker.MoveNext();
    }
    // The first argument picks the way of counting. With 0 the second is a heading's number from
    // 0. With 1 the target is the heading after that number, so -1 leads to the first and 0 to the
    // second.
    EXPECT_FALSE(cursor.GotoOutline(0, 2)); // the third heading within the depth does not exist
    ASSERT_TRUE(cursor.GotoOutline(1, -1)); // the first
    cursor.GetRecordText(text);
    EXPECT_EQ(Text(text), "007<p >0");
    ASSERT_TRUE(cursor.GotoOutline(1, 0)); // the next after the first
    cursor.GetRecordText(text);
    EXPECT_EQ(Text(text), "007<p >1");
    EXPECT_FALSE(cursor.GotoOutline(2, 0));
    m_content->GetOutlineList().Clear();
    EXPECT_FALSE(cursor.GotoOutline(1, -1));
}

// Undo keeps the records a step removes and gives them back byte for byte.
TEST_F(ParaCursorTest, UndoStepsGiveRecordsBack) {
    // The body mixes bytes that a text-based copy could damage: 0xFF, a control character, a
    // semicolon, a backslash with a brace, and a zero byte. The "z" behind the zero would be lost
    // if the record were cut there. The zero is added as a character because it would end a
    // literal.
    const std::string odd = std::string("022<p type=\"texpara\" >\xFF\x01 ; \\{") + '\0' + "z";
    Fill({"007<p >a", "022<p type=\"texpara\" >b", odd, "007<p >d", "007<p >e"});
    const std::vector<std::string> before = Records(m_table);
    CParaCursor anchor = Cursor();
    ASSERT_TRUE(anchor.MoveFirst());
    CParaCursor first = anchor;
    ASSERT_TRUE(first.MoveNext());
    CParagraph* loaded = first.GetParagraph();
    ASSERT_NE(loaded, nullptr);
    // The range takes in both ends. From "b" two steps lead to "d", so "b", the odd record and "d"
    // leave the table while "a" and "e" stay.
    CParaCursor last = first;
    ASSERT_TRUE(last.MoveNext() && last.MoveNext());

    CParagraphChangeList changes;
    ASSERT_TRUE(anchor.BeginUndoStep(nullptr, &first, &last, &changes));
    EXPECT_TRUE(anchor.HasUndoStep());
    // The object outlives the removal of its record and is only marked as detached, so the change
    // list can still point to it.
    EXPECT_TRUE(loaded->IsDetached());
    // The loaded paragraph is noted as removed, and only it.
    ASSERT_NE(changes.GetHead(), nullptr);
    EXPECT_EQ(changes.GetHead()->paragraph, loaded);
    EXPECT_EQ(changes.GetHead()->kind, CParagraphChange::KIND_REMOVED);
    EXPECT_EQ(changes.GetHead()->next, nullptr);
    EXPECT_EQ(Records(m_table), (std::vector<std::string>{"007<p >a", "007<p >e"}));
    // The removed records wait in a companion table named after the main one. It exists while the
    // step does.
    EXPECT_NE(m_content->GetRecordStore()->FindTable("MAIN_undo"), 0);

    // An edit meanwhile, then the step's records come back after the anchor.
    ASSERT_TRUE(anchor.InsertParagraphRecord(CParaRecord::KIND_PLAIN, nullptr));
    // With false the cursor goes back after deleting, from the inserted record to "a". That
    // matters here, because the restored records are placed after the cursor.
    ASSERT_TRUE(anchor.DeleteAndMove(false));
    ASSERT_TRUE(anchor.RestoreUndoStep());
    EXPECT_EQ(Records(m_table), before);

    // A held step stays when the next one begins; a discarded one takes the companion with it.
    ASSERT_TRUE(anchor.HoldUndoStep(true));
    // Discarding does not override a hold. It fails and leaves the step in place until the hold is
    // taken off.
    EXPECT_FALSE(anchor.DiscardUndoStep());
    ASSERT_TRUE(anchor.HoldUndoStep(false));
    EXPECT_TRUE(anchor.DiscardUndoStep());
    EXPECT_FALSE(anchor.HasUndoStep());
    EXPECT_EQ(m_content->GetRecordStore()->FindTable("MAIN_undo"), 0);
    // The step has been discarded, so there is nothing left to bring back.
    EXPECT_FALSE(anchor.RestoreUndoStep());

    // Dropping the undo steps frees even a held one, with its companion.
    ASSERT_TRUE(anchor.BeginUndoStep(nullptr, &first, &first));
    ASSERT_TRUE(anchor.HoldUndoStep(true));
    m_content->DropUndoSteps(nullptr, true);
    EXPECT_FALSE(anchor.HasUndoStep());
    EXPECT_EQ(m_content->GetRecordStore()->FindTable("MAIN_undo"), 0);
}

TEST_F(ParaCursorTest, PlainTextOfARecordIsItsBody) {
    Fill({TexRecord("", "Results \\& more"), TexRecord("", ""), TexRecord("", std::string(300, 'x'))});
    CRecordRef walker;
    walker.Attach(m_table);
    ASSERT_TRUE(walker.MoveFirst());
    CCharString text;
    // With false the escape \& is read as a plain &, giving 7 + 1 + 1 + 1 + 4 = 14 characters.
    // With true the source stays as written, one character longer for the backslash.
    EXPECT_EQ(m_content->GetPlainText(walker, text, false), 14);
    EXPECT_STREQ(text.GetString(), "Results & more");
    EXPECT_EQ(m_content->GetPlainText(walker, text, true), 15);
    EXPECT_STREQ(text.GetString(), "Results \\& more");
    ASSERT_TRUE(walker.MoveNext());
    EXPECT_EQ(m_content->GetPlainText(walker, text, false), 0);
    ASSERT_TRUE(walker.MoveNext());
    // The body is cut at the limit, and the count returned is that of the cut text, not of the 300
    // characters stored.
    EXPECT_EQ(m_content->GetPlainText(walker, text, false), CDocContent::MAX_PLAIN_TEXT);
    // A modified loaded paragraph is read as it stands.
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst());
    auto* paragraph = static_cast<CFixedParagraph*>(cursor.GetParagraph());
    ASSERT_NE(paragraph, nullptr);
    paragraph->m_body = "changed";
    m_content->GetParagraphCache().MarkModified(*cursor.GetReference());
    // The walker and the cursor are separate references to the same record. The changed body is
    // found all the same, because the loaded paragraph is looked up by its record.
    ASSERT_TRUE(walker.MoveFirst());
    m_content->GetPlainText(walker, text, true);
    EXPECT_STREQ(text.GetString(), "changed");
}

TEST_F(ParaCursorTest, HeadingsAndKeysGoIntoAnUndoStepAndComeBack) {
    const uint16_t section = m_styles.FindOrAddTag("section");
    m_styles.SetTagProperty(section, PROP_KIND, 4, 0);
    m_styles.SetTagProperty(section, CDocContent::PROP_HEADING_LEVEL, 1, 0);
    Fill({TexRecord("", "first")});
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst());
    const COutlineList& outline = m_content->GetOutlineList();
    // Only a registered insert of a heading gets an entry.
    CByteBuffer record = Bytes(TexRecord(" tag=\"section\"", "Unregistered"));
    // The third argument is left out here, so the insert is not registered, and even a heading tag
    // makes no entry.
    ASSERT_TRUE(cursor.InsertRecordText(record, &m_styles));
    record = Bytes(TexRecord("", "Plain"));
    ASSERT_TRUE(cursor.InsertRecordText(record, &m_styles, true));
    EXPECT_EQ(outline.GetCount(), 0);
    record = Bytes(TexRecord(" tag=\"section\"", "Results"));
    ASSERT_TRUE(cursor.InsertRecordText(record, &m_styles, true));
    ASSERT_EQ(outline.GetCount(), 1);
    EXPECT_STREQ(outline.GetEntry(0)->text.GetString(), "Results");
    EXPECT_EQ(outline.GetEntry(0)->level, 1);
    // A copy that stays on the heading while the cursor goes on to insert the next record.
    const CParaCursor heading = cursor;
    ASSERT_TRUE(m_content->GetKeyTable().Insert("sec:results", 1, *heading.GetReference()));
    ASSERT_TRUE(m_content->GetKeyTable().Insert("eq:one", 2, *heading.GetReference()));
    record = Bytes(TexRecord("", "after"));
    ASSERT_TRUE(cursor.InsertRecordText(record, &m_styles, true));

    // The entry of the heading at or before a record, and the record's reference text.
    CCharString text;
    CByteBuffer reference;
    // The cursor stands on "after", which is no heading. With true the search goes back to
    // "Results" above it. With false only the record itself counts, so the text is empty.
    ASSERT_TRUE(cursor.GetOutlineEntryText(&m_styles, text, reference, true));
    EXPECT_STREQ(text.GetString(), "Results");
    CCharString expected;
    ASSERT_TRUE(cursor.GetRefText(expected));
    // The reference comes back as text closed by a zero byte, so the buffer can be compared as a C
    // string.
    EXPECT_STREQ(reinterpret_cast<const char*>(reference.GetData()), expected.GetString());
    ASSERT_TRUE(cursor.GetOutlineEntryText(&m_styles, text, reference, false));
    EXPECT_TRUE(text.IsEmpty());

    // The heading's record goes into an undo step with its keys and entry.
    CParaCursor anchor = Cursor();
    ASSERT_TRUE(anchor.MoveFirst());
    // The same cursor as first and last makes a range of one record. Its entry and both keys have
    // to go with it, or they would point to a record no longer in the table.
    ASSERT_TRUE(anchor.BeginUndoStep(nullptr, &heading, &heading));
    EXPECT_EQ(outline.GetCount(), 0);
    EXPECT_EQ(m_content->GetKeyTable().Find("sec:results", 1), nullptr);
    EXPECT_EQ(m_content->GetKeyTable().Find("eq:one", 2), nullptr);
    // A key taken by another record meanwhile stays with it.
    ASSERT_TRUE(m_content->GetKeyTable().Insert("eq:one", 2, *anchor.GetReference()));
    // From "first" two steps lead past "Unregistered" to "Plain", the record that stood before the
    // heading, so the restored record returns to its old place.
    ASSERT_TRUE(anchor.MoveNext() && anchor.MoveNext());
    ASSERT_TRUE(anchor.RestoreUndoStep());
    CByteBuffer restored;
    // Restoring also moves the cursor onto the record brought back. The entry and the key are then
    // compared with that place.
    anchor.GetRecordText(restored);
    EXPECT_EQ(Text(restored), TexRecord(" tag=\"section\"", "Results"));
    ASSERT_EQ(outline.GetCount(), 1);
    EXPECT_EQ(outline.GetEntry(0)->reference.Compare(*anchor.GetReference()), CRecordTable::ORDER_SAME);
    const CRecordRef* key = m_content->GetKeyTable().Find("sec:results", 1);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Compare(*anchor.GetReference()), CRecordTable::ORDER_SAME);
    CRecordRef first;
    first.Attach(m_table);
    ASSERT_TRUE(first.MoveFirst());
    EXPECT_EQ(m_content->GetKeyTable().Find("eq:one", 2)->Compare(first), CRecordTable::ORDER_SAME);
}

TEST_F(ParaCursorTest, KeysReportedByObjectsAreKeptForTheirRecords) {
    Fill({TexRecord("", "a"), TexRecord("", "b")});
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveLast());
    CParagraph* paragraph = cursor.GetParagraph();
    ASSERT_NE(paragraph, nullptr);
    // Sends a key notice as an object inside the paragraph would. An answer of 2 means the key was
    // entered, 1 that it was refused because it is empty or in use. For a change the new key comes
    // first and the old one second.
    const auto notify = [paragraph](int event, const char* key, const char* old = "") {
        return paragraph->NotifyOwner(NOTICE_CHANNEL_KEYS, event, COwnerNotice(CCharString(key), CCharString(old)));
    };
    CKeyTable& keys = m_content->GetKeyTable();
    const int kind = COwnerNotice::TYPE_TEXT;
    EXPECT_EQ(notify(NOTICE_ADDED, "eq:a"), 2);
    EXPECT_EQ(notify(NOTICE_ADDED, "eq:a"), 1); // in use
    EXPECT_EQ(notify(NOTICE_ADDED, ""), 1);
    CParaCursor found = Cursor();
    ASSERT_TRUE(found.GotoKey("eq:a"));
    EXPECT_TRUE(found.IsAtOrBefore(cursor) && cursor.IsAtOrBefore(found));
    // A key read with a paragraph counts only while records are inserted.
    EXPECT_EQ(notify(NOTICE_READ, "eq:read"), 0);
    EXPECT_EQ(keys.Find("eq:read", kind), nullptr);
    ASSERT_TRUE(m_content->BeginOperation(CDocContent::OP_INSERT));
    EXPECT_EQ(notify(NOTICE_READ, "eq:read"), 2);
    // The operation is ended before the later notices, since a read key would go on being entered
    // while it is open.
    ASSERT_TRUE(m_content->EndOperation(CDocContent::OP_INSERT));
    // Renaming onto a key in use drops the old text and keeps the key there.
    EXPECT_EQ(notify(NOTICE_CHANGED, "eq:b", "eq:a"), 0);
    EXPECT_NE(keys.Find("eq:b", kind), nullptr);
    EXPECT_EQ(keys.Find("eq:a", kind), nullptr);
    // "eq:read" has been in the table since the insert above, so this rename meets a key in use.
    // "eq:b" disappears and "eq:read" stays where it was.
    notify(NOTICE_CHANGED, "eq:read", "eq:b");
    EXPECT_EQ(keys.Find("eq:b", kind), nullptr);
    EXPECT_NE(keys.Find("eq:read", kind), nullptr);
    EXPECT_EQ(notify(NOTICE_REMOVED, "eq:read"), 0);
    EXPECT_EQ(keys.Find("eq:read", kind), nullptr);

    // A paragraph of a scratch table reports nothing.
    ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, CDocContent::EDITOR_SCRATCH));
    CParaCursor scratch(m_content.get(), Editor(1), &m_styles);
    ASSERT_TRUE(scratch.MoveFirst());
    CParagraph* other = scratch.GetParagraph();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->NotifyOwner(NOTICE_CHANNEL_KEYS, NOTICE_ADDED, COwnerNotice(CCharString("eq:c"))), 0);
    EXPECT_EQ(keys.Find("eq:c", kind), nullptr);
}

TEST_F(ParaCursorTest, TagChangesKeepTheHeadingEntries) {
    const uint16_t section = m_styles.FindOrAddTag("section");
    const uint16_t subsection = m_styles.FindOrAddTag("subsection");
    for (const uint16_t tag : {section, subsection}) {
        m_styles.SetTagProperty(tag, PROP_KIND, 4, 0);
        m_styles.SetTagProperty(tag, CDocContent::PROP_HEADING_LEVEL, tag == section ? 1 : 2, 0);
    }
    Fill({TexRecord("", "Intro"), TexRecord("", "Methods")});
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveLast());
    CParagraph* paragraph = cursor.GetParagraph();
    ASSERT_NE(paragraph, nullptr);
    const COutlineList& outline = m_content->GetOutlineList();
    // No record is inserted or written here. The change of tag on the loaded paragraph alone
    // brings the entry into the list, with the paragraph's body as its text.
    ASSERT_TRUE(paragraph->SetTag(CTagHandle("section", &m_styles)));
    ASSERT_EQ(outline.GetCount(), 1);
    EXPECT_STREQ(outline.GetEntry(0)->text.GetString(), "Methods");
    EXPECT_EQ(outline.GetEntry(0)->level, 1);
    EXPECT_EQ(outline.GetEntry(0)->reference.Compare(*cursor.GetReference()), CRecordTable::ORDER_SAME);
    // The entry changes its level in place. A second one for the same record would make the count
    // 2.
    ASSERT_TRUE(paragraph->SetTag(CTagHandle("subsection", &m_styles)));
    ASSERT_EQ(outline.GetCount(), 1);
    EXPECT_EQ(outline.GetEntry(0)->level, 2);
    // This tag has no heading level, so the entry has to go.
    ASSERT_TRUE(paragraph->SetTag(CTagHandle("Body Text", &m_styles)));
    EXPECT_EQ(outline.GetCount(), 0);
}

// A step record that only tells its kind, so the test can recognise it again: the 7 comes back as
// input value 1 while the step is pending.
class CKindRecord : public CUndoStepRecord {
public:
    int32_t GetKind() const override { return 7; }
};

TEST_F(ParaCursorTest, InputStateTellsThePendingUndoAndTheNeighbouringHeadings) {
    Fill({"007<p >0", "007<p >h1", "007<p >h2", "007<p >3", "007<p >h3"});
    CRecordRef walker;
    walker.Attach(m_table);
    int place = 0;
    for (bool more = walker.MoveFirst(); more; more = walker.MoveNext(), ++place) {
        // This place counts from 0, while the place in the cases below counts from 1. The headings
        // are therefore at places 2, 3 and 5 there.
        if (place == 1 || place == 2 || place == 4) {
            auto entry = std::make_unique<COutlineEntry>();
            entry->reference = walker;
            entry->level = 1;
            ASSERT_TRUE(m_content->GetOutlineList().Add(std::move(entry)));
        }
    }
    struct Case {
        int place; // from 1
        int32_t value5;
        int32_t value6;
    };
    // Before the first heading; on the first; between the second and the third; on the last.
    const Case cases[] = {{1, -1, 6}, {2, 0, 6}, {4, 1, 7}, {5, 2, 5}};
    // Value 5 is the index of the heading at or before the cursor, or -1. In value 6 these cases
    // show 1 when an earlier heading exists, 2 when a later one does, and 4 while the list has
    // headings. At place 4 the index is 1 with neighbours on both sides, so 1 + 2 + 4 = 7. On the
    // last heading it is 1 + 4 = 5.
    for (const Case& c : cases) {
        CParaCursor cursor = Cursor();
        ASSERT_TRUE(cursor.MoveBy(false, c.place, true));
        CInputState input;
        ASSERT_TRUE(cursor.UpdateInputState(input));
        EXPECT_EQ(input.GetValue(1), 0);
        EXPECT_EQ(input.GetValue(5), c.value5) << c.place;
        EXPECT_EQ(input.GetValue(6), c.value6) << c.place;
    }
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst());
    // Without a first and last record the step removes nothing and only carries the given step
    // record, which it takes over.
    ASSERT_TRUE(cursor.BeginUndoStep(std::make_unique<CKindRecord>(), nullptr, nullptr));
    m_content->GetOutlineList().Clear();
    CInputState input;
    ASSERT_TRUE(cursor.UpdateInputState(input));
    EXPECT_EQ(input.GetValue(1), 7);
    EXPECT_EQ(input.GetValue(5), -1);
    EXPECT_EQ(input.GetValue(6), 0);
    EXPECT_EQ(cursor.GetUndoRecord()->GetKind(), 7);
}

// A paragraph that answers every notice with its flags and keeps the codes it was told.
class CNoticeParagraph : public CFixedParagraph {
public:
    using CFixedParagraph::CFixedParagraph;
    // Overwrites the caller's value with this paragraph's flags, so joining the flags of several
    // paragraphs is left to the caller.
    bool NotifyContent(const void*, int code, int& changed, const void*) override {
        m_codes.push_back(code);
        changed = m_flags;
        return true;
    }

    std::vector<int> m_codes;
    int m_flags = 0;
};

TEST_F(ParaCursorTest, NoticesReachTheLoadedParagraphsOfTheTable) {
    // Set before any paragraph is loaded, as the casts below rely on the content making objects of
    // this class.
    m_content->SetParagraphConstructor([](int id, CParagraphOwner* owner) -> std::unique_ptr<CParagraph> {
        return std::make_unique<CNoticeParagraph>(id, "", owner);
    });
    Fill({TexRecord("", "a"), TexRecord("", "b"), TexRecord("", "c")});
    CParaCursor cursor = Cursor();
    ASSERT_TRUE(cursor.MoveFirst());
    auto* first = static_cast<CNoticeParagraph*>(cursor.GetParagraph());
    // Passes over the second record without loading it, so there is a record without a paragraph
    // between the two that are notified.
    ASSERT_TRUE(cursor.MoveNext() && cursor.MoveNext());
    auto* third = static_cast<CNoticeParagraph*>(cursor.GetParagraph());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);

    int flags = 0;
    // Both paragraphs answer true, yet the result is false: it depends on whether any flags came
    // back, not on the answers.
    EXPECT_FALSE(cursor.NotifyParagraphs(6, flags));
    EXPECT_EQ(flags, 0);
    third->m_flags = 0x10;
    first->m_flags = 0x2;
    EXPECT_TRUE(cursor.NotifyParagraphs(3, flags));
    // The flags of the two paragraphs are joined bit by bit: 0x10 | 0x2 = 0x12.
    EXPECT_EQ(flags, 0x12);
    EXPECT_EQ(first->m_codes, (std::vector<int>{6, 3}));
    EXPECT_EQ(third->m_codes, (std::vector<int>{6, 3}));

    // A table attached as a scratch table gets no notices.
    ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, CDocContent::EDITOR_SCRATCH));
    CParaCursor scratch(m_content.get(), Editor(1), &m_styles);
    ASSERT_TRUE(scratch.MoveFirst());
    EXPECT_FALSE(scratch.NotifyParagraphs(3, flags));
    EXPECT_EQ(first->m_codes.size(), 2u);
}

TEST_F(ParaCursorTest, RangesRegisterOnce) {
    CParaCursor cursor = Cursor();
    // The array only supplies two different addresses. The test counts on the list keeping and
    // comparing these pointers without reading through them. A list that looked into a range would
    // need real ones here.
    int ranges[2] = {};
    CRegisteredRange* a = reinterpret_cast<CRegisteredRange*>(&ranges[0]);
    CRegisteredRange* b = reinterpret_cast<CRegisteredRange*>(&ranges[1]);
    EXPECT_TRUE(cursor.AddRange(a));
    EXPECT_FALSE(cursor.AddRange(a));
    EXPECT_TRUE(cursor.AddRange(b));
    EXPECT_EQ(cursor.GetRangeList()->GetCount(), 2);
    // Ranges stay in the order they were added, and the refused second request for a has left no
    // extra entry.
    EXPECT_EQ(cursor.GetRangeList()->GetRanges().front().range, a);
    EXPECT_TRUE(cursor.RemoveRange(a));
    EXPECT_FALSE(cursor.RemoveRange(a));
    EXPECT_EQ(cursor.GetRangeList()->GetCount(), 1);
    // An editor that goes takes its ranges, and its cursors stand nowhere.
    EXPECT_TRUE(m_content->DetachEditor(Editor(0), 0));
    // Range b was still registered when the editor was detached. The list can still be asked for
    // through the cursor afterwards, and it is empty.
    EXPECT_EQ(cursor.GetRangeList()->GetCount(), 0);
    EXPECT_FALSE(cursor.IsValid());
    EXPECT_FALSE(cursor.MoveFirst());
}

} // namespace
