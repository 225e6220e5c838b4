#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <span>
#include <vector>

// A plot colour: a colouring scheme over some axes and its entries. Its text (Parse, Format) is
// "[scheme:axes:type:entry:entry:type:entry]", or one colour given alone. Names are looked up among the named colours
// given (none when null).

class CCustomColors;

enum PLOT_COLOR_SCHEME : int {
    PCS_FLAT = 0,
    PCS_LINEAR = 1,
    PCS_POLYNOMIAL = 2,
    PCS_MONOCHROME = 3,
    PCS_RAINBOW = 4,
    PCS_CUSTOM = 5,
};

enum PLOT_COLOR_ENTRY_TYPE : int {
    PCE_RGB = 0,
    PCE_HSL = 1,
    PCE_NAME = 2,
    PCE_FUNCTION = 3,
    PCE_NONE = 4, // no type name: before the first type of a colour text
};

// Axis bits over the letters "XYZUVW".
enum : int { PLOT_AXIS_X = 1, PLOT_AXIS_Y = 2, PLOT_AXIS_Z = 4 };

class CPlotColorEntry {
public:
    CPlotColorEntry() = default;
    CPlotColorEntry(int type, uint32_t value) : m_type(type), m_value(value) {}

    int GetType() const { return m_type; }
    uint32_t GetValue() const { return m_value; }
    const CCharString& GetText() const { return m_text; }

    // The entry's RGB integer: an HSL value converted, a name looked up among the named colours; false for a
    // function or a name that is not there.
    bool GetRGB(uint32_t& rgb, CCustomColors* names) const;
    // RGB and HSL as "0x" and eight hexadecimal digits, a name or function as its text.
    CCharString Format() const;
    // The entry of a text of the type: hexadecimal digits for RGB and HSL ("0x" optional; more than eight give 0); a
    // known name becomes its RGB entry; a type above PCE_FUNCTION leaves the entry alone.
    void SetFromText(const CCharString& text, int type, CCustomColors* names);

    friend bool operator==(const CPlotColorEntry&, const CPlotColorEntry&) = default;

private:
    int m_type = PCE_RGB;
    uint32_t m_value = 0;
    CCharString m_text; // of a name or function
};

class CPlotColor {
public:
    int GetScheme() const { return m_scheme; }
    int GetAxes() const { return m_axes; }
    const std::vector<CPlotColorEntry>& GetEntries() const { return m_entries; }

    // Scheme, axes and one RGB entry per integer.
    void InitWithEntries(int scheme, int axes, std::span<const uint32_t> rgbs);
    void Clear();

    // Reads a colour text; whatever the text, the colour ends with at least one entry.
    void Parse(const CCharString& text, CCustomColors* names);
    // The colour text; empty for the custom scheme.
    CCharString Format() const;

    // Sets rgb to 0, then to entry n's RGB; false when there is no entry n or it has no RGB.
    bool GetEntryRGB(uint32_t& rgb, int n, CCustomColors* names) const;
    // Stores the RGB of every entry that has one while `out` has room; answers how many have one.
    int GetRGBs(std::span<uint32_t> out, CCustomColors* names) const;
    // The components of the first RGBs (as many as the arrays hold; zeros when there are none); answers how many
    // entries have an RGB.
    int GetComponents(std::span<double> red, std::span<double> green, std::span<double> blue,
                      CCustomColors* names) const;

    friend bool operator==(const CPlotColor&, const CPlotColor&) = default;

private:
    int m_scheme = PCS_FLAT;
    int m_axes = 0;
    std::vector<CPlotColorEntry> m_entries;
};

// The scheme's name, empty for a number that is none; a name that is none (without regard to case) gives PCS_FLAT.
CCharString PlotColorSchemeName(int scheme);
int PlotColorSchemeFromName(const char* text);
// The entry type's name, empty for a number that is none; a text that is none gives PCE_NONE.
CCharString PlotColorEntryTypeName(int type);
int PlotColorEntryTypeFromName(const char* text);
// The axis bits of the letters "XYZUVW" in a text (case-sensitive), and the letters of axis bits.
int PlotAxesFromLetters(const char* text);
CCharString PlotAxesLetters(int axes);
