/*
 * Reads and sets the colours of a plot's items. The getters pick the colour attribute that fits
 * item n, fetch its effective value and let that value convert itself, resolving named colours
 * through m_settings. When no value is found they return 0 or false. The setters store presets,
 * shading choices or colour text, and one pass over the items fills surface presets with the
 * default colours.
 */
#include "foundation/custom_colors.h"
#include "foundation/resource_strings.h"
#include "plots/plot_alt_names.h"
#include "plots/plot_defaults.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record.h"

#include <algorithm>
#include <array>

CCustomColors* CPlotRecord::GetNamedColors() const {
    return CustomColorsOf(m_settings);
}

// Looks only at the item's own attributes, with no fallback. The result points into the item's
// map, so don't keep it across changes to that map.
const CPlotValue* CPlotRecord::FindItemOwnValue(const CPlotItem* item, int id) {
    if (!item)
        return nullptr;
    const auto found = item->attributes.find(id);
    return found == item->attributes.end() ? nullptr : &found->second;
}

int CPlotRecord::GetItemColorRGBs(int n, std::span<uint32_t> out) const {
    const CPlotValue* value = FindEffectiveValue(n, GetItemColorAttribute(n));
    return value ? value->GetColorRGBs(out, GetNamedColors()) : 0;
}

bool CPlotRecord::GetItemFirstColorRGB(int n, uint32_t& rgb) const {
    const CPlotValue* value = FindEffectiveValue(n, GetItemColorAttribute(n));
    return value && value->GetFirstColorRGB(rgb, GetNamedColors());
}

int CPlotRecord::GetItemColorComponents(int n, std::span<double> red, std::span<double> green,
                                        std::span<double> blue) const {
    const CPlotValue* value = FindEffectiveValue(n, GetItemColorAttribute(n));
    return value ? value->GetColorComponents(red, green, blue, GetNamedColors()) : 0;
}

int CPlotRecord::GetItemColorChoice(int n, unsigned& nameTable) const {
    const int attribute = GetItemColorAttribute(n);
    // Set before the lookup, so the caller gets a table even when no value is found and the result
    // is 0.
    nameTable = attribute == PA_SURFACE_COLOR ? RCDATA_SURFACE_COLOR_NAMES : RCDATA_CURVE_COLOR_NAMES;
    const CPlotValue* value = FindEffectiveValue(n, attribute);
    return value ? value->GetColorChoice(nameTable, GetNamedColors()) : 0;
}

void CPlotRecord::SetItemColorPreset(int n, int preset, std::span<const uint32_t> rgbs) {
    const int attribute = GetItemColorAttribute(n);
    // The subscript creates the entry if the map lacks one; without a map nothing is stored.
    if (CPlotAttributeMap* map = OwnMap(n))
        (*map)[attribute].SetColorPreset(attribute, preset, rgbs);
}

void CPlotRecord::SetPlotShadingByName(int n, const char* name) {
    const char* text = name ? name : "";
    // Alternative names win over the regular ones. A 0 from both lookups means the name is
    // unknown, and the current choice stays.
    int preset = PlotValueMap1(ResIdFromName(m_resources, RCDATA_ALT_SURFACE_COLOR_NAMES, text));
    if (preset == 0)
        preset = ResIdFromName(m_resources, RCDATA_SURFACE_COLOR_NAMES, text);
    if (preset != 0)
        SetChoice(n, PA_SURFACE_COLOR, preset);
}

void CPlotRecord::ApplyDefaultSurfaceColors(CDocumentHost* document) {
    // The default colour is read once, and only when some item has a preset to fill.
    std::array<uint32_t, 2> rgbs{};
    // -1 means not read yet. 0 means the default gave no colours, which ends the whole pass.
    int count = -1;
    for (const auto& item : m_items) {
        if (ItemColorAttribute(item->style) != PA_SURFACE_COLOR)
            continue;
        const auto found = item->attributes.find(PA_SURFACE_COLOR);
        // Only items holding their own choice are filled; inherited values are left alone.
        if (found == item->attributes.end() || found->second.GetKind() != PV_CHOICE)
            continue;
        if (count < 0) {
            int unused = 0;
            CCharString text;
            GetPlot3DDefault(document, m_settings, m_resources, PLOT_3D_COLOR, unused, text);
            CPlotValue color;
            color.SetColorText(PA_SURFACE_COLOR, text, GetNamedColors());
            // Capped at the two slots of rgbs, so that first(count) below stays in range: a result
            // of 5 becomes 2.
            count = std::min<int>(color.GetColorRGBs(rgbs, GetNamedColors()), static_cast<int>(rgbs.size()));
        }
        if (count == 0)
            return;
        const int preset = found->second.GetChoices().empty() ? 0 : found->second.GetChoices().front();
        found->second.SetColorPreset(PA_SURFACE_COLOR, preset, std::span<const uint32_t>(rgbs).first(count));
    }
}

void CPlotRecord::SetCurveColorText(int n, const CCharString& text) {
    SetColorText(n, PA_CURVE_COLOR, text);
}

void CPlotRecord::SetSurfaceColorText(int n, const CCharString& text) {
    SetColorText(n, PA_SURFACE_COLOR, text);
}

const CPlotValue* CPlotRecord::FindItemColorValue(int n) const {
    // A surface colour takes precedence whatever the item's style; the curve colour is only the
    // fallback.
    const CPlotValue* surface = FindEffectiveValue(n, PA_SURFACE_COLOR);
    return surface ? surface : FindEffectiveValue(n, PA_CURVE_COLOR);
}
