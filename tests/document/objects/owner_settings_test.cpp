/*
 * Checks that editing commands read their options through the paragraph's owner. The fixture gives
 * one paragraph an owner that answers with the test's settings store and leaves another without an
 * owner. Each test changes a setting, runs the same command against both paragraphs and compares
 * the outcomes.
 */
#include "document/objects/edit_context.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/word.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "support/recording_owner.h"
#include "support/settings_fixture.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Objects edited in a paragraph follow the options of the settings store its owner answers; without an owner (or
// a store) they take the schema's defaults.
class OwnerSettingsTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        m_owner.m_settings = &Settings();
    }
    void SetInt(int section, int key, int value) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(Settings().SetInt(section, key, value, SETTINGS_LEVEL_USER));
    }

    // Declared before the paragraph that points to it, so it is destroyed after it.
    CRecordingOwner m_owner;
    CTestTexParagraph m_paragraph{nullptr, &m_owner};
    CTestTexParagraph m_ownerless;
};

// "xey" with an acute accent on its "e", then a grave accent put on that letter in the paragraph.
std::u16string Regraved(CTexParagraph& paragraph) {
    auto units = std::make_unique<CUniText>();
    for (const char16_t c : std::u16string(u"x\u00E9y"))
        units->InsertChars(c, units->GetCharCount(), CUniText::MODE_TEXT, true);
    CWord word(std::move(units), MODE_TEXT);
    CCommandMessage grave(CMD_DECORATE, nullptr);
    grave.SetPair(0, CValuePair(0, 0));
    // The 0 stands for the base letter, and slot 2 carries the length of both units.
    const char16_t marks[] = {0, 0x0300};
    grave.SetWideString(1, marks, 2);
    grave.SetUnsigned(2, 2);
    CEditContext context;
    context.paragraph = &paragraph;
    // Position 2 lies behind the second letter, the one to be accented.
    CPositionPath afterE(&word, 2);
    EXPECT_EQ(word.HandleCommand(grave, 3, &afterE, MODE_TEXT, context), EDIT_HANDLED);
    return {word.GetText()->GetUnits(), static_cast<size_t>(word.GetText()->GetUnitCount())};
}

TEST_F(OwnerSettingsTest, ANewAccentReplacesTheOldOneAsTheOwnersSettingsSay) {
    SetInt(SECTION_EDITING, KEY_EDITING_ACCENT_REPLACES_ACCENT, 0);
    EXPECT_EQ(Regraved(m_paragraph), u"x\u00E9\u0300y");
    SetInt(SECTION_EDITING, KEY_EDITING_ACCENT_REPLACES_ACCENT, 1);
    EXPECT_EQ(Regraved(m_paragraph), u"x\u00E8y");
    // The store says 0 again, yet the ownerless paragraph replaces the accent, so the default must
    // be to replace.
    SetInt(SECTION_EDITING, KEY_EDITING_ACCENT_REPLACES_ACCENT, 0);
    EXPECT_EQ(Regraved(m_ownerless), u"x\u00E8y");
}

TEST_F(OwnerSettingsTest, ANewFunctionTakesTheLimitsPlacementOfTheOwnersSettings) {
    SetInt(SECTION_MATH, KEY_MATH_LIMITS_PLACEMENT, 2);
    CCommandMessage function(CMD_INSERT_OBJECT, nullptr);
    function.SetPair(0, CValuePair(SELECT_FUNCTION, 1));
    function.SetString(1, CCharString("lim"));
    CObjectRequest request;
    ASSERT_TRUE(DecodeObjectRequest(function, request, SettingsOf(&m_paragraph)));
    EXPECT_EQ(request.values[3], 2u);
    ASSERT_TRUE(DecodeObjectRequest(function, request, SettingsOf(&m_ownerless)));
    // The 2 in the store does not reach this paragraph; 0 is the default.
    EXPECT_EQ(request.values[3], 0u);
}

} // namespace
