/*
 * Checks how an insert message becomes a document object. Slot 0 holds a pair: with 1 as its
 * second value the first is a selector for a kind of object, while the other pairs here carry a
 * character code and its type. DecodeObjectRequest turns a selector message into a request,
 * filling unset slots from defaults; CreateObjectFromMessage goes on to build the object, or
 * returns null when nothing can be made.
 */
#include "markup_fixture.h"

#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "document/objects/spec_char.h"
#include "document/objects/word.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/recording_owner.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Fills only slot 0; tests add the further slots they need, and the rest show the defaults.
CCommandMessage InsertRequest(int first, int second) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair(first, second));
    return message;
}

// Objects made for a paragraph of a document whose application classes the characters with the keyword catalogue.
class ObjectFactoryTest : public ::testing::Test {
protected:
    // Links catalogue, application and document, the chain through which characters are classed;
    // it must be in place before the first Create.
    ObjectFactoryTest() {
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_document.m_app = &m_app;
    }
    // The caret is cleared first, so one found afterwards comes from this call. The forced flag is
    // not reset and keeps what the last call left.
    std::unique_ptr<CDocObject> Create(CCommandMessage message, uint16_t style = MODE_TEXT) {
        m_caret.reset();
        return CreateObjectFromMessage(message, style, m_caret, &m_paragraph, nullptr, 0, m_forced);
    }

    CBuiltKeywordCatalog m_catalog;
    CFakeApp m_app;
    CRecordingOwner m_document;
    CTestTexParagraph m_paragraph{nullptr, &m_document};
    std::unique_ptr<CPositionPath> m_caret;
    // Starts as true so that a test expecting false proves that the call wrote it.
    bool m_forced = true;
};

TEST_F(ObjectFactoryTest, SelectorsGiveTheirKindsWithTheTablesDefaults) {
    CObjectRequest request;
    // Only the pair is sent, so the symbol 8747, the integral, comes from the defaults.
    ASSERT_TRUE(DecodeObjectRequest(InsertRequest(6, 1), request, nullptr));
    EXPECT_EQ(request.kind, OPERATOR);
    EXPECT_EQ(request.values[1], 8747u);
    EXPECT_EQ(request.values[2], 0u);
    EXPECT_EQ(request.values[3], 0u);

    // Slot 2 is given and slot 1 is not: the given value and the default of 57473 stand side by
    // side.
    CCommandMessage fence = InsertRequest(4, 1);
    fence.SetUnsigned(2, 57494);
    ASSERT_TRUE(DecodeObjectRequest(fence, request, nullptr));
    EXPECT_EQ(request.kind, FENCE);
    EXPECT_EQ(request.values[1], 57473u);
    EXPECT_EQ(request.values[2], 57494u);

    CCommandMessage label = InsertRequest(11, 1);
    label.SetUnsigned(1, 1);
    ASSERT_TRUE(DecodeObjectRequest(label, request, nullptr));
    EXPECT_EQ(request.listKind, LBL_UNDER);
    // The same request object is used again without slot 1, so LBL_OVER also shows that nothing is
    // left over from the label before.
    ASSERT_TRUE(DecodeObjectRequest(InsertRequest(11, 1), request, nullptr));
    EXPECT_EQ(request.listKind, LBL_OVER);

    const struct {
        unsigned type;
        int buttonClass;
    } buttons[] = {{7, CObjectRequest::BUTTON_INDEX_ENTRY},
                   {9, CObjectRequest::BUTTON_COMMAND_FIELD},
                   {11, CObjectRequest::BUTTON_COMMAND_FIELD},
                   {12, CObjectRequest::BUTTON_PLAIN}};
    for (const auto& b : buttons) {
        CCommandMessage button = InsertRequest(12, 1);
        button.SetUnsigned(1, b.type);
        ASSERT_TRUE(DecodeObjectRequest(button, request, nullptr));
        EXPECT_EQ(request.buttonClass, b.buttonClass) << b.type;
    }

    // The 3 sent in slot 2 does not reach the request, which holds 0 there, while the unset slot 1
    // gets its default.
    CCommandMessage decor = InsertRequest(9, 1);
    decor.SetUnsigned(2, 3);
    ASSERT_TRUE(DecodeObjectRequest(decor, request, nullptr));
    EXPECT_EQ(request.values[1], 57497u);
    EXPECT_EQ(request.values[2], 0u);

    ASSERT_TRUE(DecodeObjectRequest(InsertRequest(2, 1), request, nullptr));
    EXPECT_EQ(request.kind, MATRIX);
    EXPECT_EQ(request.values[1], 2u);
    EXPECT_EQ(request.values[4], 2u);

    // No object: selector 20, above 23, a function without a name, a slot 0 that is no pair.
    EXPECT_FALSE(DecodeObjectRequest(InsertRequest(20, 1), request, nullptr));
    EXPECT_FALSE(DecodeObjectRequest(InsertRequest(24, 1), request, nullptr));
    EXPECT_FALSE(DecodeObjectRequest(InsertRequest(7, 1), request, nullptr));
    CCommandMessage function = InsertRequest(7, 1);
    // The name in slot 1 is all that separates this message from the refused one above.
    function.SetString(1, CCharString("sin"));
    EXPECT_TRUE(DecodeObjectRequest(function, request, nullptr));
    CCommandMessage noPair(CMD_INSERT_OBJECT, nullptr);
    // As the first value of a pair, 6 would select an operator; as a plain number it is refused.
    noPair.SetUnsigned(0, 6);
    EXPECT_FALSE(DecodeObjectRequest(noPair, request, nullptr));
    EXPECT_EQ(Create(noPair), nullptr);
    EXPECT_EQ(Create(InsertRequest(20, 1)), nullptr);
}

TEST_F(ObjectFactoryTest, SpecialCharacterSelector) {
    // Without a string in slot 1 the character defaults to an exclamation mark.
    std::unique_ptr<CDocObject> object = Create(InsertRequest(8, 1));
    auto* exclamation = dynamic_cast<CSpecChar*>(object.get());
    ASSERT_NE(exclamation, nullptr);
    EXPECT_EQ(exclamation->GetUnits(), u"!");
    EXPECT_EQ(m_caret, nullptr);

    CCommandMessage arrow = InsertRequest(8, 1);
    // An arrow followed by a combining stroke: two units that stay together in one object.
    const char16_t units[] = {0x2192, 0x0338};
    arrow.SetWideString(1, units, 2);
    // The count of 5 is cut to the 2 units present, as the comparison below shows.
    arrow.SetUnsigned(2, 5); // more than the message holds
    arrow.SetUnsigned(3, 3);
    object = Create(arrow, MATH_TEXT_STYLE);
    auto* negated = dynamic_cast<CSpecChar*>(object.get());
    ASSERT_NE(negated, nullptr);
    EXPECT_EQ(negated->GetUnits(), std::u16string(units, 2));
    EXPECT_EQ(negated->GetMathClass(), 3);
    EXPECT_EQ(negated->GetMode(), MATH_TEXT_STYLE);
}

TEST_F(ObjectFactoryTest, CharacterRoad) {
    // An apostrophe in text is a letter of a word; the caret is the caller's to place.
    std::unique_ptr<CDocObject> object = Create(InsertRequest(39, 0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), WORD);
    EXPECT_EQ(static_cast<CWord*>(object.get())->GetCharAt(0), 39);
    EXPECT_EQ(m_caret, nullptr);
    // The flag was true before the call, so the factory itself has cleared it.
    EXPECT_FALSE(m_forced);

    // A prime in math belongs in a superscript: without the class of scripts installed, no object is made.
    EXPECT_EQ(Create(InsertRequest(39, 0), MATH_TEXT_STYLE), nullptr);

    // A space character with a space type is a space; an ideograph a special character.
    object = Create(InsertRequest(0x00A0, 15));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), UBSPACE);
    // Space type 15 leads to subtype 2, the same subtype that the space selector gives for a 2 in
    // slot 1.
    EXPECT_EQ(object->GetSubtype(), 2);
    object = Create(InsertRequest(0x4E00, 13));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), SPECCHAR);
    EXPECT_EQ(static_cast<CSpecChar*>(object.get())->GetMathClass(), 0);

    // A letter that math refuses is taken as text.
    object = Create(InsertRequest(0xDF, 0), MATH_TEXT_STYLE);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), WORD);
    // Being taken as text does not change the mode: the object keeps the style it was requested
    // with.
    EXPECT_EQ(object->GetMode(), MATH_TEXT_STYLE);

    // Forced: the mode's test is skipped.
    CCommandMessage forced = InsertRequest(0x221E, 0);
    // A 1 in slot 1 forces the character. The infinity sign is then accepted in text style, and
    // its content mode is still math.
    forced.SetUnsigned(1, 1);
    object = Create(forced);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(m_forced);
    EXPECT_EQ(object->GetContentMode(), MODE_MATH);
}

TEST_F(ObjectFactoryTest, SpaceSelectorAndSizedSpaceTypes) {
    CCommandMessage space = InsertRequest(10, 1);
    space.SetUnsigned(1, 2);
    std::unique_ptr<CDocObject> object = Create(space);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), UBSPACE);
    EXPECT_EQ(object->GetSubtype(), 2);

    // Tests each type from 0 to 42, so the gaps count as much as the members: 28 to 34 are sized,
    // while their neighbours 27 and 35 are not.
    for (int type = 0; type <= 42; ++type) {
        const bool sized = type == 17 || type == 21 || type == 23 || type == 25 || type == 26 ||
                           (type >= 28 && type <= 34) || type == 38 || type == 39 || type == 41;
        EXPECT_EQ(IsSizedSpaceType(type), sized) << type;
    }
}

} // namespace
