/*
 * Tests find, replace and proofing at several depths: walks sent as commands to the controller,
 * passes through a range's FindReplace, steps inside one paragraph, and the reader and spell
 * engine behind the proofing. A command message carries pattern, replacement and search state, or
 * a checker and a session; the state or session is shared from step to step and holds the outcome.
 * A match or reported word lies between the caret and the other end. Positions are compared as
 * texts, in which PARA:3,WORD:2 is two characters into the item that ends at PARA:3.
 */
#include "edit_controller_fixture.h"
#include "edit_range_edit_fixture.h"
#include "paragraph_edit_fixture.h"
#include "proofing_checker.h"

#include "document/objects/run_kinds.h"
#include "document/objects/tag_handle.h"
#include "editing/edit_range.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/proof_reader.h"
#include "editing/proofing_session.h"
#include "editing/saved_edit_position.h"
#include "editing/spell_dll.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/search_state.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Find, replace and proofing walks driven through the controller as the find dialog and the spelling checker drive
// them, over "alpha beta gamma", "delta epsilon", "zeta eta theta", "iota kappa".
class EditControllerSearchTest : public EditControllerFixture {
protected:
    void SetUp() override {
        EditControllerFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it hands m_table to the tag handles.
        if (HasFatalFailure())
            return;
        // Pattern and replacement get a paragraph tag because a step compares the pattern's format
        // as well as its text; AParagraphOfAnotherFormatIsNeverSearched shows what a different tag
        // does.
        m_find.SetTag(CTagHandle("Body Text", m_table.get()));
        m_replace.SetTag(CTagHandle("Body Text", m_table.get()));
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so without this the search state would
        // outlive what the fixture releases.
        m_search.reset();
        EditControllerFixture::TearDown();
    }

    // A position of the paragraph at the place: at the named mark, or at its start (nullptr) or end ("end").
    std::unique_ptr<CEditRange> Position(int place, const char* mark) {
        // The null test comes first, since a std::string must not be built from a null pointer.
        // "end" is a word of this helper and does not reach RangeAt: it becomes a range at the
        // paragraph's start that is moved to the far edge.
        if (mark && std::string(mark) == "end") {
            auto range = RangeAt(place);
            range->SetToEdge(false);
            return range;
        }
        return RangeAt(place, mark);
    }
    // The controller of a view that opens with the caret (and a selection to the other end) at the positions.
    void StartAt(int caretPlace, const char* caretMark, int otherPlace = 0, const char* otherMark = nullptr) {
        // The positions are handed over as saved paths, so the temporary ranges may be gone before
        // Open runs. Places count from 1, which leaves 0 free to mean that there is no other end
        // and so no selection.
        CSavedEditPosition saved;
        saved.caretPath = Description(*Position(caretPlace, caretMark));
        if (otherPlace)
            saved.otherPath = Description(*Position(otherPlace, otherMark));
        Open(&saved);
    }
    static void ReadInto(CTexParagraphImpl& paragraph, const std::string& body, CStyleTable* styles) {
        CByteBuffer record(body.c_str());
        paragraph.ReadBody(1, &record, 0, static_cast<uint32_t>(body.size()), styles);
    }
    // A new walk of the find dialog for the pattern.
    void Pattern(const char* find, const char* replace = "", uint16_t options = 0) {
        // Both paragraphs are read again and the search state is made new, so the status and the
        // change count of an earlier walk do not carry over. Fields such as m_replaceKind must be
        // set after this call, because it replaces the object that holds them.
        ReadInto(m_find, find, m_table.get());
        ReadInto(m_replace, replace, m_table.get());
        m_search = std::make_unique<CSearchState>();
        m_search->m_options = options;
    }
    // One step of code 20 with the operation, and the answer to the wrap question when one is given: the status.
    int Step(int operation, unsigned answer = 0) {
        // An answer of 0 stands for no answer, and the state then goes on as the last step left
        // it. Otherwise Restart has to prepare the state before the message is sent, and the
        // answer travels as parameter 3 as well. What Send returns is dropped, since the outcome
        // of a step is read from m_status.
        m_search->m_operation = operation;
        if (answer)
            m_search->Restart(static_cast<int>(answer));
        CCommandMessage message(CMD_FIND_REPLACE, nullptr);
        // The cast to the base class is made before the pointer enters the message, so the message
        // holds the address of the base part.
        message.SetPointer(0, static_cast<CTexParagraph*>(&m_find));
        message.SetPointer(1, static_cast<CTexParagraph*>(&m_replace));
        message.SetPointer(2, m_search.get());
        if (answer)
            message.SetUnsigned(3, answer);
        Send(message);
        return m_search->m_status;
    }
    // Operation 0, which ends the walk: the controller's result.
    bool EndWalk() {
        m_search->m_operation = CSearchState::OPERATION_END;
        // Pattern and replacement are left out: to end a walk, the message carries the search
        // state alone.
        CCommandMessage message(CMD_FIND_REPLACE, nullptr);
        message.SetPointer(2, m_search.get());
        return Send(message);
    }
    // The current match: where the caret and the other end stand.
    std::string Match() const {
        // The caret stands at the start of a match and the other end after it, in both directions
        // of search.
        const CEditRange* other = m_controller->GetOther();
        return Caret() + " - " + (other ? Where(*other) : "none");
    }
    // The matches of find steps until one finds nothing; its status goes to `status`.
    std::vector<std::string> Matches(int& status, unsigned answer = 0) {
        std::vector<std::string> found;
        // The answer goes with the first step alone; the steps after it continue the walk without
        // one. Twenty stops a walk that does not end by itself and is well above what these texts
        // hold: "ta" occurs six times in them.
        for (status = Step(CSearchState::OPERATION_FIND, answer);
             status == CSearchState::STATUS_FOUND && found.size() < 20; status = Step(CSearchState::OPERATION_FIND))
            found.push_back(Match());
        return found;
    }

    CTexParagraphImpl m_find{50};
    CTexParagraphImpl m_replace{51};
    std::unique_ptr<CSearchState> m_search;
};

TEST_F(EditControllerSearchTest, AFindInASelectionSearchesOnlyInsideItAndGivesTheSelectionBack) {
    // The selection runs from before "delta" to after "theta". In its first match, "2
    // PARA:1,WORD:3 - 2 PARA:1", "ta" begins three characters into the first item of paragraph 2.
    // The match ends where the item ends, and such a position is written without a WORD part.
    StartAt(2, nullptr, 3, "end");
    const std::string caret = Caret();
    const std::string other = Other();
    Pattern("ta");
    int status = 0;
    // "delta", "zeta", "eta", "theta"; not "beta" before the selection nor "iota" after it.
    EXPECT_EQ(Matches(status), (std::vector<std::string>{"2 PARA:1,WORD:3 - 2 PARA:1", "3 PARA:1,WORD:2 - 3 PARA:1",
                                                         "3 PARA:3,WORD:1 - 3 PARA:3", "3 PARA:5,WORD:3 - 3 PARA:5"}));
    EXPECT_EQ(status, CSearchState::STATUS_ENDED) << "the selection's end is no edge of the document";
    EXPECT_EQ(Match(), "3 PARA:5,WORD:3 - 3 PARA:5") << "the last match stays selected";

    // A walk without a match: ending it brings the selection back as it was.
    StartAt(2, nullptr, 3, "end");
    Pattern("xyz");
    EXPECT_EQ(Step(CSearchState::OPERATION_FIND), CSearchState::STATUS_ENDED);
    // Ending the walk is what restores the selection. The texts compared below were taken before
    // the first walk, from a view opened at the same two positions.
    EXPECT_TRUE(EndWalk());
    EXPECT_EQ(Caret(), caret);
    EXPECT_EQ(Other(), other);
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_ACROSS);
}

TEST_F(EditControllerSearchTest, ABackwardFindStopsAtTheStartAndAWrapGoesOnFromTheEndToWhereItBegan) {
    // Inside "eta", before its "ta".
    StartAt(3, "PARA:3,WORD:1");
    // The caret stands after the "e" of "eta", so the "ta" of that word lies ahead of it and a
    // backward walk cannot take it yet. It becomes the last match after the wrap: it begins
    // exactly where the walk started, and a match that touches the limit still counts.
    Pattern("ta", "", CSearchState::OPTION_BACKWARD);
    int status = 0;
    EXPECT_EQ(Matches(status), (std::vector<std::string>{"3 PARA:1,WORD:2 - 3 PARA:1", "2 PARA:1,WORD:3 - 2 PARA:1",
                                                         "1 PARA:3,WORD:2 - 1 PARA:3"}));
    EXPECT_EQ(status, CSearchState::STATUS_TABLE_END);
    // Wrapping round: from the document's last position back to where the walk began, which lay inside "eta".
    EXPECT_EQ(Matches(status, 1), (std::vector<std::string>{"4 PARA:1,WORD:2 - 4 PARA:1", "3 PARA:5,WORD:3 - 3 PARA:5",
                                                            "3 PARA:3,WORD:1 - 3 PARA:3"}));
    EXPECT_EQ(status, CSearchState::STATUS_ENDED);
}

TEST_F(EditControllerSearchTest, AFindThatRunsOutSaysWhetherAnythingIsLeftToWrapRoundTo) {
    // With an otherPlace of 0 the view opens with a bare caret, and the status depends on where
    // that stands. TABLE_END says that part of the document is still unsearched: forward from
    // "epsilon", paragraph 1 and "delta" were not looked at. ENDED says that nothing is left to
    // wrap round to, which also holds for a search kept inside a selection.
    struct Case {
        const char* what;
        int place;
        const char* mark;
        int otherPlace;
        const char* otherMark;
        uint16_t options;
        int status;
    };
    const Case cases[] = {
        {"forward from the middle to the end", 2, "PARA:2", 0, nullptr, 0, CSearchState::STATUS_TABLE_END},
        {"backward from the middle to the start", 2, "PARA:2", 0, nullptr, CSearchState::OPTION_BACKWARD,
         CSearchState::STATUS_TABLE_END},
        {"forward over the whole document", 1, nullptr, 0, nullptr, 0, CSearchState::STATUS_ENDED},
        {"backward over the whole document", 4, "end", 0, nullptr, CSearchState::OPTION_BACKWARD,
         CSearchState::STATUS_ENDED},
        {"inside a selection", 1, "PARA:2", 3, "PARA:1", 0, CSearchState::STATUS_ENDED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAt(c.place, c.mark, c.otherPlace, c.otherMark);
        Pattern("xyz", "", c.options);
        EXPECT_EQ(Step(CSearchState::OPERATION_FIND), c.status);
        EXPECT_EQ(Caret(), Where(*Position(c.place, c.mark))) << "a find without a match leaves the caret";
    }
}

TEST_F(EditControllerSearchTest, ReplaceAllReplacesEveryMatchAndLeavesTheCaretWhereThePassStarted) {
    StartAt(2, "PARA:2");
    Pattern("ta", "TA");
    // Kind 2 puts the replacement's text in place of the match. The pass starts before "epsilon",
    // so "beta" and "delta" keep their "ta", while "zeta", "eta", "theta" and "iota" give the four
    // changes counted below. The stretch before the caret was not searched, which makes the status
    // TABLE_END and not ENDED.
    m_search->m_replaceKind = 2;
    const std::string start = Caret();
    EXPECT_EQ(Step(CSearchState::OPERATION_REPLACE_ALL), CSearchState::STATUS_TABLE_END);
    // From the caret, after "delta", to the document's end.
    EXPECT_EQ(Text(), "alpha beta gamma|delta epsilon|zeTA eTA theTA|ioTA kappa");
    EXPECT_EQ(Caret(), start);
    EXPECT_EQ(m_search->m_changedCount, 4);
}

// The spelling checker's walk: a checker that reports the words of its list.
class EditControllerProofingTest : public EditControllerSearchTest {
protected:
    // Code 110 for the session's scope.
    void Begin(int32_t scope) {
        // The session carries the scope into the walk and the reported words out of it, so the
        // same object has to go with the later steps.
        m_session.m_scope = scope;
        CCommandMessage message(CMD_BEGIN_SEARCH, nullptr);
        message.SetPointer(2, &m_session);
        EXPECT_TRUE(Send(message));
    }
    // One step of code 21 with the step value (none: the default): whether a word was reported.
    bool Proof(int step = -1) {
        // Without parameter 1 the receiver falls back on its default step. In these tests 0
        // continues the walk, 1 first puts the session's replacement in place of the reported
        // word, and 3 wraps round to the document's start.
        CCommandMessage message(CMD_FIND_NEXT, nullptr);
        message.SetPointer(0, static_cast<CProofReader*>(&m_checker));
        if (step >= 0)
            message.SetUnsigned(1, static_cast<unsigned>(step));
        message.SetPointer(2, &m_session);
        return Send(message);
    }
    // The words reported, continuing after each.
    std::vector<std::u16string> Walk() {
        // The word is copied out after each report, because the next step puts its own word into
        // the session. The bound of ten keeps a walk that reports the same word over and over from
        // hanging the test.
        std::vector<std::u16string> words;
        for (bool found = Proof(0); found && words.size() < 10; found = Proof(0))
            words.push_back(m_session.GetWord());
        return words;
    }

    // These words stand in paragraphs 1, 2 and 4, one in each, so the words reported tell which
    // stretch a walk covered.
    CListChecker m_checker{{u"beta", u"epsilon", u"iota"}};
    CProofingSession m_session;
};

TEST_F(EditControllerProofingTest, TheScopeOfAWalkDecidesWhichWordsItReports) {
    struct Case {
        const char* what;
        int32_t scope;
        int place;
        const char* mark;
        int otherPlace;
        const char* otherMark;
        std::vector<std::u16string> words;
    };
    // The document scope finds "beta" although the caret stands two paragraphs further on. For the
    // second case PARA:3 is the end of "delta epsilon", so "iota" alone is left. The selection
    // runs from before "gamma" to the start of paragraph 3 and holds "epsilon" but not "beta".
    const Case cases[] = {
        {"the whole document, from anywhere",
         CProofingSession::SCOPE_DOCUMENT,
         3,
         nullptr,
         0,
         nullptr,
         {u"beta", u"epsilon", u"iota"}},
        {"from the caret", CProofingSession::SCOPE_FROM_CARET, 2, "PARA:3", 0, nullptr, {u"iota"}},
        {"the selection", 0, 1, "PARA:4", 3, "PARA:0", {u"epsilon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAt(c.place, c.mark, c.otherPlace, c.otherMark);
        Begin(c.scope);
        // Beginning a walk gives up the selection even when the scope was taken from it; the caret
        // and the other end are then free to mark the reported words.
        EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
        EXPECT_EQ(Walk(), c.words);
    }
}

TEST_F(EditControllerProofingTest, TheEndOfAWalkLeavesTheCaretAfterTheLastWord) {
    StartAt(1, nullptr);
    Begin(CProofingSession::SCOPE_DOCUMENT);
    ASSERT_TRUE(Proof(0));
    ASSERT_TRUE(Proof(0));
    EXPECT_EQ(m_session.GetWord(), u"epsilon");
    // The other end stands after the reported word. Its text is taken now because ending the walk
    // moves the caret there and drops the other end.
    const std::string wordEnd = Where(*m_controller->GetOther());
    EXPECT_TRUE(Send(CMD_END_SEARCH));
    EXPECT_EQ(Caret(), wordEnd);
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_FALSE(Proof(0)) << "no walk is left to continue";
}

TEST_F(EditControllerProofingTest, AReplacementTakesTheWordsPlaceAndAnEmptyOneDeletesIt) {
    StartAt(1, nullptr);
    Begin(CProofingSession::SCOPE_DOCUMENT);
    ASSERT_TRUE(Proof(0));
    EXPECT_EQ(m_session.GetWord(), u"beta");
    // The replacement is meant for the word reported last, so it has to be set between the step
    // that reported the word and the step of kind 1 that writes it.
    m_session.SetReplacement(u"b\u00e9ta");
    ASSERT_TRUE(Proof(1));
    EXPECT_EQ(m_session.GetWord(), u"epsilon") << "the walk went on to the next word";
    // An empty replacement removes the word and leaves the blank before it, so paragraph 2 ends up
    // as "delta " with its blank.
    m_session.SetReplacement(u"");
    ASSERT_TRUE(Proof(1));
    EXPECT_EQ(m_session.GetWord(), u"iota");
    EXPECT_EQ(Text(), "alpha b\\U{e9}ta gamma|delta |zeta eta theta|iota kappa");
}

TEST_F(EditControllerProofingTest, TheStepValuesMoveTheLimitAndWrapRound) {
    StartAt(2, "PARA:3");
    Begin(CProofingSession::SCOPE_FROM_CARET);
    ASSERT_TRUE(Proof(0));
    EXPECT_EQ(m_session.GetWord(), u"iota");
    EXPECT_FALSE(Proof(0));
    // A wrap walks from the document's start up to where the walk began, after "epsilon".
    ASSERT_TRUE(Proof(3));
    EXPECT_EQ(m_session.GetWord(), u"beta");
    ASSERT_TRUE(Proof(0));
    EXPECT_EQ(m_session.GetWord(), u"epsilon");
    // "epsilon" ends exactly where the walk began, so it is the last word inside the wrapped
    // walk's limit, and "iota" is not reported a second time.
    EXPECT_FALSE(Proof(0));
}

// Find, replace and proofing passes over the fixture's ten paragraphs ("p0", "p1", "abcdef", "middle", "ghijkl",
// "p5" ...), driven as the editor drives them: the caret, the other end of the selection and a limit.
class EditRangeFindTest : public EditRangeEditFixture {
protected:
    void SetUp() override {
        EditRangeEditFixture::SetUp();
        m_find.SetTag(CTagHandle("Body", &m_styles));
        m_replace.SetTag(CTagHandle("Body", &m_styles));
    }
    // The ranges go before the content they are registered with.
    void TearDown() override {
        m_caret.reset();
        m_other.reset();
        m_limit.reset();
        EditRangeEditFixture::TearDown();
    }
    static void ReadInto(CTexParagraphImpl& paragraph, const std::string& body, CStyleTable* styles) {
        CByteBuffer record(body.c_str());
        paragraph.ReadBody(1, &record, 0, static_cast<uint32_t>(body.size()), styles);
    }
    // Caret and other end at the position of the paragraph at the place; the limit at the table's last position.
    void Begin(int place, const char* find, const char* replace = "", const char* at = nullptr) {
        ReadInto(m_find, find, &m_styles);
        ReadInto(m_replace, replace, &m_styles);
        // The other end starts as a copy of the caret, so nothing is selected. A test that needs a
        // nearer limit, or one for a backward walk, puts its own into m_limit after this call.
        m_caret = RangeAt(place, 1, at);
        m_other = std::make_unique<CEditRange>(*m_caret);
        m_limit = EdgeAt(10, false);
    }
    // One pass of code 20: the search state's result.
    int Pass() {
        CCommandMessage message(CMD_FIND_REPLACE, nullptr);
        message.SetPointer(0, static_cast<CTexParagraph*>(&m_find));
        message.SetPointer(1, static_cast<CTexParagraph*>(&m_replace));
        message.SetPointer(2, m_state.get());
        // For code 20 the return value is false even when a match was found, and the outcome is in
        // the state's status. For code 21 the same function answers true for a reported word,
        // which is what Proof returns.
        EXPECT_FALSE(m_caret->FindReplace(*m_other, *m_limit, message, m_layout));
        return m_state->m_status;
    }
    // Where the selection stands: "place: start | end" while both ends share a paragraph.
    std::string Selection() {
        // Ends in different paragraphs give "elsewhere" in place of the second mark, so a match
        // spanning paragraphs cannot pass for one that lies inside a paragraph.
        return std::to_string(Ordinal(*m_caret)) + ": " + MarkText(*m_caret) + " | " +
               (Ordinal(*m_other) == Ordinal(*m_caret) ? MarkText(*m_other) : "elsewhere");
    }
    // Every selection that passes of code 20 leave until one ends without a find; the last result goes to `result`.
    std::vector<std::string> Finds(int& result) {
        std::vector<std::string> found;
        // The result is stored before it is compared, so the caller gets the status that stopped
        // the loop.
        while ((result = Pass()) == CSearchState::STATUS_FOUND && found.size() < 20)
            found.push_back(Selection());
        return found;
    }
    // One step of code 21 with the step kind.
    bool Proof(unsigned kind) {
        CCommandMessage message(CMD_FIND_NEXT, nullptr);
        message.SetPointer(0, static_cast<CProofReader*>(&m_checker));
        message.SetUnsigned(1, kind);
        message.SetPointer(2, &m_session);
        return m_caret->FindReplace(*m_other, *m_limit, message, m_layout);
    }

    // The next step of a walk: the caret takes the other end's position, as the editor does for step kind 0.
    bool Continue() {
        *m_caret = *m_other;
        return Proof(0);
    }

    CTexParagraphImpl m_find{50};
    CTexParagraphImpl m_replace{51};
    std::unique_ptr<CSearchState> m_state = std::make_unique<CSearchState>();
    std::unique_ptr<CEditRange> m_caret;
    std::unique_ptr<CEditRange> m_other;
    std::unique_ptr<CEditRange> m_limit;
    CListChecker m_checker{{u"middle", u"ghijkl"}};
    CProofingSession m_session;
};

TEST_F(EditRangeFindTest, FindPassesWalkTheTableUpToTheLimit) {
    struct Case {
        const char* name;
        uint16_t options;
        int place;
        bool atEnd;
        int limitPlace; // 0: the table's edge in the direction
        const char* limitMark;
        std::vector<std::string> expected;
        int result;
    };
    // The pattern is "d": "abcdef" has one after three characters, "middle" has two, after two and
    // after three. The limit PARA:1,WORD:3 in "middle" lies between those two. Going forward, the
    // first match ends on it and counts, while the second starts there and runs past it. Going
    // backward it is the other way round: the second starts on the limit and counts, and the first
    // lies beyond it.
    const Case cases[] = {
        {"forward to the table's end",
         0,
         2,
         false,
         0,
         nullptr,
         {"3: PARA:1,WORD:3 | PARA:1,WORD:4", "4: PARA:1,WORD:2 | PARA:1,WORD:3", "4: PARA:1,WORD:3 | PARA:1,WORD:4"},
         CSearchState::STATUS_TABLE_END},
        {"forward inside a selection",
         0,
         3,
         false,
         4,
         "PARA:1,WORD:3",
         {"3: PARA:1,WORD:3 | PARA:1,WORD:4", "4: PARA:1,WORD:2 | PARA:1,WORD:3"},
         CSearchState::STATUS_ENDED},
        {"backward to the table's start",
         CSearchState::OPTION_BACKWARD,
         5,
         true,
         0,
         nullptr,
         {"4: PARA:1,WORD:3 | PARA:1,WORD:4", "4: PARA:1,WORD:2 | PARA:1,WORD:3", "3: PARA:1,WORD:3 | PARA:1,WORD:4"},
         CSearchState::STATUS_TABLE_END},
        {"backward inside a selection",
         CSearchState::OPTION_BACKWARD,
         5,
         true,
         4,
         "PARA:1,WORD:3",
         {"4: PARA:1,WORD:3 | PARA:1,WORD:4"},
         CSearchState::STATUS_ENDED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases must not share a state: its status remembers how the last walk ended, and a
        // step takes that into account.
        m_state = std::make_unique<CSearchState>();
        m_state->m_operation = CSearchState::OPERATION_FIND;
        m_state->m_options = c.options;
        Begin(c.place, "d");
        // SetToEdge(true) means the start of the paragraph and SetToEdge(false) its end, so atEnd
        // has to be negated.
        m_caret->SetToEdge(!c.atEnd);
        m_other->SetToEdge(!c.atEnd);
        const bool forward = !(c.options & CSearchState::OPTION_BACKWARD);
        // Replaces the limit set by Begin. A limitPlace of 0 gives the last position of paragraph
        // 10 for a forward walk and the first position of paragraph 1 for a backward one.
        m_limit = c.limitPlace ? RangeAt(c.limitPlace, 1, c.limitMark) : EdgeAt(forward ? 10 : 1, !forward);
        int result = -1;
        EXPECT_EQ(Finds(result), c.expected);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Body(3), "abcdef");
    }
}

TEST_F(EditRangeFindTest, ALimitTheWalkCannotReachEndsThePassAtTheTablesEdge) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    Begin(5, "d");
    // The limit lies in paragraph 2, behind a caret that walks forward from paragraph 5, so the
    // walk does not meet it and the table's edge has to stop the pass.
    m_limit = RangeAt(2);
    EXPECT_EQ(Pass(), CSearchState::STATUS_TABLE_END);
}

TEST_F(EditRangeFindTest, ReplaceAllReplacesEveryMatchAndComesBackToWhereThePassStarted) {
    m_state->m_operation = CSearchState::OPERATION_REPLACE_ALL;
    m_state->m_replaceKind = 2;
    // The caret starts inside "p1", which no replacement touches, so its position text can be
    // compared before and after. "abcdef" holds one match and "middle" two, which makes the three
    // changes.
    Begin(2, "d", "D", "PARA:1,WORD:1");
    const std::string start = Position(*m_caret);
    EXPECT_EQ(Pass(), CSearchState::STATUS_TABLE_END);
    EXPECT_EQ(Body(3), "abcDef");
    EXPECT_EQ(Body(4), "miDDle");
    EXPECT_EQ(Body(5), "ghijkl");
    EXPECT_EQ(m_state->m_changedCount, 3);
    EXPECT_EQ(Position(*m_caret), start);
    EXPECT_EQ(Position(*m_other), start);
    ASSERT_FALSE(m_layout.m_redraws.empty());
    // One redraw for the whole table closes the pass, and it starts at the position the caret came
    // back to.
    const CRecordingLayout::Redraw& last = m_layout.m_redraws.back();
    EXPECT_EQ(last.report, REPORT_WHOLE_TABLE);
    EXPECT_EQ(last.start, start);
    // Each changed paragraph was laid out again once, however many of its matches changed ("miDDle" two).
    int changedRedraws = 0;
    for (const CRecordingLayout::Redraw& redraw : m_layout.m_redraws)
        changedRedraws += redraw.report == REPORT_PARAGRAPH_FORMAT;
    EXPECT_EQ(changedRedraws, 2);
}

TEST_F(EditRangeFindTest, AReplaceStepThatFindsNothingMoreGoesBackToWhereItStarted) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    Begin(4, "d", "D");
    // The limit is the end of "middle", so nothing is left to find after its second "d". The two
    // find passes leave that second match selected, and therefore the replace step writes at once
    // instead of searching first: "middle" becomes "midDle", with the first "d" untouched.
    m_limit = EdgeAt(4, false);
    ASSERT_EQ(Pass(), CSearchState::STATUS_FOUND);
    ASSERT_EQ(Pass(), CSearchState::STATUS_FOUND);
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    m_state->m_replaceKind = 2;
    const std::string at = Position(*m_caret);
    EXPECT_EQ(Pass(), CSearchState::STATUS_ENDED);
    EXPECT_EQ(Body(4), "midDle");
    EXPECT_EQ(Position(*m_caret), at);
    EXPECT_EQ(Position(*m_other), at);
}

TEST_F(EditRangeFindTest, TheProofingWalkStopsAtEachReportedWordUpToTheLimit) {
    // A proofing step is given the checker and the session but no pattern, so the pattern can stay
    // empty here.
    Begin(2, "");
    ASSERT_TRUE(Proof(0));
    EXPECT_EQ(Selection(), "4: PARA:0 | PARA:1");
    EXPECT_EQ(m_session.GetWord(), u"middle");
    ASSERT_TRUE(Continue());
    EXPECT_EQ(Selection(), "5: PARA:0 | PARA:1");
    EXPECT_EQ(m_session.GetWord(), u"ghijkl");
    EXPECT_FALSE(Continue());

    // A limit before a word keeps the walk from it.
    Begin(2, "");
    m_limit = EdgeAt(4, false);
    ASSERT_TRUE(Proof(0));
    EXPECT_FALSE(Continue());
}

TEST_F(EditRangeFindTest, ASpellingReplacementTakesTheWordsPlaceBeforeTheWalkGoesOn) {
    Begin(2, "");
    ASSERT_TRUE(Proof(0));
    m_session.SetReplacement(u"m\u00e9");
    ASSERT_TRUE(Proof(1));
    EXPECT_EQ(Body(4), "m\\U{e9}");
    EXPECT_TRUE(HasUndo()) << "the replacement can be taken back";
    EXPECT_EQ(m_session.GetWord(), u"ghijkl") << "the walk went on to the next reported word";
    // An empty replacement deletes the word.
    m_session.SetReplacement(u"");
    // The answer is false because no listed word follows "ghijkl"; the deletion that comes before
    // the walk has taken place all the same. The emptied paragraph stays in the table, and "p5" is
    // still the sixth.
    EXPECT_FALSE(Proof(1));
    EXPECT_EQ(Body(5), "");
    EXPECT_EQ(Body(6), "p5");
}

TEST_F(EditRangeFindTest, ASelectionAcrossParagraphsIsNotReplacedBeforeTheWalk) {
    Begin(2, "");
    // With the caret in paragraph 2 and the other end in paragraph 3, the selection cannot be a
    // reported word, so step kind 1 must not write the replacement over it. The walk goes on as if
    // it had been asked to continue.
    m_other = RangeAt(3);
    m_session.SetReplacement(u"zz");
    CCommandMessage message(CMD_FIND_NEXT, nullptr);
    message.SetPointer(0, static_cast<CProofReader*>(&m_checker));
    message.SetUnsigned(1, 1);
    message.SetPointer(2, &m_session);
    EXPECT_TRUE(m_caret->FindReplace(*m_other, *m_limit, message, m_layout));
    EXPECT_EQ(m_session.GetWord(), u"middle");
    // 9 is neither the kind that was sent nor the one expected, so the comparison shows a value
    // really read from the message. The call has changed the kind from 1 to 0 in the message
    // itself.
    unsigned kind = 9;
    EXPECT_TRUE(message.GetUnsigned(1, kind));
    EXPECT_EQ(kind, 0u);
    EXPECT_EQ(Body(2), "p1");
    EXPECT_EQ(Body(3), "abcdef");
    EXPECT_FALSE(HasUndo());
}

TEST_F(EditRangeFindTest, AProofingLimitTheCursorCannotReachAnswersFalse) {
    Begin(6, "");
    // The limit lies behind the caret, as in the find test above. That pass reports the case by
    // its status, while a proofing step has only its return value for it.
    m_limit = RangeAt(2);
    EXPECT_FALSE(Proof(0));
}

// A paragraph searched through marks a and b with the pattern and replacement paragraphs a find dialog builds.
class ParagraphFindReplaceTest : public MathParagraphEditFixture {
protected:
    void SetUp() override {
        MathParagraphEditFixture::SetUp();
        m_find.SetTag(CTagHandle("Body", &m_styles));
        m_replace.SetTag(CTagHandle("Body", &m_styles));
    }
    // Reads the document, the pattern and the replacement, and puts both marks at the position.
    void Start(const char* body, const char* find, const char* replace, const char* at = "PARA:0") {
        // The marks are made last, since they are numbers that refer to places in the paragraph's
        // present content.
        Read(body);
        Read(m_find, find);
        Read(m_replace, replace);
        m_a = MarkAt(at);
        m_b = MarkAt(at);
    }
    int Step(int limit = 0) {
        // Cleared first, so that it tells what this one step changed; the total over several steps
        // builds up in the state's m_changedCount. A limit of 0 stands for no limit mark.
        m_changed = 0;
        return m_paragraph.FindReplaceStep(m_a, m_b, limit, m_find, &m_replace, m_changed, *m_state, nullptr);
    }
    // Every match found by steps until none is left: "start | end" each.
    std::vector<std::string> Matches(int limit = 0) {
        std::vector<std::string> found;
        while (Step(limit) == CTexParagraphImpl::FIND_MATCH && found.size() < 20)
            found.push_back(Selection());
        return found;
    }
    // Replace-all as the range drives it: a step in the same paragraph for as long as one finds something.
    int ReplaceAll(int kind) {
        // FIND_NONE as the answer means that the paragraph was worked through. FIND_MATCH can come
        // back only when the bound of twenty steps was reached, so the callers' check for
        // FIND_NONE also catches a replacement that keeps finding its own text.
        m_state->m_operation = CSearchState::OPERATION_REPLACE_ALL;
        m_state->m_replaceKind = kind;
        int steps = 0;
        int answer = 0;
        while ((answer = Step()) == CTexParagraphImpl::FIND_MATCH && ++steps < 20) {
        }
        return answer;
    }
    std::string Selection() { return MarkText(m_a) + " | " + MarkText(m_b); }

    CTexParagraphImpl m_find{20};
    CTexParagraphImpl m_replace{21};
    std::unique_ptr<CSearchState> m_state = std::make_unique<CSearchState>();
    int m_a = 0;
    int m_b = 0;
    int m_changed = 0;
};

TEST_F(ParagraphFindReplaceTest, FindStepsVisitEachMatchInTheDirection) {
    struct Case {
        const char* name;
        const char* body;
        const char* find;
        uint16_t options;
        const char* at;
        std::vector<std::string> expected;
    };
    // The items of "ab x ab y", blanks included, are numbered 0 to 6, so PARA:7 is the paragraph's
    // end and "PARA:4 | PARA:5" encloses the second "ab". In "xaby" the match starts and ends
    // within the word, so both its marks need a WORD part.
    const Case cases[] = {
        {"forward", "ab x ab y", "ab", 0, "PARA:0", {"PARA:0 | PARA:1", "PARA:4 | PARA:5"}},
        {"from the caret", "ab x ab y", "ab", 0, "PARA:2", {"PARA:4 | PARA:5"}},
        {"inside words", "xaby zab", "ab", 0, "PARA:0", {"PARA:1,WORD:1 | PARA:1,WORD:3", "PARA:3,WORD:1 | PARA:3"}},
        {"backward",
         "ab x ab y",
         "ab",
         CSearchState::OPTION_BACKWARD,
         "PARA:7",
         {"PARA:4 | PARA:5", "PARA:0 | PARA:1"}},
        {"none", "ab x ab y", "cd", 0, "PARA:0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_state = std::make_unique<CSearchState>();
        m_state->m_operation = CSearchState::OPERATION_FIND;
        m_state->m_options = c.options;
        Start(c.body, c.find, "", c.at);
        EXPECT_EQ(Matches(), c.expected);
        // Running out of matches in one paragraph leaves no status behind; TABLE_END and ENDED
        // come from the passes over the table.
        EXPECT_EQ(m_state->m_status, CSearchState::STATUS_NONE);
        EXPECT_EQ(Body(), c.body) << "finding changes nothing";
    }
}

TEST_F(ParagraphFindReplaceTest, AMatchPastTheLimitIsNotFound) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    Start("ab x ab y", "ab", "");
    // The limit is the start of the second "ab", so that match would end past it.
    const int limit = MarkAt("PARA:4");
    EXPECT_EQ(Matches(limit), std::vector<std::string>{"PARA:0 | PARA:1"});

    m_state = std::make_unique<CSearchState>();
    m_state->m_operation = CSearchState::OPERATION_FIND;
    m_state->m_options = CSearchState::OPTION_BACKWARD;
    // The forward walk has moved both marks, so they are set back to the paragraph's end for the
    // second walk. Going backward the limit is a lower bound: the first "ab" lies before PARA:1
    // and is not reached.
    m_paragraph.SetMarkFromText(m_a, "PARA:7");
    m_paragraph.SetMarkFromText(m_b, "PARA:7");
    const int low = MarkAt("PARA:1");
    EXPECT_EQ(Matches(low), std::vector<std::string>{"PARA:4 | PARA:5"});
}

TEST_F(ParagraphFindReplaceTest, AnEmptyPatternWithARunTypeFindsEachRunOfThatKind) {
    const CTagHandle em("em", &m_styles);
    struct Case {
        const char* name;
        int runType;
        const CTagHandle* tag;
        uint16_t options;
        const char* at;
        std::vector<std::string> expected;
    };
    // The body's items are a, blank, the first math run, blank, the em run, blank, the second math
    // run, blank and c. Math is therefore found at items 2 and 6 and the tagged run at item 4, and
    // a match encloses the whole run with its marks before and after it.
    const Case cases[] = {
        {"math", RUN_MATH, nullptr, 0, "PARA:0", {"PARA:2 | PARA:3", "PARA:6 | PARA:7"}},
        {"math backward",
         RUN_MATH,
         nullptr,
         CSearchState::OPTION_BACKWARD,
         "PARA:9",
         {"PARA:6 | PARA:7", "PARA:2 | PARA:3"}},
        {"tagged", RUN_TAGGED, &em, 0, "PARA:0", {"PARA:4 | PARA:5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_state = std::make_unique<CSearchState>();
        m_state->m_operation = CSearchState::OPERATION_FIND;
        m_state->m_options = c.options;
        Start("a $x$ \\QTR{em}{b} $y$ c", "", "", c.at);
        // The cases share m_find, so type and tag are set for each, a null tag too, and nothing is
        // left from the case before.
        m_find.SetRunType(c.runType);
        m_find.SetRunTag(c.tag);
        EXPECT_EQ(Matches(), c.expected);
    }
}

TEST_F(ParagraphFindReplaceTest, AnEmptyPatternOfTheParagraphsFormatSelectsTheWholeContentOnce) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    // The pattern has neither text nor run type, which leaves the format as the thing to match.
    // The content is reported once, and the next step finds nothing, so a walk does not stay on
    // the same paragraph.
    Start("ab x ab", "", "");
    EXPECT_EQ(Matches(), std::vector<std::string>{"PARA:0 | PARA:5"}) << "up to the paragraph's end";
}

TEST_F(ParagraphFindReplaceTest, AParagraphOfAnotherFormatIsNeverSearched) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    Start("ab x ab", "ab", "");
    // The text "ab" is there twice; the pattern's tag alone keeps it from being found.
    m_find.SetTag(CTagHandle("Section", &m_styles));
    EXPECT_EQ(Step(), CTexParagraphImpl::FIND_NONE);
    EXPECT_EQ(Step(), CTexParagraphImpl::FIND_NONE) << "the failed comparison is not taken for a match later";
}

TEST_F(ParagraphFindReplaceTest, ReplaceAllPutsTheReplacementInPlaceOfEveryMatch) {
    struct Case {
        const char* name;
        const char* body;
        const char* find;
        const char* replace;
        int kind;
        const char* expected;
        int replaced;
    };
    // Kind 2 swaps the text, and kind 3 deletes the match with the blank after it. In "ab x ab y
    // ab" the first two matches take their blanks along, leaving "x y ab". The last match has no
    // blank behind it, so the one before it stays and the body ends as "x y ".
    const Case cases[] = {
        {"content", "ab x ab y", "ab", "cd", 2, "cd x cd y", 2},
        {"inside words", "xaby ab", "ab", "c", 2, "xcy c", 2},
        {"delete with the blank after", "ab x ab y ab", "ab", "", 3, "x y ", 3},
        {"a deletion at the end keeps the paragraph's end", "x ab", "ab", "", 3, "x ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_state = std::make_unique<CSearchState>();
        Start(c.body, c.find, c.replace);
        EXPECT_EQ(ReplaceAll(c.kind), CTexParagraphImpl::FIND_NONE);
        EXPECT_EQ(Body(), c.expected);
        EXPECT_EQ(m_state->m_changedCount, c.replaced);
        EXPECT_TRUE(m_paragraph.IsModified());
    }
}

TEST_F(ParagraphFindReplaceTest, ReplaceKindFourRewrapsEachMathRunAsATaggedRun) {
    Start("a $x$ b $y$", "", "");
    // An empty pattern with a run type matches whole math runs. Kind 4 keeps the run it found and
    // puts it inside a new run of the replacement's type and tag. The wrapped math is not matched
    // a second time, or the count would go past 2.
    m_find.SetRunType(RUN_MATH);
    m_replace.SetRunType(RUN_TAGGED);
    const CTagHandle em("em", &m_styles);
    m_replace.SetRunTag(&em);
    EXPECT_EQ(ReplaceAll(4), CTexParagraphImpl::FIND_NONE);
    EXPECT_EQ(Body(), "a \\QTR{em}{$x$} b \\QTR{em}{$y$}");
    EXPECT_EQ(m_state->m_changedCount, 2);
}

TEST_F(ParagraphFindReplaceTest, ReplacingOneMatchSelectsTheNextAndTheModeBecomesFind) {
    Start("ab x ab y", "ab", "cd");
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    m_state->m_replaceKind = 2;
    // Nothing is selected yet, so the first replace step merely finds a match; the second one
    // writes over it.
    ASSERT_EQ(Step(), CTexParagraphImpl::FIND_MATCH);
    EXPECT_EQ(Selection(), "PARA:0 | PARA:1");
    EXPECT_EQ(Step(), CTexParagraphImpl::FIND_MATCH) << "replaced, and the next match selected";
    EXPECT_EQ(m_changed, 1);
    EXPECT_EQ(Body(), "cd x ab y");
    EXPECT_EQ(Selection(), "PARA:4 | PARA:5");
    // A step that has replaced turns the operation into find. To replace the newly selected match
    // as well, the caller has to set OPERATION_REPLACE again.
    EXPECT_EQ(m_state->m_operation, CSearchState::OPERATION_FIND);
}

// The status also holds where the last pass ended; only a match selected by this paragraph is replaced.
TEST_F(ParagraphFindReplaceTest, AReplaceStepWithoutASelectedMatchFindsOneFirst) {
    for (const int32_t status : {int32_t{CSearchState::STATUS_TABLE_END}, int32_t{CSearchState::STATUS_ENDED},
                                 int32_t{CSearchState::STATUS_REFUSED}}) {
        SCOPED_TRACE(status);
        m_state = std::make_unique<CSearchState>();
        Start("x ab", "ab", "cd");
        m_state->m_operation = CSearchState::OPERATION_REPLACE;
        m_state->m_replaceKind = 2;
        // Puts the state as a pass that ended elsewhere would leave it. The step then has to
        // search, select "ab" and leave the body alone; writing "cd" is left to the next step.
        m_state->m_status = status;
        EXPECT_EQ(Step(), CTexParagraphImpl::FIND_MATCH);
        EXPECT_EQ(Body(), "x ab");
        EXPECT_EQ(Selection(), "PARA:2 | PARA:3");
    }
}

TEST_F(ParagraphFindReplaceTest, ASkippedMatchIsLeftAndTheSearchGoesOnFromItsEnd) {
    Start("abab", "ab", "cd");
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    m_state->m_replaceKind = 2;
    ASSERT_EQ(Step(), CTexParagraphImpl::FIND_MATCH);
    // In skip mode a replace step passes the selected match by and looks for the next one. In
    // "abab" that one begins at the very character where the skipped one ended, offset 2 of the
    // same word, so the search has to resume exactly there.
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    m_state->m_replaceMode = CSearchState::REPLACE_MODE_SKIP;
    EXPECT_EQ(Step(), CTexParagraphImpl::FIND_MATCH) << "a match right after the skipped one is found";
    EXPECT_EQ(Selection(), "PARA:1,WORD:2 | PARA:1");
    EXPECT_EQ(Body(), "abab");
}

TEST_F(ParagraphFindReplaceTest, AFormatReplacementTakesTheReplacementsTagOrIsRefused) {
    Start("ab x", "ab", "cd");
    m_replace.SetTag(CTagHandle("Section", &m_styles));
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    // Kind 6 changes the format and leaves the text: the second step gives the paragraph the tag
    // Section, and the "cd" of the replacement stays out of the body. Run type 0 asks for no run,
    // so nothing is wrapped around "ab" either.
    m_state->m_replaceKind = 6;
    ASSERT_EQ(Step(), CTexParagraphImpl::FIND_MATCH);
    m_replace.SetRunType(0);
    Step();
    EXPECT_EQ(m_changed, 1);
    ASSERT_TRUE(m_paragraph.GetTag());
    EXPECT_TRUE(*m_paragraph.GetTag() == CTagHandle("Section", &m_styles));
    EXPECT_EQ(Body(), "ab x") << "kind 6 makes no run without a run type";

    // A class-4 tag does not go into a paragraph with environments.
    m_state = std::make_unique<CSearchState>();
    Start("ab x", "ab", "cd");
    m_paragraph.SetTag(CTagHandle("Body", &m_styles));
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(EnvironmentTag("itemize", 6)));
    m_find.SetTag(CTagHandle("Body", &m_styles));
    ASSERT_TRUE(m_find.PushEnvironmentTag(EnvironmentTag("itemize", 6)));
    // Kind 1 replaces text and format together. The refusal concerns the format alone: the tag
    // Body and the one environment stay, while "ab" still becomes "cd".
    m_replace.SetTag(EnvironmentTag("Special", 4));
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    m_state->m_replaceKind = 1;
    ASSERT_EQ(Step(), CTexParagraphImpl::FIND_MATCH);
    Step();
    EXPECT_TRUE(*m_paragraph.GetTag() == CTagHandle("Body", &m_styles));
    EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), 1);
    EXPECT_EQ(m_state->m_format, CSearchState::FORMAT_REPLACED);
    EXPECT_EQ(Body(), "cd x") << "the content is replaced all the same";
}

TEST_F(ParagraphFindReplaceTest, AReplacedFormatBringsOrDropsTheListItemsLeadin) {
    const char* const leadIn = "\\QIT{\\QLC{}}";
    struct Case {
        const char* name;
        bool item;            // the paragraph is an item of an itemize list
        bool replacementItem; // so is the replacement
        const char* expected;
    };
    const Case cases[] = {
        {"into a list", false, true, "\\QIT{\\QLC{}}cd x"},
        {"out of a list", true, false, "cd x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_state = std::make_unique<CSearchState>();
        m_paragraph.SetTag(CTagHandle("Body", &m_styles));
        m_replace.SetTag(CTagHandle("Body", &m_styles));
        // The || goes on to the replacement only when the paragraph has nothing left to pop, so
        // the loop empties both in turn. The first case leaves an itemize tag on each of them,
        // which would otherwise carry over into the second.
        while (m_paragraph.PopEnvironmentTag() || m_replace.PopEnvironmentTag()) {
        }
        if (c.item) {
            ASSERT_TRUE(m_paragraph.PushEnvironmentTag(EnvironmentTag("itemize", 6)));
        }
        if (c.replacementItem) {
            ASSERT_TRUE(m_replace.PushEnvironmentTag(EnvironmentTag("itemize", 6)));
        }
        // The joined strings are temporaries that live until Start returns, so their c_str
        // pointers hold for the whole call. With a lead-in, item 0 is the lead-in itself, and the
        // marks have to start behind it at PARA:1.
        Start(c.item ? (std::string(leadIn) + "ab x").c_str() : "ab x", "ab",
              c.replacementItem ? (std::string(leadIn) + "cd").c_str() : "cd", c.item ? "PARA:1" : "PARA:0");
        m_state->m_operation = CSearchState::OPERATION_REPLACE;
        m_state->m_replaceKind = 1;
        ASSERT_EQ(Step(), CTexParagraphImpl::FIND_MATCH);
        // There is a single "ab", so this step replaces it, looks for another and answers
        // FIND_NONE. That a replacement was made shows in m_changed and not in the answer.
        EXPECT_EQ(Step(), CTexParagraphImpl::FIND_NONE);
        EXPECT_EQ(m_changed, 1);
        EXPECT_EQ(Body(), c.expected);
        EXPECT_EQ(m_paragraph.StartsWithLeadin(), c.replacementItem);
        EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), c.replacementItem ? 1 : 0);
        EXPECT_EQ(Selection(), c.replacementItem ? "PARA:1 | PARA:2" : "PARA:0 | PARA:1")
            << "the replaced stretch stays selected, the marks following the lead-in";
    }
}

// A reader whose lexicon is a set of words and whose walk requests go straight to the test's editor.
class CKnownWordsReader : public CProofReader {
public:
    using Sender = std::function<void(CCommandMessage&)>;

    // The word set is taken by value and moved into the member, so words added during a test go
    // into the reader's own copy and kEnglishWords stays as it is.
    CKnownWordsReader(CMessageService* messages, CAppServices* app, std::set<std::u16string> known, Sender sender)
        : CProofReader(nullptr, messages, app), m_known(std::move(known)), m_sender(std::move(sender)) {}

    int GetEngineState() const override { return 3; }
    // The lookup is exact, capitals included. When the caller says that the word ends with a
    // period, the period is taken off first, so "teh." is looked up as "teh" and a known word at
    // the end of a sentence passes.
    int CheckWord(const std::u16string& word, bool endsWithPeriod) override {
        std::u16string bare = word;
        if (endsWithPeriod && !bare.empty() && bare.back() == u'.')
            bare.pop_back();
        return m_known.count(bare) ? WORD_KNOWN : WORD_UNRECOGNISED;
    }
    // The tests bring their own replacements, so there is nothing to suggest; the list is cleared
    // so that no words of an earlier call remain in it.
    int Suggest(const std::u16string&, bool, std::vector<std::u16string>& out) override {
        out.clear();
        return 0;
    }
    int ListPersonalWords(std::vector<std::u16string>& out) override {
        out = m_added;
        return static_cast<int>(out.size());
    }
    // The word goes to both places: m_known lets CheckWord pass it from now on, and m_added keeps
    // the added words in their order for the tests to compare.
    bool AddPersonalWord(const std::u16string& word) override {
        m_added.push_back(word);
        m_known.insert(word);
        return true;
    }
    bool DeletePersonalWord(const std::u16string&) override { return true; }
    bool OpenLanguage(int) override { return true; }
    void DescribeLexicons(CCharString&) override {}

    std::vector<std::u16string> m_added;

protected:
    // Hands the walk's command to the sender given at construction, which in ProofReaderTest is
    // the editor's Send. The sender returns nothing, so the answer is 1 whatever came of the
    // command; the message itself carries back what the step changed.
    int Dispatch(CCommandMessage& message) override {
        m_sender(message);
        return 1;
    }

private:
    std::set<std::u16string> m_known;
    Sender m_sender;
};

// "The" and "the" are both listed because the lookup tells capitals apart. "brwn", "teh" and "Teh"
// are missing, and these are the misspellings that the walks can stop at.
const std::set<std::u16string> kEnglishWords = {u"The",   u"the", u"quick", u"brown", u"fox", u"saw", u"cat",
                                                u"Later", u"dog", u"ate",   u"we",    u"end", u"one", u"two"};

// One answer of the user: the action and the replacement typed for it.
struct Answer {
    int action;
    std::u16string replacement;
};

// A word the dialog was shown: the word, the status and whether it was reported as repeated.
struct Asked {
    std::u16string word;
    int status;
    int repeated;
    // EXPECT_EQ on vectors of Asked needs this comparison.
    bool operator==(const Asked& other) const {
        return word == other.word && status == other.status && repeated == other.repeated;
    }
};

// A proofing run driven through the editor as the spelling command drives it, over "The quick brwn fox saw teh
// cat", "Later Teh dog ate teh.", "we saw the the end".
class ProofReaderTest : public EditControllerFixture {
protected:
    // The text holds one plain misspelling, another in three forms ("teh", "Teh" and "teh." with
    // its period) and a doubled "the", so that one run can meet the different rules.
    std::vector<std::string> Paragraphs() const override {
        return {"The quick brwn fox saw teh cat", "Later Teh dog ate teh.", "we saw the the end"};
    }

    // Runs a whole check with the options, answering the words in turn (a missing answer stops the run); the
    // words asked about.
    std::vector<Asked> Check(unsigned options, std::deque<Answer> answers) {
        std::vector<Asked> asked;
        EXPECT_TRUE(m_reader.BeginSession(0, options, CProofingSession::SCOPE_DOCUMENT, nullptr));
        m_reader.CheckInteractive([&](CProofingSession& record) {
            asked.push_back({record.GetWord(), record.m_status, record.m_repeated});
            // The word is noted before the answers are looked at. A word that finds the list empty
            // is therefore still in the result, as the last one, and the 0 ends the run there.
            if (answers.empty())
                return 0;
            const Answer answer = answers.front();
            answers.pop_front();
            record.SetReplacement(answer.replacement);
            return answer.action;
        });
        // Read while the session is still open; the tests compare the copy after Check has
        // returned.
        m_changes = m_reader.GetChanges();
        m_reader.EndSession();
        return asked;
    }

    // The base fixture's members are built before this one, so their addresses can be passed here.
    CKnownWordsReader m_reader{&m_messages, &m_app, kEnglishWords, [this](CCommandMessage& message) { Send(message); }};
    uint32_t m_changes = 0;
};

struct ChangeAllCase {
    const char* what;
    unsigned options;
    std::vector<Asked> asked;
    std::string text;
    uint32_t changes;
};

class ProofReaderChangeAllTest : public ProofReaderTest, public ::testing::WithParamInterface<ChangeAllCase> {};

TEST_P(ProofReaderChangeAllTest, ChangeAllFollowsTheCaseOfEachWordAndKeepsItsPeriod) {
    const ChangeAllCase& c = GetParam();
    // There are two answers. With repeated words on, the run makes a third stop at the second
    // "the", finds no answer and ends, which leaves "the the" as it was. The changes are "brwn",
    // "teh", "Teh" and "teh.", which makes 4; without the capitals option "Teh" drops out and 3
    // remain.
    const auto asked =
        Check(c.options, {{CProofReader::ACTION_CHANGE, u"brown"}, {CProofReader::ACTION_CHANGE_ALL, u"the"}});
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(m_changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(Options, ProofReaderChangeAllTest,
                         ::testing::Values(
                             // The replacement is not taken for a repetition of itself; the run stops at the real one.
                             ChangeAllCase{"capitals looked up: Teh and teh. are changed without asking",
                                           CProofReader::OPTION_CAPITALS | CProofReader::OPTION_REPEATED,
                                           {{u"brwn", 1, 0}, {u"teh", 1, 0}, {u"the", 2, 1}},
                                           "The quick brown fox saw the cat|Later The dog ate the.|we saw the the end",
                                           4},
                             ChangeAllCase{"capitals not looked up: Teh is left alone",
                                           0,
                                           {{u"brwn", 1, 0}, {u"teh", 1, 0}},
                                           "The quick brown fox saw the cat|Later Teh dog ate the.|we saw the the end",
                                           3}));

TEST_F(ProofReaderTest, IgnoreAllPassesLaterOccurrencesWithoutCountingThem) {
    // Capitals are looked up in this run, yet neither "Teh" nor "teh." is asked about after the
    // second answer: ignoring "teh" for the whole run covers its capitalised form and the one with
    // a period.
    const auto asked = Check(CProofReader::OPTION_CAPITALS,
                             {{CProofReader::ACTION_IGNORE, u""}, {CProofReader::ACTION_IGNORE_ALL, u""}});
    EXPECT_EQ(asked, (std::vector<Asked>{{u"brwn", 1, 0}, {u"teh", 1, 0}}));
    EXPECT_EQ(Text(), "The quick brwn fox saw teh cat|Later Teh dog ate teh.|we saw the the end");
    EXPECT_EQ(m_changes, 0u);
}

TEST_F(ProofReaderTest, ARepeatedWordStopsTheWalkWithItsOption) {
    // The two misspellings are ignored for the whole run, so that it gets as far as the doubled
    // "the" in the third paragraph. That stop has status 2, where an unrecognised word has 1. A
    // change with an empty replacement deletes the repetition.
    const auto asked = Check(CProofReader::OPTION_REPEATED, {{CProofReader::ACTION_IGNORE_ALL, u""},
                                                             {CProofReader::ACTION_IGNORE_ALL, u""},
                                                             {CProofReader::ACTION_CHANGE, u""}});
    EXPECT_EQ(asked, (std::vector<Asked>{{u"brwn", 1, 0}, {u"teh", 1, 0}, {u"the", 2, 1}}));
    // The deleted repetition is gone with its space.
    EXPECT_EQ(Text(), "The quick brwn fox saw teh cat|Later Teh dog ate teh.|we saw the end");
}

TEST_F(ProofReaderTest, AnAddedWordIsPassedForTheRestOfTheRun) {
    // Without the capitals option "Teh" is not looked up, so two answers see the run through.
    // m_reader is the same object in the second run below, which has no answers and would record a
    // word if one were still unknown.
    Check(0, {{CProofReader::ACTION_ADD, u""}, {CProofReader::ACTION_ADD, u""}});
    EXPECT_EQ(m_reader.m_added, (std::vector<std::u16string>{u"brwn", u"teh"}));
    // teh. is known now: the run stopped nowhere else.
    EXPECT_EQ(Check(0, {}), std::vector<Asked>{});
}

TEST_F(ProofReaderTest, TheWordsThatAreLookedUpFollowTheOptions) {
    struct Case {
        const char16_t* word;
        unsigned options;
        uint8_t cannotCheck;
        bool stops;
        int status;
    };
    // A word with a capital or a digit in it is passed over unless the matching option is set;
    // with the option it is looked up and stops with status 1. A record marked as one that cannot
    // be checked stops with status 3, even for "fox", which the reader knows.
    const Case cases[] = {
        {u"Zzq", 0, 0, false, 0}, {u"Zzq", CProofReader::OPTION_CAPITALS, 0, true, 1},
        {u"1zq", 0, 0, false, 0}, {u"1zq", CProofReader::OPTION_DIGITS, 0, true, 1},
        {u"zq1", 0, 0, false, 0}, {u"zq1", CProofReader::OPTION_DIGITS, 0, true, 1},
        {u"zzq", 0, 0, true, 1},  {u"fox", 0, 1, true, 3},
        {u"fox", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word, c.word + std::char_traits<char16_t>::length(c.word)));
        // This scope sets up the options without a walk, so that words can be handed over as
        // records. Such a session is closed with EndPrepared and not with EndSession, once in each
        // round, before the next one begins.
        ASSERT_TRUE(m_reader.BeginSession(0, c.options, CProofingSession::SCOPE_PREPARE_ONLY, nullptr));
        CProofingSession record;
        record.SetWord(c.word);
        record.m_flags[CProofingSession::FLAG_CANNOT_CHECK] = c.cannotCheck;
        EXPECT_EQ(m_reader.CheckWordRecord(record), c.stops);
        EXPECT_EQ(record.m_status, c.status);
        m_reader.EndPrepared();
    }
}

// Twenty-one words, one of them with a capital.
class ProofReaderCountTest : public ProofReaderTest {
protected:
    std::vector<std::string> Paragraphs() const override {
        // Eleven words and ten. "The" is the one with a capital, so a run counts 20 words without
        // the capitals option and 21 with it, which puts the two runs on either side of the change
        // from status text to message.
        return {"The one two one two one two one two one two", "one two one two one two one two one two"};
    }
};

TEST_F(ProofReaderCountTest, TwentyWordsEndWithAStatusTextAndTwentyOneWithAMessage) {
    Check(0, {});
    ASSERT_FALSE(m_app.m_statusTexts.empty());
    EXPECT_STREQ(m_app.m_statusTexts.back().text.GetString(), "20 words checked.");
    EXPECT_TRUE(m_presenter.m_shown.empty());
    Check(CProofReader::OPTION_CAPITALS, {});
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_STREQ(m_presenter.m_shown[0].m_text.GetString(), "21 words were checked and 0 changed.");
}

// Debian's English dictionary, which the machine settings install.
const std::string kEnglish = "/usr/share/hunspell/en_US";

// The spell engine library over the English dictionary and word lists of the test's own.
class SpellDllTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The qzx words are made up, so a lookup that knows one must have read the list it stands
        // in. user1.txt ends one line with CR LF and the other with LF and holds a word with a
        // UTF-8 letter outside ASCII, so the lexicon reader has to cope with both.
        WriteFile("second.txt", "qzxsecond\n");
        WriteFile("user1.txt", "qzxfirst\r\nH\xc3\xb6lderish\n");
        WriteFile("user2.txt", "qzxthird\n");
        ASSERT_TRUE(m_dll.Load("libhunspell-1.7.so.0"));
    }
    int Open(CSpellDll& dll, std::vector<std::string> users = {}, const std::string& personal = "personal.txt") {
        // The usual list is filled in here because a default argument cannot call a member
        // function of the object. An empty list therefore cannot be passed through this helper; a
        // test of that case has to call OpenLanguage itself.
        if (users.empty())
            users = {Path("user1.txt"), Path("missing.txt"), Path("user2.txt")};
        return dll.OpenLanguage(1, kEnglish, Path("second.txt"), users, Path(personal));
    }
    std::string Read(const std::string& relative) const {
        // Binary mode gives the bytes as they are in the file. A file that is not there reads as
        // an empty string too, so it takes Files to tell a missing file from an empty one.
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // The order of a directory iterator is unspecified, so the names are sorted to make the
        // lists comparable.
        for (const auto& entry : std::filesystem::directory_iterator(m_root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    CSpellDll m_dll;
};

TEST_F(SpellDllTest, ALibraryThatIsNotThereDoesNotLoad) {
    CSpellDll dll;
    EXPECT_FALSE(dll.Load("libtesvik-no-such-library.so.0"));
    // Without a library the answer is the environment step, although the word lists named here do
    // exist.
    EXPECT_EQ(dll.OpenLanguage(1, kEnglish, Path("second.txt"), {Path("user1.txt")}, Path("p.txt")),
              CSpellDll::STEP_ENVIRONMENT);
}

TEST_F(SpellDllTest, EveryLexiconOfTheLanguageKnowsItsWords) {
    ASSERT_EQ(Open(m_dll), 0);
    struct Case {
        std::u16string word;
        int answer;
    };
    const Case cases[] = {
        {u"brown", CSpellDll::WORD_KNOWN},
        {u"brwn", CSpellDll::WORD_UNRECOGNISED},
        {u"qzxsecond", CSpellDll::WORD_KNOWN},
        {u"qzxfirst", CSpellDll::WORD_KNOWN},
        {u"H\u00f6lderish", CSpellDll::WORD_KNOWN},
        // A later user lexicon is read although the one before it is missing.
        {u"qzxthird", CSpellDll::WORD_KNOWN},
        // A lone surrogate cannot be looked up.
        {std::u16string(u"ab") + char16_t(0xD800), CSpellDll::WORD_UNCHECKABLE},
        // No buffer bounds a word.
        {std::u16string(300, u'q'), CSpellDll::WORD_UNRECOGNISED},
    };
    for (const Case& c : cases) {
        // Each UTF-16 unit is narrowed to one char for the label alone; the check below gets the
        // full word.
        SCOPED_TRACE(std::string(c.word.begin(), c.word.end()));
        EXPECT_EQ(m_dll.CheckWord(c.word), c.answer);
    }
    std::vector<std::u16string> suggestions;
    EXPECT_GT(m_dll.Suggest(u"brwn", suggestions), 0);
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"brown"), suggestions.end());
}

TEST_F(SpellDllTest, TheFirstFailingStepIsAnswered) {
    // The lengths are given because a string made from a bare literal stops at its first zero
    // byte: "good", the NUL, "word" and the line feed are 10 bytes. The bytes FF and FE do not
    // occur in UTF-8.
    WriteFile("damaged.txt", std::string("good\n\xff\xfe\n", 8));
    WriteFile("nul.txt", std::string("good\0word\n", 10));
    struct Case {
        const char* what;
        std::string main;
        std::string second;
        std::vector<std::string> users;
        std::string personal;
        int step;
    };
    // A row keeps what is opened before its bad input in order, so the number is that of the step
    // that failed: 1 for the main lexicon, 4 for the second, 5 for the first user lexicon and 6
    // for the personal dictionary. A missing first user lexicon fails the opening, whereas the
    // list in Open, with its second one missing, is accepted.
    const Case cases[] = {
        {"no main lexicon", Path("nothing"), Path("second.txt"), {Path("user1.txt")}, "p.txt", 1},
        {"no second lexicon", kEnglish, Path("missing.txt"), {Path("user1.txt")}, "p.txt", 4},
        {"no first user lexicon", kEnglish, Path("second.txt"), {Path("missing.txt")}, "p.txt", 5},
        {"no user lexicon at all", kEnglish, Path("second.txt"), {}, "p.txt", 5},
        {"a personal dictionary that is not UTF-8",
         kEnglish,
         Path("second.txt"),
         {Path("user1.txt")},
         "damaged.txt",
         6},
        {"a personal dictionary with a NUL", kEnglish, Path("second.txt"), {Path("user1.txt")}, "nul.txt", 6},
        {"a personal dictionary in a missing folder",
         kEnglish,
         Path("second.txt"),
         {Path("user1.txt")},
         "none/p.txt",
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSpellDll dll;
        ASSERT_TRUE(dll.Load("libhunspell-1.7.so.0"));
        EXPECT_EQ(dll.OpenLanguage(1, c.main, c.second, c.users, Path(c.personal)), c.step);
        EXPECT_EQ(dll.CheckWord(u"brown"), CSpellDll::WORD_UNCHECKABLE) << "nothing stays open";
    }
    EXPECT_EQ(Read("damaged.txt"), std::string("good\n\xff\xfe\n", 8)) << "a damaged dictionary is never rewritten";
    EXPECT_EQ(Read("nul.txt"), std::string("good\0word\n", 10));
}

TEST_F(SpellDllTest, ThePersonalDictionaryKeepsItsWordsInItsFileForTheNextOpen) {
    ASSERT_EQ(Open(m_dll), 0);
    EXPECT_EQ(Read("personal.txt"), "") << "a missing personal dictionary is made";
    EXPECT_EQ(m_dll.CheckWord(u"zorbly"), CSpellDll::WORD_UNRECOGNISED);
    // An added word is known at once, without opening the language again, and is written to the
    // file straight away: one word to a line, in UTF-8 and in the order of adding.
    EXPECT_TRUE(m_dll.AddPersonalWord(u"zorbly"));
    EXPECT_TRUE(m_dll.AddPersonalWord(u"\u00e9tude\u00e9"));
    EXPECT_EQ(m_dll.CheckWord(u"zorbly"), CSpellDll::WORD_KNOWN);
    EXPECT_EQ(Read("personal.txt"), "zorbly\n\xc3\xa9tude\xc3\xa9\n");
    {
        // A second object opens the same files while m_dll still has them open, and it can know
        // "zorbly" from the personal dictionary alone. Its deletion rewrites the file and keeps
        // the other word.
        CSpellDll next;
        ASSERT_TRUE(next.Load("libhunspell-1.7.so.0"));
        ASSERT_EQ(Open(next), 0);
        EXPECT_EQ(next.CheckWord(u"zorbly"), CSpellDll::WORD_KNOWN);
        EXPECT_TRUE(next.DeletePersonalWord(u"zorbly"));
        EXPECT_EQ(Read("personal.txt"), "\xc3\xa9tude\xc3\xa9\n");
    }
    // Deleting makes the language open again: the word is gone from the lexicons too.
    m_dll.DeletePersonalWord(u"zorbly");
    ASSERT_EQ(Open(m_dll), 0);
    EXPECT_EQ(m_dll.CheckWord(u"zorbly"), CSpellDll::WORD_UNRECOGNISED);
    EXPECT_EQ(m_dll.CheckWord(u"brown"), CSpellDll::WORD_KNOWN);
    EXPECT_EQ(Files(), (std::vector<std::string>{"personal.txt", "second.txt", "user1.txt", "user2.txt"}))
        << "no temporary file is left";
}

TEST_F(SpellDllTest, AFailedWriteLeavesTheOldFileAndTheWords) {
    ASSERT_EQ(Open(m_dll), 0);
    ASSERT_TRUE(m_dll.AddPersonalWord(u"zorbly"));
    {
        // As on a full disk.
        const CFileSizeLimit limit(8);
        // The file holds "zorbly" and a line feed, 7 bytes, which is within the limit of 8; with
        // "blorpy" and its line feed it would need 14, so the write fails. The limit object goes
        // at the end of this block, and the checks after it run without one.
        EXPECT_FALSE(m_dll.AddPersonalWord(u"blorpy"));
    }
    EXPECT_EQ(Read("personal.txt"), "zorbly\n");
    // File, word list and lexicon have to agree after the failure: the new word is in none of
    // them, and the old one is kept.
    EXPECT_EQ(m_dll.GetPersonalWords(), std::vector<std::string>{"zorbly"});
    EXPECT_EQ(m_dll.CheckWord(u"blorpy"), CSpellDll::WORD_UNRECOGNISED);
    EXPECT_EQ(Files(), (std::vector<std::string>{"personal.txt", "second.txt", "user1.txt", "user2.txt"}));
}

} // namespace
