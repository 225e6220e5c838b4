/*
 * Checks how a CObjectList keeps and walks its children: access by 1-based index through a cursor,
 * changes to the chain, caret walks, range queries and mouse handling. Small lists are built from
 * leaves told apart by kind or mode word, then changed or walked and compared by kinds, counts or
 * path texts. Objects pass through unique_ptr, so a pointer that is null after a call shows that
 * ownership has moved. Position n stands after child n, with 0 before the first, and a deeper path
 * goes on inside child n.
 */
#include "layout_fixture.h"
#include "layout_key.h"
#include "test_objects.h"

#include "document/objects/line_spacing_state.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "foundation/command_message.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The kinds of a list's children in order, for comparisons.
std::vector<int32_t> KindsOf(CObjectList& list) {
    std::vector<int32_t> kinds;
    // GetChild is used because it leaves the cursor alone, so comparing kinds does not change the
    // cursor state that a test may be about.
    for (int i = 1; i <= list.GetChildCount(); ++i)
        kinds.push_back(list.GetChild(i)->GetKind());
    return kinds;
}

// A list of ten leaves, each recognisable by its mode word (1 to 10).
std::unique_ptr<CObjectList> MakeNumberedList(int32_t kind = LIST) {
    auto list = MakeList(kind);
    for (uint16_t i = 1; i <= 10; ++i)
        Append(*list, std::make_unique<CTestLeaf>(SPACE, i));
    return list;
}

} // namespace

// The cursor may trail the child asked for: once unset, a request for 7 leaves it at 3, and one
// for 9 then leaves it at 8. Its index must therefore not be read as the number of the child last
// returned.
TEST(ObjectList, TheCursorTrailsSequentialAccess) {
    auto list = MakeNumberedList();
    list->GetChildAt(20); // unsets the cursor: there is no cell 20
    EXPECT_EQ(list->GetCursorIndex(), 0);
    EXPECT_EQ(list->GetChildAt(7)->GetMode(), 7);
    EXPECT_EQ(list->GetCursorIndex(), 3);
    EXPECT_EQ(list->GetChildAt(9)->GetMode(), 9);
    EXPECT_EQ(list->GetCursorIndex(), 8);
    EXPECT_EQ(list->GetChildAt(10)->GetMode(), 10);
    EXPECT_EQ(list->GetCursorIndex(), 8);
    EXPECT_EQ(list->GetChildAt(2)->GetMode(), 2);
    EXPECT_EQ(list->GetCursorIndex(), 2);
    EXPECT_EQ(list->GetChild(6)->GetMode(), 6);
    EXPECT_EQ(list->GetCursorIndex(), 2) << "GetChild leaves the cursor alone";
    EXPECT_EQ(list->GetChild(1)->GetMode(), 1);
    EXPECT_EQ(list->GetChildAt(11), nullptr);
    EXPECT_EQ(list->GetChild(0), nullptr);
    EXPECT_EQ(list->GetChildAt(-3), nullptr);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(list->GetChildAt(i)->GetMode(), i);
}

// The object is passed by reference and moved out only when the insert succeeds, so the caller
// still owns it after a refusal. An index past the end appends: 9 in a list of two makes the WORD
// child 3.
TEST(ObjectList, InsertingRefusesIndexZeroAndAppendsPastTheEnd) {
    auto list = MakeListOfLeaves(LIST, 2);
    int destroyed = 0;
    std::unique_ptr<CDocObject> object = std::make_unique<CTestLeaf>(WORD, MODE_TEXT, &destroyed);
    EXPECT_FALSE(list->InsertChild(object, 0, nullptr));
    ASSERT_NE(object, nullptr) << "a refused object stays with the caller";
    EXPECT_EQ(list->GetChildCount(), 2);

    EXPECT_TRUE(list->InsertChild(object, 9, nullptr));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(KindsOf(*list), (std::vector<int32_t>{SPACE, SPACE, WORD}));

    std::unique_ptr<CDocObject> first = std::make_unique<CTestLeaf>(FRAME);
    EXPECT_TRUE(list->InsertChild(first, 1, nullptr));
    // Inserting an empty pointer reports success but adds no cell, so the kinds stay the same
    // four.
    std::unique_ptr<CDocObject> none;
    EXPECT_TRUE(list->InsertChild(none, 1, nullptr));
    EXPECT_EQ(KindsOf(*list), (std::vector<int32_t>{FRAME, SPACE, SPACE, WORD}));
    list.reset();
    EXPECT_EQ(destroyed, 1);
}

// A cell added in front of the cursor shifts every later index by one. Lookups must allow for
// that, so the child with mode 6 is now found at 7.
TEST(ObjectList, InsertingBeforeTheCursorKeepsAccessRight) {
    auto list = MakeNumberedList();
    list->GetChildAt(6);
    std::unique_ptr<CDocObject> object = std::make_unique<CTestLeaf>(SPACE, 99);
    list->InsertChild(object, 2, nullptr);
    EXPECT_EQ(list->GetChildAt(2)->GetMode(), 99);
    EXPECT_EQ(list->GetChildAt(7)->GetMode(), 6);
    EXPECT_EQ(list->GetChildCount(), 11);
}

// A MATH run refuses to lose its last child, while a LIST may become empty. Deleting from the
// empty list also gives false, so the result alone does not tell the two cases apart.
TEST(ObjectList, DeletingTheOnlyChildOfARunIsRefused) {
    auto run = MakeListOfLeaves(MATH, 1);
    EXPECT_FALSE(run->DeleteChild(1, false, nullptr));
    EXPECT_EQ(run->GetChildCount(), 1);

    auto list = MakeListOfLeaves(LIST, 1);
    EXPECT_TRUE(list->DeleteChild(1, false, nullptr));
    EXPECT_EQ(list->GetChildCount(), 0);
    EXPECT_EQ(list->GetChildAt(1), nullptr);
    EXPECT_FALSE(list->DeleteChild(1, false, nullptr));
}

// Both leaves share one counter. Given a pointer to receive it, the deleted child passes to the
// caller undestroyed; with null it is destroyed at once. The count is therefore 1 after two
// deletes and 2 once the kept leaf is released.
TEST(ObjectList, ADeletedChildCanBeKept) {
    int destroyed = 0;
    auto list = MakeList(LIST);
    Append(*list, std::make_unique<CTestLeaf>(SPACE, MODE_TEXT, &destroyed));
    CTestLeaf* second = Append(*list, std::make_unique<CTestLeaf>(WORD, MODE_TEXT, &destroyed));
    list->GetChildAt(2);
    std::unique_ptr<CDocObject> kept;
    EXPECT_TRUE(list->DeleteChild(2, false, &kept));
    EXPECT_EQ(kept.get(), second);
    EXPECT_EQ(list->GetCursorIndex(), 1);
    EXPECT_TRUE(list->DeleteChild(1, false, nullptr));
    EXPECT_EQ(destroyed, 1);
    kept.reset();
    EXPECT_EQ(destroyed, 2);
}

// With the second argument true, the child is first asked to delete something inside itself. The
// inner list drops from two children to one while the outer list keeps both of its own. The child
// itself goes when it cannot do this, as with a leaf.
TEST(ObjectList, ADeepDeleteAsksTheChildFirst) {
    auto list = MakeList(LIST);
    CObjectList* inner = Append(*list, MakeListOfLeaves(LIST, 2));
    Append(*list, std::make_unique<CTestLeaf>());
    EXPECT_TRUE(list->DeleteChild(1, true, nullptr));
    EXPECT_EQ(list->GetChildCount(), 2);
    EXPECT_EQ(inner->GetChildCount(), 1);
    EXPECT_TRUE(list->DeleteChild(2, true, nullptr)) << "a leaf cannot delete a child: the list deletes it";
    EXPECT_EQ(list->GetChildCount(), 1);
}

// The new object goes in and the old one comes out through the same pointer. Where there is no
// child at the index, 3 in a list of two or 1 in an empty list, the pointer keeps what it held.
TEST(ObjectList, ReplacingHandsTheOldChildBack) {
    auto list = MakeListOfLeaves(LIST, 2);
    CDocObject* old = list->GetChildAt(2);
    std::unique_ptr<CDocObject> object = std::make_unique<CTestLeaf>(WORD);
    EXPECT_TRUE(list->ReplaceChild(object, 2));
    EXPECT_EQ(object.get(), old);
    EXPECT_EQ(list->GetChildAt(2)->GetKind(), WORD);
    EXPECT_FALSE(list->ReplaceChild(object, 3));
    EXPECT_EQ(object.get(), old);
    EXPECT_FALSE(MakeList(LIST)->ReplaceChild(object, 1));
}

// Two of the four children do not reach the copy: the lead-in and the plain CDocObject. Indices
// shift as a result, so the MATH run is child 3 in the original and child 2 in the copy.
TEST(ObjectList, ACopyDropsLeadInsAndCachedBoxes) {
    auto list = MakeList(PARA);
    Append(*list, std::make_unique<CTestLeaf>(LEADIN));
    Append(*list, std::make_unique<CTestLeaf>(WORD));
    Append(*list, MakeListOfLeaves(MATH, 2));
    Append(*list, std::make_unique<CDocObject>(FRAME, MODE_TEXT)); // gives no clone
    list->GetOrCreateBox(KEY)->SetBox(CBox{1, 2, 3}, 1);
    list->GetChildAt(2)->GetOrCreateBox(KEY);

    std::unique_ptr<CDocObject> copy = list->Clone(nullptr);
    auto& copied = dynamic_cast<CObjectList&>(*copy);
    EXPECT_EQ(copied.GetKind(), PARA);
    EXPECT_EQ(KindsOf(copied), (std::vector<int32_t>{WORD, MATH}));
    EXPECT_EQ(copied.GetChildCount(), 2);
    EXPECT_EQ(copied.GetCursorIndex(), 1);
    EXPECT_EQ(copied.GetBoxChain(), nullptr);
    EXPECT_EQ(copied.GetChildAt(1)->GetBoxChain(), nullptr);
    EXPECT_NE(copied.GetChildAt(2), list->GetChildAt(3));
    EXPECT_EQ(copied.GetChildAt(2)->GetChildCount(), 2);
}

// Valid positions depend on the kind. With n children a LIST takes 0 to n, but a MATH run takes
// just the places between children, 1 to n - 1, so three children give 1 and 2. The GROUP and TEXT
// rows give none.
TEST(ObjectList, EmptinessAndValidPositions) {
    EXPECT_TRUE(MakeListOfLeaves(PARA, 1)->IsEmpty()) << "only the paragraph-end object";
    EXPECT_FALSE(MakeListOfLeaves(LIST, 1)->IsEmpty());
    EXPECT_TRUE(MakeList(LIST)->IsEmpty());

    struct Case {
        int32_t kind;
        int count;
        std::vector<int> valid;
    };
    const Case cases[] = {
        {LIST, 0, {0}}, {LIST, 2, {0, 1, 2}}, {MATH, 3, {1, 2}}, {GROUP, 1, {}}, {TEXT, 0, {}},
    };
    for (const Case& c : cases) {
        auto list = MakeListOfLeaves(c.kind, c.count);
        std::vector<int> valid;
        for (int i = -1; i <= c.count + 1; ++i) {
            if (list->IsValidPosition(i))
                valid.push_back(i);
        }
        EXPECT_EQ(valid, c.valid) << GetDocObjectKindName(c.kind) << " of " << c.count;
    }
}

// A split needs children on both sides: 0 would leave the first half empty and 10 the second. The
// null result comes with the list unchanged, so a caller has nothing to undo.
TEST(ObjectList, SplittingAtAnEdgeChangesNothing) {
    auto list = MakeNumberedList();
    for (int index : {0, 10, 11, -1}) {
        EXPECT_EQ(list->SplitAt(CPositionPath(list.get(), index), nullptr, 3), nullptr) << index;
        EXPECT_EQ(list->GetChildCount(), 10);
    }
}

// Children 1 to 4 stay and 5 to 10 move, renumbered from 1, so mode 5 is found at index 1. The box
// cached for ten children no longer fits the four that stay and has to be invalid afterwards.
TEST(ObjectList, SplittingCutsAfterTheIndex) {
    auto list = MakeNumberedList(NUM);
    list->GetOrCreateBox(KEY)->SetBox(CBox(), 1);
    list->GetChildAt(8);
    std::unique_ptr<CDocObject> second = list->SplitAt(CPositionPath(list.get(), 4), nullptr, 3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetKind(), NUM);
    EXPECT_EQ(second->GetMode(), MODE_TEXT);
    EXPECT_EQ(second->GetChildCount(), 6);
    EXPECT_EQ(second->GetChildAt(1)->GetMode(), 5);
    EXPECT_EQ(list->GetChildCount(), 4);
    EXPECT_EQ(list->GetChildAt(4)->GetMode(), 4);
    EXPECT_EQ(list->GetChildAt(5), nullptr);
    EXPECT_FALSE(list->IsBoxValid(KEY, false));
}

TEST(ObjectList, SplittingAMathSubListKeepsItsMode) {
    const uint16_t math = MakeMode(STYLE_TEXT, MODE_MATH);
    auto list = MakeList(NUM, math);
    for (int i = 0; i < 4; ++i)
        Append(*list, std::make_unique<CTestLeaf>());
    std::unique_ptr<CDocObject> second = list->SplitAt(CPositionPath(list.get(), 2), nullptr, 3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetKind(), NUM);
    EXPECT_EQ(second->GetMode(), math);
}

// The path names child 2 and, inside it, index 3, so the cut goes through the run. The run keeps
// children 1 to 3, and a new MATH run with 4 to 10 becomes the first child of the second
// paragraph, ahead of the SPACE.
TEST(ObjectList, SplittingInsideAChildSplitsTheChildToo) {
    auto para = MakeList(PARA);
    Append(*para, std::make_unique<CTestLeaf>(WORD));
    CObjectList* run = Append(*para, MakeNumberedList(MATH));
    Append(*para, std::make_unique<CTestLeaf>(SPACE));
    CPositionPath path(para.get(), 2);
    path.SetDeeper(std::make_unique<CPositionPath>(run, 3));

    std::unique_ptr<CDocObject> second = para->SplitAt(path, nullptr, 3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetKind(), PARA);
    EXPECT_EQ(second->GetChildCount(), 2);
    CDocObject* restOfRun = second->GetChildAt(1);
    EXPECT_EQ(restOfRun->GetKind(), MATH);
    EXPECT_EQ(restOfRun->GetChildCount(), 7);
    EXPECT_EQ(restOfRun->GetChildAt(1)->GetMode(), 4);
    EXPECT_EQ(run->GetChildCount(), 3);
    EXPECT_EQ(para->GetChildCount(), 2);
}

// A leaf gives no second half, so the cut has to fall beside it, and the last argument picks the
// side. With 3 it falls before the leaf, which moves to the new list. With 2 it falls after the
// leaf, which is the last child here, so the result is null.
TEST(ObjectList, AChildThatCannotSplitMovesTheSplitBeforeIt) {
    auto list = MakeList(LIST);
    Append(*list, std::make_unique<CTestLeaf>(WORD));
    CTestLeaf* leaf = Append(*list, std::make_unique<CTestLeaf>(SPACE));
    Append(*list, std::make_unique<CTestLeaf>(FRAME));
    CPositionPath path(list.get(), 2);
    path.SetDeeper(std::make_unique<CPositionPath>(leaf, 0));

    std::unique_ptr<CDocObject> second = list->SplitAt(path, nullptr, 3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetChildAt(1), leaf);
    EXPECT_EQ(list->GetChildCount(), 1);

    auto atEnd = MakeList(LIST);
    Append(*atEnd, std::make_unique<CTestLeaf>(WORD));
    CTestLeaf* last = Append(*atEnd, std::make_unique<CTestLeaf>(SPACE));
    CPositionPath after(atEnd.get(), 2);
    after.SetDeeper(std::make_unique<CPositionPath>(last, 0));
    EXPECT_EQ(atEnd->SplitAt(after, nullptr, 2), nullptr) << "mode 2 splits after the child: nothing moves";
    EXPECT_EQ(atEnd->GetChildCount(), 2);
}

// An adopted list gives up its children, not itself: ten leaves arrive and no MATH child. An
// object that is no list becomes the only child, and null empties the list. Whatever the list held
// before is replaced.
TEST(ObjectList, AdoptingTakesAListsChainOrAnObject) {
    auto list = MakeListOfLeaves(LIST, 3);
    list->AdoptContent(MakeNumberedList(MATH), nullptr);
    EXPECT_EQ(list->GetChildCount(), 10);
    EXPECT_EQ(list->GetCursorIndex(), 1);
    EXPECT_EQ(list->GetChildAt(10)->GetMode(), 10);

    list->AdoptContent(std::make_unique<CTestLeaf>(WORD), nullptr);
    EXPECT_EQ(KindsOf(*list), (std::vector<int32_t>{WORD}));
    list->AdoptContent(nullptr, nullptr);
    EXPECT_EQ(list->GetChildCount(), 0);
    EXPECT_EQ(list->GetCursorIndex(), 0);
}

TEST(ObjectList, WrappingForInsertion) {
    // A leaf going into a list is wrapped in a LIST.
    auto textList = MakeList(LIST, MODE_TEXT);
    std::unique_ptr<CDocObject> wrapped = textList->WrapForInsertion(std::make_unique<CTestLeaf>(WORD), nullptr);
    EXPECT_EQ(wrapped->GetKind(), LIST);
    EXPECT_EQ(wrapped->GetChildAt(1)->GetKind(), WORD);

    // In a math list the content goes into a MATH run with the list's mode.
    const uint16_t mathMode = MakeMode(STYLE_TEXT, MODE_MATH);
    auto mathList = MakeList(NUM, mathMode);
    // Two layers come back here: a LIST around a MATH run around the WORD.
    wrapped = mathList->WrapForInsertion(std::make_unique<CTestLeaf>(WORD), nullptr);
    ASSERT_EQ(wrapped->GetKind(), LIST);
    ASSERT_EQ(wrapped->GetChildCount(), 1);
    CDocObject* run = wrapped->GetChildAt(1);
    EXPECT_EQ(run->GetKind(), MATH);
    EXPECT_EQ(run->GetMode(), mathMode);
    EXPECT_EQ(run->GetChildAt(1)->GetKind(), WORD);

    // A run inserted into a run is left alone.
    auto mathRun = MakeList(MATH, MODE_MATH);
    wrapped = mathRun->WrapForInsertion(std::make_unique<CTestLeaf>(WORD), nullptr);
    EXPECT_EQ(wrapped->GetKind(), WORD);
}

// In these cases LIST and TABLECELL pass on their own mode. UNDOLIST and FRAMED give text even
// when built with MODE_MATH, while NUM, SUB, SUPER, ENTRY, DISPLAYED and TEXT give math even when
// built with MODE_TEXT. PARA fixes neither and gives 0.
TEST(ObjectList, ContentModesAndSubListRoles) {
    struct Case {
        int32_t kind;
        uint16_t mode;
        int contentMode, role;
    };
    const Case cases[] = {
        {LIST, MODE_TEXT, MODE_TEXT, 0},      {LIST, MODE_MATH, MODE_MATH, 0},   {TABLECELL, MODE_TEXT, MODE_TEXT, 0},
        {UNDOLIST, MODE_MATH, MODE_TEXT, 0},  {PARA, MODE_TEXT, 0, 0},           {NUM, MODE_TEXT, MODE_MATH, 1},
        {SUB, MODE_TEXT, MODE_MATH, 3},       {SUPER, MODE_TEXT, MODE_MATH, 2},  {ENTRY, MODE_TEXT, MODE_MATH, 0},
        {DISPLAYED, MODE_TEXT, MODE_MATH, 0}, {FRAMED, MODE_MATH, MODE_TEXT, 1}, {TEXT, MODE_TEXT, MODE_MATH, 0},
    };
    for (const Case& c : cases) {
        CObjectList list(c.kind, c.mode);
        EXPECT_EQ(list.GetContentMode(), c.contentMode) << GetDocObjectKindName(c.kind);
        EXPECT_EQ(list.GetSubListRole(), c.role) << GetDocObjectKindName(c.kind);
    }
}

// The second argument is the direction, 2 for forward and 1 for back. With three children the
// caret stops at 2, since the last child is the paragraph-end object. A refused step leaves the
// caret in place, so the second loop can start from there.
TEST(ObjectList, CaretSteppingNeverReachesAParagraphsEnd) {
    auto para = MakeListOfLeaves(PARA, 3);
    CPositionPath caret(para.get(), 0);
    std::vector<int> visited;
    while (para->MoveCaret(caret, 2, 0, nullptr))
        visited.push_back(caret.GetIndex());
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));
    EXPECT_EQ(caret.GetIndex(), 2);
    while (para->MoveCaret(caret, 1, 0, nullptr))
        visited.push_back(caret.GetIndex());
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(caret.GetIndex(), 0);
}

// The caret enters child 2 before its first leaf, passes through it and comes out at LIST:2, so
// the places just inside and just outside the inner list's end are separate stops. The way back
// takes them in reverse.
TEST(ObjectList, CaretSteppingEntersAndLeavesSubLists) {
    auto list = MakeList(LIST);
    Append(*list, std::make_unique<CTestLeaf>());
    Append(*list, MakeListOfLeaves(LIST, 1));
    Append(*list, std::make_unique<CTestLeaf>());
    CPositionPath caret(list.get(), 1);
    std::vector<CCharString> visited;
    while (list->MoveCaret(caret, 2, 0, nullptr))
        visited.push_back(caret.ToText());
    EXPECT_EQ(visited, (std::vector<CCharString>{"LIST:2,LIST:0", "LIST:2,LIST:1", "LIST:2", "LIST:3"}));
    visited.clear();
    while (list->MoveCaret(caret, 1, 0, nullptr))
        visited.push_back(caret.ToText());
    EXPECT_EQ(visited, (std::vector<CCharString>{"LIST:2", "LIST:2,LIST:1", "LIST:2,LIST:0", "LIST:1", "LIST:0"}));
}

// Starting from a null path, the walk goes down into a child before it stops after it. The word of
// three has inner stops 1 and 2, the run of two leaves only 1. The second loop goes on with the
// same path, so its first stop is PARA:2, the one before PARA:3.
TEST(ObjectList, WalkingVisitsEveryPositionInDocumentOrder) {
    auto para = MakeList(PARA);
    Append(*para, std::make_unique<CTestWord>(3));
    CObjectList* run = Append(*para, MakeList(MATH));
    Append(*run, std::make_unique<CTestLeaf>());
    Append(*run, std::make_unique<CTestLeaf>());
    Append(*para, std::make_unique<CTestLeaf>());

    std::unique_ptr<CPositionPath> path;
    std::vector<CCharString> forward;
    while (para->NextPosition(path, nullptr, true, nullptr))
        forward.push_back(path->ToText());
    const std::vector<CCharString> expected = {"PARA:1,WORD:1", "PARA:1,WORD:2", "PARA:1",
                                               "PARA:2,MATH:1", "PARA:2",        "PARA:3"};
    EXPECT_EQ(forward, expected);

    std::vector<CCharString> backward;
    while (para->NextPosition(path, nullptr, false, nullptr))
        backward.push_back(path->ToText());
    const std::vector<CCharString> expectedBack = {"PARA:2",        "PARA:2,MATH:1", "PARA:1",
                                                   "PARA:1,WORD:2", "PARA:1,WORD:1", "PARA:0"};
    EXPECT_EQ(backward, expectedBack);
}

// A start inside a child moves to before that child and an end to after it, so the range takes the
// child whole. The start in the first list's second leaf becomes index 1 there, and the end in
// child 3 becomes LIST:3.
TEST(ObjectList, LiftingWidensARangeToWholeChildren) {
    auto list = MakeList(LIST);
    CObjectList* first = Append(*list, MakeListOfLeaves(LIST, 2));
    Append(*list, MakeListOfLeaves(LIST, 2));
    CTestLeaf* leaf = Append(*list, std::make_unique<CTestLeaf>());

    auto start = std::make_unique<CPositionPath>(list.get(), 1);
    start->SetDeeper(std::make_unique<CPositionPath>(first, 2))
        ->SetDeeper(std::make_unique<CPositionPath>(first->GetChildAt(2), 0));
    auto end = std::make_unique<CPositionPath>(list.get(), 3);
    end->SetDeeper(std::make_unique<CPositionPath>(leaf, 0));
    list->LiftRangeEnds(start, end);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->ToText(), "LIST:1,LIST:1") << "inside the first child the leaf's end is lifted";
    EXPECT_EQ(end->ToText(), "LIST:3");

    // An end inside a run that cannot stand at the run's edge is dropped.
    auto run = MakeList(MATH);
    CTestLeaf* only = Append(*run, std::make_unique<CTestLeaf>());
    auto runStart = std::make_unique<CPositionPath>(run.get(), 1);
    runStart->SetDeeper(std::make_unique<CPositionPath>(only, 0));
    std::unique_ptr<CPositionPath> noEnd;
    // Before its only child the run's index would be 0, which is no valid position in a MATH list.
    // The start is reset to null, so callers have to check both ends after the call.
    run->LiftRangeEnds(runStart, noEnd);
    EXPECT_EQ(runStart, nullptr);
}

TEST(ObjectList, RangeQueries) {
    auto list = MakeList(LIST);
    Append(*list, std::make_unique<CTestLeaf>());
    CObjectList* inner = Append(*list, MakeListOfLeaves(LIST, 3));
    Append(*list, std::make_unique<CTestLeaf>(FRACTION));
    Append(*list, std::make_unique<CTestLeaf>());

    EXPECT_EQ(list->CountPositions(nullptr, nullptr), 4);
    CPositionPath start(list.get(), 2);
    start.SetDeeper(std::make_unique<CPositionPath>(inner, 1));
    CPositionPath end(list.get(), 3);
    // Inside the inner list from 1 to its end (2 positions), then index 2 to 3.
    EXPECT_EQ(list->CountPositions(&start, &end), 3);
    CPositionPath startOutside(list.get(), 1);
    // From 1 to 3 there are two steps: the inner list is passed as one child and its own positions
    // are not counted.
    EXPECT_EQ(list->CountPositions(&startOutside, &end), 2);
    EXPECT_EQ(list->CountPositions(&end, &end), 0);

    EXPECT_FALSE(list->SpansSingleItem(&startOutside, nullptr));
    CPositionPath beforeFraction(list.get(), 2);
    EXPECT_TRUE(list->SpansSingleItem(&beforeFraction, &end));
    EXPECT_FALSE(list->SpansSingleItem(&startOutside, &end));

    EXPECT_TRUE(list->ContainsKind(FRACTION, nullptr, nullptr, false));
    EXPECT_FALSE(list->ContainsKind(FRACTION, nullptr, &beforeFraction, false));
    EXPECT_TRUE(list->ContainsKind(LIST, nullptr, nullptr, false)) << "the list itself";
    EXPECT_TRUE(list->ContainsMathStructure());
    EXPECT_FALSE(inner->ContainsMathStructure());

    // A leaf is 1 deep, a list around leaves 2, a run one more.
    EXPECT_EQ(inner->GetNestingDepth(nullptr, nullptr), 2);
    EXPECT_EQ(list->GetNestingDepth(nullptr, nullptr), 3);
    // Past index 2 only leaves remain, so the depth falls from 3 to 2 once the inner list is out
    // of range.
    EXPECT_EQ(list->GetNestingDepth(&beforeFraction, nullptr), 2);
    EXPECT_EQ(MakeListOfLeaves(MATH, 2)->GetNestingDepth(nullptr, nullptr), 3);
    EXPECT_EQ(list->CountLeaves(), 6);
}

// The argument 1 asks for the first edge and 2 for the last. The answer goes down through lists,
// so the first edge is the WORD inside the run, not MATH. An empty list gives its own kind.
TEST(ObjectList, EdgesAndLeaves) {
    auto list = MakeList(LIST);
    EXPECT_EQ(list->GetEdgeKind(1), LIST);
    EXPECT_EQ(list->GetFirstLeaf(), nullptr);
    EXPECT_EQ(list->GetPenaltyBefore(nullptr), 0);
    CObjectList* run = Append(*list, MakeList(MATH));
    CTestLeaf* leaf = Append(*run, std::make_unique<CTestLeaf>(WORD));
    CTestLeaf* last = Append(*list, std::make_unique<CTestLeaf>(SPACE));
    EXPECT_EQ(list->GetEdgeKind(1), WORD);
    EXPECT_EQ(list->GetEdgeKind(2), SPACE);
    EXPECT_EQ(list->GetFirstLeaf(), leaf);
    EXPECT_EQ(list->GetLastLeaf(), last);
    EXPECT_TRUE(list->IsSameKind(CObjectList(LIST, MODE_MATH)));
    EXPECT_FALSE(list->IsOrWrapsKind(CTestLeaf(WORD)));
    EXPECT_TRUE(run->IsOrWrapsKind(CTestLeaf(WORD))) << "its only child";
    EXPECT_TRUE(list->CanTakeScriptAt(nullptr));
    EXPECT_FALSE(MakeList(LIST)->CanTakeScriptAt(nullptr));
}

// If each cell freed the next from its own destructor, 200000 nested calls could overflow the
// stack. The final reset is the real check, and the test passes by getting beyond it.
TEST(ObjectList, ALongChainIsFreedWithoutDeepRecursion) {
    auto list = MakeList(LIST);
    for (int i = 0; i < 200000; ++i) {
        std::unique_ptr<CDocObject> leaf = std::make_unique<CTestLeaf>();
        list->InsertChild(leaf, 1, nullptr);
    }
    EXPECT_EQ(list->GetChildCount(), 200000);
    list.reset();
}

namespace {

class ObjectMouse : public LayoutFixture {
protected:
    // Slots 1 and 2 take the point. Slot 6 starts at 0 and is where the handler's answer is read
    // back.
    static CCommandMessage MouseMessage(int x, int y) {
        CCommandMessage message(0, nullptr);
        message.SetInt(1, x);
        message.SetInt(2, y);
        message.SetUnsigned(6, 0);
        return message;
    }
    // EXPECT is used because a failing ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    static unsigned Mode(const CCommandMessage& message) {
        unsigned mode = 0;
        EXPECT_TRUE(message.GetUnsigned(6, mode));
        return mode;
    }
};

TEST_F(ObjectMouse, TheObjectUnderTheMouseNotesWhetherItIsMathOrText) {
    std::unique_ptr<CObjectList> paragraph = Read("a $x$");
    CPositionPath overText(paragraph.get(), 1);
    // Both calls use the same point and the same message, so only the path makes the difference,
    // and the second call has to overwrite the mode noted by the first.
    CCommandMessage message = MouseMessage(0, 0);
    EXPECT_EQ(paragraph->TrackMouse(&overText, nullptr, nullptr, nullptr, message, MODE_TEXT), MOUSE_NOTED);
    EXPECT_EQ(Mode(message), MOUSE_OVER_TEXT);

    // Over the x of the math run (a run of one child has no position of its own to print).
    CPositionPath overMath(paragraph.get(), 3);
    overMath.SetDeeper(std::make_unique<CPositionPath>(paragraph->GetChild(3), 1));
    EXPECT_EQ(paragraph->TrackMouse(&overMath, nullptr, nullptr, nullptr, message, MODE_TEXT), MOUSE_NOTED);
    EXPECT_EQ(Mode(message), MOUSE_OVER_MATH);
}

TEST_F(ObjectMouse, PastTheContentTheLastChildSeesThePointRelativeToItself) {
    std::unique_ptr<CObjectList> paragraph = Read("a aa");
    CLineSpacingState line;
    paragraph->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
    // The last word starts at WordWidth(1) + SpaceWidth(). Taken from x, this leaves WordWidth(3)
    // - WordWidth(1), which is WordWidth(2) when each letter is equally wide. The message itself
    // is changed to that value, while y stays 7.
    CCommandMessage message = MouseMessage(WordWidth(3) + SpaceWidth(), 7);
    message.SetPointer(5, static_cast<CFormatState*>(&m_state));
    EXPECT_EQ(paragraph->TrackMouse(nullptr, nullptr, nullptr, nullptr, message, MODE_TEXT), MOUSE_NOTED);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(message.GetInt(1, x));
    ASSERT_TRUE(message.GetInt(2, y));
    EXPECT_EQ(x, WordWidth(2));
    EXPECT_EQ(y, 7);
    EXPECT_EQ(Mode(message), MOUSE_OVER_TEXT);
}

// A leaf whose mouse handling changes how it looks.
class CRedrawnLeaf : public CTestLeaf {
public:
    int HandleMouse(const CPositionPath*, const CPositionPath*, const CPositionPath*, const CPositionPath*,
                    CCommandMessage&, uint16_t) override {
        return MOUSE_INVALIDATE;
    }
};

TEST_F(ObjectMouse, AChildThatAsksForItInvalidatesItsContainer) {
    std::unique_ptr<CObjectList> paragraph = Read("a");
    ::Append(*paragraph, std::make_unique<CRedrawnLeaf>());
    CLineSpacingState line;
    paragraph->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
    ASSERT_TRUE(paragraph->IsBoxValid(KEY, false));
    // The quiet case has to come first, because the second call drops the box that both checks
    // look at. Over the added leaf, child 2, the code is also passed up to the caller.
    CCommandMessage message = MouseMessage(0, 0);
    CPositionPath overWord(paragraph.get(), 1);
    EXPECT_EQ(paragraph->HandleMouse(&overWord, nullptr, nullptr, nullptr, message, MODE_TEXT), 0);
    EXPECT_TRUE(paragraph->IsBoxValid(KEY, false));
    EXPECT_EQ(Mode(message), MOUSE_OVER_TEXT) << "the path ends at the paragraph";
    CPositionPath overLeaf(paragraph.get(), 2);
    EXPECT_EQ(paragraph->HandleMouse(&overLeaf, nullptr, nullptr, nullptr, message, MODE_TEXT), MOUSE_INVALIDATE);
    EXPECT_FALSE(paragraph->IsBoxValid(KEY, false));
}

} // namespace
