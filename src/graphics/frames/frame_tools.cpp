/*
 * Implements a palette of tool buttons and the area over a plot in which the chosen tool works.
 * The palette reads its buttons from the parameter chain, lays them out in a corner of the frame
 * and reports a hit as the image number of the button. The area turns that number into a tool,
 * selects it and sets the cursor that fits. A press on the area itself starts a pan: records
 * describing the outline are put in the chain, the outline child reads them, and the temporary
 * ones are taken out again. Results go back through status bits and the event record.
 */
#include "graphics/frames/frame_tools.h"

#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "document/objects/picture.h"
#include "graphics/frames/frame_handles.h"

#include <algorithm>
#include <climits>

namespace {

// A button without a picture to measure, in device pixels; the pictures' natural sizes are in twentieths of a point,
// 15 to the pixel.
constexpr int32_t kButtonPixels = 16;
// A picture 240 units wide is thus 240 / 15 = 16 pixels wide.
constexpr int32_t kTwipsPerPixel = 15;
// At most this many buttons stand in one column.
constexpr uint16_t kButtonsPerColumn = 5;

// Left and bottom edges belong to the rectangle, right and top edges do not, so a point on the
// line between two adjacent buttons hits just one of them.
bool PointInside(const CParamRect& rect, CParamPoint point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.bottom && point.y < rect.top;
}

} // namespace

// Both images of a button give the same tool, so a hit code serves whether the button is pressed
// or not. The mode is nonzero only for zooming, 1 for in and 2 for out; an unknown image answers
// 0.
int32_t ToolKindOfImage(uint16_t image, uint16_t& mode) {
    mode = 0;
    switch (image) {
    case IMAGE_ZOOM_IN:
    case IMAGE_ZOOM_IN_PRESSED:
        mode = 1;
        return CONTROL_ZOOM;
    case IMAGE_ZOOM_OUT:
    case IMAGE_ZOOM_OUT_PRESSED:
        mode = 2;
        return CONTROL_ZOOM;
    case IMAGE_ROTATE:
    case IMAGE_ROTATE_PRESSED:
        return CONTROL_ROTATE;
    case IMAGE_PAN:
    case IMAGE_PAN_PRESSED:
        return CONTROL_PAN;
    case IMAGE_POINT:
    case IMAGE_POINT_PRESSED:
        return CONTROL_POINT_TOOL;
    default:
        return 0;
    }
}

// Every other kind, rotation and 0 included, gets the pan cursor.
int32_t ToolCursorOfKind(int32_t kind) {
    return kind == CONTROL_ZOOM || kind == CONTROL_POINT_TOOL ? CURSOR_TOOL : CURSOR_PAN;
}

// The palette.

CToolPalette::CToolPalette(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent)
    : CFrameControl(desc, event, parent) {
    // If no record answers, the count stays 0 and the palette has no buttons.
    uint16_t count = 0;
    const CToolButtonImages* images = nullptr;
    CParamRect rect;
    int16_t selected = 0;
    event.GetToolPalette(count, images, rect, selected, 0, m_place);
    COutputDevice* device = Device();
    const LayoutKey view = m_context ? m_context->GetView() : nullptr;
    // The pointer is tested too, so a count without an array adds nothing.
    for (uint16_t n = 0; n < count && images; ++n) {
        Button button{images[n], nullptr};
        // The order matters: Draw picks index 0 for normal and 1 for pressed.
        const uint16_t pair[2] = {images[n].normal, images[n].pressed};
        if (device)
            button.picture = device->MakeButtonPicture(pair, 2);
        // Only the first matching button is taken, and 0 selects none.
        if (selected != 0 && (images[n].normal == selected || images[n].pressed == selected) && m_pressed < 0)
            m_pressed = static_cast<int>(n);
        m_buttons.push_back(std::move(button));
    }
    // Buttons are as large as the largest picture.
    int32_t pixelsWide = 0;
    int32_t pixelsHigh = 0;
    for (const Button& button : m_buttons) {
        // Without a device there are no pictures, and such buttons do not count for the size.
        if (button.picture) {
            pixelsWide = std::max(pixelsWide, button.picture->GetNaturalWidth() / kTwipsPerPixel);
            pixelsHigh = std::max(pixelsHigh, button.picture->GetNaturalHeight() / kTwipsPerPixel);
        }
    }
    pixelsWide = pixelsWide > 0 ? pixelsWide : kButtonPixels;
    pixelsHigh = pixelsHigh > 0 ? pixelsHigh : kButtonPixels;
    m_buttonWidth = device ? device->ScaleToDevice(view, pixelsWide) : pixelsWide;
    m_buttonHeight = device ? device->ScaleToDevice(view, pixelsHigh) : pixelsHigh;
    const uint16_t buttons = static_cast<uint16_t>(m_buttons.size());
    // Finds the smallest number of columns that holds all buttons. Seven buttons need 2 columns,
    // since 1 * 5 < 7, and rounding up gives (7 + 1) / 2 = 4 rows.
    m_columns = 1;
    while (m_columns * kButtonsPerColumn < buttons)
        ++m_columns;
    // At least one row even for an empty palette, because ButtonRect divides by m_rows.
    m_rows = std::max<uint16_t>(1, static_cast<uint16_t>((buttons + m_columns - 1) / m_columns));
    CParamRect frame;
    if (event.GetFrameRect(frame, 0, 0))
        Layout(frame);
}

CToolPalette::~CToolPalette() = default;

// Places 2 and 4 lie at the right, 3 and 4 at the top, the rest at the left or bottom. For a frame
// 400 wide and 300 high with its lower left corner at 0, a 40 by 80 palette at place 4 covers x
// 360 to 400 and y 220 to 300.
void CToolPalette::Layout(const CParamRect& frame) {
    const int32_t width = m_columns * m_buttonWidth;
    const int32_t height = m_rows * m_buttonHeight;
    const bool right = m_place == 2 || m_place == 4;
    const bool top = m_place == 3 || m_place == 4;
    m_rect.left = right ? frame.right - width : frame.left;
    m_rect.right = m_rect.left + width;
    m_rect.top = top ? frame.top : frame.bottom + height;
    m_rect.bottom = m_rect.top - height;
}

// Buttons fill a column before the next one starts, and both directions run from the palette's
// corner into the frame. With 4 rows, index 5 is column 1, row 1, both counted from 0. The place
// tests must agree with those in Layout, or the buttons would leave m_rect.
CParamRect CToolPalette::ButtonRect(size_t index) const {
    const int32_t column = static_cast<int32_t>(index / m_rows);
    const int32_t row = static_cast<int32_t>(index % m_rows);
    const bool right = m_place == 2 || m_place == 4;
    const bool top = m_place == 3 || m_place == 4;
    CParamRect rect;
    rect.left = right ? m_rect.right - (column + 1) * m_buttonWidth : m_rect.left + column * m_buttonWidth;
    rect.right = rect.left + m_buttonWidth;
    rect.top = top ? m_rect.top - row * m_buttonHeight : m_rect.bottom + (row + 1) * m_buttonHeight;
    rect.bottom = rect.top - m_buttonHeight;
    return rect;
}

int CToolPalette::ButtonAt(CParamPoint point) const {
    for (size_t n = 0; n < m_buttons.size(); ++n)
        if (PointInside(ButtonRect(n), point))
            return static_cast<int>(n);
    return -1;
}

// 0 when no button is pressed.
uint16_t CToolPalette::GetPressedImage() const {
    return m_pressed >= 0 ? m_buttons[static_cast<size_t>(m_pressed)].images.pressed : 0;
}

int CToolPalette::HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) {
    // A palette that is not on the screen cannot be hit.
    if (!(m_state & CONTROL_DRAWN))
        return 0;
    const int button = ButtonAt(EventPointOf(event));
    if (button < 0)
        return 0;
    // A cursor already chosen by another control is respected.
    if (!(status & STATUS_CURSOR))
        cursor = CURSOR_ARROW;
    const CToolButtonImages& images = m_buttons[static_cast<size_t>(button)].images;
    // The hit code is the image the button shows now, so it differs for a pressed and an unpressed
    // button.
    return button == m_pressed ? images.pressed : images.normal;
}

void CToolPalette::OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (target == this && hit != 0 && (m_state & CONTROL_DRAWN)) {
        m_state &= ~CONTROL_SUPPRESSED;
        Activate(this);
        const int button = ButtonAt(EventPointOf(event));
        // A press on the button already pressed changes nothing and needs no redraw.
        if (button >= 0 && button != m_pressed) {
            CParamPoint origin;
            const bool hasOrigin = event.GetOrigin(origin, 0, 0);
            // The mode's bit 0 is clear in this call and set in the later one: the palette is
            // taken off with the old button pressed and put back with the new one. m_pressed has
            // to change between the two.
            if (hasOrigin)
                Draw(origin, 2);
            m_pressed = button;
            if (hasOrigin)
                Draw(origin, 3);
        }
        ChangeEventState(event, EVENT_HELD | EVENT_TAKEN, 0);
        status |= STATUS_CONSUMED | STATUS_TO_CALLER | STATUS_PRESS;
    }
    // The parent hears of the press even when it was meant for another control.
    if (CFrameControl* parent = GetParent())
        parent->OnPress(event, status, target, hit);
}

void CToolPalette::OnRelease(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    if (target != this) {
        CFrameControl::OnRelease(event, status, target);
        return;
    }
    m_state &= ~(CONTROL_ACTIVE | CONTROL_DRAGGING);
    ChangeEventState(event, 0, EVENT_TAKEN | EVENT_DRAGGING);
    Release(nullptr);
    status |= STATUS_CONSUMED | STATUS_DRAG_END | STATUS_RELEASE | STATUS_CURSOR;
    // The parent may be some other kind of control; the release then chooses no tool.
    if (auto* area = dynamic_cast<CToolArea*>(GetParent()))
        area->ChooseTool(GetPressedImage(), event, status);
}

bool CToolPalette::GetRect(CParamRect& rect, uint16_t place) {
    // Place 0 asks for any palette. On a mismatch `rect` is left alone.
    if (place != 0 && place != m_place)
        return false;
    rect = m_rect;
    return true;
}

void CToolPalette::UpdateFromChain(CParamRecord& event) {
    CParamRect frame;
    if (event.GetFrameRect(frame, 0, 0))
        Layout(frame);
}

void CToolPalette::Draw(CParamPoint offset, int mode) {
    // Forgets that the palette is drawn without touching the screen, so that a drawing request in
    // the same call starts afresh.
    if (mode & 4)
        m_state &= ~CONTROL_DRAWN;
    const bool want = (mode & 1) && IsVisible() && !IsSuppressed();
    // Leaving here matters, because the drawn flag is toggled at the end.
    if (!NeedsDrawing(want, mode))
        return;
    COutputDevice* device = Device();
    if (device && want) {
        for (size_t n = 0; n < m_buttons.size(); ++n) {
            CPicture* picture = m_buttons[n].picture.get();
            if (!picture)
                continue;
            picture->SetImageIndex(static_cast<int>(n) == m_pressed ? 1 : 0);
            const CParamRect rect = ButtonRect(n);
            // With y growing upward the lower left corner is the position, and top - bottom gives
            // a positive height.
            picture->Draw(*m_context, {offset.x + rect.left, offset.y + rect.bottom},
                          {rect.right - rect.left, rect.top - rect.bottom}, true);
        }
    } else if (device) {
        // Pictures are not drawn twice to take them off: the view repaints without them.
        device->InvalidateAll(m_context->GetView());
    }
    // A toggle, not an assignment: it is right only for calls that NeedsDrawing has let through.
    // It runs without a device as well.
    m_state ^= CONTROL_DRAWN;
}

// The tool area.

CToolArea::CToolArea(const CControlDesc& desc, CParamRecord& event, CFrameControl* parent)
    : CControlGroup(desc, event, parent) {
    // A virtual call in a constructor reaches this class's own version, not an override further
    // down.
    UpdateFromChain(event);
}

void CToolArea::UpdateFromChain(CParamRecord& event) {
    // The plot area comes first, the whole frame second; if neither answers, m_rect keeps its
    // value.
    if (!event.GetPlotArea(m_rect, 0, 0))
        event.GetFrameRect(m_rect, 0, 0);
    // Bit 15 is preset as the mark for no flags. It survives when neither request answers, and
    // m_options then stays as it was.
    uint16_t flags = 0x8000;
    if (!event.GetAreaFlags(flags, 0, 0))
        event.GetSelectionFlags(flags, 0, 0);
    if (!(flags & 0x8000))
        m_options = flags;
    CControlGroup::UpdateFromChain(event);
}

int32_t CToolArea::ToolCursor() const {
    if (m_kind == CONTROL_POINT_TOOL)
        return CURSOR_TOOL;
    // m_current points to the area itself while no child is chosen.
    const CFrameControl* tool = m_current != this ? m_current : nullptr;
    if (!tool)
        return CURSOR_PAN;
    switch (tool->GetKind()) {
    case CONTROL_PALETTE:
    case CONTROL_ROTATE:
        return CURSOR_ARROW;
    case CONTROL_ZOOM:
    case CONTROL_POINT_TOOL:
        return CURSOR_TOOL;
    default:
        return CURSOR_PAN;
    }
}

int CToolArea::HitTest(CParamRecord& event, int32_t& cursor, uint32_t& status) {
    // The point tool answers only while it is the tool chosen; the area only while its pan tool is.
    if (m_kind == CONTROL_POINT_TOOL ? !IsSelected() : (m_current == this || m_current->GetKind() != CONTROL_PAN))
        return 0;
    if (!PointInside(m_rect, EventPointOf(event)))
        return 0;
    // The point tool reads the point under the mouse as it moves, for the frame to show (status 8).
    uint32_t code = 0;
    if (m_kind == CONTROL_POINT_TOOL && event.GetEventCode(code, 0, 0) && (code & 0xfff) == MOUSE_MOVE)
        status |= STATUS_POINT;
    // The cursor goes both to the caller's variable and into the event record, and the status bit
    // keeps later controls from replacing it.
    if (IsVisible() && !(status & STATUS_CURSOR)) {
        cursor = ToolCursor();
        event.SetCursor(cursor, 0, 0);
        status |= STATUS_CURSOR;
    }
    return 1;
}

void CToolArea::HandleOwnEvent(CParamRecord& event, uint32_t& status) {
    DispatchOwn(event, status);
    // Covers events that were consumed without anyone having set a cursor.
    if (IsVisible() && (status & STATUS_CONSUMED) && !(status & STATUS_CURSOR)) {
        event.SetCursor(ToolCursor(), 0, 0);
        status |= STATUS_CURSOR;
    }
}

// Answers false, with the status untouched, when the image leads to no tool.
bool CToolArea::ChooseTool(uint16_t image, CParamRecord& event, uint32_t& status) {
    CFrameControl* tool = SelectToolOfImage(image, event);
    if (!tool)
        return false;
    if (tool->GetKind() == CONTROL_POINT_TOOL)
        status |= STATUS_POINT_TOOL;
    status |= STATUS_DONE;
    // The tools take the frame's presses from the handles.
    if (CFrameControl* parent = GetParent())
        parent->Select(this);
    return true;
}

bool CToolArea::IsOverPalette(CParamPoint point) const {
    const CFrameControl* palette = FindChild(CONTROL_PALETTE, 0);
    // The cast relies on a child of kind CONTROL_PALETTE being a CToolPalette.
    return palette && static_cast<const CToolPalette*>(palette)->IsOverButton(point);
}

void CToolArea::OnPress(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    // For a palette target the hit is an image number, so it can go straight to ChooseTool.
    if (target && target != this && target->GetKind() == CONTROL_PALETTE && hit != 0) {
        // A button already pressed shows its pressed image and chooses nothing new.
        ChooseTool(static_cast<uint16_t>(hit), event, status);
        if (CFrameControl* parent = GetParent())
            parent->OnPress(event, status, target, hit);
        return;
    }
    if (target != this || hit == 0) {
        if (CFrameControl* parent = GetParent())
            parent->OnPress(event, status, target, hit);
        return;
    }
    // The point tool finishes here: it starts no drag and does not pass the press to the parent.
    if (m_kind == CONTROL_POINT_TOOL) {
        // The frame reads the point under the mouse.
        if (!(status & STATUS_CURSOR))
            event.SetCursor(CURSOR_TOOL, 0, 0);
        status |= STATUS_CONSUMED | STATUS_POINT | STATUS_CURSOR;
        m_state &= ~CONTROL_SUPPRESSED;
        Activate(this);
        return;
    }
    // The pan outline follows the mouse from where it grabbed the area.
    CFrameControl* outline = FindChild(CONTROL_PAN, 0);
    if (!outline)
        return;
    const CParamPoint point = EventPointOf(event);
    // The grab point is kept relative to the lower left corner. A press at (130, 90) on an area
    // whose corner is (100, 50) gives (30, 40).
    m_dragOffset = {point.x - m_rect.left, point.y - m_rect.bottom};
    // `lower` supplies left and top, `upper` right and bottom. The extremes leave all four sides
    // open until GetDragLimits changes them; top starts at INT32_MAX because y grows upward.
    CParamPoint lower{INT32_MIN, INT32_MAX};
    CParamPoint upper{INT32_MAX, INT32_MIN};
    GetDragLimits(CONTROL_PAN, 0x0101, lower, upper);
    const CParamRect limits{lower.x, lower.y, upper.x, upper.y};
    // An existing limit is clipped in place, and one is appended only when none answers.
    if (!event.ClipPanLimit(limits, 0, 0)) {
        std::unique_ptr<CParamRecord> pan = std::make_unique<CPanLimitParam>(limits, 0, 0);
        event.Append(pan);
    }
    // A selection record holds both values, so if either setter fails, one new record supplies
    // both.
    if (!event.SetSelection(m_rect, 0, 0) || !event.SetHandleCode(0x0101, 0, 0)) {
        std::unique_ptr<CParamRecord> selection = std::make_unique<CSelectionParam>(0x0101, m_rect, 0x8000, 0, 0);
        event.Append(selection);
    }
    // Remembered so that the cleanup below removes only a plot area added here, not one that was
    // already in the chain.
    const bool addedArea = !event.SetPlotArea(m_rect, 0, 0);
    if (addedArea) {
        // Bit 15 keeps readers from taking this word as real flags.
        std::unique_ptr<CParamRecord> area = std::make_unique<CPlotAreaParam>(m_rect, m_options | 0x8000, 0, 0);
        event.Append(area);
    }
    outline->Activate(outline);
    outline->UpdateFromChain(event);
    // The records were for the outline alone: the frame reads a plot area as the result of a pan.
    CParamRecord* found = nullptr;
    // The limit goes whether it was appended or only clipped above. The selection record stays in
    // the chain.
    event.RemovePanLimit(found, 0, 0);
    if (addedArea) {
        found = nullptr;
        event.RemovePlotArea(found, 0, 0);
    }
    // Stays false until BeginDrag, which tells a plain click from a drag.
    m_dragged = false;
    ChangeEventState(event, EVENT_HELD | EVENT_TAKEN, 0);
    status |= STATUS_CONSUMED | STATUS_TO_CALLER | STATUS_PRESS;
    if (CFrameControl* parent = GetParent())
        parent->OnPress(event, status, this, hit);
}

void CToolArea::BeginDrag(CParamRecord& event, uint32_t& status, CFrameControl* target, int hit) {
    if (target == this || !target) {
        CControlGroup::BeginDrag(event, status, target, hit);
        return;
    }
    // The child does the dragging while the area is marked suppressed; CancelDrag and EndDrag both
    // clear that mark.
    target->Activate(target);
    ChangeEventState(event, EVENT_HELD | EVENT_TAKEN | EVENT_DRAGGING, 0);
    status |= STATUS_CONSUMED | STATUS_TO_CALLER | STATUS_RELEASE;
    m_state |= CONTROL_DRAGGING | CONTROL_SUPPRESSED;
    m_dragged = true;
    // The parent is given the area as the target, not the child that moves.
    if (CFrameControl* parent = GetParent())
        parent->BeginDrag(event, status, this, hit);
}

void CToolArea::CancelDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    ResetDragOffset();
    m_state &= ~CONTROL_SUPPRESSED;
    CControlGroup::CancelDrag(event, status, target);
}

void CToolArea::EndDrag(CParamRecord& event, uint32_t& status, CFrameControl* target) {
    // Only a drag of the area itself reports a change here; the resets below run for any target.
    if (target == this) {
        Release(nullptr);
        ChangeEventState(event, 0, EVENT_TAKEN | EVENT_DRAGGING);
        status |= STATUS_CONSUMED | STATUS_CHANGED | STATUS_DRAG_END;
    }
    m_state &= ~(CONTROL_DRAGGING | CONTROL_SUPPRESSED);
    ResetDragOffset();
    CControlGroup::EndDrag(event, status, target);
}

bool CToolArea::GetDragOffset(CParamPoint& offset) {
    // The offset has meaning only during a drag or while the chosen child is active. Otherwise the
    // answer is false and `offset` keeps its value.
    if (!IsDragging() && !(m_current != this && m_current->IsActive()))
        return false;
    offset = m_dragOffset;
    return true;
}

void CToolArea::AdoptChildResult(CParamRecord&, CFrameControl*) {
    // The moved area is the pan's result; the area itself stays over the contents as drawn.
}
