#include "control_tree_fixture.h"
#include "frame_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/fixed_point.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_controls.h"
#include "graphics/frames/frame_handles.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/frame_tools.h"
#include "graphics/frames/graphic_frame.h"
#include "graphics/frames/rotate_tool.h"
#include "graphics/frames/zoom_tool.h"
#include "support/fake_app.h"
#include "support/fake_view.h"
#include "support/recording_document_host.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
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

constexpr int kEditorKey = 5;
constexpr int32_t kPoint = 100; // device units of the test device per point

// A picture frame laid out on the test device, worked with mouse messages as the editor sends them (to the document's
// host, whose application has the view active): the frame's origin at (0, 0), the position after it a frame's width
// to the right.
class FrameMouseTest : public FrameTest {
protected:
    FrameMouseTest() {
        m_app.m_activeView = &m_view;
        m_host.m_app = &m_app;
    }

    CGraphicFrame* Lay(const std::string& letters, const std::string& sizes = "{2in}{1in}{0pt}") {
        m_device.m_scale = 65536 * 20;
        m_paragraph = Read("\\FRAME{" + letters + "}" + sizes + "{}{}{}{}");
        CGraphicFrame* frame = First<CGraphicFrame>(*m_paragraph);
        if (frame)
            Relayout(*frame);
        return frame;
    }
    void Relayout(CGraphicFrame& frame) {
        frame.Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
        m_frameWidth = frame.GetCachedWidth(&m_device);
    }
    const CFrameBox& Box(CGraphicFrame& frame) { return *static_cast<CFrameBox*>(frame.FindBox(&m_device)); }

    CCommandMessage Message(unsigned word, CParamPoint at) {
        CCommandMessage message(CMD_KEY_MOVE_CODE, &m_host);
        message.SetInt(1, m_frameWidth);
        message.SetInt(2, 0);
        message.SetUnsigned(3, word);
        message.SetPointer(5, static_cast<CFormatState*>(&m_state));
        message.SetUnsigned(6, 0);
        message.SetInt(7, kEditorKey);
        message.SetUnsigned(8, m_readOnly);
        message.SetPair(10, CValuePair(at.x, at.y));
        return message;
    }
    int Press(CGraphicFrame& frame, CParamPoint at) {
        CCommandMessage message = Message(MOUSE_LEFT_PRESS, at);
        return frame.TrackMouse(nullptr, nullptr, nullptr, nullptr, message, MODE_TEXT);
    }
    int Send(CGraphicFrame& frame, unsigned word, CParamPoint at) {
        CCommandMessage message = Message(word, at);
        return frame.HandleMouse(nullptr, nullptr, nullptr, nullptr, message, MODE_TEXT);
    }
    // A press, moves to the point in steps, and the release there; then the view applies what the drag answered.
    int Drag(CGraphicFrame& frame, CParamPoint from, CParamPoint to) {
        int result = Send(frame, MOUSE_LEFT_PRESS, from);
        for (int step = 1; step <= 4; ++step)
            result |= Send(frame, MOUSE_LEFT_DRAG,
                           {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        result |= Send(frame, MOUSE_LEFT_RELEASE, to);
        ApplyAnswers(frame);
        return result;
    }
    // The frame sheet's answer made of each drag answer the view was posted, handed to the frame as the editor does:
    // the frame's own answer leaves its controls in place.
    int ApplyAnswers(CGraphicFrame& frame) {
        int applied = 0;
        for (CFakeView::Received& received : m_view.m_received) {
            EXPECT_EQ(received.message.GetCode(), CMD_FRAME_DRAGGED);
            CCommandMessage answer(CMD_DECORATE, nullptr);
            CValuePair selector;
            void* record = nullptr;
            received.message.GetPair(0, selector);
            received.message.GetPointer(1, record);
            answer.SetPair(0, selector);
            answer.SetPointer(1, record);
            EXPECT_EQ(frame.ViewMessage(&m_device, nullptr, answer), 0);
            CEditContext context;
            EXPECT_EQ(frame.HandleCommand(answer, 1, nullptr, MODE_TEXT, context), EDIT_HANDLED);
            EXPECT_EQ(context.changed, 1);
            Relayout(frame);
            ++applied;
        }
        m_view.m_received.clear();
        return applied;
    }
    // The middle of a handle given by its column (0 centre, 1 left, 2 right) and row (0 middle, 1 bottom, 2 top).
    CParamPoint Handle(CGraphicFrame& frame, int column, int row) {
        const CFrameBox& box = Box(frame);
        const int32_t left = box.m_originX, right = left + box.m_frameWidth;
        const int32_t top = box.m_frameHeight - box.m_frameDepth, bottom = -box.m_frameDepth;
        const int32_t xs[] = {(left + right) / 2, left - 2, right + 2};
        const int32_t ys[] = {(top + bottom) / 2, bottom - 2, top + 2};
        return {xs[column], ys[row]};
    }
    CParamPoint Middle(CGraphicFrame& frame) { return Handle(frame, 0, 0); }

    int CountDrawn(CDrawCall::Kind kind) {
        return static_cast<int>(std::count_if(m_device.m_draws.begin(), m_device.m_draws.end(),
                                              [kind](const CDrawCall& call) { return call.kind == kind; }));
    }

    static constexpr int CMD_KEY_MOVE_CODE = 0;
    CFakeApp m_app;
    CRecordingDocumentHost m_host;
    CFakeView m_view;
    CTestOutputDevice m_device;
    CTestFormatState m_state{m_device, m_styles, &m_device};
    std::unique_ptr<CObjectList> m_paragraph;
    int m_readOnly = 0;
    int32_t m_frameWidth = 0;
};

TEST_F(FrameMouseTest, APressOnTheFrameShowsEightHandlesOfASixthOfItsSizeWithinBounds) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    const int result = Press(*frame, Middle(*frame));
    EXPECT_EQ(result & 0x9000, 0x9000);
    CControlRoot* root = frame->FindViewItem(kEditorKey);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(frame->GetInteractionState() & 0x8400, 0x8400);
    // The handles drawn once, eight rectangles with the inverting mix.
    ASSERT_EQ(CountDrawn(CDrawCall::RECTANGLES), 1);
    const CDrawCall& handles = *std::find_if(m_device.m_draws.begin(), m_device.m_draws.end(),
                                             [](const CDrawCall& call) { return call.kind == CDrawCall::RECTANGLES; });
    EXPECT_EQ(handles.points.size(), 16u);
    EXPECT_EQ(handles.mode, kOutlineRaster);
    // 2in by 1in: a sixth is beyond the bounds of 8 and 9 device pixels (20 units each here); a small frame takes
    // its sixth, never below 4 pixels.
    const int32_t width = handles.points[1].x - handles.points[0].x;
    const int32_t height = handles.points[0].y - handles.points[1].y;
    EXPECT_EQ(width, 8 * 20);
    EXPECT_EQ(height, 9 * 20);
    for (const auto& [sizes, w, h] : {std::tuple{std::string("{60pt}{6pt}{0pt}"), 6000, 600},
                                      std::tuple{std::string("{3pt}{3pt}{0pt}"), 300, 300}}) {
        m_device.m_draws.clear();
        CGraphicFrame* small = Lay("ihF", sizes);
        ASSERT_NE(small, nullptr);
        Press(*small, Middle(*small));
        ASSERT_EQ(CountDrawn(CDrawCall::RECTANGLES), 1) << sizes;
        const CDrawCall& drawn = m_device.m_draws.back();
        EXPECT_EQ(drawn.points[1].x - drawn.points[0].x, std::min(160, std::max(w / 6, 80))) << sizes;
        EXPECT_EQ(drawn.points[0].y - drawn.points[1].y, std::min(180, std::max(h / 6, 80))) << sizes;
    }
}

TEST_F(FrameMouseTest, NoControlsInAReadOnlyDocumentOrOnAFrameOfNoSize) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    m_readOnly = 1;
    EXPECT_EQ(Press(*frame, Middle(*frame)) & 0x9000, 0);
    EXPECT_EQ(frame->FindViewItem(kEditorKey), nullptr);
    m_readOnly = 0;
    // Outside the frame nothing either.
    EXPECT_EQ(Press(*frame, {-500, -500}) & 0x9000, 0);
    EXPECT_EQ(frame->FindViewItem(kEditorKey), nullptr);
    EXPECT_EQ(m_device.m_draws.size(), 0u);
}

TEST_F(FrameMouseTest, DraggingTheBottomHandleDownMakesTheFrameThatMuchTaller) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    const CFrameBoxValues before = Box(*frame);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const CParamPoint grab = Handle(*frame, 0, 1);
    const int result = Drag(*frame, grab, {grab.x + 37, grab.y - 10 * kPoint});
    EXPECT_TRUE(result & 0x100000);
    EXPECT_TRUE(result & 0x100);
    EXPECT_EQ(frame->GetHeight().GetDeviceLength(&m_state), before.m_frameHeight + 10 * kPoint);
    EXPECT_EQ(frame->GetWidth().GetDeviceLength(&m_state), before.m_frameWidth);
    EXPECT_EQ(frame->GetDepth().GetDeviceLength(&m_state), 0);
    // Written with the new height, which reads back as it was.
    const std::string written = Write(*frame);
    EXPECT_EQ(written.rfind("\\FRAME{ihF}{2in}{", 0), 0u) << written;
    std::unique_ptr<CObjectList> again = Read(written);
    CGraphicFrame* reread = First<CGraphicFrame>(*again);
    ASSERT_NE(reread, nullptr);
    EXPECT_NEAR(reread->GetHeight().GetDeviceLength(&m_state), before.m_frameHeight + 10 * kPoint, 1);
    // The controls stay for the next drag.
    EXPECT_NE(frame->FindViewItem(kEditorKey), nullptr);
}

TEST_F(FrameMouseTest, ACornerKeepsTheProportionsAndNoResizeGoesBelowEightLineWidths) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    const CFrameBoxValues before = Box(*frame);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const CParamPoint corner = Handle(*frame, 2, 2);
    Drag(*frame, corner, {corner.x + 2000, corner.y + 200});
    const int32_t width = frame->GetWidth().GetDeviceLength(&m_state);
    const int32_t height = frame->GetHeight().GetDeviceLength(&m_state);
    EXPECT_EQ(width, before.m_frameWidth + 2000);
    EXPECT_NEAR(static_cast<double>(width) / height, static_cast<double>(before.m_frameWidth) / before.m_frameHeight,
                0.01);
    // Pulled far past the opposite corner: the outline stops short of it and never turns over.
    Relayout(*frame);
    CControlRoot* root = frame->FindViewItem(kEditorKey);
    ASSERT_NE(root, nullptr);
    const int32_t least = 8 * root->GetLineWidth();
    const CParamPoint right = Handle(*frame, 2, 0);
    Drag(*frame, right, {-1000000, right.y});
    EXPECT_EQ(frame->GetWidth().GetDeviceLength(&m_state), least);
    Relayout(*frame);
    const CParamPoint top = Handle(*frame, 0, 2);
    Drag(*frame, top, {top.x, -1000000});
    EXPECT_EQ(frame->GetHeight().GetDeviceLength(&m_state), least);
    EXPECT_GT(frame->GetWidth().GetDeviceLength(&m_state), 0);
}

TEST_F(FrameMouseTest, AClickWithoutAMoveOrACancelledDragChangesNothing) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    const std::string written = Write(*frame);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const CParamPoint grab = Handle(*frame, 0, 1);
    EXPECT_EQ(Send(*frame, MOUSE_LEFT_PRESS, grab) & 0x8000, 0x8000);
    EXPECT_EQ(Send(*frame, MOUSE_LEFT_RELEASE, grab) & 0x100000, 0);
    EXPECT_EQ(Write(*frame), written);
    EXPECT_TRUE(m_view.m_received.empty());
    // A cancel during a drag: the outline goes, the frame keeps its size, the handles come back.
    Send(*frame, MOUSE_LEFT_PRESS, grab);
    Send(*frame, MOUSE_LEFT_DRAG, {grab.x, grab.y - 3000});
    CControlRoot* root = frame->FindViewItem(kEditorKey);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsDragging());
    const int cancelled = Send(*frame, MOUSE_LEFT_CANCEL, {grab.x, grab.y - 3000});
    EXPECT_TRUE(cancelled & 0x0400);
    EXPECT_FALSE(root->IsDragging());
    Send(*frame, MOUSE_LEFT_RELEASE, {grab.x, grab.y - 3000});
    EXPECT_EQ(Write(*frame), written);
    EXPECT_TRUE(m_view.m_received.empty());
    // Every outline drawn was taken off again: the inverting draws of each shape come in pairs.
    EXPECT_EQ(CountDrawn(CDrawCall::POLYLINE) % 2, 0);
    EXPECT_EQ(CountDrawn(CDrawCall::RECTANGLES) % 2, 1);
}

// The drag changes nothing itself: the view gets the sheet's answer, which it applies as one undo step. Until then
// the source is as it was; a frame that keeps its proportions stops keeping them only with the new size.
TEST_F(FrameMouseTest, ADragIsHandedToTheViewAsTheSheetsAnswer) {
    CGraphicFrame* frame = Lay("ihF", "{2in}{1in}{0pt}");
    ASSERT_NE(frame, nullptr);
    frame->SetFlags(FRAME_KEEP_ASPECT);
    const std::string written = Write(*frame);
    const int32_t height = frame->GetHeight().GetDeviceLength(&m_state);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const CParamPoint grab = Handle(*frame, 0, 1);
    int result = Send(*frame, MOUSE_LEFT_PRESS, grab);
    for (int step = 1; step <= 4; ++step)
        result |= Send(*frame, MOUSE_LEFT_DRAG, {grab.x, grab.y - 500 * step});
    result |= Send(*frame, MOUSE_LEFT_RELEASE, {grab.x, grab.y - 2000});
    EXPECT_TRUE(result & 0x100000);
    EXPECT_EQ(Write(*frame), written);
    EXPECT_TRUE(frame->GetFlags() & FRAME_KEEP_ASPECT);
    ASSERT_EQ(m_view.m_received.size(), 1u);
    const CCommandMessage& request = m_view.m_received[0].message;
    CValuePair selector;
    CFramePlacement* record = nullptr;
    ASSERT_TRUE(request.GetPair(0, selector) && request.GetPointer(1, record) && record);
    EXPECT_EQ(selector, CValuePair(SELECT_FRAME, 1));
    EXPECT_EQ(record->m_target, frame);
    EXPECT_EQ(record->m_changeMask & (CFramePlacement::CHANGE_APPLY | CFramePlacement::CHANGE_BY_MOUSE),
              CFramePlacement::CHANGE_APPLY | CFramePlacement::CHANGE_BY_MOUSE);
    EXPECT_EQ(ApplyAnswers(*frame), 1);
    EXPECT_FALSE(frame->GetFlags() & FRAME_KEEP_ASPECT);
    EXPECT_EQ(frame->GetHeight().GetDeviceLength(&m_state), height + 2000);
    EXPECT_NE(frame->FindViewItem(kEditorKey), nullptr);
}

TEST_F(FrameMouseTest, AClickOutsideOrACommandRemovesTheControls) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    Press(*frame, Middle(*frame));
    Send(*frame, MOUSE_LEFT_RELEASE, Middle(*frame));
    const int outside = Send(*frame, MOUSE_LEFT_PRESS, {-5000, -5000});
    EXPECT_TRUE(outside & 0x2000);
    EXPECT_EQ(frame->FindViewItem(kEditorKey), nullptr);
    // The handles were drawn; the view repaints without them.
    EXPECT_EQ(CountDrawn(CDrawCall::RECTANGLES), 1);
    EXPECT_EQ(CountDrawn(CDrawCall::INVALIDATE_ALL), 1);
    Press(*frame, Middle(*frame));
    CCommandMessage command(1, nullptr);
    const int answer = frame->ViewMessage(&m_device, nullptr, command);
    EXPECT_EQ(answer & 0x2030, 0x2030);
    EXPECT_EQ(frame->FindViewItem(kEditorKey), nullptr);
    EXPECT_FALSE(frame->HasViewItems());
}

// A group that stands for a locked tree: it consumes every event and none of its children sees one.
TEST_F(FrameMouseTest, ALockedGroupConsumesEveryEvent) {
    CGraphicFrame* frame = Lay("ihF");
    ASSERT_NE(frame, nullptr);
    Press(*frame, Middle(*frame));
    CControlRoot* root = frame->FindViewItem(kEditorKey);
    ASSERT_NE(root, nullptr);
    root->ModifyState(CONTROL_LOCKED, 0, false);
    const CParamPoint grab = Handle(*frame, 0, 1);
    const int result = Send(*frame, MOUSE_LEFT_PRESS, grab);
    EXPECT_EQ(result & 0x8001, 0x8001);
    EXPECT_EQ(root->GetGrabbedHandle(), 0);
    EXPECT_FALSE(root->IsDragging());
}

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
