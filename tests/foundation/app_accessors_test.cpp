/*
 * Checks the accessors that take no application argument. While the fixture's fake application is
 * alive they answer from its fields; with none they fall back to false and 0.
 */
#include "foundation/app_accessors.h"
#include "support/fake_app.h"

#include <gtest/gtest.h>

namespace {

class AppAccessors : public ::testing::Test {
protected:
    CFakeApp m_app;
};

} // namespace

TEST_F(AppAccessors, KeyboardFlag) {
    m_app.m_dbcsInput = true;
    EXPECT_TRUE(AppInputFlag());
}

TEST_F(AppAccessors, CataloguesAreLookedUpByResourceId) {
    m_app.m_catalog = {{13005, "Evaluate", 20001, 2}, {13006, "meter", 9001, 1}};
    int value = 0;
    // Only the first 8 characters count, so "Evaluates" matches the stored "Evaluate" and gives
    // its key 20001 and value 2.
    EXPECT_EQ(AppCatalogKeyFromName("Evaluates", 8, value), 20001) << "the length bounds the name";
    EXPECT_EQ(value, 2);
    EXPECT_EQ(AppCatalogKeyFromName("meter", 5, value), 0) << "units live in the second catalogue";
    CCharString name;
    EXPECT_TRUE(AppCatalogNameFromKey(20001, name, value));
    EXPECT_EQ(name, "Evaluate");
    EXPECT_FALSE(AppCatalogNameFromKey(9001, name, value));
}

TEST(AppAccessorsWithoutApplication, AnswerTheirDefaults) {
    EXPECT_FALSE(AppInputFlag());
    int value = 0;
    EXPECT_EQ(AppCatalogKeyFromName("Evaluate", 8, value), 0);
}
