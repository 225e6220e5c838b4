#pragma once

#include "graphics/frames/frame_controls.h"

#include <memory>
#include <vector>

class CPicture;

// The tool control a button's image (either of its pair) chooses, with the zoom's direction for the zoom buttons
// (else 0); 0 for an image that names no tool.
int32_t ToolKindOfImage(uint16_t image, uint16_t& mode);
// The cursor over the tool of the kind.
int32_t ToolCursorOfKind(int32_t kind);

// The images of the tool buttons, normal and pressed.
enum : uint16_t {
    IMAGE_ZOOM_IN = 11501,
    IMAGE_ZOOM_IN_PRESSED = 11502,
    IMAGE_ZOOM_OUT = 11503,
    IMAGE_ZOOM_OUT_PRESSED = 11504,
    IMAGE_HIDE = 11505,
    IMAGE_HIDE_PRESSED = 11506,
    IMAGE_ROTATE = 11507,
    IMAGE_ROTATE_PRESSED = 11508,
    IMAGE_PAN = 11509,
    IMAGE_PAN_PRESSED = 11510,
    IMAGE_POINT = 11514,
    IMAGE_POINT_PRESSED = 11515,
};

// A column of picture buttons in one corner of the frame (place 1 bottom left, 2 bottom right, 3 top left, 4 top
// right) that chooses the tool its parent offers. The buttons are the images its corner's palette record names; a
// press on one makes it the pressed button, and the parent's tool follows it.
class CToolPalette final : public CFrameControl {
public:
    CToolPalette(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent);
    ~CToolPalette() override;

    int HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) override;
    void OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void OnRelease(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    void EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override {
        OnRelease(event, status, target);
    }
    bool GetRect(CParamRect& rect, uint16_t place) override;
    void Draw(CParamPoint offset, int mode) override;
    void UpdateFromChain(CParamRecord& event) override;

    // Whether the palette is on the screen with a button under the point.
    bool IsOverButton(CParamPoint point) const { return (m_state & CONTROL_DRAWN) && ButtonAt(point) >= 0; }
    // The image the pressed button shows as pressed; 0 without one.
    uint16_t GetPressedImage() const;
    size_t GetButtonCount() const { return m_buttons.size(); }

private:
    struct Button {
        CToolButtonImages images;
        std::unique_ptr<CPicture> picture;
    };
    // The button's rectangle in the grid: a column from the palette's corner away from the frame's edge, the next
    // column further in.
    CParamRect ButtonRect(size_t index) const;
    // Places the grid in its corner of the frame's rectangle.
    void Layout(const CParamRect& frame);
    // The button under the point, or -1.
    int ButtonAt(CParamPoint point) const;

    std::vector<Button> m_buttons;
    int m_pressed = -1;
    uint16_t m_rows = 1;
    uint16_t m_columns = 1;
    int32_t m_buttonWidth = 0;
    int32_t m_buttonHeight = 0;
    CParamRect m_rect;
};

// The tools over a frame's contents (kind 6) and the point tool of plots (kind 15). The area holds the palette of its
// corner and the tools; a press in the area with the pan tool current starts a drag of the pan outline over the
// contents, whose end leaves the moved area in the chain. A press or a move over the contents with the point tool
// tells the frame to read the point (status 8).
class CToolArea final : public CControlGroup {
public:
    CToolArea(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent);

    int HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) override;
    void OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    void CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    void EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) override;
    bool GetDragOffset(CParamPoint& offset) override;
    void ResetDragOffset() override { m_dragOffset = {}; }
    void AdoptChildResult(CParamRecord& event, CFrameControl* child) override;
    void UpdateFromChain(CParamRecord& event) override;
    void HandleOwnEvent(CParamRecord& event, uint32_t& status) override;

    // Makes the tool of the palette's image current, and the area the current control of its parent; whether the
    // image names one of the area's tools.
    bool ChooseTool(uint16_t image, CParamRecord& event, uint32_t& status);
    // Whether the point lies on a button of the area's palette on the screen.
    bool IsOverPalette(CParamPoint point) const;

private:
    // The cursor of the current tool.
    int32_t ToolCursor() const;

    CParamRect m_rect;
    CParamPoint m_dragOffset;
    bool m_dragged = false;
};
