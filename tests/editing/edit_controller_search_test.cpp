#include "edit_controller_fixture.h"
#include "proofing_checker.h"

#include "document/objects/tag_handle.h"
#include "editing/edit_range.h"
#include "editing/proofing_session.h"
#include "editing/saved_edit_position.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/search_state.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Find, replace and proofing walks driven through the controller as the find dialog and the spelling checker drive
// them, over "alpha beta gamma", "delta epsilon", "zeta eta theta", "iota kappa".
class EditControllerSearchTest : public EditControllerFixture {
protected:
    void SetUp() override {
        EditControllerFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_find.SetTag(CTagHandle("Body Text", m_table.get()));
        m_replace.SetTag(CTagHandle("Body Text", m_table.get()));
    }
    void TearDown() override {
        m_search.reset();
        EditControllerFixture::TearDown();
    }

    // A position of the paragraph at the place: at the named mark, or at its start (nullptr) or end ("end").
    std::unique_ptr<CEditRange> Position(int place, const char* mark) {
        if (mark && std::string(mark) == "end") {
            auto range = RangeAt(place);
            range->SetToEdge(false);
            return range;
        }
        return RangeAt(place, mark);
    }
    // The controller of a view that opens with the caret (and a selection to the other end) at the positions.
    void StartAt(int caretPlace, const char* caretMark, int otherPlace = 0, const char* otherMark = nullptr) {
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
        ReadInto(m_find, find, m_table.get());
        ReadInto(m_replace, replace, m_table.get());
        m_search = std::make_unique<CSearchState>();
        m_search->m_options = options;
    }
    // One step of code 20 with the operation, and the answer to the wrap question when one is given: the status.
    int Step(int operation, unsigned answer = 0) {
        m_search->m_operation = operation;
        if (answer)
            m_search->Restart(static_cast<int>(answer));
        CCommandMessage message(CMD_FIND_REPLACE, nullptr);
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
        CCommandMessage message(CMD_FIND_REPLACE, nullptr);
        message.SetPointer(2, m_search.get());
        return Send(message);
    }
    // The current match: where the caret and the other end stand.
    std::string Match() const {
        const CEditRange* other = m_controller->GetOther();
        return Caret() + " - " + (other ? Where(*other) : "none");
    }
    // The matches of find steps until one finds nothing; its status goes to `status`.
    std::vector<std::string> Matches(int& status, unsigned answer = 0) {
        std::vector<std::string> found;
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
    EXPECT_TRUE(EndWalk());
    EXPECT_EQ(Caret(), caret);
    EXPECT_EQ(Other(), other);
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_ACROSS);
}

TEST_F(EditControllerSearchTest, ABackwardFindStopsAtTheStartAndAWrapGoesOnFromTheEndToWhereItBegan) {
    // Inside "eta", before its "ta".
    StartAt(3, "PARA:3,WORD:1");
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
        m_session.m_scope = scope;
        CCommandMessage message(CMD_BEGIN_SEARCH, nullptr);
        message.SetPointer(2, &m_session);
        EXPECT_TRUE(Send(message));
    }
    // One step of code 21 with the step value (none: the default): whether a word was reported.
    bool Proof(int step = -1) {
        CCommandMessage message(CMD_FIND_NEXT, nullptr);
        message.SetPointer(0, static_cast<CProofReader*>(&m_checker));
        if (step >= 0)
            message.SetUnsigned(1, static_cast<unsigned>(step));
        message.SetPointer(2, &m_session);
        return Send(message);
    }
    // The words reported, continuing after each.
    std::vector<std::u16string> Walk() {
        std::vector<std::u16string> words;
        for (bool found = Proof(0); found && words.size() < 10; found = Proof(0))
            words.push_back(m_session.GetWord());
        return words;
    }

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
    m_session.SetReplacement(u"b\u00e9ta");
    ASSERT_TRUE(Proof(1));
    EXPECT_EQ(m_session.GetWord(), u"epsilon") << "the walk went on to the next word";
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
    EXPECT_FALSE(Proof(0));
}

} // namespace
