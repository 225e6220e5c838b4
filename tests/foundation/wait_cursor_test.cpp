/*
 * Checks that each CWaitCursor raises the application's wait count while its scope lasts and
 * lowers it at the end, and that a null application is accepted.
 */
#include "foundation/wait_cursor.h"
#include "support/fake_app.h"

#include <gtest/gtest.h>

TEST(WaitCursor, ScopesNest) {
    CFakeApp app;
    {
        const CWaitCursor outer(&app);
        {
            const CWaitCursor inner(&app);
            EXPECT_EQ(app.m_waitCursor, 2);
        }
        EXPECT_EQ(app.m_waitCursor, 1);
    }
    EXPECT_EQ(app.m_waitCursor, 0);
}

TEST(WaitCursor, ShowsNothingWithoutAnApplication) {
    CFakeApp app;
    const CWaitCursor wait(nullptr);
    EXPECT_EQ(app.m_waitCursor, 0) << "only the application handed in is told";
}
