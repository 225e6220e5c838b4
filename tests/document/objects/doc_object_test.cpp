#include "layout_key.h"
#include "test_objects.h"

#include "document/objects/doc_object.h"
#include "document/objects/input_state.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "support/fake_format_state.h"

#include <gtest/gtest.h>

namespace {

int otherLayout;
const LayoutKey OTHER_KEY = &otherLayout;

// A box of the given width, stored valid for the key.
void SetWidth(CDocObject& object, LayoutKey key, int32_t width) {
    object.GetOrCreateBox(key)->SetBox(CBox{8, 2, width}, 1);
}

} // namespace

TEST(DocObjectKind, NamesCoverEveryCodeAndNothingElse) {
    EXPECT_STREQ(GetDocObjectKindName(NONE), "NONE");
    EXPECT_STREQ(GetDocObjectKindName(FRACTION), "FRACTION");
    EXPECT_STREQ(GetDocObjectKindName(TEXT_INPUT_LIST), "TEXT_INPUT_LIST");
    EXPECT_STREQ(GetDocObjectKindName(TEXT), "TEXT");
    EXPECT_STREQ(GetDocObjectKindName(STYLESWITCH), "STYLESWITCH");
    EXPECT_STREQ(GetDocObjectKindName(61), "");
    EXPECT_STREQ(GetDocObjectKindName(-1), "");
    EXPECT_STREQ(GetDocObjectKindName(1000), "");
    EXPECT_EQ(MakeList(TEXT)->GetKindName(), "TEXT");
}

TEST(DocObject, KindGroupsAnswerThePredicates) {
    struct Case {
        int32_t kind;
        bool mathStructure, listKind, subList, list, run, paragraphOrRun, spaceOrDisplay;
    };
    const Case cases[] = {
        {WORD, false, false, false, false, false, false, false},
        {SPACE, false, false, false, false, false, false, true},
        {UBSPACE, false, false, false, false, false, false, false},
        {FRACTION, true, false, false, false, false, false, false},
        {DISPLAY, true, false, false, false, false, false, true},
        {FORMULA, true, false, false, false, false, false, false},
        {LIST, false, true, false, true, false, false, false},
        {PARA, false, true, false, true, false, true, false},
        {LEADIN_TEXT, false, true, false, true, false, false, false},
        {NUM, false, true, true, true, false, false, false},
        {TEXT_INPUT_LIST, false, true, true, true, false, false, false},
        {GROUP, false, false, false, true, true, false, false},
        {TAGDRUN, false, false, false, true, true, true, false},
        {NOTAGSLIST, false, false, false, true, true, false, false},
        {MATH, false, false, false, true, true, true, false},
        {TEXT, false, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetDocObjectKindName(c.kind));
        CTestLeaf object(c.kind);
        EXPECT_EQ(object.IsMathStructure(), c.mathStructure);
        EXPECT_EQ(object.IsListKind(), c.listKind);
        EXPECT_EQ(object.IsSubList(), c.subList);
        EXPECT_EQ(object.IsList(), c.list);
        EXPECT_EQ(object.IsRun(), c.run);
        EXPECT_EQ(object.IsParagraphOrRun(), c.paragraphOrRun);
        EXPECT_EQ(object.IsSpaceOrDisplay(0, nullptr), c.spaceOrDisplay);
        EXPECT_EQ(object.ContainsMathStructure(), c.mathStructure);
        EXPECT_EQ(object.GetEdgeKind(1), c.kind);
    }
}

// The style a structure or list hands to its children, for a given received style word.
TEST(DocObject, ChildStylesFollowTexStyleChanges) {
    struct Case {
        int32_t kind;
        uint16_t received;
        uint16_t handed;
    };
    const uint16_t D = MakeMode(STYLE_DISPLAY, MODE_MATH);
    const uint16_t T = MakeMode(STYLE_TEXT, MODE_MATH);
    const uint16_t Tc = MakeMode(STYLE_TEXT_CRAMPED, MODE_MATH);
    const uint16_t S = MakeMode(STYLE_SCRIPT, MODE_MATH);
    const uint16_t Sc = MakeMode(STYLE_SCRIPT_CRAMPED, MODE_MATH);
    const uint16_t SS = MakeMode(STYLE_SCRIPTSCRIPT, MODE_MATH);
    const uint16_t SSc = MakeMode(STYLE_SCRIPTSCRIPT_CRAMPED, MODE_MATH);
    const Case cases[] = {
        // A display fraction: numerator in text style, denominator in cramped text style.
        {NUM, D, T},
        {DENOM, D, Tc},
        {NUM, T, S},
        {DENOM, T, Sc},
        {NUM, SS, SS},
        {DENOM, S, SSc},
        // A radical's index: scriptscript, cramped after an even style.
        {ROOTID, T, SS},
        {ROOTID, Tc, SSc},
        {SUPER, D, S},
        {SUPER, T, S},
        {SUPER, Tc, Sc},
        {SUPER, S, SS},
        {SUPER, SS, SS},
        {SUB, D, Sc},
        {SUB, T, Sc},
        {SUB, S, SSc},
        {LBL_UNDER, SSc, SSc},
        // Text content bits become math; a missing style counts as text style.
        {NUM, MODE_TEXT, MakeMode(STYLE_SCRIPT, MODE_MATH)},
        {NUM, MakeMode(STYLE_DISPLAY, MODE_MATH | MODE_IN_RUN), MakeMode(STYLE_TEXT, MODE_MATH | MODE_IN_RUN)},
        {FENCED, MODE_TEXT, T},
        {FENCED, S, S},
        {LIST, D, MODE_TEXT},
        {PARA, S, MODE_TEXT},
        {TEXT, S, MakeMode(STYLE_SCRIPT, MODE_TEXT)},
        {FRAMED, D, MakeMode(STYLE_DISPLAY, MODE_TEXT)},
        {MATH, MODE_TEXT, T},
        {MATH, D, D},
        {TAGDRUN, MODE_TEXT, MODE_MATH | MODE_IN_RUN}, // a list of a run kind has math content
        {UNDOLIST, S, S},
        // Structures that set math in text style when they receive no style.
        {RADICAL, MODE_TEXT, T},
        {FORMULA, 0, MakeMode(STYLE_TEXT, 0)},
        {SCRIPT, S, S},
        {FRACTION, MODE_TEXT, MODE_TEXT},
        {DISPLAY, S, D},
        {WORD, S, S},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << GetDocObjectKindName(c.kind) << " receiving " << c.received);
        std::unique_ptr<CDocObject> object;
        if (c.kind >= LIST)
            object = MakeList(c.kind);
        else
            object = std::make_unique<CTestLeaf>(c.kind);
        EXPECT_EQ(object->GetChildStyle(c.received), c.handed);
    }
}

TEST(DocObject, ATextInputListHandsDownItsOwnContentBits) {
    CObjectList field(TEXT_INPUT_LIST, MODE_MATH);
    EXPECT_EQ(field.GetChildStyle(MakeMode(STYLE_SCRIPT, MODE_TEXT)), MakeMode(STYLE_SCRIPT, MODE_MATH));
}

TEST(DocObject, ContentModeIsMathWhereAMathStyleIsHandedDown) {
    EXPECT_EQ(CTestLeaf(RADICAL).GetContentMode(), MODE_MATH);
    EXPECT_EQ(CTestLeaf(DISPLAY).GetContentMode(), MODE_MATH);
    EXPECT_EQ(CTestLeaf(FRACTION).GetContentMode(), 0);
    EXPECT_EQ(CTestLeaf(WORD).GetContentMode(), 0);
}

TEST(DocObject, NextChildIndexSkipsMissingChildren) {
    // A script with only its subscript list (child 2; child 1 is the superscript list).
    CTestStructure script(SCRIPT, nullptr, MakeList(SUB));
    EXPECT_EQ(script.NextChildIndex(0, true), 2);
    EXPECT_EQ(script.NextChildIndex(2, true), 0);
    EXPECT_EQ(script.NextChildIndex(0, false), 2);
    EXPECT_EQ(script.NextChildIndex(2, false), 0);

    CTestStructure fraction(FRACTION, MakeList(NUM), MakeList(DENOM));
    EXPECT_EQ(fraction.NextChildIndex(0, true), 1);
    EXPECT_EQ(fraction.NextChildIndex(1, true), 2);
    EXPECT_EQ(fraction.NextChildIndex(2, false), 1);
    EXPECT_EQ(fraction.NextChildIndex(1, false), 0);

    CTestLeaf fence(FENCE);
    EXPECT_EQ(fence.NextChildIndex(0, true), 1);
    EXPECT_EQ(fence.NextChildIndex(1, true), 0);
    EXPECT_EQ(fence.NextChildIndex(0, false), 1);
    EXPECT_EQ(CTestLeaf(WORD).NextChildIndex(0, true), 0);
}

TEST(DocObject, ANewObjectHasAZeroCachedBox) {
    CTestLeaf leaf;
    EXPECT_EQ(leaf.GetCachedBox(KEY), CBox());
    EXPECT_EQ(leaf.GetCachedWidth(KEY), 0);
    EXPECT_FALSE(leaf.IsBoxValid(KEY, false));
}

TEST(DocObject, InvalidatingGoesDeepOnlyWhenAsked) {
    CTestStructure fraction(FRACTION, MakeListOfLeaves(NUM, 2), MakeListOfLeaves(DENOM, 1));
    CDocObject* num = fraction.GetChild(1);
    CDocObject* leaf = num->GetChildAt(2);
    for (CDocObject* object : {static_cast<CDocObject*>(&fraction), num, fraction.GetChild(2), leaf, num->GetChildAt(1),
                               fraction.GetChild(2)->GetChildAt(1)})
        SetWidth(*object, KEY, 4);
    SetWidth(*leaf, OTHER_KEY, 4);
    EXPECT_TRUE(fraction.IsBoxValid(KEY, true));

    fraction.InvalidateLayout(KEY, 0, false);
    EXPECT_FALSE(fraction.IsBoxValid(KEY, false));
    EXPECT_TRUE(num->IsBoxValid(KEY, true));

    fraction.InvalidateLayout(KEY, 1, false);
    leaf->InvalidateLayout(KEY, 0, false);
    EXPECT_TRUE(fraction.IsBoxValid(KEY, false));
    EXPECT_FALSE(fraction.IsBoxValid(KEY, true)) << "a stale leaf below";

    fraction.InvalidateLayout(nullptr, 0, true);
    EXPECT_FALSE(leaf->IsBoxValid(OTHER_KEY, false)) << "the null key reaches every layout";
}

TEST(DocObject, ALeafHitIsBeforeItUpToHalfItsWidth) {
    CTestLeaf leaf;
    SetWidth(leaf, KEY, 10);
    CFakeFormatState state(KEY);
    struct Case {
        int32_t x;
        int32_t xAfter, rightXAfter;
    };
    const Case cases[] = {{0, -10, 100}, {5, -5, 100}, {6, 6, 110}, {12, 12, 110}};
    for (const Case& c : cases) {
        int32_t x = c.x;
        int32_t rightX = 100;
        EXPECT_EQ(leaf.HitTest(x, nullptr, state, 0, 0, rightX, nullptr), nullptr);
        EXPECT_EQ(x, c.xAfter) << c.x;
        EXPECT_EQ(rightX, c.rightXAfter) << c.x;
    }
}

TEST(DocObject, CaretXAndBoxAccumulation) {
    CTestLeaf leaf;
    leaf.GetOrCreateBox(KEY)->SetBox(CBox{7, 3, 12}, 1);
    CFakeFormatState state(KEY);
    EXPECT_EQ(leaf.GetCaretX(nullptr, 40, 1, state, 0, 0), 52);
    EXPECT_EQ(leaf.GetCaretX(nullptr, 40, 2, state, 0, 0), 40);
    CBox line{5, 4, 30};
    leaf.AppendBoxTo(KEY, line);
    EXPECT_EQ(line, (CBox{7, 4, 42}));
    EXPECT_EQ(leaf.GetInnerBox(KEY), (CBox{7, 3, 12}));
}

TEST(DocObject, FormatOfARangeComesFromTheChildStyle) {
    CInputState input;
    CTestLeaf radical(RADICAL, MODE_TEXT);
    EXPECT_TRUE(radical.GetFormatForRange(input, nullptr, nullptr));
    EXPECT_EQ(input.GetValue(0), 1);
    CTestLeaf word(WORD, MODE_TEXT);
    EXPECT_FALSE(word.GetFormatForRange(input, nullptr, nullptr));
    EXPECT_EQ(input.GetValue(0), 0);
    EXPECT_FALSE(word.GetFormatAtPosition(input, nullptr));
}

TEST(DocObject, ALeafHoldsNoPositions) {
    CTestLeaf leaf;
    auto start = std::make_unique<CPositionPath>(&leaf, 0);
    auto end = std::make_unique<CPositionPath>(&leaf, 1);
    leaf.LiftRangeEnds(start, end);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(end, nullptr);
    EXPECT_FALSE(leaf.IsValidPosition(0));
    EXPECT_EQ(leaf.MakeEdgePath(1), nullptr);
    CPositionPath path(&leaf, 0);
    EXPECT_FALSE(leaf.MoveCaret(path, 2, 0, nullptr));
    EXPECT_NE(leaf.Clone(nullptr), nullptr);
    EXPECT_EQ(CDocObject(WORD, MODE_TEXT).Clone(nullptr), nullptr);
}

TEST(DocObject, OnlyAScriptRefusesAScriptAtItsEnd) {
    EXPECT_FALSE(CTestLeaf(SCRIPT).CanTakeScriptAt(nullptr));
    EXPECT_TRUE(CTestLeaf(FRACTION).CanTakeScriptAt(nullptr));
    EXPECT_FALSE(CTestLeaf(SCRIPT).SpansSingleItem(nullptr, nullptr));
    EXPECT_TRUE(CTestLeaf(OPERATOR).SpansSingleItem(nullptr, nullptr));
}

namespace {

// A leaf that answers RemoveAtPath with a fixed code.
class CRemovingLeaf : public CTestLeaf {
public:
    explicit CRemovingLeaf(int answer) : m_answer(answer) {}
    int RemoveAtPath(int, CPositionPath*, int) override { return m_answer; }

private:
    int m_answer;
};

} // namespace

TEST(DocObject, RemovingAtAPathMovesThePathByTheChildsAnswer) {
    struct Case {
        int childAnswer, answer;
        int32_t index;
        bool deeperKept;
    };
    const Case cases[] = {
        {0, 0, 2, true},        {0x10, 0x10, 1, true}, // step back
        {0x30, 0x30, 2, false},                        // drop the deeper level
        {0x20, 0x30, 2, false}, {0x01, 0x01, 2, true},
    };
    for (const Case& c : cases) {
        CObjectList list(LIST, MODE_TEXT);
        Append(list, std::make_unique<CTestLeaf>());
        CRemovingLeaf* leaf = Append(list, std::make_unique<CRemovingLeaf>(c.childAnswer));
        CPositionPath path(&list, 2);
        path.SetDeeper(std::make_unique<CPositionPath>(leaf, 0));
        EXPECT_EQ(list.RemoveAtPath(0, &path, 0), c.answer) << c.childAnswer;
        EXPECT_EQ(path.GetIndex(), c.index) << c.childAnswer;
        EXPECT_EQ(path.GetDeeper() != nullptr, c.deeperKept) << c.childAnswer;
    }
}

TEST(DocObject, AStructureMovesTheCaretInsideItsChildThenGivesUp) {
    CTestStructure fraction(FRACTION, MakeListOfLeaves(NUM, 1), MakeList(DENOM));
    CPositionPath path(&fraction, 1);
    path.SetDeeper(std::make_unique<CPositionPath>(fraction.GetChild(1), 0));
    EXPECT_TRUE(fraction.MoveCaret(path, 2, 0, nullptr));
    EXPECT_EQ(path.ToText(), "FRACTION:1,NUM:1");
    EXPECT_FALSE(fraction.MoveCaret(path, 2, 0, nullptr));
    EXPECT_EQ(path.GetDeeper(), nullptr) << "the parent moves past the structure";
}

TEST(DocObject, EdgeQueriesForwardAlongThePath) {
    CTestStructure fraction(FRACTION, MakeListOfLeaves(NUM, 1), MakeList(DENOM));
    CPositionPath path(&fraction, 1);
    path.SetDeeper(std::make_unique<CPositionPath>(fraction.GetChild(1), 0));
    EXPECT_TRUE(fraction.HasAtomClassAtEdge(nullptr, 0, 1)) << "its own class at its edge";
    EXPECT_FALSE(fraction.HasAtomClassAtEdge(nullptr, 3, 1));
    EXPECT_FALSE(fraction.DeleteAt(&path)) << "NUM:0 names no child";
    path.GetDeeper()->SetIndex(1);
    EXPECT_TRUE(fraction.DeleteAt(&path));
    EXPECT_EQ(fraction.GetChild(1)->GetChildCount(), 0);
}
