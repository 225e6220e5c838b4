/*
 * Builds small trees of lists and leaves, without measuring them, and checks edge queries,
 * deletion and the search for a temporary item. A path's index is a position among the children,
 * where index i lies just after child i. The direction argument is 1 for the child before that
 * position and 2 for the one after it.
 */
#include "test_objects.h"

#include "document/objects/object_list.h"
#include "document/objects/position_path.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ListQueries, AnEmptyListAnswersTheMathQuestionByItsOwnStyle) {
    // An empty list has no child to ask on either side, so a null path is enough.
    EXPECT_TRUE(MakeList(NUM, MODE_MATH)->IsMathAtEdge(nullptr, 1, 0));
    EXPECT_FALSE(MakeList(LIST, MODE_TEXT)->IsMathAtEdge(nullptr, 2, 0));
    EXPECT_FALSE(MakeList(LIST, MODE_TEXT)->IsSeparatorAtEdge(nullptr, 1));
    EXPECT_EQ(MakeList(LIST, MODE_TEXT)->GetBracketAtEdge(nullptr, 1), 0);
}

TEST(ListQueries, EdgeQueriesAskTheChildBeforeOrAfterThePosition) {
    auto list = MakeList(LIST);
    Append(*list, std::make_unique<CTestLeaf>(WORD, MODE_TEXT));
    Append(*list, MakeList(NUM, MODE_MATH));
    CPositionPath between(list.get(), 1);
    // Leaves answer true in the base; the empty numerator answers by its math style; the text list by its own.
    EXPECT_TRUE(list->IsMathAtEdge(&between, 1, 0));
    EXPECT_TRUE(list->IsMathAtEdge(&between, 2, 0));
    CPositionPath end(list.get(), 2);
    EXPECT_FALSE(list->IsMathAtEdge(&end, 2, 0)) << "nothing after the end: the list's own text style";
}

TEST(ListQueries, DeletingBackwardAfterANestedListDeletesItsLastChildThenTheEmptyList) {
    auto paragraph = MakeList(PARA);
    Append(*paragraph, std::make_unique<CTestLeaf>());
    // The paragraph owns the nested list and this pointer only borrows it, so it must not be used
    // once the list is deleted.
    CObjectList* nested = Append(*paragraph, MakeList(LIST));
    Append(*nested, std::make_unique<CTestLeaf>());
    Append(*nested, std::make_unique<CTestLeaf>());
    // Index 2 lies after the nested list. Three deletions take its count from 2 to 1 to 0 and then
    // remove the list itself, which moves the caret to 1.
    CPositionPath caret(paragraph.get(), 2);
    EXPECT_TRUE(paragraph->DeleteAdjacent(&caret, 1));
    EXPECT_EQ(nested->GetChildCount(), 1);
    EXPECT_EQ(paragraph->GetChildCount(), 2);
    EXPECT_TRUE(paragraph->DeleteAdjacent(&caret, 1));
    EXPECT_EQ(nested->GetChildCount(), 0);
    EXPECT_TRUE(paragraph->DeleteAdjacent(&caret, 1));
    EXPECT_EQ(paragraph->GetChildCount(), 1) << "the emptied list went";
    EXPECT_EQ(caret.GetIndex(), 1);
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
    // The item is removed, yet the path still tells where it stood: child 2 of the run, which is
    // child 2 of the paragraph.
    std::unique_ptr<CPositionPath> found = paragraph->FindTempItem(0, true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ToText(), "PARA:2,MATH:2");
    EXPECT_EQ(run->GetChildCount(), 1);
    EXPECT_EQ(paragraph->FindTempItem(0, false), nullptr);
}

} // namespace
