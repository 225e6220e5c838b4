// The simplest text services, so that the view links: the real text services replace this file.
#include "view/tesvik_view.h"

// The colour comes back as it was passed, whatever the key. Answering 0, as the measuring
// functions do, would turn each fill into the one colour 0.
int32_t CTesvikView::ConvertFillColour(LayoutKey, int32_t colour) {
    return colour;
}
int32_t CTesvikView::ConvertLineColour(LayoutKey, int32_t colour) {
    return colour;
}
// The answer is 0 whatever the count, so adding up extents leaves a running position where it
// began.
int CTesvikView::TextExtentW(LayoutKey, const char16_t*, int) {
    return 0;
}
int CTesvikView::CharExtent(LayoutKey, char16_t, bool) {
    return 0;
}
// None of the three references is written. A caller has to test the answer first, because after
// false they still hold its own values.
bool CTesvikView::GetFontMetrics(LayoutKey, int32_t&, int32_t&, int32_t&) {
    return false;
}
FontHandle CTesvikView::SetFont(LayoutKey, const char*, int, int, int, int, int) {
    return 0;
}
bool CTesvikView::SelectFont(LayoutKey) {
    return false;
}
// Neither the push nor the pop stores anything, so nested or unpaired calls leave no trace here.
void CTesvikView::PushFontState(LayoutKey) {}
void CTesvikView::PopFontState(LayoutKey) {}
void CTesvikView::SyncCharMapFont(LayoutKey) {}
int32_t CTesvikView::GetFontParam(LayoutKey, int) {
    return 0;
}
// The bool behind the pointer is left alone, so a caller that reads it has to set it beforehand.
int32_t CTesvikView::GetSpaceWidth(LayoutKey, int, bool*) {
    return 0;
}
CBox CTesvikView::GetStrutBox(LayoutKey, int) {
    return {};
}
CBox CTesvikView::GetLineMetrics(LayoutKey, bool) {
    return {};
}
CBox CTesvikView::MeasureNarrowText(LayoutKey, const char*, int) {
    return {};
}
CBox CTesvikView::MeasureWideText(LayoutKey, const char16_t*, int, int, const CBox*) {
    return {};
}
// The int32_t reference keeps the caller's value; just the returned box is value-initialised.
CBox CTesvikView::MeasureRun(LayoutKey, const char16_t*, int, int, int32_t&) {
    return {};
}
CBox CTesvikView::MeasureObjectText(LayoutKey, const char*, int, const CBox*, int, int) {
    return {};
}
// Each position gives index 0 and RunPositionOfIndex gives position 0 for each index, so the two
// agree for index 0 alone: index 3 goes to 0 and comes back as 0.
int CTesvikView::HitTestRun(LayoutKey, const char16_t*, int, int32_t, int) {
    return 0;
}
int32_t CTesvikView::RunPositionOfIndex(LayoutKey, const char16_t*, int, int, int) {
    return 0;
}
void CTesvikView::DrawRun(LayoutKey, const char16_t*, int, DevicePoint, int) {}
void CTesvikView::DrawWideGlyphs(LayoutKey, const char16_t*, int, DevicePoint, int) {}
void CTesvikView::DrawText(LayoutKey, const char16_t*, int, DevicePoint, int32_t, int32_t) {}
bool CTesvikView::DrawGlyph(LayoutKey, const char*, int, DevicePoint) {
    return false;
}
void CTesvikView::DrawObjectText(LayoutKey, DevicePoint, const char*, int, const CBox&, int) {}
void CTesvikView::DrawSpaceMarker(LayoutKey, DevicePoint, const CBox&, int) {}
void CTesvikView::FillBox(LayoutKey, DevicePoint, const CBox&, uint32_t, int) {}
void CTesvikView::MoveTo(LayoutKey, DevicePoint) {}
void CTesvikView::LineTo(LayoutKey, DevicePoint, bool) {}
void CTesvikView::SetTextColour(LayoutKey, int32_t) {}
int32_t CTesvikView::GetDefaultTextColour() {
    return 0;
}
void CTesvikView::SetBackColour(LayoutKey, int32_t) {}
void CTesvikView::ResetBackColour(LayoutKey) {}
