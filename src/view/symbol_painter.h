#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"

#include <QColor>
#include <QPoint>

class QPainter;

// What the symbol painter needs of the device it measures and draws for: the current font's rule thickness and
// glyphs, the painter over the device's pixels and the mapping of logical units (y upward) onto them.
class CSymbolSurface {
public:
    virtual ~CSymbolSurface() = default;
    // Font parameter 13 of the current font.
    virtual int32_t GetRuleThickness() = 0;
    // A glyph of the current font in its design extents.
    virtual CBox MeasureGlyph(char16_t code) = 0;
    // Draws a glyph of the current font with its baseline's left end at the position.
    virtual void DrawGlyph(char16_t code, DevicePoint position) = 0;
    virtual QPainter& GetPainter() = 0;
    // The device pixel that covers a logical point.
    virtual QPoint ToDevice(DevicePoint point) = 0;
    // Logical units per device pixel, at least 1.
    virtual int32_t GetUnitsPerPixel() = 0;
    // The colour of the pens and brushes: the text colour when one is set, else the current pen colour.
    virtual QColor GetPenColour() = 0;
};

// Measures and draws the extensible delimiters and horizontal extensibles that their font glyphs cannot cover, the
// multiple integrals, the radical sign and two marker symbols. Stateless.
class CSymbolPainter {
public:
    // Whether the painter measures and draws the code.
    static bool Handles(char16_t code);
    // The glyph a delimiter or horizontal extensible stands for while that glyph is big enough; 0 for other codes.
    static char16_t FontGlyphOf(char16_t code);
    // Codes never drawn as a font glyph.
    static bool IsNullCode(char16_t code);
    // Adjusts the box (height the ascent, depth the descent) for the code; the incoming ascent and descent are the
    // extent asked for.
    void Measure(CSymbolSurface& surface, char16_t code, CBox& box) const;
    // Draws the code in the box at the position (baseline left end; the box reaches height above it and depth
    // below it).
    void Draw(CSymbolSurface& surface, char16_t code, DevicePoint position, const CBox& box) const;
};

extern const CSymbolPainter g_SymbolPainter;
