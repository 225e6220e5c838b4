#include "foundation/app_accessors.h"
#include "foundation/resource_module.h"
#include "support/fake_app.h"

#include <gtest/gtest.h>

namespace {

class AppAccessors : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousModule = GetResourceModule();
        m_module.SetString(700, "Saved %d pages");
        SetResourceModule(&m_module);
    }
    void TearDown() override { SetResourceModule(m_previousModule); }

    CResourceModule m_module;
    const CResourceModule* m_previousModule = nullptr;
    CFakeApp m_app;
};

} // namespace

TEST_F(AppAccessors, StatusTextsGoToTheMessagePane) {
    SetStatusText("%s at %d", "caret", 4);
    SetStatusText("%s", "");
    SetStatusTextId(700, 3);
    SetStatusTextId(0);
    SetStatusTextId(701);
    SetStatusTextF("plain");
    SetStatusTextF(nullptr);
    const struct {
        const char* text;
        bool clear;
    } expected[] = {{"caret at 4", false}, {"", true}, {"Saved 3 pages", false}, {"", true},
                    {"plain", false},      {"", true}};
    ASSERT_EQ(m_app.m_statusTexts.size(), std::size(expected)) << "a missing string shows nothing";
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(m_app.m_statusTexts[i].pane, 6);
        EXPECT_EQ(m_app.m_statusTexts[i].text, expected[i].text);
        EXPECT_EQ(m_app.m_statusTexts[i].clear, expected[i].clear);
    }
}

TEST(AppAccessorsTable, StatusTextIdsOfEditKinds) {
    const unsigned expected[] = {0, 4132, 4132, 4133, 4134, 4135, 4136, 4137, 4138, 4133, 6317, 0};
    for (int kind = 0; kind <= 11; ++kind)
        EXPECT_EQ(StatusTextIdForKind(kind), expected[kind]) << "kind " << kind;
    EXPECT_EQ(StatusTextIdForKind(-1), 0u);
}

TEST_F(AppAccessors, CursorsAndModalPhaseNest) {
    BeginWaitCursor();
    BeginWaitCursor();
    EndWaitCursor();
    EXPECT_EQ(m_app.m_waitCursor, 1);
    BeginModalUi();
    BeginModalUi();
    EXPECT_EQ(EndModalUi(), 1);
    EXPECT_EQ(EndModalUi(), 0);
}

TEST_F(AppAccessors, KeyboardFlag) {
    m_app.m_dbcsInput = true;
    EXPECT_TRUE(AppInputFlag());
}

TEST_F(AppAccessors, CataloguesAreLookedUpByResourceId) {
    m_app.m_catalog = {{13005, "Evaluate", 20001, 2}, {13006, "meter", 9001, 1}};
    int value = 0;
    EXPECT_EQ(AppCatalogKeyFromName("Evaluates", 8, value), 20001) << "the length bounds the name";
    EXPECT_EQ(value, 2);
    EXPECT_EQ(AppCatalogKeyFromName("meter", 5, value), 0) << "units live in the second catalogue";
    CCharString name;
    EXPECT_TRUE(AppCatalogNameFromKey(20001, name, value));
    EXPECT_EQ(name, "Evaluate");
    EXPECT_FALSE(AppCatalogNameFromKey(9001, name, value));
}

TEST(AppAccessorsWithoutApplication, AnswerTheirDefaults) {
    SetStatusText("ignored");
    BeginWaitCursor();
    EXPECT_EQ(EndModalUi(), 0);
    EXPECT_FALSE(AppInputFlag());
    int value = 0;
    EXPECT_EQ(AppCatalogKeyFromName("Evaluate", 8, value), 0);
}

TEST(StartupFlag, KeepsWhatStartUpSet) {
    SetStartupFlag(true);
    EXPECT_TRUE(GetStartupFlag());
    SetStartupFlag(false);
    EXPECT_FALSE(GetStartupFlag());
}
