#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"
#include "foundation/fix_geometry.h"

#include <cstdint>
#include <memory>

class CCharString;
class CDocObject;
class CDevicePicture;
class CPicture;
class CDocumentAdaptor;
class CEditController;
class CLayoutManager;
class CPageContext;
class CPlotRecord;
class CRenderState;

// How objects measure text and draw: the editing engine's output device, implemented over a view's display services.
// Every operation takes the formatting state's view (the layout key) and its current font; callers select the tag
// font first. Lengths and points are in device units.
class COutputDevice {
public:
    // Combining classes answered by GetCombiningClass.
    enum : int {
        COMBINING_NONE = 0,
        COMBINING_ABOVE = 1,
        COMBINING_BELOW = 2,
        COMBINING_OVERLAY = 4,
        COMBINING_ENCLOSING = 5
    };

    // Pen line styles after ResolvePen.
    enum : int32_t { PEN_SOLID = 0, PEN_DOTTED = 1, PEN_DASHED = 2 };
    // The binary raster operation that draws with the pen as it is.
    static constexpr int RASTER_COPY_PEN = 13;
    // Bits of the display flags that the pens and brushes obey.
    static constexpr uint32_t DISPLAY_BLACK_AND_WHITE = 0x100;
    static constexpr uint32_t DISPLAY_NO_BACKGROUNDS = 0x200;
    // Brush kinds after ResolveBrush.
    enum : int { BRUSH_NONE, BRUSH_SOLID, BRUSH_LIGHT_GREY, BRUSH_GREY, BRUSH_DARK_GREY, BRUSH_BLACK, BRUSH_HOLLOW };
    // A brush value with this bit (and not negative) is an explicit colour.
    static constexpr int32_t BRUSH_COLOUR_BIT = 0x40000000;

    // A pen as callers hand it over: width (0 means 1), a field the device does not read, a line style (0 and 3
    // solid, 1 dotted, 2 dashed) and a colour (negative draws black).
    struct PenRecord {
        int32_t width = 1;
        int32_t reserved = 0;
        int32_t style = 0;
        int32_t colour = 0;
    };
    struct Brush {
        int kind = BRUSH_NONE;
        int32_t colour = 0;
    };
    // What a font's parameters are computed from, in device units: the font-dimension table scaled to the font
    // (1-18, 12 the axis measured on the minus sign) and the measured metrics of reference characters.
    struct FontMeasures {
        int32_t dimensions[19] = {};
        int32_t ascent = 0;
        int32_t descent = 0;
        int32_t overhang = 0;
        // Advance widths.
        int32_t m = 0;
        int32_t pilcrow = 0;
        int32_t blank = 0;
        int32_t hyphen = 0;
        int32_t fullStop = 0;
        int32_t capitalM = 0;
        int32_t i = 0;
        // The height of "x" and the depth of "y".
        int32_t xHeight = 0;
        int32_t yDepth = 0;
    };

    COutputDevice() = default;
    COutputDevice(const COutputDevice&) = delete;
    COutputDevice& operator=(const COutputDevice&) = delete;
    virtual ~COutputDevice() = default;

    // Font parameter n of the font (0-18 the math font's ratios of ascent + descent, 12 the axis height, 19 ascent,
    // 20 descent, 21 overhang, 22-44 widths and heights of reference characters; 0 above 44), in the 16-bit range.
    virtual int32_t GetFontParam(LayoutKey view, FontHandle font, int n) = 0;
    // Twice parameter 13: the distance between two adjacent rules.
    int32_t GetFontParam13Twice(LayoutKey view, FontHandle font) { return 2 * GetFontParam(view, font, 13); }
    // Width of a space object of the type in the current font; `shown` (when given) is set while the view shows
    // invisible characters.
    virtual int32_t GetSpaceWidth(LayoutKey view, FontHandle font, int spaceType, bool* shown) = 0;
    // Ascent and descent of the font, width parameter 28 with the flag, else 0.
    virtual void GetLineMetrics(CBox& box, LayoutKey view, FontHandle font, bool withSpace) = 0;
    // A strut of the font (flag 1 for matrices, tables and displays, 0 for empty sub-lists and multi-line scripts).
    virtual void GetStrutBox(CBox& box, LayoutKey view, FontHandle font, int flag) = 0;
    virtual void MeasureNarrowText(CBox& box, LayoutKey view, FontHandle font, const char* text, int length) = 0;
    // The box of a 16-bit text; with a requested box the single glyph (a delimiter, the radical sign, an accent, a
    // combining pair) is built to cover its height and depth.
    virtual void MeasureWideText(CBox& box, LayoutKey view, FontHandle font, const char16_t* text, int count, int flags,
                                 const CBox* requested) = 0;
    // The box of a character run; option -1 outside math, the tag's math style options in math. The overhang of the
    // last character is delivered.
    virtual CBox MeasureRun(LayoutKey view, FontHandle font, const char16_t* units, int count, int option,
                            int32_t& overhang) = 0;
    // The box of a caption in one of the field looks (display type 0 plain button, 2-7, 9 and 16 reference, label,
    // index and command-field looks, 3 the automatic number of a display line, 4 a key around a tag's inner box).
    virtual void MeasureObject(CBox& box, LayoutKey view, FontHandle font, const char* text, int length,
                               const CBox* inner, int displayType, int flag) = 0;
    // The character index of a run nearest to x.
    virtual int HitTestRun(LayoutKey view, FontHandle font, const char16_t* units, int count, int32_t x,
                           int option) = 0;
    // The width of the characters of a run before the index.
    virtual int32_t RunWidthTo(LayoutKey view, FontHandle font, const char16_t* units, int count, int index,
                               int option) = 0;

    virtual void DrawRun(LayoutKey view, FontHandle font, const char16_t* units, int count, DevicePoint position,
                         int option) = 0;
    // Draws the units of one special character.
    virtual void DrawUnits(LayoutKey view, FontHandle font, const char16_t* units, int count, DevicePoint position,
                           int option) = 0;
    // For a glyph built to a requested size, `centre` is half its total height (its vertical centre lies on the
    // position's y) and `width` the width it was measured with.
    virtual void DrawText(LayoutKey view, FontHandle font, const char16_t* text, int count, DevicePoint position,
                          int32_t centre, int32_t width) = 0;
    // An 8-bit text with its baseline at the position.
    virtual void DrawGlyph(LayoutKey view, FontHandle font, const char* text, int length, DevicePoint position) = 0;
    // An 8-bit text inside a box: mode 1 as a field button, 2 the key beside a tag, 3 centred.
    virtual void DrawNarrowText(LayoutKey view, FontHandle font, DevicePoint position, const char* text, int length,
                                const CBox& box, int mode) = 0;
    // With the font's rule thickness (doubled when thick): the outline of the rectangle (x, y + offset) to
    // (x + length, y - offset) when both are non-zero, else the line from (x, y + offset) to (x + length, y + offset).
    virtual void DrawRule(LayoutKey view, FontHandle font, DevicePoint position, int32_t offset, int32_t length,
                          int flags, bool thick) = 0;
    // The outline of a box on the baseline at the position: the marker of an empty sub-list or cell.
    virtual void DrawFrameBox(LayoutKey view, FontHandle font, DevicePoint position, const CBox& box) = 0;
    virtual void DrawSpaceMarker(LayoutKey view, FontHandle font, DevicePoint position, const CBox& box,
                                 int spaceType) = 0;
    // Fills the box (height above, depth below the position, width to the right). A colour with bit 30 comes from a
    // tag property, 0x80000000 is none; mode 1 lead-in labels, 4 button faces, 5 formulas.
    virtual void FillBox(LayoutKey view, FontHandle font, DevicePoint position, const CBox& box, uint32_t colour,
                         int mode) = 0;
    // Clears a rectangle to the view's background.
    virtual void FillBackground(LayoutKey view, DevicePoint topLeft, DevicePoint bottomRight) = 0;
    virtual void MoveTo(LayoutKey view, DevicePoint point) = 0;
    // Style 0 a rule, 1 a guide line.
    virtual void LineTo(LayoutKey view, DevicePoint point, int style) = 0;

    // Whether the bits are clear in the view's display flags (bit 1: captions of check buttons shown; bit 2: guide
    // lines and formula margins).
    virtual bool IsDisplayFlagClear(LayoutKey view, uint32_t bits) = 0;
    // 16.16 points to device units and back through the device's scale value; ScaleToDevice scales a 16.16 value.
    virtual int32_t PointsToDevice(LayoutKey view, int32_t points) = 0;
    virtual int32_t DeviceToPoints(LayoutKey view, int32_t deviceValue) = 0;
    virtual int32_t ScaleToDevice(LayoutKey view, int32_t value) = 0;
    virtual DevicePoint LogicalToDevice(LayoutKey view, DevicePoint point) = 0;

    // The font of a face, style, weight and size selected for the editor; style and weight -1 with an empty face keep
    // the face in force.
    virtual FontHandle SelectFont(LayoutKey view, const CCharString& face, int style, int weight, int size) = 0;
    virtual void SetTextColor(LayoutKey view, int32_t colour) = 0;
    virtual int32_t GetDefaultTextColor() = 0;
    // Reads (`get`) or replaces the display flags of the view's render state.
    virtual void AccessDisplayFlags(LayoutKey view, bool get, uint32_t& flags) = 0;
    // Count segments: two points each, or with `joined` the points i and i + 1 for segment i.
    virtual void DrawPolyline(LayoutKey view, int count, const DevicePoint* points, const PenRecord& pen,
                              int rasterCode, bool joined) = 0;
    // Count rectangles, each given by two opposite corners, outlined with the pen and filled with the brush (a brush
    // kind or an explicit colour, as ResolveBrush takes it).
    virtual void DrawRectangles(LayoutKey view, int count, const DevicePoint* corners, const PenRecord& pen,
                                int32_t brush, int rasterCode) = 0;

    // The window of the view the editor draws in. Corners are two opposite corners of a rectangle in device units.
    // InvertArea inverts the rectangle (a selection's highlight); ScrollArea moves what the rectangle shows by dx, dy
    // (`whole`: the whole client area with it); InvalidateAll marks the editor's whole area for repainting and
    // UpdateWindow repaints what is marked at once.
    virtual void InvertArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2) = 0;
    virtual void ScrollArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2, int32_t dx, int32_t dy,
                            bool whole) = 0;
    virtual void InvalidateAll(LayoutKey view) = 0;
    virtual void UpdateWindow(LayoutKey view) = 0;
    // The background colour the editor draws on (a negative colour: none), and the view's own again.
    virtual void SetBackgroundColor(LayoutKey view, int32_t colour) = 0;
    virtual void RestoreBackgroundColor(LayoutKey view) = 0;
    // Scrolls horizontally by a kind of step (0-4) or to the position; whether it scrolled.
    virtual bool ScrollHorizontally(LayoutKey view, int kind, int32_t position) = 0;
    // Moves the vertical (or horizontal) scroll bar's thumb to the position.
    virtual void SetScrollPosition(LayoutKey view, bool vertical, int32_t position) = 0;
    // The caret: made of the height, shown standing on the point (it reaches up by its height), hidden; its size.
    virtual void MakeCaret(LayoutKey view, int32_t height) = 0;
    virtual void ShowCaretAt(LayoutKey view, DevicePoint point) = 0;
    virtual void HideCaret(LayoutKey view) = 0;
    virtual DeviceSize GetCaretSize(LayoutKey view) = 0;
    // The inverted mark (the drop point of a drag): shown at the point with the size, hidden (answering the new show
    // count), shown again where it was; whether it is shown (show count above 0), and the show count set.
    virtual void ShowMark(LayoutKey view, DevicePoint point, DeviceSize size) = 0;
    virtual int HideMark(LayoutKey view) = 0;
    virtual void RestoreMark(LayoutKey view) = 0;
    virtual bool IsMarkShown() = 0;
    virtual void SetMarkCount(int count) = 0;
    // The mouse cursor's shape (kind 0-13); the kind it had.
    virtual int SetCursorShape(LayoutKey view, int kind) = 0;
    // Ends the scrolling that dragging beyond the window runs.
    virtual void StopAutoScroll() = 0;
    // Places an input method's composition window at the point.
    virtual void PlaceCompositionWindow(LayoutKey view, DevicePoint point) = 0;
    // The mouse position in device units; false when it cannot be read.
    virtual bool GetMousePosition(LayoutKey view, DevicePoint& point) = 0;
    // Whether the view's frame window is the active one (the caret's input state goes to the main frame then).
    virtual bool IsInActiveFrame(LayoutKey view) = 0;

    // The render state of the device context the editor draws on, which holds its entry; null when none does, and the
    // operations below then answer as for an editor at the origin of an unzoomed screen.
    virtual CRenderState* FindRenderState(LayoutKey view) = 0;
    // The editor set of an area that a page or picture renderer draws: over the view's document, an adaptor with the
    // flags (made when its slot is empty, and given the text when there is one), an editor and its layout manager,
    // and the device it draws through (the view's own when the slot is empty). Whether drawing began (the flag
    // CDocumentAdaptor::FLAG_PARAGRAPH_ITEMS). Without a document nothing is made.
    virtual bool CreateDocumentAdaptor(const CCharString* text, std::unique_ptr<CEditController>& editor,
                                       std::unique_ptr<CLayoutManager>& layout,
                                       std::unique_ptr<CDocumentAdaptor>& adaptor, int flags, COutputDevice*& device,
                                       CPageContext* page);
    // Forgets the editor: its entry leaves the render state.
    virtual void ReleaseEditor(LayoutKey view);
    // Has the computation session make, when the record asks for it, and draw the plot of a plot frame's record into
    // the area (y up); whether it was drawn (false when the area is not visible). A device without plots draws
    // nothing.
    virtual bool DrawPlotFrame(LayoutKey view, const FixRect& area, CPlotRecord& record, CDocObject* frame);
    // The picture of a tool button: the images of the bitmap resources, the first current. Null on a device that
    // shows no images.
    virtual std::unique_ptr<CPicture> MakeButtonPicture(const uint16_t* images, int count);
    // Draws the picture over the rectangle whose lower left corner is the position, clipped to it and to the shown
    // part (y up: a cropped picture reaches beyond its frame); whether it was drawn. A device that draws no pictures
    // draws nothing.
    virtual bool DrawPicture(LayoutKey view, CDevicePicture& picture, DevicePoint position, DeviceSize size,
                             const FixRect& shown);
    // The largest extents (device units) a picture drawn on the view may take and still be painted at its full
    // detail; 0 by 0 on a device that draws no pictures.
    virtual DeviceSize GetDrawLimits(LayoutKey view);
    // Clips the editor's drawing to the rectangle (y up); answers the clip that was in force. A device that clips
    // nothing answers the rectangle.
    virtual FixRect ClipToRect(LayoutKey view, const FixRect& clip);

    // The editor's origin: x, and the distance of its y from the top.
    int32_t GetOriginX(LayoutKey view);
    int32_t GetOriginDepth(LayoutKey view);
    int32_t GetVerticalOffset(LayoutKey) const { return 0; }
    // The origin's x less the horizontal scroll offset, and that offset negated.
    int32_t GetLeftEdge(LayoutKey view);
    int32_t GetHorizontalOffset(LayoutKey view);
    void SetOrigin(LayoutKey view, DevicePoint point);
    // The editor's second point, else (0, minus the extent height).
    DevicePoint GetSecondaryPoint(LayoutKey view);
    void SetSecondaryPoint(LayoutKey view, DevicePoint point);
    // Zoom in per cent.
    int GetZoom(LayoutKey view);
    // Whether the editor prints, previews or draws a picture (IsSpecialOutput also for the output mode bit 0x2).
    bool IsSpecialOutput(LayoutKey view);
    bool IsPrintOrPicture(LayoutKey view);
    // True when another editor selected a font on the render state last: the caller selects its own again.
    bool ClaimFontState(LayoutKey view);
    // The unit to which caret positions snap, at least 1.
    int32_t GetCaretUnit(LayoutKey view);

    // Font parameter n (1-44) computed from the measures; 0 for other numbers.
    static int32_t DeriveFontParam(int n, const FontMeasures& measures);
    // The raster operation of a code: 1-16 as they stand, any other the copy-pen operation.
    static int RasterOperation(int code);
    // The pen that is drawn: black-and-white output draws a solid black pen of width 1.
    static PenRecord ResolvePen(const PenRecord& pen, uint32_t displayFlags);
    // A brush value: negative no fill, an explicit colour, 1-6 the stock brushes, 0 and from 7 up dark grey.
    static Brush ResolveBrush(int32_t brush);

    // Placement class of a combining mark: above, below, overlay, enclosing or none.
    static int GetCombiningClass(char16_t c);
};
