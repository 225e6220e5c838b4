/*
 * Saves documents through the scripted filter and checks the written file, the backup and working
 * copies beside it, and the calls the filter logged. OpenDocument reads the records in and clears
 * the log, WriteScript sets how the filter answers during writing, and Save then runs on m_opened;
 * the tests keep that order. The filter writes one line for each record it takes, so Written()
 * gives the expected file directly, while Offered() shows what it was asked, taken or not. A write
 * script stays in force until another is written.
 */
#include "opened_document_fixture.h"

#include "foundation/file_system.h"
#include "foundation/string_ids.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

// A document read through the scripted filter, then saved through it: the filter writes each record it takes as one
// line of the LaTeX file and logs every call.
class ScriptedSaveTest : public ScriptedFilterTest {
protected:
    // Opens a document of the main records, and the front-matter records when given.
    void OpenDocument(const Strings& main, const Strings& abstract = {}) {
        std::string script;
        for (const std::string& record : main)
            script += Line(1, "-", record);
        for (const std::string& record : abstract)
            script += Line(1, "Abstract", record);
        // ASSERT_TRUE needs a function that returns void. When it fails it leaves this helper
        // only, and the calling test goes on.
        ASSERT_TRUE(Open(script)) << ::testing::PrintToString(Shown());
        // Drops the log of the reading, so that FilterLog() holds calls of the save alone and an
        // empty log means that the filter was not opened for writing.
        std::filesystem::remove(Path("filter.log"));
    }
    void WriteScript(const std::string& script) const { WriteFile("write-script.txt", script); }
    bool Save(const std::string& target, bool backup, int mode, int& status) {
        return m_opened->Save(m_styles.get(), CPathName(Path(target).c_str()), CPathName(Path("doc.kept").c_str()),
                              CPathName(Path("doc.auto").c_str()), CCharString("scripted"), backup, mode, status);
    }
    // The names of the files in the test's folder, but for the filter's log.
    Strings Entries() const {
        Strings names;
        for (const auto& entry : std::filesystem::directory_iterator(Path("")))
            if (entry.is_regular_file() && entry.path().filename() != "filter.log")
                names.push_back(entry.path().filename().string());
        // A directory is iterated in no set order, so the names are sorted to let two listings be
        // compared with ==.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The "record part pass text" lines of the filter's log.
    Strings Offered() const {
        Strings offered;
        std::istringstream log(FilterLog());
        for (std::string line; std::getline(log, line);)
            if (line.rfind("record ", 0) == 0)
                offered.push_back(line.substr(7));
        // Each entry has lost its leading "record " (7 characters), so "2 1 " before a text means
        // part 2, first pass.
        return offered;
    }
    static std::string Written(const Strings& records) {
        std::string text;
        for (const std::string& record : records)
            text += record + "\n";
        return text;
    }
};

TEST_F(ScriptedSaveTest, DeferredRecordsAreOfferedAgainOnAFlushOrAfterTheEndButNoRecordTwice) {
    const std::string a = Body("a"), b = Body("b"), c = Body("c"), d = Body("d");
    // Answer 1 takes a record, 2 defers it, 3 asks for the deferred ones first; once the answers
    // run out, records are taken. In "flushed", a is deferred, b written, and c answers 3: a is
    // offered again and written, then c again, then d, which gives b, a, c, d. In "never flushed",
    // a and c wait until d is written and come back in pass 2, which gives b, d, a, c.
    const struct {
        const char* name;
        std::string answers;
        Strings offered;
        Strings written;
    } cases[] = {
        {"flushed",
         "A 2\nA 1\nA 3\n",
         {"2 1 " + a, "2 1 " + b, "2 1 " + c, "2 1 " + a, "2 1 " + c, "2 1 " + d},
         {b, a, c, d}},
        {"never flushed",
         "A 2\nA 1\nA 2\n",
         {"2 1 " + a, "2 1 " + b, "2 1 " + c, "2 1 " + d, "2 2 " + a, "2 2 " + c},
         {b, d, a, c}},
        {"flush with none deferred",
         "A 3\n",
         {"2 1 " + a, "2 1 " + a, "2 1 " + b, "2 1 " + c, "2 1 " + d},
         {a, b, c, d}},
        {"flush asked twice", "A 3\nA 3\n", {"2 1 " + a, "2 1 " + a, "2 1 " + b, "2 1 " + c, "2 1 " + d}, {b, c, d}},
    };
    for (const auto& step : cases) {
        OpenDocument({a, b, c, d});
        WriteScript(step.answers);
        int status = 0;
        EXPECT_TRUE(Save("out.tex", false, CDocContent::SAVE_AS, status)) << step.name;
        // With nothing deferred, a flush just offers the same record again, still in pass 1. If
        // that second offer is answered with 3 too, there is no third one: the save goes on with b
        // and the file has b, c, d.
        EXPECT_EQ(Offered(), step.offered) << step.name;
        EXPECT_EQ(ReadFile("out.tex"), Written(step.written)) << step.name;
        m_opened.reset();
        std::filesystem::remove(Path("doc.rf"));
    }
}

TEST_F(ScriptedSaveTest, PartsAndPreambleGoToTheFilterAndTheCloseStatusIsKept) {
    OpenDocument({Body("main")}, {Body("front")});
    WriteScript("CLOSE 1 " + std::to_string(0x10007) + "\n");
    int status = 0;
    ASSERT_TRUE(Save("out.tex", false, CDocContent::SAVE_AS, status));
    // The caller gets the status whole, while the preamble slot checked below keeps its low 16
    // bits: 0x10007 & 0xFFFF = 7.
    EXPECT_EQ(status, 0x10007);
    const std::string log = FilterLog();
    EXPECT_EQ(log.rfind("open write\npreamble", 0), 0u) << log;
    // A part line names the part left and the part entered, 0 standing for none: front matter is
    // part 1, the main records part 2. Searching for the run as one string also proves that no
    // other call is logged in between.
    EXPECT_NE(log.find("part 0 1\nrecord 1 1 " + Body("front") + "\npart 1 0\npart 0 2\nrecord 2 1 " + Body("main") +
                       "\npart 2 0\nclose write\n"),
              std::string::npos)
        << log;
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    ASSERT_TRUE(m_opened->GetPreamble().GetSlot(CPreamble::SLOT_CLOSE_STATUS, value, length, type));
    EXPECT_EQ(length, 7);
    EXPECT_TRUE(m_opened->IsUpToDate());
}

TEST_F(ScriptedSaveTest, TheNoAbstractFlagLeavesTheFrontMatterOut) {
    OpenDocument({Body("main")}, {Body("front")});
    // The flag is added to those already set, so the rest of the preamble's flags stay as they
    // were read.
    m_opened->GetPreamble().SetFlags(m_opened->GetPreamble().GetFlags() | CPreamble::FLAG_NO_ABSTRACT);
    int status = 0;
    ASSERT_TRUE(Save("out.tex", false, CDocContent::SAVE_AS, status));
    EXPECT_EQ(FilterLog().find("part 0 1"), std::string::npos) << FilterLog();
    EXPECT_EQ(ReadFile("out.tex"), Written({Body("main")}));
}

TEST_F(ScriptedSaveTest, SavingTwiceWithBackupKeepsOneBackupOfThePreviousVersion) {
    OpenDocument({Body("one")});
    const std::string original = ReadFile("doc.tex");
    Strings expected = Entries();
    expected.push_back("doc.bak");
    std::sort(expected.begin(), expected.end());
    int status = 0;
    ASSERT_TRUE(Save("doc.tex", true, CDocContent::SAVE_AS, status));
    EXPECT_EQ(ReadFile("doc.tex"), Written({Body("one")}));
    EXPECT_EQ(ReadFile("doc.bak"), original);
    ASSERT_TRUE(Save("doc.tex", true, CDocContent::SAVE_AS, status));
    // The first save put the script that was read into doc.bak. Now the first save's output must
    // have replaced it, so the backup is renewed at each save rather than kept from the first.
    EXPECT_EQ(ReadFile("doc.bak"), Written({Body("one")})) << "the backup is the previous version";
    EXPECT_EQ(Entries(), expected) << "one backup, no temporary file";
}

TEST_F(ScriptedSaveTest, AFailedSaveLeavesTheTargetAndItsBackupAsTheyWere) {
    const struct {
        const char* name;
        std::string script;
        unsigned message;
    } cases[] = {
        {"close fails", "CLOSE -1 0\n", MSG_SAVE_FAILED},
        {"open fails", "OPEN 0\n", MSG_FILTER_CANNOT_WRITE},
        // A filter that stops before the last record would leave the rest of the document out of the file.
        {"the filter stops", "A 1\nA 0\n", MSG_FILTER_STOPPED},
    };
    for (const auto& c : cases) {
        OpenDocument({Body("new"), Body("more")});
        // Written after opening, so that the target differs both from the script that was read and
        // from what a save would write; either one getting into doc.tex would show.
        WriteFile("doc.tex", "old file\n");
        WriteFile("doc.bak", "old backup\n");
        WriteScript(c.script);
        // Taken after the write script and the old backup exist, since Entries() counts them too.
        const Strings before = Entries();
        m_presenter.m_shown.clear();
        int status = 0;
        EXPECT_FALSE(Save("doc.tex", true, CDocContent::SAVE_AS, status)) << c.name;
        EXPECT_EQ(ReadFile("doc.tex"), "old file\n") << c.name;
        EXPECT_EQ(ReadFile("doc.bak"), "old backup\n") << c.name;
        EXPECT_EQ(Entries(), before) << c.name << " leaves no temporary file";
        const Strings shown = Shown();
        const std::string message = m_module.FindString(c.message)->GetString();
        // The shown text has its arguments filled in, so only the part before the first "%s" is
        // compared. For a message without one, find gives npos and substr returns the whole
        // message.
        const std::string lead = message.substr(0, message.find("%s"));
        EXPECT_TRUE(
            std::any_of(shown.begin(), shown.end(), [&](const std::string& text) { return text.rfind(lead, 0) == 0; }))
            << c.name << ::testing::PrintToString(shown);
        m_opened.reset();
        std::filesystem::remove(Path("doc.rf"));
    }
}

TEST_F(ScriptedSaveTest, TheNoLatexFlagKeepsAnOrdinarySaveFromTheFileButNotSaveAs) {
    OpenDocument({Body("one")});
    m_opened->GetPreamble().SetFlags(m_opened->GetPreamble().GetFlags() | CPreamble::FLAG_NO_LATEX);
    WriteFile("doc.tex", "as it was\n");
    // An ordinary save of an unmodified document leaves the LaTeX alone anyway. Without this call
    // the test would pass even if the flag did nothing.
    m_opened->GetRecordStore()->SetModified();
    int status = 0;
    EXPECT_TRUE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    EXPECT_EQ(ReadFile("doc.tex"), "as it was\n");
    EXPECT_EQ(FilterLog(), "");
    EXPECT_TRUE(Save("other.tex", false, CDocContent::SAVE_AS, status));
    EXPECT_EQ(ReadFile("other.tex"), Written({Body("one")}));
}

TEST_F(ScriptedSaveTest, AStoreOnlySaveLeavesTheLatexAloneAndAnswersFalse) {
    OpenDocument({Body("one")});
    WriteFile("doc.tex", "as it was\n");
    m_opened->GetRecordStore()->SetModified();
    int status = 0;
    // False here does not mean that nothing was saved: doc.auto is written. The document stays
    // modified because its LaTeX file is still behind.
    EXPECT_FALSE(Save("doc.tex", false, CDocContent::SAVE_STORE_ONLY, status));
    EXPECT_EQ(ReadFile("doc.tex"), "as it was\n");
    EXPECT_TRUE(std::filesystem::exists(Path("doc.auto")));
    EXPECT_TRUE(m_opened->IsModified(nullptr));
}

TEST_F(ScriptedSaveTest, AnUnmodifiedDocumentIsSavedWithoutWriting) {
    OpenDocument({Body("one")});
    // The file is made to differ from the records, so that any writing of it would be noticed.
    WriteFile("doc.tex", "as it was\n");
    int status = 0;
    EXPECT_TRUE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    EXPECT_EQ(ReadFile("doc.tex"), "as it was\n");
}

TEST_F(ScriptedSaveTest, AnExportCopyAnswersWhatTheExportGave) {
    OpenDocument({Body("one")});
    WriteScript("CLOSE -1 0\n");
    EXPECT_FALSE(m_opened->ExportCopy(CPathName(Path("copy.tex").c_str()), CPathName(Path("doc.tex").c_str()),
                                      CCharString("scripted"), m_styles.get()));
    // The filter fails only at its close, after the records were offered, yet no partial copy may
    // be left under the target's name.
    EXPECT_FALSE(std::filesystem::exists(Path("copy.tex")));
    // Replaces the failing script by an empty one; otherwise the second export would get the same
    // CLOSE answer.
    WriteScript("");
    EXPECT_TRUE(m_opened->ExportCopy(CPathName(Path("copy.tex").c_str()), CPathName(Path("doc.tex").c_str()),
                                     CCharString("scripted"), m_styles.get()));
    EXPECT_EQ(ReadFile("copy.tex"), Written({Body("one")}));
}

TEST_F(ScriptedSaveTest, TheKeptWorkingCopyFollowsTheKeepFlag) {
    OpenDocument({Body("one")});
    WriteFile("doc.kept", "stale");
    m_opened->GetRecordStore()->SetModified();
    int status = 0;
    ASSERT_TRUE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    // Without the keep flag a save does more than skip the copy: it removes the one left from
    // before.
    EXPECT_FALSE(std::filesystem::exists(Path("doc.kept")));
    m_opened->GetPreamble().SetFlags(m_opened->GetPreamble().GetFlags() | CPreamble::FLAG_KEEP_WORKING_COPY);
    // The save above left the document unmodified, so it is marked again to make the next ordinary
    // save do its work.
    m_opened->GetRecordStore()->SetModified();
    ASSERT_TRUE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    // The kept copy is the record file byte for byte, not the LaTeX.
    EXPECT_EQ(ReadFile("doc.kept"), ReadFile("doc.rf"));
}

TEST_F(ScriptedSaveTest, TheReadOnlyFlagMakesTheSavedFileReadOnlyAndAReadOnlyTargetIsNotReplaced) {
    OpenDocument({Body("one")});
    m_opened->GetPreamble().SetFlags(m_opened->GetPreamble().GetFlags() | CPreamble::FLAG_READ_ONLY_LATEX);
    int status = 0;
    ASSERT_TRUE(Save("doc.tex", false, CDocContent::SAVE_AS, status));
    EXPECT_FALSE(GetFileAttrFlag(CPathName(Path("doc.tex").c_str()), 0));
    m_opened->GetRecordStore()->SetModified();
    // The first save has logged its calls. They are cleared so that the empty log below proves the
    // refusal came before the filter was opened.
    std::filesystem::remove(Path("filter.log"));
    EXPECT_FALSE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    EXPECT_EQ(FilterLog(), "");
    // A refused save must not count as one: the document still has changes to save.
    EXPECT_TRUE(m_opened->IsModified(nullptr));
    // Gives the write permission back, so that the file does not hinder whatever later replaces or
    // deletes it.
    std::filesystem::permissions(Path("doc.tex"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(ScriptedSaveTest, ATargetNamedLikeItsBackupIsReplacedWithoutOne) {
    OpenDocument({Body("one")});
    // A backup takes the target's name with the extension .bak, as doc.tex gives doc.bak. For
    // notes.bak that is the target itself, so there is no separate name to keep the old version
    // under.
    WriteFile("notes.bak", "old\n");
    const Strings before = Entries();
    int status = 0;
    ASSERT_TRUE(Save("notes.bak", true, CDocContent::SAVE_AS, status));
    EXPECT_EQ(ReadFile("notes.bak"), Written({Body("one")}));
    // The same names as before: neither a backup under another name nor a temporary file is left.
    EXPECT_EQ(Entries(), before);
}
