#include "control_tree_fixture.h"

#include "foundation/fixed_point.h"
#include "graphics/frames/frame_controls.h"
#include "graphics/frames/frame_tools.h"
#include "graphics/frames/rotate_tool.h"
#include "graphics/frames/zoom_tool.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kToolsKey = 5;
constexpr CParamRect kToolsFrame{0, 1000, 2000, 0};
// 1800 wide and 800 high.
constexpr CParamRect kToolsArea{100, 900, 1900, 100};

// The tools of a plot as a press on its palette leaves them: the palette of zoom in, zoom out and rotate in the top
// right corner, the button of the hidden controls in the bottom right one, and the tool of `kind` chosen.
class PlotToolsTest : public ControlTreeFixture {
protected:
    PlotToolsTest() : ControlTreeFixture(kToolsKey) {}
    void Build(int32_t kind, int32_t polar = 45 * FIX_ONE, int32_t azimuth = 45 * FIX_ONE) {
        std::unique_ptr<CParamRecord> event = Event(MOUSE_LEFT_DOUBLE, {1000, 500});
        Append(*event, std::make_unique<CFrameRectParam>(kToolsFrame, 0x8000, kToolsKey, 0));
        const CToolButtonImages buttons[] = {{IMAGE_ROTATE, IMAGE_ROTATE_PRESSED},
                                             {IMAGE_ZOOM_IN, IMAGE_ZOOM_IN_PRESSED},
                                             {IMAGE_ZOOM_OUT, IMAGE_ZOOM_OUT_PRESSED}};
        Append(*event, std::make_unique<CToolPaletteParam>(3, buttons, CParamRect{}, int16_t{0}, kToolsKey, 4));
        const CToolButtonImages hide{IMAGE_HIDE, IMAGE_HIDE_PRESSED};
        Append(*event,
               std::make_unique<CToolPaletteParam>(1, &hide, CParamRect{}, int16_t{IMAGE_HIDE_PRESSED}, kToolsKey, 2));
        Append(*event, std::make_unique<CPlotAreaParam>(kToolsArea, 0, kToolsKey, 0));
        auto angles = std::make_unique<CViewAnglesParam>(kToolsKey, 0);
        angles->SetViewAngles(polar, azimuth, 0, 0);
        Append(*event, std::move(angles));
        auto panel = std::make_unique<CControlDesc>(kToolsKey, 0, &m_state, CONTROL_PANEL, CONTROL_SELECTED);
        auto area = std::make_unique<CControlDesc>(kToolsKey, 0, &m_state, CONTROL_TOOL_AREA, CONTROL_SELECTED);
        area->AddChild(std::make_unique<CControlDesc>(kToolsKey, 4, &m_state, CONTROL_PALETTE, CONTROL_VISIBLE));
        for (int32_t tool : {CONTROL_ROTATE, CONTROL_ZOOM})
            area->AddChild(std::make_unique<CControlDesc>(
                kToolsKey, 0, &m_state, tool,
                tool == kind ? uint16_t{CONTROL_SUPPRESSED | CONTROL_VISIBLE | CONTROL_SELECTED}
                             : uint16_t{CONTROL_SUPPRESSED}));
        panel->AddChild(std::move(area));
        panel->AddChild(std::make_unique<CControlDesc>(kToolsKey, 2, &m_state, CONTROL_PALETTE, CONTROL_VISIBLE));
        BuildRoot(*panel, *event);
    }

    // A press, drag steps to the end point and the release there: the release's status.
    uint32_t Drag(CParamPoint from, CParamPoint to, int steps = 4) {
        Send(MOUSE_LEFT_PRESS, from);
        for (int n = 1; n <= steps; ++n)
            Send(MOUSE_LEFT_DRAG, {from.x + (to.x - from.x) * n / steps, from.y + (to.y - from.y) * n / steps});
        return Send(MOUSE_LEFT_RELEASE, to);
    }
    CToolArea* Area() { return static_cast<CToolArea*>(Panel()->FindChild(CONTROL_TOOL_AREA, 0)); }
    CZoomTool* Zoom() { return static_cast<CZoomTool*>(Area()->FindChild(CONTROL_ZOOM, 0)); }
    CRotateTool* Rotate() { return static_cast<CRotateTool*>(Area()->FindChild(CONTROL_ROTATE, 0)); }
    // The middle of the palette's button of the index, counted down from the top.
    CParamPoint Button(int index, uint16_t corner = 4) {
        CParamRect rect;
        auto* palette = static_cast<CToolPalette*>(corner == 4 ? Area()->FindChild(CONTROL_PALETTE, 4)
                                                               : Panel()->FindChild(CONTROL_PALETTE, corner));
        EXPECT_TRUE(palette->GetRect(rect, corner));
        const int32_t height = (rect.top - rect.bottom) / static_cast<int32_t>(palette->GetButtonCount());
        return {(rect.left + rect.right) / 2, rect.top - index * height - height / 2};
    }
    // The zoom box the last event left in the chain, as a rectangle.
    bool ZoomBox(CParamRect& rect, uint16_t& mode) {
        const CParamPoint* first = nullptr;
        const CParamPoint* second = nullptr;
        uint16_t flags = 0;
        if (!m_last->GetZoomBox(first, second, mode, flags, 0, 0) || !first || !second)
            return false;
        rect = {first->x, second->y, second->x, first->y};
        return true;
    }
    std::vector<CDrawCall> Polylines() const {
        std::vector<CDrawCall> lines;
        for (const CDrawCall& call : m_device.m_draws)
            if (call.kind == CDrawCall::POLYLINE)
                lines.push_back(call);
        return lines;
    }
};

TEST_F(PlotToolsTest, AZoomInBoxIsLeftInTheChainAsDrawn) {
    Build(CONTROL_ZOOM);
    Zoom()->SetMode(1);
    const uint32_t released = Drag({500, 300}, {1100, 700});
    EXPECT_EQ(released & 0x8500, 0x8500u);
    CParamRect rect;
    uint16_t mode = 0;
    ASSERT_TRUE(ZoomBox(rect, mode));
    EXPECT_EQ(rect, (CParamRect{500, 700, 1100, 300}));
    EXPECT_EQ(mode, 1);
    // The box was drawn dotted with the inverting mix on the way, and taken off at the end.
    const std::vector<CDrawCall> lines = Polylines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size() % 2, 0u);
    EXPECT_EQ(lines.front().pen.style, COutputDevice::PEN_DOTTED);
}

TEST_F(PlotToolsTest, AZoomOutOfTheMiddleHalfDoublesTheRangeAboutTheBox) {
    Build(CONTROL_ZOOM);
    // The zoom-out button (the third) chooses the zoom's other direction.
    const CParamPoint out = Button(2);
    Send(MOUSE_LEFT_PRESS, out);
    Send(MOUSE_LEFT_RELEASE, out);
    EXPECT_EQ(Zoom()->GetMode(), 2);
    Drag({550, 300}, {1450, 700});
    CParamRect rect;
    uint16_t mode = 0;
    ASSERT_TRUE(ZoomBox(rect, mode));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(rect, (CParamRect{-800, 1300, 2800, -300}));
}

TEST_F(PlotToolsTest, ABoxOfLessThanFourLineWidthsStoresNothing) {
    Build(CONTROL_ZOOM);
    Zoom()->SetMode(1);
    Drag({500, 300}, {1100, 301}, 1);
    CParamRect rect;
    uint16_t mode = 0;
    EXPECT_FALSE(ZoomBox(rect, mode));
    // Nor does a press and release without a move, nor does a cancelled drag.
    Send(MOUSE_LEFT_PRESS, {500, 300});
    EXPECT_FALSE((Send(MOUSE_LEFT_RELEASE, {500, 300}) & 0x8009) == 0x8009);
    EXPECT_FALSE(ZoomBox(rect, mode));
    Send(MOUSE_LEFT_PRESS, {500, 300});
    Send(MOUSE_LEFT_DRAG, {900, 600});
    EXPECT_EQ(Send(MOUSE_LEFT_CANCEL, {900, 600}) & STATUS_DRAG_END, STATUS_DRAG_END);
    EXPECT_FALSE(ZoomBox(rect, mode));
    EXPECT_FALSE(m_root->IsDragging());
}

TEST_F(PlotToolsTest, TheRotateButtonChoosesTheRotationAndADragAcrossTheWidthTurnsHalfRound) {
    Build(CONTROL_ZOOM);
    const CParamPoint rotate = Button(0);
    Send(MOUSE_LEFT_PRESS, rotate);
    Send(MOUSE_LEFT_RELEASE, rotate);
    EXPECT_EQ(Area()->GetCurrentChild(), Rotate());
    const uint32_t released = Drag({100, 500}, {1900, 500}, 6);
    EXPECT_EQ(released & STATUS_CHANGED, STATUS_CHANGED);
    int32_t polar = 0;
    int32_t azimuth = 0;
    ASSERT_TRUE(m_last->GetViewAngles(polar, azimuth, 0, 0));
    EXPECT_EQ(polar, 45 * FIX_ONE);
    EXPECT_EQ(azimuth, -135 * FIX_ONE);
}

TEST_F(PlotToolsTest, TheAnglesStayInTheirRangesAndTheViewNeverComesOntoTheAxis) {
    Build(CONTROL_ROTATE);
    // A quarter of the height down turns the polar angle from 45 degrees to exactly 0: it stops just short.
    Drag({1000, 500}, {1000, 300}, 1);
    EXPECT_EQ(Rotate()->GetPolar(), -1);
    for (int n = 0; n < 5; ++n)
        Drag({100, 100}, {1899, 899}, 3);
    EXPECT_GT(Rotate()->GetAzimuth(), -360 * FIX_ONE);
    EXPECT_LE(Rotate()->GetAzimuth(), 360 * FIX_ONE);
    EXPECT_GT(Rotate()->GetPolar(), -180 * FIX_ONE);
    EXPECT_LE(Rotate()->GetPolar(), 180 * FIX_ONE);
}

TEST_F(PlotToolsTest, AViewAlongTheZAxisDrawsOneFaceThroughCorners7645) {
    Build(CONTROL_ROTATE, 0, 30 * FIX_ONE);
    m_device.m_draws.clear();
    Send(MOUSE_LEFT_PRESS, {1000, 500});
    Send(MOUSE_LEFT_DRAG, {1001, 500});
    const std::vector<CDrawCall> lines = Polylines();
    ASSERT_FALSE(lines.empty());
    const CRotateTool* tool = Rotate();
    std::vector<DevicePoint> expected;
    for (int corner : {7, 6, 4, 5, 7})
        expected.push_back({tool->GetCorner(corner).x, tool->GetCorner(corner).y});
    EXPECT_EQ(lines.back().points, expected);
    Send(MOUSE_LEFT_CANCEL, {1000, 500});
}

TEST_F(PlotToolsTest, AnOrdinaryViewDrawsThreeFacesAsNineEdges) {
    Build(CONTROL_ROTATE, 60 * FIX_ONE, 30 * FIX_ONE);
    m_device.m_draws.clear();
    Send(MOUSE_LEFT_PRESS, {1000, 500});
    Send(MOUSE_LEFT_DRAG, {1000, 501});
    const std::vector<CDrawCall> lines = Polylines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().points.size(), 18u);
}

TEST_F(PlotToolsTest, TheCornerButtonHidesEveryControl) {
    Build(CONTROL_ZOOM);
    const CParamPoint hide = Button(0, 2);
    const uint32_t pressed = Send(MOUSE_LEFT_PRESS, hide);
    EXPECT_EQ(pressed & (STATUS_SUPPRESS_ALL | STATUS_DONE), STATUS_SUPPRESS_ALL | STATUS_DONE);
    // The tool chosen stays chosen.
    EXPECT_EQ(Area()->GetCurrentChild(), Zoom());
}

} // namespace
