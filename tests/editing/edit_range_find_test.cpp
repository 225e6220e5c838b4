/*
 * Drives CEditRange::FindReplace through its two uses, text search and replacement (code 20) and
 * the proofing walk (code 21), and checks selections, texts, redraws and undo. Begin sets the
 * pattern paragraphs and the three ranges; Pass or Proof then packs the inputs into a command
 * message and runs one step. Progress lives between steps in the caret, the other end and the
 * shared search state or proofing session, so a test sets these up before its first step and each
 * step goes on from the last. A search reports through its state's status, a proofing step through
 * the return value.
 */
#include "edit_range_edit_fixture.h"
#include "proofing_checker.h"

#include "document/objects/tag_handle.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/proofing_session.h"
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

// Find, replace and proofing passes over the fixture's ten paragraphs ("p0", "p1", "abcdef", "middle", "ghijkl",
// "p5" ...), driven as the editor drives them: the caret, the other end of the selection and a limit.
class EditRangeFindTest : public EditRangeEditFixture {
protected:
    // The base comes first because it gives m_app, on which m_styles was built, its keyword
    // catalog. Both pattern paragraphs take the tag "Body", the same as the document's records.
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
    // The buffer holds the body alone, without the header that table records carry, so the body
    // starts at 0 and ends at its size.
    static void ReadInto(CTexParagraphImpl& paragraph, const std::string& body, CStyleTable* styles) {
        CByteBuffer record(body.c_str());
        paragraph.ReadBody(1, &record, 0, static_cast<uint32_t>(body.size()), styles);
    }
    // Caret and other end at the position of the paragraph at the place; the limit at the table's last position.
    void Begin(int place, const char* find, const char* replace = "", const char* at = nullptr) {
        ReadInto(m_find, find, &m_styles);
        ReadInto(m_replace, replace, &m_styles);
        m_caret = RangeAt(place, 1, at);
        // The other end is a copy of the caret, so the caret has to be placed first; the selection
        // starts out empty. The search state is left alone here, and a test that needs a fresh one
        // replaces it itself.
        m_other = std::make_unique<CEditRange>(*m_caret);
        m_limit = EdgeAt(10, false);
    }
    // One pass of code 20: the search state's result.
    int Pass() {
        CCommandMessage message(CMD_FIND_REPLACE, nullptr);
        message.SetPointer(0, static_cast<CTexParagraph*>(&m_find));
        message.SetPointer(1, static_cast<CTexParagraph*>(&m_replace));
        message.SetPointer(2, m_state.get());
        // The return value is false for this command even when a match is found; the outcome is
        // read from the state.
        EXPECT_FALSE(m_caret->FindReplace(*m_other, *m_limit, message, m_layout));
        return m_state->m_status;
    }
    // Where the selection stands: "place: start | end" while both ends share a paragraph.
    std::string Selection() {
        return std::to_string(Ordinal(*m_caret)) + ": " + MarkText(*m_caret) + " | " +
               (Ordinal(*m_other) == Ordinal(*m_caret) ? MarkText(*m_other) : "elsewhere");
    }
    // Every selection that passes of code 20 leave until one ends without a find; the last result goes to `result`.
    std::vector<std::string> Finds(int& result) {
        std::vector<std::string> found;
        // The cap ends a walk that never advances: after 20 selections the loop stops with the
        // result still STATUS_FOUND, so the comparisons fail instead of the test hanging.
        while ((result = Pass()) == CSearchState::STATUS_FOUND && found.size() < 20)
            found.push_back(Selection());
        return found;
    }
    // One step of code 21 with the step kind.
    bool Proof(unsigned kind) {
        // Kind 0 only walks on; kind 1 first puts the session's replacement in place of the
        // selected word. The result is true while the walk stops at another reported word.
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
    // The listed words are the ones reported, and each is the whole body of its paragraph (4 and
    // 5).
    CListChecker m_checker{{u"middle", u"ghijkl"}};
    CProofingSession m_session;
};

// The letter "d" stands at 3 to 4 in "abcdef" and at 2 to 3 and 3 to 4 in "middle". With the limit
// at 3 in "middle", a forward walk still finds 2 to 3, which ends on the limit, but not 3 to 4; a
// backward walk finds 3 to 4 and stops before 2 to 3.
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
        // The state carries over from pass to pass, so each case needs a new one.
        m_state = std::make_unique<CSearchState>();
        m_state->m_operation = CSearchState::OPERATION_FIND;
        m_state->m_options = c.options;
        Begin(c.place, "d");
        // SetToEdge takes true for the start, hence the negation: a backward case begins at the
        // end of its paragraph.
        m_caret->SetToEdge(!c.atEnd);
        m_other->SetToEdge(!c.atEnd);
        const bool forward = !(c.options & CSearchState::OPTION_BACKWARD);
        // Replaces the limit from Begin, which suits only a forward walk; backward, the table's
        // edge is the start of paragraph 1.
        m_limit = c.limitPlace ? RangeAt(c.limitPlace, 1, c.limitMark) : EdgeAt(forward ? 10 : 1, !forward);
        int result = -1;
        EXPECT_EQ(Finds(result), c.expected);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Body(3), "abcdef");
    }
}

// The limit in paragraph 2 lies behind a forward walk from paragraph 5, and no later body holds a
// "d", so the first pass runs to the table's end.
TEST_F(EditRangeFindTest, ALimitTheWalkCannotReachEndsThePassAtTheTablesEdge) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    Begin(5, "d");
    m_limit = RangeAt(2);
    EXPECT_EQ(Pass(), CSearchState::STATUS_TABLE_END);
}

// A single pass makes all three changes, one in "abcdef" and two in "middle". Both ends return to
// the starting position, taken before the pass, and the closing redraw of the whole table starts
// there too.
TEST_F(EditRangeFindTest, ReplaceAllReplacesEveryMatchAndComesBackToWhereThePassStarted) {
    m_state->m_operation = CSearchState::OPERATION_REPLACE_ALL;
    m_state->m_replaceKind = 2;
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
    const CRecordingLayout::Redraw& last = m_layout.m_redraws.back();
    EXPECT_EQ(last.report, REPORT_WHOLE_TABLE);
    EXPECT_EQ(last.start, start);
    // Each changed paragraph was laid out again once, however many of its matches changed ("miDDle" two).
    int changedRedraws = 0;
    for (const CRecordingLayout::Redraw& redraw : m_layout.m_redraws)
        changedRedraws += redraw.report == REPORT_PARAGRAPH_FORMAT;
    EXPECT_EQ(changedRedraws, 2);
}

// Two find passes select the second "d" of "middle". The replace step changes that selected match,
// giving "midDle", then meets the limit at the paragraph's end, and both ends collapse to where
// the caret stood before the step.
TEST_F(EditRangeFindTest, AReplaceStepThatFindsNothingMoreGoesBackToWhereItStarted) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    Begin(4, "d", "D");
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
    // "middle" ends exactly on this limit and is still reported; "ghijkl" lies beyond it, so the
    // next step answers false.
    m_limit = EdgeAt(4, false);
    ASSERT_TRUE(Proof(0));
    EXPECT_FALSE(Continue());
}

// The replacement goes through the document's own notation: the character U+00E9 is stored as
// \U{e9} in the body.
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
    // False says only that no reported word follows; the deletion was made all the same. The
    // emptied paragraph stays in the table, so "p5" keeps place 6.
    EXPECT_FALSE(Proof(1));
    EXPECT_EQ(Body(5), "");
    EXPECT_EQ(Body(6), "p5");
}

// The message is built by hand because its slot 1 is read back afterwards: the step turns kind 1
// into 0 when the ends are in different paragraphs, then walks on to "middle".
TEST_F(EditRangeFindTest, ASelectionAcrossParagraphsIsNotReplacedBeforeTheWalk) {
    Begin(2, "");
    m_other = RangeAt(3);
    m_session.SetReplacement(u"zz");
    CCommandMessage message(CMD_FIND_NEXT, nullptr);
    message.SetPointer(0, static_cast<CProofReader*>(&m_checker));
    message.SetUnsigned(1, 1);
    message.SetPointer(2, &m_session);
    EXPECT_TRUE(m_caret->FindReplace(*m_other, *m_limit, message, m_layout));
    EXPECT_EQ(m_session.GetWord(), u"middle");
    // Starts at a value other than 0, so that the 0 checked below must come from the message.
    unsigned kind = 9;
    EXPECT_TRUE(message.GetUnsigned(1, kind));
    EXPECT_EQ(kind, 0u);
    EXPECT_EQ(Body(2), "p1");
    EXPECT_EQ(Body(3), "abcdef");
    EXPECT_FALSE(HasUndo());
}

// The limit lies four paragraphs behind the start, and the step still ends, with false and not
// with a stop.
TEST_F(EditRangeFindTest, AProofingLimitTheCursorCannotReachAnswersFalse) {
    Begin(6, "");
    m_limit = RangeAt(2);
    EXPECT_FALSE(Proof(0));
}

} // namespace
