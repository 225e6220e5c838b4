#include "structure_fixture.h"

#include "document/math/math_label.h"
#include "document/objects/atom_spacing.h"
#include "document/objects/edit_context.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <gtest/gtest.h>

namespace {

class LabelTest : public StructureFixture {};

TEST_F(LabelTest, BothVariantsRoundTrip) {
    for (const char* body :
         {"\\overset{a}{=}", "\\underset{n}{b}", "\\overset{}{=}", "\\underset{x}{}", "a\\overset{def}{=}b"}) {
        EXPECT_EQ(RoundTrip(body, TEXT_MATH), body) << body;
    }
}

TEST_F(LabelTest, SpacesAsARelation) {
    CLabel* label = ReadFirst<CLabel>("\\overset{a}{=}");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetAtomClass(0), ATOM_REL);
    // An opening atom before and a closing atom after take no space around a relation, which gives
    // the bare width to subtract.
    const CBox tight = Measure(*label, TEXT_MATH, ATOM_OPEN, ATOM_CLOSE);
    // Between two ordinary atoms in text style: a thick space on both sides.
    const CBox spaced = Measure(*label, TEXT_MATH, ATOM_ORD, ATOM_ORD);
    EXPECT_EQ(spaced.width - tight.width, 2 * Param(32));
    // In a script style relations get no space.
    const CBox script = Measure(*label, SCRIPT_MATH, ATOM_ORD, ATOM_ORD);
    const CBox scriptTight = Measure(*label, SCRIPT_MATH, ATOM_OPEN, ATOM_CLOSE);
    EXPECT_EQ(script.width, scriptTight.width);
    CMeasureResult result;
    label->Measure(0, m_state, TEXT_MATH, &result, nullptr, nullptr);
    // The class left behind is what the next atom is spaced against.
    EXPECT_EQ(result.prevClass, ATOM_REL);
}

TEST_F(LabelTest, WideLabelCentresTheBodyAndSitsTwoGapsAbove) {
    CLabel* label = ReadFirst<CLabel>("\\overset{abcdef}{=}");
    ASSERT_TRUE(label);
    const CBox box = Measure(*label, TEXT_MATH, ATOM_ORD, ATOM_ORD);
    const CBox body = label->GetBodyList()->GetCachedBox(KEY);
    const CBox over = label->GetLabelList()->GetCachedBox(KEY);
    ASSERT_GT(over.width, body.width);
    const int32_t thick = Param(32);
    EXPECT_EQ(box.width, over.width + 2 * thick);
    const auto& draws = Draw(*label);
    ASSERT_EQ(draws.size(), 2u);
    // The label is drawn before the body; being the wider of the two it starts right after the
    // left space.
    EXPECT_EQ(draws[0].position.x, thick);
    EXPECT_EQ(draws[1].position.x, thick + (over.width - body.width) / 2);
    // The label's gap is added to the body before the limit placement adds its own.
    const int32_t gap = std::max(Param(14), Param(16) - over.depth);
    EXPECT_EQ(draws[0].position.y, body.height + 2 * gap + over.depth);
    EXPECT_EQ(box.height, draws[0].position.y + over.height);
}

TEST_F(LabelTest, DecorateMovesTheLabelBelow) {
    CLabel* label = ReadFirst<CLabel>("\\overset{a}{=}");
    ASSERT_TRUE(label);
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, CValuePair(11, 1));
    // The value 1 in slot 1 asks for the label below.
    message.SetUnsigned(1, 1);
    CEditContext context;
    EXPECT_EQ(label->HandleCommand(message, 2, nullptr, TEXT_MATH, context), EDIT_HANDLED);
    EXPECT_EQ(label->GetLabelKind(), LBL_UNDER);
    EXPECT_EQ(Write(*m_paragraph), "\\underset{a}{=}");
    // The kind has changed, so the old layout no longer applies and has to be measured again
    // before drawing.
    Measure(*label, TEXT_MATH);
    const auto& draws = Draw(*label);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_LT(draws[0].position.y, 0);
}

TEST_F(LabelTest, MovingTowardsTheLabelWorksFromTheBodyOnly) {
    CLabel* label = ReadFirst<CLabel>("\\overset{a}{=}");
    ASSERT_TRUE(label);
    Measure(*label, TEXT_MATH);
    CPositionPath path(label, CLabel::CHILD_BODY);
    path.SetDeeper(std::make_unique<CPositionPath>(label->GetBodyList(), 0));
    CEditContext context;
    context.pending = &m_state;
    CCommandMessage down(CMD_MOVE_DOWN, nullptr);
    // For a label above, only moving up from the body leads anywhere. A refused command must leave
    // the path in the body, because the next call goes on from it.
    EXPECT_EQ(label->HandleCommand(down, 3, &path, TEXT_MATH, context), 0);
    CCommandMessage up(CMD_MOVE_UP, nullptr);
    EXPECT_EQ(label->HandleCommand(up, 3, &path, TEXT_MATH, context), EDIT_HANDLED);
    EXPECT_EQ(path.GetIndex(), CLabel::CHILD_LABEL);
    ASSERT_TRUE(path.GetDeeper());
    EXPECT_EQ(path.GetDeeper()->GetObject(), label->GetLabelList());
    EXPECT_EQ(label->HandleCommand(up, 3, &path, TEXT_MATH, context), 0);
    EXPECT_EQ(label->HandleCommand(down, 3, &path, TEXT_MATH, context), EDIT_HANDLED);
    EXPECT_EQ(path.GetIndex(), CLabel::CHILD_BODY);
}

TEST_F(LabelTest, BackspaceAtTheEndLeavesThePlainBody) {
    CLabel* label = ReadFirst<CLabel>("\\overset{a}{xy}");
    ASSERT_TRUE(label);
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    CEditContext context;
    // Deleting from behind gives up the label but not the body, which comes back through the
    // context as a plain list.
    EXPECT_EQ(label->HandleCommand(message, 2, nullptr, TEXT_MATH, context), EDIT_REPLACE_ME);
    ASSERT_TRUE(context.replacement);
    EXPECT_EQ(context.replacement->GetKind(), LIST);
    EXPECT_EQ(Write(*context.replacement), "xy");
}

} // namespace
