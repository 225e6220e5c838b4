#pragma once

#include "document/objects/device_types.h"

#include <cstdint>

class CTesvikView;

// The scrolling of a view: its scroll bars' actions become the editor's scroll requests, the editor's scrolls move
// the pixels of the view's image (and what is collected to be drawn with them), and the screen editor's horizontal
// scroll is kept here in steps of a twentieth of the area's width.
class CViewScrolling {
public:
    explicit CViewScrolling(CTesvikView& view) : m_view(view) {}
    CViewScrolling(const CViewScrolling&) = delete;
    CViewScrolling& operator=(const CViewScrolling&) = delete;

    void SetScrollPosition(LayoutKey key, bool vertical, int position);
    bool ScrollHorizontally(LayoutKey key, int code, int position);
    bool ScrollRect(LayoutKey key, DevicePoint from, DevicePoint to, int32_t dx, int32_t dy, int mode);
    // The scroll bars' actions, as CMD_SCROLL requests.
    void OnScrollBarAction(bool vertical, int action);

private:
    CTesvikView& m_view;
};
