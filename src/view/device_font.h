#pragma once

#include "platform/fonts/math_alphabets.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

// A cached font (whose pixel size is its height in logical units) at the size it has on a device: the logical height
// divided by the device's units per pixel, a fractional pixel size. Hinting, kerning and shaping are off: each unit
// is one glyph at its design advance, so a text is exactly as wide as its characters added up, whatever the
// desktop's font settings. Lengths are in logical units: device lengths times the units per pixel, rounded. A family
// that names a math alphabet ("Latin Modern Math:script") is its face, whose glyph for a letter is that of the
// letter's code point in the alphabet.
class CDeviceFont {
public:
    CDeviceFont(const QFont& logical, int unitsPerPixel);
    CDeviceFont(const CDeviceFont&) = delete;
    CDeviceFont& operator=(const CDeviceFont&) = delete;

    bool Matches(const QFont& logical, int unitsPerPixel) const;
    int32_t GetAscent() const { return m_ascent; }
    int32_t GetDescent() const { return m_descent; }
    // The advance width of one 16-bit unit, and of a text as the sum of its units' advances.
    int32_t Advance(char16_t unit);
    int32_t Advance(const char16_t* text, int length);
    // Whether the font has a glyph of its own for the unit (not the missing-glyph box).
    bool HasGlyph(char16_t unit) { return GlyphOf(unit).index != 0; }
    // How far the unit's ink reaches left and right of its origin.
    void InkSpan(char16_t unit, int32_t& left, int32_t& right);
    // Draws the text with the left end of its baseline at the device point, each unit where the advances before it
    // put it, so that drawing agrees with measuring to the unit.
    void Draw(QPainter& painter, double x, double y, const char16_t* text, int length);

private:
    struct Glyph {
        quint32 index = 0;
        int32_t advance = -1;
    };
    // The glyph of a unit, measured on first use.
    const Glyph& GlyphOf(char16_t unit);

    QFont m_logical;
    int m_unitsPerPixel;
    MathAlphabet m_alphabet;
    QRawFont m_raw;
    int32_t m_ascent;
    int32_t m_descent;
    // Glyphs of the Latin-1 units (advance -1 until measured) and of the others met.
    std::array<Glyph, 256> m_latin;
    QHash<char16_t, Glyph> m_others;
};

// The device fonts of a view, made on first use. The font last asked for is found first, since layout asks for the
// same font many times in a row.
class CDeviceFontTable {
public:
    CDeviceFont& Get(const QFont& logical, int unitsPerPixel);

private:
    // Enough for the faces, styles and sizes of a page; beyond it the oldest goes.
    static constexpr size_t MAX_FONTS = 64;

    std::vector<std::unique_ptr<CDeviceFont>> m_fonts;
    CDeviceFont* m_last = nullptr;
};
