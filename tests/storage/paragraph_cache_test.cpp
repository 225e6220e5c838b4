/*
 * Checks the cache that keeps loaded paragraphs by their record references, and how the document
 * content trims it. Load appends records to the editor's table and puts a paragraph for each into
 * the cache with one use, which a test gives back through Unpin when it wants the paragraph to be
 * free to go. Trimming is tested at two levels: Trim on the cache itself leaves modified
 * paragraphs alone, while TrimParagraphCache on the content writes them back first. The tests
 * share m_table, which must belong to the current m_content.
 */
#include "doc_content_fixture.h"

#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "support/fake_app.h"
#include "support/recording_document_host.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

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
            // The stored body differs from the text of the loaded paragraph below, so a later read
            // of the record shows whether the paragraph was written back.
            EXPECT_TRUE(m_table->AppendRecord(Bytes("022<p type=\"texpara\" >old"), key));
            CRecordRef reference;
            reference.Attach(m_table);
            EXPECT_TRUE(reference.MoveLast());
            std::unique_ptr<CParagraph> paragraph =
                std::make_unique<CFixedParagraph>(reference.GetRecordNumber(), "body");
            // Add takes the paragraph over and counts one use for it. Until that use is given back
            // the paragraph is pinned.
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
    // The record already has a paragraph, so the new one stays with the caller and the count of
    // uses is left at 1.
    EXPECT_EQ(Cache().Add(again, reference), 1);
    EXPECT_NE(again, nullptr); // not taken
    EXPECT_EQ(Cache().GetPinCount(reference), 1);
    CParagraph* paragraph = Cache().GetParagraph(reference);
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(Cache().GetPinCount(reference), 2);
    EXPECT_EQ(Cache().Unpin(reference), 1);
    EXPECT_EQ(Cache().Unpin(reference), 0);
    // The count stops at 0, and the paragraph stays loaded without uses, as the lookup by pointer
    // below shows.
    EXPECT_EQ(Cache().Unpin(reference), 0);
    CRecordRef found;
    ASSERT_TRUE(Cache().FindReference(paragraph, found));
    EXPECT_EQ(found.Compare(reference), CRecordTable::ORDER_SAME);
    EXPECT_FALSE(Cache().IsModified(reference));
    Cache().MarkModified(reference);
    EXPECT_TRUE(Cache().IsModified(reference));
    EXPECT_TRUE(m_table->IsModified());
    // No use is left by now, but the paragraph is modified, so removing it as idle is refused.
    // REMOVE_ALWAYS drops it together with its change.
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
    // GetParagraph adds a use that the next line gives back. The hold on the paragraph itself
    // remains and must keep it loaded although its count is 0.
    Cache().GetParagraph(loaded[2])->Hold(); // a position refers into it
    Cache().Unpin(loaded[2]);
    // N = 30: the limit is 32.
    const int removed = Cache().Trim(150);
    // With 40 loaded and a limit of 32, at least 8 have to go.
    EXPECT_GT(removed, 0);
    EXPECT_LE(Cache().GetCount(), 32);
    EXPECT_TRUE(Cache().Contains(loaded[0]));
    EXPECT_TRUE(Cache().Contains(loaded[1]));
    EXPECT_TRUE(Cache().Contains(loaded[2]));
    // A small setting trims further, still keeping the three.
    Cache().Trim(0);
    EXPECT_LE(Cache().GetCount(), 10);
    EXPECT_TRUE(Cache().Contains(loaded[0]) && Cache().Contains(loaded[1]) && Cache().Contains(loaded[2]));
}

TEST_F(ParagraphCacheTest, ContentTrimsFromThirtyThreeParagraphs) {
    std::vector<CRecordRef> loaded = Load(32);
    for (CRecordRef& reference : loaded)
        Cache().Unpin(reference);
    // 32 paragraphs are still within the limit, so nothing goes even though none is in use. The
    // one added below starts the trimming.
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
        // The setting is turned round after the content was made, so content that read it late
        // would do the opposite of what this pass expects.
        ASSERT_TRUE(m_settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_STATISTICS, 1 - statistics,
                                       SETTINGS_LEVEL_USER));
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        // The content was made anew in this pass, so the table has to be fetched again before Load
        // uses it.
        m_table = m_content->GetEditorTable(Editor(0));
        for (CRecordRef& reference : Load(33))
            Cache().Unpin(reference);
        const int released = m_content->TrimParagraphCache();
        EXPECT_GT(released, 0);
        if (statistics == 0) {
            // The texts are not cleared between the passes, so the count of 1 in the second pass
            // relies on this one leaving none.
            EXPECT_TRUE(m_app.m_statusTexts.empty());
            continue;
        }
        ASSERT_EQ(m_app.m_statusTexts.size(), 1u);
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
    auto* tooLong = static_cast<CFixedParagraph*>(Cache().GetParagraph(loaded[1]));
    Cache().Unpin(loaded[1]);
    // The body alone fills a record, so with its 22-character header the paragraph cannot fit into
    // one. The text is changed directly, hence the MarkModified that follows.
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
    // Reading through the first record's reference gives the whole text again, joined from its
    // parts.
    EXPECT_EQ(Text(record), "022<p type=\"texpara\" >" + std::string(CRecordStore::MAX_RECORD, 'x'));
    EXPECT_FALSE(Cache().IsModified(loaded[1]));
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
    // This paragraph is in the same cache but belongs to another table, so the walk below must
    // pass over it.
    Cache().Add(paragraph, elsewhere);

    CRecordRef walker;
    walker.Attach(m_table);
    int counter = 0;
    std::vector<int32_t> seen;
    // The counter carries the walk from call to call and has to start at 0. Each step also sets
    // the walker to the record of the paragraph found, and null ends the walk.
    while (CParagraph* found = Cache().NextOfTable(counter, walker)) {
        EXPECT_EQ(found->GetId(), walker.GetRecordNumber());
        ASSERT_TRUE(walker.Find());
        seen.push_back(walker.GetRecordNumber());
    }
    EXPECT_EQ(seen.size(), 3u);
    // The three paragraphs still have the use that Load gave them, and they go all the same. What
    // is left is the one from the other table.
    Cache().RemoveTable(m_table);
    EXPECT_EQ(Cache().GetCount(), 1);
}

} // namespace
