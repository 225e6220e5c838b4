#pragma once

#include "graphics/frames/frame_controls.h"

#include <memory>

// The zoom tool (kind 11): a box drawn with the mouse over the plot area. Zooming in, the box becomes the area shown;
// zooming out, the area shown shrinks into the box. The end of a drag leaves the box in the chain as its zoom box,
// whose rectangle the frame applies to its contents.
class CZoomTool final : public CFrameControl {
public:
    CZoomTool(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent);

    int HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) override;
    void OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void OnDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    // The box is drawn over the frame as it stands: a zoom does not hide the frame's drawing as a resize does.
    void BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    void EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    // The zoom's result: the box, widened by a hundredth of the reference when flat; zooming out, mapped outward so
    // that the reference would shrink into the box.
    bool GetRect(CParamRect& rect, uint16_t place) override;
    void Draw(CParamPoint offset, int mode) override;
    void UpdateFromChain(CParamRecord& event) override;
    void SetMode(uint16_t mode) override { m_mode = mode; }

    uint16_t GetMode() const { return m_mode; }

private:
    // Moves the box's end to the point, kept to the reference's proportions or edges as the options ask.
    void FollowPoint(CParamPoint point);

    std::unique_ptr<CParamPoint> m_start;
    std::unique_ptr<CParamPoint> m_end;
    // The area the zoom works on (the plot area, else the frame), and where the tool answers hits.
    CParamRect m_reference{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    CParamRect m_frame;
    // 1 zoom in, 2 zoom out.
    uint16_t m_mode = 0;
};
