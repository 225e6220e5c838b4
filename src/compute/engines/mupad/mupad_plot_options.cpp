// Plot attributes as MuPAD options: one value's text for the scene or an object as the attribute's row says, the
// attributes not written yet, colours and surface styles.
#include "compute/engines/mupad/mupad_plot_writer.h"
#include "compute/engines/plot_texts.h"
#include "plots/plot_attribute_table.h"
#include "plots/plot_choices.h"
#include "plots/plot_color.h"
#include "plots/plot_coord_system.h"
#include "plots/plot_record.h"
#include "plots/plot_rgb.h"
#include "plots/plot_value.h"

#include <algorithm>
#include <strings.h>

namespace {

// A document's word for a choice, written only when it is one plain word.
int PlainWordText(const CPlotValue& value, std::string& text) {
    // The word goes into the option without quotes, so text that IsPlainEngineName refuses is
    // reported as a bad value instead of being written.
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
    // A choice value without choices falls through to the string test and ends as PWS_BAD_VALUE.
    if (IsChoiceValue(value) && !value.GetChoices().empty())
        return CMupadPlotWriter::GetChoiceText(value.GetAttribute(), value.GetChoices()[0], text);
    return IsStringValue(value) ? PlainWordText(value, text) : PWS_BAD_VALUE;
}

// "%d" of six times an integer or choice: the program's widths in the engine's units.
int SixTimesText(const CPlotValue& value, std::string& text) {
    // Both kinds are read through GetIntegers, and only the first number counts: a width of 2
    // gives "12".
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
    // A choice value is accepted here too and gives its bare word, while a string becomes a quoted
    // engine literal.
    if (!IsStringValue(value) || !value.GetText(title))
        return IsChoiceValue(value) ? ChoiceOrWordText(value, text) : PWS_BAD_VALUE;
    text = EngineStringLiteral(title.GetString());
    return PWS_OK;
}

// "[a,b]" or "[a,b,c]" of the first integers, each at least 1.
int TicksText(const CPlotValue& value, size_t count, std::string& text) {
    const std::span<const int32_t> values = value.GetIntegers();
    // Integers beyond `count` are ignored, but too few are refused; {0,5,9} with a count of 2
    // gives "[1,5]".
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
    // Unlike the ticks, the number of strings has to match the dimension exactly.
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
    // `count` must be 2 or 3: any other number takes the three-element form, while the check above
    // only vouches for `count` elements.
    text = count == 2 ? PlotFormatted("[%g,%g]", reals[0], reals[1])
                      : PlotFormatted("[%g,%g,%g]", reals[0], reals[1], reals[2]);
    return PWS_OK;
}

// One to three choices' words in brackets; 2D takes two, 3D three.
int ScalingsText(const CPlotValue& value, size_t count, std::string& text) {
    const std::span<const int32_t> choices = value.GetChoices();
    if (!IsChoiceValue(value) || choices.empty())
        return PWS_BAD_VALUE;
    // `count` must be at least 2, since the first two words are read without a test below.
    std::vector<std::string> words(count);
    // Up to three choices are translated even when only two are written, so an unknown third one
    // makes a 2D value fail as well.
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
    // Three integers {25,30,9} with a count of 2 give "[25,30]". A count of 0 leaves the text
    // empty, which AppendMupadOption reports as PWS_EMPTY.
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
    // `out` changes only when the status is a success and both name and text are there, so callers
    // can pass on a half-made text together with a failing status.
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
    // Tells whether this call has written an option yet. Text already in `out` is not considered,
    // so the caller puts any separator in front of the first one.
    bool wroteOne = false;
    for (const auto& [id, value] : map) {
        if (std::find(written.begin(), written.end(), id) != written.end())
            continue;
        // The mark is taken before the separator, so that cutting back to it after a failure
        // removes the ", " as well.
        const size_t mark = out.size();
        if (wroteOne)
            out += ", ";
        if (IsWriteSuccess(format(out, value))) {
            // Only options that were written are recorded; one that fails stays unrecorded and
            // does not stop the rest, and the function still returns PWS_OK.
            written.push_back(id);
            wroteOne = true;
        } else {
            out.resize(mark);
        }
    }
    return PWS_OK;
}

} // namespace

// An unknown id gives an empty name rather than null, and AppendMupadOption then writes nothing.
const char* MupadOptionName(int id) {
    const PlotAttributeDescriptor* row = FindPlotAttribute(id);
    return row ? row->mupadOption : "";
}

// Replaces `out` with the word for the choice from the row's list of MuPAD words. An empty word,
// which is also what an unknown id is given to work with, counts as PWS_BAD_VALUE.
int CMupadPlotWriter::GetChoiceText(int id, int choice, std::string& out) {
    const PlotAttributeDescriptor* row = FindPlotAttribute(id);
    out = PlotChoiceItem(choice, row ? row->mupadChoices : "").GetString();
    return out.empty() ? PWS_BAD_VALUE : PWS_OK;
}

// The row's scene form decides how the value is read, and most forms first check that the value's
// kind fits. An attribute without a row is treated as NONE and ends as PWS_UNSUPPORTED. The text
// is the bare value; FormatSceneAttribute puts the option name in front.
int CMupadPlotWriter::SceneValueText(const CPlotValue& value, const CPlotSpec& spec, std::string& text) const {
    const int id = value.GetAttribute();
    const PlotAttributeDescriptor* row = FindPlotAttribute(id);
    // The axes the value's list has one element for: two or three.
    const size_t axes = row && row->maximumCount > 0 ? static_cast<size_t>(row->maximumCount) : 0;
    switch (row ? row->mupadScene : MupadForm::NONE) {
    case MupadForm::STRING:
        return StringValueText(value, text);
    case MupadForm::CHOICE:
        return IsChoiceValue(value) ? ChoiceOrWordText(value, text) : PWS_BAD_VALUE;
    case MupadForm::FLAGS: {
        if (value.GetKind() != PV_FLAG)
            return PWS_BAD_VALUE;
        const std::span<const int32_t> flags = value.GetFlags();
        // One flag equal to 1 is enough for choice 1: {0,1,0} gives the second word, {0,0,0} the
        // first.
        return GetChoiceText(id, std::find(flags.begin(), flags.end(), 1) != flags.end() ? 1 : 0, text);
    }
    case MupadForm::INTEGER:
        return IntegerValueText(value, text);
    case MupadForm::CHOICE_OR_WORD:
        return ChoiceOrWordText(value, text);
    case MupadForm::COLOR:
        return value.GetKind() == PV_COLOR ? FormatColor(text, value, spec) : PWS_BAD_VALUE;
    case MupadForm::SIX_TIMES:
        return SixTimesText(value, text);
    case MupadForm::DISCONT:
        if (value.GetKind() != PV_INTEGER || value.GetIntegers().empty())
            return PWS_BAD_VALUE;
        // Zero means that no option is needed, so it is reported as empty instead of being looked
        // up as a choice.
        return value.GetIntegers()[0] == 0 ? PWS_EMPTY : GetChoiceText(id, value.GetIntegers()[0], text);
    case MupadForm::FIRST_FLAG:
        if (value.GetKind() != PV_FLAG)
            return PWS_BAD_VALUE;
        // Here only the first flag counts, whatever the others hold, and a value without flags is
        // read as off.
        return GetChoiceText(id, !value.GetFlags().empty() && value.GetFlags()[0] ? 1 : 0, text);
    case MupadForm::VIEW: {
        // Any choice gives the word for choice 0, whichever choice is stored.
        if (IsChoiceValue(value))
            return GetChoiceText(id, 0, text);
        if (value.GetKind() != PV_RANGE)
            return PWS_BAD_VALUE;
        // The ranges are written as one flat list: -1 to 1 and 0 to 5 give "[-1,1,0,5]". The text
        // is longer than its opening bracket from the second range on, which is when a comma is
        // needed.
        text = "[";
        for (const CDecimalRange& range : value.GetRanges())
            text += (text.size() > 1 ? "," : "") + PlotFormatted("%g,%g", range.GetLowDouble(), range.GetHighDouble());
        text += "]";
        return PWS_OK;
    }
    case MupadForm::AUTOMATIC:
        return GetChoiceText(id, 0, text);
    case MupadForm::TICKS:
        return TicksText(value, axes, text);
    case MupadForm::STRING_LIST:
        // The expected length comes from the plot's dimension here, not from the row's maximum
        // count as for ticks, reals and scalings.
        return StringListText(value, spec.GetDimension(), text);
    case MupadForm::REALS:
        return RealsText(value, axes, text);
    case MupadForm::SCALINGS:
        return ScalingsText(value, axes, text);
    case MupadForm::CAMERA: {
        if (IsChoiceValue(value))
            return ChoiceOrWordText(value, text);
        if (value.GetKind() != PV_CAMERA || value.GetCameras().empty())
            return PWS_BAD_VALUE;
        // Only the first camera is used, and its point is converted because the option is written
        // as three Cartesian coordinates.
        const PlotPoint point = GetPointInCartesian(value.GetCameras()[0]);
        text = PlotFormatted("[%g,%g,%g]", point[0], point[1], point[2]);
        return PWS_OK;
    }
    case MupadForm::OBJECT:
        // Tells the caller that the attribute belongs to an object, so that it is not taken for
        // one that MuPAD lacks.
        return PWS_OBJECT_ATTRIBUTE;
    default:
        return PWS_UNSUPPORTED;
    }
}

// The value is made in a text of its own, so a failure part of the way through leaves `out`
// untouched.
int CMupadPlotWriter::FormatSceneAttribute(std::string& out, const CPlotValue& value, const CPlotSpec& spec) const {
    std::string text;
    const int status = SceneValueText(value, spec, text);
    return AppendMupadOption(status, value.GetAttribute(), text, out);
}

// Counterpart of SceneValueText that goes by the row's object form. It also needs the item,
// because grid lengths and the surface style depend on that item's style and its other attributes.
// The callers that take an index check it before coming here.
int CMupadPlotWriter::ObjectValueText(const CPlotValue& value, const CPlotSpec& spec, int item,
                                      std::string& text) const {
    const int id = value.GetAttribute();
    const PlotAttributeDescriptor* row = FindPlotAttribute(id);
    switch (row ? row->mupadObject : MupadForm::NONE) {
    case MupadForm::STRING:
        return StringValueText(value, text);
    case MupadForm::INTEGER:
        return IntegerValueText(value, text);
    case MupadForm::CHOICE_OR_WORD:
        return ChoiceOrWordText(value, text);
    case MupadForm::SIX_TIMES:
        return SixTimesText(value, text);
    case MupadForm::CHOICE:
        return IsChoiceValue(value) ? ChoiceOrWordText(value, text) : PWS_BAD_VALUE;
    case MupadForm::COORDINATE_SYSTEM: {
        const CPlotCoordSystem* system = value.GetCoordSystem();
        // A value that holds no coordinate system gives a null pointer.
        if (!system)
            return PWS_BAD_VALUE;
        text = system->Format().GetString();
        return PWS_OK;
    }
    case MupadForm::GRID:
        return GridText(value, spec.GetGridCount(item), text);
    case MupadForm::SURFACE_GRID:
        // A curvilinear item takes one integer more than its grid count: with a grid count of 1,
        // {25,5} is written as "[25,5]".
        return GridText(value, spec.GetGridCount(item) + (spec.GetItemStyle(item).kind == PO_CURVI_LINEAR ? 1 : 0),
                        text);
    case MupadForm::BRACKETED_CHOICE: {
        if (!IsChoiceValue(value) || value.GetChoices().empty())
            return PWS_BAD_VALUE;
        std::string word;
        const int status = GetChoiceText(id, value.GetChoices()[0], word);
        // The brackets are added even when the lookup failed; the failing status keeps
        // AppendMupadOption from using that text.
        text = "[" + word + "]";
        return status;
    }
    case MupadForm::CHOICE_OR_COLOR:
        // The choice is tried first, so a colour is formatted only for a value that is not a
        // filled choice.
        if (IsChoiceValue(value) && !value.GetChoices().empty())
            return GetChoiceText(id, value.GetChoices()[0], text);
        return value.GetKind() == PV_COLOR ? FormatColor(text, value, spec) : PWS_BAD_VALUE;
    case MupadForm::COLOR:
        return value.GetKind() == PV_COLOR ? FormatColor(text, value, spec) : PWS_BAD_VALUE;
    case MupadForm::SURFACE_STYLE:
        return IsChoiceValue(value) ? SurfaceStyleText(value, spec, item, text) : PWS_BAD_VALUE;
    case MupadForm::NOTHING:
        // A success with an empty text, which AppendMupadOption turns into PWS_EMPTY without
        // writing an option.
        return PWS_OK;
    default:
        // Reached for attributes without an object form and also for ids that have no row.
        return PWS_SCENE_ATTRIBUTE;
    }
}

int CMupadPlotWriter::FormatObjectAttribute(std::string& out, const CPlotValue& value, const CPlotSpec& spec,
                                            int item) const {
    std::string text;
    const int status = ObjectValueText(value, spec, item, text);
    return AppendMupadOption(status, value.GetAttribute(), text, out);
}

// Joins two attributes into one option: the style from the value itself and the mesh from the same
// item's PA_SURFACE_MESH. Words are compared without regard to case, but written as the choice
// table spells them.
int CMupadPlotWriter::SurfaceStyleText(const CPlotValue& value, const CPlotSpec& spec, int item,
                                       std::string& text) const {
    std::string style;
    int status =
        value.GetChoices().empty() ? PWS_BAD_VALUE : GetChoiceText(value.GetAttribute(), value.GetChoices()[0], style);
    if (!IsWriteSuccess(status))
        return status;
    std::string mesh;
    // The attribute map is reached through the non-const accessor, but it is only searched and
    // read here.
    CPlotSpec& items = const_cast<CPlotSpec&>(spec);
    const auto found = items.ItemAttributes(item).find(PA_SURFACE_MESH);
    if (found != items.ItemAttributes(item).end()) {
        const std::span<const int32_t> choices = found->second.GetChoices();
        // A mesh attribute that is present but has no usable word makes the whole style fail; only
        // an absent one counts as no mesh.
        status = choices.empty() ? PWS_BAD_VALUE : GetChoiceText(PA_SURFACE_MESH, choices[0], mesh);
        if (!IsWriteSuccess(status))
            return status;
    }
    const bool noMesh = mesh.empty() || strcasecmp(mesh.c_str(), "None") == 0;
    const bool lines = strcasecmp(style.c_str(), "WireFrame") == 0 || strcasecmp(style.c_str(), "HiddenLine") == 0;
    // Points ignore the mesh. A line style such as WireFrame gives "[WireFrame, Mesh]" without a
    // mesh word, or that word after the comma. Any other style S gives "[S, Only]" without a mesh,
    // and with mesh word M "[S, AndM]".
    if (strcasecmp(style.c_str(), "Points") == 0)
        text = "[Points]";
    else if (lines)
        text = "[" + style + (noMesh ? ", Mesh]" : ", " + mesh + "]");
    else
        text = "[" + style + (noMesh ? ", Only]" : ", And" + mesh + "]");
    return status;
}

// Attributes already written one by one through WriteSceneAttribute are in the spec's list of
// written ids and are passed over, so those that need a fixed place must be written before this
// call.
int CMupadPlotWriter::WriteRemainingSceneAttributes(std::string& out, CPlotSpec& spec) {
    return WriteRemainingOptions(
        spec.SceneAttributes(), spec.WrittenSceneIds(), out,
        [&](std::string& text, const CPlotValue& value) { return FormatSceneAttribute(text, value, spec); });
}

int CMupadPlotWriter::WriteRemainingObjectAttributes(std::string& out, CPlotSpec& spec, int item) {
    // The index is checked before the item's maps are fetched with it.
    if (item < 0 || item >= spec.GetItemCount())
        return PWS_BAD_INDEX;
    return WriteRemainingOptions(
        spec.ItemAttributes(item), spec.WrittenItemIds(item), out,
        [&](std::string& text, const CPlotValue& value) { return FormatObjectAttribute(text, value, spec, item); });
}

// Writes one attribute on request and records it. The list of written ids is not looked at, so a
// second call for the same id writes the option again.
int CMupadPlotWriter::WriteSceneAttribute(int id, std::string& out, CPlotSpec& spec) {
    const auto found = spec.SceneAttributes().find(id);
    if (found == spec.SceneAttributes().end())
        return PWS_ABSENT;
    const int status = FormatSceneAttribute(out, found->second, spec);
    // An attribute that could not be written stays unrecorded, so WriteRemainingSceneAttributes
    // will try it once more.
    if (IsWriteSuccess(status))
        spec.WrittenSceneIds().push_back(id);
    return status;
}

// Works like WriteSceneAttribute on the item's own map and its own list of written ids, so the
// same id can be written once for each item.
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

// Appends "[word,[r,g,b]]" for one colour or "[word,[r,g,b],[r,g,b]]" for two. Nothing is appended
// unless the result is a success.
int CMupadPlotWriter::FormatColor(std::string& out, const CPlotValue& value, const CPlotSpec& spec) const {
    const CPlotColor* color = value.GetColor();
    if (!color)
        return PWS_BAD_VALUE;
    const int scheme = color->GetScheme();
    // This relies on the numeric order of the schemes: those from PCS_FLAT up to, but not
    // including, PCS_CUSTOM can be written.
    if (scheme < PCS_FLAT || scheme >= PCS_CUSTOM)
        return PWS_UNSUPPORTED;
    uint32_t first = 0;
    uint32_t second = 0;
    // A spec without a record has no named colours to offer, so null is passed on.
    CCustomColors* names = spec.GetRecord() ? spec.GetRecord()->GetNamedColors() : nullptr;
    const bool hasFirst = color->GetEntryRGB(first, 0, names);
    const bool hasSecond = color->GetEntryRGB(second, 1, names);
    // The schemes not named here, PCS_POLYNOMIAL among them, are written as "Flat".
    const char* word = scheme == PCS_LINEAR       ? "Height"
                       : scheme == PCS_MONOCHROME ? "Monochrome"
                       : scheme == PCS_RAINBOW    ? "Rainbow"
                                                  : "Flat";
    std::string c0;
    FormatRGB(c0, first);
    // A two-colour scheme that lacks its second colour falls through to the one-colour form but
    // keeps its word, as in "[Height,[1,0,0]]".
    if (scheme != PCS_FLAT && scheme != PCS_POLYNOMIAL && hasFirst && hasSecond) {
        std::string c1;
        FormatRGB(c1, second);
        out += std::string("[") + word + ",[" + c0 + "],[" + c1 + "]";
        // The axes are left out when the mask is exactly the bit 1 << dimension, which is 4 in 2D
        // and 8 in 3D. Otherwise the letters are separated by commas: "xy" becomes
        // ",ColorAxes=[x,y]".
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
    // `first` is still its initial 0 in this case, so going on would write a colour that the value
    // does not have.
    if (!hasFirst)
        return PWS_UNSUPPORTED;
    out += std::string("[") + word + ",[" + c0 + "]]";
    return PWS_OK;
}

// Appends the three numbers without brackets, which FormatColor adds. The components are narrowed
// to float before printing, and %g shows at most six significant digits.
int CMupadPlotWriter::FormatRGB(std::string& out, uint32_t rgb) {
    double red = 0;
    double green = 0;
    double blue = 0;
    RGBToComponents(rgb, red, green, blue);
    out += PlotFormatted("%g,%g,%g", static_cast<double>(static_cast<float>(red)),
                         static_cast<double>(static_cast<float>(green)), static_cast<double>(static_cast<float>(blue)));
    return PWS_OK;
}
