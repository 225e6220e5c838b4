/*
 * Runs FindReplaceStep on a single paragraph and checks the selected matches, the resulting body
 * and the search state. Start loads the document, pattern and replacement and places two marks;
 * Step makes one call, and Matches and ReplaceAll repeat it until a step finds nothing more.
 * Progress lives in the marks and in m_state, which carry over from step to step, so a test that
 * runs several searches makes a new state for each. The operation and replace kind are set on
 * m_state before the step that is to use them.
 */
#include "paragraph_edit_fixture.h"

#include "document/objects/run_kinds.h"
#include "editing/tex_paragraph.h"
#include "foundation/search_state.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A paragraph searched through marks a and b with the pattern and replacement paragraphs a find dialog builds.
class ParagraphFindReplaceTest : public MathParagraphEditFixture {
protected:
    // The pattern needs the same tag as the searched paragraph, because a paragraph of another
    // format yields no match at all.
    void SetUp() override {
        MathParagraphEditFixture::SetUp();
        m_find.SetTag(CTagHandle("Body", &m_styles));
        m_replace.SetTag(CTagHandle("Body", &m_styles));
    }
    // Reads the document, the pattern and the replacement, and puts both marks at the position.
    void Start(const char* body, const char* find, const char* replace, const char* at = "PARA:0") {
        // The marks come last because their positions are resolved in the text just read. Both
        // start at the same place, so nothing is selected yet.
        Read(body);
        Read(m_find, find);
        Read(m_replace, replace);
        m_a = MarkAt(at);
        m_b = MarkAt(at);
    }
    // Limit 0 sets no bound; otherwise it is the handle of a mark that matches may not pass.
    int Step(int limit = 0) {
        // Cleared first, so that afterwards it tells what this one step changed.
        m_changed = 0;
        return m_paragraph.FindReplaceStep(m_a, m_b, limit, m_find, &m_replace, m_changed, *m_state, nullptr);
    }
    // Every match found by steps until none is left: "start | end" each.
    std::vector<std::string> Matches(int limit = 0) {
        // The cap of 20 turns a search that keeps finding the same place into a failed comparison
        // instead of an endless loop.
        std::vector<std::string> found;
        while (Step(limit) == CTexParagraphImpl::FIND_MATCH && found.size() < 20)
            found.push_back(Selection());
        return found;
    }
    // Replace-all as the range drives it: a step in the same paragraph for as long as one finds something.
    int ReplaceAll(int kind) {
        m_state->m_operation = CSearchState::OPERATION_REPLACE_ALL;
        m_state->m_replaceKind = kind;
        int steps = 0;
        int answer = 0;
        // Returns the answer that ended the loop. That is FIND_NONE after a complete run, but
        // still FIND_MATCH if 20 steps were used up, so a caller expecting FIND_NONE notices a
        // runaway replacement.
        while ((answer = Step()) == CTexParagraphImpl::FIND_MATCH && ++steps < 20) {
        }
        return answer;
    }
    // After a match the first mark stands at its start and the second at its end, for a backward
    // search too.
    std::string Selection() { return MarkText(m_a) + " | " + MarkText(m_b); }

    CTexParagraphImpl m_find{20};
    CTexParagraphImpl m_replace{21};
    // Holds the operation, options, status and change count that one step leaves for the next.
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
    // Blanks are children too: "ab x ab y" has seven, so the second "ab" lies between PARA:4 and
    // PARA:5 and the backward search starts from the end at PARA:7. A match that ends with its
    // word ends at the position after the word: in "zab" it runs from PARA:3,WORD:1 to PARA:3.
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
        // A new state keeps the options and status of the previous case out of this one.
        m_state = std::make_unique<CSearchState>();
        m_state->m_operation = CSearchState::OPERATION_FIND;
        m_state->m_options = c.options;
        Start(c.body, c.find, "", c.at);
        EXPECT_EQ(Matches(), c.expected);
        EXPECT_EQ(m_state->m_status, CSearchState::STATUS_NONE);
        EXPECT_EQ(Body(), c.body) << "finding changes nothing";
    }
}

TEST_F(ParagraphFindReplaceTest, AMatchPastTheLimitIsNotFound) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    Start("ab x ab y", "ab", "");
    // The second "ab" starts at this mark and ends at PARA:5, beyond it, so the first match is the
    // only one.
    const int limit = MarkAt("PARA:4");
    EXPECT_EQ(Matches(limit), std::vector<std::string>{"PARA:0 | PARA:1"});

    m_state = std::make_unique<CSearchState>();
    m_state->m_operation = CSearchState::OPERATION_FIND;
    m_state->m_options = CSearchState::OPTION_BACKWARD;
    // The document is still loaded, so it is enough to move the existing marks to its end.
    m_paragraph.SetMarkFromText(m_a, "PARA:7");
    m_paragraph.SetMarkFromText(m_b, "PARA:7");
    // Searching backward, the limit is a lower bound: the first "ab" starts at PARA:0, before the
    // mark, and is left out.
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
    // The body's children are "a", blank, math, blank, tagged run, blank, math, blank, "c". The
    // math runs are thus children 3 and 7, selected as 2 to 3 and 6 to 7, and the tagged run is
    // child 5.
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
        // With no text to look for, the run type is what the search goes by; the tag narrows
        // tagged runs down to "em" and stays null for math.
        m_find.SetRunType(c.runType);
        m_find.SetRunTag(c.tag);
        EXPECT_EQ(Matches(), c.expected);
    }
}

TEST_F(ParagraphFindReplaceTest, AnEmptyPatternOfTheParagraphsFormatSelectsTheWholeContentOnce) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    Start("ab x ab", "", "");
    // The three words and two blanks make five children. A second step finds nothing more,
    // otherwise the list would hold the same selection again.
    EXPECT_EQ(Matches(), std::vector<std::string>{"PARA:0 | PARA:5"}) << "up to the paragraph's end";
}

TEST_F(ParagraphFindReplaceTest, AParagraphOfAnotherFormatIsNeverSearched) {
    m_state->m_operation = CSearchState::OPERATION_FIND;
    Start("ab x ab", "ab", "");
    m_find.SetTag(CTagHandle("Section", &m_styles));
    EXPECT_EQ(Step(), CTexParagraphImpl::FIND_NONE);
    // The second step runs on the state and marks the first one left, which must not look like a
    // selected match.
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
    // Kind 2 exchanges the content, kind 3 deletes the match together with a following blank. In
    // "ab x ab y ab" the first two matches take their blank along and the last has none, which
    // leaves "x y " with the blank after "y".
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
        // m_changed is cleared before each step, so the total over the run has to come from the
        // state.
        EXPECT_EQ(m_state->m_changedCount, c.replaced);
        EXPECT_TRUE(m_paragraph.IsModified());
    }
}

TEST_F(ParagraphFindReplaceTest, ReplaceKindFourRewrapsEachMathRunAsATaggedRun) {
    Start("a $x$ b $y$", "", "");
    // The pattern has no text, so math runs are matched as wholes; the replacement's run type and
    // tag then describe the wrapper put around them.
    m_find.SetRunType(RUN_MATH);
    m_replace.SetRunType(RUN_TAGGED);
    const CTagHandle em("em", &m_styles);
    m_replace.SetRunTag(&em);
    EXPECT_EQ(ReplaceAll(4), CTexParagraphImpl::FIND_NONE);
    EXPECT_EQ(Body(), "a \\QTR{em}{$x$} b \\QTR{em}{$y$}");
    // The math now inside the new tagged runs is not found again, so the count stays at the two
    // original runs.
    EXPECT_EQ(m_state->m_changedCount, 2);
}

TEST_F(ParagraphFindReplaceTest, ReplacingOneMatchSelectsTheNextAndTheModeBecomesFind) {
    Start("ab x ab y", "ab", "cd");
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    m_state->m_replaceKind = 2;
    // With nothing selected yet, the first step just selects a match; the second replaces it and
    // goes on to the next.
    ASSERT_EQ(Step(), CTexParagraphImpl::FIND_MATCH);
    EXPECT_EQ(Selection(), "PARA:0 | PARA:1");
    EXPECT_EQ(Step(), CTexParagraphImpl::FIND_MATCH) << "replaced, and the next match selected";
    EXPECT_EQ(m_changed, 1);
    EXPECT_EQ(Body(), "cd x ab y");
    EXPECT_EQ(Selection(), "PARA:4 | PARA:5");
    // A caller that wants to replace the newly selected match has to set the operation again.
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
        // Set after Start, as if an earlier pass had left it. Taken for a selected match, it would
        // let the step replace before anything was found.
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
    // Set again so that the step acts on the selected match, whatever operation the first step
    // left behind.
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    m_state->m_replaceMode = CSearchState::REPLACE_MODE_SKIP;
    EXPECT_EQ(Step(), CTexParagraphImpl::FIND_MATCH) << "a match right after the skipped one is found";
    // Both matches lie in one word: the first covers offsets 0 to 2, so the next starts at WORD:2
    // and ends with the word.
    EXPECT_EQ(Selection(), "PARA:1,WORD:2 | PARA:1");
    EXPECT_EQ(Body(), "abab");
}

TEST_F(ParagraphFindReplaceTest, AFormatReplacementTakesTheReplacementsTagOrIsRefused) {
    Start("ab x", "ab", "cd");
    m_replace.SetTag(CTagHandle("Section", &m_styles));
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    m_state->m_replaceKind = 6;
    ASSERT_EQ(Step(), CTexParagraphImpl::FIND_MATCH);
    // Run type 0 means no run, so the replacement has just its tag to give.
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
    // The list level is what makes the class 4 tag unacceptable for this paragraph.
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(EnvironmentTag("itemize", 6)));
    m_find.SetTag(CTagHandle("Body", &m_styles));
    ASSERT_TRUE(m_find.PushEnvironmentTag(EnvironmentTag("itemize", 6)));
    m_replace.SetTag(EnvironmentTag("Special", 4));
    m_state->m_operation = CSearchState::OPERATION_REPLACE;
    // Kind 1 replaces content and format; the refused format does not hold the content back.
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
        // The short-circuit empties the paragraph first and then the replacement; the loop ends
        // once neither has a level left.
        while (m_paragraph.PopEnvironmentTag() || m_replace.PopEnvironmentTag()) {
        }
        if (c.item) {
            ASSERT_TRUE(m_paragraph.PushEnvironmentTag(EnvironmentTag("itemize", 6)));
        }
        if (c.replacementItem) {
            ASSERT_TRUE(m_replace.PushEnvironmentTag(EnvironmentTag("itemize", 6)));
        }
        // The temporary strings live until the whole call has ended, so the pointers stay valid
        // while Start reads them. For an item the caret starts at PARA:1, behind the lead-in.
        Start(c.item ? (std::string(leadIn) + "ab x").c_str() : "ab x", "ab",
              c.replacementItem ? (std::string(leadIn) + "cd").c_str() : "cd", c.item ? "PARA:1" : "PARA:0");
        m_state->m_operation = CSearchState::OPERATION_REPLACE;
        m_state->m_replaceKind = 1;
        ASSERT_EQ(Step(), CTexParagraphImpl::FIND_MATCH);
        // This step does the replacing; FIND_NONE says merely that no further match follows.
        EXPECT_EQ(Step(), CTexParagraphImpl::FIND_NONE);
        EXPECT_EQ(m_changed, 1);
        EXPECT_EQ(Body(), c.expected);
        EXPECT_EQ(m_paragraph.StartsWithLeadin(), c.replacementItem);
        EXPECT_EQ(m_paragraph.GetEnvironmentTagCount(), c.replacementItem ? 1 : 0);
        // A lead-in added in front moves the marks from 0 and 1 to 1 and 2, and a dropped one
        // moves them back by one.
        EXPECT_EQ(Selection(), c.replacementItem ? "PARA:1 | PARA:2" : "PARA:0 | PARA:1")
            << "the replaced stretch stays selected, the marks following the lead-in";
    }
}

} // namespace
