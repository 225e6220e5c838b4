/*
 * Follows paragraphs from their stored text to their loaded form and on to the notes kept while
 * they are edited. The first tests cover CParaRecord, which reads and edits the header in front of
 * a record's body, and UpdateRecordHeader, which fits that header to a paragraph. The fixture
 * tests then load paragraphs into the content's cache, where uses, holds and changes decide what a
 * trim may drop and what it writes back through such a header. The last tests cover
 * CParagraphChangeList, which notes what happened to a paragraph and which one replaces it.
 */
#include "doc_content_fixture.h"

#include "document/objects/paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "storage/para_record.h"
#include "storage/paragraph_change_list.h"
#include "support/fake_app.h"
#include "support/recording_document_host.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Text(const CByteBuffer& buffer) {
    // The length is passed along, so the text does not depend on a closing zero byte and zero
    // bytes inside it are kept.
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// The header with its length prefix in front.
std::string Prefixed(const std::string& header) {
    // The three digits count themselves, so a header of 19 characters is stored as 022. Header and
    // digits must stay below 1000 together, or the unsigned padding count on the next line wraps.
    const std::string digits = std::to_string(header.size() + 3);
    return std::string(3 - digits.size(), '0') + digits + header;
}

std::string Value(const CParaRecord& record, const char* name, int occurrence = 1) {
    CCharString value;
    // Both results are copied into the returned string before the local value goes away. An
    // attribute that is present but empty gives an empty string, not the marker.
    return record.GetAttribute(name, occurrence, value) ? value.GetString() : "<none>";
}

} // namespace

TEST(ParaRecord, HeadersAreWrittenInTheirStoredForms) {
    CByteBuffer buffer("old body");
    // The record keeps working on this buffer, so each header written shows up in it directly. The
    // old text is no valid record and is replaced whole.
    CParaRecord record(buffer);
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_PLAIN, nullptr));
    EXPECT_EQ(Text(buffer), "007<p >");
    EXPECT_EQ(record.HeaderLength(), 7);
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, nullptr));
    EXPECT_EQ(Text(buffer), "022<p type=\"texpara\" >");
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, "Body"));
    // The tag adds 11 characters with its space, name, equals sign and quotes: 22 + 11 = 33.
    EXPECT_EQ(Text(buffer), "033<p type=\"texpara\" tag=\"Body\" >");
    EXPECT_EQ(Value(record, "type"), "texpara");
    EXPECT_EQ(Value(record, "tag"), "Body");
    EXPECT_FALSE(record.WriteHeader(1, "Body"));
}

TEST(ParaRecord, EnvironmentTagsAreFoundOutermostFirst) {
    const std::string text = Prefixed("<p type=\"texpara\" tag=\"Item\" et=\"List\" et=\"Sub\" >") + "body";
    CParaRecord record(text.c_str());
    // Occurrences count from 1 in the order of the header, so 1 is the outermost environment.
    // Asking past the last one fails and does not fall back to an earlier one.
    EXPECT_EQ(Value(record, "et", 1), "List");
    EXPECT_EQ(Value(record, "et", 2), "Sub");
    EXPECT_EQ(Value(record, "et", 3), "<none>");
    EXPECT_EQ(Value(record, "grfx"), "<none>");
}

// A name is matched only whole, and only outside values.
TEST(ParaRecord, OnlyWholeNamesOutsideQuotesAreMatched) {
    const std::string longerText = Prefixed("<p xtag=\"A\" tag=\"B\" >");
    CParaRecord longer(longerText.c_str());
    EXPECT_EQ(Value(longer, "tag"), "B");
    // Here tag= follows a space, so it looks like a whole name. Only keeping track of the quotes
    // shows that it belongs to the value of title.
    const std::string quotedText = Prefixed("<p title=\"x tag=y\" tag=\"Real\" >");
    CParaRecord quoted(quotedText.c_str());
    EXPECT_EQ(Value(quoted, "tag"), "Real");
    EXPECT_EQ(Value(quoted, "title"), "x tag=y");
}

TEST(ParaRecord, AttributesAreAddedSetAndDeletedInPlaceKeepingTheBody) {
    CByteBuffer buffer;
    CParaRecord record(buffer);
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, "Body"));
    buffer.Append("a $x$ b");
    ASSERT_TRUE(record.AddAttribute("et", "List"));
    // The header grows from 33 to 43, so the body moves by 10 characters and must come through
    // unchanged.
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"Body\" et=\"List\" >") + "a $x$ b");
    ASSERT_TRUE(record.SetAttribute("tag", 1, "Theorem"));
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"Theorem\" et=\"List\" >") + "a $x$ b");
    // Setting the value that is already there counts as success, not as a failed edit.
    EXPECT_TRUE(record.SetAttribute("tag", 1, "Theorem"));
    // There is no grfx yet, so setting its first occurrence adds it at the end of the header.
    ASSERT_TRUE(record.SetAttribute("grfx", 1, "2"));
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"Theorem\" et=\"List\" grfx=\"2\" >") + "a $x$ b");
    ASSERT_TRUE(record.DeleteAttribute("et", 1));
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"Theorem\" grfx=\"2\" >") + "a $x$ b");
    // The one et is already gone, so there is nothing to delete and the call reports that.
    EXPECT_FALSE(record.DeleteAttribute("et", 1));

    // Made from plain text, the record has no buffer to edit, so a change is refused even though
    // the header is valid.
    CParaRecord view("007<p >");
    EXPECT_FALSE(view.AddAttribute("tag", "x"));
}

// Values holding quotes and ampersands survive; long names and values are neither cut nor overrun.
TEST(ParaRecord, ValuesAreEscapedAndNotLimitedInLength) {
    CByteBuffer buffer;
    CParaRecord record(buffer);
    const std::string quoted = "say \"hi\" & go";
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, quoted.c_str()));
    // Quotes are stored as &quot; and ampersands as &amp;, since a bare quote would end the value
    // early. Reading turns them back, as the next check shows.
    EXPECT_EQ(Text(buffer), Prefixed("<p type=\"texpara\" tag=\"say &quot;hi&quot; &amp; go\" >"));
    EXPECT_EQ(Value(record, "tag"), quoted);
    ASSERT_TRUE(record.AddAttribute("et", "x\"y"));
    EXPECT_EQ(Value(record, "et"), "x\"y");

    const std::string longTag(200, 'T');
    ASSERT_TRUE(record.WriteHeader(CParaRecord::KIND_TEX, longTag.c_str()));
    EXPECT_EQ(Value(record, "tag"), longTag);
    // 22 is the header without a tag, 7 is the space, the name, the equals sign and the two
    // quotes, and 200 is the value.
    EXPECT_EQ(record.HeaderLength(), 22 + 7 + 200);
    // A header cannot outgrow its three digits: the edit is refused and the record stays as it was.
    const std::string before = Text(buffer);
    EXPECT_FALSE(record.AddAttribute("et", std::string(800, 'E').c_str()));
    EXPECT_EQ(Text(buffer), before);
    // The limit holds for a fresh header as well: 22 + 7 + 990 = 1019 does not fit into three
    // digits.
    EXPECT_FALSE(record.WriteHeader(CParaRecord::KIND_TEX, std::string(990, 'T').c_str()));
}

// The length prefix must describe a header inside the record.
TEST(ParaRecord, BrokenLengthPrefixesAreRefused) {
    // The digits alone are not enough. 0x7 would give 7 if the letter counted as zero, as it does
    // in ParseDigits, so HeaderLength has to reject it itself. 006 and 008 miss the closing
    // bracket by one character on either side, and the last text has the right length but is not a
    // p.
    for (const char* text : {"", "07<p >", "0x7<p >", "050<p type=\"texpara\" >", "006<p >", "008<p >x", "007<q >"}) {
        CParaRecord record(text);
        EXPECT_EQ(record.HeaderLength(), 0) << text;
        CCharString value;
        EXPECT_FALSE(record.GetAttribute("type", 1, value)) << text;
    }
    CByteBuffer buffer("099<p >");
    // The prefix claims 99 characters and the buffer has 7. The edit has to fail before it moves
    // anything, so the buffer is compared afterwards.
    EXPECT_FALSE(CParaRecord(buffer).AddAttribute("tag", "x"));
    EXPECT_EQ(Text(buffer), "099<p >");
}

TEST(ParaRecord, DigitsAreWrittenAndParsedAsThreeCharacters) {
    unsigned char digits[3];
    CParaRecord::WriteDigits(digits, 42);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(digits), 3), "042");
    // Reading starts at offset 1, behind the x. The a adds nothing to the tens, so the result is
    // 100 + 0 + 7.
    EXPECT_EQ(CParaRecord::ParseDigits("x1a7", 1), 107);
}

TEST(ParaRecord, UpdateRecordHeaderFollowsThePargraphsTags) {
    CTestStyleTable styles;
    CParagraph paragraph(2, 7);
    paragraph.SetTag(CTagHandle("Item", &styles));
    paragraph.PushEnvironmentTag(CTagHandle("List", &styles));
    // The stored header has more than the paragraph: three environment tags against one, and a
    // grfx although the paragraph's counter was not set. The update must take the surplus out as
    // well as change the values.
    const std::string stored =
        Prefixed("<p type=\"texpara\" tag=\"Body\" et=\"Old\" et=\"Gone\" et=\"Too\" grfx=\"1\" >");
    CByteBuffer buffer((stored + "a b").c_str());
    const std::string updated = Prefixed("<p type=\"texpara\" tag=\"Item\" et=\"List\" >");
    // The result is the length of the header with its digits, here 43, so the body starts at that
    // offset.
    EXPECT_EQ(UpdateRecordHeader(paragraph, buffer), updated.size());
    EXPECT_EQ(Text(buffer), updated + "a b");

    CParagraph bare(2, 8);
    bare.SetCounter(3);
    CByteBuffer plain("022<p type=\"texpara\" >");
    // The other way round: the counter of 3 is missing from the stored header and is added as
    // grfx, which takes 9 characters and makes the length 31. A paragraph without a tag gets no
    // tag attribute.
    EXPECT_EQ(UpdateRecordHeader(bare, plain), Prefixed("<p type=\"texpara\" grfx=\"3\" >").size());
    EXPECT_EQ(Text(plain), Prefixed("<p type=\"texpara\" grfx=\"3\" >"));
}

namespace {

class ParagraphCacheTest : public DocContentTest {
protected:
    void SetUp() override {
        DocContentTest::SetUp();
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        m_table = m_content->GetEditorTable(Editor(0));
    }
    // Appends n records and loads a paragraph for each (one use each); their references in order.
    std::vector<CRecordRef> Load(int count) {
        std::vector<CRecordRef> references;
        for (int i = 0; i < count; ++i) {
            std::string key;
            // These checks are EXPECT because a function that returns a value cannot use ASSERT.
            // The body stored here is not the one the paragraph gets below, which makes a
            // write-back visible.
            EXPECT_TRUE(m_table->AppendRecord(Bytes("022<p type=\"texpara\" >old"), key));
            CRecordRef reference;
            reference.Attach(m_table);
            // The record just appended is the table's last, so this puts the reference on it and
            // gives the paragraph its record number.
            EXPECT_TRUE(reference.MoveLast());
            std::unique_ptr<CParagraph> paragraph =
                std::make_unique<CFixedParagraph>(reference.GetRecordNumber(), "body");
            Cache().Add(paragraph, reference);
            references.push_back(reference);
        }
        return references;
    }
    CParagraphCache& Cache() { return m_content->GetParagraphCache(); }

    CRecordTable* m_table = nullptr;
    CRecordingDocumentHost m_host;
};

TEST_F(ParagraphCacheTest, UsesAreCounted) {
    std::vector<CRecordRef> loaded = Load(1);
    const CRecordRef& reference = loaded[0];
    EXPECT_TRUE(Cache().Contains(reference));
    std::unique_ptr<CParagraph> again = std::make_unique<CFixedParagraph>(reference.GetRecordNumber(), "x");
    // A second paragraph for a loaded record is turned down: the caller keeps it, and the first
    // one stays with its count unchanged.
    EXPECT_EQ(Cache().Add(again, reference), 1);
    EXPECT_NE(again, nullptr); // not taken
    EXPECT_EQ(Cache().GetPinCount(reference), 1);
    CParagraph* paragraph = Cache().GetParagraph(reference);
    ASSERT_NE(paragraph, nullptr);
    // Looking a paragraph up counts as a use, so every GetParagraph needs its own Unpin before the
    // paragraph can be trimmed.
    EXPECT_EQ(Cache().GetPinCount(reference), 2);
    EXPECT_EQ(Cache().Unpin(reference), 1);
    EXPECT_EQ(Cache().Unpin(reference), 0);
    EXPECT_EQ(Cache().Unpin(reference), 0);
    CRecordRef found;
    ASSERT_TRUE(Cache().FindReference(paragraph, found));
    EXPECT_EQ(found.Compare(reference), CRecordTable::ORDER_SAME);
    EXPECT_FALSE(Cache().IsModified(reference));
    // Marking the paragraph also marks its table as modified.
    Cache().MarkModified(reference);
    EXPECT_TRUE(Cache().IsModified(reference));
    EXPECT_TRUE(m_table->IsModified());
    // The count is 0 here, yet the modified paragraph is not idle. REMOVE_ALWAYS takes it out
    // without regard to that.
    EXPECT_FALSE(Cache().Remove(reference, CParagraphCache::REMOVE_IDLE));
    EXPECT_TRUE(Cache().Remove(reference, CParagraphCache::REMOVE_ALWAYS));
    EXPECT_FALSE(Cache().Contains(reference));
    EXPECT_EQ(Cache().GetCount(), 0);
}

TEST_F(ParagraphCacheTest, TrimKeepsWhatIsInUse) {
    std::vector<CRecordRef> loaded = Load(40);
    for (CRecordRef& reference : loaded)
        Cache().Unpin(reference);
    Cache().GetParagraph(loaded[0]);         // pinned
    Cache().MarkModified(loaded[1]);         // modified
    Cache().GetParagraph(loaded[2])->Hold(); // a position refers into it
    Cache().Unpin(loaded[2]);
    // N = 30: the limit is 32.
    const int removed = Cache().Trim(150);
    EXPECT_GT(removed, 0);
    EXPECT_LE(Cache().GetCount(), 32);
    EXPECT_TRUE(Cache().Contains(loaded[0]));
    EXPECT_TRUE(Cache().Contains(loaded[1]));
    EXPECT_TRUE(Cache().Contains(loaded[2]));
    // A small setting trims further, still keeping the three.
    Cache().Trim(0);
    // The three kept paragraphs count towards the limit of 10, so at most 7 others may stay.
    EXPECT_LE(Cache().GetCount(), 10);
    EXPECT_TRUE(Cache().Contains(loaded[0]) && Cache().Contains(loaded[1]) && Cache().Contains(loaded[2]));
}

TEST_F(ParagraphCacheTest, ContentTrimsFromThirtyThreeParagraphs) {
    std::vector<CRecordRef> loaded = Load(32);
    for (CRecordRef& reference : loaded)
        Cache().Unpin(reference);
    EXPECT_EQ(m_content->TrimParagraphCache(), 0);
    EXPECT_EQ(Cache().GetCount(), 32);
    std::vector<CRecordRef> more = Load(1);
    Cache().Unpin(more[0]);
    EXPECT_GT(m_content->TrimParagraphCache(), 0);
    EXPECT_LE(Cache().GetCount(), 32);
}

TEST_F(ParagraphCacheTest, TrimmingShowsItsCountsWhenTheSettingAsks) {
    m_host.m_app = &m_app;
    MakeSettings();
    for (const int statistics : {0, 1}) {
        ASSERT_TRUE(m_settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_STATISTICS, statistics,
                                       SETTINGS_LEVEL_USER));
        // The setting is read when the content is made.
        MakeContent("statistics" + std::to_string(statistics) + ".rf");
        m_content->SetDocumentHost(&m_host);
        // Flipping the setting now proves that the value read when the content was made is the one
        // that counts.
        ASSERT_TRUE(m_settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_STATISTICS, 1 - statistics,
                                       SETTINGS_LEVEL_USER));
        // The new content knows neither the editor nor its table, so both steps of SetUp are
        // repeated for it.
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        m_table = m_content->GetEditorTable(Editor(0));
        for (CRecordRef& reference : Load(33))
            Cache().Unpin(reference);
        const int released = m_content->TrimParagraphCache();
        EXPECT_GT(released, 0);
        if (statistics == 0) {
            EXPECT_TRUE(m_app.m_statusTexts.empty());
            continue;
        }
        ASSERT_EQ(m_app.m_statusTexts.size(), 1u);
        // The second number is what remains after the trim: if 3 of the 33 went, the text would
        // end in 3 released, 30 loaded.
        EXPECT_EQ(std::string(m_app.m_statusTexts[0].text.GetString()),
                  "Paragraph cache: " + std::to_string(released) + " released, " + std::to_string(Cache().GetCount()) +
                      " loaded");
    }
}

TEST_F(ParagraphCacheTest, TrimWritesModifiedParagraphsBackWhole) {
    std::vector<CRecordRef> loaded = Load(34);
    for (CRecordRef& reference : loaded)
        Cache().Unpin(reference);
    CParagraph* fits = Cache().GetParagraph(loaded[0]);
    Cache().Unpin(loaded[0]);
    Cache().MarkModified(loaded[0]);
    // The cast holds because Load puts only CFixedParagraph objects into the cache. The pointer
    // stays usable after Unpin just until the trim below, which may delete the paragraph.
    auto* tooLong = static_cast<CFixedParagraph*>(Cache().GetParagraph(loaded[1]));
    Cache().Unpin(loaded[1]);
    tooLong->m_body.assign(CRecordStore::MAX_RECORD, 'x');
    Cache().MarkModified(loaded[1]);
    ASSERT_NE(fits, nullptr);

    EXPECT_GT(m_content->TrimParagraphCache(), 0);
    // Both are written back (header and body) and may go: the one longer than a record goes on in parts of it.
    CByteBuffer record;
    CRecordRef first = loaded[0];
    first.ReadInto(record);
    EXPECT_EQ(Text(record), "022<p type=\"texpara\" >body");
    CRecordRef second = loaded[1];
    second.ReadInto(record);
    // Header and body come to MAX_RECORD + 22 characters, more than one record takes. Reading from
    // the first record has to give them back in one piece.
    EXPECT_EQ(Text(record), "022<p type=\"texpara\" >" + std::string(CRecordStore::MAX_RECORD, 'x'));
    EXPECT_FALSE(Cache().IsModified(loaded[1]));
    // Splitting the long paragraph is no error, so the user sees no message.
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(ParagraphCacheTest, EnumeratesTheParagraphsOfATable) {
    // Three records: two of them share a bucket only when their numbers agree in the low five bits, so the walk
    // goes over two or three buckets.
    std::vector<CRecordRef> loaded = Load(3);
    int other = 0;
    CRecordTable* abstract = m_content->CreateTableView("Abstract", other);
    ASSERT_NE(abstract, nullptr);
    std::string key;
    ASSERT_TRUE(abstract->AppendRecord(Bytes("007<p >"), key));
    CRecordRef elsewhere;
    elsewhere.Attach(abstract);
    ASSERT_TRUE(elsewhere.MoveFirst());
    std::unique_ptr<CParagraph> paragraph = std::make_unique<CFixedParagraph>(elsewhere.GetRecordNumber(), "");
    Cache().Add(paragraph, elsewhere);

    CRecordRef walker;
    walker.Attach(m_table);
    int counter = 0;
    std::vector<int32_t> seen;
    while (CParagraph* found = Cache().NextOfTable(counter, walker)) {
        EXPECT_EQ(found->GetId(), walker.GetRecordNumber());
        // The walker has only been given a record number by the walk. Find must be able to reach
        // that record in the table.
        ASSERT_TRUE(walker.Find());
        seen.push_back(walker.GetRecordNumber());
    }
    // Had the walk ignored the table, the paragraph from the other one would make this 4.
    EXPECT_EQ(seen.size(), 3u);
    // Load's uses were not given back, so this also shows that removing a table does not wait for
    // them.
    Cache().RemoveTable(m_table);
    EXPECT_EQ(Cache().GetCount(), 1);
}

// The entries' paragraphs (by index into the given paragraphs, -1 for another) and replacements.
std::vector<int> Replacements(const CParagraphChangeList& changes, CParagraph* paragraphs, int count) {
    std::vector<int> found;
    for (const CParagraphChange* change = changes.GetHead(); change; change = change->next.get()) {
        int index = -1;
        for (int i = 0; i < count; ++i) {
            // The comparison is by address, so an entry without a replacement gives -1 just like
            // one replaced by a paragraph outside the array.
            if (change->replacement == &paragraphs[i])
                index = i;
        }
        found.push_back(index);
    }
    return found;
}

TEST(ParagraphChangeList, NotesOverwriteOnlyWhatTheyGive) {
    CParagraph paragraphs[3];
    CParagraphChangeList changes;
    EXPECT_EQ(changes.Note(&paragraphs[0], CParagraphChange::SIDE_START, false), nullptr); // nothing added
    CParagraphChange* first = changes.Note(&paragraphs[0], CParagraphChange::SIDE_START, true);
    ASSERT_NE(first, nullptr);
    // A side of 0 and a null replacement mean not given, so they leave the entry as it is, while
    // the kind and the extra value are set.
    EXPECT_EQ(changes.Note(&paragraphs[0], 0, true, nullptr, CParagraphChange::KIND_SPLIT, 9), first);
    EXPECT_EQ(first->side, CParagraphChange::SIDE_START);
    EXPECT_EQ(first->kind, CParagraphChange::KIND_SPLIT);
    EXPECT_EQ(first->extra, 9);
    // The false only forbids adding an entry; one that exists is still updated. The new side
    // replaces the old one and is not combined with it.
    changes.Note(&paragraphs[0], CParagraphChange::SIDE_END, false, &paragraphs[1]);
    EXPECT_EQ(first->side, CParagraphChange::SIDE_END);
    EXPECT_EQ(first->kind, CParagraphChange::KIND_SPLIT);
    EXPECT_EQ(first->replacement, &paragraphs[1]);
    // Being named as a replacement does not give a paragraph an entry of its own.
    EXPECT_EQ(changes.Find(&paragraphs[1]), nullptr);

    // What went into paragraph 1 goes on with it when paragraph 1 is merged on.
    changes.Note(&paragraphs[1], 0, true, &paragraphs[2], CParagraphChange::KIND_MERGED);
    EXPECT_EQ(first->replacement, &paragraphs[2]);
    // A paragraph that is only touched passes nothing on.
    changes.Note(&paragraphs[2], CParagraphChange::SIDE_END, true, &paragraphs[0]);
    EXPECT_EQ(first->replacement, &paragraphs[2]);
    // Removed: what went into it has no replacement left.
    changes.Note(&paragraphs[2], 0, true, nullptr, CParagraphChange::KIND_REMOVED);
    EXPECT_EQ(first->replacement, nullptr);
    EXPECT_EQ(changes.Find(&paragraphs[1])->replacement, nullptr);
}

TEST(ParagraphChangeList, ReplacementsComeFromTheSideOrTheEntryBefore) {
    CParagraph paragraphs[7];
    CParagraph& start = paragraphs[5];
    CParagraph& end = paragraphs[6];
    CParagraphChangeList changes;
    changes.Note(&paragraphs[0], 0, true);                              // first, no side: none
    changes.Note(&paragraphs[1], CParagraphChange::SIDE_START, true);   // the start's
    changes.Note(&paragraphs[2], 0, true);                              // as the one before
    changes.Note(&paragraphs[3], CParagraphChange::SIDE_BETWEEN, true); // the end's
    changes.Note(&paragraphs[4], CParagraphChange::SIDE_START | CParagraphChange::SIDE_END, true,
                 &paragraphs[0]); // keeps its own
    // Goes through the entries in the order they were noted, which matters for those without a
    // side: entry 2 takes over the 5 that entry 1 has just received, while entry 0 has none before
    // it and stays empty. Entry 4 names both sides, but its own replacement comes first.
    changes.FillReplacements(&start, &end);
    EXPECT_EQ(Replacements(changes, paragraphs, 7), (std::vector<int>{-1, 5, 5, 6, 0}));
    changes.Clear();
    EXPECT_EQ(changes.GetHead(), nullptr);
}

} // namespace
