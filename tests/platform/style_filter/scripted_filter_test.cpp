/*
 * Opens documents from a script that stands in for a LaTeX reader, saves them through the same
 * scripted filter, and checks what reaches the record tables, the messages, the log and the files.
 * In reading, script lines give records, keys, definitions and front matter or force a result; in
 * writing, write-script.txt gives the filter's answers. The opened document, its styles and the
 * test folder are shared between the steps of a test, so loops drop the document and its doc.rf
 * before the next case. Saving tests first open a document, then clear the log, then set the write
 * script.
 */
#include "opened_document_fixture.h"

#include "foundation/file_system.h"
#include "foundation/string_ids.h"
#include "graphics/store/graphics_store.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

// Whether one of the boxes shown has the message's text.
static bool HasShown(const Strings& shown, const std::string& text) {
    // The whole text has to match, so a message with a parameter is found only when Message is
    // given the same parameter.
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}

// The table name "-" stands for MAIN. The order one, n1, two, n2 therefore switches tables three
// times, and a name that comes back must append to its table rather than start it anew.
TEST_F(ScriptedFilterTest, RecordsLandInTheirTablesAlsoWhenATableNameComesBack) {
    ASSERT_TRUE(Open(Line(1, "-", Body("one")) + Line(1, "Notes", Body("n1")) + Line(1, "MAIN", Body("two")) +
                     Line(1, "Notes", Body("n2"))))
        << ::testing::PrintToString(Shown());
    EXPECT_EQ(Records("MAIN"), (Strings{Body("one"), Body("two")}));
    EXPECT_EQ(Records("Notes"), (Strings{Body("n1"), Body("n2")}));
    EXPECT_FALSE(m_opened->IsReadOnly());
    EXPECT_TRUE(m_opened->IsUpToDate());
    EXPECT_EQ(FilterLog(), "open read\nclose read\n");
}

// A stop of the filter, or a record that cannot be stored whole, ends the reading: the records before it stay, the
// rest is not read, and the document opens read-only so that a save cannot replace the file with the part read.
TEST_F(ScriptedFilterTest, AReadingThatStopsKeepsTheRecordsBeforeAndOpensReadOnly) {
    // Code 1 delivers a record, so the first four cases fail in different ways under it or a stop
    // code: a header number of two digits where records have three, a text without a header, one
    // too long to store whole, and 9997. Codes 9998 and 9999 stop the reading with messages of
    // their own, even though the text beside them is a well-formed record.
    const struct {
        int code;
        std::string text;
        unsigned message;
    } cases[] = {
        {1, "12<p type=\"texpara\" >two digits", MSG_BAD_RECORD}, {1, "-", MSG_BAD_RECORD},
        {1, Body(std::string(29999, 'x')), MSG_BAD_RECORD},       {9997, Body("bad"), MSG_BAD_RECORD},
        {9998, Body("failed"), MSG_FILTER_READ_FAILED},           {9999, Body("aborted"), MSG_FILTER_ABORTED},
    };
    for (const auto& c : cases) {
        // The messages add up over the cases. Four cases in a row expect MSG_BAD_RECORD, so
        // without this a box of an earlier case would satisfy a later one.
        m_presenter.m_shown.clear();
        ASSERT_TRUE(Open(Line(1, "-", Body("before")) + Line(c.code, "-", c.text) + Line(1, "-", Body("after"))))
            << c.code;
        // "before" shows that what was stored stays, and the absence of "after" that the reading
        // ended at the stop instead of passing over the bad record.
        EXPECT_EQ(Records("MAIN"), Strings{Body("before")}) << c.code << " " << c.text.substr(0, 20);
        const Strings shown = Shown();
        EXPECT_TRUE(HasShown(shown, Message(c.message))) << c.code << ::testing::PrintToString(shown);
        EXPECT_TRUE(HasShown(shown, Message(MSG_READ_STOPPED_EARLY, Path("doc.tex"))))
            << ::testing::PrintToString(shown);
        EXPECT_TRUE(m_opened->IsReadOnly()) << c.code;
        // "close read" and its line end are 11 characters, so this compares the last call in the
        // log: the filter is closed after a stop too.
        EXPECT_EQ(FilterLog().substr(FilterLog().size() - 11), "close read\n") << "the filter is closed";
        // The document is released before its store file is removed, and the next case begins
        // without records of this one.
        m_opened.reset();
        std::filesystem::remove(Path("doc.rf"));
    }
}

// Code 7777 passes over one record and goes on. The text beside it is not examined: "not a record"
// would count as a bad record under code 1, but here it raises no stop and the document stays
// writable.
TEST_F(ScriptedFilterTest, ASkippedRecordIsNotStored) {
    ASSERT_TRUE(Open(Line(1, "-", Body("one")) + Line(7777, "-", Body("skipped")) + Line(7777, "-", "not a record") +
                     Line(1, "-", Body("two"))));
    EXPECT_EQ(Records("MAIN"), (Strings{Body("one"), Body("two")}));
    EXPECT_FALSE(m_opened->IsReadOnly());
}

// A K line belongs to the record before it and gives a kind and a text. Kind 1 with "sec:one"
// comes twice and stays with "first"; kind 2 with the same text is a different key and leads to
// "second".
TEST_F(ScriptedFilterTest, TheFirstOfTwoKeysOfOneTextAndKindWins) {
    ASSERT_TRUE(Open(Line(1, "-", Body("first")) + "K 1 sec:one\n" + Line(1, "-", Body("second")) +
                     "K 1 sec:one\nK 2 sec:one\n"));
    const CRecordRef* label = m_opened->GetKeyTable().Find("sec:one", 1);
    ASSERT_NE(label, nullptr);
    CByteBuffer text;
    // Find gives a pointer to const, so the record is read through a copy of the reference and the
    // table's entry is left alone.
    CRecordRef(*label).ReadInto(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.GetData()), text.GetLength()), Body("first"));
    const CRecordRef* other = m_opened->GetKeyTable().Find("sec:one", 2);
    ASSERT_NE(other, nullptr);
    CRecordRef(*other).ReadInto(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.GetData()), text.GetLength()), Body("second"));
    // Opening waits on no box: the status line tells of the second key.
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    // The status line is checked by its last text, so the notice of the repeated key must be the
    // latest one written there.
    ASSERT_FALSE(m_app.m_statusTexts.empty());
    EXPECT_EQ(std::string(m_app.m_statusTexts.back().text.GetString()), Message(MSG_KEY_IN_USE, "sec:one"));
}

// KNULL puts a null between two keys of the first record: "before" is found and "after" is not, as
// the walk ends at the null. KEYSNULL gives the second record a null first pointer, and that
// record is stored all the same.
TEST_F(ScriptedFilterTest, ANullInTheKeyArrayEndsItsWalkAndANullFirstPointerGivesNoKeys) {
    ASSERT_TRUE(Open(Line(1, "-", Body("one")) + "K 1 before\nKNULL\nK 1 after\n" + Line(1, "-", Body("two")) +
                     "KEYSNULL 4\n"));
    EXPECT_NE(m_opened->GetKeyTable().Find("before", 1), nullptr);
    EXPECT_EQ(m_opened->GetKeyTable().Find("after", 1), nullptr);
    EXPECT_EQ(Records("MAIN").size(), 2u);
}

// The definitions are in the script both times and only the flag differs, so the flag alone
// decides whether they are kept.
TEST_F(ScriptedFilterTest, DefinitionsAreKeptAsTypedRecordOnlyWhenTheFilterHasThem) {
    const std::string definitions = "D 1 theorem Theorem\nD 2 note -\n";
    for (const int flags : {0, static_cast<int>(STYLE_FILTER_HAS_DEFINITIONS)}) {
        ASSERT_TRUE(Open("FLAGS " + std::to_string(flags) + "\n" + definitions + Line(1, "-", Body("one"))));
        CByteBuffer typed;
        const bool present = m_opened->GetRecordStore()->ReadTyped(typed, CRecordStore::TYPED_DEFINITIONS, 0);
        if (flags) {
            ASSERT_TRUE(present);
            // Each definition is stored as name, text and number, each ended by a zero byte; the
            // "-" of the second one becomes an empty text. The literal is split before the digits
            // because "\01" in one piece would be read as a single octal escape. The zero after
            // the final 2 is the literal's own terminator.
            static const char bytes[] = "theorem\0Theorem\0"
                                        "1\0note\0\0"
                                        "2";
            // The length is passed because the bytes contain zeros: built from the pointer alone,
            // the string would end after "theorem".
            const std::string expected(bytes, sizeof bytes);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(typed.GetData()), typed.GetLength()), expected);
        } else {
            // Without the flag the typed record may be missing or empty; both count as no
            // definitions.
            EXPECT_TRUE(!present || typed.GetLength() == 0) << "no definitions without the flag";
        }
        m_opened.reset();
        std::filesystem::remove(Path("doc.rf"));
    }
}

// The M codes are 100 above the number in the record's tag: 101 gives f_1 and 102 gives f_2. Code
// 110 is the append mark: items before it go ahead of the filter's own Abstract records, items
// after it go behind them. The order is thus the two title lines, "own", then the author.
TEST_F(ScriptedFilterTest, FrontMatterIsCutAtLineBreaksAndTheAppendMarkIsNotStored) {
    ASSERT_TRUE(Open(Line(1, "Abstract", Body("own")) + "M 101 Title First line\\\\Second line\nM 110 - -\n" +
                     "M 102 Author Someone\n"));
    const Strings front = Records("Abstract");
    ASSERT_EQ(front.size(), 4u) << ::testing::PrintToString(front);
    EXPECT_NE(front[0].find("et=\"f_1\""), std::string::npos) << front[0];
    EXPECT_NE(front[0].find(">\\QIT{\\QLS{Title}}First line"), std::string::npos) << front[0];
    // The second line of the title keeps the tag f_1 but has no \QIT label, so the item's name
    // appears once however many lines it is cut into.
    EXPECT_NE(front[1].find("et=\"f_1\""), std::string::npos) << front[1];
    EXPECT_EQ(front[1].find("\\QIT"), std::string::npos) << front[1];
    EXPECT_EQ(front[1].substr(front[1].size() - 11), "Second line");
    EXPECT_EQ(front[2], Body("own"));
    EXPECT_NE(front[3].find("et=\"f_2\""), std::string::npos) << front[3];
    EXPECT_NE(front[3].find("\\QIT{\\QLS{Author}}Someone"), std::string::npos) << front[3];
    // Stored as an item, the mark 110 would have the tag f_10.
    for (const std::string& record : front)
        EXPECT_EQ(record.find("f_10"), std::string::npos) << record;
}

TEST_F(ScriptedFilterTest, TheLow16BitsOfTheCloseStatusAreKeptInTheirSlot) {
    // 0x12345 does not fit in 16 bits: the upper 1 is dropped and 0x2345 is kept.
    ASSERT_TRUE(Open("CLOSE 1 " + std::to_string(0x12345) + "\n" + Line(1, "-", Body("one"))));
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    ASSERT_TRUE(m_opened->GetPreamble().GetSlot(CPreamble::SLOT_CLOSE_STATUS, value, length, type));
    // The slot gives its number through the length argument, not through the value pointer.
    EXPECT_EQ(length, 0x2345);
}

// An open result of 0 means nothing was read and -1 an error. They differ in the message, but in
// both the filter still gets its close call and Open answers false.
TEST_F(ScriptedFilterTest, AFilterThatReadsNothingOrFailsToOpenGivesNoDocumentAndIsClosed) {
    const struct {
        int result;
        unsigned message;
    } cases[] = {{0, MSG_FILTER_READ_NOTHING}, {-1, MSG_FILTER_READ_ERROR}};
    for (const auto& c : cases) {
        m_presenter.m_shown.clear();
        // The log is compared whole, so the calls of the case before must be gone. Removing a file
        // that does not exist is no error here.
        std::filesystem::remove(Path("filter.log"));
        EXPECT_FALSE(Open("OPEN " + std::to_string(c.result) + "\n" + Line(1, "-", Body("one"))));
        EXPECT_TRUE(HasShown(Shown(), Message(c.message, Path("doc.tex")))) << ::testing::PrintToString(Shown());
        EXPECT_EQ(FilterLog(), "open read\nclose read\n");
        m_opened.reset();
        std::filesystem::remove(Path("doc.rf"));
    }
}

// A document read through the scripted filter, then saved through it: the filter writes each record it takes as one
// line of the LaTeX file and logs every call.
class ScriptedSaveTest : public ScriptedFilterTest {
protected:
    // Opens a document of the main records, and the front-matter records when given.
    void OpenDocument(const Strings& main, const Strings& abstract = {}) {
        // Main records come first in the script and Abstract records after them. A save hands them
        // over the other way round, so the order in the log comes from the save and not from the
        // reading.
        std::string script;
        for (const std::string& record : main)
            script += Line(1, "-", record);
        for (const std::string& record : abstract)
            script += Line(1, "Abstract", record);
        ASSERT_TRUE(Open(script)) << ::testing::PrintToString(Shown());
        // The reading has logged its own open and close. With the log removed, what FilterLog
        // returns afterwards comes from the save alone.
        std::filesystem::remove(Path("filter.log"));
    }
    void WriteScript(const std::string& script) const { WriteFile("write-script.txt", script); }
    // The kept copy and the automatic save have fixed names, so tests can look for doc.kept and
    // doc.auto. The status comes back through the reference, and the return value tells whether
    // the save succeeded in the sense of its mode.
    bool Save(const std::string& target, bool backup, int mode, int& status) {
        return m_opened->Save(m_styles.get(), CPathName(Path(target).c_str()), CPathName(Path("doc.kept").c_str()),
                              CPathName(Path("doc.auto").c_str()), CCharString("scripted"), backup, mode, status);
    }
    // The names of the files in the test's folder, but for the filter's log.
    Strings Entries() const {
        // A directory iterator promises no order, so the names are sorted to make two listings
        // comparable. The log is left out because a save changes whether it exists.
        Strings names;
        for (const auto& entry : std::filesystem::directory_iterator(Path("")))
            if (entry.is_regular_file() && entry.path().filename() != "filter.log")
                names.push_back(entry.path().filename().string());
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
        return offered;
    }
    static std::string Written(const Strings& records) {
        std::string text;
        for (const std::string& record : records)
            text += record + "\n";
        return text;
    }
};

// Answer 1 takes a record, 2 defers it and 3 asks for the deferred ones first; once the script's
// answers run out, records are taken. In "flushed", a is deferred, b taken, and c answers 3: a is
// offered again, then c, then d, so the file has b, a, c, d. The number after the part is the
// pass, and it becomes 2 only for what is still deferred after the end.
TEST_F(ScriptedSaveTest, DeferredRecordsAreOfferedAgainOnAFlushOrAfterTheEndButNoRecordTwice) {
    const std::string a = Body("a"), b = Body("b"), c = Body("c"), d = Body("d");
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
    // The caller gets the whole status 0x10007, while the preamble slot checked below keeps its
    // low 16 bits, 7.
    EXPECT_EQ(status, 0x10007);
    const std::string log = FilterLog();
    // rfind from position 0 tests for a prefix: the preamble must follow the open directly, before
    // a part begins.
    EXPECT_EQ(log.rfind("open write\npreamble", 0), 0u) << log;
    // A part line names the part that ends and the one that begins, with 0 for none: "part 0 1"
    // begins the front matter, "part 1 0" ends it, and the main records follow as part 2.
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
    // The flag is added to those already set, so the rest of the preamble's flags stay as the
    // reading left them.
    m_opened->GetPreamble().SetFlags(m_opened->GetPreamble().GetFlags() | CPreamble::FLAG_NO_ABSTRACT);
    int status = 0;
    ASSERT_TRUE(Save("out.tex", false, CDocContent::SAVE_AS, status));
    // "part 0 1" would begin the front matter. Its absence shows that the part is not even opened,
    // rather than opened and left empty.
    EXPECT_EQ(FilterLog().find("part 0 1"), std::string::npos) << FilterLog();
    EXPECT_EQ(ReadFile("out.tex"), Written({Body("main")}));
}

TEST_F(ScriptedSaveTest, SavingTwiceWithBackupKeepsOneBackupOfThePreviousVersion) {
    OpenDocument({Body("one")});
    const std::string original = ReadFile("doc.tex");
    // The listing is taken before the first save and gets only doc.bak added, so a leftover
    // temporary file would break the comparison at the end. It is sorted again because the new
    // name was put last.
    Strings expected = Entries();
    expected.push_back("doc.bak");
    std::sort(expected.begin(), expected.end());
    int status = 0;
    ASSERT_TRUE(Save("doc.tex", true, CDocContent::SAVE_AS, status));
    EXPECT_EQ(ReadFile("doc.tex"), Written({Body("one")}));
    EXPECT_EQ(ReadFile("doc.bak"), original);
    // SAVE_AS writes although nothing has changed since the first save. The backup therefore moves
    // on from the original file to the output of the first save.
    ASSERT_TRUE(Save("doc.tex", true, CDocContent::SAVE_AS, status));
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
        // Two records are needed for the stopping case: "new" is answered 1 and taken, "more" is
        // answered 0 and ends the save.
        OpenDocument({Body("new"), Body("more")});
        WriteFile("doc.tex", "old file\n");
        WriteFile("doc.bak", "old backup\n");
        WriteScript(c.script);
        // Taken after the target, the backup and the script are in place, so that these files do
        // not count as left by the save.
        const Strings before = Entries();
        m_presenter.m_shown.clear();
        int status = 0;
        EXPECT_FALSE(Save("doc.tex", true, CDocContent::SAVE_AS, status)) << c.name;
        EXPECT_EQ(ReadFile("doc.tex"), "old file\n") << c.name;
        EXPECT_EQ(ReadFile("doc.bak"), "old backup\n") << c.name;
        EXPECT_EQ(Entries(), before) << c.name << " leaves no temporary file";
        const Strings shown = Shown();
        const std::string message = m_module.FindString(c.message)->GetString();
        // The parameter of the message is not compared, only the text before its "%s". In a
        // message without one, find gives npos and substr keeps the whole text.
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
    // An ordinary save of an unmodified document leaves the file alone anyway. Without this mark
    // the test would pass even if the flag had no effect.
    m_opened->GetRecordStore()->SetModified();
    int status = 0;
    EXPECT_TRUE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    EXPECT_EQ(ReadFile("doc.tex"), "as it was\n");
    // The empty log shows that the filter is not called at all, although the save answers true.
    EXPECT_EQ(FilterLog(), "");
    EXPECT_TRUE(Save("other.tex", false, CDocContent::SAVE_AS, status));
    EXPECT_EQ(ReadFile("other.tex"), Written({Body("one")}));
}

TEST_F(ScriptedSaveTest, AStoreOnlySaveLeavesTheLatexAloneAndAnswersFalse) {
    OpenDocument({Body("one")});
    WriteFile("doc.tex", "as it was\n");
    m_opened->GetRecordStore()->SetModified();
    int status = 0;
    // False does not mean failure here: the store is written to doc.auto, but the document still
    // counts as modified because its LaTeX file is not up to date.
    EXPECT_FALSE(Save("doc.tex", false, CDocContent::SAVE_STORE_ONLY, status));
    EXPECT_EQ(ReadFile("doc.tex"), "as it was\n");
    EXPECT_TRUE(std::filesystem::exists(Path("doc.auto")));
    EXPECT_TRUE(m_opened->IsModified(nullptr));
}

// No SetModified here: the save answers true because there is nothing to do, and the text put into
// doc.tex behind the document's back is still there.
TEST_F(ScriptedSaveTest, AnUnmodifiedDocumentIsSavedWithoutWriting) {
    OpenDocument({Body("one")});
    WriteFile("doc.tex", "as it was\n");
    int status = 0;
    EXPECT_TRUE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    EXPECT_EQ(ReadFile("doc.tex"), "as it was\n");
}

TEST_F(ScriptedSaveTest, AnExportCopyAnswersWhatTheExportGave) {
    OpenDocument({Body("one")});
    // The filter takes the record but reports failure on closing, so the copy must not appear
    // under its name even though something was written for it.
    WriteScript("CLOSE -1 0\n");
    EXPECT_FALSE(m_opened->ExportCopy(CPathName(Path("copy.tex").c_str()), CPathName(Path("doc.tex").c_str()),
                                      CCharString("scripted"), m_styles.get()));
    EXPECT_FALSE(std::filesystem::exists(Path("copy.tex")));
    // An empty script leaves the filter to its own answers: it opens, takes the record and closes
    // with success.
    WriteScript("");
    EXPECT_TRUE(m_opened->ExportCopy(CPathName(Path("copy.tex").c_str()), CPathName(Path("doc.tex").c_str()),
                                     CCharString("scripted"), m_styles.get()));
    EXPECT_EQ(ReadFile("copy.tex"), Written({Body("one")}));
}

TEST_F(ScriptedSaveTest, TheKeptWorkingCopyFollowsTheKeepFlag) {
    OpenDocument({Body("one")});
    // The stale copy is there so that the first save has something to remove: without the keep
    // flag an old doc.kept must not outlive a save.
    WriteFile("doc.kept", "stale");
    m_opened->GetRecordStore()->SetModified();
    int status = 0;
    ASSERT_TRUE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    EXPECT_FALSE(std::filesystem::exists(Path("doc.kept")));
    m_opened->GetPreamble().SetFlags(m_opened->GetPreamble().GetFlags() | CPreamble::FLAG_KEEP_WORKING_COPY);
    // Marked as modified again, so that this ordinary save has something to write and reaches the
    // working copy.
    m_opened->GetRecordStore()->SetModified();
    ASSERT_TRUE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    // The kept copy is compared with the store file doc.rf, not with the LaTeX file.
    EXPECT_EQ(ReadFile("doc.kept"), ReadFile("doc.rf"));
}

TEST_F(ScriptedSaveTest, TheReadOnlyFlagMakesTheSavedFileReadOnlyAndAReadOnlyTargetIsNotReplaced) {
    OpenDocument({Body("one")});
    m_opened->GetPreamble().SetFlags(m_opened->GetPreamble().GetFlags() | CPreamble::FLAG_READ_ONLY_LATEX);
    int status = 0;
    ASSERT_TRUE(Save("doc.tex", false, CDocContent::SAVE_AS, status));
    EXPECT_FALSE(GetFileAttrFlag(CPathName(Path("doc.tex").c_str()), 0));
    m_opened->GetRecordStore()->SetModified();
    std::filesystem::remove(Path("filter.log"));
    // The target is refused before the filter is opened, hence the empty log, and the document
    // stays modified so that the change is not taken for saved.
    EXPECT_FALSE(Save("doc.tex", false, CDocContent::SAVE_ORDINARY, status));
    EXPECT_EQ(FilterLog(), "");
    EXPECT_TRUE(m_opened->IsModified(nullptr));
    // Gives the owner write permission back, since a read-only file can keep the test folder from
    // being cleared on some platforms.
    std::filesystem::permissions(Path("doc.tex"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// The backup of doc.tex is doc.bak, so that of notes.bak would be notes.bak itself. The file is
// replaced directly, and the listing stays the same although a backup was asked for.
TEST_F(ScriptedSaveTest, ATargetNamedLikeItsBackupIsReplacedWithoutOne) {
    OpenDocument({Body("one")});
    WriteFile("notes.bak", "old\n");
    const Strings before = Entries();
    int status = 0;
    ASSERT_TRUE(Save("notes.bak", true, CDocContent::SAVE_AS, status));
    EXPECT_EQ(ReadFile("notes.bak"), Written({Body("one")}));
    EXPECT_EQ(Entries(), before);
}

// A document with a picture frame read and saved through the scripted filter, with a graphics store as the program
// gives each document: the records name the picture by alias, the LaTeX written by path.
class ScriptedPicturesTest : public ScriptedFilterTest {
protected:
    // Does the steps of opening itself because the graphics store has to be in the document before
    // Load, where the picture's path is exchanged for an alias. The styles are kept in the
    // fixture, as Save needs them later.
    bool OpenFramed(const std::string& entries) {
        WriteFile("doc.tex", Line(1, "-", Body(Frame(entries))));
        m_opened = NewOpened();
        m_opened->SetGraphicsStore(std::make_unique<CGraphicsStore>(nullptr, nullptr, nullptr, &m_app));
        m_styles = std::make_unique<CDocStyleTable>(m_settings, &m_app);
        CStyleFilterDll filter{&m_app, CCharString("scripted")};
        return m_opened->Load(CPathName(Path("doc.rf").c_str()), CPathName(""), CPathName(""),
                              CPathName(Path("doc.tex").c_str()), &filter, m_styles.get());
    }
    bool Save(const std::string& target, int mode) {
        int status = 0;
        return m_opened->Save(m_styles.get(), CPathName(Path(target).c_str()), CPathName(Path("doc.kept").c_str()),
                              CPathName(Path("doc.auto").c_str()), CCharString("scripted"), false, mode, status);
    }
    // Builds the same frame around different entries, so the record and the LaTeX can be compared
    // with the entries as their one difference. The entries bring their own closing semicolon.
    static std::string Frame(const std::string& entries) {
        return "see \\FRAME{ftbpF}{1in}{1in}{0pt}{}{}{a.png}{\\special{language \"Lumetra\";type \"GRAPHIC\";" +
               entries + "}} here";
    }
};

TEST_F(ScriptedPicturesTest, TheRecordsNameThePictureByAliasAndTheLatexByPath) {
    WriteFile("pics/a.png", "picture");
    ASSERT_TRUE(OpenFramed("filename 'pics/a.png';"));
    const Strings records = Records("MAIN");
    ASSERT_EQ(records.size(), 1u);
    // The first picture gets alias 1: "filename 'pics/a.png';" in the file becomes "file_alias
    // "1";" in the record, with the rest of the frame unchanged.
    EXPECT_NE(records[0].find(Frame("file_alias \"1\";")), std::string::npos) << records[0];
    // Both modes must turn the alias back into the path, since the alias has a meaning only within
    // the document's own graphics store. The second save also shows that the first one left the
    // alias usable.
    for (const int mode : {int(CDocContent::SAVE_AS), int(CDocContent::SAVE_FOR_TYPESETTING)}) {
        ASSERT_TRUE(Save("out.tex", mode));
        EXPECT_NE(ReadFile("out.tex").find(Frame("filename 'pics/a.png';")), std::string::npos) << ReadFile("out.tex");
    }
    // The picture belongs to the user's folder: neither taking it into the store nor saving may
    // move or remove it.
    EXPECT_TRUE(Exists("pics/a.png"));
}
