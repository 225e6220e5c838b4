// The device mapping of the view's editors and their unit conversions; the view's display state, zoom and
// activation.

#include "view/view_mapping.h"

#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "app/view_frame.h"
#include "app/view_shell.h"
#include "editing/edit_controller.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/fixed_point.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "view/tesvik_view.h"
#include "view/view_render_state.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

namespace {

// The number 16 in 16.16 fixed point, the form in which m_scale holds logical units per point. The
// screen branch of SetMapping stores it at every zoom; the other branch computes its scale from
// the extents.
constexpr int32_t SCREEN_SCALE = 16 << 16;
// Units per inch of an enhanced-metafile picture (0.01 mm).
constexpr int32_t PICTURE_UNITS_PER_INCH = 2540;

// The limit must not be negative, since std::clamp requires its lower bound not to exceed its
// upper one.
int32_t Clamp(int32_t value, int32_t limit) {
    return std::clamp(value, -limit, limit);
}

} // namespace

// The absolute value makes the result the same whichever way the rectangle's y axis runs: top 900
// and bottom 0 give -900, and so do top 0 and bottom 900.
void CViewMapping::StoreArea(CViewRenderState& state, LayoutKey key, const ViewRect& logical) {
    // The engine keeps the area as its stored point: the width, and the height below the top (negative).
    const DevicePoint area{logical.right - logical.left, -std::abs(logical.top - logical.bottom)};
    // The origin and m_extent receive the same point. GetAreaWidth, GetAreaHeight and
    // GetVisibleWidth read the origin back.
    state.SetOrigin(key, area, false);
    state.m_extent = area;
}

// The result is logical only while a drawing context is open; without one the client rectangle
// comes back in device units, so callers that need logical units must have begun drawing.
ViewRect CViewMapping::LogicalClientRect() const {
    const ViewRect client = m_view.GetClientRect();
    return m_view.GetDrawingDC() ? m_view.GetDrawingDC()->DPtoLP(client) : client;
}

// Logical y 0 falls on the bottom edge of the client area. m_hScroll is negative when the view is
// scrolled to the right: at -300 the window origin is 300, so logical x 300 appears at the left
// edge.
void CViewMapping::PlaceScreenOrigins(CViewDeviceContext& dc, const CViewRenderState& state) const {
    dc.SetViewportOrigin(DevicePoint{0, m_view.GetClientRect().bottom});
    dc.SetWindowOrigin(DevicePoint{-state.m_hScroll, 0});
}

// There are two paths. Printing and special output measure a rectangle and derive the scale from
// the resulting extents; the screen path picks whole units per pixel, resets the horizontal scroll
// and saves the display settings. Drawing is ended here only if this call opened it, so a caller
// that is already drawing keeps its context.
void CViewMapping::SetMapping(LayoutKey key, int zoom, bool notify, ViewRect* rect, int32_t mode,
                              const int32_t* scale) {
    const bool opened = m_view.BeginDrawing(key, nullptr);
    CViewRenderState* state = m_view.GetRenderState(key);
    CViewDeviceContext* dc = m_view.GetDrawingDC();
    if (!state || !dc || zoom <= 0) {
        if (opened)
            m_view.EndDrawing(key, nullptr);
        return;
    }
    state->ClearEntryFlags(nullptr);
    const bool special = (mode & CTesvikView::OUTPUT_SPECIAL_MASK) != 0;
    // Pixels per inch at the zoom: 96 dpi at 150 percent gives 144. The lower bound of 1 keeps the
    // divisions below from dividing by zero, as 96 dpi at 1 percent would round down to 0.
    const int px = std::max(1, dc->GetDpiX() * zoom / 100);
    const int py = std::max(1, dc->GetDpiY() * zoom / 100);
    if (dc->IsPrinting() || special) {
        // The rectangle is converted under the mapping still in force, so this must come before
        // the extents change.
        ViewRect device = rect ? dc->LPtoDP(*rect) : m_view.GetClientRect();
        const int32_t deviceWidth = std::abs(device.right - device.left);
        const int32_t deviceHeight = std::abs(device.bottom - device.top);
        if (special) {
            // An enhanced picture without the picture bit has a fixed resolution; otherwise the
            // resolution is the larger pixel density times the units per pixel, 16 when the caller
            // gives no scale.
            const int32_t unitsPerInch =
                (mode & CTesvikView::OUTPUT_ENHANCED_PICTURE) && !(mode & CTesvikView::OUTPUT_PICTURE)
                    ? PICTURE_UNITS_PER_INCH
                    : std::max(px, py) * (scale ? *scale : 16);
            // Adding half the divisor rounds to the nearest whole number of units per pixel: 1536
            // units and 96 pixels per inch give 1584 / 96 = 16. The negative window height below
            // makes logical y grow upward.
            const int32_t ux = static_cast<int16_t>(unitsPerInch + px / 2) / px;
            const int32_t uy = static_cast<int16_t>(unitsPerInch + py / 2) / py;
            if ((mode & CTesvikView::OUTPUT_PICTURE) && !(mode & CTesvikView::OUTPUT_KEEP_VIEWPORT)) {
                // The extents span the whole picture here, with the same ratio of ux to 1 and uy
                // to 1 as the short form in the other branch.
                dc->SetWindowExtent(DeviceSize{ux * deviceWidth, -(uy * deviceHeight)});
                dc->SetViewportExtent(DeviceSize{deviceWidth, deviceHeight});
            } else {
                dc->SetWindowExtent(DeviceSize{ux, -uy});
            }
            // An enhanced picture with neither the picture bit nor the keep-viewport bit gets no
            // viewport extent here: the one already in the context stays and takes part in the
            // scale computed below.
            if (!(mode & (CTesvikView::OUTPUT_ENHANCED_PICTURE | CTesvikView::OUTPUT_PICTURE)) ||
                (mode & CTesvikView::OUTPUT_KEEP_VIEWPORT))
                dc->SetViewportExtent(DeviceSize{1, 1});
        }
        // Back to logical units under the new mapping, then shifted so that the bottom is 0 and
        // the top is the signed height: top 900 and bottom 100 become 800 and 0.
        ViewRect logical = dc->DPtoLP(device);
        logical.top -= logical.bottom;
        logical.bottom = 0;
        if (special)
            logical.top = Clamp(logical.top, CTesvikView::MAX_VERTICAL);
        // The caller gets its own left and right back; just the vertical range is replaced.
        if (rect)
            *rect = ViewRect{rect->left, logical.top, rect->right, 0};
        // Plain printing puts logical 0,0 at the bottom left of the rectangle. Special output
        // instead puts the logical top at the viewport origin.
        if (!special) {
            dc->SetViewportOrigin(DevicePoint{device.left, device.bottom});
            dc->SetWindowOrigin(DevicePoint{});
        } else {
            dc->SetWindowOrigin(DevicePoint{0, logical.top});
        }
        // While printing, the stored area stays as it was.
        if (!dc->IsPrinting()) {
            logical.right = std::min(logical.right, CTesvikView::MAX_LINE_WIDTH);
            StoreArea(*state, key, logical);
        }
        const DeviceSize window = dc->GetWindowExtent();
        const DeviceSize viewport = dc->GetViewportExtent();
        // Logical units per device unit in 16.16 fixed point: a window height of -16 over a
        // viewport height of 1 gives 16.0. A zero viewport height counts as 1 to avoid dividing by
        // zero.
        int32_t n = std::abs(FixMulDiv(window.height, 0x10000, viewport.height != 0 ? viewport.height : 1));
        // Plain printing takes the extents as it finds them and never uses px and py, so the zoom
        // has to enter the scale here: 16.0 at 50 percent becomes 8.0. The product is formed in 64
        // bits so that it cannot overflow.
        if (dc->IsPrinting() && zoom != 100)
            n = static_cast<int32_t>(int64_t(n) * zoom / 100);
        // Adding 0x8000 rounds the fixed-point value to the nearest whole unit, so 16.5 becomes
        // 17.
        state->m_caretUnit = static_cast<uint16_t>((n + 0x8000) >> 16);
        // Units per device dot times dots per inch, over 72 points per inch: 12.0 units at 96 dpi
        // give 16.0 units per point, which equals SCREEN_SCALE.
        state->m_scale = FixMulDiv(dc->GetDpiY(), n, 72);
        state->m_zoom = static_cast<uint16_t>(zoom);
    } else {
        const int32_t ux = (CTesvikView::UNITS_PER_INCH + px / 2) / px;
        const int32_t uy = (CTesvikView::UNITS_PER_INCH + py / 2) / py;
        // The window extent is an exact multiple of the viewport extent, so each pixel covers
        // exactly ux by uy logical units without a fraction. The negative viewport height turns
        // the y axis upward.
        dc->SetWindowExtent(DeviceSize{px * ux, py * uy});
        dc->SetViewportExtent(DeviceSize{px, -py});
        state->m_caretUnit = static_cast<uint16_t>(uy);
        // The scroll must be cleared before the origins are placed, because they are computed from
        // it, and the area is measured only after the origins stand.
        state->m_hScroll = 0;
        PlaceScreenOrigins(*dc, *state);
        StoreArea(*state, key, dc->DPtoLP(m_view.GetClientRect()));
        state->m_scale = SCREEN_SCALE;
        if (QScrollBar* bar = m_view.GetScrollBar(false))
            bar->setValue(0);
        // The zoom must be stored before the settings are saved, since SaveDisplaySettings reads
        // it from the render state.
        state->m_zoom = static_cast<uint16_t>(zoom);
        SaveDisplaySettings();
        if (notify && m_view.GetEditor()) {
            CCommandMessage message(CMD_DISPLAY_OPTIONS_CHANGED, m_view.GetDocumentEngine());
            m_view.GetEditor()->ProcessMessage(message);
            m_view.GetPainter().InvalidateAll();
        }
    }
    if (opened)
        m_view.EndDrawing(key, nullptr);
}

// Like the other getters below, this answers without opening a drawing. A key with no render state
// gets a neutral value, here 100 percent.
int CViewMapping::GetObjectZoom(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? state->m_zoom : 100;
}

CViewDeviceContext* CViewMapping::GetObjectDC(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? state->GetDC() : nullptr;
}

int CViewMapping::GetUnitsPerPixel(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? state->GetCaretUnit() : 1;
}

int32_t CViewMapping::GetAreaWidth(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? state->GetOrigin(key).x : 0;
}

int32_t CViewMapping::GetAreaHeight(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? std::abs(state->GetOrigin(key).y) : 0;
}

// The logical x of the right edge of the window: an area 9000 wide with m_hScroll at -300 gives
// 9300.
int32_t CViewMapping::GetVisibleWidth(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? state->GetOrigin(key).x - state->m_hScroll : 0;
}

// The sign is turned, so callers see a scroll to the right as a positive distance.
int32_t CViewMapping::GetHorizontalScroll(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? -state->m_hScroll : 0;
}

// Without a render state a default-constructed CRenderState does the conversion, so the result
// follows its initial scale.
int32_t CViewMapping::DeviceToPoints(LayoutKey key, int32_t length) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? state->DeviceToPoints(length) : CRenderState().DeviceToPoints(length);
}

int32_t CViewMapping::PointsToDevice(LayoutKey key, int32_t points) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? state->PointsToDevice(points) : CRenderState().PointsToDevice(points);
}

int32_t CViewMapping::ScaleToDevice(LayoutKey key, int32_t length) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state ? state->ScaleToDevice(length) : length;
}

// The point is converted before EndDrawing, while the context is still open; without a context it
// is returned unchanged.
DevicePoint CViewMapping::LogicalToDevice(LayoutKey key, DevicePoint point) {
    const bool opened = m_view.BeginDrawing(key, nullptr);
    const DevicePoint result = m_view.GetDrawingDC() ? m_view.GetDrawingDC()->LPtoDP(point) : point;
    if (opened)
        m_view.EndDrawing(key, nullptr);
    return result;
}

// True only if none of the mask's bits is set. Just the low 16 bits count, so a mask of 0x10000
// always reads as clear.
bool CViewMapping::IsDisplayFlagClear(LayoutKey key, uint32_t mask) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return !state || (state->m_displayFlags & mask & 0xFFFF) == 0;
}

// Setting does not write the render state here: the owner document is told the old and new flags,
// and ApplyDisplayFlags is what stores them. Without a render state `flags` is left untouched, so
// a reader should initialize it.
void CViewMapping::AccessDisplayFlags(LayoutKey key, bool get, uint32_t& flags) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (!state)
        return;
    if (get) {
        flags = state->m_displayFlags;
        return;
    }
    if (m_view.GetSource().owner)
        m_view.GetSource().owner->OnDisplayFlagsChanged(&m_view, static_cast<int>(state->m_displayFlags),
                                                        static_cast<int>(flags));
    SaveDisplaySettings();
}

bool CViewMapping::IsSpecialOutput(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state && (state->GetEditorMode(key) & CTesvikView::OUTPUT_ANY_MASK) != 0;
}

// Tests the same mask that sends SetMapping down its special path; IsSpecialOutput tests
// OUTPUT_ANY_MASK instead.
bool CViewMapping::IsPictureOutput(LayoutKey key) {
    const CViewRenderState* state = m_view.GetRenderState(key);
    return state && (state->GetEditorMode(key) & CTesvikView::OUTPUT_SPECIAL_MASK) != 0;
}

// Returns whether the marker changed; without a render state it reports a change, though nothing
// is stored.
bool CViewMapping::SetCurrentObjectMarker(LayoutKey key, int32_t value) {
    CViewRenderState* state = m_view.GetRenderState(key);
    if (!state)
        return true;
    const bool changed = state->m_objectMarker != value;
    state->m_objectMarker = value;
    return changed;
}

bool CViewMapping::IsFrameActive() const {
    const QWidget* frame = m_view.parentWidget();
    return !frame || frame->isActiveWindow();
}

void CViewMapping::SaveDisplaySettings() {
    CViewRenderState* state = m_view.GetRenderState(nullptr);
    if (!g_Settings || !state || !m_view.GetSource().document)
        return;
    const bool sub = m_view.IsSubDocument();
    // Written before the read-only test, so the maximized state is saved for a read-only document
    // too, though not for a sub-document.
    if (!sub)
        g_Settings->SetInt(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_CHILD_MAXIMIZED, m_view.IsParentMaximized() ? 1 : 0,
                           SETTINGS_LEVEL_USER);
    if (m_view.GetSource().document->IsReadOnly())
        return;
    // What the document keeps for itself is no default for the windows of other documents.
    const CTesvikDoc* owner = m_view.GetSource().owner;
    if (!(owner && owner->KeepsOwnDisplayFlags()))
        g_Settings->SetInt(SECTION_MAIN_WINDOW,
                           sub ? KEY_MAIN_WINDOW_PANE_DISPLAY_FLAGS : KEY_MAIN_WINDOW_DISPLAY_FLAGS,
                           static_cast<int>(state->m_displayFlags), SETTINGS_LEVEL_USER);
    if (!(owner && owner->KeepsOwnZoom()))
        g_Settings->SetInt(SECTION_MAIN_WINDOW, sub ? KEY_MAIN_WINDOW_PANE_ZOOM : KEY_MAIN_WINDOW_ZOOM, state->m_zoom,
                           SETTINGS_LEVEL_USER);
}

// The flags are stored before the message goes out, so that an editor reading them while it
// handles the message finds the new ones.
void CTesvikView::ApplyDisplayFlags(uint32_t flags) {
    CViewRenderState* state = GetRenderState(nullptr);
    if (!state || !m_editor)
        return;
    state->m_displayFlags = flags;
    const bool opened = BeginDrawing(nullptr, nullptr);
    CCommandMessage message(CMD_DISPLAY_OPTIONS_CHANGED, GetDocumentEngine());
    m_editor->ProcessMessage(message);
    if (opened)
        EndDrawing(nullptr, nullptr);
}

// On false neither output is written.
bool CTesvikView::GetDisplayState(uint32_t& flags, int& zoom) {
    const CViewRenderState* state = m_editor ? GetRenderState(nullptr) : nullptr;
    if (!state)
        return false;
    flags = state->m_displayFlags;
    zoom = state->m_zoom;
    return true;
}

bool CTesvikView::IsActiveView() const {
    return m_shell != nullptr && m_shell->GetActiveView() == static_cast<const CViewServices*>(this);
}

void CTesvikView::MakeActiveView() {
    // Without its editor the view takes no commands yet.
    if (!m_shell || !m_editor)
        return;
    m_shell->SetActiveViewAndDocument(this, m_source.document, &GetCommands());
    // The menus and bars show this editor's state (what Undo undoes, say), as after a click: what it reported
    // while another view was active went unheard.
    m_editor->PublishInputState();
}

// A percentage out of range is ignored, not clamped. An unchanged zoom skips the remapping, which
// would reset the horizontal scroll, but the zoom box is still refreshed and the focus still
// returns to the view.
void CTesvikView::SetZoom(int percent) {
    if (!m_editor || percent < CViewScrolling::MIN_ZOOM || percent > CViewScrolling::MAX_ZOOM)
        return;
    if (percent != m_scrolling.GetZoom())
        m_mapping.SetMapping(m_editor.get(), percent, true, nullptr, 0, nullptr);
    // The zoom box shows the active view's zoom.
    if (CViewFrame* frame = IsActiveView() ? ViewFrameOf(m_shell) : nullptr)
        frame->ShowZoom(percent);
    setFocus();
}
