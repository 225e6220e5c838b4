// Plot frames: the computation session draws their plots into the drawing's painter.
#include "document/objects/doc_object.h"
#include "foundation/cas_session.h"
#include "view/tesvik_view.h"
#include "view/view_shape_drawing.h"

#include <algorithm>

namespace {

// Hundredths of a millimetre per inch: the unit in which the record gives the plot's area.
constexpr int64_t kUnitsPerInch = 2540;

} // namespace

bool CTesvikView::DrawPlotFrame(LayoutKey key, DevicePoint position, CDocObject* frame, int flags) {
    CViewRenderState* state = GetRenderState(key);
    if (state == nullptr || frame == nullptr)
        return false;
    const DevicePoint top{position.x, position.y + frame->GetCachedBox(key).height};
    const DevicePoint right{position.x + frame->GetCachedWidth(key), position.y};
    if (!IsSegmentVisible(key, top, right))
        return false;
    CShapeScope scope(*this, key);
    CViewDeviceContext* dc = scope.GetDC();
    if (dc == nullptr)
        return false;
    const ViewRect area = dc->LPtoDP(ViewRect{top.x, top.y, right.x, right.y}).Normalized();
    // Device units per inch; a picture or preview is drawn as at 100 per cent, its zoom undone.
    const bool special = (state->GetEditorMode(key) & OUTPUT_SPECIAL_MASK) != 0;
    int64_t perInch = std::max(1, dc->GetDpiX());
    if (special && state->m_zoom != 100 && state->m_zoom != 0)
        perInch = std::max<int64_t>(1, perInch * 100 / state->m_zoom);
    const auto units = [perInch](int32_t device) { return static_cast<int32_t>(device * kUnitsPerInch / perInch); };

    CPlotDrawRecord record;
    record.left = units(area.left);
    record.top = units(area.top);
    record.width = units(area.right) - record.left;
    record.height = units(area.bottom) - record.top;
    record.secondX = record.left;
    record.secondY = record.top;
    record.flags = static_cast<uint16_t>(flags);
    if (flags & PLOT_AS_PICTURE)
        record.flags |= CPlotDrawRecord::FLAG_PICTURE;
    record.zoom = special ? 100 : state->m_zoom;
    // The painter of the drawing stands in for both device contexts.
    record.target = record.attribute = dc->GetPainter();
    record.host = GetDocumentEngine();
    if (g_CasSession)
        g_CasSession->DrawPlotInto(key, record, frame);
    return true;
}
