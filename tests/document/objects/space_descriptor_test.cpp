/*
 * Checks that the settings of a space survive the way into a CSpaceDescriptor and back. One group
 * of tests parses a space from markup, builds a descriptor from it and compares the fields. The
 * other sends change messages that carry a type and, for sized types, a descriptor, then looks at
 * the answer, the edit context and the markup the space writes. A descriptor holds two notions of
 * type: descType, a coarser grouping, and GetType, which works out the space type again from the
 * fields.
 */
#include "markup_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/object_factory.h"
#include "document/objects/space.h"
#include "document/objects/space_descriptor.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class SpaceDescriptorTest : public MarkupFixture {
protected:
    // The one space of a body read in text.
    CSpace& ReadSpace(const std::string& body) {
        // Each call replaces the paragraph and so destroys the space returned before. A reference
        // from an earlier call must not be used after the next one.
        m_paragraph = Read(body);
        auto* space = dynamic_cast<CSpace*>(m_paragraph->GetChildAt(1));
        EXPECT_NE(space, nullptr) << body;
        return *space;
    }

    // A change message to the type, with a descriptor that the space takes over.
    static CCommandMessage Change(int type, std::unique_ptr<CSpaceDescriptor> descriptor = nullptr) {
        CCommandMessage message(CMD_DECORATE, nullptr);
        message.SetPair(0, CValuePair(SELECT_SPACE, 1));
        message.SetUnsigned(1, static_cast<unsigned>(type));
        if (descriptor)
            message.SetPointer(2, descriptor.release());
        return message;
    }

    std::unique_ptr<CObjectList> m_paragraph;
};

TEST_F(SpaceDescriptorTest, LengthsAndFillsOfHorizontalSpaces) {
    const CSpaceDescriptor inch(ReadSpace("\\hspace{1in}"));
    EXPECT_EQ(inch.descType, SPACE_HORIZONTAL_LENGTH);
    EXPECT_EQ(inch.lengthText, "1in");
    EXPECT_EQ(inch.isFill, 0);
    // The fill amount is one even for a plain length, so isFill has to be looked at before the
    // amount means anything.
    EXPECT_EQ(inch.fillAmount, FIX_ONE);
    EXPECT_EQ(inch.GetType(), SPACE_HSPACE);
    EXPECT_TRUE(inch.HasWidth());
    EXPECT_TRUE(inch.IsSizedType());

    const CSpaceDescriptor dots(ReadSpace("\\dotfill "));
    EXPECT_EQ(dots.descType, SPACE_HORIZONTAL_LENGTH);
    EXPECT_EQ(dots.isFill, 1);
    EXPECT_EQ(dots.fillKind, CSpaceDescriptor::FILL_DOTS);
    EXPECT_EQ(dots.fillAmount, FIX_ONE);
    // A dot fill counts as starred although its markup has no star.
    EXPECT_EQ(dots.starFlag, 1);
    EXPECT_EQ(dots.GetType(), SPACE_DOT_FILL);
    EXPECT_FALSE(dots.HasWidth());
    EXPECT_TRUE(dots.IsFillType());

    // Only exactly one fill maps back to a fill type.
    const CSpaceDescriptor twoFills(ReadSpace("\\hspace{\\stretch{2}}"));
    EXPECT_EQ(twoFills.descType, SPACE_HORIZONTAL_LENGTH);
    EXPECT_EQ(twoFills.isFill, 1);
    EXPECT_EQ(twoFills.fillAmount, 2 * FIX_ONE);
    EXPECT_TRUE(twoFills.lengthText.IsEmpty());
    EXPECT_EQ(twoFills.GetType(), SPACE_HSPACE);
    EXPECT_FALSE(twoFills.IsFillType());

    const CSpaceDescriptor oneFill(ReadSpace("\\hspace*{\\fill}"));
    EXPECT_EQ(oneFill.GetType(), SPACE_HFILL);
    EXPECT_EQ(oneFill.starFlag, 1);
}

TEST_F(SpaceDescriptorTest, VerticalSkipsRulesAndLineBreaks) {
    const CSpaceDescriptor skip(ReadSpace("\\vspace*{2cm}"));
    EXPECT_EQ(skip.descType, SPACE_VSPACE);
    EXPECT_EQ(skip.vlengthText, "2cm");
    EXPECT_EQ(skip.starFlag, 1);
    const CSpaceDescriptor fill(ReadSpace("\\vspace{\\stretch{3}}"));
    EXPECT_EQ(fill.isFill, 1);
    EXPECT_EQ(fill.fillAmount, 3 * FIX_ONE);

    // The three arguments are lift, width and height, and the lift goes into vlengthText. An empty
    // lift stays an empty text and does not become a zero length. Like the dot fill, a rule is
    // starred without a star in its markup.
    const CSpaceDescriptor rule(ReadSpace("\\RULE{}{1cm}{0.5pt}"));
    EXPECT_EQ(rule.descType, SPACE_RULE);
    EXPECT_TRUE(rule.vlengthText.IsEmpty());
    EXPECT_EQ(rule.lengthText, "1cm");
    EXPECT_EQ(rule.heightText, "0.5pt");
    EXPECT_EQ(rule.starFlag, 1);
    const CSpaceDescriptor lifted(ReadSpace("\\RULE{-2pt}{1cm}{0.5pt}"));
    EXPECT_EQ(lifted.vlengthText, "-2pt");

    // The optional skip of a line break is a vertical length, yet HasWidth answers true for it.
    const CSpaceDescriptor lineBreak(ReadSpace("\\\\*[3pt]"));
    EXPECT_EQ(lineBreak.descType, SPACE_LINE_BREAK);
    EXPECT_EQ(lineBreak.vlengthText, "3pt");
    EXPECT_EQ(lineBreak.starFlag, 1);
    EXPECT_TRUE(lineBreak.HasWidth());

    const CSpaceDescriptor quad(ReadSpace("\\quad "));
    EXPECT_EQ(quad.descType, SPACE_QUAD);
    EXPECT_EQ(quad.GetType(), SPACE_QUAD);
}

TEST_F(SpaceDescriptorTest, DialogTypesOfSpaceTypes) {
    // Walks through every type so that none is left without a grouping. Types with an entry of
    // their own keep their number, the horizontal ones share SPACE_HORIZONTAL_LENGTH, and the rest
    // fall to SPACE_CONTROL. Type 1, for instance, is a control space, and type 25 is a horizontal
    // length with both fill and star set.
    for (int type = 0; type <= SPACE_TYPE_LAST; ++type) {
        CSpaceDescriptor descriptor;
        descriptor.SetType(type);
        int expected = SPACE_CONTROL;
        if (type == 0 || (type >= 2 && type <= 9) || type == 12 || (type >= 27 && type <= 41))
            expected = type;
        if (type == 17 || type == 21 || type == 23 || type == 25 || type == 26 || type == 42)
            expected = SPACE_HORIZONTAL_LENGTH;
        EXPECT_EQ(descriptor.descType, expected) << type;
        EXPECT_EQ(descriptor.isFill, type == 23 || type == 25 || type == 26 ? 1 : 0) << type;
        EXPECT_EQ(descriptor.starFlag, type == 25 || type == 26 || type == 42 ? 1 : 0) << type;
    }
    CSpaceDescriptor rules;
    rules.SetType(SPACE_RULE_FILL);
    rules.fillKind = CSpaceDescriptor::FILL_RULE;
    EXPECT_EQ(rules.GetType(), SPACE_RULE_FILL);
    // Doubling the amount alone is enough to lose the fill type, just as with a stretch read from
    // markup.
    rules.fillAmount = 2 * FIX_ONE;
    EXPECT_EQ(rules.GetType(), SPACE_HSPACE);
}

TEST_F(SpaceDescriptorTest, ChangeMessagesRebuildTheSpace) {
    // A quad becomes a thin space: unbreakable; in text the line may no longer break there.
    for (const uint16_t mode : {uint16_t(MODE_TEXT), MATH_TEXT_STYLE}) {
        CSpace quad(SPACE_QUAD, mode, nullptr);
        CEditContext context;
        CCommandMessage change = Change(SPACE_THIN);
        // The answer is a set of bits: 17 is 1, for a command that was handled, plus 16. In math
        // the same change gives plain 1.
        EXPECT_EQ(quad.HandleCommand(change, 2, nullptr, mode, context), mode == MODE_TEXT ? 17 : 1) << mode;
        EXPECT_EQ(quad.GetKind(), UBSPACE);
        EXPECT_EQ(quad.GetSpaceType(), SPACE_THIN);
        EXPECT_EQ(context.changed, 1);
    }
    // A discretionary hyphen changed into anything asks for the line starts to move.
    CSpace hyphen(SPACE_DISCRETIONARY_HYPHEN, MODE_TEXT, nullptr);
    // A new context, so that the value 4 in changed comes from the hyphen alone.
    CEditContext context;
    CCommandMessage change = Change(SPACE_TIE);
    EXPECT_EQ(hyphen.HandleCommand(change, 2, nullptr, MODE_TEXT, context), 17);
    EXPECT_EQ(context.changed, 4);

    // The same unsized type changes nothing; only at the end of the space, with the space selector.
    CSpace tie(SPACE_TIE, MODE_TEXT, nullptr);
    CEditContext unchanged;
    CCommandMessage same = Change(SPACE_TIE);
    // Asking for the type the space already has counts as handled, with the answer 1, but leaves
    // changed at 0. A refused command answers 0, as below for the wrong end of the space and for
    // type 99.
    EXPECT_EQ(tie.HandleCommand(same, 2, nullptr, MODE_TEXT, unchanged), 1);
    EXPECT_EQ(unchanged.changed, 0);
    CCommandMessage atStart = Change(SPACE_QUAD);
    EXPECT_EQ(tie.HandleCommand(atStart, 1, nullptr, MODE_TEXT, unchanged), 0);
    EXPECT_EQ(tie.GetSpaceType(), SPACE_TIE);
    CCommandMessage outside = Change(99);
    EXPECT_EQ(tie.HandleCommand(outside, 2, nullptr, MODE_TEXT, unchanged), 0);
}

TEST_F(SpaceDescriptorTest, SizedTypesTakeTheDescriptorsValues) {
    // The functions set just the fields that matter and leave the rest at their defaults. The
    // starred vertical fill sets no amount, so it is written as one \fill, while an amount of
    // three is written as \stretch{3}. For the rule the written order is vlengthText, lengthText,
    // heightText.
    const struct {
        int type;
        void (*fill)(CSpaceDescriptor&);
        const char* written;
    } cases[] = {
        {SPACE_HSPACE, [](CSpaceDescriptor& d) { d.lengthText = "2cm"; }, "\\hspace{2cm}"},
        {SPACE_HSPACE,
         [](CSpaceDescriptor& d) {
             d.isFill = 1;
             d.fillAmount = 3 * FIX_ONE;
             d.starFlag = 1;
         },
         "\\hspace*{\\stretch{3}}"},
        {SPACE_DOT_FILL, [](CSpaceDescriptor& d) { d.fillAmount = FIX_ONE; }, "\\dotfill "},
        {SPACE_VSPACE, [](CSpaceDescriptor& d) { d.vlengthText = "1ex"; }, "\\vspace{1ex}"},
        {SPACE_VSPACE,
         [](CSpaceDescriptor& d) {
             d.isFill = 1;
             d.starFlag = 1;
         },
         "\\vspace*{\\fill}"},
        {33, [](CSpaceDescriptor&) {}, "\\bigskip "},
        {SPACE_RULE,
         [](CSpaceDescriptor& d) {
             d.lengthText = "1cm";
             d.heightText = "2pt";
             d.vlengthText = "-1pt";
         },
         "\\RULE{-1pt}{1cm}{2pt}"},
        {SPACE_PAGE_BREAK_REQUEST, [](CSpaceDescriptor&) {}, "\\pagebreak "},
        {SPACE_LINE_BREAK,
         [](CSpaceDescriptor& d) {
             d.vlengthText = "4pt";
             d.starFlag = 1;
         },
         "\\NEWLINE*{4pt}"},
        {SPACE_CLEAR_PAGE, [](CSpaceDescriptor&) {}, "\\clearpage "},
    };
    for (const auto& c : cases) {
        CSpace space(SPACE_INTERWORD, MODE_TEXT, nullptr);
        auto descriptor = std::make_unique<CSpaceDescriptor>();
        c.fill(*descriptor);
        CEditContext context;
        CCommandMessage change = Change(c.type, std::move(descriptor));
        // Just the lowest bit is compared, since bit 16 may come with it for some types.
        EXPECT_EQ(space.HandleCommand(change, 2, nullptr, MODE_TEXT, context) & 1, 1) << c.written;
        EXPECT_EQ(space.GetSpaceType(), c.type);
        EXPECT_EQ(Write(space), c.written);
        // Starts as null, so the check also holds if the message no longer has a pointer 2 at all.
        void* left = nullptr;
        change.GetPointer(2, left);
        EXPECT_EQ(left, nullptr) << "the space took the descriptor";
    }

    // A sized type without a descriptor takes its defaults.
    CSpace space(SPACE_QUAD, MODE_TEXT, nullptr);
    CEditContext context;
    CCommandMessage change = Change(SPACE_NO_LINE_BREAK);
    space.HandleCommand(change, 2, nullptr, MODE_TEXT, context);
    EXPECT_EQ(Write(space), "\\nolinebreak ");
    EXPECT_EQ(space.GetKind(), UBSPACE);
}

TEST_F(SpaceDescriptorTest, DescriptorOfASpaceBuildsTheSameSpace) {
    // The result is compared with the body itself, so each body has to be in the form the writer
    // produces: \NEWLINE instead of a double backslash, and a blank after a command without
    // arguments.
    for (const char* body : {"\\hspace*{1.5cm}", "\\hspace{\\stretch{2}}", "\\hfill ", "\\hrulefill ", "\\vspace{3pt}",
                             "\\RULE{1pt}{2pt}{3pt}", "\\NEWLINE*{2pt}", "\\nolinebreak "}) {
        CSpace& space = ReadSpace(body);
        const CSpaceDescriptor descriptor(space);
        // The type comes from GetType and not from descType, which would merge lengths and fills
        // into one group.
        CSpace rebuilt(descriptor.GetType(), MODE_TEXT, &descriptor);
        EXPECT_EQ(Write(rebuilt), body);
    }
}

} // namespace
