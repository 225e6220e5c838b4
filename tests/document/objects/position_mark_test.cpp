/*
 * Checks that a mark owns position paths and serves caret data to code that holds only the deepest
 * level of such a path. The fixture builds one small paragraph, and the tests hang paths into it
 * on marks and table entries. Calls on a level climb the chain to the mark above it, so a path
 * must be attached before flags or caret data can be reached through it.
 */
#include "test_objects.h"

#include "document/objects/position_mark.h"

#include <gtest/gtest.h>

namespace {

// A paragraph of a leaf, a word and a MATH run of one leaf, with paths into it.
class PositionMarkTest : public ::testing::Test {
protected:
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
    mark.SetPath(PathInWord());
    mark.SetCaretBox(CBox{10, 3, 1});
    mark.SetCaretPoint(DevicePoint{40, 50});
    CPositionPath* deepest = mark.GetPath()->GetDeeper();
    EXPECT_EQ(mark.GetPath()->GetShallower(), &mark);

    struct Case {
        uint16_t flags;
        bool answer, boxDelivered, pointDelivered;
    };
    const Case cases[] = {
        {0x8007, true, true, true},
        {0x8003, false, false, true},
        {0x0004, false, true, false},
        {0x0000, false, false, false},
    };
    uint16_t previous = 0;
    for (const Case& c : cases) {
        // A new mark has flags 0, and each call returns the value it replaces: the second pass
        // sets 0x8003 and must get 0x8007 back.
        EXPECT_EQ(deepest->SetMarkFlags(c.flags), previous) << "the flags reach the mark through the chain";
        previous = c.flags;
        // Both outputs are new on each pass, so a value delivered for an earlier row cannot count
        // for this one. With 0x0004 the box arrives without the point, and the answer is still
        // false.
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

    // Add(0) made an empty entry, while passing a handle makes the new entry a deep copy of that
    // one. The pointer in mark is read again after this call, so adding must not move existing
    // entries.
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
