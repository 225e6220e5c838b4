/*
 * Adapts the engine's output interface to the view: measuring, drawing, scrolling, caret and
 * pointer calls are handed to the view's text, shape, mapping, painter, scrolling, caret, mouse
 * and keyboard services. The LayoutKey goes along wherever the service takes one and tells it
 * which render state to work on. Results come back as return values or through reference
 * arguments. A few methods do work of their own: they turn corner pairs into rectangles, build
 * picture keys, compute the size limit, or, in DrawPicture, clip a picture and arrange for one
 * that is still being decoded.
 */
#include "view/view_output_device.h"

#include "foundation/char_string.h"
#include "platform/picture_filters/qt_picture.h"
#include "platform/picture_filters/raster_picture.h"
#include "view/cached_picture.h"
#include "view/tesvik_view.h"
#include "view/view_device_context.h"
#include "view/view_shape_drawing.h"
#include "view/view_shapes.h"
#include "view/view_text.h"
#include "view/view_waiting_pictures.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <vector>

// The font argument is the engine's handle of the font it selected last; the view's services draw with the render
// state's current font request, which that selection set.

int32_t CViewOutputDevice::GetFontParam(LayoutKey view, FontHandle, int n) {
    return m_view.GetText().GetFontParam(view, n);
}

int32_t CViewOutputDevice::GetSpaceWidth(LayoutKey view, FontHandle, int spaceType, bool* shown) {
    return m_view.GetText().GetSpaceWidth(view, spaceType, shown);
}

// The box is output only: whatever the caller had in it is replaced by the result. The same holds
// for the other measuring methods that take a box by reference.
void CViewOutputDevice::GetLineMetrics(CBox& box, LayoutKey view, FontHandle, bool withSpace) {
    box = m_view.GetText().GetLineMetrics(view, withSpace);
}

void CViewOutputDevice::GetStrutBox(CBox& box, LayoutKey view, FontHandle, int flag) {
    box = m_view.GetText().GetStrutBox(view, flag);
}

void CViewOutputDevice::MeasureNarrowText(CBox& box, LayoutKey view, FontHandle, const char* text, int length) {
    box = m_view.GetText().MeasureNarrowText(view, text, length);
}

// The measuring call has finished with requested before box is assigned, so both may refer to the
// same object.
void CViewOutputDevice::MeasureWideText(CBox& box, LayoutKey view, FontHandle, const char16_t* text, int count,
                                        int flags, const CBox* requested) {
    box = m_view.GetText().MeasureWideText(view, text, count, flags, requested);
}

// Two results come back: the box as the return value and the overhang through the reference. Pass
// the same option here as to DrawRun, or the measured box may not match what is drawn.
CBox CViewOutputDevice::MeasureRun(LayoutKey view, FontHandle, const char16_t* units, int count, int option,
                                   int32_t& overhang) {
    return m_view.GetText().MeasureRun(view, units, count, option, overhang);
}

void CViewOutputDevice::MeasureObject(CBox& box, LayoutKey view, FontHandle, const char* text, int length,
                                      const CBox* inner, int displayType, int flag) {
    box = m_view.GetText().MeasureObjectText(view, text, length, inner, displayType, flag);
}

int CViewOutputDevice::HitTestRun(LayoutKey view, FontHandle, const char16_t* units, int count, int32_t x, int option) {
    return m_view.GetText().HitTestRun(view, units, count, x, option);
}

// The counterpart of HitTestRun: that one turns a horizontal position into an index, this one an
// index into a position. The two can agree only when they get the same units, count and option.
int32_t CViewOutputDevice::RunWidthTo(LayoutKey view, FontHandle, const char16_t* units, int count, int index,
                                      int option) {
    return m_view.GetText().RunPositionOfIndex(view, units, count, index, option);
}

void CViewOutputDevice::DrawRun(LayoutKey view, FontHandle, const char16_t* units, int count, DevicePoint position,
                                int option) {
    m_view.GetText().DrawRun(view, units, count, position, option);
}

// A special character is measured as a run (a letter under a mark takes the letters' italic of the option), and is
// drawn as one, so that what is drawn is what was measured.
void CViewOutputDevice::DrawUnits(LayoutKey view, FontHandle, const char16_t* units, int count, DevicePoint position,
                                  int option) {
    m_view.GetText().DrawRun(view, units, count, position, option);
}

void CViewOutputDevice::DrawText(LayoutKey view, FontHandle, const char16_t* text, int count, DevicePoint position,
                                 int32_t centre, int32_t width) {
    m_view.GetText().DrawText(view, text, count, position, centre, width);
}

void CViewOutputDevice::DrawGlyph(LayoutKey view, FontHandle, const char* text, int length, DevicePoint position) {
    m_view.GetText().DrawGlyph(view, text, length, position);
}

void CViewOutputDevice::DrawNarrowText(LayoutKey view, FontHandle, DevicePoint position, const char* text, int length,
                                       const CBox& box, int mode) {
    m_view.GetText().DrawObjectText(view, position, text, length, box, mode);
}

void CViewOutputDevice::DrawRule(LayoutKey view, FontHandle, DevicePoint position, int32_t offset, int32_t length,
                                 int flags, bool thick) {
    // No colour of its own: the current text colour.
    m_view.GetShapes().DrawRule(view, position, offset, length, flags, thick, 0x80000000u);
}

void CViewOutputDevice::DrawFrameBox(LayoutKey view, FontHandle, DevicePoint position, const CBox& box) {
    m_view.GetShapes().DrawFrameBox(view, position, box);
}

void CViewOutputDevice::DrawSpaceMarker(LayoutKey view, FontHandle, DevicePoint position, const CBox& box,
                                        int spaceType) {
    m_view.GetText().DrawSpaceMarker(view, position, box, spaceType);
}

void CViewOutputDevice::FillBox(LayoutKey view, FontHandle, DevicePoint position, const CBox& box, uint32_t colour,
                                int mode) {
    m_view.GetText().FillBox(view, position, box, colour, mode);
}

void CViewOutputDevice::FillBackground(LayoutKey view, DevicePoint topLeft, DevicePoint bottomRight) {
    m_view.GetPainter().FillBackground(view, topLeft, bottomRight);
}

void CViewOutputDevice::MoveTo(LayoutKey view, DevicePoint point) {
    m_view.GetText().MoveTo(view, point);
}

// Only zero or non-zero matters in style: 1 and 7 draw the same line, and 0 draws the other kind.
void CViewOutputDevice::LineTo(LayoutKey view, DevicePoint point, int style) {
    // A guide line is drawn in the marker colour.
    m_view.GetText().LineTo(view, point, style != 0);
}

bool CViewOutputDevice::IsDisplayFlagClear(LayoutKey view, uint32_t bits) {
    return m_view.Mapping().IsDisplayFlagClear(view, bits);
}

int32_t CViewOutputDevice::PointsToDevice(LayoutKey view, int32_t points) {
    return m_view.Mapping().PointsToDevice(view, points);
}

int32_t CViewOutputDevice::DeviceToPoints(LayoutKey view, int32_t deviceValue) {
    return m_view.Mapping().DeviceToPoints(view, deviceValue);
}

int32_t CViewOutputDevice::ScaleToDevice(LayoutKey view, int32_t value) {
    return m_view.Mapping().ScaleToDevice(view, value);
}

DevicePoint CViewOutputDevice::LogicalToDevice(LayoutKey view, DevicePoint point) {
    return m_view.Mapping().LogicalToDevice(view, point);
}

FontHandle CViewOutputDevice::SelectFont(LayoutKey view, const CCharString& face, int style, int weight, int size) {
    // An empty face name goes on as a null pointer, so the text service has one form of "no name"
    // to handle. The last two arguments are fixed because this interface has no parameters for
    // them.
    return m_view.GetText().SetFont(view, face.IsEmpty() ? nullptr : face.GetString(), style, weight, size, -1, 0);
}

void CViewOutputDevice::SetTextColor(LayoutKey view, int32_t colour) {
    m_view.GetText().SetTextColour(view, colour);
}

int32_t CViewOutputDevice::GetDefaultTextColor() {
    return m_view.GetText().GetDefaultTextColour();
}

// One reference serves both directions: with get true the flags are filled in, with get false they
// are stored as a whole. To change one bit, read first, alter the bit and write back, or the other
// flags are lost.
void CViewOutputDevice::AccessDisplayFlags(LayoutKey view, bool get, uint32_t& flags) {
    m_view.Mapping().AccessDisplayFlags(view, get, flags);
}

void CViewOutputDevice::DrawPolyline(LayoutKey view, int count, const DevicePoint* points, const PenRecord& pen,
                                     int rasterCode, bool joined) {
    m_view.GetShapes().DrawPolyline(view, count, points, pen, rasterCode, joined);
}

void CViewOutputDevice::DrawRectangles(LayoutKey view, int count, const DevicePoint* corners, const PenRecord& pen,
                                       int32_t brush, int rasterCode) {
    // The corners come in pairs, so the array must hold 2 * count points. With count 2, rectangle
    // 0 takes points 0 and 1, and rectangle 1 takes points 2 and 3.
    std::vector<ViewRect> rects;
    for (int i = 0; i < count; ++i)
        rects.push_back({corners[2 * i].x, corners[2 * i].y, corners[2 * i + 1].x, corners[2 * i + 1].y});
    // The rectangles live in a local vector, so the array is valid only until this method returns.
    m_view.GetShapes().DrawRectangles(view, count, rects.data(), &pen, brush, rasterCode);
}

void CViewOutputDevice::InvertArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2) {
    m_view.Caret().InvertBox(view, corner1, corner2);
}

void CViewOutputDevice::ScrollArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2, int32_t dx, int32_t dy,
                                   bool whole) {
    // A scroll of the whole client area repaints what it uncovers through the update rectangle.
    m_view.Scrolling().ScrollRect(view, corner1, corner2, dx, dy, whole ? 1 : 0);
}

void CViewOutputDevice::InvalidateAll(LayoutKey view) {
    m_view.GetPainter().InvalidateIfEditor(view);
}

// The key is ignored: the update concerns the view's window as a whole, whichever editor asks.
void CViewOutputDevice::UpdateWindow(LayoutKey) {
    m_view.GetPainter().UpdateViewWindow();
}

void CViewOutputDevice::SetBackgroundColor(LayoutKey view, int32_t colour) {
    m_view.GetText().SetBackColour(view, colour);
}

// Takes no colour: the text service decides what to go back to, and the caller need not remember
// what it replaced.
void CViewOutputDevice::RestoreBackgroundColor(LayoutKey view) {
    m_view.GetText().ResetBackColour(view);
}

bool CViewOutputDevice::ScrollHorizontally(LayoutKey view, int kind, int32_t position) {
    return m_view.Scrolling().ScrollHorizontally(view, kind, position);
}

void CViewOutputDevice::SetScrollPosition(LayoutKey view, bool vertical, int32_t position) {
    m_view.Scrolling().SetScrollPosition(view, vertical, position);
}

void CViewOutputDevice::MakeCaret(LayoutKey view, int32_t height) {
    m_view.Caret().CreateCaret(view, height);
}

void CViewOutputDevice::ShowCaretAt(LayoutKey view, DevicePoint point) {
    m_view.Caret().ShowCaretAt(view, point);
}

void CViewOutputDevice::HideCaret(LayoutKey view) {
    m_view.Caret().HideCaret(view);
}

DeviceSize CViewOutputDevice::GetCaretSize(LayoutKey view) {
    return m_view.Caret().GetCaretSize(view);
}

void CViewOutputDevice::ShowMark(LayoutKey view, DevicePoint point, DeviceSize size) {
    m_view.Caret().ShowInvertBox(view, point, size);
}

int CViewOutputDevice::HideMark(LayoutKey view) {
    return m_view.Caret().HideInvertBox(view);
}

void CViewOutputDevice::RestoreMark(LayoutKey view) {
    m_view.Caret().RestoreInvertBox(view);
}

// The show count is narrowed to a bool: 0 answers false, while 1 and 2 both answer true. A caller
// that needs the number cannot get it here.
bool CViewOutputDevice::IsMarkShown() {
    return m_view.Caret().GetShowCount();
}

void CViewOutputDevice::SetMarkCount(int count) {
    m_view.Caret().SetShowCount(count);
}

// The returned type lets the caller put the old pointer back: if type 2 was set and 3 is asked
// for, the answer is 2, and passing 2 later restores it. Without a render state the answer is 1,
// and the shape is set but not recorded.
int CViewOutputDevice::SetCursorShape(LayoutKey view, int kind) {
    return m_view.Mouse().SetCursorShape(view, kind);
}

// Stops the timer but does not disable it: the next mouse move with a button held starts it again.
void CViewOutputDevice::StopAutoScroll() {
    m_view.Mouse().StopAutoScroll();
}

void CViewOutputDevice::PlaceCompositionWindow(LayoutKey view, DevicePoint point) {
    m_view.Keyboard().PlaceCompositionWindow(view, point);
}

// The pointer is read at the time of the call, not taken from the last mouse event, and converted
// to logical units. It may lie outside the client area, and the result is true even then.
bool CViewOutputDevice::GetMousePosition(LayoutKey view, DevicePoint& point) {
    return m_view.Mouse().GetMousePosition(view, point);
}

// The key is not used: the answer is about the view's frame and is the same for every editor in
// it.
bool CViewOutputDevice::IsInActiveFrame(LayoutKey) {
    return m_view.Mapping().IsFrameActive();
}

// The result can be null, so callers have to test it, as DrawPicture does before it draws.
CRenderState* CViewOutputDevice::FindRenderState(LayoutKey view) {
    return m_view.GetRenderState(view);
}

// The editor, layout and adaptor are handed over through the caller's unique_ptrs, which own them
// afterwards. The device comes back as a plain pointer, which carries no ownership by its type.
bool CViewOutputDevice::CreateDocumentAdaptor(const CCharString* text, std::unique_ptr<CEditController>& editor,
                                              std::unique_ptr<CLayoutManager>& layout,
                                              std::unique_ptr<CDocumentAdaptor>& adaptor, int flags,
                                              COutputDevice*& device, CPageContext* page) {
    return m_view.CreateDocumentAdaptor(text, editor, layout, adaptor, flags, device, page);
}

// Removes the key's render state from the view. Treat a pointer obtained earlier from
// FindRenderState for this key as stale from here on.
void CViewOutputDevice::ReleaseEditor(LayoutKey view) {
    m_view.RemoveRenderState(view);
}

// Returns the clip area that was in force, so that clips can be nested: keep the result, draw,
// then call again with it to restore the outer area. The edges are copied one for one, with no
// conversion of units.
FixRect CViewOutputDevice::ClipToRect(LayoutKey view, const FixRect& clip) {
    const ViewRect previous =
        m_view.GetShapes().SetClipArea(view, ViewRect{clip.left, clip.top, clip.right, clip.bottom});
    return FixRect{previous.left, previous.top, previous.right, previous.bottom};
}

bool CViewOutputDevice::DrawPlotFrame(LayoutKey view, const FixRect& area, CPlotRecord& record, CDocObject* frame) {
    return m_view.GetShapes().DrawPlotFrame(view, area, record, frame);
}

std::unique_ptr<CPicture> CViewOutputDevice::MakeButtonPicture(const uint16_t* images, int count) {
    // The order of the images is kept in the keys, and all of them together describe one cached
    // picture, not one picture each. The array must hold count entries.
    std::vector<CImageKeyPart> keys;
    for (int n = 0; n < count; ++n)
        keys.push_back(CImageKeyPart::Resource(images[n]));
    return std::make_unique<CCachedPicture>(keys, 0);
}

// A picture frame's picture is drawn on the drawing's painter over the picture's rectangle, clipped to the part
// its frame shows.
bool CViewOutputDevice::DrawPicture(LayoutKey view, CDevicePicture& picture, DevicePoint position, DeviceSize size,
                                    const FixRect& shown) {
    // Only a CQtPicture can paint on a QPainter; for any other kind the cast gives null and the
    // method answers false.
    auto* drawable = dynamic_cast<CQtPicture*>(&picture);
    // In logical units y grows upwards, so a proper area has its top above its bottom: top 100
    // with bottom 40 passes, while equal or swapped edges count as empty.
    if (drawable == nullptr || m_view.GetRenderState(view) == nullptr || size.width <= 0 || size.height <= 0 ||
        shown.right <= shown.left || shown.top <= shown.bottom)
        return false;
    // A picture scrolled out of sight is dropped here, before a drawing scope is set up or the
    // picture is asked to paint.
    if (!m_view.GetText().IsSegmentVisible(view, DevicePoint{shown.left, shown.top},
                                           DevicePoint{shown.right, shown.bottom}))
        return false;
    // The device context and painter below come from this scope, so it must stay alive until the
    // last paint call.
    CShapeScope scope(m_view, view);
    CViewDeviceContext* dc = scope.GetDC();
    QPainter* painter = dc ? dc->GetPainter() : nullptr;
    if (painter == nullptr)
        return false;
    // Converting to device units may turn the vertical axis over; Normalized puts the edges back
    // in order so that the QRect has no negative size. Device edges 10 and 50 give a start of 10
    // and a length of 40.
    const auto pixels = [dc](const ViewRect& logical) {
        const ViewRect area = dc->LPtoDP(logical).Normalized();
        return QRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    };
    const QRect clip = pixels(ViewRect{shown.left, shown.top, shown.right, shown.bottom});
    // The position is the lower left corner, so the height is added to reach the top: position
    // (100, 200) with size 300 by 150 gives left 100, top 350, right 400, bottom 200. The picture
    // is scaled to this whole rectangle even when less of it is shown.
    const QRect target = pixels(ViewRect{position.x, position.y + size.height, position.x + size.width, position.y});
    // Intersecting narrows the clip already set on the painter. Replacing it would let the picture
    // paint outside the area now being drawn.
    painter->setClipRect(clip, Qt::IntersectClip);
    // The window waits for no decoding: its picture comes when decoded. Printing and pictures made of the view do.
    if (dc->GetImage() != &m_view.GetBackingImage())
        return drawable->Paint(*painter, target);
    const bool drawn = drawable->PaintReady(*painter, target);
    // Tested separately from drawn: a picture still being decoded is noted whatever PaintReady
    // answered, with the area to be filled once it is ready.
    if (drawable->IsDecoding()) {
        // Only the part both shown and covered by the picture is noted. QRect::right() is the last
        // pixel inside, while ViewRect's edge lies one past it, hence the + 1 below: left 10 and
        // width 40 give right() 49 and an edge of 50.
        const QRect waiting = clip.intersected(target);
        m_view.GetWaitingPictures().NoteWaitingPicture(
            &picture, ViewRect{waiting.left(), waiting.top(), waiting.right() + 1, waiting.bottom() + 1});
    }
    return drawn;
}

DeviceSize CViewOutputDevice::GetDrawLimits(LayoutKey view) {
    // The largest raster side is counted in pixels and scaled to logical units: at 15 units per
    // pixel the limit is 15 times LARGEST_SIDE. The lower bound of 1 keeps a ratio of 0 from
    // making the limit zero.
    const int32_t side = CRasterPicture::LARGEST_SIDE * std::max(1, m_view.Mapping().GetUnitsPerPixel(view));
    return {side, side};
}
