#pragma once

#include "document/objects/device_types.h"
#include "view/view_device_context.h"

#include <cstdint>

class CRenderState;
class CTesvikView;
class CViewRenderState;

// The device mapping of a view's editors and the unit conversions of their render states: each editor (its layout
// key) draws through its own render state's context, mapped for the screen, a printer or a picture.
class CViewMapping {
public:
    explicit CViewMapping(CTesvikView& view) : m_view(view) {}
    CViewMapping(const CViewMapping&) = delete;
    CViewMapping& operator=(const CViewMapping&) = delete;

    // Maps the key's context for the zoom: the screen's logical units, or (printing, pictures: the mode's output
    // bits) the rectangle's area at the scale; `notify` tells the screen editor that the display changed.
    void SetMapping(LayoutKey key, int zoom, bool notify, ViewRect* rect, int32_t mode, const int32_t* scale);
    int GetObjectZoom(LayoutKey key);
    CViewDeviceContext* GetObjectDC(LayoutKey key);
    int GetUnitsPerPixel(LayoutKey key);
    int32_t GetAreaWidth(LayoutKey key);
    int32_t GetAreaHeight(LayoutKey key);
    int32_t GetVisibleWidth(LayoutKey key);
    int32_t GetHorizontalScroll(LayoutKey key);
    int32_t DeviceToPoints(LayoutKey key, int32_t length);
    int32_t PointsToDevice(LayoutKey key, int32_t points);
    int32_t ScaleToDevice(LayoutKey key, int32_t length);
    DevicePoint LogicalToDevice(LayoutKey key, DevicePoint point);
    bool IsDisplayFlagClear(LayoutKey key, uint32_t mask);
    void AccessDisplayFlags(LayoutKey key, bool get, uint32_t& flags);
    bool IsSpecialOutput(LayoutKey key);
    bool IsPictureOutput(LayoutKey key);
    bool SetCurrentObjectMarker(LayoutKey key, int32_t value);
    bool IsFrameActive() const;
    // The screen editor's display flags and zoom become the defaults of new windows (a document that keeps its own
    // keeps them to itself), and whether the document window is maximized; nothing for a read-only document.
    void SaveDisplaySettings();

    // The viewport at the client's bottom-left, the window origin at the horizontal scroll.
    void PlaceScreenOrigins(CViewDeviceContext& dc, const CViewRenderState& state) const;
    // The client rectangle in the logical units of the drawing context.
    ViewRect LogicalClientRect() const;
    // The key's area (its stored point) from a logical rectangle: its width, and its height as a negative y.
    static void StoreArea(CViewRenderState& state, LayoutKey key, const ViewRect& logical);

private:
    CTesvikView& m_view;
};
