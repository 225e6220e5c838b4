/*
 * Checks positions in a document tree, held as a chain of levels that each pair an object with an
 * index, from the outermost list down. Index n in a list lies just after child n, and 0 lies
 * before the first child; most expectations rest on this. The first tests build chains by hand and
 * check order, text form, copying and queries. Next come marks that own such chains, and last
 * ranges between two paths in a paragraph. The trees own their objects and paths only point into
 * them, so a tree must outlive its paths.
 */
#include "markup_fixture.h"
#include "test_objects.h"

#include "document/objects/position_mark.h"
#include "document/objects/position_path.h"
#include "document/objects/tag_handle.h"
#include "foundation/byte_buffer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// A chain of levels {object, index} from the top.
std::unique_ptr<CPositionPath> MakePath(std::initializer_list<std::pair<CDocObject*, int32_t>> levels) {
    std::unique_ptr<CPositionPath> top;
    CPositionPath* last = nullptr;
    for (const auto& [object, index] : levels) {
        auto level = std::make_unique<CPositionPath>(object, index);
        // The first level becomes top, and each later one is hung below the last. SetDeeper
        // returns the level it took over, which lets last move down. For {{L, 2}, {m_word, 3}} the
        // result is PARA:2 owning WORD:3. Whether an object really is the child named by the index
        // above it is not checked here.
        last = last ? last->SetDeeper(std::move(level)) : (top = std::move(level)).get();
    }
    return top;
}

// A paragraph: a leaf, a word of four characters, a MATH run holding a leaf and a fraction (NUM with a TEXT run,
// DENOM empty), a TEXT run, a TEXT_INPUT_LIST, and the paragraph-end leaf.
class PositionPathTest : public ::testing::Test {
protected:
    // Children count from 1: leaf 1, word 2, MATH run 3, TEXT run 4, TEXT_INPUT_LIST 5, end leaf
    // 6. The paragraph therefore has the positions 0 to 6.
    void SetUp() override {
        m_para = MakeList(PARA);
        Append(*m_para, std::make_unique<CTestLeaf>());
        m_word = Append(*m_para, std::make_unique<CTestWord>(4));
        m_math = Append(*m_para, MakeList(MATH, MODE_MATH));
        Append(*m_math, std::make_unique<CTestLeaf>());
        auto num = MakeList(NUM, MODE_MATH);
        // The plain pointer is taken now because num is moved into the fraction below and is null
        // after that.
        m_num = num.get();
        m_textInNum = Append(*m_num, MakeListOfLeaves(TEXT, 1));
        // The numerator is part 1 of the fraction, so FRACTION:1 in a path leads into NUM.
        m_fraction = Append(*m_math, std::make_unique<CTestStructure>(FRACTION, std::move(num), MakeList(DENOM)));
        m_text = Append(*m_para, MakeListOfLeaves(TEXT, 2));
        m_field = Append(*m_para, MakeListOfLeaves(TEXT_INPUT_LIST, 1));
        Append(*m_para, std::make_unique<CTestLeaf>());
    }

    std::unique_ptr<CObjectList> m_para;
    CTestWord* m_word = nullptr;
    CObjectList* m_math = nullptr;
    CTestStructure* m_fraction = nullptr;
    CObjectList* m_num = nullptr;
    CObjectList* m_textInNum = nullptr;
    CObjectList* m_text = nullptr;
    CObjectList* m_field = nullptr;
};

} // namespace

TEST_F(PositionPathTest, CompareOrdersPositionsInsideAndAfterAChild) {
    CDocObject* L = m_para.get();
    auto at2 = MakePath({{L, 2}});
    auto inside2 = MakePath({{L, 2}, {m_word, 3}});
    auto at1 = MakePath({{L, 1}});
    auto otherRoot = MakePath({{m_math, 2}});
    // The result names the later argument: 1 for the first, 2 for the second. PARA:2 lies behind
    // the whole word, so it is later than a position inside the word, although both have index 2
    // at the top.
    EXPECT_EQ(CPositionPath::Compare(at2.get(), inside2.get()), 1);
    EXPECT_EQ(CPositionPath::Compare(inside2.get(), at2.get()), 2);
    EXPECT_EQ(CPositionPath::Compare(at1.get(), inside2.get()), 2);
    EXPECT_EQ(CPositionPath::Compare(inside2.get(), at1.get()), 1);
    // 0 means that the two cannot be ordered: they start from different objects, or one of them is
    // null.
    EXPECT_EQ(CPositionPath::Compare(at2.get(), otherRoot.get()), 0);
    EXPECT_EQ(CPositionPath::Compare(at2.get(), nullptr), 0);
    auto inside2Again = MakePath({{L, 2}, {m_word, 3}});
    // 3 stands for equality, and separate chains reach it when objects and indexes agree on both
    // levels.
    EXPECT_EQ(CPositionPath::Compare(inside2.get(), inside2Again.get()), 3);
    auto inside2Earlier = MakePath({{L, 2}, {m_word, 1}});
    EXPECT_EQ(CPositionPath::Compare(inside2Earlier.get(), inside2.get()), 2);
    // The indexes are those of inside2, 2 and then 3, but the object on the second level differs,
    // which is enough to make the paths incomparable.
    auto differentObjectBelow = MakePath({{L, 2}, {m_math, 3}});
    EXPECT_EQ(CPositionPath::Compare(differentObjectBelow.get(), inside2.get()), 0);
}

TEST_F(PositionPathTest, OrderPredicates) {
    CDocObject* L = m_para.get();
    struct Case {
        std::unique_ptr<CPositionPath> a, b;
        bool before, after, equal;
    };
    // The first differing index decides. If one chain ends while the other goes on, the shorter
    // one is later: PARA:2 is behind the word that PARA:2,WORD:1 is in. Unlike Compare, these
    // predicates still give an order when the objects differ, so callers must know that both paths
    // belong to the same tree.
    Case cases[] = {
        {MakePath({{L, 2}}), MakePath({{L, 2}}), false, false, true},
        {MakePath({{L, 1}}), MakePath({{L, 2}}), true, false, false},
        {MakePath({{L, 2}, {m_word, 1}}), MakePath({{L, 2}}), true, false, false},
        {MakePath({{L, 2}}), MakePath({{L, 2}, {m_word, 1}}), false, true, false},
        {MakePath({{L, 2}, {m_word, 3}}), MakePath({{L, 2}, {m_word, 1}}), false, true, false},
        // Objects are not compared: equal indexes are equal positions.
        {MakePath({{L, 3}, {m_math, 1}}), MakePath({{L, 3}, {m_text, 1}}), false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a->ToText() << " vs " << c.b->ToText());
        EXPECT_EQ(c.a->IsBefore(*c.b), c.before);
        EXPECT_EQ(c.a->IsAfter(*c.b), c.after);
        EXPECT_EQ(c.a->IsEqual(*c.b), c.equal);
        // Exactly one of before, after and equal holds in each row, so the remaining three
        // predicates can be derived from those columns.
        EXPECT_EQ(c.a->IsDifferent(*c.b), !c.equal);
        EXPECT_EQ(c.a->IsBeforeOrEqual(*c.b), c.before || c.equal);
        EXPECT_EQ(c.a->IsAfterOrEqual(*c.b), c.after || c.equal);
    }
}

TEST_F(PositionPathTest, TextFormRoundTrips) {
    // The position after the first character of the word, the second child of the paragraph.
    auto path = MakePath({{m_para.get(), 2}, {m_word, 1}});
    EXPECT_EQ(path->ToText(), "PARA:2,WORD:1");

    const char* texts[] = {"PARA:2,WORD:1", "PARA:0", "PARA:6", "PARA:3,MATH:1", "PARA:3,MATH:2,FRACTION:1,NUM:0",
                           "PARA:4,TEXT:1"};
    for (const char* text : texts) {
        // The path starts without an object and with index 0, so whatever ToText prints later has
        // to come from the text and the root passed in.
        CPositionPath read(nullptr, 0);
        EXPECT_TRUE(read.FromText(text, m_para.get())) << text;
        EXPECT_EQ(read.ToText(), text);
        EXPECT_EQ(read.GetObject(), m_para.get());
    }
    CPositionPath read(nullptr, 0);
    ASSERT_TRUE(read.FromText("PARA:2,WORD:1", m_para.get()));
    // Equal text would not prove that the right objects were found. Compare also checks the
    // objects, so 3 shows that reading went from the paragraph to its child 2, m_word.
    EXPECT_EQ(CPositionPath::Compare(&read, path.get()), 3);
    EXPECT_EQ(read.GetDeeper()->GetShallower(), &read);
}

TEST_F(PositionPathTest, TextFormIsCheckedAgainstTheTree) {
    // An index followed by a deeper level must name a child that can be entered. FRACTION:3 fails
    // because the fraction has only two parts, and MATH:1 leads to a leaf.
    const char* refused[] = {
        "",
        "PARA",
        "PARA:",
        "PARA:x",
        "PARA:7",                // past the count
        "PARA:-1",               // before the first position
        "PARA:99999999999",      // too large
        "PARA:9,WORD:1",         // no such child
        "PARA:2,WORD",           // a level without an index
        "PARA:2,WORD:0",         // the word's edge belongs to the paragraph
        "PARA:3,MATH:1,SPACE:0", // a leaf has no positions
        "PARA:3,MATH:2,FRACTION:3,NUM:0",
        "PARA:3,MATH:2,FRACTION:1,NUM:1,TEXT:0", // a run's edge belongs to its container
    };
    for (const char* text : refused) {
        CPositionPath read(nullptr, 0);
        EXPECT_FALSE(read.FromText(text, m_para.get())) << text;
    }
    CPositionPath read(nullptr, 0);
    // A null text or a null root is refused with false, so callers may pass either without a check
    // of their own.
    EXPECT_FALSE(read.FromText(nullptr, m_para.get()));
    EXPECT_FALSE(read.FromText("PARA:0", nullptr));
    // Index 0 is a valid position of a list, never of a run.
    EXPECT_TRUE(read.FromText("PARA:0", m_field));
    // The word PARA is not what fails here, since the same text was just accepted for a
    // TEXT_INPUT_LIST. The refusal comes from the index.
    EXPECT_FALSE(read.FromText("PARA:0", m_math));
}

TEST_F(PositionPathTest, CloneAndAssign) {
    auto path = MakePath({{m_para.get(), 3}, {m_math, 2}, {m_fraction, 1}, {m_num, 0}});
    std::unique_ptr<CPositionPath> copy = path->Clone();
    EXPECT_EQ(copy->ToText(), path->ToText());
    // The clone is detached: nothing lies above its top level, and its second level links back to
    // the new top instead of to path.
    EXPECT_EQ(copy->GetShallower(), nullptr);
    EXPECT_EQ(copy->GetDeeper()->GetShallower(), copy.get());
    // Changing the second level shows that the copy is deep; a shared level would turn the 2 in
    // path into 1 as well.
    copy->GetDeeper()->SetIndex(1);
    EXPECT_EQ(path->GetDeeper()->GetIndex(), 2);

    // Assigning reuses, truncates or grows the deeper chain.
    auto shorter = MakePath({{m_para.get(), 2}, {m_word, 1}});
    // The copy shrinks from four levels to two, grows back to four and then drops to one, so
    // chains of unequal length are met in both directions.
    copy->Assign(*shorter);
    EXPECT_EQ(copy->ToText(), "PARA:2,WORD:1");
    copy->Assign(*path);
    EXPECT_EQ(copy->ToText(), path->ToText());
    auto top = MakePath({{m_para.get(), 5}});
    copy->Assign(*top);
    EXPECT_EQ(copy->ToText(), "PARA:5");

    // Taking moves the other's deeper chain here and deletes the other level.
    copy->Assign(path->Clone());
    EXPECT_EQ(copy->ToText(), path->ToText());
    // The moved level had a different parent until now. Its upward link must be set to copy, or it
    // would point at the level that was deleted.
    EXPECT_EQ(copy->GetDeeper()->GetShallower(), copy.get());
    EXPECT_EQ(copy->GetDepth(), 4);
}

TEST_F(PositionPathTest, QueriesAtThePosition) {
    auto afterWord = MakePath({{m_para.get(), 2}});
    EXPECT_EQ(afterWord->GetObjectAt(), m_word);
    EXPECT_EQ(afterWord->GetObjectAfter(), m_math);
    // GetObjectAfter stops at the MATH run, while the search for a leaf goes on into the run and
    // returns its first child.
    EXPECT_EQ(afterWord->GetLeafAfter(), m_math->GetChildAt(1));
    EXPECT_EQ(afterWord->GetEdgeKindAt(1), WORD);
    // Side 1 looks back from the position and side 2 looks forward. The forward answer is SPACE
    // and not MATH because the run is entered down to its first leaf.
    EXPECT_EQ(afterWord->GetEdgeKindAt(2), SPACE);
    auto afterMath = MakePath({{m_para.get(), 3}});
    // Looking back into the run ends at its last child. The fraction counts as a leaf here, so the
    // search does not go into its numerator.
    EXPECT_EQ(afterMath->GetLeafAt(), m_fraction);
    auto start = MakePath({{m_para.get(), 0}});
    // At either end of the paragraph there is no neighbour on the outer side, and the kind is
    // NONE.
    EXPECT_EQ(start->GetEdgeKindAt(1), NONE);
    EXPECT_EQ(start->GetObjectAt(), nullptr);
    auto end = MakePath({{m_para.get(), 6}});
    EXPECT_EQ(end->GetEdgeKindAt(2), NONE);
    EXPECT_TRUE(end->IsAtEnd());
    EXPECT_FALSE(afterWord->IsAtEnd());
    // NUM:1 is the last position of the numerator, yet the path is not at the end, because more of
    // the paragraph follows the run at child 3.
    auto inNum = MakePath({{m_para.get(), 3}, {m_math, 2}, {m_fraction, 1}, {m_num, 1}});
    EXPECT_FALSE(inNum->IsAtEnd());
    EXPECT_EQ(inNum->GetDepth(), 4);
    // A level is found by its object. The chain is paragraph, run, fraction, numerator, so the
    // fraction sits two steps below the top, and an object off the chain gives null.
    EXPECT_EQ(inNum->FindLevel(m_fraction), inNum->GetDeeper()->GetDeeper());
    EXPECT_EQ(inNum->FindLevel(m_word), nullptr);
}

TEST_F(PositionPathTest, StyleAndInnermostListAtThePosition) {
    auto inNum = MakePath({{m_para.get(), 3}, {m_math, 2}, {m_fraction, 1}, {m_num, 0}});
    // The paragraph hands text down, the MATH run text-style math, the numerator script style.
    EXPECT_EQ(inNum->GetStyleAt(MODE_TEXT), MakeMode(STYLE_SCRIPT, MODE_MATH));
    // This chain stops in the run, so no numerator lowers the style and it stays at text size.
    EXPECT_EQ(MakePath({{m_para.get(), 3}, {m_math, 1}})->GetStyleAt(MODE_TEXT), MakeMode(STYLE_TEXT, MODE_MATH));

    // The address of this variable is the key under which the box is stored and then looked up.
    int layout = 0;
    m_num->GetOrCreateBox(&layout)->SetBox(CBox{9, 3, 20}, 1);
    CBox box;
    // The deepest level is the numerator itself, so its own box is delivered.
    EXPECT_TRUE(inNum->GetInnermostListBox(box, &layout));
    EXPECT_EQ(box, (CBox{9, 3, 20}));
    EXPECT_FALSE(MakePath({{m_para.get(), 1}})->GetInnermostListBox(box, &layout)) << "a paragraph does not count";
    EXPECT_FALSE(MakePath({{m_para.get(), 3}, {m_math, 1}})->GetInnermostListBox(box, &layout)) << "nor a run";
}

TEST_F(PositionPathTest, ContentFlags) {
    struct Case {
        std::unique_ptr<CPositionPath> path;
        int flags;
    };
    // The nearest content decides between math and text, and the structure flag is added when the
    // chain passes the fraction. NUM:0 is math by the mode of the numerator, but NUM:1 follows a
    // TEXT run and counts as text.
    Case cases[] = {
        {MakePath({{m_para.get(), 1}}), 0},
        // Just after a run: the run's content continues.
        {MakePath({{m_para.get(), 3}}), CONTENT_MATH},
        {MakePath({{m_para.get(), 4}}), CONTENT_TEXT},
        {MakePath({{m_para.get(), 3}, {m_math, 1}}), CONTENT_MATH},
        {MakePath({{m_para.get(), 3}, {m_math, 2}, {m_fraction, 1}, {m_num, 0}}), CONTENT_MATH | CONTENT_IN_STRUCTURE},
        // Text inside a numerator stays text; the structure is noted.
        {MakePath({{m_para.get(), 3}, {m_math, 2}, {m_fraction, 1}, {m_num, 1}, {m_textInNum, 0}}),
         CONTENT_TEXT | CONTENT_IN_STRUCTURE},
        {MakePath({{m_para.get(), 3}, {m_math, 2}, {m_fraction, 1}, {m_num, 1}}), CONTENT_TEXT | CONTENT_IN_STRUCTURE},
    };
    for (const Case& c : cases) {
        CTagHandle* tag = nullptr;
        EXPECT_EQ(c.path->GetContentFlags(&tag), c.flags) << c.path->ToText();
    }

    // A tagged run marks the position as tagged.
    auto tagged = MakeList(PARA);
    CObjectList* run = Append(*tagged, MakeListOfLeaves(TAGDRUN, 3));
    // The tag output is optional: with null only the flags are returned. The flag is the same
    // inside the run and directly after it.
    EXPECT_EQ(MakePath({{tagged.get(), 1}, {run, 1}})->GetContentFlags(nullptr), CONTENT_TAGGED);
    EXPECT_EQ(MakePath({{tagged.get(), 1}})->GetContentFlags(nullptr), CONTENT_TAGGED);
}

TEST_F(PositionPathTest, TextInputListsOnTheWay) {
    auto inField = MakePath({{m_para.get(), 6}, {m_field, 0}});
    // Without a second path, one TEXT_INPUT_LIST among the levels is enough. The next path stops
    // in the paragraph and has none.
    EXPECT_TRUE(inField->PassesTextInputList(nullptr));
    EXPECT_FALSE(MakePath({{m_para.get(), 6}})->PassesTextInputList(nullptr));
    auto alsoInField = MakePath({{m_para.get(), 6}, {m_field, 1}});
    // With a second path the list must be common to both. Both chains enter m_field, and their
    // different indexes inside it, 0 and 1, do not matter.
    EXPECT_TRUE(inField->PassesTextInputList(alsoInField.get()));
    auto outside = MakePath({{m_para.get(), 5}});
    EXPECT_FALSE(inField->PassesTextInputList(outside.get())) << "the paths part above the field";
}

TEST_F(PositionPathTest, NumericCoordinates) {
    CByteBuffer buffer;
    MakePath({{m_para.get(), 2}, {m_word, 1}})->AppendCoordinates(buffer);
    // Each level adds a pair closed by a semicolon, and the second number of the pair is the
    // index: 2 for the paragraph, 1 for the word. The sizes compared are 10, nine characters and
    // the zero byte.
    const char expected[] = "31,2;1,1;";
    ASSERT_EQ(buffer.GetLength(), sizeof expected);
    EXPECT_EQ(std::memcmp(buffer.GetData(), expected, sizeof expected), 0) << "ends with its zero byte";
}

TEST_F(PositionPathTest, PrependingLevelsLiftsARangeIntoItsContainer) {
    std::unique_ptr<CPositionPath> first = MakePath({{m_word, 2}});
    std::unique_ptr<CPositionPath> second;
    // The chain in first goes below a new top level with index 2, and the null second becomes a
    // single level with index 4. Both are passed by address because the owner of each chain
    // changes.
    PrependPathLevels(*m_para, 2, 4, &first, &second);
    EXPECT_EQ(first->ToText(), "PARA:2,WORD:2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ToText(), "PARA:4");

    std::unique_ptr<CPositionPath> none;
    // No level is made for a position that the container does not have, so the path stays null.
    // The second output may be left out.
    PrependPathLevels(*m_math, 0, 0, &none, nullptr);
    EXPECT_EQ(none, nullptr) << "0 is no position of a run";
}

TEST_F(PositionPathTest, ChainsWithoutAMarkHaveNoCachedCaret) {
    auto path = MakePath({{m_para.get(), 2}, {m_word, 1}});
    // The outputs start with recognisable values, so a write despite the false answer would show
    // in the box check below.
    CBox box{1, 1, 1};
    DevicePoint point{4, 4};
    EXPECT_FALSE(path->GetDeeper()->GetCachedCaret(box, point));
    EXPECT_EQ(box, (CBox{1, 1, 1}));
    // With no mark above the chain the flags have nowhere to go, and 0 is returned as the previous
    // value.
    EXPECT_EQ(path->GetDeeper()->SetMarkFlags(7), 0);
    EXPECT_EQ(path->GetMark(), nullptr);
}

namespace {

// A paragraph of a leaf, a word and a MATH run of one leaf, with paths into it.
class PositionMarkTest : public ::testing::Test {
protected:
    // The word is child 2 and the MATH run child 3, which gives PARA:2,WORD:1 and PARA:3,MATH:1
    // for the two helper paths.
    void SetUp() override {
        m_para = MakeList(PARA);
        Append(*m_para, std::make_unique<CTestLeaf>());
        m_word = Append(*m_para, std::make_unique<CTestWord>(4));
        m_math = Append(*m_para, MakeListOfLeaves(MATH, 2));
    }

    std::unique_ptr<CPositionPath> PathInWord() {
        auto path = std::make_unique<CPositionPath>(m_para.get(), 2);
        path->SetDeeper(std::make_unique<CPositionPath>(m_word, 1));
        return path;
    }
    std::unique_ptr<CPositionPath> PathInRun() {
        auto path = std::make_unique<CPositionPath>(m_para.get(), 3);
        path->SetDeeper(std::make_unique<CPositionPath>(m_math, 1));
        return path;
    }

    std::unique_ptr<CObjectList> m_para;
    CTestWord* m_word = nullptr;
    CObjectList* m_math = nullptr;
};

} // namespace

TEST_F(PositionMarkTest, MarksDeliverCachedCaretGeometry) {
    CPositionMark mark;
    // The mark takes over the path and becomes the level above its top. This link is what lets the
    // deepest level reach the mark.
    mark.SetPath(PathInWord());
    mark.SetCaretBox(CBox{10, 3, 1});
    mark.SetCaretPoint(DevicePoint{40, 50});
    CPositionPath* deepest = mark.GetPath()->GetDeeper();
    EXPECT_EQ(mark.GetPath()->GetShallower(), &mark);

    struct Case {
        uint16_t flags;
        bool answer, boxDelivered, pointDelivered;
    };
    // The box comes with the bit 0x0004, and the point comes in the rows that have 0x8003 set. The
    // answer is true just in the row that delivers both.
    const Case cases[] = {
        {0x8007, true, true, true},
        {0x8003, false, false, true},
        {0x0004, false, true, false},
        {0x0000, false, false, false},
    };
    uint16_t previous = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(deepest->SetMarkFlags(c.flags), previous) << "the flags reach the mark through the chain";
        previous = c.flags;
        // Declared inside the loop so that every row starts with default values and cannot pass on
        // what the row before delivered.
        CBox box;
        DevicePoint point;
        EXPECT_EQ(deepest->GetCachedCaret(box, point), c.answer) << std::hex << c.flags;
        EXPECT_EQ(box == (CBox{10, 3, 1}), c.boxDelivered) << std::hex << c.flags;
        EXPECT_EQ(point == (DevicePoint{40, 50}), c.pointDelivered) << std::hex << c.flags;
    }
    EXPECT_EQ(mark.GetMark(), &mark);
}

TEST_F(PositionMarkTest, MarkAndLineStartTablesCopyAndFreeTheirPaths) {
    CPositionMarkTable marks;
    const int handle = marks.Add(0);
    ASSERT_NE(handle, 0);
    CPositionMark* mark = marks.Get(handle);
    EXPECT_EQ(mark->GetPath(), nullptr);
    EXPECT_EQ(mark->GetFlags(), 0);
    mark->SetPath(PathInWord());
    mark->SetSecondPath(std::make_unique<CPositionPath>(m_para.get(), 3));
    mark->SetMarkFlags(0x8003);

    // The new entry gets its own chains, both first and second, whose top links to the copy. That
    // is why removing the source entry afterwards is no danger to the copy's paths.
    const int copyHandle = marks.Add(handle);
    CPositionMark* copy = marks.Get(copyHandle);
    ASSERT_NE(copy, mark);
    EXPECT_NE(copy->GetPath(), mark->GetPath());
    EXPECT_EQ(copy->GetPath()->ToText(), "PARA:2,WORD:1");
    EXPECT_EQ(copy->GetPath()->GetShallower(), copy);
    EXPECT_EQ(copy->GetSecondPath()->ToText(), "PARA:3");
    EXPECT_EQ(copy->GetFlags(), 0x8003);
    marks.Remove(handle);
    EXPECT_EQ(marks.Get(handle), nullptr);

    CLineStartTable lines;
    const int line = lines.Add(0);
    lines.Get(line)->SetPath(PathInRun());
    lines.Get(line)->SetValue(12);
    const int lineCopy = lines.Add(line);
    EXPECT_EQ(lines.Get(lineCopy)->GetPath()->ToText(), "PARA:3,MATH:1");
    EXPECT_EQ(lines.Get(lineCopy)->GetValue(), 12);
    EXPECT_NE(lines.Get(lineCopy)->GetPath(), lines.Get(line)->GetPath());
    // Both tables free what they still hold when they go.
}

namespace {

class RangeQueries : public MarkupFixture {
protected:
    static std::unique_ptr<CPositionPath> At(CObjectList& root, const char* text) {
        // An empty string stands for a missing end of a range. It has to be handled before
        // FromText, which refuses empty text.
        if (!*text)
            return nullptr;
        auto path = std::make_unique<CPositionPath>(&root, 0);
        EXPECT_TRUE(path->FromText(text, &root)) << text;
        return path;
    }
    // The characters are copied into the returned string before the temporary from ToText goes
    // away. A null path reads as "-".
    static std::string Text(const CPositionPath* path) { return path ? path->ToText().GetString() : "-"; }
};

// One row: the markup of a paragraph, both ends of a range as text paths in it, and the flags
// expected for that range.
struct ContentCase {
    const char* body;
    const char* start;
    const char* end;
    int flags;
};

class RangeContent : public RangeQueries, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(RangeContent, FlagsOfTheRange) {
    const ContentCase& c = GetParam();
    // Declared before the paths so that it is destroyed after them, since they point into its
    // objects.
    std::unique_ptr<CObjectList> paragraph = Read(c.body);
    std::unique_ptr<CPositionPath> start = At(*paragraph, c.start);
    std::unique_ptr<CPositionPath> end = At(*paragraph, c.end);
    EXPECT_EQ(paragraph->GetRangeContentFlags(start.get(), end.get(), nullptr), c.flags);
}

// In "a $x$ b" the run is child 3, so the range from 2 to 3 covers it from outside. The next row
// has both ends inside the run, and both forms must report math.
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
    CTagHandle* tag = nullptr;
    // A failure stops the test here and at the null check, because the tag is dereferenced
    // afterwards.
    ASSERT_TRUE(paragraph->GetRangeContentFlags(start.get(), end.get(), &tag) & CONTENT_TAGGED);
    ASSERT_NE(tag, nullptr);
    // The handles are compared by value: one made anew for the same name and style table must
    // equal the one delivered.
    EXPECT_TRUE(*tag == CTagHandle("em", &m_styles));
}

TEST_F(RangeQueries, ClassifyRangeComparesThePathWithBothEnds) {
    std::unique_ptr<CObjectList> paragraph = Read("ab cd ef");
    // The words and the spaces between them are separate children, so the range from 1 to 3 covers
    // the first space and "cd".
    std::unique_ptr<CPositionPath> start = At(*paragraph, "PARA:1");
    std::unique_ptr<CPositionPath> end = At(*paragraph, "PARA:3");
    // RANGE_INSIDE is strict and is absent when the path equals an end. PARA:3,WORD:1 is within
    // "cd", ahead of the end at PARA:3, and so still counts as inside.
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
    // The text gives three children; the fraction becomes child 4 and the last word child 5.
    std::unique_ptr<CObjectList> paragraph = Read("a b");
    auto numerator = MakeList(NUM, MODE_MATH);
    Append(*numerator, std::make_unique<CTestLeaf>(WORD, MODE_MATH));
    Append(*paragraph, std::make_unique<CTestStructure>(FRACTION, std::move(numerator), MakeList(DENOM, MODE_MATH)));
    Append(*paragraph, std::make_unique<CTestLeaf>(WORD, MODE_TEXT));
    std::unique_ptr<CPositionPath> start = At(*paragraph, "PARA:4,FRACTION:1,NUM:0");
    std::unique_ptr<CPositionPath> end = At(*paragraph, "PARA:5");
    EXPECT_FALSE(paragraph->IsPlainTextPath(start.get()));
    EXPECT_TRUE(paragraph->IsPlainTextPath(end.get()));
    // The owning pointers are handed over themselves and read again below, so paths fetched from
    // them earlier should not be kept across the call.
    EXPECT_TRUE(paragraph->NormalizeRange(start, end, 0));
    // The start moves from the numerator to just behind the fraction. The range then holds only
    // the last word, and the end, already in plain text, stays where it was.
    EXPECT_EQ(Text(start.get()), "PARA:4");
    EXPECT_EQ(Text(end.get()), "PARA:5");
}

} // namespace
