#pragma once

#include "document/objects/device_types.h"
#include "document/objects/output_device.h"
#include "document/objects/render_state.h"
#include "view/view_device_context.h"

#include <QPen>
#include <cstdint>

class CDocObject;
class CPlotRecord;
class CTesvikView;

// The view's shape services: clipping, editor origins, frame boxes, rules, rectangles, polylines, composite symbols
// and plot frames, each for a render key of the view. Their bodies live in view_shape_services.cpp,
// view_shapes_rectangles.cpp and view_shapes_plot_frames.cpp.
class CViewShapes {
public:
    explicit CViewShapes(CTesvikView& view) : m_view(view) {}
    CViewShapes(const CViewShapes&) = delete;
    CViewShapes& operator=(const CViewShapes&) = delete;

    // The previous clip box; an empty rectangle removes the clip.
    ViewRect SetClipArea(LayoutKey key, const ViewRect& rect);
    CRenderState::Entry* SetEditorOrigin(LayoutKey key, DevicePoint point);
    void DrawFrameBox(LayoutKey key, DevicePoint position, const CBox& box);
    // A colour with bit 31 set draws in the current text colour.
    void DrawRule(LayoutKey key, DevicePoint position, int32_t halfHeight, int32_t length, int mask, bool doubled,
                  uint32_t colour);
    void DrawRectangles(LayoutKey key, int count, const ViewRect* rects, const COutputDevice::PenRecord* pen,
                        int32_t brush, int rasterCode);
    void DrawPolyline(LayoutKey key, int count, const DevicePoint* points, const COutputDevice::PenRecord& pen,
                      int rasterCode, bool joined);
    // The symbol painter's drawing of a composite symbol over the box.
    void DrawSymbol(LayoutKey key, char16_t code, DevicePoint position, const CBox& box);
    // Has the computation session make the plot of the frame's record when the record asks for it, then draw it into
    // the drawing's painter over the area (y up). False when the area is not visible.
    bool DrawPlotFrame(LayoutKey key, const FixRect& area, CPlotRecord& record, CDocObject* frame);
    // The pen of a pen description (none: solid black, one pixel) as the display flags and colour mode draw it.
    QPen MakeShapePen(LayoutKey key, const COutputDevice::PenRecord* pen);

private:
    CTesvikView& m_view;
    // Set while the session makes a plot: a drawing the engine's messages bring about meanwhile draws no plot.
    bool m_makingPlot = false;
};
