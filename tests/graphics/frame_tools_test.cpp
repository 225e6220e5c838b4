#include "control_tree_fixture.h"

#include "graphics/frames/frame_controls.h"
#include "graphics/frames/frame_tools.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kKey = 3;
// The frame's rectangle and, inside it, the area its tools work on (device units, y up).
constexpr CParamRect kFrame{0, 1000, 2000, 0};
constexpr CParamRect kArea{100, 900, 1900, 100};

// The controls of a plot frame shown with its tools, as a double click builds them: the palette of the pan and the
// point tool in the top right corner, the pan chosen; each event goes through the root as the frame hands it on.
class FrameToolsTest : public ControlTreeFixture {
protected:
    FrameToolsTest() : ControlTreeFixture(kKey) {}
    void SetUp() override { Build(false); }
    // With the handles, as a click builds the controls: the handles take the frame's presses, the palette shows.
    void Build(bool handles) {
        std::unique_ptr<CParamRecord> event = Event(MOUSE_LEFT_DOUBLE, {1000, 500});
        Append(*event, std::make_unique<CFrameRectParam>(kFrame, 0x8000, kKey, 0));
        const CToolButtonImages buttons[] = {{IMAGE_PAN, IMAGE_PAN_PRESSED}, {IMAGE_POINT, IMAGE_POINT_PRESSED}};
        Append(*event, std::make_unique<CToolPaletteParam>(2, buttons, CParamRect{}, int16_t{IMAGE_PAN_PRESSED}, kKey,
                                                           uint16_t{4}));
        Append(*event, std::make_unique<CPlotAreaParam>(kArea, 0, kKey, 0));
        auto panel = std::make_unique<CControlDesc>(kKey, 0, &m_state, CONTROL_PANEL, CONTROL_SELECTED);
        if (handles) {
            auto frame = std::make_unique<CControlDesc>(kKey, 0, &m_state, CONTROL_HANDLES, CONTROL_SELECTED);
            frame->AddChild(std::make_unique<CControlDesc>(kKey, 0, &m_state, CONTROL_RESIZE, CONTROL_SELECTED));
            frame->AddChild(std::make_unique<CControlDesc>(kKey, 0, &m_state, CONTROL_MOVE, 0));
            panel->AddChild(std::move(frame));
            Append(*event, std::make_unique<CSelectionParam>(0, kFrame, 0, kKey, 0));
        }
        auto area = std::make_unique<CControlDesc>(kKey, 0, &m_state, CONTROL_TOOL_AREA,
                                                   handles ? CONTROL_VISIBLE : CONTROL_SELECTED);
        area->AddChild(std::make_unique<CControlDesc>(kKey, 4, &m_state, CONTROL_PALETTE, CONTROL_VISIBLE));
        area->AddChild(std::make_unique<CControlDesc>(kKey, 0, &m_state, CONTROL_PAN,
                                                      CONTROL_SUPPRESSED | CONTROL_VISIBLE | CONTROL_SELECTED));
        area->AddChild(std::make_unique<CControlDesc>(kKey, 0, &m_state, CONTROL_POINT_TOOL, CONTROL_SUPPRESSED));
        panel->AddChild(std::move(area));
        BuildRoot(*panel, *event);
    }

    CToolArea* Area() { return static_cast<CToolArea*>(Panel()->FindChild(CONTROL_TOOL_AREA, 0)); }
    CToolPalette* Palette() { return static_cast<CToolPalette*>(Area()->FindChild(CONTROL_PALETTE, 4)); }
};

TEST_F(FrameToolsTest, ThePaletteStandsInTheTopRightCornerWithThePanPressed) {
    CToolPalette* palette = Palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetButtonCount(), 2u);
    EXPECT_EQ(palette->GetPressedImage(), IMAGE_PAN_PRESSED);
    CParamRect rect;
    ASSERT_TRUE(palette->GetRect(rect, 4));
    // One column of two buttons against the frame's top right corner.
    EXPECT_EQ(rect.right, kFrame.right);
    EXPECT_EQ(rect.top, kFrame.top);
    EXPECT_EQ(rect.right - rect.left, (rect.top - rect.bottom) / 2);
    EXPECT_EQ(Area()->GetCurrentChild()->GetKind(), CONTROL_PAN);
}

TEST_F(FrameToolsTest, ThePointButtonChoosesThePointToolWhoseClickAsksForThePoint) {
    CParamRect rect;
    ASSERT_TRUE(Palette()->GetRect(rect, 4));
    const int32_t height = (rect.top - rect.bottom) / 2;
    // The second button lies under the first.
    const CParamPoint button{rect.left + 2, rect.top - height - 2};
    const uint32_t pressed = Send(MOUSE_LEFT_PRESS, button);
    EXPECT_EQ(pressed & 0x0800, 0x0800u);
    Send(MOUSE_LEFT_RELEASE, button);
    EXPECT_EQ(Palette()->GetPressedImage(), IMAGE_POINT_PRESSED);
    EXPECT_EQ(Area()->GetCurrentChild()->GetKind(), CONTROL_POINT_TOOL);
    // A click on the plot: the frame is told to read the point (8), with the tool's cursor.
    const uint32_t click = Send(MOUSE_LEFT_PRESS, {1000, 500});
    EXPECT_EQ(click & 0x8009, 0x8009u);
    int32_t cursor = 0;
    m_last->GetCursor(cursor, 0, 0);
    EXPECT_EQ(cursor, CURSOR_TOOL);
    EXPECT_FALSE(Send(MOUSE_LEFT_RELEASE, {1000, 500}) & STATUS_POINT);
    // A move over the plot asks for the point too, to be shown.
    EXPECT_EQ(Send(MOUSE_MOVE, {1200, 300}) & 0x8008, 0x8008u);
    // Outside the plot area nothing is asked.
    EXPECT_FALSE(Send(MOUSE_MOVE, {50, 50}) & STATUS_POINT);
    EXPECT_FALSE(Send(MOUSE_LEFT_PRESS, {50, 50}) & STATUS_POINT);
}

TEST_F(FrameToolsTest, MovesAskForNoPointWhileThePanIsChosen) {
    EXPECT_FALSE(Send(MOUSE_MOVE, {1200, 300}) & STATUS_POINT);
}

TEST_F(FrameToolsTest, AButtonOverTheHandlesChoosesItsToolBeforeTheHandlesTakeThePress) {
    Build(true);
    CControlGroup* panel = Panel();
    EXPECT_EQ(panel->GetCurrentChild()->GetKind(), CONTROL_HANDLES);
    CParamRect rect;
    ASSERT_TRUE(Palette()->GetRect(rect, 4));
    const CParamPoint button{rect.left + 2, rect.bottom + 2};
    EXPECT_EQ(Send(MOUSE_LEFT_PRESS, button) & 0x0800, 0x0800u);
    Send(MOUSE_LEFT_RELEASE, button);
    EXPECT_EQ(panel->GetCurrentChild(), Area());
    EXPECT_EQ(Area()->GetCurrentChild()->GetKind(), CONTROL_POINT_TOOL);
    EXPECT_FALSE(m_root->IsDragging());
    EXPECT_EQ(Send(MOUSE_LEFT_PRESS, {1000, 500}) & 0x8009, 0x8009u);
}

TEST_F(FrameToolsTest, APanDragLeavesTheMovedAreaInTheChain) {
    Send(MOUSE_LEFT_PRESS, {1000, 500});
    for (int step = 1; step <= 4; ++step)
        Send(MOUSE_LEFT_DRAG, {1000 + 30 * step, 500 - 20 * step});
    const uint32_t released = Send(MOUSE_LEFT_RELEASE, {1120, 420});
    EXPECT_EQ(released & STATUS_CHANGED, STATUS_CHANGED);
    CParamRect moved;
    ASSERT_TRUE(m_last->GetPlotArea(moved, 0, 0));
    EXPECT_EQ(moved, (CParamRect{kArea.left + 120, kArea.top - 80, kArea.right + 120, kArea.bottom - 80}));
    // A press and release without a move leaves nothing to apply.
    Send(MOUSE_LEFT_PRESS, {1000, 500});
    const uint32_t still = Send(MOUSE_LEFT_RELEASE, {1000, 500});
    EXPECT_FALSE(still & STATUS_CHANGED);
    EXPECT_FALSE(m_last->GetPlotArea(moved, 0, 0));
}

TEST_F(FrameToolsTest, ACancelledPanLeavesNothing) {
    Send(MOUSE_LEFT_PRESS, {1000, 500});
    Send(MOUSE_LEFT_DRAG, {1300, 500});
    const uint32_t cancelled = Send(MOUSE_LEFT_CANCEL, {1300, 500});
    EXPECT_TRUE(cancelled & STATUS_DRAG_END);
    CParamRect moved;
    EXPECT_FALSE(m_last->GetPlotArea(moved, 0, 0));
    EXPECT_FALSE(m_root->IsDragging());
}

} // namespace
