/*
 * Exercises a document content through real record files: which tables editors get, how
 * references, keys and the preamble are written and read back, how whole tables travel as text,
 * and which companion file Load opens. DocContentTest gives a content over a working file and a
 * scratch store; the opening tests use StyledContentTest instead and script the presenter's
 * answers. Tables belong to the content, so references and pointers into them must be given up
 * before TearDown destroys it. Messages are compared as complete texts, built from the same
 * message numbers.
 */
#include "doc_content_fixture.h"
#include "styled_content_fixture.h"

#include "foundation/byte_order.h"
#include "foundation/file_system.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "storage/para_record.h"
#include "storage/preamble.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/recording_document_host.h"
#include "support/scripted_cas_session.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The three digits count themselves and the whole header. The header has 17 characters up to the
// end of the type, 16 for the tag with its leading blank and 2 for the closing blank and bracket,
// 35 together; with the digits that makes 38, the offset where the body starts. Here nothing
// follows, so the body is empty.
const std::string kEmptyBodyText = "038<p type=\"texpara\" tag=\"Body Text\" >";

// With flags 0 an editor works on MAIN in the content's own store; the other flag values used here
// give it a numbered table instead. The numbers can be followed through the test: BIN0001 and
// BIN0002 are made, BIN0002 is dropped, and the next table is BIN0003.
TEST_F(DocContentTest, EditorsGetTheirTables) {
    ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
    CRecordTable* main = m_content->GetEditorTable(Editor(0));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(std::string(main->GetName().GetString()), "MAIN");
    EXPECT_EQ(&main->GetStore(), m_content->GetRecordStore());
    // An empty table gets exactly one empty paragraph, tagged with the style's default tag.
    EXPECT_EQ(Records(main), std::vector<std::string>{kEmptyBodyText});
    // Attaching the same editor again succeeds and must not add a second empty paragraph.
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
    // A copy of the name, because it is needed again after the editor has been detached from the
    // table.
    const std::string firstName = first->GetName().GetString();
    ASSERT_EQ(firstName, "BIN0001");
    const int number = 1;
    // Four digits with leading zeros, so 2 gives "BIN0002".
    const auto name = [](int n) {
        char text[16];
        snprintf(text, sizeof text, "BIN%04d", n);
        return std::string(text);
    };
    EXPECT_EQ(std::string(second->GetName().GetString()), name(number + 1));
    EXPECT_EQ(&first->GetStore(), &m_scratch);
    EXPECT_EQ(m_content->GetEditorFlags(Editor(2)), CDocContent::EDITOR_SECOND_TAG);
    EXPECT_EQ(Records(second).size(), 1u);
    // FindTable answers 0 for a table the store does not have, which is how the drop is checked
    // below.
    EXPECT_NE(m_scratch.FindTable(name(number + 1).c_str()), 0);

    // Detaching with the drop flag removes the table from its store; the numbers do not come back.
    EXPECT_TRUE(m_content->DetachEditor(Editor(2), CDocContent::EDITOR_DROP_TABLE));
    // The editor was taken off by the line before, so there is nothing left to detach.
    EXPECT_FALSE(m_content->DetachEditor(Editor(2), 0));
    EXPECT_EQ(m_scratch.FindTable(name(number + 1).c_str()), 0);
    EXPECT_EQ(m_content->GetEditorTable(Editor(2)), nullptr);
    // BIN0002 is free again in the store, yet the new table is number 1 + 2 = 3. A name once used
    // for a dropped table does not come to mean another one.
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
    // EDITOR_THIRD_TAG has an effect only together with EDITOR_SECOND_TAG, where it picks the
    // second special tag. Alone, as in the last check, it falls back to the tag for flags 0.
    EXPECT_EQ(std::string(
                  CDocContent::DefaultTagName(&m_styles, CDocContent::EDITOR_SECOND_TAG | CDocContent::EDITOR_THIRD_TAG)
                      .GetString()),
              second);
    EXPECT_EQ(std::string(CDocContent::DefaultTagName(&m_styles, CDocContent::EDITOR_THIRD_TAG).GetString()),
              "Body Text");
}

TEST_F(DocContentTest, ReferenceTextsRoundTrip) {
    ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
    // The fields are the table name, the length of the key in bytes, the key, the record number
    // and the undo flag, each closed by a semicolon, with a NUL at the end. The NUL is added as a
    // character, since a literal with it inside would be cut there.
    const std::string text = std::string("MAIN;3;\xC0\x80\x80;1;0;") + '\0' + "rest";
    CByteBuffer buffer = Bytes(text);
    uint32_t position = 0;
    CRecordRef reference;
    ASSERT_TRUE(m_content->ReadRefText(buffer, position, reference));
    // "MAIN;" takes 5 bytes, "3;" 2, the key with its semicolon 4, "1;" and "0;" 2 each, and the
    // NUL 1, together 16. The position stands behind the NUL, on "rest".
    EXPECT_EQ(position, 16u);
    EXPECT_EQ(reference.GetTable(), m_content->GetEditorTable(Editor(0)));
    EXPECT_EQ(reference.GetRecordNumber(), 1);
    EXPECT_STREQ(reference.GetKey(), "\xC0\x80\x80");
    // The room asked for is an upper bound: key length 3, name length 4 and 17 for everything else
    // make 24, although this text needs only 16.
    EXPECT_EQ(m_content->RefTextSize(reference), 3u + 4u + 17u);
    char written[64];
    ASSERT_EQ(m_content->WriteRefText(reference, written, sizeof written), 16u);
    EXPECT_EQ(std::string(written, 16), text.substr(0, 16));
    // 23 bytes would hold the 16 of this text, but the room is checked against the 24 of
    // RefTextSize before anything is written.
    EXPECT_EQ(m_content->WriteRefText(reference, written, 23), 0u); // below the room it needs
    CByteBuffer appended = Bytes("x");
    EXPECT_EQ(m_content->AppendRefText(reference, appended), 16u);
    // The 16 bytes include the NUL, so a text appended this way can be followed directly by more
    // data.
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
    // ReadRefText only fills the reference from the text; Find is what looks up the record in the
    // table.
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
        // A failed reading must not move the position, so that a caller still stands at the start
        // of the text it could not read.
        EXPECT_EQ(position, 0u);
        EXPECT_EQ(found.GetRecordNumber(), real.GetRecordNumber());
    }
    // Without its undo flag the text ends after the record number.
    CByteBuffer shortText = Bytes(std::string("MAIN;3;\xC0\x80\x80;5;"));
    position = 0;
    ASSERT_TRUE(m_content->ReadRefText(shortText, position, found));
    // The table has a single record, so the 5 comes straight from the text without a check that
    // such a record exists.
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
    // This record must be gone after the copy: CopyTable replaces what the target holds.
    ASSERT_TRUE(copy->AppendRecord(Bytes("old"), key));
    ASSERT_TRUE(m_content->CopyTable(copy, main));
    EXPECT_EQ(Records(copy), Records(main));
    // The default paragraph that attaching put into the empty table, and the three records
    // appended here.
    EXPECT_EQ(Records(copy).size(), 4u);
    // A new extra editor with the flag starts from a copy of "Abstract".
    ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, CDocContent::EDITOR_COPY_ABSTRACT));
    // The new table starts with these four records, so it gets no default paragraph of its own.
    EXPECT_EQ(Records(m_content->GetEditorTable(Editor(1))), Records(main));
}

TEST_F(DocContentTest, CompanionCopyIsTheWorkingFile) {
    ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
    const CPathName copy(Path("copy.rf").c_str());
    // The default paragraph was put in by attaching and never saved explicitly by the test, but
    // the copy has to contain it.
    ASSERT_TRUE(m_content->WriteCompanionCopy(copy, false));
    CRecordStore store;
    ASSERT_TRUE(store.Open(copy, RECORD_ACCESS_READ_ONLY, CRecordFile::KIND_EXISTING, true));
    // Declared after the store it works on, so it is destroyed first.
    CRecordTable table(store);
    ASSERT_TRUE(table.Open("TABLE=MAIN FIELD=T,V,0"));
    EXPECT_EQ(Records(&table), std::vector<std::string>{kEmptyBodyText});
}

TEST_F(DocContentTest, CacheSizeComesFromTheSettings) {
    // The setting is read through a static function, so the content made in SetUp, which had no
    // settings yet, plays no part.
    EXPECT_EQ(CDocContent::CacheSizeSetting(nullptr), 150); // no settings at hand
    MakeSettings();
    EXPECT_EQ(CDocContent::CacheSizeSetting(m_settings.get()), 150); // the schema's default: 30 paragraphs
    ASSERT_TRUE(m_settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT, 500, SETTINGS_LEVEL_USER));
    // The default of 30 gives 150 while 500 comes back unchanged, so of these two values only the
    // small one is raised.
    EXPECT_EQ(CDocContent::CacheSizeSetting(m_settings.get()), 500);
}

// The paragraphs a content loads compute in the session of its document's host; in none without a host.
TEST_F(DocContentTest, ParagraphsComputeInTheSessionOfTheHost) {
    CScriptedCasSession session;
    CRecordingDocumentHost host;
    host.m_session = &session;
    // The paragraph is made before the host with the session is set. It still answers with that
    // session below, so the session is looked up through the owner when asked for, not kept from
    // construction.
    CFixedParagraph paragraph(1, "", m_content.get());
    EXPECT_EQ(paragraph.GetCasSession(), nullptr);
    m_content->SetDocumentHost(&host);
    EXPECT_EQ(paragraph.GetCasSession(), &session);
}

} // namespace

// The key table: queries by editor and the chunks of the working file.
class DocContentKeys : public DocContentTest {
protected:
    void SetUp() override {
        DocContentTest::SetUp();
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        // The flag matters for the queries: this editor gets a table with a record, but no keys
        // are answered for it.
        ASSERT_TRUE(m_content->AttachEditor(Editor(1), &m_styles, CDocContent::EDITOR_SCRATCH));
        m_main.Attach(m_content->GetEditorTable(Editor(0)));
        ASSERT_TRUE(m_main.MoveFirst());
        m_scratchRecord.Attach(m_content->GetEditorTable(Editor(1)));
        ASSERT_TRUE(m_scratchRecord.MoveFirst());
    }
    void TearDown() override {
        // The references give their handles back to tables the content owns.
        m_main.Release();
        m_scratchRecord.Release();
        DocContentTest::TearDown();
    }
    // Every chunk the content writes, in order.
    std::vector<CByteBuffer> Chunks() {
        std::vector<CByteBuffer> chunks;
        size_t next = 0;
        CByteBuffer chunk;
        // The position in next is moved on by WriteKeyChunk, which returns false when the entries
        // are used up. Starting at 0 and passing the same variable each time is what makes the
        // chunks complete and free of repeats.
        while (m_content->WriteKeyChunk(chunk, next))
            chunks.push_back(chunk);
        return chunks;
    }
    static std::vector<std::string> Strings(const CByteBuffer& buffer) {
        std::vector<std::string> strings;
        std::string text = Text(buffer);
        // Cuts the buffer at its NULs, one of which must close the last string too. For "eq:1",
        // NUL, "3", NUL the cuts are at 4 and 6, and the loop stops at 7, the size of the text.
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\0', at);
            strings.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return strings;
    }

    // Both references outlive the content, because fixture members are destroyed only after
    // TearDown has run. They have to be released there by hand.
    CRecordRef m_main;
    CRecordRef m_scratchRecord;
};

TEST_F(DocContentKeys, KeysAreAnsweredForTheEditorsTableOnly) {
    CKeyTable& keys = m_content->GetKeyTable();
    ASSERT_TRUE(keys.Insert("eq:1", 3, m_main));
    ASSERT_TRUE(keys.Insert("sec:a", 1, m_main));
    // This key stands on a record of editor 1's table, so it shows both that editor 0 does not see
    // keys of other tables and that editor 1 does not even see its own.
    ASSERT_TRUE(keys.Insert("bin", 1, m_scratchRecord));
    EXPECT_TRUE(m_content->HasKey(Editor(0), "eq:1"));
    EXPECT_FALSE(m_content->HasKey(Editor(0), "bin"));
    EXPECT_FALSE(m_content->HasKey(Editor(1), "bin")) << "a scratch editor has no keys";
    EXPECT_FALSE(m_content->HasKey(Editor(2), "eq:1")) << "an editor without a table";

    CByteBuffer out;
    EXPECT_EQ(m_content->ListKeys(out, 0, Editor(0)), 2);
    // Each key is followed by its type as decimal text, and both are closed by a NUL.
    EXPECT_EQ(Strings(out), (std::vector<std::string>{"eq:1", "3", "sec:a", "1"}));
    out.SetLength(0);
    // The filter is the type: 1 keeps "sec:a" and drops "eq:1" of type 3, while the 0 above let
    // both through. The buffer is emptied first, so that only the new answer is compared.
    EXPECT_EQ(m_content->ListKeys(out, 1, Editor(0)), 1);
    EXPECT_EQ(Strings(out), (std::vector<std::string>{"sec:a", "1"}));

    const std::string longKey(300, 'k');
    ASSERT_TRUE(keys.Insert(longKey, 2, m_main));
    EXPECT_TRUE(m_content->HasKey(Editor(0), longKey.c_str()));
    // The first 250 characters are enough to find a key of 300, so what follows them has no part
    // in the answer.
    EXPECT_TRUE(m_content->HasKey(Editor(0), longKey.substr(0, 250).c_str()));
}

TEST_F(DocContentKeys, KeyChunksReadBackAndSplitBelowTheLimit) {
    CKeyTable& keys = m_content->GetKeyTable();
    // Enough long keys to need several chunks.
    for (int n = 0; n < 300; ++n)
        ASSERT_TRUE(keys.Insert(std::string(200, 'a' + n % 26) + std::to_string(n), n % 4, m_main));
    // The keys are 200 equal letters plus a number that makes them unique: 60000 letters and 790
    // digits in all. The types run from 0 to 3.
    const std::vector<CByteBuffer> chunks = Chunks();
    ASSERT_GT(chunks.size(), 1u);
    for (const CByteBuffer& chunk : chunks)
        EXPECT_LT(chunk.GetLength(), CDocContent::CHUNK_LIMIT);

    // Taken as a copy, because the loop below removes these very entries from the table and the
    // comparison at the end still needs them.
    const CKeyTable::Entries written = keys.GetEntries();
    for (const auto& [entry, reference] : written)
        keys.Remove(entry.first, entry.second);
    // 0x00020008 lies between 0x00020007 and 0x00020009, the headers that the opening test below
    // sees refused as older and newer.
    for (const CByteBuffer& chunk : chunks)
        ASSERT_TRUE(m_content->ReadKeyChunk(chunk, 0, 0x00020008));
    ASSERT_EQ(keys.GetEntries().size(), written.size());
    for (const auto& [entry, reference] : written) {
        const CRecordRef* read = keys.Find(entry.first, entry.second);
        ASSERT_NE(read, nullptr) << entry.first;
        EXPECT_EQ(read->Compare(reference), CRecordTable::ORDER_SAME);
    }
}

TEST_F(DocContentKeys, ADuplicateKeyInAChunkIsReportedAndTheFirstStays) {
    CKeyTable& keys = m_content->GetKeyTable();
    ASSERT_TRUE(keys.Insert("dup", 1, m_main));
    CByteBuffer chunk;
    size_t next = 0;
    ASSERT_TRUE(m_content->WriteKeyChunk(chunk, next));
    CRecordRef other(m_main);
    // Leaves the reference on a new record, so that it no longer equals m_main.
    ASSERT_TRUE(other.InsertEmptyAfter(false));
    ASSERT_TRUE(keys.SetRef("dup", 1, other));
    // The chunk still has "dup" on the first record while the table has it on the new one. Reading
    // succeeds all the same: the clash is only reported, and the entry already in the table wins.
    ASSERT_TRUE(m_content->ReadKeyChunk(chunk, 0, 0x00020008));
    m_messages.ProcessPendingUpdates(2);
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{Message(MSG_KEY_IN_USE, "dup")});
    EXPECT_EQ(keys.Find("dup", 1)->Compare(other), CRecordTable::ORDER_SAME);
}

// Opening a document: the recovery copy, the auto-save copy and the kept working copy, with real files.
class DocContentOpen : public StyledContentTest {
protected:
    CPathName At(const std::string& name) const { return CPathName(Path(name).c_str()); }
    // A file's last-write time set `seconds` from now.
    void Age(const std::string& name, int seconds) const {
        // Relative times make the order of the files certain: two files written one after the
        // other could otherwise get equal or nearly equal times. Negative values lie in the past.
        std::filesystem::last_write_time(Path(name),
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
    }
    // A kept working copy at the name: the fixture's content with one paragraph, a key, a heading and a preamble
    // slot, written through WriteDocRecords and copied there.
    void WriteKeptCopy(const std::string& name) {
        Add({}, "A heading", "section");
        Add({}, "Body");
        CRecordRef first;
        first.Attach(m_content->GetEditorTable(Editor()));
        ASSERT_TRUE(first.MoveFirst());
        ASSERT_TRUE(m_content->GetKeyTable().Insert("sec:intro", 1, first));
        auto heading = std::make_unique<COutlineEntry>();
        heading->reference = first;
        heading->text = CCharString("A heading");
        heading->level = 1;
        ASSERT_TRUE(m_content->GetOutlineList().Add(std::move(heading)));
        ASSERT_TRUE(m_content->GetPreamble().SetSlot(0, "Summary", 7, CPreamble::TYPE_TEXT));
        // Key, outline and preamble live in memory until this call puts them into the working
        // file. Copying first would give a kept copy with the paragraphs but without these
        // records.
        ASSERT_TRUE(m_content->WriteDocRecords(1, Editor()));
        ASSERT_TRUE(m_content->WriteCompanionCopy(At(name), false));
    }
    // A new content opening the document with the companions of the fixture's names, with a style table of its own.
    bool Load(std::unique_ptr<CDocContent>& content) {
        // Content before style table: the old content was loaded with the table that is replaced
        // next, and it also has to let go of its files before they are opened again.
        content.reset();
        m_styles = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys);
        content = NewContent();
        // The arguments are the working file, the kept copy, the auto-save copy and the LaTeX
        // file, then no filter. The recovery copy and the backup are not named here, as Load
        // handles doc.dmp and doc.bak by itself.
        return content->Load(At("work2.rf"), At("doc.tsw"), At("doc.asv"), At("doc.tex"), nullptr, m_styles.get());
    }

    std::unique_ptr<CDocStyleTable> m_styles;
};

TEST_F(DocContentOpen, AKeptCopyReopensWithItsParagraphsAndDocumentRecords) {
    WriteKeptCopy("doc.tsw");
    WriteFile("doc.tex", "\\documentclass{article}");
    Age("doc.tex", -100);
    std::unique_ptr<CDocContent> content;
    ASSERT_TRUE(Load(content)) << ::testing::PrintToString(Shown());
    EXPECT_FALSE(content->IsUpToDate()) << "the kept copy is newer than the LaTeX file";
    EXPECT_FALSE(content->IsModified(nullptr)) << "a freshly opened document is not modified";
    // The two paragraphs are in the file already, so attaching adds no default paragraph to the
    // list compared below.
    ASSERT_TRUE(content->AttachEditor(Editor(), m_styles.get(), 0));
    std::vector<std::string> bodies;
    CRecordRef reference;
    reference.Attach(content->GetEditorTable(Editor()));
    CCharString text;
    for (bool more = reference.MoveFirst(); more; more = reference.MoveNext()) {
        content->GetPlainText(reference, text, true);
        bodies.emplace_back(text.GetString());
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"A heading", "Body"}));
    EXPECT_TRUE(content->HasKey(Editor(), "sec:intro"));
    EXPECT_EQ(content->GetOutlineList().GetCount(), 1);
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    ASSERT_TRUE(content->GetPreamble().GetSlot(0, value, length, type));
    EXPECT_EQ(std::string(static_cast<const char*>(value), length), "Summary");
    // Edits go to work2.rf and leave doc.tsw as it was kept.
    EXPECT_EQ(content->GetRecordStore()->GetPath().GetText(), At("work2.rf").GetText()) << "opened through a copy";
}

TEST_F(DocContentOpen, AReadOnlyKeptCopyIsOpenedInPlaceReadOnly) {
    WriteKeptCopy("doc.tsw");
    WriteFile("doc.tex", "\\documentclass{article}");
    std::filesystem::permissions(Path("doc.tsw"), std::filesystem::perms::owner_read);
    EXPECT_EQ(CDocContent::CompanionState(At("doc.tsw"), At("doc.tex")) & CDocContent::COMPANION_READ_ONLY,
              CDocContent::COMPANION_READ_ONLY);
    std::unique_ptr<CDocContent> content;
    ASSERT_TRUE(Load(content));
    // Other than in the test above, the store stands on the kept copy itself, so nothing may be
    // written through it.
    EXPECT_EQ(content->GetRecordStore()->GetPath().GetText(), At("doc.tsw").GetText());
    EXPECT_TRUE(content->IsReadOnly());
    EXPECT_FALSE(PathExists(At("work2.rf"))) << "no working copy is made";
    // A read-only file cannot be deleted on some systems, so the rights are given back at the end.
    std::filesystem::permissions(Path("doc.tsw"), std::filesystem::perms::owner_all);
}

TEST_F(DocContentOpen, WorkingFilesOfAnotherVersionOrUnreadableAreNotUsed) {
    struct Case {
        const char* name;
        // 0 selects the last case, a file that is no record store at all; other values are written
        // as the document header of a real one.
        uint32_t header;
        unsigned message;
    };
    for (const Case& c :
         {Case{"older", 0x00020007, MSG_WORKING_FILE_CANNOT_OPEN}, Case{"newer", 0x00020009, MSG_WORKING_FILE_NEWER},
          Case{"unreadable", 0, MSG_WORKING_FILE_UNREADABLE}}) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(c.name) + ".rf";
        if (c.header) {
            CRecordStore store;
            ASSERT_TRUE(store.Open(At(path), RECORD_ACCESS_READ_WRITE, CRecordFile::KIND_CREATE, true));
            CByteBuffer header;
            unsigned char bytes[4];
            // Low byte first: 0x00020009 is stored as 09 00 02 00.
            WriteLe32(c.header, bytes);
            header.Append(bytes, 4);
            ASSERT_TRUE(store.WriteTyped(header, CRecordStore::TYPED_DOCUMENT_HEADER, 0));
            store.Close();
        } else {
            WriteFile(path, "not a record file at all");
        }
        // The list of shown messages goes on growing across the cases, so it is emptied before
        // each one.
        m_presenter.m_shown.clear();
        auto content = NewContent();
        EXPECT_EQ(content->OpenWorkingFile(At(path), At("doc.tex"), CDocContent::ACCESS_READ_WRITE, m_table.get(),
                                           CCharString(path.c_str()), false),
                  CDocContent::OPEN_FAILED);
        EXPECT_EQ(content->GetRecordStore(), nullptr);
        const std::vector<std::string> shown = Shown();
        ASSERT_FALSE(shown.empty());
        // Earlier messages are allowed; the one that counts is the last, with the name that was
        // passed in for display.
        EXPECT_EQ(shown.back(), Message(c.message, path));
    }
}

TEST_F(DocContentOpen, ARecoveryCopyReplacesTheDocumentOnlyAfterABackup) {
    WriteFile("doc.tex", "before the crash");
    WriteFile("doc.tsw", "kept");
    WriteFile("doc.asv", "auto-saved");
    WriteFile("doc.dmp", "recovered");
    // Both are set 100 seconds back, which leaves doc.dmp and doc.asv as the newer files.
    Age("doc.tex", -100);
    Age("doc.tsw", -100);

    // No: every file stays, and the road goes on to the auto-save copy.
    m_presenter.m_answers = {BUTTON_NO, BUTTON_NO};
    std::unique_ptr<CDocContent> content;
    // With both copies declined only "kept" and the LaTeX file remain; the first is no record file
    // and the second needs a filter, so the load fails.
    EXPECT_FALSE(Load(content));
    std::vector<std::string> shown = Shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], Message(MSG_OFFER_RECOVERY, Path("doc.tex")));
    EXPECT_EQ(shown[1], Message(MSG_OFFER_AUTO_SAVE, Path("doc.tsw")));
    EXPECT_EQ(ReadFile("doc.tex"), "before the crash");
    EXPECT_FALSE(PathExists(At("doc.bak")));

    // Yes: the document goes whole into the backup, the recovery copy over it; the working copies go.
    m_presenter.m_answers = {BUTTON_YES};
    m_presenter.m_shown.clear();
    EXPECT_FALSE(Load(content)) << "the LaTeX file cannot be read without a filter";
    EXPECT_EQ(ReadFile("doc.tex"), "recovered");
    // The backup must hold the old text before doc.tex is overwritten, or that text would be lost.
    EXPECT_EQ(ReadFile("doc.bak"), "before the crash");
    EXPECT_EQ(ReadFile("doc.dmp"), "recovered") << "the recovery copy is kept";
    EXPECT_FALSE(PathExists(At("doc.tsw")));
    EXPECT_FALSE(PathExists(At("doc.asv")));

    // Offered again; a second Yes leaves the backup of the file from before the crash alone.
    m_presenter.m_answers = {BUTTON_YES};
    m_presenter.m_shown.clear();
    EXPECT_FALSE(Load(content));
    EXPECT_EQ(Shown().front(), Message(MSG_OFFER_RECOVERY, Path("doc.tex")));
    // At this point doc.tex already holds "recovered". Backing it up once more would replace the
    // last copy of "before the crash".
    EXPECT_EQ(ReadFile("doc.bak"), "before the crash");
}

TEST_F(DocContentOpen, AnAutoSaveCopyIsOfferedOnlyWhenNotOlderThanTheKeptCopy) {
    // The usable record file is put in the place of the auto-save copy, and doc.tsw gets plain
    // text below. A successful load therefore proves that the auto-save copy was taken.
    WriteKeptCopy("doc.asv");
    WriteFile("doc.tex", "\\documentclass{article}");
    WriteFile("doc.tsw", "an older kept copy");
    // From old to new the order is LaTeX file, kept copy, auto-save copy, at 200, 100 and about 0
    // seconds back.
    Age("doc.tex", -200);
    Age("doc.tsw", -100);
    m_presenter.m_answers = {BUTTON_YES};
    std::unique_ptr<CDocContent> content;
    ASSERT_TRUE(Load(content));
    EXPECT_EQ(Shown().front(), Message(MSG_OFFER_AUTO_SAVE, Path("doc.tsw")));
    EXPECT_FALSE(PathExists(At("doc.asv"))) << "renamed to the kept copy";
    EXPECT_TRUE(PathExists(At("doc.tsw")));
    // Closes the document before new companions are laid beside it.
    content.reset();

    // An auto-save copy older than the kept copy is not offered.
    WriteFile("doc.asv", "stale");
    // doc.tsw is now the former auto-save copy, written during this test; 150 seconds back is
    // older than that, and still newer than doc.tex at 200.
    Age("doc.asv", -150);
    m_presenter.m_shown.clear();
    ASSERT_TRUE(Load(content));
    for (const std::string& text : Shown())
        EXPECT_NE(text, Message(MSG_OFFER_AUTO_SAVE, Path("doc.tsw")));
}

TEST_F(DocContentOpen, AFailedSaveAsKeepsTheOldFileAndTheModifiedState) {
    m_content->GetRecordStore()->SetModified();
    // A separate copy, since the path inside the store may change with the calls that follow.
    const CPathName old = m_content->GetRecordStore()->GetPath();
    EXPECT_FALSE(m_content->SaveRecordFileAs(At("missing/folder/new.rf")));
    EXPECT_EQ(m_content->GetRecordStore()->GetPath().GetText(), old.GetText());
    // After the failure the old store must still be open, so that work can go on and the unsaved
    // changes are not lost.
    EXPECT_TRUE(m_content->GetRecordStore()->IsOpen());
    EXPECT_TRUE(m_content->IsModified(nullptr));
    EXPECT_FALSE(PathExists(At("missing/folder/new.rf")));

    ASSERT_TRUE(m_content->SaveRecordFileAs(At("moved.rf")));
    EXPECT_EQ(m_content->GetRecordStore()->GetPath().GetText(), At("moved.rf").GetText());
    // The new name does not make the document saved: only the record file has moved.
    EXPECT_TRUE(m_content->IsModified(nullptr));

    ASSERT_TRUE(m_content->BeginOperation(CDocContent::OP_INSERT));
    // Ending needs the same number as the beginning. The wrong one returns false and leaves
    // OP_INSERT held until it is ended properly.
    EXPECT_FALSE(m_content->EndOperation(CDocContent::OP_DRAG));
    EXPECT_EQ(m_content->GetCurrentOperation(), CDocContent::OP_INSERT) << "still held";
    EXPECT_TRUE(m_content->EndOperation(CDocContent::OP_INSERT));
}

// Whole tables as text: the clipboard's, the fragments' and the dialog panes' exchange forms.
class DocContentExchange : public DocContentTest {
protected:
    void SetUp() override {
        DocContentTest::SetUp();
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_host.m_app = &m_app;
        ASSERT_TRUE(m_content->AttachEditor(Editor(0), &m_styles, 0));
        m_table = m_content->GetEditorTable(Editor(0));
        // Takes out the default paragraph that attaching has put in, so that a test sees exactly
        // the records it filled in.
        ASSERT_TRUE(m_table->Clear());
    }
    void Fill(const std::vector<std::string>& records) {
        std::string key;
        for (const std::string& record : records)
            ASSERT_TRUE(m_table->AppendRecord(Bytes(record), key));
    }
    std::string TableText() {
        CByteBuffer out;
        // ASSERT_TRUE cannot stand in a function that returns a value, so a failure is noted here
        // and the text is returned anyway.
        EXPECT_TRUE(m_content->GetTableText(Editor(0), out));
        return Text(out);
    }

    CBuiltKeywordCatalog m_catalog;
    // Hides the app of the base fixture. The base's SetUp and m_styles use the base's one; the
    // host is turned to this one, which carries the catalog.
    CFakeApp m_app;
    CRecordTable* m_table = nullptr;
};

TEST_F(DocContentExchange, ATablesTextRestoresItByteForByte) {
    // The bodies are awkward for a reader that looks for the closing brace. Counting raw braces in
    // the first item, the escaped one would leave the count at 1 at its end, and the third has a
    // closing brace behind a percent sign with no opening one.
    const std::vector<std::string> records = {
        TexRecord(" tag=\"Body Text\"", "a {b} \\{ c"),
        TexRecord(" tag=\"section\"", ""),
        TexRecord(" tag=\"Body Text\" et=\"itemize\"", "\\QIT{\\QLD}x % comment }"),
    };
    Fill(records);
    const std::string text = TableText();
    EXPECT_EQ(text, "\\PARA{" + records[0] + "}\\PARA{" + records[1] + "}\\PARA{" + records[2] + "}");

    ASSERT_TRUE(m_table->Clear());
    // A different record, so that a call that did nothing, or only added to the table, would be
    // noticed.
    Fill({TexRecord("", "other")});
    ASSERT_TRUE(m_content->InsertParaItems(Editor(0), CCharString(text.c_str())));
    EXPECT_EQ(Records(m_table), records);
}

TEST_F(DocContentExchange, ATextWithoutRecordsLeavesTheTableAsItWas) {
    const std::vector<std::string> records = {TexRecord("", "kept")};
    Fill(records);
    // In order: nothing, an opening without content, plain text, a word that differs in one
    // letter, and an item that is never closed. In each case the answer is false and the record
    // stays.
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
    // Newline, tab, newline part the blocks. The first block has no header, the second is a
    // complete record.
    const CByteBuffer text = Bytes("plain body\n\t\n" + second);
    ASSERT_TRUE(m_content->ReplaceTableWithBlocks(Editor(0), text, 0, &m_styles, CParaRecord::KIND_TEX));
    const std::vector<std::string> records = Records(m_table);
    ASSERT_EQ(records.size(), 2u);
    const std::string tag = CDocContent::DefaultTagName(&m_styles, 0).GetString();
    // The new header carries the default tag for flags 0, "Body Text", so the record begins with
    // 038 like the empty paragraph.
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
    // The cast holds because the constructor function set in MakeContent makes nothing but
    // CFixedParagraph.
    auto* paragraph = static_cast<CFixedParagraph*>(m_content->GetParagraph(handle, &m_styles));
    ASSERT_NE(paragraph, nullptr);
    // Changed in memory only. The record in the table still says "stored", so the result tells
    // which of the two was read.
    paragraph->m_body = "edited";
    ASSERT_TRUE(m_content->GetFirstParagraphBody(Editor(0), out, work));
    EXPECT_EQ(Text(out), "edited");
    EXPECT_EQ(CParaRecord(work).HeaderLength(), work.GetLength()) << "the work buffer keeps the header";
    // The paragraph is named by its handle, so it has to be released before the handle is.
    m_content->ReleaseParagraph(handle);
    m_content->ReleaseHandle(handle);
}

namespace {

class DocContentPreambleTest : public DocContentTest {
protected:
    // The content is made again over the same working file, as a reopened document's is.
    void Reopen() {
        // The first content must close work.rf before a second one opens it. Opening it again
        // keeps its records, since the summary is read back below.
        m_content.reset();
        MakeContent("work.rf");
    }
    int StoredChunks() {
        CByteBuffer chunk;
        int count = 0;
        // Counts up from 0 to the first chunk that is missing; a chunk behind a gap would not be
        // seen.
        while (m_content->GetRecordStore()->ReadTyped(chunk, CRecordStore::TYPED_PREAMBLE, count))
            ++count;
        return count;
    }
    std::string Raw(int slot) {
        CCharString text;
        // The marker keeps a slot without a text apart from a slot whose text is empty.
        return m_content->GetPreamble().GetSlotRawText(slot, text) ? std::string(text.GetString(), text.GetLength())
                                                                   : "<none>";
    }
};

TEST_F(DocContentPreambleTest, ThePreambleIsWrittenWhileDirtyAndReadOnReopening) {
    CPreamble& preamble = m_content->GetPreamble();
    EXPECT_FALSE(preamble.IsDirty());
    ASSERT_TRUE(m_content->WritePreambleRecords());
    EXPECT_EQ(StoredChunks(), 0) << "a preamble that did not change is not written";

    const std::string big(25000, 'd');
    for (const int slot : {0, 9, 10})
        ASSERT_TRUE(preamble.SetSlot(slot, big.data(), static_cast<int>(big.size()), CPreamble::TYPE_RAW));
    preamble.SetDefaultClass();
    ASSERT_TRUE(m_content->WritePreambleRecords());
    EXPECT_FALSE(preamble.IsDirty());
    // Three slots of 25000 characters are 75000 in all, which takes chunks 0, 1 and 2.
    EXPECT_EQ(StoredChunks(), 3);

    // Written again in one chunk: the reopened document reads only that.
    preamble.Clear();
    ASSERT_TRUE(preamble.SetSlot(0, "summary", 7, CPreamble::TYPE_RAW));
    ASSERT_TRUE(m_content->WritePreambleRecords());
    // The shorter writing has to remove what it no longer uses: with an old chunk 1 left behind,
    // the count would be higher and reopening could bring back slots 9 and 10.
    EXPECT_EQ(StoredChunks(), 1);
    Reopen();
    ASSERT_TRUE(m_content->ReadPreambleRecords());
    // The preamble is fetched from the content again, because the reference from the start of the
    // test went with the old content. Reading leaves it unchanged in the sense of IsDirty, so it
    // is not written back needlessly.
    EXPECT_FALSE(m_content->GetPreamble().IsDirty());
    EXPECT_EQ(Raw(0), "summary");
    EXPECT_EQ(Raw(9), "<none>");
    EXPECT_EQ(Raw(10), "<none>");
    EXPECT_EQ(m_content->GetPreamble().GetClassRecord(), nullptr);
}

} // namespace
