#pragma once

#include "document/objects/device_types.h"

#include <cstdint>

class CTesvikView;

// The scrolling and zoom of a view: its scroll bars' actions become the editor's scroll requests, the editor's
// scrolls move the pixels of the view's image (and what is collected to be drawn with them), and the screen editor's
// horizontal scroll is kept here in steps of a twentieth of the area's width; the zoom is the screen editor's.
class CViewScrolling {
public:
    // Zoom limits in per cent; a sub-document's view goes no further than SUB_DOCUMENT_MAX_ZOOM.
    enum : int { MIN_ZOOM = 50, MAX_ZOOM = 400, SUB_DOCUMENT_MAX_ZOOM = 150 };
    // The zoom range that an activated view reports to the main frame.
    struct ZoomRange {
        bool readOnly = false;
        int maximum = MAX_ZOOM;
        int minimum = MIN_ZOOM;
    };

    explicit CViewScrolling(CTesvikView& view) : m_view(view) {}
    CViewScrolling(const CViewScrolling&) = delete;
    CViewScrolling& operator=(const CViewScrolling&) = delete;

    void SetScrollPosition(LayoutKey key, bool vertical, int position);
    bool ScrollHorizontally(LayoutKey key, int code, int position);
    bool ScrollRect(LayoutKey key, DevicePoint from, DevicePoint to, int32_t dx, int32_t dy, int mode);
    // The scroll bars' actions, as CMD_SCROLL requests.
    void OnScrollBarAction(bool vertical, int action);
    // The screen editor's zoom in per cent; 100 without an editor.
    int GetZoom() const;
    ZoomRange GetZoomRange() const;

private:
    CTesvikView& m_view;
};
