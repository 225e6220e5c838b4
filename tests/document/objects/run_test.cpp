/*
 * Checks runs, the lists that hold text, math or tagged content, and the code that decides which
 * run an inserted object needs. The run tests build or read small trees, merge, lift, retag or
 * replace parts of them, and judge the result mostly by the LaTeX that Write gives and by caret
 * paths. In the wrapping tests, CollectRunAttributes turns the surroundings of an insertion into
 * flags and a pending tag, and DecideRunWrap uses pending flags and tag from a CEditContext to
 * wrap or refuse an object. Children are counted from 1.
 */
#include "markup_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/group.h"
#include "document/objects/input_state.h"
#include "document/objects/position_path.h"
#include "document/objects/run.h"
#include "document/objects/run_wrap.h"
#include "document/objects/space.h"
#include "document/objects/spec_char.h"
#include "document/objects/tag_handle.h"
#include "document/objects/word.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CWord> WordFromChars(const char* text, uint16_t mode = MODE_TEXT) {
    auto units = std::make_unique<CUniText>();
    units->FromCharString(text);
    return std::make_unique<CWord>(std::move(units), mode);
}

// Appends at GetChildCount() + 1, the place behind the last child. InsertChild takes a base class
// pointer by reference, so the object is moved into one first, and the raw pointer is fetched
// before that move empties the argument.
template <class TList, class TObject>
TObject* Add(TList& list, std::unique_ptr<TObject> object) {
    TObject* added = object.get();
    std::unique_ptr<CDocObject> child = std::move(object);
    list.InsertChild(child, list.GetChildCount() + 1, nullptr);
    return added;
}

class RunTest : public MarkupFixture {
protected:
    std::unique_ptr<CRun> Tagged(const char* name, uint16_t mode = MODE_TEXT) {
        // This handle ends with the function, so the run cannot rely on its address and has to
        // hold a handle of its own.
        const CTagHandle tag(name, &m_styles);
        return std::make_unique<CRun>(RUN_TAGGED, mode, nullptr, &tag);
    }
};

TEST_F(RunTest, RunTypeChoosesTheKind) {
    EXPECT_EQ(CRun(RUN_TEXT, MODE_TEXT).GetKind(), TEXT);
    EXPECT_EQ(CRun(RUN_MATH, MODE_TEXT).GetKind(), MATH);
    EXPECT_EQ(CRun(RUN_TAGGED, MODE_TEXT).GetKind(), TAGDRUN);
    EXPECT_EQ(CRun(RUN_NO_TAGS, MODE_TEXT).GetKind(), NOTAGSLIST);
    EXPECT_EQ(CRun(3, MODE_TEXT).GetKind(), MATH);
    // Only a tagged run keeps a tag.
    const CTagHandle tag("em", &m_styles);
    EXPECT_EQ(CRun(RUN_MATH, MODE_TEXT, nullptr, &tag).GetTag(), nullptr);
    EXPECT_EQ(CObjectList::CreateRun(TAGDRUN, MODE_TEXT, nullptr, &tag)->GetSubtype(), static_cast<int>(tag.GetId()));
    EXPECT_NE(dynamic_cast<CRun*>(CObjectList::CreateRun(MATH, MODE_TEXT, nullptr, nullptr).get()), nullptr);
}

TEST_F(RunTest, GroupIsWrittenInBraces) {
    CGroup group(MODE_TEXT);
    EXPECT_EQ(Write(group), "{}");
    Add(group, WordFromChars("ab"));
    EXPECT_EQ(Write(group), "{ab}");
    EXPECT_EQ(Write(*group.Clone(nullptr)), "{ab}");
}

TEST_F(RunTest, MathRunHasDollarsOnlyInsideText) {
    // The mode given to a run is that of its surroundings and decides the delimiters: a math run
    // in text needs dollars, one already in math needs none, and a text run in math is written
    // with \text.
    CRun inText(RUN_MATH, MODE_TEXT);
    Add(inText, WordFromChars("x", MATH_TEXT_STYLE));
    EXPECT_EQ(Write(inText), "$x$");
    CRun inMath(RUN_MATH, MATH_TEXT_STYLE);
    Add(inMath, WordFromChars("x", MATH_TEXT_STYLE));
    EXPECT_EQ(Write(inMath), "x");
    CRun text(RUN_TEXT, MATH_TEXT_STYLE);
    Add(text, WordFromChars("ab"));
    EXPECT_EQ(Write(text), "\\text{ab}");
    std::unique_ptr<CRun> tagged = Tagged("section*");
    Add(*tagged, WordFromChars("Intro"));
    EXPECT_EQ(Write(*tagged), "\\QTR{section*}{Intro}");
    EXPECT_EQ(Write(*tagged->Clone(nullptr)), "\\QTR{section*}{Intro}");
}

TEST_F(RunTest, RangeAtTheStartOfTheOutputIsWrappedWhereTheStateAsks) {
    CRun math(RUN_MATH, MODE_TEXT);
    Add(math, WordFromChars("x", MATH_TEXT_STYLE));
    Add(math, std::make_unique<CSpecChar>(u'+', 2, MATH_TEXT_STYLE));
    Add(math, WordFromChars("y", MATH_TEXT_STYLE));
    // Index 1 lies behind x and index 3 behind y, so the range covers the plus sign and y.
    const CPositionPath start(&math, 1);
    const CPositionPath end(&math, 3);
    CTexWriterState state(&m_catalog.Get());
    // Both flags are requests for one range: writing it uses up the tagged request as well, so
    // neither is left to wrap something later.
    state.m_wrapMathRange = 1;
    state.m_wrapTaggedRange = 1;
    CByteBuffer out;
    math.WriteLatex(out, state, &start, &end);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()), "$+y$");
    EXPECT_EQ(state.m_wrapMathRange, 0);
    EXPECT_EQ(state.m_wrapTaggedRange, 0);
    // Without the flag the range stands alone; after other output, which is text, it keeps its delimiters.
    EXPECT_EQ(Write(math, &start, &end), "+y");
    state.m_wrapMathRange = 1;
    math.WriteLatex(out, state, &start, &end);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength()), "$+y$$+y$");
}

TEST_F(RunTest, SameKindNeedsEqualTags) {
    std::unique_ptr<CRun> em = Tagged("em");
    std::unique_ptr<CRun> emStarred = Tagged("em*");
    std::unique_ptr<CRun> strong = Tagged("strong");
    CRun untagged(RUN_TAGGED, MODE_TEXT);
    // A trailing star does not separate two tags. A missing tag differs from em but equals another
    // missing tag.
    EXPECT_TRUE(em->IsSameKind(*emStarred));
    EXPECT_FALSE(em->IsSameKind(*strong));
    EXPECT_FALSE(em->IsSameKind(untagged));
    EXPECT_TRUE(untagged.IsSameKind(CRun(RUN_TAGGED, MODE_TEXT)));
    EXPECT_FALSE(CRun(RUN_MATH, MODE_TEXT).IsSameKind(CRun(RUN_TEXT, MODE_TEXT)));
}

TEST_F(RunTest, SetTagWithNullHandsTheOldTagBack) {
    std::unique_ptr<CRun> run = Tagged("em");
    CTagHandle* old = run->GetTag();
    // The same object comes back, not a copy: ownership passes to the caller, and the run is left
    // with subtype 0. Setting it again returns null because there is no earlier tag to hand back.
    std::unique_ptr<CTagHandle> detached = run->SetTag(nullptr);
    EXPECT_EQ(detached.get(), old);
    EXPECT_EQ(run->GetTag(), nullptr);
    EXPECT_EQ(run->GetSubtype(), 0);
    EXPECT_EQ(run->SetTag(std::move(detached)), nullptr);
    EXPECT_EQ(run->GetTag(), old);
}

TEST_F(RunTest, ContentModeOfRuns) {
    // The answer is the opposite of what the run holds: a math run answers text, a text run math,
    // and 0 means neither.
    EXPECT_EQ(CRun(RUN_MATH, MODE_TEXT).GetContentMode(), MODE_TEXT);
    EXPECT_EQ(CRun(RUN_TEXT, MODE_TEXT).GetContentMode(), MODE_MATH);
    EXPECT_EQ(CRun(RUN_NO_TAGS, MODE_TEXT).GetContentMode(), 0);
    // A tagged run: from its tag's class flags, else from its children, math runs not counted.
    std::unique_ptr<CRun> tagged = Tagged("em");
    Add(*tagged, std::make_unique<CRun>(RUN_MATH, MODE_TEXT));
    EXPECT_EQ(tagged->GetContentMode(), 0);
    Add(*tagged, WordFromChars("\xDF")); // a text-only letter
    EXPECT_EQ(tagged->GetContentMode(), MODE_TEXT);
    // Class flags of 1 outrank the children: the run still holds its text-only letter but now
    // answers math.
    m_styles.m_values[{static_cast<uint16_t>(tagged->GetTag()->GetId()), PROP_CLASS_FLAGS}] = 1;
    EXPECT_EQ(tagged->GetContentMode(), MODE_MATH);
}

TEST_F(RunTest, EdgePathsGoThroughTheEdgeChildren) {
    CRun run(RUN_MATH, MODE_TEXT);
    Add(run, WordFromChars("ab"));
    Add(run, std::make_unique<CSpecChar>(u'+', 2, MATH_TEXT_STYLE));
    // The edge paths stand one step inside the run. The word can be entered, so the first path
    // ends behind its a; the plus sign cannot, so the last path stops in front of it, at index 1.
    std::unique_ptr<CPositionPath> first = run.MakeEdgePath(1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->ToText().GetString(), "MATH:1,WORD:1");
    std::unique_ptr<CPositionPath> last = run.MakeEdgePath(2);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->ToText().GetString(), "MATH:1");
    EXPECT_EQ(run.MakeEdgePath(3), nullptr);
    EXPECT_EQ(run.MakeFirstPosition(0), nullptr);
}

TEST_F(RunTest, RunsOfOneKindMerge) {
    CRun left(RUN_MATH, MODE_TEXT);
    Add(left, WordFromChars("ab", MATH_TEXT_STYLE));
    CRun right(RUN_MATH, MODE_TEXT);
    Add(right, WordFromChars("cd", MATH_TEXT_STYLE));
    std::unique_ptr<CPositionPath> join;
    // The words at the seam join as well, so two children become one and the right run is emptied.
    // Index 1 of the join path is the child that now holds the seam.
    EXPECT_EQ(left.MergeWith(right, nullptr, 0, &join), 1);
    EXPECT_EQ(Write(left), "$abcd$");
    EXPECT_EQ(left.GetChildCount(), 1);
    EXPECT_EQ(right.GetChildCount(), 0);
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->GetIndex(), 1);

    CRun text(RUN_TEXT, MODE_TEXT);
    // The kind counts even when there is nothing to move: an empty text run is refused, an empty
    // math run merges.
    EXPECT_EQ(left.MergeWith(text, nullptr, 0, nullptr), 0);
    CRun empty(RUN_MATH, MODE_TEXT);
    EXPECT_EQ(left.MergeWith(empty, nullptr, 0, nullptr), 1);

    std::unique_ptr<CRun> em = Tagged("em");
    Add(*em, WordFromChars("a"));
    std::unique_ptr<CRun> strong = Tagged("strong");
    Add(*strong, WordFromChars("b"));
    EXPECT_EQ(em->MergeWith(*strong, nullptr, 0, nullptr), 0);
    EXPECT_EQ(Write(*em), "\\QTR{em}{a}");
}

TEST_F(RunTest, FormatQueriesFillTheInputState) {
    std::unique_ptr<CObjectList> paragraph = Read("\\QTR{em}{a $x$}");
    CDocObject* tagged = paragraph->GetChildAt(1);
    CDocObject* math = tagged->GetChildAt(3);
    ASSERT_EQ(math->GetKind(), MATH);
    const int32_t em = m_styles.FindTagByName("em");

    // Value 0 tells math (1) from text (0), and alternative value 0 carries the tag id. In these
    // queries the answer is true where math was found and false for text under the tag.
    CInputState input;
    EXPECT_TRUE(math->GetOwnFormat(input));
    EXPECT_EQ(input.GetValue(0), 1);

    CInputState taggedInput;
    // The last child (a math run) answers first.
    EXPECT_TRUE(tagged->GetOwnFormat(taggedInput));
    CRun lone(RUN_TAGGED, MODE_TEXT, nullptr, tagged->GetTag());
    Add(lone, WordFromChars("z"));
    EXPECT_FALSE(lone.GetOwnFormat(taggedInput));
    EXPECT_EQ(taggedInput.GetAltValue(0), em);

    CInputState atPosition;
    // Index 1 is behind the a, away from the math run in child 3, so the position counts as tagged
    // text.
    const CPositionPath afterWord(tagged, 1);
    EXPECT_FALSE(tagged->GetFormatAtPosition(atPosition, &afterWord));
    EXPECT_EQ(atPosition.GetValue(0), 0);
    EXPECT_EQ(atPosition.GetAltValue(0), em);

    CInputState whole;
    // Two null ends stand for the whole run.
    EXPECT_TRUE(math->GetFormatForRange(whole, nullptr, nullptr));
    EXPECT_EQ(whole.GetValue(0), 1);
    CInputState wholeTagged;
    EXPECT_FALSE(lone.GetFormatForRange(wholeTagged, nullptr, nullptr));
    EXPECT_EQ(wholeTagged.GetAltValue(0), em);
}

TEST_F(RunTest, LiftingMathOutOfATextRunKeepsTheCaretBesideItsChild) {
    // \text{a $x$ b}, the caret inside "x" ... after the math run, and inside the second word.
    std::unique_ptr<CObjectList> paragraph = Read("$\\text{ab $xy$ cd}$");
    CDocObject* text = paragraph->GetChildAt(1)->GetChildAt(1);
    ASSERT_EQ(text->GetKind(), TEXT);
    ASSERT_EQ(text->GetChildCount(), 5);

    // The caret as indexes from the text run down, and where it lands.
    struct Case {
        // All numbers but the last choose a child to go into; the last is the position there. {5,
        // 1} goes into child 5, the word cd, and stands behind its c.
        std::vector<int> caret;
        // LIST holds a text run, xy and a second text run. {3, 1, 1} loses a level because the
        // math run dissolves and xy itself becomes child 2. In {5, 1} the word becomes child 2 of
        // the second text run, as three children, up to the math run, are no longer before it: 5 -
        // 3 = 2.
        const char* lifted;
    } cases[] = {
        {{0}, "LIST:0"}, {{1, 1}, "LIST:1,TEXT:1,WORD:1"}, {{3, 1, 1}, "LIST:2,WORD:1"},
        {{3}, "LIST:2"}, {{5, 1}, "LIST:3,TEXT:2,WORD:1"},
    };
    for (const Case& c : cases) {
        // Each case works on a clone, since the call rebuilds the content and the next caret needs
        // all five children again.
        std::unique_ptr<CDocObject> copy = text->Clone(nullptr);
        CPositionPath caret(copy.get(), c.caret[0]);
        CPositionPath* level = &caret;
        for (size_t i = 1; i < c.caret.size(); ++i) {
            CDocObject* child = level->GetObject()->GetChildAt(level->GetIndex());
            // SetDeeper takes the new level over and returns it, so the next pass goes on from
            // there.
            level = level->SetDeeper(std::make_unique<CPositionPath>(child, c.caret[i]));
        }
        // The caret is rewritten in place to fit the returned list. The lifted xy has no dollars
        // because it now stands directly in math.
        std::unique_ptr<CObjectList> lifted = copy->ApplyRunAttributes(CRun::LIFT_MATH, nullptr, &caret);
        ASSERT_NE(lifted, nullptr);
        EXPECT_EQ(Write(*lifted), "\\text{ab }xy\\text{ cd}") << c.lifted;
        EXPECT_STREQ(caret.ToText().GetString(), c.lifted);
    }
    // Nothing to lift, or the wrong kind of run.
    EXPECT_EQ(text->ApplyRunAttributes(CRun::LIFT_TEXT, nullptr, nullptr), nullptr);
    CRun plain(RUN_TEXT, MODE_TEXT);
    Add(plain, WordFromChars("a"));
    EXPECT_EQ(plain.ApplyRunAttributes(CRun::LIFT_MATH, nullptr, nullptr), nullptr);
}

TEST_F(RunTest, MovingATagInwardsKeepsMathInMathRuns) {
    // A tagged run holding text and math becomes text under the tag followed by the math run.
    std::unique_ptr<CObjectList> paragraph = Read("\\QTR{em}{a $x$ b}");
    CDocObject* tagged = paragraph->GetChildAt(1);
    // Five children become three objects: word and space under the tag, the math run, then space
    // and word under the tag again. They are moved, not copied, which leaves the old run empty.
    std::unique_ptr<CObjectList> flat = tagged->ApplyRunAttributes(CRun::TAG_INWARDS, nullptr, nullptr);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(Write(*flat), "\\QTR{em}{a }$x$\\QTR{em}{ b}");
    EXPECT_EQ(tagged->GetChildCount(), 0);

    // A tagged run whose only child is a math run moves inside it.
    paragraph = Read("\\QTR{em}{$x+y$}");
    // The assignment above frees the old tree, so the child pointer has to be fetched again.
    tagged = paragraph->GetChildAt(1);
    flat = tagged->ApplyRunAttributes(CRun::TAG_INWARDS, nullptr, nullptr);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetChildCount(), 1);
    CDocObject* math = flat->GetChildAt(1);
    ASSERT_EQ(math->GetKind(), MATH);
    ASSERT_EQ(math->GetChildCount(), 1);
    EXPECT_EQ(math->GetChildAt(1)->GetKind(), TAGDRUN);
    // The nesting is turned round: x, the plus sign and y now sit under the tag, inside the math
    // run.
    EXPECT_EQ(math->GetChildAt(1)->GetChildCount(), 3);

    // Text alone stays where it is.
    paragraph = Read("\\QTR{em}{a b}");
    tagged = paragraph->GetChildAt(1);
    EXPECT_EQ(tagged->ApplyRunAttributes(CRun::TAG_INWARDS, nullptr, nullptr), nullptr);
    EXPECT_EQ(Write(*tagged), "\\QTR{em}{a b}");
}

TEST_F(RunTest, ReplacingWithOnlyOneEndKeepsThePartOnTheOtherSide) {
    auto make = [this]() {
        std::unique_ptr<CObjectList> paragraph = Read("$a+b-c$");
        std::unique_ptr<CDocObject> run;
        // Takes the math run out, so that it outlives the paragraph, which ends with the lambda.
        // Its children are a, +, b, - and c.
        paragraph->DeleteChild(1, false, &run);
        return run;
    };
    std::unique_ptr<CDocObject> run = make();
    std::unique_ptr<CDocObject> object = WordFromChars("z", MATH_TEXT_STYLE);
    // Index 2 is behind the plus sign. Without an end the range reaches the end of the run, so b-c
    // is replaced and the start moves behind the new z, from 2 to 3. Success empties the object
    // pointer, so each round makes a new one.
    CPositionPath start(run.get(), 2);
    ASSERT_TRUE(run->ReplaceRange(&start, nullptr, object, nullptr));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(Write(*run), "$a+z$");
    EXPECT_EQ(start.GetIndex(), 3);

    run = make();
    object = WordFromChars("z", MATH_TEXT_STYLE);
    // Index 3 is behind b. Without a start the range begins at the front, so a+b is replaced and
    // the end drops from 3 to 1, behind z.
    CPositionPath end(run.get(), 3);
    ASSERT_TRUE(run->ReplaceRange(nullptr, &end, object, nullptr));
    EXPECT_EQ(Write(*run), "$z-c$");
    EXPECT_EQ(end.GetIndex(), 1);

    run = make();
    object = WordFromChars("z", MATH_TEXT_STYLE);
    ASSERT_TRUE(run->ReplaceRange(nullptr, nullptr, object, nullptr));
    EXPECT_EQ(Write(*run), "$z$");
}

constexpr uint16_t MATH_STYLE = MakeMode(STYLE_TEXT, MODE_MATH);
// Mode bit added to the style of a place; both cases that set it expect a refusal.
constexpr uint16_t TAG_PENDING_HERE = 4;

class RunWrapTest : public MarkupFixture {
protected:
    // The first object of a body read in the style, taken out of it.
    std::unique_ptr<CDocObject> First(const std::string& body, uint16_t style = MODE_TEXT) {
        std::unique_ptr<CObjectList> list = Read(body, style);
        std::unique_ptr<CDocObject> first;
        // The child is handed over through the last argument and so outlives the local list. The
        // body must yield at least one object.
        list->DeleteChild(1, false, &first);
        return first;
    }

    CEditContext m_holder;
};

} // namespace

TEST_F(RunWrapTest, InsertedObjectsAreWrappedInTheRunsTheirPlaceNeeds) {
    struct Case {
        const char* name;
        const char* object;
        uint16_t objectStyle;
        int32_t listKind;
        uint16_t style;
        unsigned pending;
        int answer;
        int32_t kind;
        const char* written;
    };
    // For an inserted object, kind names the run put round it, or 0 when it goes in bare. In the
    // refused cases kind and written are not looked at.
    const Case cases[] = {
        {"text in math at a text place goes into a math run", "\\text{ab}", MATH_STYLE, PARA, MODE_TEXT, 0,
         RUN_WRAP_INSERT, MATH, "$\\text{ab}$"},
        {"math in text at a text place stays as it is", "$x$", MODE_TEXT, PARA, MODE_TEXT, 0, RUN_WRAP_INSERT, 0,
         "$x$"},
        {"math in text cannot go into a math run", "$x$", MODE_TEXT, MATH, MATH_STYLE, 0, RUN_WRAP_REFUSE, 0, ""},
        {"a pending tag wraps a word into a tagged run", "ab", MODE_TEXT, PARA, MODE_TEXT, RUN_TAGGED, RUN_WRAP_INSERT,
         TAGDRUN, "\\QTR{em}{ab}"},
        {"pending math wraps a word into a math run", "ab", MODE_TEXT, PARA, MODE_TEXT, RUN_MATH, RUN_WRAP_INSERT, MATH,
         "$ab$"},
        {"pending math at a math place wraps nothing", "ab", MODE_TEXT, MATH, MATH_STYLE, RUN_MATH, RUN_WRAP_INSERT, 0,
         "ab"},
        {"leaving a tagged run where one is pending", "ab", MODE_TEXT, PARA, MODE_TEXT | TAG_PENDING_HERE,
         RUN_LEAVES_TAG, RUN_WRAP_REFUSE, 0, ""},
        {"a text-needing object where a tagged run is pending in math", "$x$", MODE_TEXT, PARA,
         MATH_STYLE | TAG_PENDING_HERE, 0, RUN_WRAP_REFUSE, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDocObject> slot = First(c.object, c.objectStyle);
        ASSERT_TRUE(slot);
        // This list only describes the place and stays empty: the wrapped object remains in the
        // slot for the caller to insert.
        CObjectList list(c.listKind, c.style);
        m_holder.pendingFlags = c.pending;
        m_holder.pendingTag = c.pending & RUN_TAGGED ? std::make_unique<CTagHandle>("em", &m_styles) : nullptr;
        int32_t kind = c.listKind;
        EXPECT_EQ(DecideRunWrap(slot, list, c.style, nullptr, kind, m_holder, false), c.answer);
        if (c.answer != RUN_WRAP_INSERT)
            continue;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(Write(*slot), c.written);
        if (c.pending & RUN_TAGGED) {
            EXPECT_FALSE(m_holder.pendingTag);
        }
    }
}

TEST_F(RunWrapTest, AnObjectForTheRootGoesOnlyIntoAParagraph) {
    for (const int type : {int(SPACE_LINE_BREAK_REQUEST), int(SPACE_NEW_PAGE)}) {
        SCOPED_TRACE(type);
        auto make = [type]() -> std::unique_ptr<CDocObject> {
            return std::make_unique<CSpace>(type, MODE_TEXT, nullptr);
        };
        // One slot serves all four calls, because a refusal leaves the object in it. The kind is
        // set again before each call, since a call can overwrite it.
        std::unique_ptr<CDocObject> slot = make();
        CObjectList run(MATH, MATH_STYLE);
        int32_t kind = MATH;
        EXPECT_EQ(DecideRunWrap(slot, run, MATH_STYLE, nullptr, kind, m_holder, false), RUN_WRAP_REFUSE);
        CObjectList tagged(TAGDRUN, MODE_TEXT | MODE_IN_RUN);
        kind = TAGDRUN;
        EXPECT_EQ(DecideRunWrap(slot, tagged, MODE_TEXT | MODE_IN_RUN, nullptr, kind, m_holder, false),
                  RUN_WRAP_REFUSE);
        kind = PARA;
        CObjectList root(PARA, MODE_TEXT);
        EXPECT_EQ(DecideRunWrap(slot, root, MODE_TEXT, nullptr, kind, m_holder, false), RUN_WRAP_INSERT);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(slot->GetKind(), SPACE);
        // Its own mode ignored, it goes anywhere.
        kind = MATH;
        EXPECT_EQ(DecideRunWrap(slot, run, MATH_STYLE, nullptr, kind, m_holder, true), RUN_WRAP_INSERT);
    }
}

TEST_F(RunWrapTest, TheRunsAroundAnInsertionGiveItsRunBits) {
    struct Case {
        const char* left;
        const char* right;
        const char* inserted;
        unsigned flags;
        unsigned after;
        const char* tag; // the holder's tag afterwards
    };
    // Equal runs on both sides need no flags. A tagged run on the left alone carries on, giving
    // RUN_TAGGED and em, while a run on the right alone is kept apart by RUN_TEXT or
    // RUN_LEAVES_TAG. An inserted object brings its own run, but RUN_TEXT already set keeps $c$
    // from adding RUN_MATH.
    const Case cases[] = {
        {"\\QTR{em}{a}", nullptr, nullptr, 0, RUN_TAGGED, "em"},
        {"$a$", "$b$", nullptr, 0, 0, nullptr},
        {nullptr, "$b$", nullptr, 0, RUN_TEXT, nullptr},
        {nullptr, "\\QTR{em}{b}", nullptr, 0, RUN_LEAVES_TAG, nullptr},
        {"\\QTR{em}{a}", "\\QTR{em}{b}", nullptr, 0, 0, nullptr},
        {nullptr, nullptr, "\\QTR{em}{c}", 0, unsigned(MODE_TEXT) | RUN_TAGGED, "em"},
        {nullptr, nullptr, "$c$", RUN_TEXT, RUN_TEXT, nullptr},
        {nullptr, nullptr, "$c$", 0, RUN_MATH, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left ? c.left : "-") + " " + (c.right ? c.right : "-") + " " +
                     (c.inserted ? c.inserted : "-"));
        // The cases share the context, so a tag left by the previous one would pass for this one's
        // result.
        m_holder.pendingTag.reset();
        std::unique_ptr<CDocObject> left = c.left ? First(c.left) : nullptr;
        std::unique_ptr<CDocObject> right = c.right ? First(c.right) : nullptr;
        std::unique_ptr<CDocObject> inserted = c.inserted ? First(c.inserted) : nullptr;
        unsigned flags = c.flags;
        CollectRunAttributes(left.get(), right.get(), inserted.get(), m_holder, flags);
        EXPECT_EQ(flags, c.after);
        CCharString name;
        if (m_holder.pendingTag)
            m_holder.pendingTag->GetName(name, false);
        EXPECT_STREQ(name.GetString(), c.tag ? c.tag : "");
    }
}
