#include "foundation/modal_phase.h"
#include "foundation/wait_cursor.h"
#include "support/fake_app.h"

#include <gtest/gtest.h>

namespace {

// A scope of the application's nests, and tells only the application handed to it.
template <class Scope>
void ExpectScopesNest(int CFakeApp::*count) {
    CFakeApp app;
    {
        const Scope outer(&app);
        {
            const Scope inner(&app);
            EXPECT_EQ(app.*count, 2);
        }
        EXPECT_EQ(app.*count, 1);
    }
    EXPECT_EQ(app.*count, 0);
    const Scope none(nullptr);
    EXPECT_EQ(app.*count, 0) << "only the application handed in is told";
}

} // namespace

TEST(AppScopes, WaitCursorsNest) {
    ExpectScopesNest<CWaitCursor>(&CFakeApp::m_waitCursor);
}

TEST(AppScopes, ModalPhasesNest) {
    ExpectScopesNest<CModalPhase>(&CFakeApp::m_modalPhase);
}
