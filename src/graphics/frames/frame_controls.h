#pragma once

#include "document/objects/output_device.h"
#include "graphics/frames/frame_param_chain.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFormatState;

// Control kinds: the kind decides the class a descriptor builds.
enum : int32_t {
    CONTROL_ROOT = 3,
    CONTROL_PANEL = 4,
    CONTROL_HANDLES = 5,
    CONTROL_TOOL_AREA = 6,
    CONTROL_PALETTE = 7,
    CONTROL_RESIZE = 8,
    CONTROL_MOVE = 9,
    CONTROL_PAN = 10,
    CONTROL_ZOOM = 11,
    CONTROL_ROTATE = 12,
    CONTROL_AREA_TOOL = 14,
    CONTROL_POINT_TOOL = 15,
};

// State bits of a control.
enum : uint16_t {
    CONTROL_DRAGGING = 0x0008,
    CONTROL_DRAWN = 0x0100,
    CONTROL_SELECTED = 0x0200,
    CONTROL_ACTIVE = 0x0400,
    CONTROL_SUPPRESSED = 0x0800,
    CONTROL_LOCKED = 0x4000,
    CONTROL_VISIBLE = 0x8000,
};

// Status bits of one event's handling; the frame adds its own above the low 16.
enum : uint32_t {
    STATUS_CURSOR = 0x0001,
    STATUS_PRESS = 0x0002,
    STATUS_RELEASE = 0x0004,
    STATUS_POINT = 0x0008,
    STATUS_SUPPRESS_ALL = 0x0080,
    STATUS_CHANGED = 0x0100,
    STATUS_DRAG_START = 0x0200,
    STATUS_DRAG_END = 0x0400,
    STATUS_POINT_TOOL = 0x0800,
    STATUS_TO_CALLER = 0x1000,
    STATUS_ITEMS_CHANGED = 0x2000,
    STATUS_FINISHED = 0x4000,
    STATUS_CONSUMED = 0x8000,
    STATUS_DONE = STATUS_CONSUMED | STATUS_CURSOR,
};

// Event codes (modifier bits masked off) and the event state word's bits.
enum : uint32_t {
    MOUSE_MOVE = 1,
    MOUSE_LEFT_DRAG = 257,
    MOUSE_LEFT_PRESS = 258,
    MOUSE_LEFT_RELEASE = 260,
    MOUSE_LEFT_DOUBLE = 264,
    MOUSE_LEFT_DRAG_MOVE = 273,
    MOUSE_LEFT_DRAG_RELEASE = 276,
    MOUSE_RIGHT_DRAG = 513,
    MOUSE_RIGHT_PRESS = 514,
    MOUSE_RIGHT_RELEASE = 516,
    MOUSE_RIGHT_DRAG_MOVE = 529,
    MOUSE_RIGHT_DRAG_RELEASE = 532,
    MOUSE_LEFT_CANCEL = 1280,
    MOUSE_RIGHT_CANCEL = 1536,
};
enum : uint16_t { EVENT_TAKEN = 0x0001, EVENT_RIGHT_PENDING = 0x0002, EVENT_DRAGGING = 0x0008, EVENT_HELD = 0x8000 };

// Cursor codes written into the event.
enum : int32_t {
    CURSOR_ARROW = 1,
    CURSOR_SIZE_RISING = 6,
    CURSOR_SIZE_VERTICAL = 7,
    CURSOR_SIZE_FALLING = 8,
    CURSOR_SIZE_HORIZONTAL = 9,
    CURSOR_PAN = 10,
    CURSOR_TOOL = 12,
};

// The pixel mix with which outlines are drawn: a second drawing gives back what was there.
constexpr int kOutlineRaster = 10;
constexpr int32_t kOutlineColour = 0x404040;

// A node of the tree from which a frame's controls are built.
struct CControlDesc {
    CControlDesc(uint32_t ownerKey, uint16_t placeValue, CFormatState* contextValue, int32_t kindValue,
                 uint16_t stateValue)
        : key(ownerKey), place(placeValue), context(contextValue), kind(kindValue), state(stateValue) {}
    // A descriptor of another owner is refused; one without an owner takes this one's.
    bool AddChild(std::unique_ptr<CControlDesc> child);
    bool AddSibling(std::unique_ptr<CControlDesc> sibling);

    uint32_t key;
    uint16_t place;
    CFormatState* context;
    int32_t kind;
    uint16_t state;
    std::unique_ptr<CControlDesc> firstChild;
    std::unique_ptr<CControlDesc> nextSibling;
};

// Event values the controls read and change.
uint16_t EventStateOf(CParamRecord& event);
void ChangeEventState(CParamRecord& event, uint16_t set, uint16_t clear);
CParamPoint EventPointOf(CParamRecord& event);

// One on-screen control of a frame in one view. Controls read what they need from the event's chain and leave their
// results there; the status word tells the frame and the view what to do next.
class CFrameControl {
public:
    CFrameControl(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent);
    virtual ~CFrameControl();
    CFrameControl(const CFrameControl&) = delete;
    CFrameControl& operator=(const CFrameControl&) = delete;

    virtual void HandleEvent(CParamRecord& event, uint32_t& status);
    virtual int HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status);
    virtual void OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit);
    virtual void OnDrag(CParamRecord& event, uint32_t& status, CFrameControl* target);
    virtual void OnRelease(CParamRecord& event, uint32_t& status, CFrameControl* target);
    virtual void OnDoubleClick(CParamRecord& event, uint32_t& status, CFrameControl* target);
    virtual void BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit);
    virtual void CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target);
    virtual void EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target);
    virtual bool GetDragOffset(CParamPoint& offset);
    virtual bool GetDragLimits(int32_t dragKind, uint16_t handle, CParamPoint& lower, CParamPoint& upper);
    virtual bool GetRect(CParamRect& rect, uint16_t place);
    virtual void ChildRectChanged(const CParamRect& rect);
    virtual void ResetDragOffset() {}
    virtual void Show() { m_state |= CONTROL_VISIBLE; }
    virtual void Hide() { m_state &= ~(CONTROL_VISIBLE | CONTROL_ACTIVE | CONTROL_SELECTED); }
    virtual bool IsActive() const { return (m_state & CONTROL_ACTIVE) != 0; }
    virtual void Deactivate() { m_state &= ~(CONTROL_ACTIVE | CONTROL_SELECTED); }
    virtual void Leave() { m_state &= ~CONTROL_ACTIVE; }
    virtual void Release(CFrameControl* target);
    virtual void Select(CFrameControl* target);
    virtual CFrameControl* Activate(CFrameControl* target);
    virtual bool Matches(int32_t kind, uint16_t place) const {
        return kind == m_kind && (place == 0 || place == m_place);
    }
    // Mode bits: 1 be on the screen, 2 the children too, 4 the screen was repainted.
    virtual void Draw(CParamPoint offset, int mode);
    virtual void UpdateFromChain(CParamRecord&) {}
    virtual int32_t GetColour() const;
    virtual int32_t GetLineWidth() const;
    virtual uint16_t GetGrabbedHandle() const { return 0; }
    virtual bool IsDragging() const { return (m_state & CONTROL_DRAGGING) != 0; }
    virtual void SetOptions(uint16_t set, uint16_t clear, bool recurse);
    virtual uint16_t ModifyState(uint16_t set, uint16_t clear, bool recurse);
    // The zoom tool's direction: 1 in, 2 out.
    virtual void SetMode(uint16_t) {}

    int32_t GetKind() const { return m_kind; }
    uint16_t GetState() const { return m_state; }
    uint16_t GetPlace() const { return m_place; }
    uint16_t GetOptions() const { return m_options; }
    CFrameControl* GetParent() const { return m_parent; }
    CFormatState* GetContext() const { return m_context; }
    bool IsVisible() const { return (m_state & CONTROL_VISIBLE) != 0; }
    bool IsSelected() const { return (m_state & CONTROL_SELECTED) != 0; }
    bool IsSuppressed() const { return (m_state & CONTROL_SUPPRESSED) != 0; }
    // Whether the outline ought to be on the screen against whether it is; draws it when they differ.
    bool NeedsDrawing(bool want, int mode) const;

protected:
    // A group adopts the controls it holds.
    friend class CControlGroup;

    // The plain dispatch of one event to this control alone.
    void DispatchOwn(CParamRecord& event, uint32_t& status);
    COutputDevice* Device() const;
    // Takes the options from the chain's selection flags when they carry some.
    void ReadOptions(CParamRecord& event);
    // The pen of the controls' outlines: one pixel wide in the tree's colour.
    COutputDevice::PenRecord OutlinePen(bool dotted) const;
    // An outline shifted by the offset, in the controls' pen and pixel mix, so that a second drawing takes it off:
    // closed through the points, else the points taken in pairs as separate segments.
    void DrawOutline(CParamPoint offset, const CParamPoint* points, int count, bool dotted, bool closed) const;
    // Draws at the event's frame origin, when the event has one.
    void DrawAtOrigin(CParamRecord& event, int mode);
    // Takes a press for a drag of this control's own: the clip and pan-limit records were for the press alone, the
    // event is held and taken.
    void TakePress(CParamRecord& event, uint32_t& status);
    // A move of a tool's own drag, over the frame as it stands: the first marks the drag; the parent is told.
    void FollowToolDrag(CParamRecord& event, uint32_t& status);
    // The start of a tool's own drag: the frame's drawing stays (a resize hides it), the parent is told, the first
    // move followed.
    void BeginToolDrag(CParamRecord& event, uint32_t& status, int hit);

    int32_t m_kind;
    uint16_t m_state = 0;
    uint16_t m_place = 0;
    uint16_t m_options = 0;
    CFormatState* m_context = nullptr;
    CFrameControl* m_parent = nullptr;
};

// A control that holds others: it offers each event to its current child first, then to the others, and handles it
// itself when none finished it.
class CControlGroup : public CFrameControl {
public:
    using CFrameControl::CFrameControl;

    void HandleEvent(CParamRecord& event, uint32_t& status) override;
    void Release(CFrameControl* target) override;
    void Select(CFrameControl* target) override;
    CFrameControl* Activate(CFrameControl* target) override;
    void Leave() override;
    void Deactivate() override;
    void Draw(CParamPoint offset, int mode) override;
    void UpdateFromChain(CParamRecord& event) override;
    uint16_t GetGrabbedHandle() const override;
    bool IsDragging() const override;
    void SetOptions(uint16_t set, uint16_t clear, bool recurse) override;
    uint16_t ModifyState(uint16_t set, uint16_t clear, bool recurse) override;

    virtual void OnChildResult(CFrameControl* child, CParamRecord& event, uint32_t& status);
    virtual void HandleOwnEvent(CParamRecord& event, uint32_t& status) { DispatchOwn(event, status); }
    virtual void AdoptChildResult(CParamRecord&, CFrameControl*) {}
    // Builds the children the descriptors name, skipping the kinds this group does not make.
    bool BuildChildren(const CControlDesc* first, CParamRecord& event);
    CFrameControl* FindChild(int32_t kind, uint16_t place) const;
    // A press on a palette of this group chooses the tool its image names; the corner-2 palette's button hides the
    // controls.
    void OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) override;
    // Makes the child tool that a palette image names (either of its pair) the current one, in the zoom's direction
    // for a zoom button, with its cursor in the event; null when the group holds no such tool.
    CFrameControl* SelectToolOfImage(uint16_t image, CParamRecord& event);
    bool AddChild(std::unique_ptr<CFrameControl> child);
    size_t GetChildCount() const { return m_children.size(); }
    CFrameControl* GetCurrentChild() const { return m_current; }

protected:
    // The control of the descriptor's kind, or null for a kind this group does not make.
    virtual std::unique_ptr<CFrameControl> MakeChild(const CControlDesc& desc, CParamRecord& event);

    std::vector<std::unique_ptr<CFrameControl>> m_children;
    // The child that sees events first; the group itself when none.
    CFrameControl* m_current = this;
};

// The controls of one frame in one view.
class CControlRoot final : public CControlGroup {
public:
    CControlRoot(const CControlDesc& desc, CParamRecord& event);

    void Select(CFrameControl* target) override;
    void ChildRectChanged(const CParamRect&) override {}
    void UpdateFromChain(CParamRecord& event) override;
    int32_t GetColour() const override { return m_colour; }
    int32_t GetLineWidth() const override { return m_lineWidth; }
    void OnChildResult(CFrameControl* child, CParamRecord& event, uint32_t& status) override;
    void HandleOwnEvent(CParamRecord& event, uint32_t& status) override;

    uint32_t GetOwnerKey() const { return m_ownerKey; }
    bool IsRefreshPending() const { return m_refreshPending; }
    void SetRefreshPending(bool pending) { m_refreshPending = pending; }

private:
    void ReadLineWidth();

    uint32_t m_ownerKey;
    bool m_refreshPending = false;
    CParamRect m_clip;
    int32_t m_lineWidth = 1;
    int32_t m_colour = kOutlineColour;
};
