/*
 * Tests a document list from its bare chain of owning cells up to measuring, drawing and hit
 * testing. The editing tests mostly follow one path: markup is read into an object tree, a
 * position path picks a place in it, a command or insertion changes the tree, and the tree is
 * written back as markup and compared. Children and cells count from 1, while a path's index is
 * the number of children before the position, so index 0 is the start. The calls rewrite the paths
 * they are given, which is why caret and range ends are checked beside the text.
 */
#include "edit_session.h"
#include "layout_fixture.h"
#include "markup_fixture.h"
#include "test_objects.h"

#include "document/objects/atom_spacing.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/list_cell.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_mark.h"
#include "document/objects/position_path.h"
#include "document/objects/run.h"
#include "document/objects/spec_char.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "support/recording_owner.h"
#include "support/scripted_presenter.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A chain of leaves whose mode words are the given numbers, in order.
std::unique_ptr<ListCell> MakeChain(std::initializer_list<uint16_t> numbers, int* destroyed = nullptr) {
    std::unique_ptr<ListCell> chain;
    // The number goes in as the leaf's mode word because NumbersOf reads it back from there. Each
    // leaf gets the same counter pointer, so one integer counts deletions over the whole chain.
    for (uint16_t n : numbers)
        AppendCell(chain, std::make_unique<CTestLeaf>(SPACE, n, destroyed));
    return chain;
}

// Follows next from the first cell to null, so an empty chain gives an empty vector. A cell that
// has lost its object shows as -1, which keeps it visible in a comparison instead of shortening
// the result.
std::vector<int> NumbersOf(const ListCell* chain) {
    std::vector<int> numbers;
    for (; chain; chain = chain->next.get())
        numbers.push_back(chain->object ? chain->object->GetMode() : -1);
    return numbers;
}

} // namespace

// Positions outside the chain give null and are not moved to the nearest cell: with three cells, 3
// reaches the last one, while 0 and 4 reach nothing.
TEST(ListCell, CountingAndReachingCells) {
    auto chain = MakeChain({1, 2, 3});
    EXPECT_EQ(CountCells(chain.get()), 3);
    EXPECT_EQ(CountCells(nullptr), 0);
    EXPECT_EQ(CellAt(chain.get(), 0), nullptr);
    EXPECT_EQ(CellAt(chain.get(), 3)->object->GetMode(), 3);
    EXPECT_EQ(CellAt(chain.get(), 4), nullptr);
}

// The insertions come out of order to cover each place: {1}, then 3 at position 2 gives {1, 3}, 2
// at position 2 gives {1, 2, 3}, 0 at position 1 becomes the new first cell, and 9 at position 40
// lands at the end.
TEST(ListCell, InsertingObjects) {
    std::unique_ptr<ListCell> chain;
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 1), 1));
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1}));
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 3), 2)) << "count + 1 appends";
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 2), 2));
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 0), 1));
    EXPECT_TRUE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 9), 40)) << "far past the end appends";
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{0, 1, 2, 3, 9}));

    int destroyed = 0;
    // Position 0 is the one refused here, although a position far past the end is accepted. The
    // object is consumed either way, so a caller that still needs it after a refusal has lost it.
    EXPECT_FALSE(InsertObjectAt(chain, std::make_unique<CTestLeaf>(SPACE, 7, &destroyed), 0));
    EXPECT_EQ(destroyed, 1) << "an object refused at position 0 is deleted";
    EXPECT_EQ(CountCells(chain.get()), 5);
}

TEST(ListCell, InsertingAChainBeforeOrInPlaceOfACell) {
    int destroyed = 0;
    auto chain = MakeChain({1, 2, 3}, &destroyed);
    auto insert = MakeChain({7, 8});
    // With the flag false the new cells go before cell 2, so 7 and 8 stand between 1 and 2. The
    // caller's pointer ends up null because the cells now belong to the chain.
    EXPECT_TRUE(InsertChain(chain, insert, 2, false, nullptr));
    EXPECT_EQ(insert, nullptr);
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1, 7, 8, 2, 3}));

    // Replacing without deleting: the replaced object is handed to the caller, alive.
    auto replacement = MakeChain({9});
    std::unique_ptr<CDocObject> kept;
    // Position 4 counts in the grown chain 1, 7, 8, 2, 3, so the cell replaced is the one holding
    // 2. Passing an out pointer is what keeps that object alive: the counter stays at 0.
    EXPECT_TRUE(InsertChain(chain, replacement, 4, true, &kept));
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1, 7, 8, 9, 3}));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetMode(), 2);
    EXPECT_EQ(destroyed, 0);

    // Replacing cell 1 changes the owner of the whole chain, not just a next pointer. With no out
    // pointer the old object is deleted at once.
    auto first = MakeChain({5});
    EXPECT_TRUE(InsertChain(chain, first, 1, true, nullptr));
    EXPECT_EQ(destroyed, 1) << "replaced and deleted";
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{5, 7, 8, 9, 3}));

    // This differs from InsertObjectAt: the chain is taken by reference and emptied on success, so
    // after a refusal the caller can use it again.
    auto refused = MakeChain({6});
    EXPECT_FALSE(InsertChain(chain, refused, 0, false, nullptr));
    EXPECT_NE(refused, nullptr) << "a refused chain stays with the caller";
    // Position 1 is valid here, so the refusal comes from the empty chain alone. The count of 5
    // shows that neither refused call touched the cells.
    std::unique_ptr<ListCell> empty;
    EXPECT_FALSE(InsertChain(chain, empty, 1, false, nullptr));
    EXPECT_EQ(CountCells(chain.get()), 5);
}

TEST(ListCell, RemovingCells) {
    int destroyed = 0;
    auto chain = MakeChain({1, 2, 3}, &destroyed);
    // Taken before the removal so that the next check can compare cell addresses: the second cell
    // itself must move up to be the first, with no copying of its object into the old first cell.
    ListCell* second = chain->next.get();
    EXPECT_TRUE(RemoveCell(chain, 1, nullptr));
    EXPECT_EQ(chain.get(), second) << "the second cell is the new first";
    EXPECT_EQ(destroyed, 1);

    // The chain is now 2, 3, so position 2 holds the object numbered 3. It goes to the out pointer
    // and the counter stays at 1.
    std::unique_ptr<CDocObject> kept;
    EXPECT_TRUE(RemoveCell(chain, 2, &kept));
    EXPECT_EQ(kept->GetMode(), 3);
    EXPECT_EQ(destroyed, 1);
    // One cell is left, so position 2 is past the end. Removal does not settle for the last cell
    // the way InsertObjectAt settles for the end.
    EXPECT_FALSE(RemoveCell(chain, 2, nullptr));
    EXPECT_FALSE(RemoveCell(chain, 0, nullptr));
    // Removing the last remaining cell leaves the owner null, which is the form an empty chain
    // takes throughout these functions.
    EXPECT_TRUE(RemoveCell(chain, 1, nullptr));
    EXPECT_EQ(chain, nullptr);
}

// The caller's pointer and the cell exchange objects, so nothing is deleted: after the call the
// chain holds 5 and the pointer holds the old 2. At position 3, past the end, the call fails and
// the pointer keeps what it had.
TEST(ListCell, SettingACellsObjectSwapsIt) {
    auto chain = MakeChain({1, 2});
    std::unique_ptr<CDocObject> object = std::make_unique<CTestLeaf>(SPACE, 5);
    EXPECT_TRUE(SetCellObject(chain.get(), object, 2));
    EXPECT_EQ(object->GetMode(), 2);
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1, 5}));
    EXPECT_FALSE(SetCellObject(chain.get(), object, 3));
    EXPECT_EQ(object->GetMode(), 2);
}

TEST(ListCell, LinkingAndCutting) {
    auto chain = MakeChain({1, 2});
    LinkChains(chain, MakeChain({3, 4}));
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1, 2, 3, 4}));
    // Linking to an empty chain has no last cell to hang the new cells on, so the owner itself
    // must take them. That is why the first argument is a reference to the owning pointer.
    std::unique_ptr<ListCell> empty;
    LinkChains(empty, MakeChain({5}));
    EXPECT_EQ(NumbersOf(empty.get()), (std::vector<int>{5}));

    // Null is the answer both for a cut after the last cell and for a position outside the chain,
    // so a caller cannot tell the two apart. The count of 4 afterwards shows that nothing was lost
    // in any of the three calls.
    EXPECT_EQ(CutAfter(chain.get(), 4), nullptr) << "after the last cell nothing is cut";
    EXPECT_EQ(CutAfter(chain.get(), 0), nullptr);
    EXPECT_EQ(CutAfter(chain.get(), 9), nullptr);
    EXPECT_EQ(CountCells(chain.get()), 4);
    // The cell at the given position stays: cutting after 1 leaves {1} and hands over {2, 3, 4} as
    // a chain with its own owner.
    std::unique_ptr<ListCell> tail = CutAfter(chain.get(), 1);
    EXPECT_EQ(NumbersOf(chain.get()), (std::vector<int>{1}));
    EXPECT_EQ(NumbersOf(tail.get()), (std::vector<int>{2, 3, 4}));
}

// The first cell cannot delete itself, since the test's pointer owns it. It therefore survives as
// an empty cell, without object or successor, while all three objects are gone.
TEST(ListCell, DestroyingAChainDeletesEveryObject) {
    int destroyed = 0;
    auto chain = MakeChain({1, 2, 3}, &destroyed);
    chain->DestroyChain();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(chain->object, nullptr);
    EXPECT_EQ(chain->next, nullptr);
}

namespace {

// An empty list has no child to ask, so a null path is accepted and the list's own mode decides.
// Separator and bracket queries have no such fallback and answer false and 0.
TEST(ListQueries, AnEmptyListAnswersTheMathQuestionByItsOwnStyle) {
    EXPECT_TRUE(MakeList(NUM, MODE_MATH)->IsMathAtEdge(nullptr, 1, 0));
    EXPECT_FALSE(MakeList(LIST, MODE_TEXT)->IsMathAtEdge(nullptr, 2, 0));
    EXPECT_FALSE(MakeList(LIST, MODE_TEXT)->IsSeparatorAtEdge(nullptr, 1));
    EXPECT_EQ(MakeList(LIST, MODE_TEXT)->GetBracketAtEdge(nullptr, 1), 0);
}

TEST(ListQueries, EdgeQueriesAskTheChildBeforeOrAfterThePosition) {
    auto list = MakeList(LIST);
    Append(*list, std::make_unique<CTestLeaf>(WORD, MODE_TEXT));
    Append(*list, MakeList(NUM, MODE_MATH));
    // Index 1 stands between the two children. The second argument of the query picks the side: 1
    // asks the child before the position, 2 the child after it.
    CPositionPath between(list.get(), 1);
    // Leaves answer true in the base; the empty numerator answers by its math style; the text list by its own.
    EXPECT_TRUE(list->IsMathAtEdge(&between, 1, 0));
    EXPECT_TRUE(list->IsMathAtEdge(&between, 2, 0));
    CPositionPath end(list.get(), 2);
    EXPECT_FALSE(list->IsMathAtEdge(&end, 2, 0)) << "nothing after the end: the list's own text style";
}

// Deletion reaches into the nested list one child at a time. With two leaves inside, the first two
// calls take the leaves and leave the paragraph at two children; the third takes the empty list
// itself, and the caret index drops from 2 to 1.
TEST(ListQueries, DeletingBackwardAfterANestedListDeletesItsLastChildThenTheEmptyList) {
    auto paragraph = MakeList(PARA);
    Append(*paragraph, std::make_unique<CTestLeaf>());
    CObjectList* nested = Append(*paragraph, MakeList(LIST));
    Append(*nested, std::make_unique<CTestLeaf>());
    Append(*nested, std::make_unique<CTestLeaf>());
    CPositionPath caret(paragraph.get(), 2);
    EXPECT_TRUE(paragraph->DeleteAdjacent(&caret, 1));
    EXPECT_EQ(nested->GetChildCount(), 1);
    EXPECT_EQ(paragraph->GetChildCount(), 2);
    EXPECT_TRUE(paragraph->DeleteAdjacent(&caret, 1));
    EXPECT_EQ(nested->GetChildCount(), 0);
    EXPECT_TRUE(paragraph->DeleteAdjacent(&caret, 1));
    EXPECT_EQ(paragraph->GetChildCount(), 1) << "the emptied list went";
    EXPECT_EQ(caret.GetIndex(), 1);
    // Side 2 deletes forward from the start. The one leaf left goes, and the same call on the now
    // empty paragraph returns false because there is nothing to delete.
    CPositionPath start(paragraph.get(), 0);
    EXPECT_TRUE(paragraph->DeleteAdjacent(&start, 2));
    EXPECT_EQ(paragraph->GetChildCount(), 0);
    EXPECT_FALSE(paragraph->DeleteAdjacent(&start, 2));
}

TEST(ListQueries, FindTempItemFindsAndRemovesTheItemInsideARun) {
    auto paragraph = MakeList(PARA);
    Append(*paragraph, std::make_unique<CTestLeaf>());
    CObjectList* run = Append(*paragraph, MakeList(MATH, MODE_MATH));
    Append(*run, std::make_unique<CTestLeaf>(WORD, MODE_MATH));
    Append(*run, std::make_unique<CTestLeaf>(TEMPITEM, MODE_MATH));
    EXPECT_EQ(paragraph->FindTempItem(5, false), nullptr) << "another id";
    // With true the item is taken out as well as found. The path still gives the place it had,
    // MATH:2, although the run is then left with a single child, so it must not be taken for a
    // valid position afterwards.
    std::unique_ptr<CPositionPath> found = paragraph->FindTempItem(0, true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ToText(), "PARA:2,MATH:2");
    EXPECT_EQ(run->GetChildCount(), 1);
    EXPECT_EQ(paragraph->FindTempItem(0, false), nullptr);
}

// One command and what must follow it: the result, the markup written and the caret.
struct EditStep {
    char op; // 't' type the character, 's' insert the selector, 'l' delete left, 'r' delete right
    // The character for 't' and the selector number for 's'. The two deletions ignore it, and the
    // table gives 0 there.
    char16_t argument;
    // The value Send must return. In the table 0 marks a deletion at the very edge of the
    // paragraph, which it leaves to its parent; a refused display still gives 1.
    int result;
    const char* written;
    const char* caret;
};

struct EditCase {
    const char* name;
    const char* body;
    // A path as text, from the paragraph inwards: PARA:1,WORD:2 is inside the first child, after
    // its second character.
    const char* caret;
    // Flags put in the context once, before the first step. Later steps see whatever the earlier
    // ones made of them.
    unsigned pending;
    std::vector<EditStep> steps;
    // A pending tag by name, when one is pending.
    const char* tag = nullptr;
};

// Turns one table row into a message. Any letter other than 't', 's' and 'l' ends in the default
// branch and deletes to the right, so a mistyped op in the table would not be reported.
CCommandMessage MessageOf(const EditStep& step) {
    switch (step.op) {
    case 't':
        return CEditSession::Typed(step.argument);
    case 's':
        return CEditSession::Selector(step.argument);
    case 'l':
        return CEditSession::Code(CMD_DELETE_LEFT);
    default:
        return CEditSession::Code(CMD_DELETE_RIGHT);
    }
}

class ListEditSteps : public MarkupFixture, public ::testing::WithParamInterface<EditCase> {};

// All steps of a case run on one session, so each starts from the tree, caret and pending state
// the previous one left. The step number goes into the failure text because one case can fail at
// several steps.
TEST_P(ListEditSteps, EachStepWritesTheMarkupAndPutsTheCaret) {
    const EditCase& edit = GetParam();
    CEditSession session(Read(edit.body), edit.caret);
    // Makes sure the starting path was understood and prints back as written; without this a bad
    // path in the table would look like a fault in the first step.
    ASSERT_EQ(session.Caret(), edit.caret);
    session.Context().pendingFlags = edit.pending;
    if (edit.tag) {
        session.Context().pendingTag = std::make_unique<CTagHandle>(edit.tag, &m_styles);
        // The flag is added after the plain assignment above, which would otherwise wipe it out.
        // Both the tag handle and the flag have to be set for the tag to count as pending.
        session.Context().pendingFlags |= PENDING_TAG;
    }
    int n = 0;
    for (const EditStep& step : edit.steps) {
        CCommandMessage message = MessageOf(step);
        EXPECT_EQ(session.Send(message), step.result) << "step " << n;
        EXPECT_EQ(Write(session.Root()), step.written) << "step " << n;
        EXPECT_EQ(session.Caret(), step.caret) << "step " << n;
        // This checks the expected text itself, not the session: the markup must read and write
        // back unchanged, so an edit cannot be expected to produce something the reader would
        // alter.
        EXPECT_EQ(RoundTrip(step.written), step.written) << "step " << n;
        ++n;
    }
}

// "ab cd" is three children: word, space, word. Deleting left at PARA:2 removes the space and
// joins the words, leaving the caret at PARA:1,WORD:2. At a word's edge the caret is given at the
// paragraph's level, so typing x after "ab" ends at PARA:1, not PARA:1,WORD:3. After the only
// character of an inline formula is deleted, the run goes too, yet the next character typed
// becomes math again. The name field becomes the test's name and must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, ListEditSteps,
    ::testing::Values(
        EditCase{"DeleteRightAtTheEndIsLeftToTheParent", "ab cd", "PARA:3", 0, {{'r', 0, 0, "ab cd", "PARA:3"}}},
        EditCase{"DeleteLeftAtTheStartIsLeftToTheParent", "ab cd", "PARA:0", 0, {{'l', 0, 0, "ab cd", "PARA:0"}}},
        EditCase{"DeletingTheSpaceLeftOfTheCaretMergesTheWords",
                 "ab cd",
                 "PARA:2",
                 0,
                 {{'l', 0, 1, "abcd", "PARA:1,WORD:2"}, {'t', u'x', 1, "abxcd", "PARA:1,WORD:3"}}},
        EditCase{"DeletingTheSpaceRightOfTheCaretMergesTheWords",
                 "ab cd",
                 "PARA:1",
                 0,
                 {{'r', 0, 1, "abcd", "PARA:1,WORD:2"}}},
        EditCase{"TypingJoinsTheWordBeforeTheCaret",
                 "ab cd",
                 "PARA:1",
                 0,
                 {{'t', u'x', 1, "abx cd", "PARA:1"}, {'l', 0, 1, "ab cd", "PARA:1"}}},
        EditCase{"DeletingInsideAWordKeepsTheCaretInside",
                 "abc",
                 "PARA:1,WORD:2",
                 0,
                 {{'l', 0, 1, "ac", "PARA:1,WORD:1"}, {'l', 0, 1, "c", "PARA:0"}, {'r', 0, 1, "", "PARA:0"}}},
        EditCase{"TypingWithPendingMathAfterATextRunStartsAMathRun",
                 "\\text{x}",
                 "PARA:1",
                 PENDING_MATH,
                 {{'t', u'y', 1, "\\text{x}$y$", "PARA:2"}, {'t', u'z', 1, "\\text{x}$yz$", "PARA:2"}}},
        EditCase{"TypingWithPendingMathInTextStartsAMathRun",
                 "a b",
                 "PARA:2",
                 PENDING_MATH,
                 {{'t', u'x', 1, "a $x$b", "PARA:3"}}},
        EditCase{"DeletingTheLastCharacterOfInlineMathRemovesTheRun",
                 "a $x$b",
                 "PARA:3",
                 0,
                 {{'l', 0, 1, "a b", "PARA:2"}, {'t', u'y', 1, "a $y$b", "PARA:3"}}},
        EditCase{"DeletingInsideInlineMath",
                 "a $x+y$",
                 "PARA:3,MATH:2",
                 0,
                 {{'l', 0, 1, "a $xy$", "PARA:3,MATH:1,WORD:1"}, {'l', 0, 1, "a $y$", "PARA:2"}}},
        EditCase{"ADisplayRefusedInsideATextRunLeavesTheCaretAtAValidPosition",
                 "$a\\text{b}$",
                 "PARA:1,MATH:1",
                 PENDING_TEXT,
                 {{'s', 14, 1, "$a\\text{b}$", "PARA:1"}}},
        EditCase{"TypingWithAPendingTagStartsATaggedRun",
                 "ab",
                 "PARA:1",
                 0,
                 {{'t', u'x', 1, "ab\\QTR{em}{x}", "PARA:2"}, {'t', u'y', 1, "ab\\QTR{em}{xy}", "PARA:2"}},
                 "em"},
        EditCase{"TypingWithTheTagOfTheRunBeforeTheCaretContinuesTheRun",
                 "\\QTR{em}{ab} c",
                 "PARA:1",
                 0,
                 {{'t', u'x', 1, "\\QTR{em}{abx} c", "PARA:1"}},
                 "em"},
        EditCase{
            "DeletingTheRunBetweenTwoWordsMergesThem", "a$x$b", "PARA:2", 0, {{'l', 0, 1, "ab", "PARA:1,WORD:1"}}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A display cannot go into math: the message says so, queued in the service of the paragraph's document, and nothing
// changes.
class DisplayRefusal : public MarkupFixture {
protected:
    void SetUp() override {
        // The refusal is looked up by this number, and the tests compare what the presenter shows
        // with this text.
        m_module.SetString(4821, "no display here");
        // The paragraph is built on this owner, and through it the refusal finds the message
        // service. The link must be made before a command runs.
        m_owner.m_messages = &m_messages;
    }

    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    // Holds the addresses of the presenter and the module, so both are declared above it: members
    // are built in order of declaration and destroyed in reverse. The owner and the paragraph
    // depend on each other in the same way.
    CMessageService m_messages{&m_presenter, &m_module};
    CRecordingOwner m_owner;
    CTestTexParagraph m_paragraph{nullptr, &m_owner};
};

TEST_F(DisplayRefusal, InsertingADisplayIntoANumeratorQueuesTheMessageAndChangesNothing) {
    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    numerator->AdoptContent(Read("a+b", MATH_TEXT_STYLE), nullptr);
    CPositionPath caret(numerator.get(), 1);
    CEditContext context;
    // The numerator stands alone, with no parent paragraph, so the context is what leads the
    // command to the document's messages.
    context.paragraph = &m_paragraph;
    CCommandMessage message = CEditSession::Selector(14);
    // A refusal still counts as handled; the caller learns of it from the queued message and the
    // unchanged content, not from the result.
    EXPECT_EQ(numerator->HandleCommand(message, 3, &caret, MATH_TEXT_STYLE, context), EDIT_HANDLED);
    EXPECT_EQ(Write(*numerator), "a+b");
    EXPECT_EQ(caret.ToText().GetString(), std::string("NUM:1"));
    EXPECT_TRUE(m_presenter.m_shown.empty()) << "queued, not shown at once";
    // The queue is emptied here. Before this call the presenter has shown nothing, afterwards
    // exactly one message.
    m_messages.ProcessPendingUpdates(2);
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_STREQ(m_presenter.m_shown[0].m_text.GetString(), "no display here");
}

using ListInsertion = MarkupFixture;

TEST_F(ListInsertion, AListWhoseFirstChildMergesLeavesOneChildFewer) {
    std::unique_ptr<CObjectList> paragraph = Read("ab cd");
    std::unique_ptr<CDocObject> material = Read("xy z");
    std::unique_ptr<CPositionPath> before;
    std::unique_ptr<CPositionPath> after;
    CInsertion how;
    // Index 2 puts the material before the second child, that is, between "ab" and the space.
    how.index = 2;
    how.before = &before;
    how.after = &after;
    ASSERT_TRUE(paragraph->InsertObject(material, how, nullptr));
    EXPECT_EQ(material, nullptr);
    // The material's "xy" joins "ab", so 3 + 3 children become 5: abxy, space, z, space, cd. The
    // path before the material therefore lies inside the joined word, after "ab", while z meets a
    // space, joins nothing, and leaves the path after it at paragraph level.
    EXPECT_EQ(paragraph->GetChildCount(), 3 + 3 - 1);
    EXPECT_EQ(Write(*paragraph), "abxy z cd");
    EXPECT_EQ(before->ToText().GetString(), std::string("PARA:1,WORD:2"));
    EXPECT_EQ(after->ToText().GetString(), std::string("PARA:3"));
}

TEST_F(ListInsertion, AMathRunStaysOneCellInTextAndIsUnwrappedInMath) {
    std::unique_ptr<CObjectList> paragraph = Read("a b");
    std::unique_ptr<CObjectList> source = Read("$x$");
    std::unique_ptr<CDocObject> run;
    // Detaches the run from its list and hands it over. The source list can then die without
    // taking the run with it.
    source->DeleteChild(1, false, &run);
    // The first insertion takes the run for good, so the second one needs a copy made beforehand.
    std::unique_ptr<CDocObject> copy = run->Clone(nullptr);
    ASSERT_TRUE(paragraph->InsertAt(run, 4, nullptr, nullptr, 2, false, nullptr, false));
    EXPECT_EQ(paragraph->GetChildCount(), 4);
    EXPECT_EQ(paragraph->GetChildAt(4)->GetKind(), MATH);
    EXPECT_EQ(Write(*paragraph), "a b$x$");

    auto subscript = MakeList(SUB, MATH_TEXT_STYLE);
    subscript->AdoptContent(Read("a+", MATH_TEXT_STYLE), nullptr);
    // Inside math a math run has no meaning of its own, so its content goes in directly: "a+" has
    // two children and x becomes the third, with no MATH child anywhere below.
    ASSERT_TRUE(subscript->InsertAt(copy, 3, nullptr, nullptr, 2, false, nullptr, false));
    EXPECT_EQ(subscript->GetChildCount(), 3);
    EXPECT_FALSE(subscript->ContainsKind(MATH, nullptr, nullptr, false));
    EXPECT_EQ(Write(*subscript), "a+x");
}

TEST_F(ListInsertion, ATaggedRunIntoATaggedRunIsUnwrappedWhateverTheTags) {
    std::unique_ptr<CObjectList> first = Read("\\QTR{em}{ab}");
    std::unique_ptr<CObjectList> second = Read("\\QTR{section*}{cd}");
    // A borrowed pointer to the run inside the first paragraph. The insertion goes to the run
    // itself, but the result is written from the paragraph, which still owns it.
    auto* target = static_cast<CObjectList*>(first->GetChildAt(1));
    std::unique_ptr<CDocObject> run;
    second->DeleteChild(1, false, &run);
    CInsertion how;
    how.index = 2;
    ASSERT_TRUE(target->InsertObject(run, how, nullptr));
    // The inserted run's own tag is lost: cd ends up under em, the tag of the run that receives
    // it.
    EXPECT_EQ(Write(*first), "\\QTR{em}{abcd}");
}

TEST_F(ListInsertion, ConvertingAListHoldingADisplayToMathFailsAndChangesNothing) {
    auto material = MakeList(LIST);
    material->AdoptContent(Read("ab"), nullptr);
    Append(*material, std::make_unique<CTestLeaf>(DISPLAY));
    // The word alone could become math, but the display cannot, and the conversion is all or
    // nothing: both children are still there afterwards.
    EXPECT_FALSE(material->FitToMath(nullptr, nullptr, false));
    EXPECT_EQ(material->GetChildCount(), 2);

    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    numerator->AdoptContent(Read("x", MATH_TEXT_STYLE), nullptr);
    // InsertAt takes a reference to a pointer to the base class, to which a pointer to a list
    // cannot bind, so ownership moves to a variable of the right type first.
    std::unique_ptr<CDocObject> object = std::move(material);
    EXPECT_FALSE(numerator->InsertAt(object, 2, nullptr, nullptr, 2, false, nullptr, false));
    ASSERT_NE(object, nullptr) << "a refused object stays with the caller";
    EXPECT_EQ(object->GetChildCount(), 2);
    EXPECT_EQ(Write(*numerator), "x");
}

TEST_F(ListInsertion, TextInsertedIntoMathGoesIntoATextRunAndMathIntoTextIntoAMathRun) {
    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    numerator->AdoptContent(Read("x", MATH_TEXT_STYLE), nullptr);
    std::unique_ptr<CDocObject> text = Read("\\text{ab}");
    ASSERT_TRUE(numerator->InsertAt(text, 2, nullptr, nullptr, 2, false, nullptr, false));
    EXPECT_EQ(Write(*numerator), "x\\text{ab}");

    std::unique_ptr<CObjectList> paragraph = Read("a");
    std::unique_ptr<CDocObject> math = Read("\\alpha +y", MATH_TEXT_STYLE);
    ASSERT_TRUE(paragraph->InsertAt(math, 2, nullptr, nullptr, 2, false, nullptr, false));
    // Compares the result with its own second reading rather than with a fixed string, so what is
    // tested is that the new math run survives being written and read.
    EXPECT_EQ(RoundTrip(Write(*paragraph)), Write(*paragraph));
    EXPECT_TRUE(paragraph->ContainsKind(MATH, nullptr, nullptr, false));
}

TEST_F(ListInsertion, ARunLeftEmptyByConversionToMathGoes) {
    std::unique_ptr<CDocObject> material = Read("a\\QTR{em}{ }");
    ASSERT_EQ(material->GetChildCount(), 2);
    // Confirms that reading kept the blank. If the run came in empty already, the test would say
    // nothing about conversion, which drops the blank and then the run with nothing left in it.
    ASSERT_EQ(material->GetChildAt(2)->GetChildCount(), 1) << "the tagged run holds a blank";
    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    ASSERT_TRUE(numerator->InsertAt(material, 1, nullptr, nullptr, 2, false, nullptr, false));
    EXPECT_EQ(Write(*numerator), "a");
}

TEST_F(ListInsertion, ATaggedRunEnteringMathHasItsMathRunsUnwrapped) {
    std::unique_ptr<CDocObject> material = Read("\\QTR{em}{a $x$}");
    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    ASSERT_TRUE(numerator->InsertAt(material, 1, nullptr, nullptr, 2, false, nullptr, false));
    EXPECT_FALSE(numerator->ContainsKind(MATH, nullptr, nullptr, false));
    // The tagged run stays while the math run inside it dissolves, and the blank goes because
    // spaces carry no meaning in math: a and x end up side by side.
    EXPECT_EQ(Write(*numerator), "\\QTR{em}{ax}");
    EXPECT_EQ(RoundTrip("\\QTR{em}{ax}", MATH_TEXT_STYLE), "\\QTR{em}{ax}");
}

TEST_F(ListInsertion, AWordEnteringMathWritesItselfAsMath) {
    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    numerator->AdoptContent(Read("\\beta", MATH_TEXT_STYLE), nullptr);
    // This clones the whole list that was read, so what goes in is a list holding one word. Its
    // content joins \beta, which leaves a single child.
    std::unique_ptr<CDocObject> word = Read("q")->Clone(nullptr);
    ASSERT_TRUE(numerator->InsertAt(word, 1, nullptr, nullptr, 2, false, nullptr, false));
    ASSERT_EQ(numerator->GetChildCount(), 1) << "the words join";
    EXPECT_EQ(numerator->GetChildAt(1)->GetMode() & MODE_MATH, MODE_MATH);
    // The trailing blank belongs to \beta: it ends the command name, so that a letter following it
    // would not be read as part of it.
    EXPECT_EQ(Write(*numerator), "q\\beta ");
}

TEST_F(ListInsertion, AControlSpaceEnteringMathKeepsTheBlankThatEndsTheCommandBeforeIt) {
    // In text the control space takes the place of that blank; in math the blank stays and reading keeps both.
    std::unique_ptr<CDocObject> material = Read("a\\times\\ x");
    ASSERT_EQ(Write(*material), "a\\times\\ x");
    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    ASSERT_TRUE(numerator->InsertAt(material, 1, nullptr, nullptr, 2, false, nullptr, false));
    EXPECT_EQ(Write(*numerator), "a\\times \\ x");
    EXPECT_EQ(RoundTrip(Write(*numerator), MATH_TEXT_STYLE), Write(*numerator));
}

TEST_F(ListInsertion, TextThatCannotHoldItsMathGoesIntoAMathRunAsMath) {
    // The tagged run holds a math-only character: it moves into a math run whole, and its content becomes math.
    std::unique_ptr<CDocObject> material = Read("\\QTR{em}{a\\times\\ }");
    std::unique_ptr<CObjectList> paragraph = Read("c");
    // Position 1 puts the material before c. The new math run closes ahead of c, which stays
    // ordinary text.
    ASSERT_TRUE(paragraph->InsertAt(material, 1, nullptr, nullptr, 2, false, nullptr, false));
    EXPECT_EQ(Write(*paragraph), "$\\QTR{em}{a\\times \\ }$c");
    EXPECT_EQ(RoundTrip(Write(*paragraph)), Write(*paragraph));
}

TEST_F(ListInsertion, AnEmptyListWithTheReplaceFlagOnlyRemovesTheCell) {
    std::unique_ptr<CObjectList> paragraph = Read("ab cd");
    std::unique_ptr<CDocObject> empty = MakeList(LIST);
    CInsertion how;
    // Index 2 is the space between the words. With nothing to put in, the replace flag reduces the
    // call to a removal.
    how.index = 2;
    how.replace = true;
    ASSERT_TRUE(paragraph->InsertObject(empty, how, nullptr));
    // The count matters here because the markup cannot show it: "abcd" is still two words side by
    // side. Unlike deleting with the caret, this insertion does not join the neighbours.
    EXPECT_EQ(paragraph->GetChildCount(), 2);
    EXPECT_EQ(Write(*paragraph), "abcd");
}

TEST_F(ListInsertion, AnEmptyNumeratorWritesBraces) {
    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    // In TeX the braces keep an empty numerator a complete argument; without them the next token
    // would be taken in its place. Deleting the last character must lead back to the same form.
    EXPECT_EQ(Write(*numerator), "{}");
    numerator->AdoptContent(Read("a", MATH_TEXT_STYLE), nullptr);
    CPositionPath caret(numerator.get(), 1);
    CEditContext context;
    CCommandMessage message = CEditSession::Code(CMD_DELETE_LEFT);
    EXPECT_EQ(numerator->HandleCommand(message, 3, &caret, MATH_TEXT_STYLE, context), EDIT_HANDLED);
    EXPECT_EQ(Write(*numerator), "{}");
    EXPECT_EQ(caret.GetIndex(), 0);
}

// A body and the two ends of a range in it.
struct RangeCase {
    const char* body;
    // Both ends are path texts as in EditCase, and they may differ in depth or lie in different
    // children, as with PARA:1,WORD:1 and PARA:3,MATH:2.
    const char* start;
    const char* end;
};

// The paragraph read from a range case, with the range's ends.
template <class TCase>
class RangeFixture : public MarkupFixture, public ::testing::WithParamInterface<TCase> {
protected:
    // The paths are resolved against the tree just read, so the paragraph has to be replaced
    // first. Taking only the RangeCase part lets each kind of case reuse this, whatever else it
    // carries.
    void ReadRange(const RangeCase& range) {
        m_paragraph = Read(range.body);
        ASSERT_TRUE(m_start.FromText(range.start, m_paragraph.get()));
        ASSERT_TRUE(m_end.FromText(range.end, m_paragraph.get()));
    }

    std::unique_ptr<CObjectList> m_paragraph;
    CPositionPath m_start{nullptr, 0};
    CPositionPath m_end{nullptr, 0};
};

struct CopyCase {
    RangeCase range;
    const char* copied;
};

using RangeCopy = RangeFixture<CopyCase>;

// The copy-range command hands the copied material over and leaves the paragraph as it was.
TEST_P(RangeCopy, TheCopyHoldsTheRange) {
    const CopyCase& copy = GetParam();
    ReadRange(copy.range);
    CEditContext context;
    CCommandMessage message = CEditSession::Code(63);
    // The result is 0 although the copy was made; the copied list in the context is what tells
    // success.
    EXPECT_EQ(m_paragraph->HandleRangeCommand(message, &m_start, &m_end, MODE_TEXT, context), 0);
    ASSERT_NE(context.copy, nullptr);
    EXPECT_EQ(Write(*context.copy), copy.copied);
    EXPECT_EQ(Write(*m_paragraph), copy.range.body);
}

// In the first case the range starts after a and ends after the plus. It yields b, the space and
// the first two children of the math run, and those two come wrapped in a math run of their own,
// so the copy is still valid markup.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeCopy,
                         ::testing::Values(CopyCase{{"ab $x+y$ cd", "PARA:1,WORD:1", "PARA:3,MATH:2"}, "b $x+$"},
                                           // A single letter is copied too.
                                           CopyCase{{"abc", "PARA:1,WORD:1", "PARA:1,WORD:2"}, "b"},
                                           CopyCase{{"$x+y$", "PARA:1,MATH:1", "PARA:1,MATH:2"}, "$+$"}));

// A range replaced by a word "q" (ReplaceRange) or by a pasted list (InsertListAt): what is written and where the
// two ends stand afterwards.
struct RangeEditCase {
    RangeCase range;
    const char* pasted; // null: replaced by the word
    const char* written;
    const char* newStart;
    const char* newEnd;
};

using RangeEdit = RangeFixture<RangeEditCase>;

TEST_P(RangeEdit, TheMaterialTakesTheRangesPlaceAndJoinsItsNeighbours) {
    const RangeEditCase& edit = GetParam();
    ReadRange(edit.range);
    if (edit.pasted) {
        auto list = MakeList(PASTELIST);
        list->AdoptContent(Read(edit.pasted), nullptr);
        // Returns 1 on success and 2 when the material is refused. On success the list pointer is
        // emptied.
        EXPECT_EQ(m_paragraph->InsertListAt(&m_start, &m_end, 0, list, nullptr), 1);
        EXPECT_EQ(list, nullptr);
    } else {
        std::unique_ptr<CDocObject> word;
        // Takes the bare word out of the list it was read into, so that a single object replaces
        // the range and not a list.
        Read("q")->DeleteChild(1, false, &word);
        ASSERT_TRUE(m_paragraph->ReplaceRange(&m_start, &m_end, word, nullptr));
    }
    EXPECT_EQ(Write(*m_paragraph), edit.written);
    // Both calls move the caller's paths, but differently. After ReplaceRange the two ends meet
    // behind the new word: "aqd" gives PARA:1,WORD:2 twice. After InsertListAt they enclose the
    // material: "axy zd" gives after a and after z.
    EXPECT_EQ(m_start.ToText().GetString(), std::string(edit.newStart));
    EXPECT_EQ(m_end.ToText().GetString(), std::string(edit.newEnd));
    EXPECT_EQ(RoundTrip(edit.written), edit.written);
}

// In the second case b, the space and c go, and a, q and d join into one word although they came
// from two. In the third, replacing the plus makes x, q and y one word, so the ends move a level
// deeper, into that word. In the last, q meets a space and joins nothing, so the ends stay at
// paragraph level.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeEdit,
    ::testing::Values(
        RangeEditCase{{"abcd", "PARA:1,WORD:1", "PARA:1,WORD:3"}, nullptr, "aqd", "PARA:1,WORD:2", "PARA:1,WORD:2"},
        RangeEditCase{{"ab cd", "PARA:1,WORD:1", "PARA:3,WORD:1"}, nullptr, "aqd", "PARA:1,WORD:2", "PARA:1,WORD:2"},
        RangeEditCase{{"a $x+y$ b", "PARA:3,MATH:1", "PARA:3,MATH:2"},
                      nullptr,
                      "a $xqy$ b",
                      "PARA:3,MATH:1,WORD:2",
                      "PARA:3,MATH:1,WORD:2"},
        RangeEditCase{{"a $x+y$ b", "PARA:0", "PARA:3"}, nullptr, "q b", "PARA:1", "PARA:1"}));

// Pasted material joins its neighbours, whether inserted as a list or replacing the range with conversion; text
// pasted into math goes into a text run there, math into text into a math run.
const RangeEditCase kPasteCases[] = {
    RangeEditCase{{"abcd", "PARA:1,WORD:1", "PARA:1,WORD:3"}, "xy z", "axy zd", "PARA:1,WORD:1", "PARA:3,WORD:1"},
    RangeEditCase{
        {"a $x+y$", "PARA:3,MATH:1", "PARA:3,MATH:2"}, "b", "a $xby$", "PARA:3,MATH:1,WORD:1", "PARA:3,MATH:1,WORD:2"},
    RangeEditCase{{"a b", "PARA:1", "PARA:2"}, "$x$", "a$x$b", "PARA:1", "PARA:2"}};

// These cases carry pasted markup, so they take the InsertListAt branch of the same test body.
INSTANTIATE_TEST_SUITE_P(Pastes, RangeEdit, ::testing::ValuesIn(kPasteCases));

// A range replaced with conversion (ReplaceInRange): the material joins its neighbours like a paste, and the
// record's out paths, built from the level the replacement happened at up to the paragraph, stand around it.
using RangeReplacement = RangeFixture<RangeEditCase>;

TEST_P(RangeReplacement, TheMaterialReplacesTheRangeAndThePathsStandAroundIt) {
    const RangeEditCase& edit = GetParam();
    ReadRange(edit.range);
    // The record carries the material in and the two paths out, so here the result is read from it
    // and not from the range ends passed in.
    PasteRecord paste;
    paste.material = MakeList(PASTELIST);
    paste.material->AdoptContent(Read(edit.pasted), nullptr);
    ASSERT_TRUE(m_paragraph->ReplaceInRange(&m_start, &m_end, paste, nullptr));
    EXPECT_EQ(paste.material, nullptr);
    EXPECT_EQ(Write(*m_paragraph), edit.written);
    ASSERT_NE(paste.start, nullptr);
    ASSERT_NE(paste.end, nullptr);
    EXPECT_EQ(paste.start->ToText().GetString(), std::string(edit.newStart));
    EXPECT_EQ(paste.end->ToText().GetString(), std::string(edit.newEnd));
    EXPECT_EQ(RoundTrip(edit.written), edit.written);
}

// The table is shared with InsertListAt on purpose of comparison: both ways of pasting must give
// the same text and the same surrounding positions.
INSTANTIATE_TEST_SUITE_P(Pastes, RangeReplacement, ::testing::ValuesIn(kPasteCases));

TEST_F(DisplayRefusal, ADisplayReplacingARangeOfANumeratorIsRefused) {
    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    numerator->AdoptContent(Read("a+b", MATH_TEXT_STYLE), nullptr);
    CPositionPath start(numerator.get(), 1);
    CPositionPath end(numerator.get(), 2);
    PasteRecord paste;
    paste.material = MakeList(PASTELIST);
    Append(*paste.material, std::make_unique<CTestLeaf>(DISPLAY));
    // The paragraph passed last leads to the message service. The range is the plus sign, and it
    // must still be there after the refusal, so nothing may be deleted before the material has
    // been checked.
    EXPECT_FALSE(numerator->ReplaceInRange(&start, &end, paste, &m_paragraph));
    EXPECT_NE(paste.material, nullptr) << "the caller keeps what was refused";
    EXPECT_EQ(Write(*numerator), "a+b");
    m_messages.ProcessPendingUpdates(2);
    EXPECT_EQ(m_presenter.m_shown.size(), 1u);
}

TEST_F(ListInsertion, PastingNestedTaggedRunsIntoATaggedRunUnwrapsThem) {
    std::unique_ptr<CObjectList> paragraph = Read("\\QTR{em}{abcd}");
    CDocObject* run = paragraph->GetChildAt(1);
    // Both new runs take their tag from the run they will be pasted into, so every level of
    // nesting is redundant once there.
    auto inner = CObjectList::CreateRun(TAGDRUN, MODE_TEXT, nullptr, run->GetTag());
    inner->AdoptContent(Read("xy"), nullptr);
    auto outer = CObjectList::CreateRun(TAGDRUN, MODE_TEXT, nullptr, run->GetTag());
    Append(*outer, std::move(inner));
    auto list = MakeList(PASTELIST);
    Append(*list, std::move(outer));
    // The paths need a list to be built on; index 0 is a placeholder that FromText replaces with
    // the full path.
    CPositionPath start(paragraph.get(), 0);
    ASSERT_TRUE(start.FromText("PARA:1,TAGDRUN:1,WORD:1", paragraph.get()));
    CPositionPath end(paragraph.get(), 0);
    ASSERT_TRUE(end.FromText("PARA:1,TAGDRUN:1,WORD:3", paragraph.get()));
    EXPECT_EQ(paragraph->InsertListAt(&start, &end, 0, list, nullptr), 1);
    // The range takes out bc, and xy loses both of its wrappers, so it joins a and d in one word
    // of the existing run.
    EXPECT_EQ(Write(*paragraph), "\\QTR{em}{axyd}");
}

TEST_F(DisplayRefusal, PastingADisplayIntoANumeratorIsRefused) {
    auto numerator = MakeList(NUM, MATH_TEXT_STYLE);
    numerator->AdoptContent(Read("a+b", MATH_TEXT_STYLE), nullptr);
    CPositionPath start(numerator.get(), 1);
    CPositionPath end(numerator.get(), 2);
    auto list = MakeList(PASTELIST);
    Append(*list, std::make_unique<CTestLeaf>(DISPLAY));
    // The same refusal as with ReplaceInRange, but told by the value 2 in place of false. The list
    // stays with the caller.
    EXPECT_EQ(numerator->InsertListAt(&start, &end, 0, list, &m_paragraph), 2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Write(*numerator), "a+b");
    m_messages.ProcessPendingUpdates(2);
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
}

TEST_F(ListInsertion, NormalisingJoinsNeighbouringRunsOfOneKindAndTag) {
    std::unique_ptr<CObjectList> paragraph = Read("\\QTR{em}{a}\\QTR{em}{b}\\QTR{section*}{c}");
    // Shows that reading leaves equal neighbouring runs apart, so there is something for the
    // normalising call to join.
    ASSERT_EQ(paragraph->GetChildCount(), 3);
    paragraph->NormalizeRuns(nullptr, 0);
    // Runs a and b share kind and tag and become one. The third run has another tag and stays,
    // which leaves two children.
    EXPECT_EQ(paragraph->GetChildCount(), 2);
    EXPECT_EQ(Write(*paragraph), "\\QTR{em}{ab}\\QTR{section*}{c}");
}

TEST_F(ListInsertion, RemovingTextRunsDeletesThemWithTheirContent) {
    std::unique_ptr<CObjectList> paragraph = Read("$x\\text{ab}+\\text{c}$ d");
    paragraph->RemoveTextRuns(0);
    // The call is made on the paragraph but works inside its math run, where both text runs
    // disappear with their letters. The d stays because it is plain paragraph text and not in a
    // text run.
    EXPECT_EQ(Write(*paragraph), "$x+$ d");
}

// An object that forces a line break before it.
class CForcedBreak : public CTestLeaf {
public:
    // In TeX a penalty of -10000 forces a break, which is how this leaf compels a new line.
    int GetPenaltyBefore(const CLineBreakChars*) override { return -10000; }
};

TEST_F(ListInsertion, DeletingAForcedBreakThatLeavesNoCaretPositionAsksForTheLineStarts) {
    std::unique_ptr<CObjectList> paragraph = Read("$x$");
    auto* run = static_cast<CObjectList*>(paragraph->GetChildAt(1));
    std::unique_ptr<CDocObject> forced = std::make_unique<CForcedBreak>();
    run->InsertChild(forced, 1, nullptr);
    // The caret stands right behind the forced break, which is the run's first child, so deleting
    // left removes it and leaves the caret at the front of the run.
    CPositionPath caret(run, 1);
    CEditContext context;
    CCommandMessage message = CEditSession::Code(CMD_DELETE_LEFT);
    // The command goes straight to the run, so its own result can be seen: besides having handled
    // the key, it reports what has to be done about the caret and the line starts outside it.
    EXPECT_EQ(run->HandleCommand(message, 3, &caret, MODE_TEXT, context),
              EDIT_HANDLED | EDIT_CARET_BEFORE | EDIT_SHIFT_LINES);
    EXPECT_EQ(Write(*paragraph), "$x$");
}

TEST_F(ListInsertion, ARangeCommandOverOneChildGoesToThatChild) {
    std::unique_ptr<CObjectList> paragraph = Read("a+b");
    // From index 1 to index 2 the range covers one child, the plus sign.
    CPositionPath start(paragraph.get(), 1);
    CPositionPath end(paragraph.get(), 2);
    CCommandMessage decorate = CEditSession::Code(CMD_DECORATE);
    decorate.SetPair(0, CValuePair(0, 0));
    // The character sent is an equals sign, and that is what replaces the plus in the result.
    const char16_t minus = u'=';
    decorate.SetWideString(1, &minus, 1);
    decorate.SetUnsigned(2, 1);
    CEditContext context;
    EXPECT_EQ(paragraph->HandleRangeCommand(decorate, &start, &end, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(Write(*paragraph), "a=b");
    CPositionPath wide(paragraph.get(), 3);
    // From 1 to 3 the range covers the second and third children, so no single child can take the
    // command and it comes back as 0.
    EXPECT_EQ(paragraph->HandleRangeCommand(decorate, &start, &wide, MODE_TEXT, context), 0)
        << "a range over more than one child is no single item";
}

// A paragraph that records how its line starts are told to move.
class CRecordingParagraph : public CTestTexParagraph {
public:
    struct Shift {
        int index;
        int delta;
        // Lets whole vectors of shifts be compared in one expectation, order included.
        bool operator==(const Shift& other) const { return index == other.index && delta == other.delta; }
    };

    void ShiftLineStarts(CDocObject* list, int index, int delta, bool, bool) override {
        // Shifts reported for lists inside the paragraph are left out, so the tests see just the
        // changes in the paragraph's own child numbers.
        if (list->GetKind() == PARA)
            m_shifts.push_back({index, delta});
    }

    std::vector<Shift> m_shifts;
};

TEST_F(ListInsertion, TheLineStartsFollowWhatIsRemovedJoinedAndInserted) {
    CRecordingParagraph paragraph;
    CEditSession session(Read("ab cd"), "PARA:2");
    session.Context().paragraph = &paragraph;
    CCommandMessage remove = CEditSession::Code(CMD_DELETE_LEFT);
    session.Send(remove);
    // The space goes, then the word after it joins the one before.
    EXPECT_EQ(paragraph.m_shifts, (std::vector<CRecordingParagraph::Shift>{{2, -1}, {2, -1}}));
    // Drops the two removals so that the next comparison sees the insertion alone.
    paragraph.m_shifts.clear();
    // The joined word is now the only child, so PARA:1 is its end. The space inserted there
    // becomes child 2, hence the single shift of +1 at index 2.
    session.SetCaret("PARA:1");
    CCommandMessage space = CEditSession::Selector(10);
    session.Send(space);
    EXPECT_EQ(Write(session.Root()), "abcd ");
    EXPECT_EQ(paragraph.m_shifts, (std::vector<CRecordingParagraph::Shift>{{2, 1}}));
}

class ListLayoutTest : public LayoutFixture {};

TEST_F(ListLayoutTest, AnEmptySubListIsAStrutDrawnAsItsFrameWithTheCaretInItsMiddle) {
    CObjectList numerator(NUM, MATH_TEXT_STYLE);
    numerator.Measure(0, m_state, MATH_TEXT_STYLE, nullptr, nullptr, nullptr);
    // The strut of the numerator's script-size font.
    CBox strut;
    m_device.GetStrutBox(strut, KEY, CTestOutputDevice::MakeFont(1, 7), 0);
    EXPECT_EQ(numerator.GetCachedBox(KEY), strut);
    ASSERT_NE(numerator.GetSpacing().GetFirst(), nullptr);
    EXPECT_EQ(numerator.GetSpacing().GetFirst()->natural.GetValue(), 0);

    // The drawing position is moved along by the call: it starts at x 700 and must end one strut
    // width further, as if the empty list were ordinary content.
    DevicePoint position{700, 40};
    int32_t skip = 0;
    int32_t remaining = 5000;
    numerator.Draw(m_state, position, nullptr, skip, remaining);
    ASSERT_EQ(m_device.m_draws.size(), 1u);
    EXPECT_EQ(m_device.m_draws[0].kind, CDrawCall::FRAME_BOX);
    EXPECT_EQ(m_device.m_draws[0].position, (DevicePoint{700, 40})) << "the marker stands on the list's baseline";
    EXPECT_EQ(m_device.m_draws[0].box, strut);
    EXPECT_EQ(position.x, 700 + strut.width);

    EXPECT_EQ(numerator.GetCaretX(nullptr, 700, 1, m_state, MATH_TEXT_STYLE, 0), 700 + strut.width / 2);
    int32_t x = 10;
    int32_t rightX = 0;
    CBox box;
    // An empty list has the single position 0, so any hit leads there, and the x reported is half
    // the strut's width, in line with GetCaretX above.
    std::unique_ptr<CPositionPath> hit = numerator.HitTest(x, nullptr, m_state, 0, 0, rightX, &box);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetIndex(), 0);
    EXPECT_EQ(rightX, strut.width / 2);
    EXPECT_EQ(box, strut);
}

TEST_F(ListLayoutTest, AnEmptyParagraphTakesTheLineBox) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("");
    CLineSpacingState line;
    // With no content to measure, the paragraph takes this box as it is. The third number is the
    // width, so the result is a line with height but no width.
    line.lineBox = CBox{800, 200, 0};
    paragraph->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
    EXPECT_EQ(paragraph->GetInnerBox(KEY), (CBox{800, 200, 0}));
    EXPECT_TRUE(line.changed);
}

TEST_F(ListLayoutTest, MeasuringARunTwiceHandsTheSameGlueToItsLine) {
    std::unique_ptr<CObjectList> paragraph = Read("aaa $x+y$ aaa");
    CDocObject* run = paragraph->GetChild(3);
    ASSERT_EQ(run->GetKind(), MATH);
    CLineSpacingState first;
    run->Measure(0, m_state, paragraph->GetChildStyle(MODE_TEXT), nullptr, &first, nullptr);
    const CBox box = run->GetInnerBox(KEY);
    EXPECT_GT(box.width, 0);
    EXPECT_EQ(run->GetCachedWidth(KEY), box.width);
    // A fresh line state, so the glue it ends up with can come from nowhere but the second call.
    // If a run that is already measured skipped this step, its spacing would vanish on every later
    // layout.
    CLineSpacingState second;
    run->Measure(0, m_state, paragraph->GetChildStyle(MODE_TEXT), nullptr, &second, nullptr);
    EXPECT_EQ(run->GetInnerBox(KEY), box);
    EXPECT_EQ(second.leadingGlue.stretch.GetValue(), first.leadingGlue.stretch.GetValue());
    EXPECT_EQ(second.trailingGlue.natural.GetValue(), first.trailingGlue.natural.GetValue());
    // Valid the second time: its width goes to the line's running width.
    EXPECT_FALSE(second.changed);
    EXPECT_EQ(second.widthBefore, box.width);
}

TEST_F(ListLayoutTest, AMathRunsWidthStopsGrowingPastTwoToTheThirty) {
    CObjectList run(MATH, MATH_TEXT_STYLE);
    for (int i = 0; i < 6; ++i) {
        std::unique_ptr<CDocObject> leaf = std::make_unique<CTestLeaf>(WORD, MATH_TEXT_STYLE);
        // Each leaf's width is put in its record by hand, so the run's width can be tested without
        // measuring.
        leaf->GetOrCreateBox(KEY)->SetBox(CBox{0, 0, 1 << 29}, 1);
        ASSERT_TRUE(run.InsertChild(leaf, i + 1, nullptr));
    }
    // Six leaves of 2^29 make 3221225472, more than a signed 32-bit number can hold. The limit of
    // 2^30 is reached with the second leaf, and the other four add nothing.
    EXPECT_EQ(run.GetCachedWidth(KEY), 1 << 30);
}

TEST_F(ListLayoutTest, ADisplayedListSpacesItsFirstAtomAsAfterAnOrdinary) {
    // Builds the same formula, a binary plus followed by x, in a list of the given kind and
    // returns the width recorded for the plus, which includes its spacing.
    auto measure = [&](int32_t kind) {
        CObjectList list(kind, MATH_TEXT_STYLE);
        std::unique_ptr<CDocObject> plus = std::make_unique<CSpecChar>(u'+', ATOM_BIN, MATH_TEXT_STYLE);
        list.InsertChild(plus, 1, nullptr);
        list.AppendContentOf(*Read("x"), nullptr, false);
        list.Measure(0, m_state, MATH_TEXT_STYLE, nullptr, nullptr, nullptr);
        return list.GetChild(1)->GetCachedWidth(KEY);
    };
    // In TeX a binary operator with nothing before it counts as an ordinary atom and gets no
    // space, as in the numerator. The displayed list acts as if an ordinary atom came first, so
    // the plus stays binary and is wider.
    EXPECT_GT(measure(DISPLAYED), measure(NUM));
}

TEST_F(ListLayoutTest, HitTestsAndCaretXAgreeWithTheDrawnPositions) {
    std::unique_ptr<CObjectList> paragraph = Paragraph("aaa $x+y$ aaa aaa $z$ aaa aaa aaa");
    // Four words' width is far less than the text needs, so it breaks into several lines and the
    // checks also cover lines that do not start at the paragraph's beginning.
    CTestLineLayout layout(*paragraph, m_state, 4 * WordWidth(3));
    ASSERT_GE(layout.LayoutAll(), 2);
    // Drawing starts away from zero, so mixing up device positions with offsets from the line's
    // start would show.
    constexpr int32_t X0 = 1000;
    for (int n = 0; n < layout.GetLineCount(); ++n) {
        m_device.m_draws.clear();
        const int32_t endX = layout.DrawLine(n, DevicePoint{X0, 0});
        EXPECT_EQ(endX - X0, layout.GetBox(n).width) << n;
        // The leaves of the line in drawing order, each with the path before it.
        struct Leaf {
            CDocObject* object;
            std::unique_ptr<CPositionPath> before;
        };
        std::vector<Leaf> leaves;
        // A line's start is the position before its first child, so the child number is one more.
        // If the next line starts at index 4, this line ends with child 4; the last line runs to
        // the end of the paragraph.
        const int first = layout.GetStart(n).GetIndex() + 1;
        const int last = n + 1 < layout.GetLineCount() ? layout.GetStart(n + 1).GetIndex() : paragraph->GetChildCount();
        for (int i = first; i <= last; ++i) {
            CDocObject* child = paragraph->GetChild(i);
            if (!child->IsList()) {
                leaves.push_back({child, std::make_unique<CPositionPath>(paragraph.get(), i - 1)});
                continue;
            }
            for (int j = 1; j <= child->GetChildCount(); ++j) {
                // Inside a run the path first names the run itself, then the position in it: the
                // second leaf of a run that is child 3 has index 3, then 1. A plain child i needs
                // just i - 1.
                auto path = std::make_unique<CPositionPath>(paragraph.get(), i);
                path->SetDeeper(std::make_unique<CPositionPath>(child, j - 1));
                leaves.push_back({child->GetChild(j), std::move(path)});
            }
        }
        // With invisible characters hidden, spaces draw nothing: the draws are the words' and characters'.
        std::erase_if(leaves, [](const Leaf& leaf) { return leaf.object->GetKind() == SPACE; });
        // Draws and leaves are matched by number below, so the two must be equally many before the
        // loop may start.
        ASSERT_EQ(m_device.m_draws.size(), leaves.size()) << n;
        for (size_t k = 0; k < leaves.size(); ++k) {
            const CCachedBox* record = leaves[k].object->FindBox(KEY);
            // A special character is drawn at an offset inside its own space. Taking that offset
            // away gives the left edge, which is where the caret belongs.
            const int32_t shift = leaves[k].object->GetKind() == SPECCHAR ? record->GetExtra1() : 0;
            const int32_t drawn = m_device.m_draws[k].position.x - shift - X0;
            const int32_t caret = paragraph->GetPositionOffset(m_state, &layout.GetStart(n), leaves[k].before.get()).x;
            EXPECT_EQ(caret, drawn) << n << " " << k;
            if (leaves[k].object->GetKind() != WORD)
                continue;
            // Just inside a word's start the hit answers the position before it; near its end the one after it.
            int32_t x = drawn + 1;
            int32_t rightX = 0;
            std::unique_ptr<CPositionPath> hit =
                paragraph->HitTest(x, &layout.GetStart(n), m_state, 0, 0, rightX, nullptr);
            ASSERT_NE(hit, nullptr);
            // Offsets are compared, not paths, because one place can be written in several ways,
            // such as the end of a word and the position after it.
            EXPECT_EQ(paragraph->GetPositionOffset(m_state, &layout.GetStart(n), hit.get()).x, drawn) << n << " " << k;
            const int32_t width = leaves[k].object->GetCachedWidth(KEY);
            // One unit inside the right edge: for a word drawn at 0 with width 30, x = 29 must
            // answer 30, while x = 1 above answered 0.
            x = drawn + width - 1;
            rightX = 0;
            hit = paragraph->HitTest(x, &layout.GetStart(n), m_state, 0, 0, rightX, nullptr);
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(paragraph->GetPositionOffset(m_state, &layout.GetStart(n), hit.get()).x, drawn + width)
                << n << " " << k;
        }
    }
}

} // namespace
