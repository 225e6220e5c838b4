#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"
#include "document/objects/output_device.h"
#include "view/device_font.h"
#include "view/glyph_marks.h"
#include "view/view_device_context.h"

#include <cstdint>
#include <utility>

class CCharString;
struct CGlyphChoice;
class CTesvikView;
class CViewDeviceContext;
class CViewRenderState;

// The view's text services: font requests and their realisation, the measuring and drawing of characters, runs,
// marks and object texts, text and fill colours, and the visibility tests of drawing, each for a render key of the
// view. Their bodies live in view_text_fonts.cpp, view_font_params.cpp, view_glyph_marks.cpp, view_text_measure.cpp,
// view_text_draw.cpp and view_text_colours.cpp.
class CViewText {
public:
    explicit CViewText(CTesvikView& view) : m_view(view) {}
    CViewText(const CViewText&) = delete;
    CViewText& operator=(const CViewText&) = delete;

    // Entry flags of the character maps: the glyph is output as one byte; its italic is the style default A.
    enum : uint32_t { ENTRY_NARROW = 0x1, ENTRY_STYLE_ITALIC = 0x2 };
    // Display flags of the text services: markers of invisible objects hidden, the null delimiter (and formula
    // fills) hidden, text in black, no button faces behind object texts.
    enum : uint32_t {
        DISPLAY_NO_MARKERS = 0x1,
        DISPLAY_NO_NULL_DELIMITER = 0x2,
        DISPLAY_BLACK_TEXT = 0x80,
        DISPLAY_NO_BUTTON_FACE = 0x400
    };
    // The style defaults: A the italic of text and digits, B the italic of letters, D the weight; -1 unset.
    enum : int { STYLE_TEXT_ITALIC = 0, STYLE_LETTER_ITALIC = 1, STYLE_WEIGHT = 3 };
    // FillBox styles: plain (even while fills are off), a raised button face, a formula's background.
    enum : int { FILL_PLAIN = 3, FILL_BUTTON = 4, FILL_FORMULA = 5 };
    // A walk over the characters of a run: up to a width (hit tests), up to a character index, or over all of them
    // measuring their marks too. `index` counts characters; the ascent and descent are the largest met.
    struct CRunWalk {
        enum Mode { BY_WIDTH, BY_INDEX, MEASURE };
        Mode mode = MEASURE;
        int32_t limit = 0;
        int index = 0;
        int32_t width = 0;
        // The width of the last character walked.
        int32_t lastWidth = 0;
        // MEASURE: the italic correction of the last character walked.
        int32_t lastItalic = 0;
        int32_t ascent = -9999;
        int32_t descent = -9999;
    };
    int32_t ConvertFillColour(LayoutKey key, int32_t colour);
    int32_t ConvertLineColour(LayoutKey key, int32_t colour);
    int TextExtentW(LayoutKey key, const char16_t* text, int length);
    int CharExtent(LayoutKey key, char16_t character, bool narrow);
    bool GetFontMetrics(LayoutKey key, int32_t& ascent, int32_t& descent, int32_t& overhang);
    FontHandle SetFont(LayoutKey key, const char* face, int italic, int weight, int size, int charset, int flags);
    bool SelectFont(LayoutKey key);
    // Selects back into the key's context the font it held before the view selected one (the view's contexts start
    // with none) and gives the font cache back its use of the font the context held, which it answers (null when
    // none). The key's font is selected again at its next use: a context lent for one drawing, or one that is let go,
    // keeps no font of the cache.
    const QFont* RestoreSavedFont(LayoutKey key);
    void PushFontState(LayoutKey key);
    void PopFontState(LayoutKey key);
    void SyncCharMapFont(LayoutKey key);
    int32_t GetFontParam(LayoutKey key, int n);
    int32_t GetSpaceWidth(LayoutKey key, int spaceKind, bool* shown);
    CBox GetStrutBox(LayoutKey key, int flag);
    CBox GetLineMetrics(LayoutKey key, bool withLeading);
    CBox MeasureNarrowText(LayoutKey key, const char* text, int length);
    CBox MeasureWideText(LayoutKey key, const char16_t* text, int count, int flags, const CBox* requested);
    CBox MeasureRun(LayoutKey key, const char16_t* units, int count, int option, int32_t& overhang);
    CBox MeasureObjectText(LayoutKey key, const char* text, int length, const CBox* inner, int displayType, int flag);
    int HitTestRun(LayoutKey key, const char16_t* units, int count, int32_t x, int option);
    int32_t RunPositionOfIndex(LayoutKey key, const char16_t* units, int count, int index, int option);
    void DrawRun(LayoutKey key, const char16_t* units, int count, DevicePoint position, int option);
    void DrawText(LayoutKey key, const char16_t* text, int count, DevicePoint position, int32_t halfHeight,
                  int32_t width);
    bool DrawGlyph(LayoutKey key, const char* text, int length, DevicePoint position);
    void DrawObjectText(LayoutKey key, DevicePoint position, const char* text, int length, const CBox& box,
                        int alignment);
    void DrawSpaceMarker(LayoutKey key, DevicePoint position, const CBox& box, int spaceKind);
    void FillBox(LayoutKey key, DevicePoint position, const CBox& box, uint32_t colour, int style);
    void MoveTo(LayoutKey key, DevicePoint point);
    void LineTo(LayoutKey key, DevicePoint point, bool markerColour);
    void SetTextColour(LayoutKey key, int32_t colour);
    int32_t GetDefaultTextColour();
    void SetBackColour(LayoutKey key, int32_t colour);
    void ResetBackColour(LayoutKey key);
    int16_t GetStyleDefault(int index) const { return m_styleDefaults[index]; }
    // The style table's defaults, taken before the editor first measures.
    void SetStyleDefaults(const uint16_t (&defaults)[4]);
    // The glyph a lookup chose, measured in the current font: its width, and its ink from the character maps'
    // extents scaled to the font (the font's ascent and descent where the maps know none); the plain variant reads
    // only the current face's metric table.
    CGlyphMetrics GlyphMetrics(LayoutKey key, char16_t code, const CGlyphChoice& choice);
    CGlyphMetrics GlyphMetricsPlain(LayoutKey key, char16_t code, const CGlyphChoice& choice);
    // Looks the character up and sets the font it is drawn in: the lookup's face (with `faceChange`), the italic and
    // weight given (-1 unchanged), the lookup's character set and flags. Answers the face; with `faceChange`, a
    // character the face so chosen has no glyph for takes the fallback face instead, which is then answered.
    const CCharString& SetFontOfChar(LayoutKey key, char16_t code, int italic, int weight, bool faceChange,
                                     CGlyphChoice& choice);
    // The realised font at its device size; null when no font could be had.
    CDeviceFont* GetDeviceFont(LayoutKey key);
    // A byte as the ANSI code page reads it.
    static char16_t WidenByte(char16_t code);
    static int MarkClass(char16_t code);
    // The offset from the base point of one mark over a base `baseWidth` wide; the stack grows by the mark, whose
    // font is set and whose glyph is in `choice`.
    DevicePoint PlaceMark(LayoutKey key, char16_t code, CMarkStack& stack, int32_t baseWidth, int32_t xOffset,
                          int32_t limit, CGlyphChoice& choice);
    void MeasureMarks(LayoutKey key, const char16_t* codes, int count, int32_t& above, int32_t& below);
    void DrawMarks(LayoutKey key, const char16_t* codes, int count, DevicePoint base, const CBox& baseBox);
    static int LetterSpacingAdjust(char16_t letter, int size, int factor, int& value);
    static bool IsLetterClass(char16_t c);
    void WalkRun(LayoutKey key, const char16_t* units, int count, int flags, CRunWalk& walk);
    void DrawWideChar(LayoutKey key, char16_t code, uint32_t entryFlags, DevicePoint position);
    void DrawWideString(LayoutKey key, const char16_t* text, int length, DevicePoint position);
    static void Draw3DBox(CViewDeviceContext& dc, const ViewRect& rect);
    // Whether a segment may show in the key's area; a point inside it. The area reaches down its height from the
    // editor's second point: the window's top on screen, the top of the text area on a page.
    bool IsSegmentVisible(LayoutKey key, DevicePoint from, DevicePoint to);
    DevicePoint ClampToArea(LayoutKey key, DevicePoint point);
    // The lowest and highest y of the key's area.
    std::pair<int32_t, int32_t> AreaBand(LayoutKey key);
    // The symbol painter's measuring of a code into the box (its ascent and descent the extent asked for); false
    // for a code the painter does not draw.
    bool MeasureSymbol(LayoutKey key, char16_t code, CBox& box);

private:
    CViewDeviceContext* GetTextDC(LayoutKey key, CViewRenderState& state);
    static CGlyphMetrics FinishGlyphMetrics(const CViewRenderState& state, CGlyphMetrics glyph, int height, int depth,
                                            int third);
    static const CCharString& NoFace();
    static const CCharString& FallbackFace();
    CGlyphMetrics SetFontOfMark(LayoutKey key, char16_t code, CGlyphChoice& choice);
    // A text run of characters without marks is measured and drawn in one font; other runs character by character.
    static bool IsWholeRunText(const char16_t* units, int count, int flags);
    CGlyphChoice SetRunFont(LayoutKey key, const char16_t* units, int count, int first, int flags);
    bool IsTextVisible(LayoutKey key, DevicePoint position);
    void DrawUnits(LayoutKey key, const char16_t* units, int length, DevicePoint position);
    int32_t MarkerGlyphWidth(LayoutKey key, char16_t marker);
    int32_t MeasureSymbolWidth(LayoutKey key, char16_t code);

    CTesvikView& m_view;
    CDeviceFontTable m_deviceFonts;
    // Style defaults A-D; -1 unset.
    int16_t m_styleDefaults[4] = {-1, -1, -1, -1};
};
