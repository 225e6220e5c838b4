/*
 * Counts nested modal scopes on a fake application: entering raises the counter, leaving lowers
 * it, so it reads 2, 1 and 0, and a null application is accepted.
 */
#include "foundation/modal_phase.h"
#include "support/fake_app.h"

#include <gtest/gtest.h>

TEST(ModalPhase, ScopesNest) {
    CFakeApp app;
    {
        const CModalPhase outer(&app);
        {
            const CModalPhase inner(&app);
            EXPECT_EQ(app.m_modalPhase, 2);
        }
        EXPECT_EQ(app.m_modalPhase, 1);
    }
    EXPECT_EQ(app.m_modalPhase, 0);
}

TEST(ModalPhase, IsNoneWithoutAnApplication) {
    CFakeApp app;
    const CModalPhase modal(nullptr);
    EXPECT_EQ(app.m_modalPhase, 0) << "only the application handed in is told";
}
