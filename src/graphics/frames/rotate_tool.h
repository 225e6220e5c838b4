#pragma once

#include "foundation/fix_geometry.h"
#include "graphics/frames/frame_controls.h"

// The rotation tool (kind 12) of three-dimensional plots: a wire-frame box over the plot area that turns with the
// mouse. A drag across the area's width turns the azimuth by 180 degrees, one across its height the polar angle; the
// end of the drag leaves the two angles in the chain as its view angles.
class CRotateTool final : public CFrameControl {
public:
    CRotateTool(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent);

    int HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) override;
    void OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void OnDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    // The box turns over the frame as it stands: a rotation does not hide the frame's drawing as a resize does.
    void BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    void EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    void Draw(CParamPoint offset, int mode) override;
    void UpdateFromChain(CParamRecord& event) override;

    // The polar angle from the z axis and the azimuth from the x axis, 16.16 degrees.
    int32_t GetPolar() const { return m_polar; }
    int32_t GetAzimuth() const { return m_azimuth; }
    const CParamPoint& GetCorner(int n) const { return m_corners[n]; }

private:
    // The view, screen-up and screen-right directions from the angles, then the box's corners on the screen.
    void ComputeViewFrame();
    void ComputeCorners();
    // The segments of the faces turned toward the viewer; a single face is one closed outline from corner 7.
    void DrawBox(CParamPoint offset) const;

    CParamRect m_rect;
    CParamRect m_frame;
    int32_t m_half = 0;
    CParamPoint m_last;
    FixVector m_view;
    FixVector m_right;
    FixVector m_up;
    int32_t m_polar = 45 * 65536;
    int32_t m_azimuth = 45 * 65536;
    CParamPoint m_corners[8];
};
