/*
 * Checks which status messages reach the application when text is shown from a format string or
 * from a string resource. The fixture stores one resource string, 700, and hands its module to a
 * fake application. The fake records what it is told in m_statusTexts, which the tests then
 * compare entry by entry.
 */
#include "foundation/resource_module.h"
#include "foundation/status_text.h"
#include "support/fake_app.h"

#include <gtest/gtest.h>

namespace {

class StatusText : public ::testing::Test {
protected:
    void SetUp() override {
        m_module.SetString(700, "Saved %d pages");
        // The application refers to the fixture's module, which is declared first and therefore
        // destroyed last.
        m_app.m_resources = &m_module;
    }

    CResourceModule m_module;
    CFakeApp m_app;
};

} // namespace

TEST_F(StatusText, GoesToTheMessagePane) {
    ShowStatusText(&m_app, "%s at %d", "caret", 4);
    ShowStatusText(&m_app, "%s", "");
    ShowStatusTextId(&m_app, 700, 3);
    ShowStatusTextId(&m_app, 0);
    ShowStatusTextId(&m_app, 701);
    ShowStatusText(&m_app, "plain");
    ShowStatusText(&m_app, nullptr);
    // Seven calls leave six entries, because 701 has no string. Empty text, id 0 and a null format
    // each give an empty entry with clear set.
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

TEST_F(StatusText, ShowsNothingWithoutAnApplication) {
    ShowStatusText(nullptr, "%s", "ignored");
    ShowStatusTextId(nullptr, 700, 3);
    EXPECT_TRUE(m_app.m_statusTexts.empty()) << "only the application handed in is told";
}
