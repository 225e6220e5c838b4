#include "view_engine_fixture.h"

namespace {

using ViewIdleTest = EngineViewFixture;

// After the document changed, paints only collect their areas until the idle step lays out and draws them.
TEST_F(ViewIdleTest, PaintsWaitForTheIdleStepAfterAnUpdate) {
    m_view->GetPainter().OnUpdate();
    EXPECT_TRUE(m_view->IsIdlePending());
    m_view->OnDraw(ViewRect{10, 10, 80, 40});
    m_view->OnDraw(ViewRect{50, 30, 120, 90});
    EXPECT_EQ(m_view->GetPainter().GetPendingArea(), (ViewRect{10, 10, 120, 90}));

    EXPECT_TRUE(m_view->RunIdleLayout());
    EXPECT_FALSE(m_view->IsIdlePending());
    EXPECT_TRUE(m_view->GetPainter().GetPendingArea().IsEmpty());
    // Drawing is possible again: a paint is not collected.
    m_view->OnDraw(ViewRect{10, 10, 80, 40});
    EXPECT_TRUE(m_view->GetPainter().GetPendingArea().IsEmpty());
}

} // namespace
