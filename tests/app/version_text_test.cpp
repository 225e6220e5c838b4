/*
 * Checks the version text for several letter numbers against the English resources, which replace
 * the current resource module until the test puts the previous one back.
 */
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "foundation/resource_module.h"

#include <gtest/gtest.h>
#include <string>

TEST(VersionText, TheBuildsVersionWithItsLetter) {
    CResourceModule module;
    CCharString error;
    ASSERT_TRUE(module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    const CResourceModule* previous = GetResourceModule();
    SetResourceModule(&module);
    // Letter 1 gives a and 26 gives z; 0 and 27 leave a blank, and 28 starts again at a, as the
    // remainder by 27 does.
    const struct {
        int major, minor, letter, build;
        const char* text;
    } cases[] = {
        {0, 1, 0, 0, "0.1 (build 0)"},    {3, 12, 1, 417, "3.12a(build 417)"}, {3, 12, 26, 1, "3.12z(build 1)"},
        {3, 12, 27, 1, "3.12 (build 1)"}, {3, 12, 28, 1, "3.12a(build 1)"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CTesvikApp::GetVersionText(c.major, c.minor, c.letter, c.build).GetString(), c.text) << c.letter;
    SetResourceModule(previous);
}
