/*
 * Runs small scripts through the scripted filter and checks what reading them leaves behind:
 * records by table, keys, definitions, front matter, messages and the filter's own log. A script
 * is text put together from Line(), which gives a record its code and table, and from command
 * lines such as K, D, M, FLAGS, OPEN and CLOSE; Open() reads it into m_opened. Tests that open a
 * document several times drop m_opened and remove doc.rf between rounds, so that one round's
 * records do not reach the next.
 */
#include "opened_document_fixture.h"

#include "foundation/string_ids.h"

#include <algorithm>
#include <gtest/gtest.h>

// Whether one of the boxes shown has the message's text.
static bool HasShown(const Strings& shown, const std::string& text) {
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}

TEST_F(ScriptedFilterTest, RecordsLandInTheirTablesAlsoWhenATableNameComesBack) {
    ASSERT_TRUE(Open(Line(1, "-", Body("one")) + Line(1, "Notes", Body("n1")) + Line(1, "MAIN", Body("two")) +
                     Line(1, "Notes", Body("n2"))))
        << ::testing::PrintToString(Shown());
    // A record for table "-" and one for "MAIN" land in the same table, in script order, although
    // a "Notes" record came between them.
    EXPECT_EQ(Records("MAIN"), (Strings{Body("one"), Body("two")}));
    EXPECT_EQ(Records("Notes"), (Strings{Body("n1"), Body("n2")}));
    EXPECT_FALSE(m_opened->IsReadOnly());
    EXPECT_TRUE(m_opened->IsUpToDate());
    EXPECT_EQ(FilterLog(), "open read\nclose read\n");
}

// A stop of the filter, or a record that cannot be stored whole, ends the reading: the records before it stay, the
// rest is not read, and the document opens read-only so that a save cannot replace the file with the part read.
TEST_F(ScriptedFilterTest, AReadingThatStopsKeepsTheRecordsBeforeAndOpensReadOnly) {
    const struct {
        int code;
        std::string text;
        // The first four cases share one message: three have the ordinary code 1 with a text that
        // is refused (two digits instead of three, no header, too long), the fourth a good text
        // with code 9997. For 9998 and 9999 the text is good as well, so the code alone picks the
        // message.
        unsigned message;
    } cases[] = {
        {1, "12<p type=\"texpara\" >two digits", MSG_BAD_RECORD}, {1, "-", MSG_BAD_RECORD},
        {1, Body(std::string(29999, 'x')), MSG_BAD_RECORD},       {9997, Body("bad"), MSG_BAD_RECORD},
        {9998, Body("failed"), MSG_FILTER_READ_FAILED},           {9999, Body("aborted"), MSG_FILTER_ABORTED},
    };
    for (const auto& c : cases) {
        // Several cases expect the same message, so a box left from an earlier round would let a
        // later one pass without showing its own.
        m_presenter.m_shown.clear();
        ASSERT_TRUE(Open(Line(1, "-", Body("before")) + Line(c.code, "-", c.text) + Line(1, "-", Body("after"))))
            << c.code;
        EXPECT_EQ(Records("MAIN"), Strings{Body("before")}) << c.code << " " << c.text.substr(0, 20);
        const Strings shown = Shown();
        EXPECT_TRUE(HasShown(shown, Message(c.message))) << c.code << ::testing::PrintToString(shown);
        EXPECT_TRUE(HasShown(shown, Message(MSG_READ_STOPPED_EARLY, Path("doc.tex"))))
            << ::testing::PrintToString(shown);
        EXPECT_TRUE(m_opened->IsReadOnly()) << c.code;
        // "close read\n" is 11 characters long. Only the end of the log is compared, so lines from
        // earlier rounds do not matter.
        EXPECT_EQ(FilterLog().substr(FilterLog().size() - 11), "close read\n") << "the filter is closed";
        m_opened.reset();
        std::filesystem::remove(Path("doc.rf"));
    }
}

TEST_F(ScriptedFilterTest, ASkippedRecordIsNotStored) {
    // Code 7777 drops a record before its text is judged: "not a record" would end the reading
    // under code 1, but here the record after it is still read and the document stays writable.
    ASSERT_TRUE(Open(Line(1, "-", Body("one")) + Line(7777, "-", Body("skipped")) + Line(7777, "-", "not a record") +
                     Line(1, "-", Body("two"))));
    EXPECT_EQ(Records("MAIN"), (Strings{Body("one"), Body("two")}));
    EXPECT_FALSE(m_opened->IsReadOnly());
}

TEST_F(ScriptedFilterTest, TheFirstOfTwoKeysOfOneTextAndKindWins) {
    // A K line belongs to the record before it. The second record repeats text and kind of the
    // first one's key and loses that key, but its kind 2 key with the same text is kept, so a key
    // is identified by text and kind together.
    ASSERT_TRUE(Open(Line(1, "-", Body("first")) + "K 1 sec:one\n" + Line(1, "-", Body("second")) +
                     "K 1 sec:one\nK 2 sec:one\n"));
    const CRecordRef* label = m_opened->GetKeyTable().Find("sec:one", 1);
    ASSERT_NE(label, nullptr);
    CByteBuffer text;
    CRecordRef(*label).ReadInto(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.GetData()), text.GetLength()), Body("first"));
    const CRecordRef* other = m_opened->GetKeyTable().Find("sec:one", 2);
    ASSERT_NE(other, nullptr);
    CRecordRef(*other).ReadInto(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.GetData()), text.GetLength()), Body("second"));
    // Opening waits on no box: the status line tells of the second key.
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    ASSERT_FALSE(m_app.m_statusTexts.empty());
    EXPECT_EQ(std::string(m_app.m_statusTexts.back().text.GetString()), Message(MSG_KEY_IN_USE, "sec:one"));
}

TEST_F(ScriptedFilterTest, ANullInTheKeyArrayEndsItsWalkAndANullFirstPointerGivesNoKeys) {
    // The first record's keys are "before", a null and "after": the walk stops at the null, so
    // "after" is not registered. The second record has a null in place of the key array. Neither
    // costs the record itself, hence two records in MAIN.
    ASSERT_TRUE(Open(Line(1, "-", Body("one")) + "K 1 before\nKNULL\nK 1 after\n" + Line(1, "-", Body("two")) +
                     "KEYSNULL 4\n"));
    EXPECT_NE(m_opened->GetKeyTable().Find("before", 1), nullptr);
    EXPECT_EQ(m_opened->GetKeyTable().Find("after", 1), nullptr);
    EXPECT_EQ(Records("MAIN").size(), 2u);
}

TEST_F(ScriptedFilterTest, DefinitionsAreKeptAsTypedRecordOnlyWhenTheFilterHasThem) {
    const std::string definitions = "D 1 theorem Theorem\nD 2 note -\n";
    for (const int flags : {0, static_cast<int>(STYLE_FILTER_HAS_DEFINITIONS)}) {
        // Both rounds send the same D lines, so the flag is the only thing that can make the
        // difference.
        ASSERT_TRUE(Open("FLAGS " + std::to_string(flags) + "\n" + definitions + Line(1, "-", Body("one"))));
        CByteBuffer typed;
        const bool present = m_opened->GetRecordStore()->ReadTyped(typed, CRecordStore::TYPED_DEFINITIONS, 0);
        if (flags) {
            ASSERT_TRUE(present);
            // Each definition is its name, its title and its number in digits, each ended by a
            // NUL; the "-" title of "note" becomes an empty string. The literal is cut before "1"
            // and "2" because "\01" would be read as one octal escape instead of a NUL and a
            // digit.
            static const char bytes[] = "theorem\0Theorem\0"
                                        "1\0note\0\0"
                                        "2";
            // sizeof also counts the literal's own closing NUL, which ends the last number.
            // Without a length the string would stop after "theorem".
            const std::string expected(bytes, sizeof bytes);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(typed.GetData()), typed.GetLength()), expected);
        } else {
            EXPECT_TRUE(!present || typed.GetLength() == 0) << "no definitions without the flag";
        }
        m_opened.reset();
        std::filesystem::remove(Path("doc.rf"));
    }
}

TEST_F(ScriptedFilterTest, FrontMatterIsCutAtLineBreaksAndTheAppendMarkIsNotStored) {
    ASSERT_TRUE(Open(Line(1, "Abstract", Body("own")) + "M 101 Title First line\\\\Second line\nM 110 - -\n" +
                     "M 102 Author Someone\n"));
    const Strings front = Records("Abstract");
    // The title gives two records, cut at its "\\\\", and the author one. What comes before the M
    // 110 line is put ahead of the document's own abstract record, what comes after it behind, so
    // the order is title, title, own, author.
    ASSERT_EQ(front.size(), 4u) << ::testing::PrintToString(front);
    EXPECT_NE(front[0].find("et=\"f_1\""), std::string::npos) << front[0];
    EXPECT_NE(front[0].find(">\\QIT{\\QLS{Title}}First line"), std::string::npos) << front[0];
    EXPECT_NE(front[1].find("et=\"f_1\""), std::string::npos) << front[1];
    // Only the first line of a cut entry carries the \QIT label; the second keeps just the same
    // f_1 tag.
    EXPECT_EQ(front[1].find("\\QIT"), std::string::npos) << front[1];
    EXPECT_EQ(front[1].substr(front[1].size() - 11), "Second line");
    EXPECT_EQ(front[2], Body("own"));
    EXPECT_NE(front[3].find("et=\"f_2\""), std::string::npos) << front[3];
    EXPECT_NE(front[3].find("\\QIT{\\QLS{Author}}Someone"), std::string::npos) << front[3];
    for (const std::string& record : front)
        EXPECT_EQ(record.find("f_10"), std::string::npos) << record;
}

TEST_F(ScriptedFilterTest, TheLow16BitsOfTheCloseStatusAreKeptInTheirSlot) {
    ASSERT_TRUE(Open("CLOSE 1 " + std::to_string(0x12345) + "\n" + Line(1, "-", Body("one"))));
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    ASSERT_TRUE(m_opened->GetPreamble().GetSlot(CPreamble::SLOT_CLOSE_STATUS, value, length, type));
    // The status sits in the slot's length, not in data behind value: 0x12345 & 0xFFFF = 0x2345.
    EXPECT_EQ(length, 0x2345);
}

TEST_F(ScriptedFilterTest, AFilterThatReadsNothingOrFailsToOpenGivesNoDocumentAndIsClosed) {
    const struct {
        int result;
        unsigned message;
    } cases[] = {{0, MSG_FILTER_READ_NOTHING}, {-1, MSG_FILTER_READ_ERROR}};
    for (const auto& c : cases) {
        m_presenter.m_shown.clear();
        // The log is compared whole below, so the lines of the round before must be gone.
        std::filesystem::remove(Path("filter.log"));
        EXPECT_FALSE(Open("OPEN " + std::to_string(c.result) + "\n" + Line(1, "-", Body("one"))));
        EXPECT_TRUE(HasShown(Shown(), Message(c.message, Path("doc.tex")))) << ::testing::PrintToString(Shown());
        // The filter is closed once even when its open answered 0 or -1.
        EXPECT_EQ(FilterLog(), "open read\nclose read\n");
        m_opened.reset();
        std::filesystem::remove(Path("doc.rf"));
    }
}
