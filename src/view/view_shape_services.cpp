// The simplest shape services, so that the view links: the real shape services replace this file.
#include "view/tesvik_view.h"

ViewRect CTesvikView::SetClipArea(LayoutKey, const ViewRect&) {
    return {};
}
CRenderState::Entry* CTesvikView::SetEditorOrigin(LayoutKey, DevicePoint) {
    return nullptr;
}
void CTesvikView::DrawFrameBox(LayoutKey, int32_t, const CBox&) {}
void CTesvikView::DrawRule(LayoutKey, DevicePoint, int32_t, int32_t, int, bool, uint32_t) {}
void CTesvikView::DrawRectangles(LayoutKey, int, const ViewRect*, const COutputDevice::PenRecord*, int32_t, int) {}
void CTesvikView::DrawPolyline(LayoutKey, int, const DevicePoint*, const COutputDevice::PenRecord&, int, bool) {}
void CTesvikView::StopMouseTimer() {}
void CTesvikView::DrawSymbol(LayoutKey, char16_t, DevicePoint, const CBox&) {}
