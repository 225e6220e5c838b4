#pragma once

#include "document/objects/output_device.h"
#include "document/objects/render_state.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

class CDocContent;
class CDocStyleTable;
class CDocumentHost;

// One call of a drawing operation, as the test device recorded it. Fields a call does not use stay zero.
struct CDrawCall {
    enum Kind {
        RUN,
        UNITS,
        TEXT,
        GLYPH,
        NARROW_TEXT,
        RULE,
        FRAME_BOX,
        SPACE_MARKER,
        FILL_BOX,
        FILL_BACKGROUND,
        MOVE_TO,
        LINE_TO,
        POLYLINE,
        RECTANGLES,
        // The window operations.
        INVERT_AREA,
        SCROLL_AREA,
        INVALIDATE_ALL,
        UPDATE_WINDOW,
        SET_BACKGROUND,
        RESTORE_BACKGROUND,
        SCROLL_HORIZONTALLY,
        SET_SCROLL_POSITION,
        MAKE_CARET,
        SHOW_CARET,
        HIDE_CARET,
        SHOW_MARK,
        HIDE_MARK,
        RESTORE_MARK,
        SET_MARK_COUNT,
        SET_CURSOR_SHAPE,
        STOP_AUTO_SCROLL,
        PLACE_COMPOSITION_WINDOW,
    };

    Kind kind = RUN;
    // The editor of a window operation.
    LayoutKey view = nullptr;
    FontHandle font = 0;
    // The text drawn; 8-bit texts widened byte by byte.
    std::u16string text;
    // Where it was drawn (DrawFrameBox: x only; FillBackground: the top-left corner; the window operations: the
    // first corner or the point).
    DevicePoint position;
    // FillBackground: the bottom-right corner; INVERT_AREA, SCROLL_AREA: the second corner; SCROLL_AREA: dx, dy in
    // `first` and `second`, `thick` for the whole client area; SHOW_MARK: the size as (width, height).
    DevicePoint end;
    // FILL_BOX, FRAME_BOX, NARROW_TEXT, SPACE_MARKER: the box.
    CBox box;
    // TEXT: centre and width; RULE: offset and length.
    int32_t first = 0;
    int32_t second = 0;
    // POLYLINE: the points, and the pen as drawn.
    std::vector<DevicePoint> points;
    COutputDevice::PenRecord pen;
    // RUN, UNITS: option; NARROW_TEXT, FILL_BOX: mode; RULE: flags; SPACE_MARKER: space type; LINE_TO: style;
    // POLYLINE: the raster operation; SCROLL_HORIZONTALLY: the kind, with the position in `first`;
    // SET_SCROLL_POSITION: 1 vertical, 0 horizontal, with the position in `first`; MAKE_CARET: the height;
    // SET_MARK_COUNT: the count; SET_CURSOR_SHAPE: the kind; SET_BACKGROUND: the colour in `colour`.
    int mode = 0;
    // SET_BACKGROUND: the colour; RUN: the text colour in force, with the face and style of the font in force.
    uint32_t colour = 0;
    std::string face;
    int style = 0;
    bool thick = false;
};

// The output device of layout tests: fixed metrics taken from Latin Modern Math, one device unit being a hundredth
// of a point, so that at 10pt a device length reads as the font's design units and layout results read like TeX's
// own numbers (x-height 431, axis height 250, a thin space 167). Every font has the metrics of this one face scaled
// by its size in points, which its handle carries (MakeFont); handle 0 is 10pt. Nothing depends on the view.
// Drawing operations are recorded in m_draws, font selections in m_fontSelections; every editor draws through one
// render state, m_renderState (the display flags are m_displayFlags).
//
// Glyph boxes: the characters of the table in the source (ASCII and a few math symbols, Latin Modern Math's
// upright glyphs: advance width, ink above and below the baseline); other characters measure 500 wide and 700 high.
// The private-use codes of the math fonts measure as their Unicode counterparts: delimiters 57472-57494 as the
// delimiter characters, the radical sign 57505 as U+221A, accents 57497-57504 as U+02C6, big operators 57456-57462
// as U+2211, everything else private as the default box.
//
// Built glyphs (MeasureWideText with a requested box): a single delimiter or radical sign grows to cover the
// requested height + depth, rounded up to a whole point of the font's size (100 units at 10pt) and never below its
// natural height + depth; what it grows beyond the request is split evenly above and below (the odd unit below). An
// accent keeps its height and depth and grows to the requested width. A pair (0, combining mark) covers the request
// in all three directions. Any other text measures as it stands.
class CTestOutputDevice : public COutputDevice {
public:
    // A font handle of the face kind (1-5) and size in points.
    static FontHandle MakeFont(int faceKind, int sizePoints);
    static int GetFontSize(FontHandle font);
    static int GetFontFace(FontHandle font);

    // The box of one character at the font's size, without building.
    static CBox GlyphBox(FontHandle font, char16_t c);

    int32_t GetFontParam(LayoutKey view, FontHandle font, int n) override;
    int32_t GetSpaceWidth(LayoutKey view, FontHandle font, int spaceType, bool* shown) override;
    void GetLineMetrics(CBox& box, LayoutKey view, FontHandle font, bool withSpace) override;
    void GetStrutBox(CBox& box, LayoutKey view, FontHandle font, int flag) override;
    void MeasureNarrowText(CBox& box, LayoutKey view, FontHandle font, const char* text, int length) override;
    void MeasureWideText(CBox& box, LayoutKey view, FontHandle font, const char16_t* text, int count, int flags,
                         const CBox* requested) override;
    CBox MeasureRun(LayoutKey view, FontHandle font, const char16_t* units, int count, int option,
                    int32_t& overhang) override;
    void MeasureObject(CBox& box, LayoutKey view, FontHandle font, const char* text, int length, const CBox* inner,
                       int displayType, int flag) override;
    int HitTestRun(LayoutKey view, FontHandle font, const char16_t* units, int count, int32_t x, int option) override;
    int32_t RunWidthTo(LayoutKey view, FontHandle font, const char16_t* units, int count, int index,
                       int option) override;

    void DrawRun(LayoutKey view, FontHandle font, const char16_t* units, int count, DevicePoint position,
                 int option) override;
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
    void LineTo(LayoutKey view, DevicePoint point, int style) override;

    bool IsDisplayFlagClear(LayoutKey, uint32_t bits) override { return (m_displayFlags & bits) == 0; }
    // A device unit is 1/100 pt: 16.16 points × 100 / 65536, rounded.
    int32_t PointsToDevice(LayoutKey view, int32_t points) override;
    int32_t DeviceToPoints(LayoutKey view, int32_t deviceValue) override;
    // The value × m_scale / 65536.
    int32_t ScaleToDevice(LayoutKey view, int32_t value) override;
    DevicePoint LogicalToDevice(LayoutKey, DevicePoint point) override { return point; }

    // A font selection answers the text face's handle of the size.
    FontHandle SelectFont(LayoutKey view, const CCharString& face, int style, int weight, int size) override;
    void SetTextColor(LayoutKey, int32_t colour) override { m_textColour = colour; }
    int32_t GetDefaultTextColor() override { return m_defaultTextColour; }
    void AccessDisplayFlags(LayoutKey, bool get, uint32_t& flags) override;
    CRenderState* FindRenderState(LayoutKey) override { return &m_renderState; }
    void DrawPolyline(LayoutKey view, int count, const DevicePoint* points, const PenRecord& pen, int rasterCode,
                      bool joined) override;
    // The corners go to points (two a rectangle), the brush to `first`, the raster operation to `mode`.
    void DrawRectangles(LayoutKey view, int count, const DevicePoint* corners, const PenRecord& pen, int32_t brush,
                        int rasterCode) override;

    // The window operations are recorded in m_draws with the other calls, in order; the queries answer from the
    // fields below.
    void InvertArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2) override;
    void ScrollArea(LayoutKey view, DevicePoint corner1, DevicePoint corner2, int32_t dx, int32_t dy,
                    bool whole) override;
    void InvalidateAll(LayoutKey view) override;
    void UpdateWindow(LayoutKey view) override;
    void SetBackgroundColor(LayoutKey view, int32_t colour) override;
    void RestoreBackgroundColor(LayoutKey view) override;
    // Answers m_scrollsHorizontally.
    bool ScrollHorizontally(LayoutKey view, int kind, int32_t position) override;
    void SetScrollPosition(LayoutKey view, bool vertical, int32_t position) override;
    // The caret's height becomes that of m_caretSize.
    void MakeCaret(LayoutKey view, int32_t height) override;
    void ShowCaretAt(LayoutKey view, DevicePoint point) override;
    void HideCaret(LayoutKey view) override;
    DeviceSize GetCaretSize(LayoutKey) override { return m_caretSize; }
    // Showing raises m_markCount, hiding lowers it while it is above 0.
    void ShowMark(LayoutKey view, DevicePoint point, DeviceSize size) override;
    int HideMark(LayoutKey view) override;
    void RestoreMark(LayoutKey view) override;
    bool IsMarkShown() override { return m_markCount > 0; }
    void SetMarkCount(int count) override;
    // Answers the kind set before (m_cursorShape) and keeps the new one.
    int SetCursorShape(LayoutKey view, int kind) override;
    void StopAutoScroll() override;
    void PlaceCompositionWindow(LayoutKey view, DevicePoint point) override;
    bool GetMousePosition(LayoutKey, DevicePoint& point) override {
        point = m_mousePosition;
        return true;
    }
    bool IsInActiveFrame(LayoutKey) override { return m_activeFrame; }

    // The editor set of a page or picture area (test_output_device_pages.cpp), over m_document with m_documentStyles
    // and m_documentHost; each editor gets the next editor id from m_nextEditorId. Nothing without a document.
    bool CreateDocumentAdaptor(const CCharString* text, std::unique_ptr<CEditController>& editor,
                               std::unique_ptr<CLayoutManager>& layout, std::unique_ptr<CDocumentAdaptor>& adaptor,
                               int flags, COutputDevice*& device, CPageContext* page) override;
    // Keeps the clip in m_clip (and every clip set in m_clips) and answers the one before.
    FixRect ClipToRect(LayoutKey view, const FixRect& clip) override;

    struct FontSelection {
        LayoutKey view = nullptr;
        std::string face;
        int style = 0;
        int weight = 0;
        int size = 0;
    };

    std::vector<CDrawCall> m_draws;
    std::vector<FontSelection> m_fontSelections;
    // The face and style in force: those last given (an empty face or a negative style keeps them).
    std::string m_face;
    int m_style = 0;
    CRenderState m_renderState;
    int32_t m_textColour = 0;
    int32_t m_defaultTextColour = 0;
    // Whether the view shows invisible characters (space widths and markers).
    bool m_showInvisibles = false;
    uint32_t m_displayFlags = 0;
    int32_t m_scale = 65536;
    bool m_scrollsHorizontally = false;
    DeviceSize m_caretSize{1, 0};
    int m_markCount = 0;
    // How often line metrics were asked: a paragraph asks once for every line it lays out.
    int m_lineMetricsAsked = 0;
    int m_cursorShape = 0;
    DevicePoint m_mousePosition;
    bool m_activeFrame = true;
    CDocContent* m_document = nullptr;
    CDocStyleTable* m_documentStyles = nullptr;
    CDocumentHost* m_documentHost = nullptr;
    int m_nextEditorId = 100;
    // No clip: the whole plane.
    FixRect m_clip{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    std::vector<FixRect> m_clips;

private:
    // A new record of the call at the end of m_draws.
    CDrawCall& Record(CDrawCall::Kind kind, FontHandle font);
    CDrawCall& RecordWindow(CDrawCall::Kind kind, LayoutKey view, DevicePoint position = {}, DevicePoint end = {});
};
