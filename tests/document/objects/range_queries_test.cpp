/*
 * Checks the range queries of a paragraph: which content a range covers, where a path lies against
 * the two ends, and how an end inside a structure is moved out into plain text. The fixture reads
 * the bodies from markup, and At builds CPositionPath objects from texts such as PARA:1,MATH:2
 * against that same tree. A bare index n stands behind child n, while a further level goes into
 * child n.
 */
#include "markup_fixture.h"
#include "test_objects.h"

#include "document/objects/position_path.h"
#include "document/objects/tag_handle.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class RangeQueries : public MarkupFixture {
protected:
    static std::unique_ptr<CPositionPath> At(CObjectList& root, const char* text) {
        // Empty text gives null, the form in which a missing end is passed; Text shows such a path
        // as a dash.
        if (!*text)
            return nullptr;
        auto path = std::make_unique<CPositionPath>(&root, 0);
        // A text that does not fit the tree is reported here, but the path is still returned and
        // the test runs on.
        EXPECT_TRUE(path->FromText(text, &root)) << text;
        return path;
    }
    static std::string Text(const CPositionPath* path) { return path ? path->ToText().GetString() : "-"; }
};

struct ContentCase {
    const char* body;
    const char* start;
    const char* end;
    int flags;
};

class RangeContent : public RangeQueries, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(RangeContent, FlagsOfTheRange) {
    const ContentCase& c = GetParam();
    std::unique_ptr<CObjectList> paragraph = Read(c.body);
    std::unique_ptr<CPositionPath> start = At(*paragraph, c.start);
    std::unique_ptr<CPositionPath> end = At(*paragraph, c.end);
    EXPECT_EQ(paragraph->GetRangeContentFlags(start.get(), end.get(), nullptr), c.flags);
}

// The body a $x$ b reads as word, space, math run, space, word, so PARA:2 to PARA:3 covers just
// the math run. In the last two cases both ends lie inside one run, and its flag is expected
// although the range never leaves it.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeContent,
                         ::testing::Values(ContentCase{"ab cd", "PARA:0", "PARA:3", 0},
                                           ContentCase{"a $x$ b", "PARA:2", "PARA:3", CONTENT_MATH},
                                           ContentCase{"$x+y$", "PARA:1,MATH:1", "PARA:1,MATH:2", CONTENT_MATH},
                                           ContentCase{"\\QTR{em}{ab cd}", "PARA:1,TAGDRUN:1", "PARA:1,TAGDRUN:2",
                                                       CONTENT_TAGGED}));

TEST_F(RangeQueries, ATaggedRangeDeliversItsTag) {
    std::unique_ptr<CObjectList> paragraph = Read("\\QTR{em}{ab cd}");
    std::unique_ptr<CPositionPath> start = At(*paragraph, "PARA:1,TAGDRUN:1");
    std::unique_ptr<CPositionPath> end = At(*paragraph, "PARA:1,TAGDRUN:2");
    // Filled through the third argument and not freed here. The checks before its use are ASSERTs
    // because the pointer is read afterwards.
    CTagHandle* tag = nullptr;
    ASSERT_TRUE(paragraph->GetRangeContentFlags(start.get(), end.get(), &tag) & CONTENT_TAGGED);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(*tag == CTagHandle("em", &m_styles));
}

TEST_F(RangeQueries, ClassifyRangeComparesThePathWithBothEnds) {
    std::unique_ptr<CObjectList> paragraph = Read("ab cd ef");
    std::unique_ptr<CPositionPath> start = At(*paragraph, "PARA:1");
    std::unique_ptr<CPositionPath> end = At(*paragraph, "PARA:3");
    // Words are children 1, 3 and 5, spaces 2 and 4. PARA:3,WORD:1 stands behind the first letter
    // of child 3 and so comes before the end PARA:3, which lies behind that whole word.
    // RANGE_INSIDE goes with paths strictly between the ends.
    const struct {
        const char* path;
        int flags;
    } cases[] = {
        {"PARA:0", RANGE_BEFORE_START | RANGE_BEFORE_END},
        {"PARA:1", RANGE_AT_START | RANGE_BEFORE_END},
        {"PARA:2", RANGE_AFTER_START | RANGE_BEFORE_END | RANGE_INSIDE},
        {"PARA:3,WORD:1", RANGE_AFTER_START | RANGE_BEFORE_END | RANGE_INSIDE},
        {"PARA:3", RANGE_AFTER_START | RANGE_AT_END},
        {"PARA:4", RANGE_AFTER_START | RANGE_AFTER_END},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CPositionPath> path = At(*paragraph, c.path);
        EXPECT_EQ(paragraph->ClassifyRange(path.get(), start.get(), end.get()), c.flags) << c.path;
    }
    std::unique_ptr<CPositionPath> path = At(*paragraph, "PARA:0");
    EXPECT_EQ(paragraph->ClassifyRange(path.get(), nullptr, end.get()),
              RANGE_AFTER_START | RANGE_BEFORE_END | RANGE_INSIDE)
        << "a missing start lies before everything";
}

TEST_F(RangeQueries, NormalizingMovesAnEndOutOfAStructureIntoPlainText) {
    std::unique_ptr<CObjectList> paragraph = Read("a b");
    // The body gives three children, so the fraction becomes child 4 and the last word child 5.
    auto numerator = MakeList(NUM, MODE_MATH);
    Append(*numerator, std::make_unique<CTestLeaf>(WORD, MODE_MATH));
    Append(*paragraph, std::make_unique<CTestStructure>(FRACTION, std::move(numerator), MakeList(DENOM, MODE_MATH)));
    Append(*paragraph, std::make_unique<CTestLeaf>(WORD, MODE_TEXT));
    std::unique_ptr<CPositionPath> start = At(*paragraph, "PARA:4,FRACTION:1,NUM:0");
    std::unique_ptr<CPositionPath> end = At(*paragraph, "PARA:5");
    EXPECT_FALSE(paragraph->IsPlainTextPath(start.get()));
    EXPECT_TRUE(paragraph->IsPlainTextPath(end.get()));
    // The start leaves the numerator for PARA:4, behind the fraction, so the range shrinks to the
    // last word. The end is already in plain text and stays.
    EXPECT_TRUE(paragraph->NormalizeRange(start, end, 0));
    EXPECT_EQ(Text(start.get()), "PARA:4");
    EXPECT_EQ(Text(end.get()), "PARA:5");
}

} // namespace
