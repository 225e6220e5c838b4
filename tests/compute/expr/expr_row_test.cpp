#include "expr_test_items.h"

#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "support/expr_tree_dump.h"

#include <gtest/gtest.h>

TEST(ExprRowTest, AnEmptyRowHasNoChildAndWritesNothing) {
    CExprRow row(ROW_INPUT);
    EXPECT_EQ(row.ChildCount(), 0u);
    EXPECT_EQ(row.Child(1), nullptr);
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_FALSE(row.StartsWithNumber());
    EXPECT_EQ(row.CountLeaves(), 0u);
    CConversionContext context(nullptr);
    for (const int syntax : {SYNTAX_MAPLE, SYNTAX_MUPAD}) {
        CByteBuffer out;
        row.Write(out, context, CExprWriter::ForEngine(syntax));
        EXPECT_EQ(out.GetLength(), 0u) << syntax;
    }
    // In the editor's form only an input row says that the answer was empty.
    CExprRow inner(ROW_CELL);
    CByteBuffer out;
    inner.Write(out, context, CExprWriter::Editor());
    EXPECT_EQ(out.GetLength(), 0u);
}

TEST(ExprRowTest, InsertingPlacesTheNodeByPosition) {
    struct Case {
        const char16_t* start;
        unsigned position;
        const char* dump;
    };
    const Case cases[] = {
        {u"", 0, "(row 40 (sym 122))"},
        {u"", 5, "(row 40 (sym 122))"},
        {u"ab", 7, "(row 40 (sym 97) (sym 98) (sym 122))"},
        {u"ab", 3, "(row 40 (sym 97) (sym 98) (sym 122))"},
        {u"ab", 1, "(row 40 (sym 122) (sym 97) (sym 98))"},
        {u"ab", 2, "(row 40 (sym 97) (sym 122) (sym 98))"},
        // At position 0 of a row with children the node is destroyed.
        {u"ab", 0, "(row 40 (sym 97) (sym 98))"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CExprRow> row = SymbolRow(c.start);
        row->InsertChild(Sym('z'), c.position, nullptr);
        EXPECT_EQ(DumpExprTree(row.get()), c.dump) << c.position;
    }
    CExprRow row(ROW_INPUT);
    row.InsertChild(nullptr, 1, nullptr);
    EXPECT_TRUE(row.IsEmpty());
}

TEST(ExprRowTest, RemovingDetachesOrDestroysOneChild) {
    std::unique_ptr<CExprRow> row = SymbolRow(u"x");
    std::unique_ptr<CExprNode> detached;
    ASSERT_TRUE(row->RemoveChild(1, &detached));
    EXPECT_TRUE(row->IsEmpty());
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(DumpExprTree(detached.get()), "(sym 120)");

    row = SymbolRow(u"ab");
    EXPECT_FALSE(row->RemoveChild(3));
    EXPECT_FALSE(row->RemoveChild(0));
    EXPECT_TRUE(row->RemoveChild(1));
    EXPECT_EQ(DumpExprTree(row.get()), "(row 40 (sym 98))");
}

TEST(ExprRowTest, ReplacingHandsThePreviousChildBack) {
    std::unique_ptr<CExprRow> row = SymbolRow(u"ab");
    std::unique_ptr<CExprNode> node = Sym('c');
    ASSERT_TRUE(row->ReplaceChild(node, 2));
    EXPECT_EQ(DumpExprTree(row.get()), "(row 40 (sym 97) (sym 99))");
    EXPECT_EQ(DumpExprTree(node.get()), "(sym 98)");
    EXPECT_FALSE(row->ReplaceChild(node, 3));
    EXPECT_EQ(DumpExprTree(node.get()), "(sym 98)");
    CExprRow empty(ROW_INPUT);
    EXPECT_FALSE(empty.ReplaceChild(node, 1));
}

TEST(ExprRowTest, EqualityComparesRoleAndEveryChildOfTheFirst) {
    EXPECT_TRUE(SymbolRow(u"x+y")->Equals(*SymbolRow(u"x+y")));
    EXPECT_FALSE(SymbolRow(u"x+y")->Equals(*SymbolRow(u"x+y", ROW_CELL)));
    EXPECT_FALSE(SymbolRow(u"x+y")->Equals(*SymbolRow(u"x+z")));
    // A longer row against a shorter one: the missing child makes them differ; the shorter one looks no further.
    EXPECT_FALSE(SymbolRow(u"x+y")->Equals(*SymbolRow(u"x+")));
    EXPECT_TRUE(SymbolRow(u"x+")->Equals(*SymbolRow(u"x+y")));
}

TEST(ExprRowTest, FindSearchesFromTheLastChildAndSkipsExclusions) {
    std::unique_ptr<CExprRow> row = SymbolRow(u"x+y");
    EXPECT_EQ(row->Find(nullptr, nullptr, 65535), row->Child(3));
    CExprCell excluded(Sym('y'));
    EXPECT_EQ(row->Find(nullptr, &excluded, 65535), row->Child(1));
    // The limit leaves the children behind it out.
    EXPECT_EQ(row->Find(nullptr, nullptr, 2), row->Child(1));
    // e and pi are constants, not variables.
    EXPECT_EQ(SymbolRow(u"e+\u03c0")->Find(nullptr, nullptr, 65535), nullptr);
}

TEST(ExprRowTest, CloneKeepsRoleFlagAndOrder) {
    std::unique_ptr<CExprRow> row = SymbolRow(u"a=b", ROW_ARGS);
    row->SetDefinitionFlag(true);
    std::unique_ptr<CExprNode> copy(row->Clone(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(DumpExprTree(copy.get()), "(row 43 (sym 97) (sym 61) (sym 98))");
    EXPECT_TRUE(static_cast<CExprRow&>(*copy).GetDefinitionFlag());
    EXPECT_NE(copy->Child(1), row->Child(1));
    EXPECT_TRUE(copy->Equals(*row));
}

TEST(ExprRowTest, RowQueriesLookAtTheTopLevelSymbols) {
    EXPECT_TRUE(SymbolRow(u"xy")->HasNoTopLevelOperator());
    for (const char16_t* text : {u"x+y", u"x,y", u"x-y", u"x:y", u"x<y", u"x=y", u"x>y"})
        EXPECT_FALSE(SymbolRow(text)->HasNoTopLevelOperator()) << static_cast<char>(text[1]);
    EXPECT_TRUE(SymbolRow(u"f\u2218g")->ContainsCompose());
    EXPECT_FALSE(SymbolRow(u"fg")->ContainsCompose());
    EXPECT_TRUE(SymbolRow(u"a,b")->ContainsComma());
    EXPECT_TRUE(SymbolRow(u"a,b")->HasNoFunctionApplication());
    EXPECT_EQ(SymbolRow(u"a+b")->CountLeaves(), 3u);
    EXPECT_TRUE(SymbolRow(u"a+b")->ContainsChar('+'));
    EXPECT_FALSE(SymbolRow(u"a+b")->ContainsChar('-'));
}

TEST(ExprRowTest, ALongRowIsDestroyedWithoutDeepRecursion) {
    CExprRow row(ROW_INPUT);
    for (unsigned i = 0; i < 200000; ++i)
        row.InsertChild(Sym('x'), 1, nullptr);
    EXPECT_EQ(row.CountLeaves(), 200000u);
}
