#include "paragraph_edit_fixture.h"
#include "paragraph_edit_walk.h"

#include "document/objects/input_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/space.h"
#include "editing/mark_fixup.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "storage/paragraph_change_list.h"
#include "support/fake_format_state.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class MarkFixupTest : public ParagraphEditFixture {
protected:
    std::unique_ptr<CPositionPath> At(int index) { return std::make_unique<CPositionPath>(&Root(), index); }
    // The stretch between the two top-level indexes is edited by `edit`, which leaves the new end at `newEnd`; the
    // marks at `indexes` answer where they went.
    std::vector<std::string> Follow(const std::vector<int>& indexes, int from, int to, int newEnd,
                                    const std::function<void()>& edit) {
        std::vector<int> marks;
        for (int index : indexes)
            marks.push_back(MarkAt("PARA:" + std::to_string(index)));
        CMarkFixupList list;
        const auto start = At(from);
        const auto end = At(to);
        EXPECT_TRUE(m_paragraph.CollectMarksForEdit(list, start.get(), end.get()));
        edit();
        const auto newStart = At(from);
        const auto newEndPath = At(newEnd);
        EXPECT_TRUE(m_paragraph.RestoreMarksAfterEdit(list, newStart.get(), newEndPath.get()));
        std::vector<std::string> texts;
        for (int mark : marks)
            texts.push_back(MarkText(mark));
        return texts;
    }
    void Insert(int count, int at) {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<CDocObject> space = std::make_unique<CSpace>(0, MODE_TEXT, nullptr);
            Root().InsertChild(space, at + 1, &m_paragraph);
        }
    }
    void Remove(int count, int at) {
        for (int i = 0; i < count; ++i)
            Root().DeleteChild(at + 1, false, nullptr);
    }
};

} // namespace

TEST_F(MarkFixupTest, MarksAfterAnInsertionMoveByItsLength) {
    Read("a b c d e f g h i j k l");
    // The mark at the insertion point ends behind what was inserted, the one before it stays.
    EXPECT_EQ(Follow({8, 5, 4}, 5, 5, 8, [this] { Insert(3, 5); }),
              (std::vector<std::string>{"PARA:11", "PARA:8", "PARA:4"}));
}

TEST_F(MarkFixupTest, MarksInsideARemovedStretchGoToItsNewEnd) {
    Read("a b c d e f g h i j k l");
    EXPECT_EQ(Follow({3, 4, 5, 6, 9, 2, 1}, 2, 6, 2, [this] { Remove(4, 2); }),
              (std::vector<std::string>{"PARA:2", "PARA:2", "PARA:2", "PARA:2", "PARA:5", "PARA:2", "PARA:1"}));
}

TEST_F(MarkFixupTest, TheRelationBitsSayWhereAMarkStood) {
    Read("a b c d e f");
    const int atStart = MarkAt("PARA:2");
    const int inside = MarkAt("PARA:3");
    const int atEnd = MarkAt("PARA:4");
    const int after = MarkAt("PARA:6");
    const int before = MarkAt("PARA:1");
    CMarkFixupList list;
    const auto start = At(2);
    const auto end = At(4);
    ASSERT_TRUE(m_paragraph.CollectMarksForEdit(list, start.get(), end.get()));
    std::vector<std::pair<int, int>> relations;
    for (const CMarkFixup* chain = list.head.get(); chain; chain = chain->next.get())
        relations.emplace_back(chain->mark, chain->relation);
    EXPECT_EQ(relations, (std::vector<std::pair<int, int>>{{after, 36}, {atEnd, 20}, {inside, 12}, {atStart, 10}}));
    EXPECT_NE(before, 0);
    // The new start and end are paths of their own: a mark at the start goes to the start, one at the end and one
    // inside to the end.
    Insert(1, 3);
    const auto newStart = At(2);
    const auto newEnd = At(5);
    ASSERT_TRUE(m_paragraph.RestoreMarksAfterEdit(list, newStart.get(), newEnd.get()));
    EXPECT_EQ(MarkText(atStart), "PARA:2");
    EXPECT_EQ(MarkText(inside), "PARA:5");
    EXPECT_EQ(MarkText(atEnd), "PARA:5");
    EXPECT_EQ(MarkText(after), "PARA:7");
    EXPECT_EQ(MarkText(before), "PARA:1");
}

TEST_F(MarkFixupTest, MarksInsideAJoinedOrSplitWordFollowIt) {
    struct Case {
        const char* body;
        const char* caret;
        int code;
        const char* written;
        std::vector<std::pair<const char*, const char*>> marks; // before, after
    };
    CCommandMessage space(CMD_INSERT_OBJECT, nullptr);
    space.SetPair(0, CValuePair(10, 1));
    const Case cases[] = {
        // The space goes and the words join: a mark in the second word keeps its place in the joined one.
        {"ab cd",
         "PARA:2",
         CMD_DELETE_LEFT,
         "abcd",
         {{"PARA:3,WORD:1", "PARA:1,WORD:3"}, {"PARA:3", "PARA:1"}, {"PARA:1,WORD:1", "PARA:1,WORD:1"}}},
        {"ab cd ef",
         "PARA:1",
         CMD_DELETE_RIGHT,
         "abcd ef",
         {{"PARA:3,WORD:1", "PARA:1,WORD:3"}, {"PARA:5", "PARA:3"}, {"PARA:4", "PARA:2"}}},
        // A space typed inside a word splits it: a mark behind the space goes into the second part.
        {"abcd x",
         "PARA:1,WORD:2",
         CMD_INSERT_OBJECT,
         "ab cd x",
         {{"PARA:1,WORD:3", "PARA:3,WORD:1"}, {"PARA:3", "PARA:5"}, {"PARA:1,WORD:1", "PARA:1,WORD:1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read(c.body);
        const int caret = MarkAt(c.caret);
        std::vector<int> marks;
        for (const auto& [before, after] : c.marks)
            marks.push_back(MarkAt(before));
        CCommandMessage message = c.code == CMD_INSERT_OBJECT ? space : CCommandMessage(c.code, nullptr);
        int changed = 0;
        ASSERT_TRUE(m_paragraph.EditAtMark(caret, message, changed, nullptr, nullptr));
        EXPECT_EQ(Body(), c.written);
        for (size_t i = 0; i < marks.size(); ++i)
            EXPECT_EQ(MarkText(marks[i]), c.marks[i].second) << c.marks[i].first;
    }
}

TEST_F(MarkFixupTest, ASnapshotIsRestoredIntoAnotherMarkAgainstTheNewContent) {
    Read("a b c d");
    const int source = MarkAt("PARA:5");
    std::unique_ptr<CMarkFixup> snapshot = m_paragraph.SnapshotMarkValue(source, CMarkFixup::AFTER);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->mark, 0);
    Remove(2, 0);
    const int target = m_paragraph.NewMark();
    const int start = MarkAt("PARA:0");
    EXPECT_TRUE(m_paragraph.RestoreMark(*snapshot, start, start, target));
    EXPECT_EQ(MarkText(target), "PARA:3");
    // Against ends that the rebuilt position does not pass, the mark goes to the end.
    const int end = MarkAt("PARA:4");
    EXPECT_TRUE(m_paragraph.RestoreMark(*snapshot, start, end, target));
    EXPECT_EQ(MarkText(target), "PARA:4");
    m_paragraph.ReleaseMark(target);
    EXPECT_FALSE(m_paragraph.RestoreMark(*snapshot, start, end, 0));
}

TEST_F(MarkFixupTest, ASnapshotForAChangeTakesItsRelationFromTheSideWord) {
    Read("a b c d");
    const int source = MarkAt("PARA:5");
    const int start = MarkAt("PARA:1");
    const int end = MarkAt("PARA:3");
    struct Case {
        uint16_t side;
        const char* restored;
    };
    // The end side's bit is the relation "at the start"; the others stand inside the stretch.
    for (const Case& c : {Case{CParagraphChange::SIDE_END, "PARA:1"}, Case{CParagraphChange::SIDE_START, "PARA:3"},
                          Case{CParagraphChange::SIDE_BETWEEN, "PARA:3"}}) {
        SCOPED_TRACE(c.side);
        CParagraphChange change;
        change.side = c.side;
        std::unique_ptr<CMarkFixup> snapshot = m_paragraph.SnapshotMark(source, change);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->mark, 0);
        // A copy restores as the original does.
        std::unique_ptr<CMarkFixup> copy = m_paragraph.CopyMarkSnapshot(*snapshot);
        m_paragraph.FreeMarkSnapshot(std::move(snapshot));
        const int target = m_paragraph.NewMark();
        EXPECT_TRUE(m_paragraph.RestoreMark(*copy, start, end, target));
        EXPECT_EQ(MarkText(target), c.restored);
        m_paragraph.ReleaseMark(target);
    }
}

TEST_F(MarkFixupTest, ACopiedSnapshotHasEveryLevel) {
    Read("a $x+y$ b");
    const int deep = MarkAt("PARA:3,MATH:1");
    std::unique_ptr<CMarkFixup> snapshot = m_paragraph.SnapshotMarkValue(deep, CMarkFixup::AFTER);
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(snapshot->deeper);
    std::unique_ptr<CMarkFixup> copy = m_paragraph.CopyMarkSnapshot(*snapshot);
    for (const CMarkFixup *a = snapshot.get(), *b = copy.get(); a || b; a = a->deeper.get(), b = b->deeper.get()) {
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->object, b->object);
        EXPECT_EQ(a->index, b->index);
        EXPECT_EQ(a->childCount, b->childCount);
        EXPECT_EQ(a->relation, b->relation);
    }
}

namespace {

// Marks held while the content around them is removed: each must still name a position and be usable.
class MarkSurvivalTest : public MathParagraphEditFixture {
protected:
    // The texts of every caret position from the start on.
    std::vector<std::string> Positions() {
        std::vector<std::string> texts;
        const int walker = m_paragraph.NewMark();
        int direction = 0;
        do {
            texts.push_back(MarkText(walker));
        } while (m_paragraph.MoveMarkForward(walker, nullptr, direction, false) && texts.size() < 100);
        m_paragraph.ReleaseMark(walker);
        return texts;
    }
    // The mark names a position, its format can be asked and typing there gives a body that reads back.
    void ExpectUsable(int mark) {
        ASSERT_EQ(DanglingMark(m_paragraph, mark), "");
        CInputState input;
        EXPECT_TRUE(m_paragraph.GetFormatAtMark(mark, input, nullptr));
        CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
        typed.SetPair(0, CValuePair(u'z', 0));
        int changed = 0;
        m_paragraph.EditAtMark(mark, typed, changed, &m_state, nullptr);
        const std::string written = Body();
        CTexParagraphImpl again(9);
        Read(again, written);
        EXPECT_EQ(Write(*again.GetContentRoot()), written);
    }

    CFakeFormatState m_state{nullptr};
};

} // namespace

TEST_F(MarkSurvivalTest, ADeletionNextToAStructureCarriesTheMarksInsideIt) {
    struct Case {
        const char* body;
        const char* after;  // the caret right after the structure
        const char* before; // and right before it
    };
    const Case cases[] = {
        {"x\\frac{1}{2}y", "PARA:2", "PARA:1"},
        {"$a\\sqrt{bc}d$", "PARA:1,MATH:2", "PARA:1,MATH:1"},
    };
    for (const Case& c : cases) {
        Read(c.body);
        const std::vector<std::string> positions = Positions();
        for (const std::string& inside : positions) {
            // Only the positions within the structure.
            if (inside.rfind(std::string(c.after) + ",", 0) != 0)
                continue;
            for (const int code : {CMD_DELETE_LEFT, CMD_DELETE_RIGHT}) {
                SCOPED_TRACE(std::string(c.body) + " with a mark at " + inside + " code " + std::to_string(code));
                Read(c.body);
                const int caret = MarkAt(code == CMD_DELETE_LEFT ? c.after : c.before);
                const int held = MarkAt(inside);
                CCommandMessage message(code, nullptr);
                int changed = 0;
                m_paragraph.EditAtMark(caret, message, changed, &m_state, nullptr);
                ExpectUsable(held);
                ExpectUsable(caret);
            }
        }
    }
}

TEST_F(MarkSurvivalTest, AJoinLeavesNoMarkPastTheEndAndEnterThereKeepsTheStart) {
    Read("ab");
    const int start = MarkAt("PARA:0");
    const int caret = MarkAt("PARA:1");
    const int joined = m_paragraph.NewMark();
    const int end = m_paragraph.NewMark();
    CTexParagraphImpl other(8);
    other.SetTag(CTagHandle("Body", &m_styles));
    Read(other, "cd");
    CCommandMessage join(CMD_DELETE_RIGHT, nullptr);
    ASSERT_TRUE(m_paragraph.Merge(caret, &other, join, 0, joined, end));
    EXPECT_EQ(Body(), "abcd");
    for (const int mark : {start, caret, joined, end})
        EXPECT_EQ(DanglingMark(m_paragraph, mark), "") << mark;
    CTexParagraphImpl next(9);
    next.SetTag(CTagHandle("Body", &m_styles));
    CCommandMessage enter(CMD_SPLIT, nullptr);
    ASSERT_TRUE(m_paragraph.Split(end, &next, enter));
    EXPECT_EQ(Body(), "abcd");
    EXPECT_EQ(Write(*next.GetContentRoot()), "");
    ExpectUsable(start);
    ExpectUsable(end);
}

TEST_F(MarkSurvivalTest, AStructureTypedInTextTakesTheCaretThroughItsMathRun) {
    for (const int selector : {SELECT_RADICAL, SELECT_FRACTION}) {
        SCOPED_TRACE(selector);
        Read("\\QTR{section*}{Intro} text");
        const int caret = MarkAt("PARA:0");
        CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
        message.SetPair(0, CValuePair(selector, 1));
        int changed = 0;
        ASSERT_TRUE(m_paragraph.EditAtMark(caret, message, changed, &m_state, nullptr));
        EXPECT_EQ(MarkText(caret).rfind("PARA:1,MATH:1,", 0), 0u) << MarkText(caret);
        ExpectUsable(caret);
    }
}

TEST_F(MarkSurvivalTest, ASplitInsideAStructureLeavesEveryMarkInTheFirstPart) {
    Read("a\\frac{1}{2}b");
    const int start = MarkAt("PARA:0");
    const int inside = MarkAt("PARA:2,FRACTION:1,NUM:1");
    const int end = MarkAt("PARA:3");
    CTexParagraphImpl next(9);
    next.SetTag(CTagHandle("Body", &m_styles));
    CCommandMessage enter(CMD_SPLIT, nullptr);
    ASSERT_TRUE(m_paragraph.Split(inside, &next, enter));
    for (const int mark : {start, inside, end})
        ExpectUsable(mark);
}

TEST_F(MarkSurvivalTest, EditsAtTheParagraphsEndKeepItsEndObject) {
    // Taking the following blank along at the end finds the paragraph's end, which is no blank of the text.
    Read("ab cd");
    const auto [a, b] = Marks("PARA:1", "PARA:3");
    CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
    message.SetUnsigned(0, DELETE_WITH_SPACE);
    int changed = 0;
    ASSERT_TRUE(m_paragraph.EditBetweenMarks(a, b, message, changed, &m_state, nullptr));
    EXPECT_EQ(Body(), "ab");
    ExpectUsable(a);
    ExpectUsable(b);
}

TEST_F(MarkSurvivalTest, ARefusedWrapLeavesTheContentAsItWas) {
    // A tagged run takes no fraction of the text: the selection from inside the run to past the fraction stays.
    const std::string body = "\\QTR{bf}{Therem.} If $p$ is prime.\\frac{a}{b}";
    Read(body);
    const int a = MarkAt("PARA:1,TAGDRUN:1,WORD:5");
    const int b = m_paragraph.NewMark();
    m_paragraph.SetMarkToEdge(b, false);
    CCommandMessage message(CODE_WRAP_IN_RUN, nullptr);
    message.SetUnsigned(0, RUN_TAGGED);
    message.SetString(1, "em");
    int changed = 0;
    EXPECT_FALSE(m_paragraph.EditBetweenMarks(a, b, message, changed, &m_state, nullptr));
    EXPECT_EQ(Body(), body);
    ExpectUsable(a);
    ExpectUsable(b);
}

TEST_F(MarkSurvivalTest, JoiningASplitBackKeepsScriptsThatStoodSideBySide) {
    // Scripts in a row are written with a guard between them; Enter between them and joining back must not make the
    // first take over the second's lists.
    struct Case {
        const char* body;
        const char* at;
        const char* written;
    };
    const Case cases[] = {
        {"$^{a}^{b}$", "PARA:1,MATH:1", "$^{a}{}^{b}$"},
        {"$x_{i}^{a}_{j}$", "PARA:1,MATH:2", "$x_{i}^{a}{}_{j}$"},
        {"$\\sum_{i}^{n}^{2}$", "PARA:1,MATH:1", "$\\sum_{i}^{n}{}^{2}$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Read(c.body);
        ASSERT_EQ(Body(), c.written);
        const int caret = MarkAt(c.at);
        CTexParagraphImpl next(9);
        next.SetTag(CTagHandle("Body", &m_styles));
        CCommandMessage enter(CMD_SPLIT, nullptr);
        ASSERT_TRUE(m_paragraph.Split(caret, &next, enter));
        CCommandMessage join(CMD_DELETE_RIGHT, nullptr);
        ASSERT_TRUE(m_paragraph.Merge(caret, &next, join, 0, 0, 0));
        EXPECT_EQ(Body(), c.written);
        EXPECT_EQ(MarkText(caret), c.at);
    }
}

TEST_F(MarkSurvivalTest, WalksFoundByTheMarksFuzzerHold) {
    // Each walk as the fuzz program takes it: the body, then two bytes a step (operation and mark, argument).
    struct Case {
        const char* why;
        const char* body;
        std::vector<uint8_t> steps;
    };
    const Case cases[] = {
        // A deletion from one superscript into the next leaves the two side by side; Enter between them and joining
        // back made one script of them.
        {"a script next to a script", "$a-b$", {0xb8, 0x43, 0x01, 0x07, 0x12, 0xda, 0x38, 0xf6, 0xc5, 0xf3}},
    };
    CEditWalkChecks marksOnly;
    marksOnly.replay = false;
    marksOnly.readBack = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CParagraphEditWalk walk(c.body, &m_styles, &m_document, marksOnly);
        EXPECT_EQ(walk.Run(c.steps.data(), c.steps.size(), c.steps.size()), CParagraphEditWalk::STEP_OK)
            << walk.Failure();
    }
}
