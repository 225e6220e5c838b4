#pragma once

#include "foundation/char_string.h"
#include "foundation/decimal_range.h"
#include "plots/plot_attribute_ids.h"
#include "plots/plot_color.h"
#include "plots/plot_coord_system.h"

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

// A pair of 16.16 fixed-point numbers.
struct CPlotPosition {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const CPlotPosition&, const CPlotPosition&) = default;
};

// The elements of a value, one vector per representation: choices, integers, words and flags share the integers.
using PlotElements = std::variant<std::vector<int32_t>, std::vector<double>, std::vector<CCharString>,
                                  std::vector<CPlotColor>, std::vector<CDecimalRange>, std::vector<CPlotPosition>,
                                  std::vector<CPlotLight>, std::vector<CPlotCamera>, std::vector<CPlotCoordSystem>>;

// The typed value of one plot attribute: of one PLOT_VALUE_KIND, either single or an array of elements of that kind
// (one per axis, light or colour). A value owns its elements; copies are deep. A new value is a single string without
// text.
class CPlotValue {
public:
    int GetAttribute() const { return m_attribute; }
    int GetKind() const { return m_kind; }
    bool IsArray() const { return m_isArray; }

    // Each setter replaces the value by a single one of its kind.
    void SetChoice(int attribute, int choice);
    // The number of the text in the attribute's choice list; -1 when it is no item.
    void SetChoiceText(int attribute, const char* text);
    void SetInteger(int attribute, int value);
    void SetFlag(int attribute, uint8_t flag);
    void SetColor(int attribute, const CPlotColor& color);
    // A colour text, its names looked up among the named colours given (none when null).
    void SetColorText(int attribute, const CCharString& text, CCustomColors* names);
    void SetColorEntries(int attribute, std::span<const uint32_t> rgbs, int scheme, int axes);
    // The surfaceColor presets 1-6 (XYZ, XY, Z, ZHUE, ZGREYSCALE, any other number NONE) as a colour with the RGBs;
    // ZGREYSCALE takes the first alone.
    void SetColorPreset(int attribute, int preset, std::span<const uint32_t> rgbs);
    void SetCoordSystem(const CPlotCoordSystem& system);
    void SetCoordSystemIndex(int index);
    // A cartesian system without procedure, then its Parse of the text.
    void SetCoordSystemText(const CCharString& text);
    // Points not given are 0.
    void SetCamera(int attribute, int coordSystem, const PlotPoint* position, const PlotPoint* focalPoint,
                   const PlotPoint* upVector);
    // An array of the elements; false, nothing changed, when they are not of the kind.
    bool SetArray(int attribute, int kind, PlotElements elements);
    // An array of `count` default elements of the kind; false for a kind that is none.
    bool SetArray(int attribute, int kind, int count);

    // Frees the elements: a single number becomes 0, a single object absent, an array empty.
    void Clear();
    // Sets element `position` of an array of the kind, first growing it with default elements when it is shorter;
    // nothing for a single value, another kind or a negative position.
    template <typename T>
    bool SetElement(int kind, int position, const T& element);
    // Appends `count` default elements, making a single value an array whose first element it is; false for another
    // kind.
    bool Append(int kind, int count);
    // Appends copies of the source's elements; false when the kind differs or the source holds another kind.
    bool Append(int kind, const PlotElements& source);
    // Shortens an array to `count` elements; false when it is no array or not longer.
    bool Truncate(int count);

    // The elements of a value of the kind, else none. Integers answer choices too.
    std::span<const int32_t> GetIntegers() const;
    std::span<const int32_t> GetChoices() const;
    std::span<const int32_t> GetFlags() const;
    std::span<const double> GetReals() const;
    std::span<const CCharString> GetStrings() const;
    std::span<const CDecimalRange> GetRanges() const;
    std::span<const CPlotCamera> GetCameras() const;
    // The first coordinate system, or null.
    const CPlotCoordSystem* GetCoordSystem() const;

    // A string's text (the first), or a choice's text; false for other kinds.
    bool GetText(CCharString& text) const;
    // The text of the (first) choice in the attribute's choice list; empty for other kinds.
    CCharString GetChoiceText() const;
    // The (first) colour, or null.
    const CPlotColor* GetColor() const;
    // The colour's RGBs and their components (CPlotColor), names looked up among the named colours given.
    int GetColorRGBs(std::span<uint32_t> out, CCustomColors* names) const;
    int GetColorComponents(std::span<double> red, std::span<double> green, std::span<double> blue,
                           CCustomColors* names) const;
    bool GetFirstColorRGB(uint32_t& rgb, CCustomColors* names) const;
    // For curveColor and surfaceColor: the colour text, or a choice's text; empty otherwise.
    CCharString GetColorText() const;
    // The choice that names the colour of curveColor (one of the twelve curve colours) or surfaceColor (a preset), and
    // in `nameTable` the name table of those choices; 0 when nothing names it.
    int GetColorChoice(unsigned& nameTable, CCustomColors* names) const;

private:
    template <typename T>
    std::span<const T> Elements(int kinds) const;
    // Makes the value single and empty, of the attribute and kind.
    void Reset(int attribute, int kind);

    int m_attribute = 0;
    int m_kind = PV_STRING;
    bool m_isArray = false;
    PlotElements m_elements{std::vector<CCharString>()};
};

template <typename T>
bool CPlotValue::SetElement(int kind, int position, const T& element) {
    auto* elements = std::get_if<std::vector<T>>(&m_elements);
    if (kind != m_kind || !m_isArray || position < 0 || !elements)
        return false;
    if (static_cast<size_t>(position) >= elements->size())
        elements->resize(static_cast<size_t>(position) + 1);
    (*elements)[position] = element;
    return true;
}
