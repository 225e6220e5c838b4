// Plot attributes as MuPAD options: each attribute's option name and choice words, one value's text for the scene
// or an object, the attributes not written yet, colours and surface styles.
#include "compute/engines/mupad/mupad_plot_writer.h"
#include "compute/engines/plot_texts.h"
#include "plots/plot_choices.h"
#include "plots/plot_color.h"
#include "plots/plot_coord_system.h"
#include "plots/plot_record.h"
#include "plots/plot_rgb.h"
#include "plots/plot_value.h"

#include <algorithm>
#include <array>
#include <strings.h>

namespace {

// An attribute's MuPAD option name (empty: not written) and its choice words, '|'-separated from choice 0.
struct MupadOption {
    int id;
    const char* name;
    const char* choices;
};

constexpr std::array<MupadOption, 48> kMupadOptions = {{
    {PA_SCENE_TITLE, "Title", ""},
    {PA_SCENE_TITLE_POSITION, "TitlePosition", "Above | Below"},
    {PA_AXES_LABELING, "Labeling", "FALSE|TRUE"},
    {PA_AXIS_FONT_FAMILY, "", ""},
    {PA_AXIS_FONT_SIZE, "", ""},
    {PA_AXIS_FONT_STYLE, "", ""},
    {PA_FONT_FAMILY, "FontFamily", ""},
    {PA_FONT_SIZE, "FontSize", ""},
    {PA_FONT_STYLE, "FontStyle", "Normal|Bold|Italic"},
    {PA_DRAWING_COLOR, "ForeGround", ""},
    {PA_BACKGROUND_COLOR, "BackGround", ""},
    {PA_POINT_WIDTH, "PointWidth", ""},
    {PA_POINT_STYLE, "PointStyle", "|FilledCircles|Circles|FilledSquares|Squares|Squares|FilledSquares"},
    {PA_LINE_WIDTH, "LineWidth", ""},
    {PA_LINE_STYLE, "LineStyle", "|SolidLines|DashedLines|DashedLines|DashedLines|DashedLines"},
    {PA_CONSTRAINED, "Scaling", "UnConstrained|Constrained"},
    {PA_VIEW_2D, "ViewingBox", "Automatic"},
    {PA_AXES_ARROWS_2D, "Arrows", "FALSE|TRUE"},
    {PA_AXES_STYLE_2D, "Axes", "|Origin|Box|Box|Corner|None"},
    {PA_NUM_AXES_TICKS_2D, "Ticks", ""},
    {PA_AXES_LABEL_STRINGS_2D, "Labels", ""},
    {PA_AXES_ORIGIN_2D, "AxesOrigin", ""},
    {PA_AXIS_SCALING_2D, "AxesScaling", "Lin|Log"},
    {PA_VIEW_3D, "ViewingBox", "Automatic"},
    {PA_AXES_ARROWS_3D, "Arrows", "FALSE|TRUE"},
    {PA_AXES_STYLE_3D, "Axes", "|Origin|Box|Box|Corner|None"},
    {PA_NUM_AXES_TICKS_3D, "Ticks", ""},
    {PA_AXES_LABEL_STRINGS_3D, "Labels", ""},
    {PA_AXES_ORIGIN_3D, "AxesOrigin", ""},
    {PA_AXIS_SCALING_3D, "AxesScaling", "Lin|Log"},
    {PA_CAMERA_POSITION_3D, "CameraPoint", "Automatic"},
    {PA_LIGHTING_3D, "", ""},
    {PA_FOCAL_POINT_3D, "FocalPoint", ""},
    {PA_OBJECT_TITLE, "Title", ""},
    {PA_OBJECT_TITLE_POSITION, "TitlePosition", ""},
    {PA_COORDINATE_SYSTEM, "Coordinates", ""},
    {PA_CURVE_COLOR, "Color", ""},
    {PA_CURVE_STYLE, "Style", "|Lines|Points"},
    {PA_GRID_SIZE_2D, "Grid", ""},
    {PA_SMOOTHNESS_2D, "Smoothness", ""},
    {PA_PTS_PER_IMAGE_CURVE, "ptsPerImageCurve", ""},
    {PA_SURFACE_COLOR, "Color",
     "[Height,[0.8,0.2,1.0],[0.2,1.0,0.0]]|[Height]|[Height,[0.0,0.0,1.0],[1.0,0.0,0.0]]|"
     "[Height,[0.2,1.0,0.7],[1.0,0.2,0.0]]|[Height,[0.1,0.1,0.1],[1.0,1.0,1.0]]|[Flat, [1.0,0.0,0.0]]"},
    {PA_SURFACE_STYLE, "Style", "|ColorPatches|HiddenLine|WireFrame|Points|Transparent"},
    {PA_GRID_SIZE_3D, "Grid", ""},
    {PA_SMOOTHNESS_3D, "Smoothness", ""},
    {PA_SURFACE_MESH, "", "|None|Mesh|ULine|VLine|VLine"},
    {PA_DISCONT_BEHAVIOR, "Discont", "FALSE|TRUE"},
    {PA_APPROX_INT_BOX_TYPE, "", "|Left|Right|Left|Middle"},
}};

const MupadOption* FindMupadOption(int id) {
    for (const MupadOption& option : kMupadOptions)
        if (option.id == id)
            return &option;
    return nullptr;
}

// A document's word for a choice, written only when it is one plain word.
int PlainWordText(const CPlotValue& value, std::string& text) {
    CCharString word;
    value.GetText(word);
    if (!IsPlainEngineName(word.GetString()))
        return PWS_BAD_VALUE;
    text = word.GetString();
    return PWS_OK;
}

bool IsChoiceValue(const CPlotValue& value) {
    return value.GetKind() == PV_CHOICE;
}
bool IsStringValue(const CPlotValue& value) {
    return value.GetKind() == PV_STRING;
}

// The value's choice text, or for a string value its word.
int ChoiceOrWordText(const CPlotValue& value, std::string& text) {
    if (IsChoiceValue(value) && !value.GetChoices().empty())
        return CMupadPlotWriter::GetChoiceText(value.GetAttribute(), value.GetChoices()[0], text);
    return IsStringValue(value) ? PlainWordText(value, text) : PWS_BAD_VALUE;
}

// "%d" of six times an integer or choice: the program's widths in the engine's units.
int SixTimesText(const CPlotValue& value, std::string& text) {
    if ((value.GetKind() != PV_INTEGER && !IsChoiceValue(value)) || value.GetIntegers().empty())
        return PWS_BAD_VALUE;
    text = PlotFormatted("%d", 6 * value.GetIntegers()[0]);
    return PWS_OK;
}

int IntegerValueText(const CPlotValue& value, std::string& text) {
    if (value.GetKind() != PV_INTEGER || value.GetIntegers().empty())
        return PWS_BAD_VALUE;
    text = PlotFormatted("%d", value.GetIntegers()[0]);
    return PWS_OK;
}

int StringValueText(const CPlotValue& value, std::string& text) {
    CCharString title;
    if (!IsStringValue(value) || !value.GetText(title))
        return IsChoiceValue(value) ? ChoiceOrWordText(value, text) : PWS_BAD_VALUE;
    text = EngineStringLiteral(title.GetString());
    return PWS_OK;
}

// "[a,b]" or "[a,b,c]" of the first integers, each at least 1.
int TicksText(const CPlotValue& value, size_t count, std::string& text) {
    const std::span<const int32_t> values = value.GetIntegers();
    if (value.GetKind() != PV_INTEGER || values.size() < count)
        return PWS_BAD_VALUE;
    text = "[";
    for (size_t k = 0; k < count; ++k)
        text += (k ? "," : "") + std::to_string(std::max(1, values[k]));
    text += "]";
    return PWS_OK;
}

int StringListText(const CPlotValue& value, int dimension, std::string& text) {
    const std::span<const CCharString> strings = value.GetStrings();
    if (!IsStringValue(value) || static_cast<int>(strings.size()) != dimension)
        return PWS_BAD_VALUE;
    text = "[";
    for (size_t k = 0; k < strings.size(); ++k)
        text += (k ? "," : "") + EngineStringLiteral(strings[k].GetString());
    text += "]";
    return PWS_OK;
}

int RealsText(const CPlotValue& value, size_t count, std::string& text) {
    const std::span<const double> reals = value.GetReals();
    if (reals.size() < count)
        return PWS_BAD_VALUE;
    text = count == 2 ? PlotFormatted("[%g,%g]", reals[0], reals[1])
                      : PlotFormatted("[%g,%g,%g]", reals[0], reals[1], reals[2]);
    return PWS_OK;
}

// One to three choices' words in brackets; 2D takes two, 3D three.
int ScalingsText(const CPlotValue& value, size_t count, std::string& text) {
    const std::span<const int32_t> choices = value.GetChoices();
    if (!IsChoiceValue(value) || choices.empty())
        return PWS_BAD_VALUE;
    std::vector<std::string> words(count);
    for (size_t k = 0; k < std::min<size_t>(choices.size(), 3); ++k) {
        std::string word;
        const int status = CMupadPlotWriter::GetChoiceText(value.GetAttribute(), choices[k], word);
        if (!IsWriteSuccess(status))
            return status;
        if (k < count)
            words[k] = word;
    }
    text = "[" + words[0] + "," + words[1] + (count == 3 ? "," + words[2] : "") + "]";
    return PWS_OK;
}

// "[n]" to "[n,m,k]" of the item's first grid-count integers; nothing for an item without parameters.
int GridText(const CPlotValue& value, int count, std::string& text) {
    const std::span<const int32_t> values = value.GetIntegers();
    if (static_cast<int>(values.size()) < count || count > 3)
        return PWS_BAD_VALUE;
    text.clear();
    for (int k = 0; k < count; ++k)
        text += (k ? "," : "[") + std::to_string(values[static_cast<size_t>(k)]);
    if (count > 0)
        text += "]";
    return PWS_OK;
}

// The option for a made value text: nothing and PWS_EMPTY when either is empty.
int AppendMupadOption(int status, int id, const std::string& text, std::string& out) {
    if (!IsWriteSuccess(status))
        return status;
    const char* name = MupadOptionName(id);
    if (!*name || text.empty())
        return PWS_EMPTY;
    out += std::string(name) + " = " + text;
    return status;
}

// The remaining attributes of a map, each once, separated by ", ".
template <typename FormatOne>
int WriteRemainingOptions(CPlotAttributeMap& map, std::vector<int>& written, std::string& out, FormatOne format) {
    bool wroteOne = false;
    for (const auto& [id, value] : map) {
        if (std::find(written.begin(), written.end(), id) != written.end())
            continue;
        const size_t mark = out.size();
        if (wroteOne)
            out += ", ";
        if (IsWriteSuccess(format(out, value))) {
            written.push_back(id);
            wroteOne = true;
        } else {
            out.resize(mark);
        }
    }
    return PWS_OK;
}

} // namespace

const char* MupadOptionName(int id) {
    const MupadOption* option = FindMupadOption(id);
    return option ? option->name : "";
}

int CMupadPlotWriter::GetChoiceText(int id, int choice, std::string& out) {
    const MupadOption* option = FindMupadOption(id);
    out = PlotChoiceItem(choice, option ? option->choices : "").GetString();
    return out.empty() ? PWS_BAD_VALUE : PWS_OK;
}

int CMupadPlotWriter::SceneValueText(const CPlotValue& value, const CPlotSpec& spec, std::string& text) const {
    const int id = value.GetAttribute();
    std::string word;
    switch (id) {
    case PA_SCENE_TITLE:
        return StringValueText(value, text);
    case PA_SCENE_TITLE_POSITION:
        return IsChoiceValue(value) ? ChoiceOrWordText(value, text) : PWS_BAD_VALUE;
    case PA_AXES_LABELING:
    case PA_AXES_ARROWS_2D:
    case PA_AXES_ARROWS_3D: {
        if (value.GetKind() != PV_FLAG)
            return PWS_BAD_VALUE;
        const std::span<const int32_t> flags = value.GetFlags();
        return GetChoiceText(id, std::find(flags.begin(), flags.end(), 1) != flags.end() ? 1 : 0, text);
    }
    case PA_AXIS_FONT_FAMILY:
    case PA_FONT_FAMILY:
        return StringValueText(value, text);
    case PA_AXIS_FONT_SIZE:
    case PA_FONT_SIZE:
        return IntegerValueText(value, text);
    case PA_AXIS_FONT_STYLE:
    case PA_FONT_STYLE:
    case PA_POINT_STYLE:
    case PA_LINE_STYLE:
        return ChoiceOrWordText(value, text);
    case PA_DRAWING_COLOR:
    case PA_BACKGROUND_COLOR:
        return value.GetKind() == PV_COLOR ? FormatColor(text, value, spec) : PWS_BAD_VALUE;
    case PA_POINT_WIDTH:
    case PA_LINE_WIDTH:
        return SixTimesText(value, text);
    case PA_DISCONT_BEHAVIOR:
        if (value.GetKind() != PV_INTEGER || value.GetIntegers().empty())
            return PWS_BAD_VALUE;
        return value.GetIntegers()[0] == 0 ? PWS_EMPTY : GetChoiceText(id, value.GetIntegers()[0], text);
    case PA_CONSTRAINED:
        if (value.GetKind() != PV_FLAG)
            return PWS_BAD_VALUE;
        return GetChoiceText(id, !value.GetFlags().empty() && value.GetFlags()[0] ? 1 : 0, text);
    case PA_VIEW_2D: {
        if (IsChoiceValue(value))
            return GetChoiceText(id, 0, text);
        if (value.GetKind() != PV_RANGE)
            return PWS_BAD_VALUE;
        text = "[";
        for (const CDecimalRange& range : value.GetRanges())
            text += (text.size() > 1 ? "," : "") + PlotFormatted("%g,%g", range.GetLowDouble(), range.GetHighDouble());
        text += "]";
        return PWS_OK;
    }
    case PA_VIEW_3D:
        return GetChoiceText(id, 0, text);
    case PA_AXES_STYLE_2D:
    case PA_AXES_STYLE_3D:
        return IsChoiceValue(value) ? ChoiceOrWordText(value, text) : PWS_BAD_VALUE;
    case PA_NUM_AXES_TICKS_2D:
        return TicksText(value, 2, text);
    case PA_NUM_AXES_TICKS_3D:
        return TicksText(value, 3, text);
    case PA_AXES_LABEL_STRINGS_2D:
    case PA_AXES_LABEL_STRINGS_3D:
        return StringListText(value, spec.GetDimension(), text);
    case PA_AXES_ORIGIN_2D:
        return RealsText(value, 2, text);
    case PA_AXES_ORIGIN_3D:
        return RealsText(value, 3, text);
    case PA_AXIS_SCALING_2D:
        return ScalingsText(value, 2, text);
    case PA_AXIS_SCALING_3D:
        return ScalingsText(value, 3, text);
    case PA_CAMERA_POSITION_3D: {
        if (IsChoiceValue(value))
            return ChoiceOrWordText(value, text);
        if (value.GetKind() != PV_CAMERA || value.GetCameras().empty())
            return PWS_BAD_VALUE;
        const PlotPoint point = GetPointInCartesian(value.GetCameras()[0]);
        text = PlotFormatted("[%g,%g,%g]", point[0], point[1], point[2]);
        return PWS_OK;
    }
    case PA_OBJECT_TITLE:
    case PA_OBJECT_TITLE_POSITION:
    case PA_GRID_SIZE_2D:
    case PA_SMOOTHNESS_2D:
    case PA_PTS_PER_IMAGE_CURVE:
    case PA_CURVE_COLOR:
    case PA_CURVE_STYLE:
    case PA_SURFACE_COLOR:
    case PA_SURFACE_STYLE:
    case PA_GRID_SIZE_3D:
    case PA_SMOOTHNESS_3D:
    case PA_SURFACE_MESH:
        return PWS_OBJECT_ATTRIBUTE;
    default:
        return PWS_UNSUPPORTED;
    }
}

int CMupadPlotWriter::FormatSceneAttribute(std::string& out, const CPlotValue& value, const CPlotSpec& spec) const {
    std::string text;
    const int status = SceneValueText(value, spec, text);
    return AppendMupadOption(status, value.GetAttribute(), text, out);
}

int CMupadPlotWriter::ObjectValueText(const CPlotValue& value, const CPlotSpec& spec, int item,
                                      std::string& text) const {
    const int id = value.GetAttribute();
    switch (id) {
    case PA_OBJECT_TITLE:
    case PA_FONT_FAMILY:
        return StringValueText(value, text);
    case PA_FONT_SIZE:
        return IntegerValueText(value, text);
    case PA_FONT_STYLE:
    case PA_POINT_STYLE:
    case PA_LINE_STYLE:
        return ChoiceOrWordText(value, text);
    case PA_POINT_WIDTH:
    case PA_LINE_WIDTH:
        return SixTimesText(value, text);
    case PA_OBJECT_TITLE_POSITION:
        return IsChoiceValue(value) ? ChoiceOrWordText(value, text) : PWS_BAD_VALUE;
    case PA_COORDINATE_SYSTEM: {
        const CPlotCoordSystem* system = value.GetCoordSystem();
        if (!system)
            return PWS_BAD_VALUE;
        text = system->Format().GetString();
        return PWS_OK;
    }
    case PA_GRID_SIZE_2D:
    case PA_SMOOTHNESS_2D:
    case PA_PTS_PER_IMAGE_CURVE:
    case PA_GRID_SIZE_3D:
    case PA_SMOOTHNESS_3D: {
        const PlotObjectStyle& style = spec.GetItemStyle(item);
        const int extra = id == PA_GRID_SIZE_3D && style.kind == PO_CURVI_LINEAR ? 1 : 0;
        return GridText(value, spec.GetGridCount(item) + extra, text);
    }
    case PA_CURVE_STYLE: {
        if (!IsChoiceValue(value) || value.GetChoices().empty())
            return PWS_BAD_VALUE;
        std::string word;
        const int status = GetChoiceText(id, value.GetChoices()[0], word);
        text = "[" + word + "]";
        return status;
    }
    case PA_SURFACE_COLOR:
        if (IsChoiceValue(value) && !value.GetChoices().empty())
            return GetChoiceText(id, value.GetChoices()[0], text);
        return value.GetKind() == PV_COLOR ? FormatColor(text, value, spec) : PWS_BAD_VALUE;
    case PA_DRAWING_COLOR:
    case PA_BACKGROUND_COLOR:
    case PA_CURVE_COLOR:
        return value.GetKind() == PV_COLOR ? FormatColor(text, value, spec) : PWS_BAD_VALUE;
    case PA_SURFACE_STYLE:
        return IsChoiceValue(value) ? SurfaceStyleText(value, spec, item, text) : PWS_BAD_VALUE;
    case PA_NUM_APPROX_INT_BOXES:
    case PA_APPROX_INT_BOX_TYPE:
    case PA_RANGE_2D:
    case PA_RANGE_3D:
    case PA_SURFACE_MESH:
    case PA_UNKNOWN_ATTRIBUTE:
        return PWS_OK;
    default:
        return PWS_SCENE_ATTRIBUTE;
    }
}

int CMupadPlotWriter::FormatObjectAttribute(std::string& out, const CPlotValue& value, const CPlotSpec& spec,
                                            int item) const {
    std::string text;
    const int status = ObjectValueText(value, spec, item, text);
    return AppendMupadOption(status, value.GetAttribute(), text, out);
}

int CMupadPlotWriter::SurfaceStyleText(const CPlotValue& value, const CPlotSpec& spec, int item,
                                       std::string& text) const {
    std::string style;
    int status =
        value.GetChoices().empty() ? PWS_BAD_VALUE : GetChoiceText(PA_SURFACE_STYLE, value.GetChoices()[0], style);
    if (!IsWriteSuccess(status))
        return status;
    std::string mesh;
    CPlotSpec& items = const_cast<CPlotSpec&>(spec);
    const auto found = items.ItemAttributes(item).find(PA_SURFACE_MESH);
    if (found != items.ItemAttributes(item).end()) {
        const std::span<const int32_t> choices = found->second.GetChoices();
        status = choices.empty() ? PWS_BAD_VALUE : GetChoiceText(PA_SURFACE_MESH, choices[0], mesh);
        if (!IsWriteSuccess(status))
            return status;
    }
    const bool noMesh = mesh.empty() || strcasecmp(mesh.c_str(), "None") == 0;
    const bool lines = strcasecmp(style.c_str(), "WireFrame") == 0 || strcasecmp(style.c_str(), "HiddenLine") == 0;
    if (strcasecmp(style.c_str(), "Points") == 0)
        text = "[Points]";
    else if (lines)
        text = "[" + style + (noMesh ? ", Mesh]" : ", " + mesh + "]");
    else
        text = "[" + style + (noMesh ? ", Only]" : ", And" + mesh + "]");
    return status;
}

int CMupadPlotWriter::WriteRemainingSceneAttributes(std::string& out, CPlotSpec& spec) {
    return WriteRemainingOptions(
        spec.SceneAttributes(), spec.WrittenSceneIds(), out,
        [&](std::string& text, const CPlotValue& value) { return FormatSceneAttribute(text, value, spec); });
}

int CMupadPlotWriter::WriteRemainingObjectAttributes(std::string& out, CPlotSpec& spec, int item) {
    if (item < 0 || item >= spec.GetItemCount())
        return PWS_BAD_INDEX;
    return WriteRemainingOptions(
        spec.ItemAttributes(item), spec.WrittenItemIds(item), out,
        [&](std::string& text, const CPlotValue& value) { return FormatObjectAttribute(text, value, spec, item); });
}

int CMupadPlotWriter::WriteSceneAttribute(int id, std::string& out, CPlotSpec& spec) {
    const auto found = spec.SceneAttributes().find(id);
    if (found == spec.SceneAttributes().end())
        return PWS_ABSENT;
    const int status = FormatSceneAttribute(out, found->second, spec);
    if (IsWriteSuccess(status))
        spec.WrittenSceneIds().push_back(id);
    return status;
}

int CMupadPlotWriter::WriteObjectAttribute(int id, std::string& out, CPlotSpec& spec, int item) {
    if (item < 0 || item >= spec.GetItemCount())
        return PWS_BAD_INDEX;
    const auto found = spec.ItemAttributes(item).find(id);
    if (found == spec.ItemAttributes(item).end())
        return PWS_ABSENT;
    const int status = FormatObjectAttribute(out, found->second, spec, item);
    if (IsWriteSuccess(status))
        spec.WrittenItemIds(item).push_back(id);
    return status;
}

int CMupadPlotWriter::FormatColor(std::string& out, const CPlotValue& value, const CPlotSpec& spec) const {
    const CPlotColor* color = value.GetColor();
    if (!color)
        return PWS_BAD_VALUE;
    const int scheme = color->GetScheme();
    if (scheme < PCS_FLAT || scheme >= PCS_CUSTOM)
        return PWS_UNSUPPORTED;
    uint32_t first = 0;
    uint32_t second = 0;
    CCustomColors* names = spec.GetRecord() ? spec.GetRecord()->GetNamedColors() : nullptr;
    const bool hasFirst = color->GetEntryRGB(first, 0, names);
    const bool hasSecond = color->GetEntryRGB(second, 1, names);
    const char* word = scheme == PCS_LINEAR       ? "Height"
                       : scheme == PCS_MONOCHROME ? "Monochrome"
                       : scheme == PCS_RAINBOW    ? "Rainbow"
                                                  : "Flat";
    std::string c0;
    FormatRGB(c0, first);
    if (scheme != PCS_FLAT && scheme != PCS_POLYNOMIAL && hasFirst && hasSecond) {
        std::string c1;
        FormatRGB(c1, second);
        out += std::string("[") + word + ",[" + c0 + "],[" + c1 + "]";
        if (color->GetAxes() != 1 << spec.GetDimension()) {
            const CCharString axes = PlotAxesLetters(color->GetAxes());
            std::string letters;
            for (const char* letter = axes.GetString(); *letter; ++letter)
                letters += (letters.empty() ? "" : ",") + std::string(1, *letter);
            out += ",ColorAxes=[" + letters + "]";
        }
        out += "]";
        return PWS_OK;
    }
    if (!hasFirst)
        return PWS_UNSUPPORTED;
    out += std::string("[") + word + ",[" + c0 + "]]";
    return PWS_OK;
}

int CMupadPlotWriter::FormatRGB(std::string& out, uint32_t rgb) {
    double red = 0;
    double green = 0;
    double blue = 0;
    RGBToComponents(rgb, red, green, blue);
    out += PlotFormatted("%g,%g,%g", static_cast<double>(static_cast<float>(red)),
                         static_cast<double>(static_cast<float>(green)), static_cast<double>(static_cast<float>(blue)));
    return PWS_OK;
}
