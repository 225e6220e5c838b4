/*
 * Carries a frame's mouse events down a tree of controls and turns them into presses, drags,
 * releases and cursor changes. A group offers an event to its children in a set order, then
 * handles it itself; DispatchOwn maps the event code to a handler, and the handler passes the call
 * up through the parents with the original target, so that each level can tell whether it is the
 * one meant. One status word runs through the whole walk, and consumed plus cursor together end
 * it. Groups own their children, which are built from a descriptor tree, and colour and line width
 * are asked for upwards, as far as the root.
 */
#include "graphics/frames/frame_controls.h"

#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "graphics/frames/frame_handles.h"
#include "graphics/frames/frame_tools.h"

#include <algorithm>
#include <vector>

namespace {

// The rule thickness among a font's parameters.
constexpr int kRuleThicknessParam = 13;

// Both bits are needed: 0x8000 (consumed) alone is not finished, because a cursor may still be
// chosen; 0x8001 is.
bool IsFinished(uint32_t status) {
    return (status & STATUS_DONE) == STATUS_DONE;
}

} // namespace

// The child is taken by value, so a refused one is destroyed along with its subtree.
bool CControlDesc::AddChild(std::unique_ptr<CControlDesc> child) {
    if (!child)
        return false;
    // Only this node's key is filled in; descriptors already hanging below it keep theirs.
    if (child->key == 0)
        child->key = key;
    else if (child->key != key)
        return false;
    if (!firstChild) {
        firstChild = std::move(child);
        return true;
    }
    // The first child has this node's key by now, so the sibling's key test passes and the new
    // child goes to the end of the list.
    return firstChild->AddSibling(std::move(child));
}

bool CControlDesc::AddSibling(std::unique_ptr<CControlDesc> sibling) {
    if (!sibling)
        return false;
    if (sibling->key == 0)
        sibling->key = key;
    else if (sibling->key != key)
        return false;
    // Appending at the tail keeps the order of adding, which is the order in which BuildChildren
    // makes the controls.
    CControlDesc* last = this;
    while (last->nextSibling)
        last = last->nextSibling.get();
    last->nextSibling = std::move(sibling);
    return true;
}

// Starts from 0, so an event for which the call writes nothing reads as having no bits set.
uint16_t EventStateOf(CParamRecord& event) {
    uint16_t state = 0;
    event.GetEventState(state, 0, 0);
    return state;
}

// Clears before it sets, so a bit named in both ends up set: state 0x0009 with set 0x8000 and
// clear 0x0009 becomes 0x8000.
void ChangeEventState(CParamRecord& event, uint16_t set, uint16_t clear) {
    event.SetEventState(static_cast<uint16_t>((EventStateOf(event) & ~clear) | set), 0, 0);
}

CParamPoint EventPointOf(CParamRecord& event) {
    CParamPoint point;
    event.GetPoint(point, 0, 0);
    return point;
}

// The base control.

CFrameControl::CFrameControl(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent)
    : m_kind(desc.kind), m_state(desc.state), m_place(desc.place), m_context(desc.context), m_parent(parent) {
    // Runs after the initialisers, so m_options keeps its default 0 when the event carries no
    // usable flags.
    ReadOptions(event);
}

CFrameControl::~CFrameControl() = default;

void CFrameControl::ReadOptions(CParamRecord& event) {
    // Bit 0x8000 marks "no flags": it is preset here, and a value that still has it leaves
    // m_options alone even when the call succeeds.
    uint16_t flags = 0x8000;
    if (event.GetSelectionFlags(flags, 0, 0) && !(flags & 0x8000))
        m_options = flags;
}

COutputDevice* CFrameControl::Device() const {
    return m_context ? m_context->GetOutputDevice() : nullptr;
}

// GetColour is virtual and climbs to the root, so the outlines of one tree share a colour.
COutputDevice::PenRecord CFrameControl::OutlinePen(bool dotted) const {
    COutputDevice::PenRecord pen;
    pen.width = 1;
    pen.style = dotted ? COutputDevice::PEN_DOTTED : COutputDevice::PEN_SOLID;
    pen.colour = GetColour();
    return pen;
}

// A device implies a context, since Device() gives null without one; that is why m_context is used
// below without a test of its own.
void CFrameControl::DrawOutline(CParamPoint offset, const CParamPoint* points, int count, bool dotted,
                                bool closed) const {
    COutputDevice* device = Device();
    if (!device || count < 2)
        return;
    std::vector<DevicePoint> shifted;
    // One place more than the points, for the repeated first point of a closed outline.
    shifted.reserve(static_cast<size_t>(count) + 1);
    for (int n = 0; n < count; ++n)
        shifted.push_back({offset.x + points[n].x, offset.y + points[n].y});
    if (closed)
        shifted.push_back(shifted.front());
    // The count passed is of lines, not points: four points closed are sent as five points and 4
    // lines, four points open as two separate lines. An odd last point of an open outline is not
    // drawn.
    device->DrawPolyline(m_context->GetView(), closed ? count : count / 2, shifted.data(), OutlinePen(dotted),
                         kOutlineRaster, closed);
}

void CFrameControl::DrawAtOrigin(CParamRecord& event, int mode) {
    CParamPoint origin;
    if (event.GetOrigin(origin, 0, 0))
        Draw(origin, mode);
}

void CFrameControl::TakePress(CParamRecord& event, uint32_t& status) {
    CParamRecord* found = nullptr;
    event.RemoveClipRect(found, 0, 0);
    // The first removal may have left a record here; the second starts from null again.
    found = nullptr;
    event.RemovePanLimit(found, 0, 0);
    ChangeEventState(event, EVENT_HELD | EVENT_TAKEN, 0);
    status |= STATUS_CONSUMED | STATUS_TO_CALLER | STATUS_PRESS;
}

void CFrameControl::FollowToolDrag(CParamRecord& event, uint32_t& status) {
    // The flag makes the event state change once per drag; later moves only add their status bits
    // and tell the parent.
    if (!(m_state & CONTROL_DRAGGING)) {
        m_state |= CONTROL_DRAGGING;
        ChangeEventState(event, EVENT_HELD | EVENT_TAKEN | EVENT_DRAGGING, 0);
    }
    // STATUS_DRAG_START is left out on purpose of the flow here: with it the parent group would
    // mark itself suppressed in OnChildResult.
    status |= STATUS_CONSUMED | STATUS_TO_CALLER;
    if (CFrameControl* parent = GetParent())
        parent->OnDrag(event, status, this);
}

void CFrameControl::BeginToolDrag(CParamRecord& event, uint32_t& status, int hit) {
    m_state &= ~CONTROL_SUPPRESSED;
    // The parent gets this control as target, so a parent with the base BeginDrag only passes the
    // call up and starts no drag of its own.
    if (CFrameControl* parent = GetParent())
        parent->BeginDrag(event, status, this, hit);
    OnDrag(event, status, this);
}

void CFrameControl::HandleEvent(CParamRecord& event, uint32_t& status) {
    DispatchOwn(event, status);
}

// Works in three steps: settle a drag that the event contradicts, normalise the code, then call
// the handler for it. The hit test runs only when no drag is under way, so during a drag hit stays
// 0 and the cursor is not touched.
void CFrameControl::DispatchOwn(CParamRecord& event, uint32_t& status) {
    if (IsFinished(status))
        return;
    uint32_t code = 0;
    event.GetEventCode(code, 0, 0);
    code &= 0xfff;
    // Bit 0x800 is taken off for the tests on the kind of event: 0x902 counts as 0x102, a left
    // press.
    const uint32_t plain = code & ~0x800u;
    int32_t cursor = 0;
    event.GetCursor(cursor, 0, 0);
    int hit = 0;
    if (!IsDragging()) {
        if (plain == MOUSE_MOVE || plain == MOUSE_LEFT_DRAG || plain == MOUSE_LEFT_PRESS || plain == MOUSE_LEFT_DOUBLE)
            hit = HitTest(event, cursor, status);
    } else if (plain & 0x400) {
        // Both cancel codes, 1280 and 1536, contain 0x400. The base CancelDrag consumes the event,
        // so the switch below is then skipped.
        CancelDrag(event, status, this);
        status |= STATUS_DRAG_END;
    } else if (plain != 0 && plain != MOUSE_LEFT_DRAG && plain != MOUSE_LEFT_RELEASE && plain != MOUSE_LEFT_DRAG_MOVE &&
               plain != MOUSE_LEFT_DRAG_RELEASE) {
        // Any other event that does not belong to a left drag, such as a plain move or a new
        // press, means the release was missed, and the drag ends here. Code 0 is left to the
        // button test below.
        EndDrag(event, status, this);
    }
    // An active control that sees no button any more takes the event as the end of its drag.
    if (IsActive() && !(code & 0x300))
        code = MOUSE_LEFT_DRAG_RELEASE;
    // For an active control the 0x800 bit means that the drag goes on, whatever the rest says:
    // 0x902 becomes 257. For an inactive one the bit is dropped and 0x902 is the press 258.
    if (code & 0x800)
        code = IsActive() ? MOUSE_LEFT_DRAG : code & ~0x800u;
    if (!(status & STATUS_CONSUMED)) {
        switch (code) {
        case MOUSE_LEFT_DOUBLE:
            if (hit)
                OnDoubleClick(event, status, this);
            else if (IsActive())
                status |= STATUS_CONSUMED;
            break;
        case MOUSE_LEFT_PRESS:
            if (IsDragging()) {
                OnDrag(event, status, this);
            } else if (hit) {
                OnPress(event, status, this, hit);
            } else if (IsActive()) {
                // A press beside an active control deactivates it and stays unconsumed, so that
                // another control can still take it.
                Release(nullptr);
                status &= ~STATUS_CONSUMED;
            }
            break;
        case MOUSE_MOVE:
            // With the cursor set at the end, a move over a visible control reaches STATUS_DONE,
            // and the groups stop offering it.
            if (hit)
                status |= STATUS_CONSUMED;
            break;
        case MOUSE_LEFT_DRAG:
        case MOUSE_LEFT_DRAG_MOVE:
            // A press only makes the control active; the first drag event after it starts the
            // drag, and later ones continue it.
            if (IsDragging())
                OnDrag(event, status, this);
            else if (IsActive())
                BeginDrag(event, status, this, hit);
            break;
        case MOUSE_LEFT_RELEASE:
        case MOUSE_LEFT_DRAG_RELEASE:
            // A release without a drag is a click and goes to OnRelease.
            if (IsDragging())
                EndDrag(event, status, this);
            else if (IsActive())
                OnRelease(event, status, this);
            break;
        case MOUSE_LEFT_CANCEL:
        case MOUSE_RIGHT_CANCEL:
            if (IsActive())
                status |= STATUS_CONSUMED;
            break;
        default:
            break;
        }
    }
    // An active control claims the event even when no handler ran, so that it does not reach the
    // controls behind.
    if (IsActive())
        status |= STATUS_CONSUMED;
    if (!(status & STATUS_CURSOR) && hit && IsVisible()) {
        event.SetCursor(cursor, 0, 0);
        status |= STATUS_CURSOR;
    }
}

int CFrameControl::HitTest(CParamRecord&, int32_t&, uint32_t&) {
    return 0;
}

// Ancestors only show themselves; the target alone becomes active. Activate runs before the
// parent's OnPress, so each group above already has the right current child when it hears of the
// press.
void CFrameControl::OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (!IsVisible())
        Show();
    if (target == this) {
        m_state &= ~CONTROL_SUPPRESSED;
        Activate(this);
        ChangeEventState(event, EVENT_TAKEN, 0);
    }
    if (m_parent)
        m_parent->OnPress(event, status, target, hit);
}

// Drag start is reported on every move, not just the first, so the group keeps itself suppressed
// for the whole drag.
void CFrameControl::OnDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target == this)
        status |= STATUS_CONSUMED | STATUS_TO_CALLER | STATUS_DRAG_START;
    if (m_parent)
        m_parent->OnDrag(event, status, target);
}

// Every level releases itself, whoever the target is. A null target yields STATUS_RELEASE without
// consuming the event.
void CFrameControl::OnRelease(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target)
        status |= STATUS_CONSUMED | STATUS_DRAG_END;
    ResetDragOffset();
    Release(nullptr);
    ChangeEventState(event, 0, EVENT_TAKEN | EVENT_DRAGGING);
    status |= STATUS_RELEASE;
    if (m_parent)
        m_parent->OnRelease(event, status, target);
}

void CFrameControl::OnDoubleClick(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target == this && IsActive())
        status |= STATUS_CONSUMED;
    if (m_parent)
        m_parent->OnDoubleClick(event, status, target);
}

void CFrameControl::BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    // Decided before anything else, because the lines below set STATUS_CONSUMED themselves.
    const bool starts = target == this && !(status & STATUS_CONSUMED);
    if (starts) {
        m_state &= ~CONTROL_SUPPRESSED;
        Activate(this);
        ChangeEventState(event, EVENT_TAKEN, 0);
        status |= STATUS_CONSUMED | STATUS_TO_CALLER | STATUS_DRAG_START | STATUS_RELEASE;
        m_state |= CONTROL_DRAGGING;
    }
    if (m_parent)
        m_parent->BeginDrag(event, status, target, hit);
    // The first move is handled only after the parents have heard of the start.
    if (starts)
        OnDrag(event, status, this);
}

void CFrameControl::CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target == this) {
        Release(nullptr);
        ChangeEventState(event, 0, EVENT_TAKEN | EVENT_DRAGGING);
        status |= STATUS_CONSUMED | STATUS_DRAG_END;
        // This is what sets a cancel apart from EndDrag: the control reads its values from the
        // chain again instead of keeping what the drag made of them.
        UpdateFromChain(event);
    }
    m_state &= ~CONTROL_DRAGGING;
    if (m_parent)
        m_parent->CancelDrag(event, status, target);
}

void CFrameControl::EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target == this) {
        Release(nullptr);
        ChangeEventState(event, 0, EVENT_TAKEN | EVENT_DRAGGING);
        status |= STATUS_CONSUMED | STATUS_DRAG_END;
    }
    // Cleared at every level, not just the target's, so no ancestor goes on counting as dragging.
    m_state &= ~CONTROL_DRAGGING;
    if (m_parent)
        m_parent->EndDrag(event, status, target);
}

bool CFrameControl::GetDragOffset(CParamPoint&) {
    return false;
}

// The question climbs until an override answers it; without one the result is false and the limits
// are untouched.
bool CFrameControl::GetDragLimits(int32_t dragKind, uint16_t handle, CParamPoint& lower, CParamPoint& upper) {
    return m_parent && m_parent->GetDragLimits(dragKind, handle, lower, upper);
}

bool CFrameControl::GetRect(CParamRect&, uint16_t) {
    return false;
}

void CFrameControl::ChildRectChanged(const CParamRect& rect) {
    if (m_parent)
        m_parent->ChildRectChanged(rect);
}

// Null means the control itself. Visible and selected stay set, so a released control is still on
// the screen and still chosen.
void CFrameControl::Release(CFrameControl* target) {
    if (target && target != this)
        return;
    m_state &= ~(CONTROL_ACTIVE | CONTROL_DRAGGING);
    if (m_parent)
        m_parent->Release(this);
}

// A group told of a child's selection does not pass it on, so selection settles within one group,
// while Activate runs up to the root.
void CFrameControl::Select(CFrameControl* target) {
    if (target != this)
        return;
    m_state |= CONTROL_VISIBLE | CONTROL_SELECTED;
    if (m_parent)
        m_parent->Select(this);
}

CFrameControl* CFrameControl::Activate(CFrameControl*) {
    m_state |= CONTROL_VISIBLE | CONTROL_ACTIVE | CONTROL_SELECTED;
    if (m_parent)
        m_parent->Activate(this);
    return nullptr;
}

void CFrameControl::Draw(CParamPoint, int) {}

// Only answers; the caller draws and keeps CONTROL_DRAWN up to date. Drawing twice would erase the
// outline: if it is drawn and wanted, mode 3 gives false, while mode 7 (repainted) gives true.
bool CFrameControl::NeedsDrawing(bool want, int mode) const {
    const bool believed = (m_state & CONTROL_DRAWN) && !(mode & 4);
    return want != believed;
}

int32_t CFrameControl::GetColour() const {
    return m_parent ? m_parent->GetColour() : kOutlineColour;
}

int32_t CFrameControl::GetLineWidth() const {
    return m_parent ? m_parent->GetLineWidth() : 1;
}

void CFrameControl::SetOptions(uint16_t set, uint16_t clear, bool) {
    m_options = static_cast<uint16_t>(set | (m_options & ~clear));
}

// Changes the bits without telling the parent, and returns the word as it was before.
uint16_t CFrameControl::ModifyState(uint16_t set, uint16_t clear, bool) {
    const uint16_t old = m_state;
    m_state = static_cast<uint16_t>((m_state & ~clear) | set);
    return old;
}

// Groups.

void CControlGroup::HandleEvent(CParamRecord& event, uint32_t& status) {
    // A locked group reports the event as done before any child sees it.
    if (m_state & CONTROL_LOCKED) {
        status |= STATUS_DONE;
        return;
    }
    CParamPoint offset;
    const bool shifted = GetDragOffset(offset);
    const CParamPoint point = EventPointOf(event);
    // The children work in unshifted coordinates: a point (120, 80) with an offset of (20, 10)
    // reaches them as (100, 70).
    if (shifted)
        event.SetPoint({point.x - offset.x, point.y - offset.y}, 0, 0);
    if (IsVisible()) {
        const auto offer = [&](CFrameControl* child) {
            // Bits pile up over the children, so a result is followed up only when this child
            // changed the word.
            const uint32_t before = status;
            child->HandleEvent(event, status);
            if (status != before)
                OnChildResult(child, event, status);
        };
        // Remembers the child already asked, so that it does not get the same event twice when a
        // later step reaches it. An active current child goes ahead even of the palettes, which
        // keeps its drag going across them.
        CFrameControl* first = nullptr;
        if (m_current != this && m_current && m_current->IsActive()) {
            first = m_current;
            offer(m_current);
        }
        // The palettes stand over the frame, where the tools take every press: they see the event before the others.
        for (size_t i = 0; i < m_children.size() && !(status & STATUS_CONSUMED) && !IsFinished(status); ++i) {
            if (m_children[i].get() != first && m_children[i]->GetKind() == CONTROL_PALETTE)
                offer(m_children[i].get());
        }
        // Only a finished event is held back here: one consumed without a cursor still goes to the
        // current child, whose DispatchOwn skips the switch but can set the cursor.
        if (!IsFinished(status) && m_current != this && m_current && m_current != first &&
            m_current->GetKind() != CONTROL_PALETTE) {
            first = m_current;
            offer(m_current);
        }
        // A child may be removed while it handles the event: walk by index.
        for (size_t i = 0; i < m_children.size() && !(status & STATUS_CONSUMED) && !IsFinished(status); ++i) {
            if (m_children[i].get() != first && m_children[i]->GetKind() != CONTROL_PALETTE)
                offer(m_children[i].get());
        }
    }
    // Put back before the group's own handling, which expects the real point.
    if (shifted)
        event.SetPoint(point, 0, 0);
    if (!IsFinished(status))
        HandleOwnEvent(event, status);
}

// Follows up a child's status: adopts a change, takes outlines off or puts them back, and retires
// a finished child. Mode 2 lacks bit 1, so the child and what it holds are taken off the screen.
void CControlGroup::OnChildResult(CFrameControl* child, CParamRecord& event, uint32_t& status) {
    if (status & STATUS_CHANGED)
        AdoptChildResult(event, child);
    CParamPoint origin;
    if (event.GetOrigin(origin, 0, 0)) {
        if (status & (STATUS_FINISHED | STATUS_CHANGED))
            child->Draw(origin, 2);
        if (!(status & STATUS_CHANGED)) {
            // Without the children's bit only the group's own outline.
            if (status & STATUS_DRAG_START)
                Draw(origin, 0);
            else if (status & STATUS_DRAG_END)
                Draw(origin, 1);
        }
    }
    if (status & STATUS_FINISHED) {
        // The group becomes its own current again before the child is hidden, so later events are
        // not offered to it first.
        if (m_current == child)
            m_current = this;
        child->Hide();
        // Cleared so that the group above does not hide this whole group in turn.
        status &= ~STATUS_FINISHED;
    }
    if (status & STATUS_DRAG_START)
        m_state |= CONTROL_SUPPRESSED;
    else if (status & STATUS_DRAG_END)
        m_state &= ~CONTROL_SUPPRESSED;
}

void CControlGroup::Release(CFrameControl* target) {
    if (!target || target == this) {
        m_state &= ~CONTROL_ACTIVE;
        // Leave works downwards only; calling the child's Release here would come back to this
        // group through its parent.
        if (m_current != this && m_current && m_current->IsActive())
            m_current->Leave();
    }
    m_state &= ~(CONTROL_ACTIVE | CONTROL_DRAGGING);
    if (m_parent)
        m_parent->Release(this);
}

void CControlGroup::Select(CFrameControl* target) {
    if (target == this) {
        CFrameControl::Select(target);
        return;
    }
    // Selecting the child that is already current leaves its bits alone, so an active one stays
    // active.
    if (m_current != target && m_current != this && m_current)
        m_current->Deactivate();
    m_current = target;
}

CFrameControl* CControlGroup::Activate(CFrameControl* target) {
    CFrameControl* previous = m_current;
    // When the group activates itself, the former child is not deactivated, but it does lose its
    // place as current.
    if (target != this && previous != target && previous != this && previous)
        previous->Deactivate();
    m_current = target;
    m_state |= CONTROL_VISIBLE | CONTROL_ACTIVE | CONTROL_SELECTED;
    if (m_parent)
        m_parent->Activate(this);
    return previous;
}

void CControlGroup::Leave() {
    if (m_current != this && m_current)
        m_current->Leave();
    m_state &= ~(CONTROL_ACTIVE | CONTROL_DRAGGING);
}

// Touches only the group's own bits, unlike Leave, which also goes down to the current child.
void CControlGroup::Deactivate() {
    m_state &= ~(CONTROL_ACTIVE | CONTROL_SELECTED | CONTROL_DRAGGING);
}

void CControlGroup::Draw(CParamPoint offset, int mode) {
    if (!(mode & 2))
        return;
    // A hidden group lets its children be taken off the screen but not shown.
    const int childMode = IsVisible() || m_kind == CONTROL_HANDLES ? mode : mode & ~1;
    for (auto& child : m_children)
        child->Draw(offset, childMode);
}

void CControlGroup::UpdateFromChain(CParamRecord& event) {
    for (auto& child : m_children)
        child->UpdateFromChain(event);
}

uint16_t CControlGroup::GetGrabbedHandle() const {
    for (const auto& child : m_children)
        if (const uint16_t handle = child->GetGrabbedHandle())
            return handle;
    return 0;
}

// A drag of the current child counts as the group's, so the group's own dispatch makes no hit test
// meanwhile.
bool CControlGroup::IsDragging() const {
    return CFrameControl::IsDragging() || (m_current != this && m_current && m_current->IsDragging());
}

void CControlGroup::SetOptions(uint16_t set, uint16_t clear, bool recurse) {
    CFrameControl::SetOptions(set, clear, recurse);
    if (recurse)
        for (auto& child : m_children)
            child->SetOptions(set, clear, recurse);
}

uint16_t CControlGroup::ModifyState(uint16_t set, uint16_t clear, bool recurse) {
    if (recurse)
        for (auto& child : m_children)
            child->ModifyState(set, clear, recurse);
    // The result is the group's old word only; those of the children are dropped.
    return CFrameControl::ModifyState(set, clear, recurse);
}

void CControlGroup::OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    // Only a palette directly in this group counts, and hit is then the number of the image
    // pressed. The press ends here: no parent hears of it, even if the image names no tool.
    if (target && target != this && target->GetKind() == CONTROL_PALETTE && target->GetParent() == this && hit != 0) {
        const auto image = static_cast<uint16_t>(hit);
        if (image == IMAGE_HIDE || image == IMAGE_HIDE_PRESSED)
            status |= STATUS_SUPPRESS_ALL;
        else
            SelectToolOfImage(image, event);
        // The choice is the whole of the press.
        status |= STATUS_DONE;
        return;
    }
    CFrameControl::OnPress(event, status, target, hit);
}

CFrameControl* CControlGroup::SelectToolOfImage(uint16_t image, CParamRecord& event) {
    uint16_t mode = 0;
    const int32_t kind = ToolKindOfImage(image, mode);
    CFrameControl* tool = kind != 0 ? FindChild(kind, 0) : nullptr;
    if (!tool)
        return nullptr;
    // Set before the test for the current tool, so pressing the other zoom button turns the
    // direction of a zoom tool that is already chosen.
    if (mode != 0)
        tool->SetMode(mode);
    if (tool != m_current) {
        tool->Select(tool);
        Select(tool);
        event.SetCursor(ToolCursorOfKind(kind), 0, 0);
    }
    return tool;
}

// Appends, so events and drawing reach the children in the order of adding. The current child does
// not change.
bool CControlGroup::AddChild(std::unique_ptr<CFrameControl> child) {
    if (!child)
        return false;
    for (const auto& existing : m_children)
        if (existing == child)
            return false;
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return true;
}

// Returns the first match in that order; place 0 accepts any place.
CFrameControl* CControlGroup::FindChild(int32_t kind, uint16_t place) const {
    for (const auto& child : m_children)
        if (child->Matches(kind, place))
            return child.get();
    return nullptr;
}

std::unique_ptr<CFrameControl> CControlGroup::MakeChild(const CControlDesc& desc, CParamRecord& event) {
    return MakeFrameControl(desc, event, this);
}

// Can run again on a built tree: a control of the same kind and place is kept with its state, and
// only missing ones are made. Kept groups are still descended into, so they can gain children.
bool CControlGroup::BuildChildren(const CControlDesc* first, CParamRecord& event) {
    for (const CControlDesc* desc = first; desc; desc = desc->nextSibling.get()) {
        CFrameControl* control = FindChild(desc->kind, desc->place);
        const bool made = control == nullptr;
        if (made) {
            std::unique_ptr<CFrameControl> child = MakeChild(*desc, event);
            // The descriptors below a kind that is not made are passed over with it.
            if (!child)
                continue;
            // The pointer is taken before the move; the control stays at that address once the
            // group owns it.
            control = child.get();
            AddChild(std::move(child));
        }
        if (auto* group = dynamic_cast<CControlGroup*>(control))
            group->BuildChildren(desc->firstChild.get(), event);
        if (made) {
            // The constructor has already copied the state bits; these calls let overrides act and
            // make a selected control the group's current one. Selected goes first because Select
            // also makes it visible.
            if (desc->state & CONTROL_SELECTED) {
                control->Select(control);
                Select(control);
            } else if (desc->state & CONTROL_VISIBLE) {
                control->Show();
            }
        }
    }
    return true;
}

// The root.

CControlRoot::CControlRoot(const CControlDesc& desc, CParamRecord& event)
    : CControlGroup(desc, event, nullptr), m_ownerKey(event.GetKey()) {
    event.GetClipRect(m_clip, m_ownerKey, 0);
    ReadLineWidth();
}

void CControlRoot::ReadLineWidth() {
    COutputDevice* device = Device();
    if (!device)
        return;
    // Must come before the query, which measures whatever font is current. A thickness of 0 gives
    // a width of 1; without a device the former width stays.
    m_context->SelectTagFont();
    m_lineWidth =
        std::max(1, device->GetFontParam(m_context->GetView(), m_context->GetCurrentFont(), kRuleThicknessParam));
}

void CControlRoot::Select(CFrameControl* target) {
    if (target == this) {
        m_state |= CONTROL_VISIBLE | CONTROL_SELECTED;
        return;
    }
    CControlGroup::Select(target);
}

void CControlRoot::UpdateFromChain(CParamRecord& event) {
    // Clip and line width are renewed before the children, which may ask for the width through
    // their parent while they update.
    event.GetClipRect(m_clip, m_ownerKey, 0);
    ReadLineWidth();
    CControlGroup::UpdateFromChain(event);
    m_refreshPending = false;
}

// Differs from the plain group: a change is neither adopted nor drawn, and STATUS_FINISHED stays
// set for the caller of the root.
void CControlRoot::OnChildResult(CFrameControl* child, CParamRecord& event, uint32_t& status) {
    CParamPoint origin;
    if ((status & STATUS_FINISHED) && event.GetOrigin(origin, 0, 0))
        child->Draw(origin, 2);
    if (status & STATUS_FINISHED) {
        if (m_current == child)
            m_current = this;
        child->Hide();
    }
    if (status & STATUS_DRAG_START)
        m_state |= CONTROL_SUPPRESSED;
    else if (status & STATUS_DRAG_END)
        m_state &= ~CONTROL_SUPPRESSED;
}

void CControlRoot::HandleOwnEvent(CParamRecord& event, uint32_t& status) {
    CControlGroup::HandleOwnEvent(event, status);
    // An event taken without a cursor gets the arrow, which also completes STATUS_DONE.
    if ((status & STATUS_CONSUMED) && !(status & STATUS_CURSOR)) {
        event.SetCursor(CURSOR_ARROW, 0, 0);
        status |= STATUS_CURSOR;
    }
}
