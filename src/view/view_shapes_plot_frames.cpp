// Plot frames: the computation session draws their plots on a canvas over the drawing's painter.
#include "document/objects/doc_object.h"
#include "foundation/cas_session.h"
#include "platform/plot_canvas/qt_plot_canvas.h"
#include "view/tesvik_view.h"
#include "view/view_shape_drawing.h"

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
    QPainter* painter = dc->GetPainter();
    if (painter == nullptr)
        return false;
    const ViewRect area = dc->LPtoDP(ViewRect{top.x, top.y, right.x, right.y}).Normalized();

    // The area in the pixels of the painter's surface, which already show the zoom: the plot is drawn 1:1 on them.
    CPlotDrawRecord record;
    record.left = area.left;
    record.top = area.top;
    record.width = area.right - area.left;
    record.height = area.bottom - area.top;
    record.secondX = record.left;
    record.secondY = record.top;
    record.flags = static_cast<uint16_t>(flags);
    if (flags & PLOT_AS_PICTURE)
        record.flags |= CPlotDrawRecord::FLAG_PICTURE;
    record.zoom = 100;
    // One canvas over the drawing's painter stands in for both device contexts.
    CQtPlotCanvas canvas(*painter);
    record.target = record.attribute = &canvas;
    record.host = GetDocumentEngine();
    if (g_CasSession)
        g_CasSession->DrawPlotInto(key, record, frame);
    return true;
}
