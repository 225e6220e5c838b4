/*
 * Tests searching a document for a pattern that is itself a list of document objects, not a plain
 * string. Find turns texts into objects and position paths, calls FindText on the pattern with the
 * document as its argument, and turns the two paths it gets back into text to compare. In a
 * position, PARA:3 alone stands after the third child, while PARA:3,WORD:1 goes into that child
 * and stands after its first character. Further tests replace matches in a loop and check limits,
 * anchored walks and the run stack.
 */
#include "edit_session.h"
#include "markup_fixture.h"
#include "test_objects.h"

#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "document/objects/run_stack.h"
#include "document/objects/tag_handle.h"
#include "document/objects/tree_walker.h"
#include "foundation/uni_text.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

constexpr int kBackwards = CUniTextSearch::OPTION_BACKWARDS;

class PatternSearch : public MarkupFixture {
protected:
    // The pattern searched in the document (a search of the document, mode 3) from the position given as text
    // ("" for the document's edge in the direction); "start | end" of the match, or "none".
    std::string Find(CObjectList& document, const std::string& pattern, const std::string& from, int flags,
                     const std::string& limit = "", int mode = CTreeWalker::MODE_DOCUMENT) {
        // The same reader makes the pattern and the document, so a tag or math sign in a pattern
        // becomes an object and is matched by its context, not letter by letter.
        std::unique_ptr<CObjectList> list = Read(pattern);
        std::unique_ptr<CPositionPath> start;
        if (!from.empty()) {
            start = std::make_unique<CPositionPath>(&document, 0);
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
        // Only a result of 2 counts as a match; the two paths are read after that check, so other
        // results need not set them.
        if (list->FindText(document, mode, flags, start.get(), end.get(), &matchStart, &matchEnd) != 2)
            return "none";
        return Text(matchStart.get()) + " | " + Text(matchEnd.get());
    }
    // A null path gives a dash, so a match reported without its paths fails the comparison instead
    // of being dereferenced.
    static std::string Text(const CPositionPath* path) { return path ? path->ToText().GetString() : "-"; }
};

struct FindCase {
    const char* name;
    const char* document;
    const char* pattern;
    const char* from;
    int flags;
    const char* expected;
};

class PatternFind : public PatternSearch, public ::testing::WithParamInterface<FindCase> {};

TEST_P(PatternFind, FindsTheMatchOrNone) {
    const FindCase& c = GetParam();
    std::unique_ptr<CObjectList> document = Read(c.document);
    EXPECT_EQ(Find(*document, c.pattern, c.from, c.flags), c.expected) << Write(*document);
}

// The document xab cd has three children: xab, the space and cd. The pattern ab c therefore starts
// after one character of child 1 and ends after one character of child 3. In ab ab c the first try
// fails at the second ab, where c is wanted, and the search has to start again from there to match
// PARA:2 to PARA:5. Backwards results still give the earlier position first.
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

// FindText reports success for a pattern without children but sets neither path, so a caller has
// to check the paths before using them.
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
        // ReplaceRange takes the material by a reference to its owning pointer, so each round
        // hands over a fresh copy and keeps the replacement itself for the next.
        std::unique_ptr<CDocObject> material = replacement->Clone(nullptr);
        ASSERT_TRUE(session.Root().ReplaceRange(start.get(), end.get(), material, nullptr));
        session.CaretPath().Assign(*end);
        // Bounds the loop: a search that kept finding the same place would otherwise never end.
        ASSERT_LT(++replaced, 10) << "the search must go on after each replacement";
    }
    EXPECT_EQ(replaced, 3);
    EXPECT_EQ(Write(session.Root()), "cd x cd y cd z");
    // With the spaces, cd x cd y cd z is eleven children, and the third cd is the ninth.
    EXPECT_EQ(session.Caret(), "PARA:9") << "after the third cd";
}

// The one math entry goes in first, so finding only text entries afterwards shows that a full
// stack drops its oldest entry and not the newest.
TEST(RunStack, PushingTenEntriesKeepsTheLastNine) {
    CRunStack stack;
    for (int i = 0; i < 10; ++i)
        stack.Push(i == 0 ? RUN_MATH : RUN_TEXT, nullptr);
    ASSERT_EQ(stack.GetCount(), CRunStack::CAPACITY);
    for (int i = 0; i < CRunStack::CAPACITY; ++i)
        EXPECT_EQ(stack.GetEntry(i).type, RUN_TEXT) << "the oldest, math entry went";
    stack.Push(RUN_MATH, nullptr);
    EXPECT_EQ(stack.GetEntry(CRunStack::CAPACITY - 1).type, RUN_MATH);
}

// Matches is not symmetric: the stack it is called on states what is required, and the argument is
// the context tested. Text accepts a run tagged em, but the em stack does not accept plain text.
TEST_F(PatternSearch, RunContextsMatchByModeAndByNestedTags) {
    CTagHandle em("em", &m_styles);
    CTagHandle bf("bf", &m_styles);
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
    // An empty stack requires nothing; the other way round, a math requirement is not met by an
    // empty context.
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
    numerator->AppendContentOf(*Read("y"), nullptr, false);
    auto denominator = std::make_unique<CObjectList>(DENOM, MODE_MATH);
    denominator->AppendContentOf(*Read("xy"), nullptr, false);
    std::unique_ptr<CDocObject> fraction =
        std::make_unique<CTestStructure>(FRACTION, std::move(numerator), std::move(denominator));
    // The fraction goes in as child 2, behind the word a, so paths into it begin with PARA:2 and
    // then take FRACTION:1 for the numerator or FRACTION:2 for the denominator.
    document->InsertChild(fraction, 2, nullptr);
    EXPECT_EQ(Find(*document, "y", "", 0), "PARA:2,FRACTION:1,NUM:0 | PARA:2,FRACTION:1,NUM:1");
    EXPECT_EQ(Find(*document, "y", "", kBackwards), "PARA:2,FRACTION:2,DENOM:1,WORD:1 | PARA:2,FRACTION:2,DENOM:1");
    EXPECT_EQ(Find(*document, "y", "PARA:2,FRACTION:1,NUM:1", 0),
              "PARA:2,FRACTION:2,DENOM:1,WORD:1 | PARA:2,FRACTION:2,DENOM:1")
        << "from the numerator's end on into the denominator";
}

TEST_F(PatternSearch, TheLimitBoundsWhereAMatchMayBegin) {
    std::unique_ptr<CObjectList> document = Read("ab x ab");
    // The second ab is child 5 and begins at PARA:4. A forward limit of PARA:3 lies before that
    // beginning and rules it out; PARA:5 lets it in.
    EXPECT_EQ(Find(*document, "ab", "PARA:1", 0, "PARA:3"), "none");
    EXPECT_EQ(Find(*document, "ab", "PARA:1", 0, "PARA:5"), "PARA:4 | PARA:5");
    // Backwards the limit is a lower bound: the match beginning at PARA:4 passes a limit of PARA:3
    // but not one of PARA:5.
    EXPECT_EQ(Find(*document, "ab", "", kBackwards, "PARA:3"), "PARA:4 | PARA:5");
    EXPECT_EQ(Find(*document, "ab", "", kBackwards, "PARA:5"), "none");
    EXPECT_EQ(Find(*document, "ab", "PARA:3", kBackwards, "PARA:0"), "PARA:0 | PARA:1");
}

TEST_F(PatternSearch, AnAnchoredWalkMatchesOnlyAtItsStart) {
    std::unique_ptr<CObjectList> document = Read("abc ab");
    // Mode 1: the pattern must begin the first word; a mismatch ends the walk instead of retrying further on.
    EXPECT_EQ(Find(*document, "ab", "", 0, "", 1), "PARA:0 | PARA:1,WORD:2");
    EXPECT_EQ(Find(*document, "bc", "", 0, "", 1), "none");
    // The outer edges of a word are written without a WORD step: a match from its beginning starts
    // at PARA:0, and one up to its end stops at PARA:1.
    EXPECT_EQ(Find(*document, "bc", "", 0, "", CTreeWalker::MODE_DOCUMENT), "PARA:1,WORD:1 | PARA:1");
    // Whole words match whole objects only.
    EXPECT_EQ(Find(*document, "ab", "PARA:2", CUniTextSearch::OPTION_WHOLE), "PARA:2 | PARA:3");
    EXPECT_EQ(Find(*document, "ab", "", CUniTextSearch::OPTION_WHOLE), "none");
}

} // namespace
