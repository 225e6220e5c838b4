/*
 * Supplies the part of the output device that needs no display. Static functions turn font
 * measures, pens, brushes and raster codes into the values used for drawing. The virtual defaults
 * stand for a device without pictures, plots or clipping and mostly report that nothing was done.
 * The remaining methods look up the render state of the view on each call and read or change it;
 * when there is none, readers give a fixed answer and setters drop the value.
 */
#include "document/objects/output_device.h"

#include "document/objects/picture.h"
#include "document/objects/render_state.h"

#include <cstdlib>

namespace {

bool InRange(char16_t c, char16_t first, char16_t last) {
    return c >= first && c <= last;
}

// Output-mode bits of the special outputs: all of them, and those of printing and pictures.
constexpr int32_t kSpecialOutputs = 0x1e;
// This is the mask above without bit 0x2, so a mode that passes IsPrintOrPicture also passes
// IsSpecialOutput, while a mode of just 0x2 passes only the latter.
constexpr int32_t kPrintOrPicture = 0x1c;

} // namespace

// Works on single UTF-16 units by fixed ranges, and a unit in none of them, such as a plain
// letter, has no class. The decimal range 57536 to 57546 is 0xE0C0 to 0xE0CA, in Unicode's private
// use area, so its marks depend on the font in use.
int COutputDevice::GetCombiningClass(char16_t c) {
    if (InRange(c, 0x0300, 0x0315) || c == 0x032A || c == 0x032B || InRange(c, 0x033D, 0x0341) || c == 0x20D0 ||
        c == 0x20D1 || InRange(c, 0x20D4, 0x20D7) || c == 0x20DB || c == 0x20DC || c == 0x20E1 ||
        InRange(c, 57536, 57546))
        return COMBINING_ABOVE;
    if (InRange(c, 0x0316, 0x0319) || InRange(c, 0x031C, 0x0333) || InRange(c, 0x0339, 0x033C))
        return COMBINING_BELOW;
    if (InRange(c, 0x0334, 0x0338) || c == 0x20D2 || c == 0x20D3 || InRange(c, 0x20D8, 0x20DA))
        return COMBINING_OVERLAY;
    if (InRange(c, 0x20DD, 0x20E0))
        return COMBINING_ENCLOSING;
    return COMBINING_NONE;
}

// Numbers 1 to 18 come straight from the table, whose element 0 is not read: parameter 0 ends in
// the default and gives 0. The rest are derived with integer division, which drops the remainder,
// so small fonts can give 0.
int32_t COutputDevice::DeriveFontParam(int n, const FontMeasures& measures) {
    if (n >= 1 && n <= 18)
        return measures.dimensions[n];
    const int32_t height = measures.ascent + measures.descent;
    switch (n) {
    case 19:
        return measures.ascent;
    case 20:
        return measures.descent;
    case 21:
        return measures.overhang;
    case 22:
        return height / 2;
    case 23:
        // An ascent of 30 and a descent of 7 give 37 / 16 = 2.
        return height / 16;
    case 24:
    case 36:
    case 40:
        return measures.m;
    case 25:
        return measures.pilcrow;
    case 26:
    case 28:
    case 31:
        return measures.blank;
    case 27:
        return measures.hyphen;
    case 29:
        return measures.fullStop;
    case 30:
        return measures.blank / 2;
    case 32:
        // Multiplying first keeps the precision: a blank of 5 gives 15 / 2 = 7, where halving
        // first would give 6.
        return measures.blank * 3 / 2;
    case 33:
        return measures.capitalM;
    case 34:
    case 43:
        return measures.i / 4;
    case 35:
    case 39:
    case 42:
        return measures.i / 2;
    case 37:
    case 44:
        return measures.xHeight;
    case 41:
        return measures.yDepth;
    case 38:
        return measures.yDepth / 2;
    default:
        return 0;
    }
}

int COutputDevice::RasterOperation(int code) {
    return code >= 1 && code <= 16 ? code : RASTER_COPY_PEN;
}

COutputDevice::PenRecord COutputDevice::ResolvePen(const PenRecord& pen, uint32_t displayFlags) {
    // Tested before anything else, so a dashed or coloured pen also comes out solid and black
    // here.
    if (displayFlags & DISPLAY_BLACK_AND_WHITE)
        return {1, pen.reserved, PEN_SOLID, 0};
    PenRecord drawn = pen;
    if (drawn.width == 0)
        drawn.width = 1;
    if (drawn.style < PEN_SOLID || drawn.style > PEN_DASHED)
        drawn.style = PEN_SOLID;
    if (drawn.colour < 0)
        drawn.colour = 0;
    return drawn;
}

COutputDevice::Brush COutputDevice::ResolveBrush(int32_t brush) {
    // This must come before the test of the colour bit: -1 has all its bits set and would
    // otherwise count as an explicit colour.
    if (brush < 0)
        return {BRUSH_NONE, 0};
    // The mask removes the marker bit and keeps the low 24 bits: 0x400000FF gives a solid brush of
    // colour 0xFF.
    if (brush & BRUSH_COLOUR_BIT)
        return {BRUSH_SOLID, brush & 0xFFFFFF};
    static constexpr int kStock[] = {BRUSH_LIGHT_GREY, BRUSH_GREY,   BRUSH_DARK_GREY,
                                     BRUSH_BLACK,      BRUSH_HOLLOW, BRUSH_HOLLOW};
    // Values count from 1 and the table from 0: 1 is light grey, 4 black, and both 5 and 6 hollow.
    return {brush >= 1 && brush <= 6 ? kStock[brush - 1] : BRUSH_DARK_GREY, 0};
}

// The slots are left as they were, so a caller must go by the answer and not expect an editor in
// them.
bool COutputDevice::CreateDocumentAdaptor(const CCharString*, std::unique_ptr<CEditController>&,
                                          std::unique_ptr<CLayoutManager>&, std::unique_ptr<CDocumentAdaptor>&, int,
                                          COutputDevice*&, CPageContext*) {
    return false;
}

void COutputDevice::ReleaseEditor(LayoutKey view) {
    if (CRenderState* state = FindRenderState(view))
        state->RemoveEditor(view);
}

bool COutputDevice::DrawPlotFrame(LayoutKey, const FixRect&, CPlotRecord&, CDocObject*) {
    return false;
}

std::unique_ptr<CPicture> COutputDevice::MakeButtonPicture(const uint16_t*, int) {
    return nullptr;
}

bool COutputDevice::DrawPicture(LayoutKey, CDevicePicture&, DevicePoint, DeviceSize, const FixRect&) {
    return false;
}

DeviceSize COutputDevice::GetDrawLimits(LayoutKey) {
    return {};
}

FixRect COutputDevice::ClipToRect(LayoutKey, const FixRect& clip) {
    return clip;
}

int32_t COutputDevice::GetOriginX(LayoutKey view) {
    const CRenderState* state = FindRenderState(view);
    return state != nullptr ? state->GetOrigin(view).x : 0;
}

int32_t COutputDevice::GetOriginDepth(LayoutKey view) {
    const CRenderState* state = FindRenderState(view);
    // The y of the origin may be negative, as y grows upwards; -240 gives a distance of 240.
    return state != nullptr ? std::abs(state->GetOrigin(view).y) : 0;
}

int32_t COutputDevice::GetLeftEdge(LayoutKey view) {
    const CRenderState* state = FindRenderState(view);
    // Equals GetOriginX plus GetHorizontalOffset: an origin at 100 scrolled by 30 gives 70.
    return state != nullptr ? state->GetOrigin(view).x - state->m_hScroll : 0;
}

int32_t COutputDevice::GetHorizontalOffset(LayoutKey view) {
    const CRenderState* state = FindRenderState(view);
    return state != nullptr ? -state->m_hScroll : 0;
}

void COutputDevice::SetOrigin(LayoutKey view, DevicePoint point) {
    if (CRenderState* state = FindRenderState(view))
        state->SetOrigin(view, point, true);
}

DevicePoint COutputDevice::GetSecondaryPoint(LayoutKey view) {
    const CRenderState* state = FindRenderState(view);
    if (state == nullptr)
        return {};
    // The flags tell whether a point was set, which the point alone cannot show, since (0, 0) may
    // be a real one. An unset point gives the negated extent height, but a view without a render
    // state gives (0, 0).
    uint16_t flags = 0;
    const DevicePoint point = state->GetSecondaryPoint(view, &flags);
    return flags & CRenderState::SECOND_POINT_SET ? point : DevicePoint{0, -state->m_extent.y};
}

void COutputDevice::SetSecondaryPoint(LayoutKey view, DevicePoint point) {
    if (CRenderState* state = FindRenderState(view))
        state->SetSecondaryPoint(view, point, true);
}

int COutputDevice::GetZoom(LayoutKey view) {
    const CRenderState* state = FindRenderState(view);
    return state != nullptr ? state->m_zoom : 100;
}

bool COutputDevice::IsSpecialOutput(LayoutKey view) {
    const CRenderState* state = FindRenderState(view);
    return state != nullptr && (state->GetEditorMode(view) & kSpecialOutputs) != 0;
}

bool COutputDevice::IsPrintOrPicture(LayoutKey view) {
    const CRenderState* state = FindRenderState(view);
    return state != nullptr && (state->GetEditorMode(view) & kPrintOrPicture) != 0;
}

bool COutputDevice::ClaimFontState(LayoutKey view) {
    CRenderState* state = FindRenderState(view);
    return state != nullptr && state->ClaimFontState(view);
}

int32_t COutputDevice::GetCaretUnit(LayoutKey view) {
    const CRenderState* state = FindRenderState(view);
    // One is the neutral unit: snapping to it leaves a whole position unchanged, and dividing by
    // it does no harm.
    return state != nullptr ? state->GetCaretUnit() : 1;
}
