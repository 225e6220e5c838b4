/*
 * Sets engine, computation and picture options through their actions and checks three results: the
 * stored setting, the calls logged by the scripted session, and the text an action reports back.
 * Parameters are checked when they are set, and the helpers execute an action only after it has
 * accepted them. Values are read back through new action objects, so they cannot come from the
 * object that did the writing. The last test leaves the actions aside and drives
 * CFrameDefaultsRecord directly, loading and saving the picture defaults that the size action also
 * changes.
 */
#include "action_fixture.h"

#include "editing/action_codes.h"
#include "editing/action_factory.h"
#include "editing/action_ref.h"
#include "editing/action_settings.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/setting_ids.h"
#include "support/scripted_cas_session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The option actions over the settings of the resource library's schema and a scripted engine.
class OptionActionTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // The option actions report to this session, and its log is what the tests compare.
        Target()->m_session = &m_session;
    }
    int Setting(int section, int key) {
        // Starts at -1, a value no test expects, so a failed read cannot pass for a stored 0.
        int value = -1;
        EXPECT_TRUE(Settings().GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE));
        return value;
    }
    std::string SettingText(int section, int key) {
        CCharString text;
        Settings().GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
        return text.GetString();
    }
    // Sets an engine option as the automation property does: executed only when the list is accepted.
    bool SetEngineOption(int option, int value) {
        const CCharString list[2] = {CCharString(std::to_string(option).c_str()),
                                     CCharString(std::to_string(value).c_str())};
        CActionRef ref(ACT_ENGINE_OPTION, &Settings());
        if (!ref.SetParamList(list))
            return false;
        ref.Execute(Target());
        return true;
    }
    std::string EngineOption(int option) {
        CCharString text;
        // The result is copied into a std::string before the local text is destroyed.
        return CActionRef(ACT_ENGINE_OPTION, &Settings()).GetValueText(text, Target(), option).GetString();
    }
    // No caller asks an action for its document value but the test: it asks a fresh action made by the factory.
    std::string DocumentValue(int code) {
        CCharString text;
        return MakeEditAction(code, &Settings())->GetDocumentValueText(text, Target()).GetString();
    }
    void RunText(int code, const char* text) {
        CActionRef ref(code, &Settings());
        // A refusal ends this helper before Execute, but the calling test goes on after the
        // recorded failure.
        ASSERT_TRUE(ref.SetParamText(CCharString(text)));
        ref.Execute(Target());
    }

    CScriptedCasSession m_session;
};

TEST_F(OptionActionTest, DisplayDigitsAreCheckedAgainstTheComputeDigitsLastSet) {
    ASSERT_TRUE(SetEngineOption(1, 10));
    EXPECT_EQ(Setting(SECTION_MAPLE, 816), 10);
    EXPECT_EQ(EngineOption(1), "10");
    // Options 2 and 3 may not exceed option 1. With 10 stored, 20 and 11 are refused and 10 itself
    // passes; once option 1 is raised to 30, option 3 takes 20.
    EXPECT_FALSE(SetEngineOption(2, 20));
    EXPECT_TRUE(SetEngineOption(2, 10));
    EXPECT_EQ(Setting(SECTION_COMPUTATION, 799), 10);
    EXPECT_FALSE(SetEngineOption(3, 11));
    ASSERT_TRUE(SetEngineOption(1, 30));
    EXPECT_TRUE(SetEngineOption(3, 20));
    // The refused values leave no entry. Option 1 is logged as an engine call, and options 2 and 3
    // as user calls.
    EXPECT_EQ(m_session.Logged(""), (std::vector<std::string>{"engine 8 10", "user 2 10", "engine 8 30", "user 3 20"}));
}

TEST_F(OptionActionTest, EachOptionHasItsRange) {
    struct Case {
        int option;
        int value;
        bool accepted;
    };
    // The order matters: refused values follow accepted ones for the same option, so the checks
    // below also show that 101, 4 and -1 did not overwrite the stored 100 and 3.
    const Case cases[] = {
        {1, 0, false}, {1, 1000, true}, {1, 1001, false}, {4, 100, true}, {4, 101, false},
        {5, 3, true},  {5, 4, false},   {5, -1, false},   {6, 1, false},  {0, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetEngineOption(c.option, c.value), c.accepted) << c.option << "=" << c.value;
    EXPECT_EQ(Setting(SECTION_MAPLE, 817), 100);
    EXPECT_EQ(Setting(SECTION_MAPLE, 818), 3);
    EXPECT_EQ(EngineOption(4), "100");
    // An option number without a value reads as empty text, not as 0.
    EXPECT_EQ(EngineOption(8), "");
    EXPECT_EQ(m_session.Logged("engine"), (std::vector<std::string>{"engine 8 1000", "engine 9 100", "engine 10 3"}));
}

TEST_F(OptionActionTest, EngineOptionsAreOnlySetForMaple) {
    m_session.m_engine = CCasSession::ENGINE_MUPAD;
    EXPECT_TRUE(SetEngineOption(1, 12));
    // The value 12 was accepted but not stored: the setting still has the 10 it starts with in a
    // fresh settings folder.
    EXPECT_EQ(Setting(SECTION_MAPLE, 816), 10);
    EXPECT_TRUE(m_session.m_log.empty());
}

TEST_F(OptionActionTest, AComputationOptionIsSetWhenItChanges) {
    RunText(ACT_COMPUTE_OPTION_1, "1");
    EXPECT_EQ(Setting(SECTION_COMPUTATION, 803), 2);
    // Option 1 is stored as 2 for a text of 1, and a 5 leaves it at 2. Nothing changes on the
    // second run, so the log has a single "user 1 2".
    RunText(ACT_COMPUTE_OPTION_1, "5");
    RunText(ACT_COMPUTE_OPTION_5, "1");
    RunText(ACT_COMPUTE_OPTION_0, "0");
    EXPECT_EQ(Setting(SECTION_COMPUTATION, 805), 1);
    EXPECT_EQ(Setting(SECTION_COMPUTATION, 802), 0);
    EXPECT_EQ(m_session.m_log, (std::vector<std::string>{"user 1 2", "user 5 1", "user 0 0"}));
    EXPECT_EQ(DocumentValue(ACT_COMPUTE_OPTION_1), "2");
    EXPECT_EQ(DocumentValue(ACT_COMPUTE_OPTION_4), "0");
    // This code accepts a text, yet its document value stays "0".
    RunText(ACT_COMPUTE_OPTION_NONE, "1");
    EXPECT_EQ(DocumentValue(ACT_COMPUTE_OPTION_NONE), "0");
}

TEST_F(OptionActionTest, PictureFlagsReportWhatWasSet) {
    RunText(ACT_PICTURE_OPTION_FLAGS, "3");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_OPTION_FLAGS), "3");
    // Going from 3 to 1 shows that the new value replaces the old flags and is not merged into
    // them.
    RunText(ACT_PICTURE_OPTION_FLAGS, "1");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_OPTION_FLAGS), "1");
    RunText(ACT_PICTURE_PLACEMENT, "2");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_PLACEMENT), "2");
    RunText(ACT_PICTURE_PLACEMENT, "0");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_PLACEMENT), "0");
    for (const char* mode : {"0", "1", "2"}) {
        RunText(ACT_PICTURE_DISPLAY_MODE, mode);
        EXPECT_EQ(DocumentValue(ACT_PICTURE_DISPLAY_MODE), mode);
    }
    EXPECT_EQ(DocumentValue(ACT_PICTURE_PLACEMENT), "0") << "the display mode keeps the placement";
    EXPECT_FALSE(CActionRef(ACT_PICTURE_PLACEMENT, &Settings()).SetParamText(CCharString("3")));
    EXPECT_FALSE(CActionRef(ACT_PICTURE_UNIT, &Settings()).SetParamText(CCharString("0")));
    // Every change has the view laid out again.
    EXPECT_EQ(Sent().size(), 7u);
    EXPECT_EQ(Sent().back(), "46");
}

TEST_F(OptionActionTest, PictureSizesAreTakenInTheUnitOfTheDefaults) {
    // An empty entry leaves that side as it is, so the height keeps its 2.00in.
    const CCharString width[2] = {CCharString("3"), CCharString("")};
    CActionRef size(ACT_PICTURE_SIZE, &Settings());
    ASSERT_TRUE(size.SetParamList(width));
    size.Execute(Target());
    EXPECT_EQ(SettingText(824, 827), "ptb,3.00in,2.00in,0.00in");
    CCharString text;
    EXPECT_STREQ(CActionRef(ACT_PICTURE_SIZE, &Settings()).GetValueText(text, Target(), 0).GetString(), "3.00");
    EXPECT_STREQ(CActionRef(ACT_PICTURE_SIZE, &Settings()).GetValueText(text, Target(), 1).GetString(), "2.00");
    for (const char* refused : {"0.01", "23", "x"}) {
        const CCharString list[2] = {CCharString(refused), CCharString("")};
        EXPECT_FALSE(CActionRef(ACT_PICTURE_SIZE, &Settings()).SetParamList(list)) << refused;
    }
    // With both sides empty there is nothing to change, and the list is refused.
    const CCharString none[2] = {CCharString(""), CCharString("")};
    EXPECT_FALSE(CActionRef(ACT_PICTURE_SIZE, &Settings()).SetParamList(none));

    // Changing the unit converts the stored sizes: the width of 3.00in comes back as 7.62cm below,
    // and the 2.54 is taken as centimetres.
    RunText(ACT_PICTURE_UNIT, "2");
    EXPECT_EQ(DocumentValue(ACT_PICTURE_UNIT), "2");
    const CCharString height[2] = {CCharString(""), CCharString("2.54")};
    CActionRef centimetres(ACT_PICTURE_SIZE, &Settings());
    ASSERT_TRUE(centimetres.SetParamList(height));
    centimetres.Execute(Target());
    EXPECT_EQ(SettingText(824, 827), "ptb,7.62cm,2.54cm,0.00cm");
}

TEST_F(OptionActionTest, PictureDefaultsReadBackWhatTheyWrite) {
    struct Case {
        const char* value;
        const char* options;
        int placement;
        int unit;
        int width;
        int height;
        const char* saved;
    };
    // Widths and heights are in 1/1440 inch: 3.00in is 4320, 4.00cm is 4 / 2.54 * 1440, rounded to
    // 2268, and 12.00bp is 12 / 72 * 1440 = 240. The saved text can differ from the loaded one,
    // since "d" is written back as "dptb" and absent sizes are filled in.
    const Case cases[] = {
        {",,,", "", 0x00E0, 4150, 4320, 2880, "ptb,3.00in,2.00in,0.00in"},
        {"ptb,4.00cm,2.00cm,0.00cm", "s", 0x00E0, 4151, 2268, 1134, "ptb,4.00cm,2.00cm,0.00cm"},
        // The height and offset are read in the width's unit, whatever their own words say.
        {"ptb,4.00cm,2.00in,0.00in", "", 0x00E0, 4151, 2268, 1134, "ptb,4.00cm,2.00cm,0.00cm"},
        // Items a short value lacks take their defaults.
        {"d,1.00in", "", 0x00E2, 4150, 1440, 2880, "dptb,1.00in,2.00in,0.00in"},
        {"", "", 0x00E0, 4150, 4320, 2880, "ptb,3.00in,2.00in,0.00in"},
        {"i,12.00bp,6.00pt,0.00bp", "bc", 0x00E1, 4153, 240, 120, "iptb,12.00bp,6.00bp,0.00bp"},
        {"fhwX", "fmbcD", 0x0314, 4150, 4320, 2880, "fhwX,3.00in,2.00in,0.00in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(Settings().SetString(824, 827, CCharString(c.value), SETTINGS_LEVEL_USER));
        ASSERT_TRUE(Settings().SetString(824, 829, CCharString(c.options), SETTINGS_LEVEL_USER));
        // A new record for each row keeps values of the previous one from standing in for items
        // the text lacks.
        CFrameDefaultsRecord defaults;
        defaults.Load(&Settings());
        EXPECT_EQ(defaults.GetPlacement(), c.placement);
        EXPECT_EQ(defaults.GetUnitId(), c.unit);
        EXPECT_EQ(defaults.GetWidth(), c.width);
        EXPECT_EQ(defaults.GetHeight(), c.height);
        EXPECT_TRUE(defaults.Save(&Settings()));
        EXPECT_EQ(SettingText(824, 827), c.saved);
        // The options text must come back unchanged, including letters such as those in "fmbcD".
        EXPECT_EQ(SettingText(824, 829), c.options);
    }
}

} // namespace
