#include "app/tesvik_doc.h"
#include "app/view_frame.h"
#include "app/view_shell.h"
#include "editing/edit_controller.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/fixed_point.h"
#include "view/tesvik_view.h"

#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t SCREEN_SCALE = 16 << 16;
// Units per inch of an enhanced-metafile picture (0.01 mm).
constexpr int32_t PICTURE_UNITS_PER_INCH = 2540;

int32_t Clamp(int32_t value, int32_t limit) {
    return std::clamp(value, -limit, limit);
}

} // namespace

void CTesvikView::StoreArea(CViewRenderState& state, LayoutKey key, const ViewRect& logical) {
    // The engine keeps the area as its stored point: the width, and the height below the top (negative).
    const DevicePoint area{logical.right - logical.left, -std::abs(logical.top - logical.bottom)};
    state.SetOrigin(key, area, false);
    state.m_extent = area;
}

ViewRect CTesvikView::LogicalClientRect() const {
    const ViewRect client = GetClientRect();
    return m_drawingDc ? m_drawingDc->DPtoLP(client) : client;
}

void CTesvikView::PlaceScreenOrigins(CViewDeviceContext& dc, const CViewRenderState& state) const {
    dc.SetViewportOrigin(DevicePoint{0, GetClientRect().bottom});
    dc.SetWindowOrigin(DevicePoint{-state.m_hScroll, 0});
}

void CTesvikView::SetMapping(LayoutKey key, int zoom, bool notify, ViewRect* rect, int32_t mode, const int32_t* scale) {
    const bool opened = BeginDrawing(key, nullptr);
    CViewRenderState* state = GetRenderState(key);
    CViewDeviceContext* dc = m_drawingDc;
    if (!state || !dc || zoom <= 0) {
        if (opened)
            EndDrawing(key, nullptr);
        return;
    }
    state->ClearEntryFlags(nullptr);
    const bool special = (mode & OUTPUT_SPECIAL_MASK) != 0;
    const int px = std::max(1, dc->GetDpiX() * zoom / 100);
    const int py = std::max(1, dc->GetDpiY() * zoom / 100);
    if (dc->IsPrinting() || special) {
        ViewRect device = rect ? dc->LPtoDP(*rect) : GetClientRect();
        const int32_t deviceWidth = std::abs(device.right - device.left);
        const int32_t deviceHeight = std::abs(device.bottom - device.top);
        if (special) {
            const int32_t unitsPerInch = (mode & OUTPUT_ENHANCED_PICTURE) && !(mode & OUTPUT_PICTURE)
                                             ? PICTURE_UNITS_PER_INCH
                                             : std::max(px, py) * (scale ? *scale : 16);
            const int32_t ux = static_cast<int16_t>(unitsPerInch + px / 2) / px;
            const int32_t uy = static_cast<int16_t>(unitsPerInch + py / 2) / py;
            if ((mode & OUTPUT_PICTURE) && !(mode & OUTPUT_KEEP_VIEWPORT)) {
                dc->SetWindowExtent(DeviceSize{ux * deviceWidth, -(uy * deviceHeight)});
                dc->SetViewportExtent(DeviceSize{deviceWidth, deviceHeight});
            } else {
                dc->SetWindowExtent(DeviceSize{ux, -uy});
            }
            if (!(mode & (OUTPUT_ENHANCED_PICTURE | OUTPUT_PICTURE)) || (mode & OUTPUT_KEEP_VIEWPORT))
                dc->SetViewportExtent(DeviceSize{1, 1});
        }
        ViewRect logical = dc->DPtoLP(device);
        logical.top -= logical.bottom;
        logical.bottom = 0;
        if (special)
            logical.top = Clamp(logical.top, MAX_VERTICAL);
        if (rect)
            *rect = ViewRect{rect->left, logical.top, rect->right, 0};
        if (!special) {
            dc->SetViewportOrigin(DevicePoint{device.left, device.bottom});
            dc->SetWindowOrigin(DevicePoint{});
        } else {
            dc->SetWindowOrigin(DevicePoint{0, logical.top});
        }
        if (!dc->IsPrinting()) {
            logical.right = std::min(logical.right, MAX_LINE_WIDTH);
            StoreArea(*state, key, logical);
        }
        const DeviceSize window = dc->GetWindowExtent();
        const DeviceSize viewport = dc->GetViewportExtent();
        int32_t n = std::abs(FixMulDiv(window.height, 0x10000, viewport.height != 0 ? viewport.height : 1));
        if (dc->IsPrinting() && zoom != 100)
            n = static_cast<int32_t>(int64_t(n) * zoom / 100);
        state->m_caretUnit = static_cast<uint16_t>((n + 0x8000) >> 16);
        state->m_scale = FixMulDiv(dc->GetDpiY(), n, 72);
        state->m_zoom = static_cast<uint16_t>(zoom);
    } else {
        const int32_t ux = (UNITS_PER_INCH + px / 2) / px;
        const int32_t uy = (UNITS_PER_INCH + py / 2) / py;
        dc->SetWindowExtent(DeviceSize{px * ux, py * uy});
        dc->SetViewportExtent(DeviceSize{px, -py});
        state->m_caretUnit = static_cast<uint16_t>(uy);
        state->m_hScroll = 0;
        PlaceScreenOrigins(*dc, *state);
        StoreArea(*state, key, dc->DPtoLP(GetClientRect()));
        state->m_scale = SCREEN_SCALE;
        if (m_hScroll)
            m_hScroll->setValue(0);
        state->m_zoom = static_cast<uint16_t>(zoom);
        SaveDisplaySettings();
        if (notify && m_editor) {
            CCommandMessage message(CMD_DISPLAY_OPTIONS_CHANGED, GetDocumentEngine());
            m_editor->ProcessMessage(message);
            InvalidateAll();
        }
    }
    if (opened)
        EndDrawing(key, nullptr);
}

int CTesvikView::GetObjectZoom(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? state->m_zoom : 100;
}

CViewDeviceContext* CTesvikView::GetObjectDC(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? state->GetDC() : nullptr;
}

int CTesvikView::GetUnitsPerPixel(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? state->GetCaretUnit() : 1;
}

int32_t CTesvikView::GetAreaWidth(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? state->GetOrigin(key).x : 0;
}

int32_t CTesvikView::GetAreaHeight(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? std::abs(state->GetOrigin(key).y) : 0;
}

int32_t CTesvikView::GetVisibleWidth(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? state->GetOrigin(key).x - state->m_hScroll : 0;
}

int32_t CTesvikView::GetHorizontalScroll(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? -state->m_hScroll : 0;
}

int32_t CTesvikView::DeviceToPoints(LayoutKey key, int32_t length) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? state->DeviceToPoints(length) : CRenderState().DeviceToPoints(length);
}

int32_t CTesvikView::PointsToDevice(LayoutKey key, int32_t points) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? state->PointsToDevice(points) : CRenderState().PointsToDevice(points);
}

int32_t CTesvikView::ScaleToDevice(LayoutKey key, int32_t length) {
    const CViewRenderState* state = GetRenderState(key);
    return state ? state->ScaleToDevice(length) : length;
}

DevicePoint CTesvikView::LogicalToDevice(LayoutKey key, DevicePoint point) {
    const bool opened = BeginDrawing(key, nullptr);
    const DevicePoint result = m_drawingDc ? m_drawingDc->LPtoDP(point) : point;
    if (opened)
        EndDrawing(key, nullptr);
    return result;
}

bool CTesvikView::IsDisplayFlagClear(LayoutKey key, uint32_t mask) {
    const CViewRenderState* state = GetRenderState(key);
    return !state || (state->m_displayFlags & mask & 0xFFFF) == 0;
}

void CTesvikView::AccessDisplayFlags(LayoutKey key, bool get, uint32_t& flags) {
    CViewRenderState* state = GetRenderState(key);
    if (!state)
        return;
    if (get) {
        flags = state->m_displayFlags;
        return;
    }
    if (m_source.owner)
        m_source.owner->OnDisplayFlagsChanged(this, static_cast<int>(state->m_displayFlags), static_cast<int>(flags));
    SaveDisplaySettings();
}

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

bool CTesvikView::IsSpecialOutput(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    return state && (state->GetEditorMode(key) & OUTPUT_ANY_MASK) != 0;
}

bool CTesvikView::IsPictureOutput(LayoutKey key) {
    const CViewRenderState* state = GetRenderState(key);
    return state && (state->GetEditorMode(key) & OUTPUT_SPECIAL_MASK) != 0;
}

bool CTesvikView::SetCurrentObjectMarker(LayoutKey key, int32_t value) {
    CViewRenderState* state = GetRenderState(key);
    if (!state)
        return true;
    const bool changed = state->m_objectMarker != value;
    state->m_objectMarker = value;
    return changed;
}

bool CTesvikView::IsFrameActive() const {
    const QWidget* frame = parentWidget();
    return !frame || frame->isActiveWindow();
}

int CTesvikView::GetZoom() const {
    const CViewRenderState* state = m_editor ? const_cast<CTesvikView*>(this)->GetRenderState(nullptr) : nullptr;
    return state ? state->m_zoom : 100;
}

void CTesvikView::SetZoom(int percent) {
    if (!m_editor || percent < MIN_ZOOM || percent > MAX_ZOOM)
        return;
    if (percent != GetZoom())
        SetMapping(m_editor.get(), percent, true, nullptr, 0, nullptr);
    // The zoom box shows the active view's zoom.
    if (CViewFrame* frame = IsActiveView() ? ViewFrameOf(m_shell) : nullptr)
        frame->ShowZoom(percent);
    setFocus();
}

CTesvikView::ZoomRange CTesvikView::GetZoomRange() const {
    ZoomRange range;
    range.readOnly = m_source.document && m_source.document->IsReadOnly();
    if (IsSubDocument())
        range.maximum = SUB_DOCUMENT_MAX_ZOOM;
    return range;
}
