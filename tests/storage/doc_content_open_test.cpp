/*
 * Checks which file a content opens when a document has companions beside it: a recovery copy, an
 * auto-save copy, a kept working copy or none that is usable. WriteKeptCopy produces a real kept
 * copy, Age puts the files in a definite order in time, and Load opens the document through a
 * fresh content. The presenter is given its answers before Load, and the messages it has shown are
 * compared afterwards. The last test covers saving the record file under another name and the
 * operation a content holds.
 */
#include "styled_content_fixture.h"

#include "foundation/byte_order.h"
#include "foundation/file_system.h"
#include "foundation/string_ids.h"

#include <filesystem>
#include <gtest/gtest.h>

// Opening a document: the recovery copy, the auto-save copy and the kept working copy, with real files.
class DocContentOpen : public StyledContentTest {
protected:
    CPathName At(const std::string& name) const { return CPathName(Path(name).c_str()); }
    // A file's last-write time set `seconds` from now.
    void Age(const std::string& name, int seconds) const {
        // A negative number puts the file in the past. Times set this way keep a clear order even
        // when the files are written within the same moment.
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
        // The key, the outline entry and the preamble slot were only set in memory; they must be
        // written to the working file before it is copied.
        ASSERT_TRUE(m_content->WriteDocRecords(1, Editor()));
        ASSERT_TRUE(m_content->WriteCompanionCopy(At(name), false));
    }
    // A new content opening the document with the companions of the fixture's names, with a style table of its own.
    bool Load(std::unique_ptr<CDocContent>& content) {
        // The old content goes first, because it was opened with the style table that the next
        // line replaces.
        content.reset();
        m_styles = std::make_unique<CDocStyleTable>(m_settings, &m_app, &m_programKeys);
        content = NewContent();
        // The order is working file, kept copy, auto-save copy, LaTeX file. The recovery copy
        // doc.dmp and the backup doc.bak are not passed; Load works with them on its own.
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
    // The table already has its two paragraphs, so attaching adds no default one and the bodies
    // can be compared exactly.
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
    // The work goes on in work2.rf, so doc.tsw is not the file that edits reach.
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
    EXPECT_EQ(content->GetRecordStore()->GetPath().GetText(), At("doc.tsw").GetText());
    EXPECT_TRUE(content->IsReadOnly());
    // A writable kept copy is opened through work2.rf; this one is used where it lies, which is
    // why the content has to be read-only.
    EXPECT_FALSE(PathExists(At("work2.rf"))) << "no working copy is made";
    // Some systems refuse to delete a read-only file, so the owner's rights come back before the
    // test ends.
    std::filesystem::permissions(Path("doc.tsw"), std::filesystem::perms::owner_all);
}

TEST_F(DocContentOpen, WorkingFilesOfAnotherVersionOrUnreadableAreNotUsed) {
    struct Case {
        const char* name;
        // A header of 0 means that no record store is made and plain text is written instead.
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
            // The header is stored with its low byte first: 0x00020007 becomes the bytes 07 00 02
            // 00.
            WriteLe32(c.header, bytes);
            header.Append(bytes, 4);
            ASSERT_TRUE(store.WriteTyped(header, CRecordStore::TYPED_DOCUMENT_HEADER, 0));
            store.Close();
        } else {
            WriteFile(path, "not a record file at all");
        }
        // Messages of the previous case would otherwise count for this one.
        m_presenter.m_shown.clear();
        auto content = NewContent();
        EXPECT_EQ(content->OpenWorkingFile(At(path), At("doc.tex"), CDocContent::ACCESS_READ_WRITE, m_table.get(),
                                           CCharString(path.c_str()), false),
                  CDocContent::OPEN_FAILED);
        // A refused file must not stay behind as the content's store.
        EXPECT_EQ(content->GetRecordStore(), nullptr);
        const std::vector<std::string> shown = Shown();
        ASSERT_FALSE(shown.empty());
        // Only the last message is compared, as others may come before it. It names the file by
        // the text passed to OpenWorkingFile.
        EXPECT_EQ(shown.back(), Message(c.message, path));
    }
}

TEST_F(DocContentOpen, ARecoveryCopyReplacesTheDocumentOnlyAfterABackup) {
    WriteFile("doc.tex", "before the crash");
    WriteFile("doc.tsw", "kept");
    WriteFile("doc.asv", "auto-saved");
    WriteFile("doc.dmp", "recovered");
    // The document and the kept copy lie 100 seconds back, so the recovery copy and the auto-save
    // copy are newer than both.
    Age("doc.tex", -100);
    Age("doc.tsw", -100);

    // No: every file stays, and the road goes on to the auto-save copy.
    m_presenter.m_answers = {BUTTON_NO, BUTTON_NO};
    std::unique_ptr<CDocContent> content;
    EXPECT_FALSE(Load(content));
    std::vector<std::string> shown = Shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], Message(MSG_OFFER_RECOVERY, Path("doc.tex")));
    EXPECT_EQ(shown[1], Message(MSG_OFFER_AUTO_SAVE, Path("doc.tsw")));
    EXPECT_EQ(ReadFile("doc.tex"), "before the crash");
    EXPECT_FALSE(PathExists(At("doc.bak")));

    // Yes: the document goes whole into the backup, the recovery copy over it; the working copies go.
    m_presenter.m_answers = {BUTTON_YES};
    // One answer is enough here, because the auto-save copy is removed along with the kept copy
    // and no second question follows.
    m_presenter.m_shown.clear();
    EXPECT_FALSE(Load(content)) << "the LaTeX file cannot be read without a filter";
    EXPECT_EQ(ReadFile("doc.tex"), "recovered");
    EXPECT_EQ(ReadFile("doc.bak"), "before the crash");
    EXPECT_EQ(ReadFile("doc.dmp"), "recovered") << "the recovery copy is kept";
    EXPECT_FALSE(PathExists(At("doc.tsw")));
    EXPECT_FALSE(PathExists(At("doc.asv")));

    // Offered again; a second Yes leaves the backup of the file from before the crash alone.
    m_presenter.m_answers = {BUTTON_YES};
    m_presenter.m_shown.clear();
    EXPECT_FALSE(Load(content));
    EXPECT_EQ(Shown().front(), Message(MSG_OFFER_RECOVERY, Path("doc.tex")));
    // By now doc.tex holds "recovered", so a second backup would have overwritten the only copy of
    // the text from before the crash.
    EXPECT_EQ(ReadFile("doc.bak"), "before the crash");
}

TEST_F(DocContentOpen, AnAutoSaveCopyIsOfferedOnlyWhenNotOlderThanTheKeptCopy) {
    // The auto-save copy is the real record file here, while doc.tsw gets plain text. Load can
    // succeed only with the content of the auto-save copy.
    WriteKeptCopy("doc.asv");
    WriteFile("doc.tex", "\\documentclass{article}");
    WriteFile("doc.tsw", "an older kept copy");
    Age("doc.tex", -200);
    Age("doc.tsw", -100);
    m_presenter.m_answers = {BUTTON_YES};
    std::unique_ptr<CDocContent> content;
    ASSERT_TRUE(Load(content));
    EXPECT_EQ(Shown().front(), Message(MSG_OFFER_AUTO_SAVE, Path("doc.tsw")));
    EXPECT_FALSE(PathExists(At("doc.asv"))) << "renamed to the kept copy";
    EXPECT_TRUE(PathExists(At("doc.tsw")));
    content.reset();

    // An auto-save copy older than the kept copy is not offered.
    WriteFile("doc.asv", "stale");
    // The kept copy is now the renamed auto-save copy, written during this test, so 150 seconds
    // back is older.
    Age("doc.asv", -150);
    m_presenter.m_shown.clear();
    ASSERT_TRUE(Load(content));
    for (const std::string& text : Shown())
        EXPECT_NE(text, Message(MSG_OFFER_AUTO_SAVE, Path("doc.tsw")));
}

TEST_F(DocContentOpen, AFailedSaveAsKeepsTheOldFileAndTheModifiedState) {
    m_content->GetRecordStore()->SetModified();
    // Kept as a value of its own, to compare with the store's path after the failed call.
    const CPathName old = m_content->GetRecordStore()->GetPath();
    EXPECT_FALSE(m_content->SaveRecordFileAs(At("missing/folder/new.rf")));
    EXPECT_EQ(m_content->GetRecordStore()->GetPath().GetText(), old.GetText());
    EXPECT_TRUE(m_content->GetRecordStore()->IsOpen());
    EXPECT_TRUE(m_content->IsModified(nullptr));
    EXPECT_FALSE(PathExists(At("missing/folder/new.rf")));

    ASSERT_TRUE(m_content->SaveRecordFileAs(At("moved.rf")));
    EXPECT_EQ(m_content->GetRecordStore()->GetPath().GetText(), At("moved.rf").GetText());
    // Moving the record file to another name does not count as saving the document, so the
    // modified state stays.
    EXPECT_TRUE(m_content->IsModified(nullptr));

    ASSERT_TRUE(m_content->BeginOperation(CDocContent::OP_INSERT));
    // An operation ends only under the number it was begun with; a wrong one is refused and
    // changes nothing.
    EXPECT_FALSE(m_content->EndOperation(CDocContent::OP_DRAG));
    EXPECT_EQ(m_content->GetCurrentOperation(), CDocContent::OP_INSERT) << "still held";
    EXPECT_TRUE(m_content->EndOperation(CDocContent::OP_INSERT));
}
