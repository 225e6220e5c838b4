/*
 * Holds one attribute's value as an attribute number, a kind, an array flag and a variant of
 * element vectors. EmptyElements ties each kind to its vector type, and the setters go through
 * Reset, which installs the empty vector before the new elements are put in. The readers go
 * through Elements, which checks the kind as well as the vector type, so asking for the wrong kind
 * gives an empty span, a null pointer or empty text. The colour functions at the end translate
 * between colours and the numbered choices of curveColor and surfaceColor.
 */
#include "plots/plot_value.h"

#include "plots/plot_choices.h"
#include "plots/plot_name_tables.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

// The empty elements of a kind's representation; false for a number that is no kind.
bool EmptyElements(int kind, PlotElements& elements) {
    // Four kinds share the integer vector, so the variant's type alone cannot tell a flag from a
    // choice; m_kind has to be kept beside it. A new kind needs a case here before SetArray
    // accepts it.
    switch (kind) {
    case PV_CHOICE:
    case PV_INTEGER:
    case PV_WORD:
    case PV_FLAG:
        elements = std::vector<int32_t>();
        return true;
    case PV_REAL:
        elements = std::vector<double>();
        return true;
    case PV_STRING:
        elements = std::vector<CCharString>();
        return true;
    case PV_COLOR:
        elements = std::vector<CPlotColor>();
        return true;
    case PV_RANGE:
        elements = std::vector<CDecimalRange>();
        return true;
    case PV_POSITION:
        elements = std::vector<CPlotPosition>();
        return true;
    case PV_LIGHT:
        elements = std::vector<CPlotLight>();
        return true;
    case PV_CAMERA:
        elements = std::vector<CPlotCamera>();
        return true;
    case PV_COORDSYS:
        elements = std::vector<CPlotCoordSystem>();
        return true;
    default:
        return false;
    }
}

size_t ElementCount(const PlotElements& elements) {
    return std::visit([](const auto& vector) { return vector.size(); }, elements);
}

// The colour of the twelve curve colours nearest an RGB integer.
int CurveColorChoice(uint32_t rgb) {
    // The low byte is blue, the next green, the high one red. Two components count as different
    // only when they are more than 64 apart.
    const int t = static_cast<int>(rgb & 0xFF);
    const int m = static_cast<int>(rgb >> 8 & 0xFF);
    const int h = static_cast<int>(rgb >> 16 & 0xFF);
    // Red is clearly below blue. Pure blue (0, 0, 255) gives 2, a blue under 128 gives 9, and (0,
    // 255, 255) gives 4, since its green is level with blue.
    if (h < t - 64) {
        if (m < t - 64)
            return t < 128 ? 9 : 2;
        return m <= t + 64 ? 4 : 6;
    }
    // Red is clearly above blue, and green decides: (255, 0, 0) gives 10, (128, 0, 0) gives 8,
    // (255, 128, 0) gives 11 and (255, 255, 0) gives 12.
    if (h > t + 64) {
        if (m < h - 64) {
            if (m < 64)
                return h <= 128 ? 8 : 10;
            return 11;
        }
        if (m > h + 64)
            return 6;
        return m < 128 ? 3 : 12;
    }
    // Red and blue are about level here, so green alone separates (255, 0, 255), which gives 7,
    // from (0, 255, 0), which gives 6.
    if (m < h - 64)
        return 7;
    if (m > h + 64)
        return 6;
    // All three are close together: the sum splits dark from light, so black gives 1 and (128,
    // 128, 128), with sum 384, gives 5.
    return t + m + h < 256 ? 1 : 5;
}

// The surfaceColor preset that describes a colour.
int SurfaceColorChoice(const CPlotColor& color) {
    // The counterpart of SetColorPreset: the scheme and axes that it sets for presets 1-6 lead
    // back to the same number, so the two must change together.
    switch (color.GetScheme()) {
    case PCS_FLAT:
        return 6;
    case PCS_LINEAR:
    case PCS_POLYNOMIAL:
        // Without Z the answer is 2, with Z alone 3, and with Z beside another axis 1.
        if (!(color.GetAxes() & PLOT_AXIS_Z))
            return 2;
        return color.GetAxes() == PLOT_AXIS_Z ? 3 : 1;
    case PCS_MONOCHROME:
        return 5;
    case PCS_RAINBOW:
        return 4;
    default:
        return 1;
    }
}

} // namespace

// Expects a valid kind: for any other number EmptyElements changes nothing and the former elements
// would remain under the new kind.
void CPlotValue::Reset(int attribute, int kind) {
    m_attribute = attribute;
    m_kind = kind;
    m_isArray = false;
    EmptyElements(kind, m_elements);
}

void CPlotValue::SetChoice(int attribute, int choice) {
    Reset(attribute, PV_CHOICE);
    m_elements = std::vector<int32_t>{choice};
}

void CPlotValue::SetChoiceText(int attribute, const char* text) {
    // A text that is not in the list still makes the value a choice, with -1 stored as its number.
    SetChoice(attribute, PlotAttributeChoiceIndex(attribute, text));
}

void CPlotValue::SetInteger(int attribute, int value) {
    Reset(attribute, PV_INTEGER);
    m_elements = std::vector<int32_t>{value};
}

void CPlotValue::SetFlag(int attribute, uint8_t flag) {
    Reset(attribute, PV_FLAG);
    // The byte is widened to fit the integer vector; the kind PV_FLAG keeps it apart from integers
    // and choices.
    m_elements = std::vector<int32_t>{flag};
}

void CPlotValue::SetColor(int attribute, const CPlotColor& color) {
    Reset(attribute, PV_COLOR);
    m_elements = std::vector<CPlotColor>{color};
}

void CPlotValue::SetColorText(int attribute, const CCharString& text, CCustomColors* names) {
    CPlotColor color;
    color.Parse(text, names);
    // The value becomes a colour whatever the text was; the old value is not kept for a text that
    // names no colour.
    SetColor(attribute, color);
}

void CPlotValue::SetColorEntries(int attribute, std::span<const uint32_t> rgbs, int scheme, int axes) {
    CPlotColor color;
    color.InitWithEntries(scheme, axes, rgbs);
    SetColor(attribute, color);
}

void CPlotValue::SetColorPreset(int attribute, int preset, std::span<const uint32_t> rgbs) {
    switch (preset) {
    case 1:
        SetColorEntries(attribute, rgbs, PCS_LINEAR, PLOT_AXIS_X | PLOT_AXIS_Y | PLOT_AXIS_Z);
        break;
    case 2:
        SetColorEntries(attribute, rgbs, PCS_LINEAR, PLOT_AXIS_X | PLOT_AXIS_Y);
        break;
    case 3:
        SetColorEntries(attribute, rgbs, PCS_LINEAR, PLOT_AXIS_Z);
        break;
    case 4:
        SetColorEntries(attribute, rgbs, PCS_RAINBOW, PLOT_AXIS_Z);
        break;
    case 5:
        // The minimum matters for an empty span, where first(1) would be out of bounds.
        SetColorEntries(attribute, rgbs.first(std::min<size_t>(rgbs.size(), 1)), PCS_MONOCHROME, PLOT_AXIS_Z);
        break;
    // Preset 6 and any unknown number give a flat colour that varies along no axis.
    default:
        SetColorEntries(attribute, rgbs, PCS_FLAT, 0);
        break;
    }
}

void CPlotValue::SetCoordSystem(const CPlotCoordSystem& system) {
    Reset(PA_COORDINATE_SYSTEM, PV_COORDSYS);
    m_elements = std::vector<CPlotCoordSystem>{system};
}

void CPlotValue::SetCoordSystemIndex(int index) {
    SetCoordSystem(CPlotCoordSystem(index, CCharString()));
}

void CPlotValue::SetCoordSystemText(const CCharString& text) {
    CPlotCoordSystem system;
    system.Parse(text);
    SetCoordSystem(system);
}

void CPlotValue::SetCamera(int attribute, int coordSystem, const PlotPoint* position, const PlotPoint* focalPoint,
                           const PlotPoint* upVector) {
    CPlotCamera camera;
    camera.coordSystem = coordSystem;
    camera.position = position ? *position : PlotPoint{};
    camera.focalPoint = focalPoint ? *focalPoint : PlotPoint{};
    camera.upVector = upVector ? *upVector : PlotPoint{};
    Reset(attribute, PV_CAMERA);
    m_elements = std::vector<CPlotCamera>{camera};
}

bool CPlotValue::SetArray(int attribute, int kind, PlotElements elements) {
    PlotElements empty;
    // Both tests come before Reset, so a refused call leaves the value untouched. Comparing the
    // variant indexes only checks the vector type: integers are accepted for PV_FLAG as well as
    // for PV_CHOICE.
    if (!EmptyElements(kind, empty) || empty.index() != elements.index())
        return false;
    Reset(attribute, kind);
    m_isArray = true;
    // The elements were passed by value, so they can be moved in without another copy.
    m_elements = std::move(elements);
    return true;
}

bool CPlotValue::SetArray(int attribute, int kind, int count) {
    PlotElements elements;
    if (count < 0 || !EmptyElements(kind, elements))
        return false;
    // The new elements are value-initialised, so numbers start at 0. A count of 0 is allowed and
    // gives an empty array.
    std::visit([count](auto& vector) { vector.resize(static_cast<size_t>(count)); }, elements);
    return SetArray(attribute, kind, std::move(elements));
}

// Attribute, kind and array flag stay as they are; only the elements go.
void CPlotValue::Clear() {
    const bool number = !m_isArray && std::holds_alternative<std::vector<int32_t>>(m_elements);
    const bool real = !m_isArray && std::holds_alternative<std::vector<double>>(m_elements);
    std::visit([](auto& vector) { vector.clear(); }, m_elements);
    // A single number has no absent state, so a 0 takes its place. Single objects keep an empty
    // vector, which the getters report as null or empty text.
    if (number)
        m_elements = std::vector<int32_t>{0};
    else if (real)
        m_elements = std::vector<double>{0.0};
}

// A count of 0 is useful too: it only turns a single value into an array. A single integer 5 with
// count 2 becomes 5, 0, 0.
bool CPlotValue::Append(int kind, int count) {
    if (kind != m_kind || count < 0)
        return false;
    std::visit(
        [this, count](auto& vector) {
            // A single value's absent object becomes a default first element.
            if (!m_isArray && vector.empty())
                vector.resize(1);
            // A single string without text and a count of 2 ends with three elements: the default
            // one just added and two more.
            vector.resize(vector.size() + static_cast<size_t>(count));
        },
        m_elements);
    m_isArray = true;
    return true;
}

bool CPlotValue::Append(int kind, const PlotElements& source) {
    // The index test also protects std::get below, which throws when the source holds another
    // vector type.
    if (kind != m_kind || source.index() != m_elements.index())
        return false;
    // Makes the value an array first, so that an absent single object gets its default element
    // ahead of the copied ones.
    Append(kind, 0);
    std::visit(
        [&source](auto& vector) {
            // Inside the lambda decltype(vector) is a reference type, which std::get does not
            // take; the reference is removed to name the vector type.
            const auto& added = std::get<std::remove_reference_t<decltype(vector)>>(source);
            vector.insert(vector.end(), added.begin(), added.end());
        },
        m_elements);
    return true;
}

bool CPlotValue::Truncate(int count) {
    // A count equal to the present size is refused too, so true means that elements were really
    // dropped.
    if (!m_isArray || count < 0 || static_cast<size_t>(count) >= ElementCount(m_elements))
        return false;
    std::visit([count](auto& vector) { vector.resize(static_cast<size_t>(count)); }, m_elements);
    return true;
}

// The kinds argument is a bit mask, which lets one reader accept several kinds. The span refers to
// the value's own vector, so it must not be used after the value is changed or destroyed.
template <typename T>
std::span<const T> CPlotValue::Elements(int kinds) const {
    const auto* elements = std::get_if<std::vector<T>>(&m_elements);
    if (!(m_kind & kinds) || !elements)
        return {};
    return std::span<const T>(*elements);
}

std::span<const int32_t> CPlotValue::GetIntegers() const {
    // Flags and words lie in the same vector type, but the mask leaves them out.
    return Elements<int32_t>(PV_INTEGER | PV_CHOICE);
}

std::span<const int32_t> CPlotValue::GetChoices() const {
    return Elements<int32_t>(PV_CHOICE);
}

std::span<const int32_t> CPlotValue::GetFlags() const {
    return Elements<int32_t>(PV_FLAG);
}

std::span<const double> CPlotValue::GetReals() const {
    return Elements<double>(PV_REAL);
}

std::span<const CCharString> CPlotValue::GetStrings() const {
    return Elements<CCharString>(PV_STRING);
}

std::span<const CDecimalRange> CPlotValue::GetRanges() const {
    return Elements<CDecimalRange>(PV_RANGE);
}

std::span<const CPlotCamera> CPlotValue::GetCameras() const {
    return Elements<CPlotCamera>(PV_CAMERA);
}

const CPlotCoordSystem* CPlotValue::GetCoordSystem() const {
    const std::span<const CPlotCoordSystem> systems = Elements<CPlotCoordSystem>(PV_COORDSYS);
    // The pointer leads into the value itself and lasts only until the value next changes.
    return systems.empty() ? nullptr : &systems.front();
}

// A string value without elements still counts as success, with empty text; on false the caller's
// text is left alone.
bool CPlotValue::GetText(CCharString& text) const {
    if (m_kind == PV_STRING) {
        const std::span<const CCharString> strings = GetStrings();
        text = strings.empty() ? CCharString() : strings.front();
        return true;
    }
    if (m_kind == PV_CHOICE) {
        text = GetChoiceText();
        return true;
    }
    return false;
}

CCharString CPlotValue::GetChoiceText() const {
    const std::span<const int32_t> choices = GetChoices();
    return choices.empty() ? CCharString() : PlotAttributeChoiceText(m_attribute, choices.front());
}

const CPlotColor* CPlotValue::GetColor() const {
    const std::span<const CPlotColor> colors = Elements<CPlotColor>(PV_COLOR);
    return colors.empty() ? nullptr : &colors.front();
}

int CPlotValue::GetColorRGBs(std::span<uint32_t> out, CCustomColors* names) const {
    const CPlotColor* color = GetColor();
    // A value without a colour reports 0 entries and does not touch the output.
    return color ? color->GetRGBs(out, names) : 0;
}

int CPlotValue::GetColorComponents(std::span<double> red, std::span<double> green, std::span<double> blue,
                                   CCustomColors* names) const {
    const CPlotColor* color = GetColor();
    return color ? color->GetComponents(red, green, blue, names) : 0;
}

bool CPlotValue::GetFirstColorRGB(uint32_t& rgb, CCustomColors* names) const {
    const CPlotColor* color = GetColor();
    // The entry is looked up only when there is a colour; otherwise rgb keeps what the caller put
    // in.
    return color && color->GetEntryRGB(rgb, 0, names);
}

CCharString CPlotValue::GetColorText() const {
    // The attribute decides first: a colour held by any other attribute gives empty text.
    if (m_attribute != PA_CURVE_COLOR && m_attribute != PA_SURFACE_COLOR)
        return CCharString();
    if (m_kind == PV_CHOICE)
        return GetChoiceText();
    const CPlotColor* color = GetColor();
    return color ? color->Format() : CCharString();
}

int CPlotValue::GetColorChoice(unsigned& nameTable, CCustomColors* names) const {
    // Set before any return, so the caller has a table even when the result is 0.
    nameTable = m_attribute == PA_SURFACE_COLOR ? RCDATA_SURFACE_COLOR_NAMES : RCDATA_CURVE_COLOR_NAMES;
    if (m_attribute != PA_CURVE_COLOR && m_attribute != PA_SURFACE_COLOR)
        return 0;
    // A stored choice is already the answer; only an actual colour has to be matched to one.
    if (m_kind == PV_CHOICE) {
        const std::span<const int32_t> choices = GetChoices();
        return choices.empty() ? 0 : choices.front();
    }
    const CPlotColor* color = GetColor();
    if (!color)
        return 0;
    if (m_attribute == PA_SURFACE_COLOR)
        return SurfaceColorChoice(*color);
    // Starts at 0 so that it is defined even if the lookup sets nothing; 0 is black, which
    // CurveColorChoice maps to 1.
    uint32_t rgb = 0;
    color->GetEntryRGB(rgb, 0, names);
    return CurveColorChoice(rgb);
}
