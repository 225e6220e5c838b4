/*
 * Checks document objects from two sides: what an existing object answers, and how objects come
 * into being. The first half asks leaves, structures and lists for their kind groups, the style
 * they hand to children, cached boxes, hits, caret steps and removal along a position path. The
 * second half makes objects, from command messages through a decoded request, or from LaTeX text
 * through a scanner and ReadObject, whose return code tells the caller whether to go on or to
 * close a group or cell. Many reading tests also write the result back, which ties the reader to
 * the writer.
 */
#include "layout_key.h"
#include "markup_fixture.h"
#include "test_objects.h"

#include "document/objects/doc_object.h"
#include "document/objects/input_state.h"
#include "document/objects/markup_placeholder.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/object_reader.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "document/objects/spec_char.h"
#include "document/objects/word.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/fake_format_state.h"
#include "support/recording_owner.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

int otherLayout;
// A key that differs from KEY, so that one object can hold boxes for two layouts at once.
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
    // A number without a kind, below, between or far above the codes, gives an empty string and
    // not null, so the result can be printed as it is.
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
    // The telling rows are the near pairs: SPACE counts as a space and UBSPACE does not, DISPLAY
    // is a math structure that also answers with the spaces, and TEXT is a run but falls outside
    // the paragraph group that TAGDRUN and MATH belong to.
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
        // The predicates go by the kind code, so a childless leaf can carry even the codes of
        // lists.
        CTestLeaf object(c.kind);
        EXPECT_EQ(object.IsMathStructure(), c.mathStructure);
        EXPECT_EQ(object.IsListKind(), c.listKind);
        EXPECT_EQ(object.IsSubList(), c.subList);
        EXPECT_EQ(object.IsList(), c.list);
        EXPECT_EQ(object.IsRun(), c.run);
        EXPECT_EQ(object.IsParagraphOrRun(), c.paragraphOrRun);
        EXPECT_EQ(object.IsSpaceOrDisplay(0, nullptr), c.spaceOrDisplay);
        // With no children to look through, the object can only report itself here, and the same
        // holds for its edge kind below.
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
    // MakeMode joins a TeX style and the content mode bits into one word. The short names are
    // TeX's own style letters, with a c for the cramped form.
    const uint16_t D = MakeMode(STYLE_DISPLAY, MODE_MATH);
    const uint16_t T = MakeMode(STYLE_TEXT, MODE_MATH);
    const uint16_t Tc = MakeMode(STYLE_TEXT_CRAMPED, MODE_MATH);
    const uint16_t S = MakeMode(STYLE_SCRIPT, MODE_MATH);
    const uint16_t Sc = MakeMode(STYLE_SCRIPT_CRAMPED, MODE_MATH);
    const uint16_t SS = MakeMode(STYLE_SCRIPTSCRIPT, MODE_MATH);
    const uint16_t SSc = MakeMode(STYLE_SCRIPTSCRIPT_CRAMPED, MODE_MATH);
    // Superscripts go one size down and keep the cramping they receive (T to S, Tc to Sc),
    // subscripts come out cramped (T to Sc), and scriptscript is the floor (SS stays SS). Plain
    // lists such as LIST and PARA drop the style and start over in text mode.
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
        // Relies on the order of the kind codes: LIST and the codes after it are made as real
        // lists, those before it as leaves. A kind added on the wrong side would be tested with
        // the wrong class.
        if (c.kind >= LIST)
            object = MakeList(c.kind);
        else
            object = std::make_unique<CTestLeaf>(c.kind);
        EXPECT_EQ(object->GetChildStyle(c.received), c.handed);
    }
}

TEST(DocObject, ATextInputListHandsDownItsOwnContentBits) {
    CObjectList field(TEXT_INPUT_LIST, MODE_MATH);
    // The size comes from the received word and the content bits from the field: script style with
    // text bits goes in, script style with math bits comes out.
    EXPECT_EQ(field.GetChildStyle(MakeMode(STYLE_SCRIPT, MODE_TEXT)), MakeMode(STYLE_SCRIPT, MODE_MATH));
}

TEST(DocObject, ContentModeIsMathWhereAMathStyleIsHandedDown) {
    EXPECT_EQ(CTestLeaf(RADICAL).GetContentMode(), MODE_MATH);
    EXPECT_EQ(CTestLeaf(DISPLAY).GetContentMode(), MODE_MATH);
    // The style table above shows why this is 0: a fraction passes the received word on as it is,
    // while a radical turns text mode into math.
    EXPECT_EQ(CTestLeaf(FRACTION).GetContentMode(), 0);
    EXPECT_EQ(CTestLeaf(WORD).GetContentMode(), 0);
}

TEST(DocObject, NextChildIndexSkipsMissingChildren) {
    // A script with only its subscript list (child 2; child 1 is the superscript list).
    CTestStructure script(SCRIPT, nullptr, MakeList(SUB));
    // Index 0 stands for outside the structure. From there the walk goes to the first child that
    // exists, in either direction, and an answer of 0 means that no child is left on that side.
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
    // A fence offers one index without having a child, so the walk stops at 1 before it leaves; a
    // word offers none and gives 0 at once.
    EXPECT_EQ(fence.NextChildIndex(0, true), 1);
    EXPECT_EQ(fence.NextChildIndex(1, true), 0);
    EXPECT_EQ(fence.NextChildIndex(0, false), 1);
    EXPECT_EQ(CTestLeaf(WORD).NextChildIndex(0, true), 0);
}

TEST(DocObject, ANewObjectHasAZeroCachedBox) {
    CTestLeaf leaf;
    EXPECT_EQ(leaf.GetCachedBox(KEY), CBox());
    EXPECT_EQ(leaf.GetCachedWidth(KEY), 0);
    // The zeros above are also what an unmeasured layout answers, so validity must be asked before
    // the width is believed.
    EXPECT_FALSE(leaf.IsBoxValid(KEY, false));
}

TEST(DocObject, InvalidatingGoesDeepOnlyWhenAsked) {
    CTestStructure fraction(FRACTION, MakeListOfLeaves(NUM, 2), MakeListOfLeaves(DENOM, 1));
    CDocObject* num = fraction.GetChild(1);
    CDocObject* leaf = num->GetChildAt(2);
    // Six objects: the fraction, its two lists and their three leaves. One left out would have no
    // valid box and would fail the deep check below.
    for (CDocObject* object : {static_cast<CDocObject*>(&fraction), num, fraction.GetChild(2), leaf, num->GetChildAt(1),
                               fraction.GetChild(2)->GetChildAt(1)})
        SetWidth(*object, KEY, 4);
    // Only this leaf gets a box for the second layout, which the last check of the test needs.
    SetWidth(*leaf, OTHER_KEY, 4);
    EXPECT_TRUE(fraction.IsBoxValid(KEY, true));

    // The second argument is the valid mark to store and the third asks for the whole subtree, so
    // here the fraction alone goes stale.
    fraction.InvalidateLayout(KEY, 0, false);
    EXPECT_FALSE(fraction.IsBoxValid(KEY, false));
    EXPECT_TRUE(num->IsBoxValid(KEY, true));

    // The same call with 1 marks the fraction valid again, which leaves the leaf changed on the
    // next line as the only stale object.
    fraction.InvalidateLayout(KEY, 1, false);
    leaf->InvalidateLayout(KEY, 0, false);
    EXPECT_TRUE(fraction.IsBoxValid(KEY, false));
    EXPECT_FALSE(fraction.IsBoxValid(KEY, true)) << "a stale leaf below";

    // Goes deep and across layouts in one call: the leaf is two levels down and its box belongs to
    // the other key.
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
    // The leaf is 10 wide. At 5 the hit counts as before it, so x becomes 5 - 10 = -5 and rightX
    // stays 100; at 6 it counts as after, so x stays 6 and rightX grows to 100 + 10 = 110.
    const Case cases[] = {{0, -10, 100}, {5, -5, 100}, {6, 6, 110}, {12, 12, 110}};
    for (const Case& c : cases) {
        // HitTest changes both numbers in place, so each case needs its own copies.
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
    // Code 1 gives the far edge, 40 + 12 = 52, and code 2 the start, 40.
    EXPECT_EQ(leaf.GetCaretX(nullptr, 40, 1, state, 0, 0), 52);
    EXPECT_EQ(leaf.GetCaretX(nullptr, 40, 2, state, 0, 0), 40);
    CBox line{5, 4, 30};
    leaf.AppendBoxTo(KEY, line);
    // The line grows as in a join on the right: max(5, 7) = 7, max(4, 3) = 4 and 30 + 12 = 42.
    EXPECT_EQ(line, (CBox{7, 4, 42}));
    EXPECT_EQ(leaf.GetInnerBox(KEY), (CBox{7, 3, 12}));
}

TEST(DocObject, FormatOfARangeComesFromTheChildStyle) {
    CInputState input;
    CTestLeaf radical(RADICAL, MODE_TEXT);
    EXPECT_TRUE(radical.GetFormatForRange(input, nullptr, nullptr));
    // A radical hands math to its content even when it stands in text, and that is the format
    // stored in slot 0.
    EXPECT_EQ(input.GetValue(0), 1);
    CTestLeaf word(WORD, MODE_TEXT);
    EXPECT_FALSE(word.GetFormatForRange(input, nullptr, nullptr));
    // The slot held 1 from the radical, so this 0 shows that the call writes its answer even when
    // it returns false.
    EXPECT_EQ(input.GetValue(0), 0);
    EXPECT_FALSE(word.GetFormatAtPosition(input, nullptr));
}

TEST(DocObject, ALeafHoldsNoPositions) {
    CTestLeaf leaf;
    auto start = std::make_unique<CPositionPath>(&leaf, 0);
    auto end = std::make_unique<CPositionPath>(&leaf, 1);
    // Both ends are passed by reference and come back null: a leaf has no place inside it where a
    // range could begin or end.
    leaf.LiftRangeEnds(start, end);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(end, nullptr);
    EXPECT_FALSE(leaf.IsValidPosition(0));
    EXPECT_EQ(leaf.MakeEdgePath(1), nullptr);
    CPositionPath path(&leaf, 0);
    EXPECT_FALSE(leaf.MoveCaret(path, 2, 0, nullptr));
    EXPECT_NE(leaf.Clone(nullptr), nullptr);
    // The base class makes no copy of itself, so a class that is to be cloned must override Clone;
    // CTestLeaf above does.
    EXPECT_EQ(CDocObject(WORD, MODE_TEXT).Clone(nullptr), nullptr);
}

TEST(DocObject, OnlyAScriptRefusesAScriptAtItsEnd) {
    // TeX rejects a second superscript on the same base, as in x^a^b, so a script is the one kind
    // tried here that says no.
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
    // Each path starts at index 2 with a deeper level. A child's 0x10 takes the index to 1 and
    // keeps that level; 0x20 drops the level and is passed up as 0x30; 0x30 drops it too and
    // leaves the index at 2. The codes 0 and 0x01 go up unchanged and leave the path alone.
    const Case cases[] = {
        {0, 0, 2, true},        {0x10, 0x10, 1, true}, // step back
        {0x30, 0x30, 2, false},                        // drop the deeper level
        {0x20, 0x30, 2, false}, {0x01, 0x01, 2, true},
    };
    for (const Case& c : cases) {
        CObjectList list(LIST, MODE_TEXT);
        Append(list, std::make_unique<CTestLeaf>());
        // The answering leaf is the second child, which is why the path below names index 2.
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
    // The numerator has one leaf, so its caret can go from 0 to 1 once; the fraction's own index
    // stays at 1.
    EXPECT_TRUE(fraction.MoveCaret(path, 2, 0, nullptr));
    EXPECT_EQ(path.ToText(), "FRACTION:1,NUM:1");
    // The numerator has no step left. The structure doesn't cross to the denominator by itself: it
    // returns false and drops the deeper level.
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
    // Index 1 names the only leaf, so the same path now leads the deletion down into the numerator
    // and empties it.
    path.GetDeeper()->SetIndex(1);
    EXPECT_TRUE(fraction.DeleteAt(&path));
    EXPECT_EQ(fraction.GetChild(1)->GetChildCount(), 0);
}

namespace {

// Slot 0 holds the pair that says what to make. With 1 as the second number the first is a
// selector, so (6, 1) asks for an operator; in the character tests the first is a character code,
// as in (39, 0). Options go into slots 1 and up.
CCommandMessage InsertRequest(int first, int second) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair(first, second));
    return message;
}

// Objects made for a paragraph of a document whose application classes the characters with the keyword catalogue.
class ObjectFactoryTest : public ::testing::Test {
protected:
    ObjectFactoryTest() {
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_document.m_app = &m_app;
    }
    std::unique_ptr<CDocObject> Create(CCommandMessage message, uint16_t style = MODE_TEXT) {
        // Emptied before each call, so a caret found afterwards can only come from that call.
        m_caret.reset();
        return CreateObjectFromMessage(message, style, m_caret, &m_paragraph, nullptr, 0, m_forced);
    }

    CBuiltKeywordCatalog m_catalog;
    CFakeApp m_app;
    CRecordingOwner m_document;
    CTestTexParagraph m_paragraph{nullptr, &m_document};
    std::unique_ptr<CPositionPath> m_caret;
    // Starts as true so that a later false proves that the factory wrote it.
    bool m_forced = true;
};

TEST_F(ObjectFactoryTest, SelectorsGiveTheirKindsWithTheTablesDefaults) {
    // One request is decoded into again and again, so a decode must set each field that is checked
    // after it and can't count on a fresh object.
    CObjectRequest request;
    ASSERT_TRUE(DecodeObjectRequest(InsertRequest(6, 1), request, nullptr));
    EXPECT_EQ(request.kind, OPERATOR);
    // The message holds nothing but its pair, so this value is the table's default for selector 6.
    EXPECT_EQ(request.values[1], 8747u);
    EXPECT_EQ(request.values[2], 0u);
    EXPECT_EQ(request.values[3], 0u);

    CCommandMessage fence = InsertRequest(4, 1);
    // Slot 2 is given and slot 1 is not: values[2] takes the 57494 from the message, while
    // values[1] falls back to the default 57473.
    fence.SetUnsigned(2, 57494);
    ASSERT_TRUE(DecodeObjectRequest(fence, request, nullptr));
    EXPECT_EQ(request.kind, FENCE);
    EXPECT_EQ(request.values[1], 57473u);
    EXPECT_EQ(request.values[2], 57494u);

    CCommandMessage label = InsertRequest(11, 1);
    // Slot 1 chooses the side of the label: 1 puts the list below, and the same request without
    // the slot puts it above.
    label.SetUnsigned(1, 1);
    ASSERT_TRUE(DecodeObjectRequest(label, request, nullptr));
    EXPECT_EQ(request.listKind, LBL_UNDER);
    ASSERT_TRUE(DecodeObjectRequest(InsertRequest(11, 1), request, nullptr));
    EXPECT_EQ(request.listKind, LBL_OVER);

    // Types 9 and 11 share one class of button, so the class can't be turned back into the type.
    const struct {
        unsigned type;
        int buttonClass;
    } buttons[] = {{7, CObjectRequest::BUTTON_INDEX_ENTRY},
                   {9, CObjectRequest::BUTTON_COMMAND_FIELD},
                   {11, CObjectRequest::BUTTON_COMMAND_FIELD},
                   {12, CObjectRequest::BUTTON_PLAIN}};
    for (const auto& b : buttons) {
        CCommandMessage button = InsertRequest(12, 1);
        button.SetUnsigned(1, b.type);
        ASSERT_TRUE(DecodeObjectRequest(button, request, nullptr));
        EXPECT_EQ(request.buttonClass, b.buttonClass) << b.type;
    }

    CCommandMessage decor = InsertRequest(9, 1);
    // Unlike for the fence, the number in slot 2 is not passed through: 3 goes in, yet values[2]
    // comes out as 0.
    decor.SetUnsigned(2, 3);
    ASSERT_TRUE(DecodeObjectRequest(decor, request, nullptr));
    EXPECT_EQ(request.values[1], 57497u);
    EXPECT_EQ(request.values[2], 0u);

    ASSERT_TRUE(DecodeObjectRequest(InsertRequest(2, 1), request, nullptr));
    EXPECT_EQ(request.kind, MATRIX);
    EXPECT_EQ(request.values[1], 2u);
    EXPECT_EQ(request.values[4], 2u);

    // No object: selector 20, above 23, a function without a name, a slot 0 that is no pair.
    EXPECT_FALSE(DecodeObjectRequest(InsertRequest(20, 1), request, nullptr));
    EXPECT_FALSE(DecodeObjectRequest(InsertRequest(24, 1), request, nullptr));
    EXPECT_FALSE(DecodeObjectRequest(InsertRequest(7, 1), request, nullptr));
    CCommandMessage function = InsertRequest(7, 1);
    // The request refused above is taken once slot 1 holds a name.
    function.SetString(1, CCharString("sin"));
    EXPECT_TRUE(DecodeObjectRequest(function, request, nullptr));
    CCommandMessage noPair(CMD_INSERT_OBJECT, nullptr);
    noPair.SetUnsigned(0, 6);
    EXPECT_FALSE(DecodeObjectRequest(noPair, request, nullptr));
    // A refused request gives null from the factory as well, so callers must test the result.
    EXPECT_EQ(Create(noPair), nullptr);
    EXPECT_EQ(Create(InsertRequest(20, 1)), nullptr);
}

TEST_F(ObjectFactoryTest, SpecialCharacterSelector) {
    std::unique_ptr<CDocObject> object = Create(InsertRequest(8, 1));
    auto* exclamation = dynamic_cast<CSpecChar*>(object.get());
    ASSERT_NE(exclamation, nullptr);
    // With no string in slot 1 the default of the table is used, a single exclamation mark.
    EXPECT_EQ(exclamation->GetUnits(), u"!");
    EXPECT_EQ(m_caret, nullptr);

    CCommandMessage arrow = InsertRequest(8, 1);
    const char16_t units[] = {0x2192, 0x0338};
    arrow.SetWideString(1, units, 2);
    arrow.SetUnsigned(2, 5); // more than the message holds
    arrow.SetUnsigned(3, 3);
    object = Create(arrow, MATH_TEXT_STYLE);
    auto* negated = dynamic_cast<CSpecChar*>(object.get());
    ASSERT_NE(negated, nullptr);
    // The count of 5 is cut to the two units that the string holds, and both stay together in one
    // object.
    EXPECT_EQ(negated->GetUnits(), std::u16string(units, 2));
    EXPECT_EQ(negated->GetMathClass(), 3);
    EXPECT_EQ(negated->GetMode(), MATH_TEXT_STYLE);
}

TEST_F(ObjectFactoryTest, CharacterRoad) {
    // An apostrophe in text is a letter of a word; the caret is the caller's to place.
    std::unique_ptr<CDocObject> object = Create(InsertRequest(39, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), WORD);
    EXPECT_EQ(static_cast<CWord*>(object.get())->GetCharAt(0), 39);
    EXPECT_EQ(m_caret, nullptr);
    // No slot 1 was given, so the flag is turned from its initial true to false.
    EXPECT_FALSE(m_forced);

    // A prime in math belongs in a superscript: without the class of scripts installed, no object is made.
    EXPECT_EQ(Create(InsertRequest(39, 0), MATH_TEXT_STYLE), nullptr);

    // A space character with a space type is a space; an ideograph a special character.
    object = Create(InsertRequest(0x00A0, 15));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), UBSPACE);
    // The object doesn't keep the requested type 15 but its own subtype, the same 2 that the space
    // selector gives further down.
    EXPECT_EQ(object->GetSubtype(), 2);
    object = Create(InsertRequest(0x4E00, 13));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), SPECCHAR);
    EXPECT_EQ(static_cast<CSpecChar*>(object.get())->GetMathClass(), 0);

    // A letter that math refuses is taken as text.
    object = Create(InsertRequest(0xDF, 0), MATH_TEXT_STYLE);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), WORD);
    // The word keeps the math style it was asked for in, although its letter is taken as text.
    EXPECT_EQ(object->GetMode(), MATH_TEXT_STYLE);

    // Forced: the mode's test is skipped.
    CCommandMessage forced = InsertRequest(0x221E, 0);
    forced.SetUnsigned(1, 1);
    object = Create(forced);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(m_forced);
    // The request came in text style, yet the object made by force reports math as its content
    // mode.
    EXPECT_EQ(object->GetContentMode(), MODE_MATH);
}

TEST_F(ObjectFactoryTest, SpaceSelectorAndSizedSpaceTypes) {
    CCommandMessage space = InsertRequest(10, 1);
    space.SetUnsigned(1, 2);
    std::unique_ptr<CDocObject> object = Create(space);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), UBSPACE);
    EXPECT_EQ(object->GetSubtype(), 2);

    // Runs past the sized types on both sides (17 is the lowest and 41 the highest), so a type
    // added or lost anywhere between shows up.
    for (int type = 0; type <= 42; ++type) {
        const bool sized = type == 17 || type == 21 || type == 23 || type == 25 || type == 26 ||
                           (type >= 28 && type <= 34) || type == 38 || type == 39 || type == 41;
        EXPECT_EQ(IsSizedSpaceType(type), sized) << type;
    }
}

// Style word for the tests where display math is read differently from math in text style, as with
// the alignment tab.
constexpr uint16_t DISPLAY_STYLE = MakeMode(STYLE_DISPLAY, MODE_MATH);

class ObjectReaderTest : public MarkupFixture {
protected:
    // One object read from the start of the text.
    uint16_t ReadOne(const std::string& text, std::unique_ptr<CDocObject>& object, uint16_t style = MODE_TEXT) {
        // The scanner gets a pointer and a length, not the string itself, so the text is kept in a
        // member for tests that read on after the first object.
        m_text = text;
        m_scanner = std::make_unique<CTextScanner>(m_text.data(), static_cast<uint32_t>(m_text.size()), &m_styles,
                                                   &m_catalog.Get());
        return ReadObject(nullptr, object, style, *m_scanner);
    }

    std::string m_text;
    // Declared after the text, so it is destroyed before the text that it was given.
    std::unique_ptr<CTextScanner> m_scanner;
};

TEST_F(ObjectReaderTest, KeywordsGiveTheObjectsOfTheirIds) {
    // In the first nine rows the subtype is the id of the keyword itself. The spaces have numbers
    // of their own instead, such as 4 for \\qquad, and a link has 0.
    const struct {
        const char* body;
        int32_t kind;
        int subtype;
    } cases[] = {
        {"$\\DISPLAYATOP{a}{b}$", FRACTION, KEYWORD_DISPLAYATOP},
        {"$\\DISPLAYiint $", OPERATOR, KEYWORD_DISPLAYIINT},
        {"$\\overline{x}$", DECOR, KEYWORD_OVERLINE},
        {"$\\underset{a}{b}$", LABEL, KEYWORD_UNDERSET},
        {"$\\sqrt{x}$", RADICAL, KEYWORD_SQRT},
        {"$\\MATRIX{1,1}{c}$", MATRIX, KEYWORD_MATRIX},
        {"$\\lim_{x}$", FUNCTION, KEYWORD_LIM},
        {"\\index{k}", TEXBUTTON, KEYWORD_INDEX},
        {"\\PAGEFIELDB ", TEXBUTTON, KEYWORD_PAGEFIELDB},
        {"\\LINK{a}{}{}{t}", TEXLINK, 0},
        {"\\qquad ", SPACE, 4},
        {"\\thinspace ", UBSPACE, 5},
        {"\\NEWLINE*{1pt}", SPACE, 39},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> paragraph = Read(c.body);
        CDocObject* object = paragraph->GetChildAt(1);
        // A formula arrives as a MATH run around its object, so the object to check lies one level
        // further in; those read in text stand directly in the paragraph.
        if (object->GetKind() == MATH)
            object = object->GetChildAt(1);
        ASSERT_NE(object, nullptr) << c.body;
        EXPECT_EQ(object->GetKind(), c.kind) << c.body;
        EXPECT_EQ(object->GetSubtype(), c.subtype) << c.body;
        // Writing must give back the source exactly, down to the space that ends a keyword such as
        // \\thinspace.
        EXPECT_EQ(Write(*paragraph), c.body);
    }
}

TEST_F(ObjectReaderTest, CommentsBeforeAnObjectArePassedOver) {
    std::unique_ptr<CDocObject> object;
    // Neither the two comments nor their line ends leave an object behind, with or without a space
    // after the percent sign.
    EXPECT_EQ(ReadOne("% a note\n%another\nword", object), READ_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), WORD);
    EXPECT_EQ(Write(*object), "word");
}

TEST_F(ObjectReaderTest, FrameKeywordGivesAFrameWithItsGroups) {
    // The trailing x must come out as the second child, which shows that the frame took its eight
    // groups and stopped there.
    const std::string body = "\\FRAME{i}{1in}{2in}{0pt}{}{}{name.png}{picture}x";
    std::unique_ptr<CObjectList> paragraph = Read(body);
    ASSERT_EQ(paragraph->GetChildCount(), 2);
    EXPECT_EQ(paragraph->GetChildAt(1)->GetKind(), FRAME);
    EXPECT_EQ(Write(*paragraph), body);
}

TEST_F(ObjectReaderTest, GroupsAreDissolvedOrGiveTheirOnlyObject) {
    std::unique_ptr<CDocObject> object;
    // The braces hold a single word, so the word itself is returned without a group around it.
    EXPECT_EQ(ReadOne("{ab}", object), READ_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), WORD);

    EXPECT_EQ(ReadOne("{a b}", object), READ_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), GROUP);
    // A word, a space and a word: more than one object needs the group to hold it together.
    EXPECT_EQ(object->GetChildCount(), 3);

    // A closing brace belongs to whoever opened the group, so it is reported through the return
    // code and no object is made.
    EXPECT_EQ(ReadOne("}x", object), READ_GROUP_END);
    EXPECT_EQ(object, nullptr);
}

TEST_F(ObjectReaderTest, DisplayMathIsKeptAsMarkupInTextAndLeftForTheCallerInMath) {
    std::unique_ptr<CDocObject> object;
    EXPECT_EQ(ReadOne("$$x$$ y", object), READ_OK);
    auto* kept = dynamic_cast<CMarkupPlaceholder*>(object.get());
    ASSERT_NE(kept, nullptr);
    // The markup ends with the closing shift; the rest, a space and a y, is not swallowed.
    EXPECT_EQ(kept->GetMarkup(), "$$x$$");
    // Without a closing shift the markup runs to the end of the text, and the result is still
    // READ_OK.
    EXPECT_EQ(ReadOne("$$x", object), READ_OK);
    kept = dynamic_cast<CMarkupPlaceholder*>(object.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetMarkup(), "$$x");

    // In display style the shift may be the one that closes the display. The reader therefore
    // answers READ_OK with no object and leaves the token unread, and the caller must check for it
    // or it would ask again at the same place.
    EXPECT_EQ(ReadOne("$$", object, DISPLAY_STYLE), READ_OK);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(m_scanner->NextToken(), TOKEN_DISPLAY_SHIFT);
}

TEST_F(ObjectReaderTest, AlignmentTabIsASpaceInDisplayMathAndEndsACellElsewhere) {
    std::unique_ptr<CDocObject> object;
    EXPECT_EQ(ReadOne("&", object, DISPLAY_STYLE), READ_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), UBSPACE);
    EXPECT_EQ(object->GetSubtype(), 11);
    // The same character in text style math makes no object, and its code tells the caller that
    // the cell is over.
    EXPECT_EQ(ReadOne("&", object, MATH_TEXT_STYLE), READ_CELL_END);
    EXPECT_EQ(object, nullptr);

    const std::string text = "a&b";
    CTextScanner scanner(text.data(), static_cast<uint32_t>(text.size()), &m_styles, &m_catalog.Get());
    CObjectList cell(TABLECELL, MATH_TEXT_STYLE);
    // The list passes the code of its last read up to its own caller, and it holds only what came
    // before the tab.
    EXPECT_EQ(cell.ReadLatex(nullptr, MATH_TEXT_STYLE, scanner), READ_CELL_END);
    EXPECT_EQ(Write(cell), "a");
}

TEST_F(ObjectReaderTest, EmptyGroupAsTheWholeArgumentLeavesTheSubListEmpty) {
    // The numerator of "\\frac{{}}{x}", read after its opening brace.
    const std::string text = "{}}{x}";
    CTextScanner scanner(text.data(), static_cast<uint32_t>(text.size()), &m_styles, &m_catalog.Get());
    CObjectList numerator(NUM, MATH_TEXT_STYLE);
    // The inner pair of braces leaves nothing in the list, and the brace after it ends the
    // numerator.
    EXPECT_EQ(numerator.ReadLatex(nullptr, MATH_TEXT_STYLE, scanner), READ_GROUP_END);
    EXPECT_EQ(numerator.GetChildCount(), 0);

    // One item only: "{}" read as the item leaves the list empty, and the rest stays for the next reader.
    const std::string item = "{}ab";
    CTextScanner single(item.data(), static_cast<uint32_t>(item.size()), &m_styles, &m_catalog.Get());
    // With multi-item reading off, the list takes one item and returns, as for an argument without
    // braces.
    single.SetMultiItem(false);
    CObjectList argument(LIST, MODE_TEXT);
    EXPECT_EQ(argument.ReadLatex(nullptr, MODE_TEXT, single), READ_OK);
    EXPECT_EQ(argument.GetChildCount(), 0);
    // The next token is the a, which shows that the reader went no further than the empty group.
    EXPECT_EQ(single.NextToken(), TOKEN_CHAR);

    // In a paragraph it stays.
    EXPECT_EQ(RoundTrip("{}"), "{}");
}

TEST_F(ObjectReaderTest, TaggedRunsSpliceIntoTheListWhenTheReaderAsks) {
    const std::string text = "a\\QTR{em}{b c}d";
    CTextScanner scanner(text.data(), static_cast<uint32_t>(text.size()), &m_styles, &m_catalog.Get());
    // This flag makes the reader put the content of a tagged run straight into the list instead of
    // keeping the run as an object.
    scanner.SetReaderFlags(0x8);
    CObjectList paragraph(PARA, MODE_TEXT);
    paragraph.ReadLatex(nullptr, MODE_TEXT, scanner);
    // The five are a, b, a space, c and d; the words a and b stay separate objects though they are
    // written side by side. The tag em is not written back.
    EXPECT_EQ(paragraph.GetChildCount(), 5);
    EXPECT_EQ(Write(paragraph), "ab cd");
    // The flag must outlast the read, or a second tagged run in the same text would be treated
    // differently.
    EXPECT_EQ(scanner.GetReaderFlags(), 0x8u);
}

TEST_F(ObjectReaderTest, LeftWithoutDelimiterIsPassedOverAndRightWithoutOneIsAFence) {
    // Only the keyword is lost; the x after it, which is no delimiter, stays in the formula.
    EXPECT_EQ(RoundTrip("$\\left x$"), "$x$");
    std::unique_ptr<CObjectList> paragraph = Read("$\\right x$");
    CDocObject* math = paragraph->GetChildAt(1);
    // The fence and the x: the letter is not taken as the delimiter of the fence.
    ASSERT_EQ(math->GetChildCount(), 2);
    EXPECT_EQ(math->GetChildAt(1)->GetKind(), FENCE);
}

} // namespace
