// A frame worked with the mouse: the press that builds its on-screen controls for a view, the events that go
// through them, and what the frame does with their results (a new size).
#include "document/objects/format_state.h"
#include "document/objects/output_device.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_controls.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/frame_tools.h"
#include "storage/document_host.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Message slots of the mouse message as the frame reads it.
enum : int {
    // The X and Y slots give the position after the frame, not its origin; MakeItemEvent takes the
    // frame's width off X to get the origin.
    SLOT_X = 1,
    SLOT_Y = 2,
    SLOT_EVENT = 3,
    SLOT_FORMAT_STATE = 5,
    // Read as the cursor the event starts with, and written back with the chosen one when the
    // result has STATUS_CURSOR.
    SLOT_CURSOR = 6,
    SLOT_KEY = 7,
    SLOT_READ_ONLY = 8,
    SLOT_MOUSE = 10,
};

// The frame's own result bits above the controls' status.
constexpr uint32_t RESULT_NOTHING_TO_GRAB = 0x20;
// Joins the result when the controls go or finish on a frame whose FRAME_DISPLAY_MODE flag is
// clear.
constexpr uint32_t RESULT_ICON_RELAYOUT = 0x20000;
// Set when a drag's answer has been sent, and also as soon as a side handle is grabbed on a frame
// that keeps its proportions.
constexpr uint32_t RESULT_SIZE_CHANGED = 0x100000;
constexpr uint32_t RESULT_INSIDE_RELEASE = 0x200000;

// Interaction state bits.
enum : uint16_t {
    // The one bit that outlives the controls: the places that drop them mask m_interaction with it
    // or clear just the other bits.
    INTERACTION_KEPT = 0x0100,
    INTERACTION_ACTIVE = 0x0400,
    // Set from a drag's start to its end, so FinishItemEvent can tell the end of a drag it saw
    // begin from a stray one.
    INTERACTION_SUPPRESSED = 0x0800,
    INTERACTION_ITEMS = 0x8000,
};

// The event was handled by a frame.
constexpr uint16_t EVENT_BY_FRAME = 0x0080;

// A slot that senders fill signed or unsigned, taken bit for bit as the type it holds.
unsigned SlotBits(const CCommandMessage& message, int slot) {
    // Both start at 0, so a slot that yields nothing reads as 0: no cursor, not read-only.
    unsigned value = 0;
    int signedValue = 0;
    if (message.GetSlotType(slot) == CCommandMessage::SLOT_INT && message.GetInt(slot, signedValue))
        return static_cast<unsigned>(signedValue);
    message.GetUnsigned(slot, value);
    return value;
}

bool Inside(const CParamRect& rect, CParamPoint point) {
    // Half open, with y growing upwards: left and bottom belong to the rectangle, right and top do
    // not. For left 0, right 50 the x values 0 to 49 are inside and 50 is outside, so an empty
    // rectangle holds no point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.bottom && point.y < rect.top;
}

uint32_t CodeOf(CParamRecord& event) {
    uint32_t code = 0;
    event.GetEventCode(code, 0, 0);
    // Compares go by the low 12 bits; anything a sender puts above them is dropped here.
    return code & 0xfff;
}

} // namespace

uint16_t CFrameObject::GetPlacementTraits() const {
    // The same 0x1 that HandlePointerEvent passes to SetOptions when a side handle ends the fixed
    // proportions.
    return (m_flags & FRAME_KEEP_ASPECT) ? 0x1 : 0;
}

CParamRect CFrameObject::ContentsRect(const CFrameBox& box) {
    // Coordinates are relative to the baseline at the frame's origin, in the order left, top,
    // right, bottom. The frame height includes the depth: origin 0, width 50, height 100 and depth
    // 20 give {0, 80, 50, -20}. ApplyItemResize undoes exactly this sum, so the two must change
    // together.
    return {box.m_originX, box.m_frameHeight - box.m_frameDepth, box.m_originX + box.m_frameWidth, -box.m_frameDepth};
}

void CFrameObject::AddClipRect(CParamRecord& event, const CFrameBox& box) {
    // A drag keeps within what TeX takes for a length, and a frame is never pulled past its left edge.
    constexpr int32_t kFar = 0x3fffffff;
    // Only the left side is a real limit; the other three are far enough away not to hold a drag
    // back.
    std::unique_ptr<CParamRecord> clip =
        std::make_unique<CClipRectParam>(CParamRect{box.m_originX, kFar, kFar, -kFar}, 0x8000, 0);
    event.Append(clip);
}

// Turns the message into the event record that the controls work on, with the pointer relative to
// the frame's origin. With x 500, y 300 and a width of 120 the origin is (380, 300), and a mouse
// at (400, 310) becomes the point (20, 10). A fresh record is made for each message, so whatever
// the controls append to it lasts for that message only.
std::unique_ptr<CParamRecord> CFrameObject::MakeItemEvent(CCommandMessage& message) {
    CMouseEventValues values;
    message.GetPointer(SLOT_FORMAT_STATE, values.context);
    int x = 0;
    int y = 0;
    message.GetInt(SLOT_X, x);
    message.GetInt(SLOT_Y, y);
    // The position after the frame stands its width to the right of the frame's origin.
    const int32_t width = values.context ? GetCachedWidth(values.context->GetView()) : 0;
    values.origin = {x - width, y};
    // Starts from X and Y, which serve as the pointer's position when the message carries no pair
    // of its own.
    CValuePair mouse(x, y);
    message.GetPair(SLOT_MOUSE, mouse);
    values.point = {mouse.m_first - values.origin.x, mouse.m_second - values.origin.y};
    unsigned code = 0;
    message.GetUnsigned(SLOT_EVENT, code);
    values.code = code;
    // The state bits live in the frame between messages: both pointer handlers store the event's
    // state back at their end, and the next event starts from it.
    values.state = m_eventState;
    values.cursor = static_cast<int32_t>(SlotBits(message, SLOT_CURSOR));
    const unsigned readOnly = SlotBits(message, SLOT_READ_ONLY);
    values.readOnly = readOnly != 0;
    int key = 0;
    message.GetInt(SLOT_KEY, key);
    return std::make_unique<CMouseEventParam>(values, static_cast<uint32_t>(key), 0);
}

CControlRoot* CFrameObject::FindViewItem(uint32_t key) const {
    // Key 0 matches whichever root comes first. The result is not owned and dies with
    // RemoveViewItem, or with CreateViewItem for the same key.
    for (const auto& root : m_roots)
        if (key == 0 || root->GetOwnerKey() == key)
            return root.get();
    return nullptr;
}

void CFrameObject::RepaintView(const CControlRoot& root) {
    // An outline drawn in part by a repaint that its clip cut would not be taken off whole by drawing it again: the
    // view repaints, and the frame draws what remains of its controls after itself.
    CFormatState* context = root.GetContext();
    if (COutputDevice* device = context ? context->GetOutputDevice() : nullptr)
        device->InvalidateAll(context->GetView());
}

void CFrameObject::RemoveViewItem(CControlRoot* root) {
    // The repaint needs the root's context, so it comes before the erase destroys the root.
    // Callers that go on using their pointer must clear it.
    RepaintView(*root);
    std::erase_if(m_roots, [root](const std::unique_ptr<CControlRoot>& kept) { return kept.get() == root; });
}

int CFrameObject::TrackMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                             const CPositionPath* anchor, CCommandMessage& message, uint16_t style) {
    // A null path means that the event concerns the frame itself rather than something inside it;
    // the frame's result bits are then added to those of the base class.
    int result = CDocObject::TrackMouse(path, start, end, anchor, message, style);
    if (!path)
        result |= StartPointerEvent(message, style);
    return result;
}

int CFrameObject::HandleMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                              const CPositionPath* anchor, CCommandMessage& message, uint16_t style) {
    if (path)
        return CDocObject::HandleMouse(path, start, end, anchor, message, style);
    return HandlePointerEvent(message, style);
}

// Builds the controls for the first press on a frame. It returns 0 when the press is not the
// frame's to take, and otherwise always reports it as consumed, with a cursor.
int CFrameObject::StartPointerEvent(CCommandMessage& message, uint16_t) {
    std::unique_ptr<CParamRecord> event = MakeItemEvent(message);
    CFormatState* context = nullptr;
    event->GetContext(context, 0, 0);
    const auto* box = context ? static_cast<const CFrameBox*>(FindBox(context->GetView())) : nullptr;
    const uint32_t code = CodeOf(*event);
    // Only a left press, drag or double click in a view where the frame has a box can start the
    // controls; moves, releases and right presses leave here.
    if (!box || (code != MOUSE_LEFT_DRAG && code != MOUSE_LEFT_PRESS && code != MOUSE_LEFT_DOUBLE))
        return 0;
    // Tested before the position, because no point can lie inside an empty rectangle and the
    // caller would get a plain 0 instead of this bit.
    if (box->m_frameWidth == 0 && box->m_frameHeight == 0)
        return RESULT_NOTHING_TO_GRAB;
    uint8_t readOnly = 0;
    event->GetReadOnly(readOnly, 0, 0);
    const CParamPoint point = EventPointOf(*event);
    if (readOnly || box->m_iconMode || !Inside(ContentsRect(*box), point))
        return 0;
    uint32_t result = 0;
    // The limit has to be in the chain before CreateViewItem hands the event to the new root and
    // its children.
    AddClipRect(*event, *box);
    CreateViewItem(*event, result);
    m_interaction |= INTERACTION_ACTIVE;
    if (code != MOUSE_LEFT_DOUBLE)
        ChangeEventState(*event, EVENT_TAKEN, 0);
    result |= STATUS_CONSUMED | STATUS_TO_CALLER;
    // Controls that chose a cursor keep it; the arrow is just the fallback.
    if (!(result & STATUS_CURSOR)) {
        event->SetCursor(CURSOR_ARROW, 0, 0);
        result |= STATUS_CURSOR;
    }
    int32_t cursor = 0;
    event->GetCursor(cursor, 0, 0);
    message.SetUnsigned(SLOT_CURSOR, static_cast<unsigned>(cursor));
    m_eventState = EventStateOf(*event);
    return static_cast<int>(result);
}

// Replaces the controls of the event's key with a new root and its tree, and appends to the event
// the records that describe the frame, its selection and its tools. Without a box in the view it
// does nothing, and old controls stay.
void CFrameObject::CreateViewItem(CParamRecord& event, uint32_t& result) {
    CFormatState* context = nullptr;
    event.GetContext(context, 0, 0);
    const auto* box = context ? static_cast<const CFrameBox*>(FindBox(context->GetView())) : nullptr;
    if (!box)
        return;
    // Keeps to one root for a key. A pointer the caller holds to the old root is dangling after
    // this.
    if (CControlRoot* old = FindViewItem(event.GetKey()))
        RemoveViewItem(old);
    // Remembers whether the caller had already asked for a repaint. STATUS_CHANGED may be added
    // below for the border, and that must not stop the first drawing at the end.
    const uint32_t before = result;
    CControlDesc rootDesc(event.GetKey(), 0, context, CONTROL_ROOT, 0);
    auto root = std::make_unique<CControlRoot>(rootDesc, event);
    if (!ShowsBorderAndContents()) {
        InvalidateLayout(nullptr, 0, false);
        result |= STATUS_CHANGED;
    }
    // Has to be appended before BuildLayoutTree, which reads the frame rectangle back from the
    // chain for the selection record.
    std::unique_ptr<CParamRecord> frame = std::make_unique<CFrameRectParam>(ContentsRect(*box), 0x8000, 0, 0);
    event.Append(frame);
    // The descriptions are owned here and freed on return; the root gets a plain pointer to build
    // its children from.
    std::unique_ptr<CControlDesc> tree = BuildLayoutTree(event);
    root->BuildChildren(tree.get(), event);
    // Taken before the move, which leaves root null. It stays good when the vector grows, since
    // that moves the owning pointers and not the roots.
    CControlRoot* made = root.get();
    m_roots.push_back(std::move(root));
    made->Activate(made);
    ChangeEventState(event, EVENT_BY_FRAME, 0);
    result |= STATUS_TO_CALLER | STATUS_RELEASE;
    CParamPoint origin;
    if (!(before & STATUS_CHANGED) && event.GetOrigin(origin, 0, 0))
        made->Draw(origin, 3);
    m_interaction |= INTERACTION_ITEMS | INTERACTION_ACTIVE | INTERACTION_KEPT;
}

// Describes the controls as a panel with the handles, the tool area if the frame offers a tool,
// and the hide button. The descriptions hold just kind, place and state; rectangles and images go
// into records appended to the event, so the caller must pass the same event on when it builds the
// controls.
std::unique_ptr<CControlDesc> CFrameObject::BuildLayoutTree(CParamRecord& event) {
    const uint32_t key = event.GetKey();
    CFormatState* context = nullptr;
    event.GetContext(context, 0, 0);
    const bool doubleClick = CodeOf(event) == MOUSE_LEFT_DOUBLE;
    auto panel = std::make_unique<CControlDesc>(key, 0, context, CONTROL_PANEL, CONTROL_SELECTED);
    // Either the handles or the tool area starts selected: a plain press selects the handles, a
    // double click the tool area if there is one.
    auto handles = std::make_unique<CControlDesc>(key, 0, context, CONTROL_HANDLES,
                                                  doubleClick ? uint16_t{0} : uint16_t{CONTROL_SELECTED});
    handles->AddChild(std::make_unique<CControlDesc>(key, 0, context, CONTROL_RESIZE, CONTROL_SELECTED));
    handles->AddChild(std::make_unique<CControlDesc>(key, 0, context, CONTROL_MOVE, 0));
    panel->AddChild(std::move(handles));
    CParamRect rect;
    // When the chain has no frame rectangle the box supplies it; without a box the selection
    // record gets a default rectangle.
    if (!event.GetFrameRect(rect, 0, 0)) {
        const auto* box = context ? static_cast<const CFrameBox*>(FindBox(context->GetView())) : nullptr;
        if (box)
            rect = ContentsRect(*box);
    }
    std::unique_ptr<CParamRecord> selection = std::make_unique<CSelectionParam>(0, rect, GetPlacementTraits(), key, 0);
    event.Append(selection);
    const bool pan = WantsPrimaryTool();
    const bool rotate = WantsSpaceTool();
    const bool zoom = WantsPlaneTools();
    if (pan || rotate || zoom) {
        // The palette shows with the handles, which keep the frame's presses until a tool is chosen on it (a
        // double click, which opens the frame's properties, chooses none).
        auto area = std::make_unique<CControlDesc>(
            key, 0, context, CONTROL_TOOL_AREA, doubleClick ? uint16_t{CONTROL_SELECTED} : uint16_t{CONTROL_VISIBLE});
        // Place 4 here and in the palette's record below must agree, since a palette takes its
        // buttons from the record of its corner. The hide button uses place 2 in the same way.
        area->AddChild(std::make_unique<CControlDesc>(key, 4, context, CONTROL_PALETTE, CONTROL_VISIBLE));
        std::vector<CToolButtonImages> buttons;
        int16_t selected = 0;
        // The first tool offered starts chosen, its button pressed.
        const auto addTool = [&](bool offered, int32_t kind, std::initializer_list<CToolButtonImages> images) {
            if (!offered)
                return;
            // A selected image of 0 doubles as the mark that no tool has been added yet. If only
            // rotate and zoom are offered, rotate is first: it starts visible and selected with
            // image 11508 as the pressed button, and zoom starts suppressed.
            const bool first = selected == 0;
            area->AddChild(
                std::make_unique<CControlDesc>(key, 0, context, kind,
                                               first ? uint16_t{CONTROL_SUPPRESSED | CONTROL_VISIBLE | CONTROL_SELECTED}
                                                     : uint16_t{CONTROL_SUPPRESSED}));
            if (first)
                selected = static_cast<int16_t>(images.begin()->pressed);
            // Buttons follow the order of the addTool calls, and a tool can bring more than one: a
            // plot with pan, rotate and zoom has four tools but five buttons.
            buttons.insert(buttons.end(), images);
        };
        addTool(pan, CONTROL_PAN, {{IMAGE_PAN, IMAGE_PAN_PRESSED}});
        addTool(rotate, CONTROL_ROTATE, {{IMAGE_ROTATE, IMAGE_ROTATE_PRESSED}});
        addTool(zoom, CONTROL_ZOOM, {{IMAGE_ZOOM_IN, IMAGE_ZOOM_IN_PRESSED}, {IMAGE_ZOOM_OUT, IMAGE_ZOOM_OUT_PRESSED}});
        // Offered only along with pan, which is added earlier, so the point tool is never the one
        // that starts chosen.
        addTool(pan && IsPlot(), CONTROL_POINT_TOOL, {{IMAGE_POINT, IMAGE_POINT_PRESSED}});
        std::unique_ptr<CParamRecord> palette = std::make_unique<CToolPaletteParam>(
            static_cast<uint16_t>(buttons.size()), buttons.data(), CParamRect{}, selected, key, 4);
        event.Append(palette);
        panel->AddChild(std::move(area));
    }
    // Every frame has the button that takes its controls off the screen.
    panel->AddChild(std::make_unique<CControlDesc>(key, 2, context, CONTROL_PALETTE, CONTROL_VISIBLE));
    const CToolButtonImages hide{IMAGE_HIDE, IMAGE_HIDE_PRESSED};
    std::unique_ptr<CParamRecord> corner =
        std::make_unique<CToolPaletteParam>(1, &hide, CParamRect{}, int16_t{IMAGE_HIDE_PRESSED}, key, 2);
    event.Append(corner);
    const auto* box = context ? static_cast<const CFrameBox*>(FindBox(context->GetView())) : nullptr;
    if (box)
        AddContentRecords(event, *box);
    return panel;
}

void CFrameObject::AddContentRecords(CParamRecord& event, const CFrameBox& box) {
    // The box's inner rectangle, not the frame's: what a pan moves is the contents within the
    // frame.
    const CParamRect inner{box.m_left, box.m_top, box.m_right, box.m_bottom};
    std::unique_ptr<CParamRecord> area =
        std::make_unique<CPlotAreaParam>(inner, GetPlacementTraits(), event.GetKey(), 0);
    event.Append(area);
}

// Runs an event through the controls of its key, applies their results, and then deals with what
// they left unconsumed. Without controls it returns 0, so the frame reacts here only after
// StartPointerEvent has built some.
int CFrameObject::HandlePointerEvent(CCommandMessage& message, uint16_t) {
    std::unique_ptr<CParamRecord> event = MakeItemEvent(message);
    CControlRoot* root = FindViewItem(event->GetKey());
    if (!root)
        return 0;
    CFormatState* context = nullptr;
    event->GetContext(context, 0, 0);
    // Taken before the controls see the event, so that the test below is true just once, on the
    // event that starts the drag.
    const bool wasDragging = root->IsDragging();
    uint32_t result = 0;
    root->HandleEvent(*event, result);
    if (!wasDragging && root->IsDragging()) {
        // A side handle stretches a frame that keeps its proportions in one direction only: it stops keeping them.
        const uint16_t handle = root->GetGrabbedHandle();
        // The flag itself goes with the size the drag gives, in the same undo step.
        m_dropsAspect = false;
        // The handle value has one direction in each of its two bytes. A side handle fills just
        // one of them, as 0x0001 or 0x0100 would; a corner such as 0x0101 fills both and keeps the
        // proportions. 0 is no handle.
        if (handle != 0 && (handle < 0x100 || (handle & 0xff) == 0) && (m_flags & FRAME_KEEP_ASPECT)) {
            // Lasts until the next drag starts; ApplyItemResize reads it when the drag gives a
            // size.
            m_dropsAspect = true;
            root->SetOptions(0, 0x1, false);
            result |= RESULT_SIZE_CHANGED;
        }
    }
    // Takes root by reference and sets it to null when the controls have finished, which is why
    // root is tested again further down. It also runs before any new controls are built, so the
    // records CreateViewItem appends are not mistaken for the result of a drag.
    FinishItemEvent(root, *event, result, AppServicesOf(message.GetTarget()));
    const auto* box = context ? static_cast<const CFrameBox*>(FindBox(context->GetView())) : nullptr;
    // A press keeps the point; a move only shows it.
    if ((result & STATUS_POINT) && box)
        HandleContentClick(*box, *event, CodeOf(*event) == MOUSE_MOVE ? 0 : 1);
    const CParamPoint point = EventPointOf(*event);
    const bool inside = box && Inside(ContentsRect(*box), point);
    // Only an event that the controls did not consume gets here, and STATUS_DONE must be present
    // in full to count.
    if (box && (result & STATUS_DONE) != STATUS_DONE && !(result & STATUS_CONSUMED)) {
        // The cases fall through on purpose. A press inside the frame is taken by the left or the
        // right group; one outside passes down through both to the release group, where the
        // controls are removed.
        switch (CodeOf(*event)) {
        case MOUSE_LEFT_DRAG:
        case MOUSE_LEFT_DRAG_MOVE:
            // A drag that began on the frame stays the frame's, even when cancelled or taken outside it.
            if (!inside && (EventStateOf(*event) & EVENT_HELD)) {
                result |= STATUS_CONSUMED;
                break;
            }
            [[fallthrough]];
        case MOUSE_LEFT_PRESS:
            if (inside) {
                // Builds the controls afresh and destroys the old ones, so root must not be used
                // after this call.
                CreateViewItem(*event, result);
                ChangeEventState(*event, EVENT_HELD | EVENT_TAKEN, 0);
                result |= STATUS_CONSUMED;
                break;
            }
            [[fallthrough]];
        case MOUSE_RIGHT_DRAG:
        case MOUSE_RIGHT_PRESS:
        case MOUSE_RIGHT_DRAG_MOVE:
            if (inside) {
                ChangeEventState(*event, EVENT_RIGHT_PENDING, 0);
                result |= STATUS_CONSUMED;
                break;
            }
            [[fallthrough]];
        case MOUSE_RIGHT_RELEASE:
        case MOUSE_RIGHT_DRAG_RELEASE:
            if (inside) {
                ChangeEventState(*event, 0, EVENT_RIGHT_PENDING);
                result |= RESULT_INSIDE_RELEASE;
                break;
            }
            // Outside the frame: the controls go.
            m_interaction &= INTERACTION_KEPT;
            // Without the held bit a later drag outside is no longer claimed for the frame.
            ChangeEventState(*event, 0, EVENT_HELD);
            if (root) {
                RemoveViewItem(root);
                root = nullptr;
            }
            if (!ShowsBorderAndContents()) {
                InvalidateLayout(nullptr, 0, false);
                result |= (GetDisplayFlags(true) & FRAME_DISPLAY_MODE) == 0
                              ? uint32_t{STATUS_CHANGED} | RESULT_ICON_RELAYOUT
                              : uint32_t{STATUS_CHANGED};
            }
            result |= STATUS_ITEMS_CHANGED;
            break;
        case MOUSE_LEFT_CANCEL:
        case MOUSE_RIGHT_CANCEL:
            // Keeps the held bit alone, so the moves that follow a cancelled drag are still
            // consumed outside the frame.
            event->SetEventState(EventStateOf(*event) & EVENT_HELD, 0, 0);
            result |= STATUS_CONSUMED;
            break;
        case MOUSE_LEFT_RELEASE:
        case MOUSE_LEFT_DRAG_RELEASE:
            // The press was the frame's: so is its release, wherever it comes.
            result |= STATUS_CONSUMED;
            break;
        default:
            break;
        }
    }
    // The controls' own cursor wins; the arrow is set only for a pointer over the contents.
    if (!(result & STATUS_CURSOR) && inside) {
        event->SetCursor(CURSOR_ARROW, 0, 0);
        result |= CodeOf(*event) == MOUSE_MOVE ? STATUS_DONE : STATUS_CURSOR;
    }
    if (result & STATUS_CURSOR) {
        int32_t cursor = 0;
        event->GetCursor(cursor, 0, 0);
        message.SetUnsigned(SLOT_CURSOR, static_cast<unsigned>(cursor));
    }
    m_eventState = EventStateOf(*event);
    return static_cast<int>(result);
}

// Applies what the controls report, in a fixed order: drag bookkeeping, drawing, suppression, the
// new size, and last the removal. The removal must stay last because the steps before it use the
// root.
void CFrameObject::FinishItemEvent(CControlRoot*& root, CParamRecord& event, uint32_t& result, CAppServices* app) {
    bool shown = false;
    if (result & STATUS_DRAG_START) {
        m_interaction |= INTERACTION_SUPPRESSED;
    } else if ((result & STATUS_DRAG_END) && (m_interaction & INTERACTION_SUPPRESSED)) {
        m_interaction &= ~INTERACTION_SUPPRESSED;
        // The end of a drag that was seen to start is handled like a change, even if the controls
        // did not report one.
        shown = true;
    }
    if (!root)
        return;
    CParamPoint origin;
    const bool hasOrigin = event.GetOrigin(origin, 0, 0);
    // Done while the root still exists and before its controls are marked suppressed, as both
    // change what there is to draw.
    if ((result & (STATUS_FINISHED | STATUS_CHANGED | STATUS_SUPPRESS_ALL)) && hasOrigin)
        root->Draw(origin, 2);
    if (result & STATUS_SUPPRESS_ALL)
        root->ModifyState(CONTROL_SUPPRESSED, 0, true);
    if ((result & STATUS_FINISHED) && (GetDisplayFlags(true) & FRAME_DISPLAY_MODE) == 0)
        result |= RESULT_ICON_RELAYOUT;
    if ((result & STATUS_CHANGED) || shown) {
        RepaintView(*root);
        InvalidateLayout(nullptr, 0, false);
        // Event codes with the 0x400 bit still repaint and lay out again, but no size is taken
        // from them.
        if (!(CodeOf(event) & 0x400))
            result |= ApplyItemResize(event, app);
        result |= STATUS_CHANGED;
    }
    if (result & STATUS_FINISHED) {
        RemoveViewItem(root);
        // Clears the caller's variable too, since the root it pointed to is gone.
        root = nullptr;
        ChangeEventState(event, 0, EVENT_HELD);
        m_interaction &= ~(INTERACTION_ACTIVE | INTERACTION_SUPPRESSED | INTERACTION_ITEMS);
        result |= STATUS_ITEMS_CHANGED;
    }
}

// Turns the result of a drag into an answer record and sends it. A zoom box comes first, then view
// angles, then a moved plot area, and only then the frame's own rectangle. It returns
// RESULT_SIZE_CHANGED only when an answer was sent, and the frame's members are not changed here.
uint32_t CFrameObject::ApplyItemResize(CParamRecord& event, CAppServices* app) {
    uint8_t readOnly = 0;
    event.GetReadOnly(readOnly, 0, 0);
    CFormatState* context = nullptr;
    event.GetContext(context, 0, 0);
    if (readOnly || !context)
        return 0;
    // A zoom or pan of the contents, or a turn, changes what the frame shows, not the frame.
    CParamRect rect;
    const auto* box = static_cast<const CFrameBox*>(FindBox(context->GetView()));
    const CParamPoint* first = nullptr;
    const CParamPoint* second = nullptr;
    uint16_t mode = 0;
    uint16_t flags = 0;
    const bool zoomed = event.GetZoomBox(first, second, mode, flags, 0, 0) && first && second;
    // The corners come in any order, depending on which way the box was pulled: (50, 10) and (20,
    // 40) give left 20, top 40, right 50, bottom 10.
    if (zoomed)
        rect = {std::min(first->x, second->x), std::max(first->y, second->y), std::max(first->x, second->x),
                std::min(first->y, second->y)};
    int32_t polar = 0;
    int32_t azimuth = 0;
    const bool turned = !zoomed && WantsSpaceTool() && event.GetViewAngles(polar, azimuth, 0, 0);
    // The plot area is read only if there is neither zoom nor turn; after a zoom rect must keep
    // the box worked out above.
    if (box && (zoomed || turned || event.GetPlotArea(rect, 0, 0))) {
        std::unique_ptr<CFramePlacement> record = MakeAnswerRecord();
        if (turned ? !TurnContents(polar, azimuth, *record) : !MoveContents(*box, rect, *record))
            return 0;
        record->m_changeMask =
            CFramePlacement::CHANGE_APPLY | CFramePlacement::CHANGE_CONTENTS | CFramePlacement::CHANGE_BY_MOUSE;
        return SendDragAnswer(app, std::move(record), GetAnswerSelector()) ? RESULT_SIZE_CHANGED : 0;
    }
    if (!event.GetFrameRect(rect, 0, 0))
        return 0;
    // Width, height and depth, in the order of sizes below. The rectangle {0, 80, 50, -20} gives
    // 50, 100 and 20, with the depth counted in the height.
    const int32_t values[3] = {rect.right - rect.left, rect.top - rect.bottom, -rect.bottom};
    const CDimension* sizes[3] = {&m_width, &m_height, &m_depth};
    int32_t points[3] = {};
    bool changed = false;
    for (int n = 0; n < 3; ++n) {
        points[n] = sizes[n]->GetValue();
        // Compared in device units, so a size the drag did not touch keeps its exact stored value
        // instead of one rounded by the way to the device and back. Pulling the right side changes
        // the width alone.
        if (sizes[n]->GetDeviceLength(context) == values[n])
            continue;
        // Converted with the unit the dimension already has, so a drag does not change the unit
        // the size is given in.
        points[n] = CDimension(values[n], sizes[n]->GetUnitWord(), *context).GetValue();
        changed = true;
    }
    if (!changed)
        return 0;
    // The frame changes when the view applies the record, as it applies the frame sheet's answer.
    std::unique_ptr<CFramePlacement> record = MakeAnswerRecord();
    record->m_width = points[0];
    record->m_height = points[1];
    record->m_depth = points[2];
    if (m_dropsAspect)
        record->m_displayFlags &= ~FRAME_KEEP_ASPECT;
    // CHANGE_BY_MOUSE is what ViewMessage looks for when this answer comes back; without it the
    // controls would be dropped after every resize.
    record->m_changeMask =
        CFramePlacement::CHANGE_APPLY | CFramePlacement::CHANGE_PLACEMENT | CFramePlacement::CHANGE_BY_MOUSE;
    return SendDragAnswer(app, std::move(record), GetAnswerSelector()) ? RESULT_SIZE_CHANGED : 0;
}

namespace {

// A root without a context belongs to no view and never matches.
auto RootOfView(LayoutKey view) {
    return [view](const std::unique_ptr<CControlRoot>& root) {
        return root->GetContext() && root->GetContext()->GetView() == view;
    };
}

} // namespace

bool CFrameObject::HasViewState(LayoutKey view, const CPositionPath* path) {
    if (path)
        return CDocObject::HasViewState(view, path);
    return std::any_of(m_roots.begin(), m_roots.end(), RootOfView(view));
}

// Takes the controls of a view off the frame. With none there it returns 0 and changes nothing, so
// it can be called again.
int CFrameObject::DropActiveItem(LayoutKey view) {
    const auto found = std::find_if(m_roots.begin(), m_roots.end(), RootOfView(view));
    if (found == m_roots.end())
        return 0;
    // Asks for the repaint while the root and its context still exist; the erase below takes away
    // every root of the view, not just the one found.
    RepaintView(**found);
    std::erase_if(m_roots, RootOfView(view));
    m_interaction &= INTERACTION_KEPT;
    // The caret leaves the frame; the controls leave the screen with the repaint.
    int result = 0x30 | STATUS_ITEMS_CHANGED | STATUS_CHANGED;
    InvalidateLayout(nullptr, 0, false);
    if ((GetDisplayFlags(true) & FRAME_DISPLAY_MODE) == 0)
        result |= RESULT_ICON_RELAYOUT;
    return result;
}

int CFrameObject::ViewMessage(LayoutKey view, const CPositionPath* path, CCommandMessage& message) {
    if (path)
        return CDocObject::ViewMessage(view, path, message);
    // The answer of the frame's own drag changes it under its controls, which already show the new size.
    const CFramePlacement* answer = nullptr;
    // Only an answer to this very frame that came from the mouse is let through. One for another
    // frame, or one without the mouse bit, goes on to the tests below and drops the controls.
    if (message.GetCode() == CMD_DECORATE && message.GetPointer(1, answer) && answer && answer->m_target == this &&
        (answer->m_changeMask & CFramePlacement::CHANGE_BY_MOUSE))
        return 0;
    // Copying the frame, scrolling the view and making its plot again leave it selected under its controls.
    const int code = message.GetCode();
    if (code == CMD_COPY || code == CMD_SCROLL || code == CMD_REMAKE_PLOT)
        return 0;
    // Any other message to the frame itself ends the work with the mouse in that view; other views
    // keep their controls.
    return DropActiveItem(view);
}

void CFrameObject::DropViewState(LayoutKey view, const CPositionPath* path) {
    if (path)
        CDocObject::DropViewState(view, path);
    else
        DropActiveItem(view);
}

void CFrameObject::DrawViewItems(CFormatState& state, DevicePoint origin) {
    for (const auto& root : m_roots) {
        CFormatState* context = root->GetContext();
        // A frame can have controls in several views at once, and only those of the view being
        // drawn belong on this device.
        if (context && context->GetView() == state.GetView())
            root->Draw({origin.x, origin.y}, 7);
    }
}
