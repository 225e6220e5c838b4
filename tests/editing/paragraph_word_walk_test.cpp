/*
 * Checks the paragraph's word walk, the widening of a stretch to whole formulas, and the session's
 * conversions of its word and replacement. A walk is a CMD_FIND_NEXT message carrying a checker
 * and a session: the paragraph puts a word into the session, asks the checker, and on a yes leaves
 * two marks around that word. A walk begins at its first mark, so a test that wants the next word
 * moves that mark to the second one before walking again. The list checker keeps the words it was
 * asked about, so the tests see what was passed over as well as what was reported.
 */
#include "paragraph_edit_fixture.h"
#include "proofing_checker.h"

#include "editing/paragraph_edit_codes.h"
#include "editing/proofing_session.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using ParagraphWordWalkTest = MathParagraphEditFixture;

// One word walk of code 21 between the marks up to the limit: the answer.
bool Walk(CTexParagraphImpl& paragraph, int a, int b, int limit, CProofReader* checker, CProofingSession* session) {
    // Slot 0 carries the checker and slot 2 the session. A null one leaves its slot unset, which
    // is how the refusal test builds an incomplete message.
    CCommandMessage message(CMD_FIND_NEXT, nullptr);
    if (checker)
        message.SetPointer(0, checker);
    if (session)
        message.SetPointer(2, session);
    int changed = 0;
    return paragraph.MessageAtMark(a, b, limit, message, changed, nullptr);
}

// The list holds two misspellings, so three walks are needed: one for each of them and one that
// runs to the end and answers false.
TEST_F(ParagraphWordWalkTest, TheWalkReportsTheCheckersWordsInOrderWithTheirFlags) {
    Read("Helo world, a tset of $x$ here");
    CListChecker checker({u"Helo", u"tset"});
    CProofingSession session;
    const auto [a, b] = Marks("PARA:0", "PARA:0");
    ASSERT_TRUE(Walk(m_paragraph, a, b, 0, &checker, &session));
    EXPECT_EQ(MarkText(a) + " | " + MarkText(b), "PARA:0 | PARA:1");
    EXPECT_EQ(session.GetWord(), u"Helo");
    EXPECT_EQ(session.m_flags[CProofingSession::FLAG_FOLLOWS_WORD], 1) << "set after each word";
    // The walk goes on after the reported word (the caret takes the other end).
    m_paragraph.SetMarkFromText(a, MarkText(b).c_str());
    ASSERT_TRUE(Walk(m_paragraph, a, b, 0, &checker, &session));
    EXPECT_EQ(session.GetWord(), u"tset");
    m_paragraph.SetMarkFromText(a, MarkText(b).c_str());
    EXPECT_FALSE(Walk(m_paragraph, a, b, 0, &checker, &session));
    EXPECT_EQ(session.m_flags[CProofingSession::FLAG_FOLLOWS_WORD], 0) << "a walk that ends reports nothing";

    const std::vector<std::pair<std::u16string, int>> asked = {{u"Helo", 0}, {u"world", 1}, {u"a", 1},
                                                               {u"tset", 1}, {u"of", 1},    {u"here", 1}};
    // The second walk starts at PARA:1, after "Helo", so its first word "world" already has flag
    // 1.
    EXPECT_EQ(checker.m_asked, asked) << "letters in math are no words; only a walk's first word from the "
                                         "paragraph's start has flag 0";
    EXPECT_EQ(Body(), "Helo world, a tset of $x$ here");
}

// Brackets, quotes and other punctuation next to a word are not part of the word the checker is asked about, nor of
// the stretch reported, which a replacement takes the place of.
TEST_F(ParagraphWordWalkTest, PunctuationBesideAWordIsLeftOutOfIt) {
    // Positions count items, and each punctuation mark is one: "Press", the space and "(" fill 0
    // to 3, so "Alt" lies between 3 and 4. The double opening quote is a single item too, which
    // puts "quoted" at 14.
    Read("Press (Alt) and [I], ``quoted'' or `single' words; why? yes!");
    CListChecker checker({u"Alt", u"quoted", u"why"});
    CProofingSession session;
    const auto [a, b] = Marks("PARA:0", "PARA:0");
    std::vector<std::string> stretches;
    while (Walk(m_paragraph, a, b, 0, &checker, &session)) {
        stretches.push_back(MarkText(a) + " | " + MarkText(b));
        // Without this step the next walk would start at the word just reported and the loop would
        // not end.
        m_paragraph.SetMarkFromText(a, MarkText(b).c_str());
    }
    std::vector<std::u16string> asked;
    for (const auto& [word, follows] : checker.m_asked)
        asked.push_back(word);
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"Press", u"Alt", u"and", u"I", u"quoted", u"or", u"single",
                                                  u"words", u"why", u"yes"}));
    // Each reported stretch holds the word alone.
    EXPECT_EQ(stretches, (std::vector<std::string>{"PARA:3 | PARA:4", "PARA:14 | PARA:15", "PARA:26 | PARA:27"}));
    EXPECT_EQ(Body(), "Press (Alt) and [I], ``quoted'' or `single' words; why? yes!");
}

// The limit is compared with the end of a word: one that ends beyond it is not asked about, one
// that ends exactly on it still is. The other tests pass 0 as the limit and walk to the end of the
// paragraph.
TEST_F(ParagraphWordWalkTest, TheWalkStopsAtTheFirstWordNotBeforeTheLimit) {
    Read("one two three");
    CListChecker checker({u"three"});
    CProofingSession session;
    const auto [a, b] = Marks("PARA:0", "PARA:0");
    // This is two letters into the fifth item, "three", so the walk gives up after asking about
    // "one" and "two".
    const int limit = MarkAt("PARA:5,WORD:2");
    EXPECT_FALSE(Walk(m_paragraph, a, b, limit, &checker, &session));
    ASSERT_EQ(checker.m_asked.size(), 2u);
    EXPECT_EQ(checker.m_asked.back().first, u"two");
    m_paragraph.SetMarkFromText(limit, "PARA:5");
    // Both walks have to start from the same place, so that the moved limit alone accounts for the
    // different answer.
    m_paragraph.SetMarkFromText(a, "PARA:0");
    EXPECT_TRUE(Walk(m_paragraph, a, b, limit, &checker, &session));
}

// Both objects are required. The marks stand before "two", so a walk that went ahead would show up
// in the checker's list.
TEST_F(ParagraphWordWalkTest, WithoutCheckerOrSessionNothingIsWalked) {
    Read("one two");
    CListChecker checker({u"one"});
    CProofingSession session;
    const auto [a, b] = Marks("PARA:2", "PARA:2");
    EXPECT_FALSE(Walk(m_paragraph, a, b, 0, nullptr, &session));
    EXPECT_FALSE(Walk(m_paragraph, a, b, 0, &checker, nullptr));
    EXPECT_TRUE(checker.m_asked.empty());
    EXPECT_EQ(MarkText(a), "PARA:2");
    // A command that MessageAtMark does not act on is answered with false as well.
    CCommandMessage other(CMD_COPY, nullptr);
    int changed = 0;
    EXPECT_FALSE(m_paragraph.MessageAtMark(a, b, 0, other, changed, nullptr));
}

// An end that lies in or just after a formula moves behind it, and a start inside the formula
// moves in front. A closing "=" is then dropped unless it is all the formula holds. The answer is
// true when the caret lies within the widened stretch, its end included; in "caret outside" the
// sign goes although the answer is false.
TEST_F(ParagraphWordWalkTest, AStretchEndingInMathIsWidenedAndLosesAClosingEqualsSign) {
    struct Case {
        const char* name;
        const char* body;
        const char* caret;
        const char* start;
        const char* end;
        bool answer;
        const char* expected;
        const char* stretch;
    };
    const Case cases[] = {
        {"end in math", "a $x+y=$ b", "PARA:3,MATH:2", "PARA:2", "PARA:3,MATH:2", true, "a $x+y$ b", "PARA:2 | PARA:3"},
        {"start in math", "a $x+y$ b", "PARA:3,MATH:2", "PARA:3,MATH:1", "PARA:3", true, "a $x+y$ b",
         "PARA:2 | PARA:3"},
        {"no math at the end", "a $x$ b", "PARA:1", "PARA:0", "PARA:1", false, "a $x$ b", "PARA:0 | PARA:1"},
        {"a lone equals sign stays", "a $=$ b", "PARA:3", "PARA:2", "PARA:3", true, "a $=$ b", "PARA:2 | PARA:3"},
        {"caret before the equals sign", "a $x+y=$ b", "PARA:3,MATH:3", "PARA:2", "PARA:3,MATH:1", true, "a $x+y$ b",
         "PARA:2 | PARA:3"},
        {"caret outside", "a $x=$ b", "PARA:0", "PARA:2", "PARA:3,MATH:1", false, "a $x$ b", "PARA:2 | PARA:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Read(c.body);
        // Clears the flag after reading, so that IsModified below tells of this message alone.
        m_paragraph.SetModified(false);
        const int caret = MarkAt(c.caret);
        const auto [start, end] = Marks(c.start, c.end);
        CCommandMessage message(CODE_WIDEN_TO_MATH, nullptr);
        int changed = 0;
        // Here the first mark is the caret and the other two bound the stretch, unlike in a walk,
        // where the third is the limit.
        EXPECT_EQ(m_paragraph.MessageAtMark(caret, start, end, message, changed, nullptr), c.answer);
        EXPECT_EQ(Body(), c.expected);
        // A paragraph that lost its "=" is one to write back.
        const bool trimmed = std::string(c.body) != c.expected;
        EXPECT_EQ(changed, trimmed ? 1 : 0);
        EXPECT_EQ(m_paragraph.IsModified(), trimmed);
        EXPECT_EQ(MarkText(start) + " | " + MarkText(end), c.stretch);
        CCharString caretText;
        // Setting the mark from its own text succeeds only if that position still exists once the
        // sign has been removed.
        EXPECT_TRUE(m_paragraph.SetMarkFromText(caret, m_paragraph.GetMarkText(caretText, caret).GetString()))
            << "the caret names a position of the content";
    }
}

// Each UTF-16 unit becomes an escape with four lowercase hex digits, even a plain letter: "A"
// gives 0041. The output is appended, so the "x" already in the buffer stays, and an empty
// replacement adds nothing.
TEST(ProofingSession, TheReplacementIsWrittenAsEscapesOfItsUnits) {
    CProofingSession session;
    session.SetReplacement(u"\u00e9A\u4e2d");
    CByteBuffer buffer;
    buffer.Append("x");
    session.WriteReplacementAsTeX(buffer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()),
              "x\\U{00e9}\\U{0041}\\U{4e2d}");
    CByteBuffer none;
    session.SetReplacement(u"");
    session.WriteReplacementAsTeX(none);
    EXPECT_EQ(none.GetLength(), 0u);
}

// Bytes pair up with the high one first: 4e 2d gives U+4E2D. Seven bytes make three units and the
// last byte is dropped.
TEST(ProofingSession, TheWordComesFromBigEndianUnits) {
    CProofingSession session;
    CByteBuffer units;
    const unsigned char bytes[] = {0x00, 0x61, 0x00, 0xe9, 0x4e, 0x2d, 0x7f};
    units.Append(bytes, sizeof bytes);
    session.SetWord(units);
    EXPECT_EQ(session.GetWord(), u"a\u00e9\u4e2d") << "a trailing odd byte is no unit";
}

} // namespace
