/*
 * Adapts a view to the engine's abstract output device, so that layout and editing code can
 * measure text, draw, scroll and handle the caret through COutputDevice without knowing the view's
 * class. The device holds no state of its own beyond a reference to the view. A layout key tells
 * which editor an operation is for; operations without one speak for the device as a whole. Some
 * work in sequence, such as MoveTo before LineTo and MakeCaret before ShowCaretAt.
 */
#pragma once

#include "document/objects/output_device.h"

// A forward declaration is enough while this header only keeps and returns a reference; calling
// the view needs its full header.
class CTesvikView;

// The engine's output device on a view: every operation goes to the view service that serves it, with the editor
// (the layout key) as the render key.
class CViewOutputDevice final : public COutputDevice {
public:
    // The view is neither copied nor owned, so it must outlive the device.
    explicit CViewOutputDevice(CTesvikView& view) : m_view(view) {}

    // A const device still gives a changeable view, since constness does not pass through a
    // reference member.
    CTesvikView& GetView() const { return m_view; }

    int32_t GetFontParam(LayoutKey view, FontHandle font, int n) override;
    int32_t GetSpaceWidth(LayoutKey view, FontHandle font, int spaceType, bool* shown) override;
    void GetLineMetrics(CBox& box, LayoutKey view, FontHandle font, bool withSpace) override;
    void GetStrutBox(CBox& box, LayoutKey view, FontHandle font, int flag) override;
    void MeasureNarrowText(CBox& box, LayoutKey view, FontHandle font, const char* text, int length) override;
    // The count is in char16_t units, while the narrow variant counts chars: one character outside
    // the basic plane takes two units here.
    void MeasureWideText(CBox& box, LayoutKey view, FontHandle font, const char16_t* text, int count, int flags,
                         const CBox* requested) override;
    // The box is the return value, but the overhang comes back through the reference, so a caller
    // must supply a variable for it.
    CBox MeasureRun(LayoutKey view, FontHandle font, const char16_t* units, int count, int option,
                    int32_t& overhang) override;
    void MeasureObject(CBox& box, LayoutKey view, FontHandle font, const char* text, int length, const CBox* inner,
                       int displayType, int flag) override;
    int HitTestRun(LayoutKey view, FontHandle font, const char16_t* units, int count, int32_t x, int option) override;
    int32_t RunWidthTo(LayoutKey view, FontHandle font, const char16_t* units, int count, int index,
                       int option) override;
    void DrawRun(LayoutKey view, FontHandle font, const char16_t* units, int count, DevicePoint position,
                 int option) override;
    // Has the same parameter types as DrawRun, so the compiler will not notice one being called in
    // place of the other.
    void DrawUnits(LayoutKey view, FontHandle font, const char16_t* units, int count, DevicePoint position,
                   int option) override;
    void DrawText(LayoutKey view, FontHandle font, const char16_t* text, int count, DevicePoint position,
                  int32_t centre, int32_t width) override;
    void DrawGlyph(LayoutKey view, FontHandle font, const char* text, int length, DevicePoint position) override;
    void DrawNarrowText(LayoutKey view, FontHandle font, DevicePoint position, const char* text, int length,
                        const CBox& box, int mode) override;
    void DrawRule(LayoutKey view, FontHandle font, DevicePoint position, int32_t offset, int32_t length, int flags,
                  bool thick) override;
    void DrawFrameBox(LayoutKey view, FontHandle font, DevicePoint position, const CBox& box) override;
    void DrawSpaceMarker(LayoutKey view, FontHandle font, DevicePoint position, const CBox& box,
                         int spaceType) override;
    void FillBox(LayoutKey view, FontHandle font, DevicePoint position, const CBox& box, uint32_t colour,
                 int mode) override;
    void FillBackground(LayoutKey view, DevicePoint topLeft, DevicePoint bottomRight) override;
    void MoveTo(LayoutKey view, DevicePoint point) override;
    // Only the end point is passed; the start is the point set by an earlier MoveTo.
    void LineTo(LayoutKey view, DevicePoint point, int style) override;

    bool IsDisplayFlagClear(LayoutKey view, uint32_t bits) override;
    int32_t PointsToDevice(LayoutKey view, int32_t points) override;
    int32_t DeviceToPoints(LayoutKey view, int32_t deviceValue) override;
    int32_t ScaleToDevice(LayoutKey view, int32_t value) override;
    DevicePoint LogicalToDevice(LayoutKey view, DevicePoint point) override;

    FontHandle SelectFont(LayoutKey view, const CCharString& face, int style, int weight, int size) override;
    void SetTextColor(LayoutKey view, int32_t colour) override;
    int32_t GetDefaultTextColor() override;
    // One method for both directions, chosen by `get`. As `flags` is a changeable reference,
    // setting needs a variable too, not a constant.
    void AccessDisplayFlags(LayoutKey view, bool get, uint32_t& flags) override;
    void DrawPolyline(LayoutKey view, int count, const DevicePoint* points, const PenRecord& pen, int rasterCode,
                      bool joined) override;
    void DrawRectangles(LayoutKey view, int count, const DevicePoint* corners, const PenRecord& pen, int32_t brush,
                        int rasterCode) override;

    void InvertArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2) override;
    void ScrollArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2, int32_t dx, int32_t dy,
                    bool whole) override;
    void InvalidateAll(LayoutKey view) override;
    void UpdateWindow(LayoutKey view) override;
    void SetBackgroundColor(LayoutKey view, int32_t colour) override;
    // Takes no colour, so the one to go back to must be known on the view's side.
    void RestoreBackgroundColor(LayoutKey view) override;
    bool ScrollHorizontally(LayoutKey view, int kind, int32_t position) override;
    void SetScrollPosition(LayoutKey view, bool vertical, int32_t position) override;
    void MakeCaret(LayoutKey view, int32_t height) override;
    // Takes only a place: the caret's height was given to MakeCaret, whereas ShowMark gets its
    // size with the call.
    void ShowCaretAt(LayoutKey view, DevicePoint point) override;
    void HideCaret(LayoutKey view) override;
    DeviceSize GetCaretSize(LayoutKey view) override;
    void ShowMark(LayoutKey view, DevicePoint point, DeviceSize size) override;
    int HideMark(LayoutKey view) override;
    void RestoreMark(LayoutKey view) override;
    bool IsMarkShown() override;
    void SetMarkCount(int count) override;
    int SetCursorShape(LayoutKey view, int kind) override;
    void StopAutoScroll() override;
    void PlaceCompositionWindow(LayoutKey view, DevicePoint point) override;
    bool GetMousePosition(LayoutKey view, DevicePoint& point) override;
    bool IsInActiveFrame(LayoutKey view) override;

    // The plain pointer passes no ownership. It must not be kept across ReleaseEditor, after which
    // the state may be gone.
    CRenderState* FindRenderState(LayoutKey view) override;
    // The unique_ptr references let the callee hand over objects that the caller then owns;
    // `device` is a plain pointer by reference, so it can be redirected without passing ownership.
    bool CreateDocumentAdaptor(const CCharString* text, std::unique_ptr<CEditController>& editor,
                               std::unique_ptr<CLayoutManager>& layout, std::unique_ptr<CDocumentAdaptor>& adaptor,
                               int flags, COutputDevice*& device, CPageContext* page) override;
    // The editor's entry leaves its render state, which goes when no editor is left in it.
    void ReleaseEditor(LayoutKey view) override;
    FixRect ClipToRect(LayoutKey view, const FixRect& clip) override;
    bool DrawPlotFrame(LayoutKey view, const FixRect& area, CPlotRecord& record, CDocObject* frame) override;
    std::unique_ptr<CPicture> MakeButtonPicture(const uint16_t* images, int count) override;
    bool DrawPicture(LayoutKey view, CDevicePicture& picture, DevicePoint position, DeviceSize size,
                     const FixRect& shown) override;
    // The longest raster side a picture is painted on, in the view's units at its zoom.
    DeviceSize GetDrawLimits(LayoutKey view) override;

private:
    // A reference cannot be rebound, so a device stays with one view for life and cannot be
    // assigned.
    CTesvikView& m_view;
};
