// Picture frames: their pictures are drawn on the drawing's painter over the frame's rectangle, clipped to it.
#include "platform/picture_filters/qt_picture.h"
#include "view/tesvik_view.h"
#include "view/view_shape_drawing.h"

#include <QPainter>
#include <QRect>

// Returns false when nothing is drawn: for a picture that is not a CQtPicture, an empty size, a
// frame out of sight or no painter.
bool CTesvikView::DrawFramePicture(LayoutKey key, CDevicePicture& picture, DevicePoint position, DeviceSize size) {
    auto* drawable = dynamic_cast<CQtPicture*>(&picture);
    if (drawable == nullptr || GetRenderState(key) == nullptr || size.width <= 0 || size.height <= 0)
        return false;
    // The position is the lower left corner, with y growing upwards: (10, 20) with size 100 by 50
    // gives the corners (10, 70) and (110, 20).
    const DevicePoint top{position.x, position.y + size.height};
    const DevicePoint right{position.x + size.width, position.y};
    if (!IsSegmentVisible(key, top, right))
        return false;
    CShapeScope scope(*this, key);
    CViewDeviceContext* dc = scope.GetDC();
    QPainter* painter = dc ? dc->GetPainter() : nullptr;
    if (painter == nullptr)
        return false;
    // Mapping to device units can swap the edges, and QRect needs a positive width and height, so
    // the rectangle is normalized first.
    const ViewRect area = dc->LPtoDP(ViewRect{top.x, top.y, right.x, right.y}).Normalized();
    const QRect target(area.left, area.top, area.right - area.left, area.bottom - area.top);
    return drawable->Paint(*painter, target);
}
