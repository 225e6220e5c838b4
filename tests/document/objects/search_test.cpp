/*
 * Exercises how a tree of document objects is searched: by kind of object, by field, for the word
 * at a caret, and for a pattern, with or without replacement. Typically a test parses a short body
 * into a list, runs one operation and compares the resulting paths as text. In such a path an
 * inner step gives a child's number, counted from 1, while the last step gives a gap: PARA:2 lies
 * after the second child, and PARA:1,WORD:1 lies inside the first child after one letter. Spaces
 * between words count as children too. A pattern search answers 2 when it succeeds.
 */
#include "edit_session.h"
#include "layout_fixture.h"
#include "markup_fixture.h"
#include "test_objects.h"

#include "document/objects/edit_context.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/object_list.h"
#include "document/objects/object_matcher.h"
#include "document/objects/position_path.h"
#include "document/objects/run_stack.h"
#include "document/objects/space.h"
#include "document/objects/tag_handle.h"
#include "document/objects/tree_walker.h"
#include "document/objects/word_scan_state.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/uni_text.h"
#include "support/app_paragraph.h"
#include "support/fake_view.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A null path becomes "-", so a path that an operation left unset can be compared like any other
// text instead of being dereferenced.
std::string PathText(const CPositionPath* path) {
    return path ? path->ToText().GetString() : "-";
}

// Turns text into a path rooted at the given list. Text that does not fit the tree fails the test
// but does not end it, because a fatal gtest assertion cannot be used in a function that returns a
// value.
std::unique_ptr<CPositionPath> At(CObjectList& root, const char* text) {
    auto path = std::make_unique<CPositionPath>(&root, 0);
    EXPECT_TRUE(path->FromText(text, &root)) << text;
    return path;
}

class ObjectSearch : public LayoutFixture {};

TEST_F(ObjectSearch, RemoveAlignmentTabsRemovesExactlyTheTabs) {
    std::unique_ptr<CObjectList> paragraph = Read("a b $x$ c");
    // Fetched before the insertions below, because they shift the child numbers. "a b $x$ c" has
    // seven children, and the math run is the fifth, after two words and two spaces.
    CObjectList& math = static_cast<CObjectList&>(*paragraph->GetChild(5));
    // Tabs at the start, between words, next to each other and inside the math run; other unbreakable spaces stay.
    const auto tab = [] { return std::make_unique<CSpace>(SPACE_ALIGNMENT_TAB, MODE_TEXT, nullptr); };
    // InsertChild takes the owning pointer by reference, so each new space goes through this one
    // variable of the base type. The number passed is the one the new child gets, counted from 1:
    // the tab inserted at 1 stands before the "a", and the two inserted at 3 end up side by side
    // behind it.
    std::unique_ptr<CDocObject> object = tab();
    paragraph->InsertChild(object, 1, nullptr);
    object = tab();
    paragraph->InsertChild(object, 3, nullptr);
    object = tab();
    paragraph->InsertChild(object, 3, nullptr);
    object = std::make_unique<CSpace>(SPACE_TIE, MODE_TEXT, nullptr);
    paragraph->InsertChild(object, 6, nullptr);
    object = std::make_unique<CSpace>(SPACE_ALIGNMENT_TAB, MODE_MATH, nullptr);
    // This tab goes into the math run's own list, so the paragraph's count does not include it. It
    // shows that the removal descends into nested lists.
    math.InsertChild(object, 1, nullptr);
    const std::string before = Write(*paragraph);
    // Seven children from the text, three tabs and the tie make 11. Removing the tabs leaves 8,
    // and the tie survives as the "~" before the "b".
    ASSERT_EQ(paragraph->GetChildCount(), 11);

    paragraph->RemoveAlignmentTabs();
    EXPECT_EQ(paragraph->GetChildCount(), 8);
    EXPECT_EQ(math.GetChildCount(), 1);
    EXPECT_EQ(Write(*paragraph), "a ~b $x$ c") << before;
}

// The third argument of FindNext is the deep flag and the fourth the before flag. Without the deep
// flag a structure does not look into its child lists, so the word in the numerator stays unseen.
// The position given back lies behind the object found, or in front of it with the before flag:
// for the "a" of "a b" that is PARA:1 or PARA:0.
TEST_F(ObjectSearch, FindNextAnswersNothingWithoutTheDeepFlagAndThePositionBeforeWithTheBeforeFlag) {
    std::unique_ptr<CObjectList> paragraph = Read("a b");
    auto fraction = std::make_unique<CTestStructure>(FRACTION, MakeList(NUM, MODE_MATH), MakeList(DENOM, MODE_MATH));
    ::Append(static_cast<CObjectList&>(*fraction->GetChild(1)), std::make_unique<CTestLeaf>(WORD, MODE_MATH));
    CKindMatcher word(WORD, CKindMatcher::ANY, CKindMatcher::ANY);
    EXPECT_EQ(fraction->FindNext(nullptr, word, false, false), nullptr);
    EXPECT_FALSE(fraction->ContainsMatch(word, false));
    EXPECT_EQ(PathText(fraction->FindNext(nullptr, word, true, false).get()), "FRACTION:1,NUM:1");
    EXPECT_TRUE(fraction->ContainsMatch(word, true));
    EXPECT_EQ(PathText(paragraph->FindNext(nullptr, word, false, false).get()), "PARA:1");
    EXPECT_EQ(PathText(paragraph->FindNext(nullptr, word, false, true).get()), "PARA:0");
    // The search goes on from a given position, so the "a" in front of PARA:1 is passed over. The
    // next word is the third child, and the gap before it is PARA:2.
    std::unique_ptr<CPositionPath> after = At(*paragraph, "PARA:1");
    EXPECT_EQ(PathText(paragraph->FindNext(after.get(), word, false, true).get()), "PARA:2");
}

// A fraction whose properties request names it.
class CPropertiesFraction : public CTestStructure {
public:
    CPropertiesFraction() : CTestStructure(FRACTION, Numerator(), MakeList(DENOM, MODE_MATH)) {}
    // Puts the kind of the structure into number 0 of the message. The test reads it back from the
    // view to tell this message from the one it sent, which has no number 0.
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) override {
        auto message = std::make_unique<CCommandMessage>(CMD_PROPERTIES, nullptr);
        message->SetUnsigned(0, FRACTION);
        return message;
    }

private:
    // Static because it runs as an argument of the base class constructor, at a time when no
    // member function of the object may be called yet.
    static std::unique_ptr<CObjectList> Numerator() {
        auto list = MakeList(NUM, MODE_MATH);
        Append(*list, std::make_unique<CTestLeaf>(WORD, MODE_MATH));
        return list;
    }
};

// The fraction of the math layer is stood in for by a test structure of kind FRACTION.
TEST_F(ObjectSearch, APropertiesRangeCommandAcrossAFractionIsDispatchedOnce) {
    CAppParagraph document;
    CFakeView view;
    // The view records the messages it receives in m_received, so it must be the active view
    // before the command runs.
    document.app.m_activeView = &view;
    CEditSession session(Read("a b"), "PARA:0");
    session.Context().paragraph = &document.paragraph;
    std::unique_ptr<CDocObject> fraction = std::make_unique<CPropertiesFraction>();
    session.Root().InsertChild(fraction, 2, nullptr);
    // From inside the numerator to the denominator's start.
    std::unique_ptr<CPositionPath> start = At(session.Root(), "PARA:2,FRACTION:1,NUM:0");
    std::unique_ptr<CPositionPath> end = At(session.Root(), "PARA:2,FRACTION:2,DENOM:0");
    CCommandMessage message(CMD_PROPERTIES, nullptr);
    EXPECT_EQ(session.Root().HandleRangeCommand(message, start.get(), end.get(), MODE_TEXT, session.Context()), 1);
    ASSERT_EQ(view.m_received.size(), 1u);
    EXPECT_EQ(view.m_received[0].mode, -1) << "executed at once";
    unsigned kind = 0;
    EXPECT_TRUE(view.m_received[0].message.GetUnsigned(0, kind));
    EXPECT_EQ(kind, static_cast<unsigned>(FRACTION));
}

// An input field that moves the range onto itself and notes that it was asked.
class CTestField : public CDocObject {
public:
    explicit CTestField(std::vector<CTestField*>& asked) : CDocObject(VMR_INPUT, MODE_TEXT), m_asked(asked) {}
    // Clearing both paths leaves it to the list that holds the field to fill in the positions
    // around it. The caller in the test then sees PARA:6 and PARA:7 for the seventh child,
    // although the field itself set no position.
    int FindNextField(CCommandMessage&, std::unique_ptr<CPositionPath>& start,
                      std::unique_ptr<CPositionPath>& end) override {
        m_asked.push_back(this);
        start.reset();
        end.reset();
        return 1;
    }

private:
    std::vector<CTestField*>& m_asked;
};

TEST_F(ObjectSearch, FindNextFieldBackwardsWalksFromTheRangesEnd) {
    // Declared before the paragraph so that it outlives the fields, which keep a reference to it.
    std::vector<CTestField*> asked;
    std::unique_ptr<CObjectList> paragraph = Read("a b c");
    ::Append(*paragraph, std::make_unique<CTestField>(asked)); // children 6 and 7
    CTestField* second = ::Append(*paragraph, std::make_unique<CTestField>(asked));
    std::unique_ptr<CPositionPath> start = At(*paragraph, "PARA:1");
    // The end lies behind the second field, so a walk backwards from there meets child 7 first. A
    // walk from the start at PARA:1 would meet child 6 first, and the check on the field asked
    // tells the two apart.
    std::unique_ptr<CPositionPath> end = At(*paragraph, "PARA:7");
    CCommandMessage message(CMD_PREVIOUS_FIELD, nullptr);
    message.SetUnsigned(3, 0x8001);
    // The check covers the low byte of the answer and leaves higher bits open.
    EXPECT_EQ(paragraph->FindNextField(message, start, end) & 0xFF, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], second);
    EXPECT_EQ(PathText(start.get()), "PARA:6");
    EXPECT_EQ(PathText(end.get()), "PARA:7");
    unsigned flags = 0;
    ASSERT_TRUE(message.GetUnsigned(3, flags));
    // The search changes the caller's message: bit 0x8000 of number 3 is gone afterwards, while
    // bit 1 stays. A message used for a second search therefore does not carry the same flags as
    // before.
    EXPECT_EQ(flags, 0x0001u);

    CCommandMessage next(CMD_NEXT_FIELD, nullptr);
    // The start is still the PARA:6 that the backward search left, in front of the second field.
    // Going forwards from there, that field is the first one met.
    end = At(*paragraph, "PARA:7");
    EXPECT_EQ(paragraph->FindNextField(next, start, end) & 0xFF, 1);
    EXPECT_EQ(asked.back(), second) << "forwards from the start at the second field";
}

struct ItemCase {
    const char* body;
    int wordLetters; // how many letters of the first word x passes
    // The answer of GetItemRangeAt. In the cases below it is 2 for a word of one letter and 1 for
    // a word of two.
    int expected;
    const char* range;
};

class ItemRange : public ObjectSearch, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemRange, TheItemUnderXIsSelectedWhole) {
    const ItemCase& c = GetParam();
    std::unique_ptr<CObjectList> paragraph = Paragraph(c.body);
    CLineSpacingState line;
    // The paragraph is measured first because x is a device coordinate and has to be compared with
    // laid-out widths.
    paragraph->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    // Half a letter is added so that x falls inside a letter and not on the edge between two. With
    // one letter passed, x is one and a half letter widths from the left, inside the second letter
    // of "aa".
    const int32_t x = WordWidth(c.wordLetters) + WordWidth(1) / 2;
    EXPECT_EQ(paragraph->GetItemRangeAt({x, 0}, nullptr, m_state, MODE_TEXT, start, end), c.expected);
    EXPECT_EQ(PathText(start.get()) + " " + PathText(end.get()), c.range);
}

INSTANTIATE_TEST_SUITE_P(Words, ItemRange,
                         ::testing::Values(ItemCase{"a aa", 0, 2, "PARA:0 PARA:1"},
                                           ItemCase{"aa a", 0, 1, "PARA:0 PARA:1"},
                                           ItemCase{"aa a", 1, 1, "PARA:0 PARA:1"},
                                           ItemCase{"a aa", 3, 1, "PARA:2 PARA:3"}));

struct BoundsCase {
    const char* body;
    const char* caret;
    const char* bounds;
};

class WordBounds : public ObjectSearch, public ::testing::WithParamInterface<BoundsCase> {};

// The text services scan backwards for the word's start, then forwards for its end.
TEST_P(WordBounds, TheScanFindsTheWordAroundTheCaret) {
    const BoundsCase& c = GetParam();
    CEditSession session(Read(c.body), c.caret);
    // Both paths start as copies of the caret, so the scan moves them and leaves the session's own
    // caret where it was.
    std::unique_ptr<CPositionPath> start = session.CaretPath().Clone();
    std::unique_ptr<CPositionPath> end = session.CaretPath().Clone();
    // One scan state serves both passes. The pass with 1 has to come before the pass with 2, and
    // after the second the flags must be exactly DONE.
    CWordScanState scan;
    session.Root().FindWordBounds(start, end, scan, 1, MODE_TEXT);
    session.Root().FindWordBounds(start, end, scan, 2, MODE_TEXT);
    EXPECT_EQ(scan.m_flags, CWordScanState::DONE);
    EXPECT_EQ(PathText(start.get()) + " " + PathText(end.get()), c.bounds);
}

// The caret may stand behind the word, inside it or at the end of the paragraph. In "x ab y" both
// PARA:3 and PARA:3,WORD:1 give PARA:2 to PARA:3, the gaps on either side of the third child. In
// "ab" there is no space to stop at, so the edges of the list bound the word.
INSTANTIATE_TEST_SUITE_P(Words, WordBounds,
                         ::testing::Values(BoundsCase{"x a y", "PARA:3", "PARA:2 PARA:3"},
                                           BoundsCase{"x ab y", "PARA:3", "PARA:2 PARA:3"},
                                           BoundsCase{"x ab y", "PARA:3,WORD:1", "PARA:2 PARA:3"},
                                           BoundsCase{"ab", "PARA:1", "PARA:0 PARA:1"}));

constexpr int kBackwards = CUniTextSearch::OPTION_BACKWARDS;

class PatternSearch : public MarkupFixture {
protected:
    // The pattern searched in the document (a search of the document, mode 3) from the position given as text
    // ("" for the document's edge in the direction); "start | end" of the match, or "none".
    std::string Find(CObjectList& document, const std::string& pattern, const std::string& from, int flags,
                     const std::string& limit = "", int mode = CTreeWalker::MODE_DOCUMENT) {
        // The pattern is parsed like a document, so it can hold math and tagged runs and not just
        // letters.
        std::unique_ptr<CObjectList> list = Read(pattern);
        std::unique_ptr<CPositionPath> start;
        if (!from.empty()) {
            start = std::make_unique<CPositionPath>(&document, 0);
            // A position that does not parse comes back as a text of its own, so the comparison in
            // the test fails with a readable reason instead of passing for a search without a
            // match.
            if (!start->FromText(from.c_str(), &document))
                return "bad position";
        }
        std::unique_ptr<CPositionPath> end;
        if (!limit.empty()) {
            end = std::make_unique<CPositionPath>(&document, 0);
            if (!end->FromText(limit.c_str(), &document))
                return "bad limit";
        }
        std::unique_ptr<CPositionPath> matchStart;
        std::unique_ptr<CPositionPath> matchEnd;
        if (list->FindText(document, mode, flags, start.get(), end.get(), &matchStart, &matchEnd) != 2)
            return "none";
        return Text(matchStart.get()) + " | " + Text(matchEnd.get());
    }
    static std::string Text(const CPositionPath* path) { return path ? path->ToText().GetString() : "-"; }
};

struct FindCase {
    // Becomes the name of the gtest case, so it has to be unique in the list and made of ASCII
    // letters and digits.
    const char* name;
    const char* document;
    const char* pattern;
    const char* from;
    int flags;
    // A match that reaches the edge of a word or run is given in the list around it. "ab cd" found
    // in "ab \QTR{em}{cd}" therefore ends at PARA:3, behind the tagged run, and not at a position
    // inside it.
    const char* expected;
};

class PatternFind : public PatternSearch, public ::testing::WithParamInterface<FindCase> {};

TEST_P(PatternFind, FindsTheMatchOrNone) {
    const FindCase& c = GetParam();
    std::unique_ptr<CObjectList> document = Read(c.document);
    EXPECT_EQ(Find(*document, c.pattern, c.from, c.flags), c.expected) << Write(*document);
}

// The retried cases guard against losing a match that overlaps a failed attempt. In "ab ab c" the
// pattern "ab c" first fits "ab " and then fails on the second "ab"; the search must take up that
// same word again to find PARA:2 to PARA:5. Backwards in "ab c c" the last "c" and the space
// before it fit, then the middle "c" fails, and the match from PARA:0 to PARA:3 starts anew at
// that "c".
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternFind,
    ::testing::Values(
        FindCase{"WordInsideAWord", "xaby", "ab", "", 0, "PARA:1,WORD:1 | PARA:1,WORD:3"},
        FindCase{"WordAndSpace", "xab cd", "ab c", "", 0, "PARA:1,WORD:1 | PARA:3,WORD:1"},
        FindCase{"WordAndSpaceBackwards", "xab cd", "ab c", "", kBackwards, "PARA:1,WORD:1 | PARA:3,WORD:1"},
        FindCase{"MathPatternSkipsText", "x $x$", "$x$", "", 0, "PARA:2 | PARA:3"},
        FindCase{"MathPatternNotInText", "x y x", "$x$", "", 0, "none"},
        FindCase{"MathPatternBackwards", "$x$ x", "$x$", "", kBackwards, "PARA:0 | PARA:1"},
        FindCase{"TaggedPatternSkipsPlainText", "very \\QTR{em}{very}", "\\QTR{em}{very}", "", 0, "PARA:2 | PARA:3"},
        FindCase{"TaggedPatternNotInOtherTag", "\\QTR{bf}{very} very", "\\QTR{em}{very}", "", 0, "none"},
        FindCase{"TaggedPatternBackwards", "\\QTR{em}{very} very", "\\QTR{em}{very}", "", kBackwards,
                 "PARA:0 | PARA:1"},
        FindCase{"SecondMatchFromTheFirstEnd", "ab ab", "ab", "PARA:1", 0, "PARA:2 | PARA:3"},
        FindCase{"BackwardsFromAPosition", "ab ab ab", "ab", "PARA:4", kBackwards, "PARA:2 | PARA:3"},
        FindCase{"IntoATaggedRun", "ab \\QTR{em}{cd}", "ab cd", "", 0, "PARA:0 | PARA:3"},
        FindCase{"IntoATaggedRunBackwards", "ab \\QTR{em}{cd}", "ab cd", "", kBackwards, "PARA:0 | PARA:3"},
        FindCase{"OutOfATaggedRun", "\\QTR{em}{ab} cd", "ab cd", "", 0, "PARA:0 | PARA:3"},
        FindCase{"OutOfATaggedRunBackwards", "\\QTR{em}{ab} cd", "ab cd", "", kBackwards, "PARA:0 | PARA:3"},
        FindCase{"RetriedAfterAPartialMatch", "ab ab c", "ab c", "", 0, "PARA:2 | PARA:5"},
        FindCase{"RetriedAfterAPartialMatchBackwards", "ab c c", "ab c", "", kBackwards, "PARA:0 | PARA:3"},
        FindCase{"NoMatch", "abc", "abd", "", 0, "none"}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

// An empty pattern counts as found, with the answer 2, but both paths stay null. A caller that
// uses the ends of a match has to allow for that.
TEST_F(PatternSearch, AnEmptyPatternIsFoundAtOnceLeavingThePathsAlone) {
    std::unique_ptr<CObjectList> document = Read("ab");
    CObjectList empty(LIST, MODE_TEXT);
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    EXPECT_EQ(empty.FindText(*document, CTreeWalker::MODE_DOCUMENT, 0, nullptr, nullptr, &start, &end), 2);
    EXPECT_FALSE(start);
    EXPECT_FALSE(end);
}

// Replace all as find and replace drive it: each match gives way to the replacement and the search goes on from
// after it; the caret ends after the last replacement.
TEST_F(PatternSearch, ReplacingEveryMatchLeavesTheCaretAfterTheLastOne) {
    CEditSession session(Read("ab x ab y ab z"), "PARA:0");
    std::unique_ptr<CObjectList> pattern = Read("ab");
    std::unique_ptr<CObjectList> replacement = Read("cd");
    int replaced = 0;
    for (;;) {
        std::unique_ptr<CPositionPath> start;
        std::unique_ptr<CPositionPath> end;
        if (pattern->FindText(session.Root(), CTreeWalker::MODE_DOCUMENT, 0, &session.CaretPath(), nullptr, &start,
                              &end) != 2)
            break;
        // Each round inserts a fresh copy, since the replacement list itself is needed again for
        // the next match.
        std::unique_ptr<CDocObject> material = replacement->Clone(nullptr);
        ASSERT_TRUE(session.Root().ReplaceRange(start.get(), end.get(), material, nullptr));
        // The next search starts at the caret, so moving it to the end of the range keeps the
        // search from going over the replaced text again.
        session.CaretPath().Assign(*end);
        // The counter is raised inside the assertion, and a tenth replacement fails it. That ends
        // a loop which would otherwise run forever if the search stopped advancing.
        ASSERT_LT(++replaced, 10) << "the search must go on after each replacement";
    }
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(Write(session.Root()), "cd x cd y cd z");
    // The third "ab" was child 9 of the paragraph. Each replacement swaps one word for one word,
    // so the numbers hold and the gap behind it is PARA:9.
    EXPECT_EQ(session.Caret(), "PARA:9") << "after the third cd";
}

TEST(RunStack, PushingTenEntriesKeepsTheLastNine) {
    CRunStack stack;
    // Only the first push is math, which makes the entry that must drop out recognisable. Entry 0
    // is the oldest one kept, and the newest stands at CAPACITY - 1.
    for (int i = 0; i < 10; ++i)
        stack.Push(i == 0 ? RUN_MATH : RUN_TEXT, nullptr);
    ASSERT_EQ(stack.GetCount(), CRunStack::CAPACITY);
    for (int i = 0; i < CRunStack::CAPACITY; ++i)
        EXPECT_EQ(stack.GetEntry(i).type, RUN_TEXT) << "the oldest, math entry went";
    stack.Push(RUN_MATH, nullptr);
    EXPECT_EQ(stack.GetEntry(CRunStack::CAPACITY - 1).type, RUN_MATH);
}

TEST_F(PatternSearch, RunContextsMatchByModeAndByNestedTags) {
    CTagHandle em("em", &m_styles);
    CTagHandle bf("bf", &m_styles);
    // Entries are listed from the outermost run to the innermost, the order in which they are
    // pushed.
    const auto stack = [](std::initializer_list<std::pair<uint16_t, const CTagHandle*>> entries) {
        CRunStack result;
        for (const auto& [type, tag] : entries)
            result.Push(type, tag);
        return result;
    };
    const CRunStack empty;
    const CRunStack math = stack({{RUN_MATH, nullptr}});
    const CRunStack text = stack({{RUN_TEXT, nullptr}});
    const CRunStack emText = stack({{RUN_TEXT, nullptr}, {RUN_TAGGED, &em}});
    const CRunStack emInMath = stack({{RUN_MATH, nullptr}, {RUN_TAGGED, &em}});
    const CRunStack bfText = stack({{RUN_TEXT, nullptr}, {RUN_TAGGED, &bf}});
    // The stack asked states what is required and the argument what is there, so the test is not
    // symmetric: plain text accepts tagged text, but em text does not accept plain text. An empty
    // stack requires nothing. The pattern cases show the same rule, where a plain "ab cd" matches
    // into an em run while an em "very" skips the plain one.
    EXPECT_TRUE(empty.Matches(math));
    EXPECT_FALSE(math.Matches(text));
    EXPECT_FALSE(math.Matches(empty));
    EXPECT_TRUE(text.Matches(emText)) << "tagged runs are passed over";
    EXPECT_TRUE(emText.Matches(emText));
    EXPECT_FALSE(emText.Matches(bfText));
    EXPECT_FALSE(emText.Matches(emInMath)) << "below the tags the mode must match too";
    EXPECT_FALSE(emText.Matches(text));
}

// The fraction of the math layer is stood in for by a test structure of kind FRACTION.
TEST_F(PatternSearch, ADocumentSearchLooksInsideAStructuresChildLists) {
    std::unique_ptr<CObjectList> document = Read("a");
    auto numerator = std::make_unique<CObjectList>(NUM, MODE_MATH);
    // The temporary list lives until the end of the statement, long enough for its content to be
    // appended.
    numerator->AppendContentOf(*Read("y"), nullptr, false);
    auto denominator = std::make_unique<CObjectList>(DENOM, MODE_MATH);
    denominator->AppendContentOf(*Read("xy"), nullptr, false);
    std::unique_ptr<CDocObject> fraction =
        std::make_unique<CTestStructure>(FRACTION, std::move(numerator), std::move(denominator));
    document->InsertChild(fraction, 2, nullptr);
    EXPECT_EQ(Find(*document, "y", "", 0), "PARA:2,FRACTION:1,NUM:0 | PARA:2,FRACTION:1,NUM:1");
    EXPECT_EQ(Find(*document, "y", "", kBackwards), "PARA:2,FRACTION:2,DENOM:1,WORD:1 | PARA:2,FRACTION:2,DENOM:1");
    // The search starts where the first match ended. It has to leave the numerator and enter the
    // next child list of the same fraction, where "y" is the second letter of "xy".
    EXPECT_EQ(Find(*document, "y", "PARA:2,FRACTION:1,NUM:1", 0),
              "PARA:2,FRACTION:2,DENOM:1,WORD:1 | PARA:2,FRACTION:2,DENOM:1")
        << "from the numerator's end on into the denominator";
}

// The limit itself is excluded. Forwards the second "ab" begins at PARA:4, so a limit of PARA:5
// admits it and PARA:3 does not. Backwards a match begins at its right end, here PARA:5, so a
// limit of PARA:5 shuts it out and PARA:3 admits it.
TEST_F(PatternSearch, TheLimitBoundsWhereAMatchMayBegin) {
    std::unique_ptr<CObjectList> document = Read("ab x ab");
    EXPECT_EQ(Find(*document, "ab", "PARA:1", 0, "PARA:3"), "none");
    EXPECT_EQ(Find(*document, "ab", "PARA:1", 0, "PARA:5"), "PARA:4 | PARA:5");
    EXPECT_EQ(Find(*document, "ab", "", kBackwards, "PARA:3"), "PARA:4 | PARA:5");
    EXPECT_EQ(Find(*document, "ab", "", kBackwards, "PARA:5"), "none");
    EXPECT_EQ(Find(*document, "ab", "PARA:3", kBackwards, "PARA:0"), "PARA:0 | PARA:1");
}

TEST_F(PatternSearch, AnAnchoredWalkMatchesOnlyAtItsStart) {
    std::unique_ptr<CObjectList> document = Read("abc ab");
    // Mode 1: the pattern must begin the first word; a mismatch ends the walk instead of retrying further on.
    EXPECT_EQ(Find(*document, "ab", "", 0, "", 1), "PARA:0 | PARA:1,WORD:2");
    EXPECT_EQ(Find(*document, "bc", "", 0, "", 1), "none");
    EXPECT_EQ(Find(*document, "bc", "", 0, "", CTreeWalker::MODE_DOCUMENT), "PARA:1,WORD:1 | PARA:1");
    // Whole words match whole objects only.
    EXPECT_EQ(Find(*document, "ab", "PARA:2", CUniTextSearch::OPTION_WHOLE), "PARA:2 | PARA:3");
    // With the whole option the starting point matters: from PARA:2 the second word is found, but
    // from the document's edge, where "abc" comes first, the answer is none.
    EXPECT_EQ(Find(*document, "ab", "", CUniTextSearch::OPTION_WHOLE), "none");
}

} // namespace
