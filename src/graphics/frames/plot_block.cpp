/*
 * Writes a plot record as a run of "key value;" settings and sets a record from such keys one at a
 * time. WritePlotSettings puts out the scene's settings and then the items through WriteItem;
 * ReadPlotSetting finds a key's row in kPlotKeys and calls the reader there. No reading state is
 * kept besides the record itself: a key applies to the item added last, known from the record's
 * item count, with 0 standing for the scene. The order of the keys therefore carries meaning, and
 * a key added to the writer needs a row in kPlotKeys to be read back.
 */
#include "graphics/frames/plot_block.h"

#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/decimal_range.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "graphics/frames/property_keys.h"
#include "graphics/frames/property_value.h"
#include "plots/plot_attribute_table.h"
#include "plots/plot_coord_system.h"
#include "plots/plot_defaults.h"
#include "plots/plot_lists.h"
#include "plots/plot_name_tables.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>

namespace {

// A letter's position is its bit number, both for AxisLetters when writing and for LetterBits when
// reading, so the order has to stay as it is.
constexpr const char* kAxisLetters = "XYZ";
// These key arrays are indexed by component number, x first, and their spellings have to match the
// rows of kPlotKeys.
constexpr const char* kMinKeys[] = {"xmin", "ymin", "zmin"};
constexpr const char* kMaxKeys[] = {"xmax", "ymax", "zmax"};
constexpr const char* kViewMinKeys[] = {"xviewmin", "yviewmin", "zviewmin"};
constexpr const char* kViewMaxKeys[] = {"xviewmax", "yviewmax", "zviewmax"};
constexpr const char* kGridKeys[] = {"num-x-gridlines", "num-y-gridlines", "num-z-gridlines"};

// Nothing is quoted or escaped here; callers pass the value in its final form. Number with key
// "phi" and value 45 gives "phi 45;".
void Key(CByteBuffer& out, const char* key, const std::string& value) {
    out.Append(key);
    out.Append(" ");
    out.Append(value.c_str());
    out.Append(";");
}

void Number(CByteBuffer& out, const char* key, int value) {
    Key(out, key, std::to_string(value));
}

void Boolean(CByteBuffer& out, const char* key, bool value) {
    Key(out, key, value ? "TRUE" : "FALSE");
}

// A quoted name; nothing for an empty one.
void Name(CByteBuffer& out, const char* key, const CCharString& name) {
    if (!name.IsEmpty())
        Key(out, key, "\"" + std::string(name.GetString()) + "\"");
}

void Latex(const CResourceCatalog* keywords, CByteBuffer& out, const char* key, const CObjectList* list) {
    if (!list)
        return;
    // The cast is needed because PlotListLatex takes a non-const list, while the record being
    // written is const.
    Key(out, key, "\\TEXUX{" + PlotListLatex(keywords, const_cast<CObjectList&>(*list)) + "}");
}

// The letters of the set bits: X for the first, Y, Z; the key is followed by the quoted letters without a blank.
void AxisLetters(CByteBuffer& out, const char* key, int bits) {
    // Bits 5 with the key viewset give viewset"XZ"; and bits 0 would give an empty pair of quotes,
    // so the callers test the mask before calling.
    std::string letters;
    for (int k = 0; k < 3; ++k)
        if (bits & (1 << k))
            letters += kAxisLetters[k];
    out.Append(key);
    out.Append(("\"" + letters + "\";").c_str());
}

std::string BoundText(const CDecimal& bound) {
    CCharString text;
    bound.ToText(text, 0, true);
    // The text is cut to its first 16 characters. The RANGES form in WriteItemAttribute writes its
    // bounds without this cut.
    return "\"" + std::string(text.GetString()).substr(0, 16) + "\"";
}

// The bounds of a range value's first three components that are not empty.
void Bounds(CByteBuffer& out, const CPlotValue* value, const char* const* minKeys, const char* const* maxKeys) {
    if (!value)
        return;
    const auto ranges = value->GetRanges();
    for (size_t k = 0; k < ranges.size() && k < 3; ++k) {
        // A skipped component doesn't shift the ones after it: if just the second range is set,
        // ymin and ymax are written and the x keys are left out.
        if (IsEmptyRange(ranges[k]))
            continue;
        Key(out, minKeys[k], BoundText(ranges[k].GetLow()));
        Key(out, maxKeys[k], BoundText(ranges[k].GetHigh()));
    }
}

CCharString TableName(const CPlotRecord& record, unsigned table, int choice) {
    CCharString name;
    // A negative choice leaves the name empty, and Name then writes no key. Without the test the
    // cast would turn -1 into entry 65535.
    if (choice >= 0)
        ResNameFromId(record.GetResources(), table, static_cast<unsigned short>(choice), name);
    return name;
}

CCharString EngineName(const CPlotRecord& record) {
    const int engine = record.GetEngineId();
    // When several engine bits are set, the order of the tests decides: 1 comes before 4, and 4
    // before 2, so an id of 6 gives the MuPAD name.
    const unsigned id = (engine & 1)   ? STRING_ENGINE_MAPLE
                        : (engine & 4) ? STRING_ENGINE_MUPAD
                        : (engine & 2) ? STRING_ENGINE_MATHEMATICA
                                       : STRING_ENGINE_NONE;
    return ResString(record.GetResources(), id);
}

bool WritesDiscont(int behavior) {
    // ReadPlotSetting stores 4 for TRUE and 2 for FALSE, so either of these bits is worth a key: 2
    // is written as FALSE and 4 as TRUE, and both come back as the same value. A behaviour of 0
    // writes nothing.
    return (behavior & 6) != 0;
}

void Discont(CByteBuffer& out, int behavior) {
    Boolean(out, "discont", (behavior & 4) != 0 || behavior == 1);
}

// Key k of a row's '|'-separated keys; empty beyond the last.
std::string RowKey(const PlotAttributeDescriptor& row, size_t k) {
    // For the keys "a|b", k = 0 gives "a", k = 1 gives "b" and k = 2 gives an empty string. The
    // RANGES and COUNTS loops rely on that empty string to stop when a value has more components
    // than the row has keys.
    std::string keys = row.blockKeys;
    for (; k > 0; --k) {
        const size_t bar = keys.find('|');
        keys = bar == std::string::npos ? std::string() : keys.substr(bar + 1);
    }
    return keys.substr(0, keys.find('|'));
}

// One attribute value of an item under its row's keys; nothing for an attribute the block does not store, one the
// item's style does not use, or a Cartesian coordinate system.
void WriteItemAttribute(CByteBuffer& out, const CPlotRecord& record, int n, const PlotObjectStyle& style,
                        const CPlotValue& value) {
    const PlotAttributeDescriptor* row = FindPlotAttribute(value.GetAttribute());
    if (!row)
        return;
    // The coordinate system is judged by its index alone; the other forms are dropped when the
    // item's style gives the attribute no relevance.
    if (row->blockForm == PlotBlockForm::COORDINATE_SYSTEM) {
        const int index = record.GetCoordinateSystemIndex(n);
        if (index == 0 || index == 4)
            return;
    } else if (PlotAttributeRelevance(style, value.GetAttribute()) == 0) {
        return;
    }
    const std::string key = RowKey(*row, 0);
    const int kind = value.GetKind();
    // NUMBER accepts a choice as well as an integer and writes the choice's index, while COUNT
    // takes plain integers and writes nothing for a choice.
    const bool integral = kind == PV_INTEGER || kind == PV_CHOICE;
    const auto integers = value.GetIntegers();
    switch (row->blockForm) {
    case PlotBlockForm::POINT_STYLE:
        // The name is asked of the record by item number; `value` served just to find the row and
        // its key.
        Name(out, key.c_str(), record.GetPointStyleName(n, true));
        return;
    case PlotBlockForm::NUMBER:
        if (integral && !integers.empty())
            Number(out, key.c_str(), integers[0]);
        return;
    case PlotBlockForm::COUNT:
        if (kind == PV_INTEGER && !integers.empty())
            Number(out, key.c_str(), integers[0]);
        return;
    case PlotBlockForm::TEXT: {
        CCharString text;
        if (value.GetText(text))
            Name(out, key.c_str(), text);
        return;
    }
    case PlotBlockForm::COORDINATE_SYSTEM:
        if (const CPlotCoordSystem* system = value.GetCoordSystem())
            Name(out, key.c_str(), system->Format());
        return;
    case PlotBlockForm::RANGES: {
        const auto ranges = value.GetRanges();
        for (size_t k = 0; k < ranges.size() && !RowKey(*row, k).empty(); ++k) {
            if (IsEmptyRange(ranges[k]))
                continue;
            CCharString low;
            CCharString high;
            ranges[k].GetLow().ToText(low, 0, true);
            ranges[k].GetHigh().ToText(high, 0, true);
            // Both bounds go under one key, joined by a comma: texts "-5" and "5" become "-5,5" in
            // quotes. ParseRangeText takes such a pair apart when it is given a comma as
            // separator.
            Key(out, RowKey(*row, k).c_str(), "\"" + std::string(low.GetString()) + "," + high.GetString() + "\"");
        }
        return;
    }
    case PlotBlockForm::COUNTS:
        // Zero counts are left out, but k still advances, so a later count keeps its own key.
        for (size_t k = 0; k < integers.size() && !RowKey(*row, k).empty(); ++k)
            if (integers[k] != 0)
                Number(out, RowKey(*row, k).c_str(), integers[k]);
        return;
    case PlotBlockForm::COLOR:
        Name(out, key.c_str(), CPlotRecord::GetColorName(record.GetResources(), value));
        return;
    case PlotBlockForm::CHOICE_NAME: {
        CCharString text;
        // A choice holds an index, which is looked up in the name table given by the attribute's
        // row; a value of another kind supplies its own text. An empty result writes no key.
        if (kind == PV_CHOICE && !integers.empty())
            text = TableName(record, row->nameTable, integers[0]);
        else
            value.GetText(text);
        Name(out, key.c_str(), text);
        return;
    }
    default:
        return;
    }
}

// The "function" key has to come before the item's other keys, because reading it adds the item
// that the keys after it apply to. `n` must be the number of an existing item, as FindItem's
// answer is used directly.
void WriteItem(CByteBuffer& out, const CPlotRecord& record, int n) {
    const CPlotItem* item = record.FindItem(n);
    Latex(record.GetKeywordCatalog(), out, "function", item->expression.get());
    unsigned table = 0;
    // The call also sets `table` to the name table the colour belongs to. A colour from a table
    // other than the curve colours gets no linecolor key here.
    const int colour = record.GetItemColorChoice(n, table);
    if (colour != 0 && table == RCDATA_CURVE_COLOR_NAMES)
        Name(out, "linecolor", TableName(record, table, colour));
    Number(out, "linestyle", record.GetItemOwnLineStyle(n));
    // Written just for point plots. The reader turns TRUE into curve style 2 and FALSE into 1.
    if (record.IsPointPlot(n))
        Boolean(out, "pointplot", true);
    if (record.GetPlotType() == PT_TUBE && item->radius)
        Latex(record.GetKeywordCatalog(), out, "radius", item->radius.get());
    const int discont = record.GetDiscontBehavior(n);
    if (WritesDiscont(discont))
        Discont(out, discont);
    for (const auto& [id, value] : item->attributes)
        WriteItemAttribute(out, record, n, item->style, value);
    // AxisLetters looks at the lowest three bits, so the whole word can be passed once one of them
    // is known to be set.
    if (item->rangeSetBits & 7)
        AxisLetters(out, "rangeset", item->rangeSetBits);
}

// The bits of the letters X, Y, Z in either case.
int LetterBits(const char* text) {
    int bits = 0;
    // Other characters are ignored and a null text gives 0; "xZ" gives 1 | 4 = 5. The cast to
    // unsigned char is required because toupper is undefined for negative values other than EOF.
    for (const char* c = text; c && *c; ++c) {
        const char* at = std::strchr(kAxisLetters, std::toupper(static_cast<unsigned char>(*c)));
        if (at && *at)
            bits |= 1 << (at - kAxisLetters);
    }
    return bits;
}

// "low<separator>high": the low bound from the start, the high one after the separator when it is there.
CDecimalRange ParseRangeText(const char* text, const char* separator) {
    CDecimalRange range;
    const std::string whole = text ? text : "";
    // The first occurrence of the separator splits the text: "0..10" gives "0" and "10", and
    // "1...5" gives "1" and ".5". Without a separator the whole text becomes the low bound and the
    // high one keeps its initial value.
    const size_t at = whole.find(separator);
    range.Low().SetText(whole.substr(0, at).c_str());
    if (at != std::string::npos)
        range.High().SetText(whole.substr(at + std::strlen(separator)).c_str());
    range.UpdateWidthDigits(3);
    return range;
}

uint16_t TextLength(const char* text) {
    // Longer texts are held at 65535; a bare cast would wrap, turning a length of 65536 into 0.
    return static_cast<uint16_t>(std::min<size_t>(std::strlen(text), UINT16_MAX));
}

// A value without text reads as an empty string, which keeps strlen in TextLength from getting a
// null pointer.
const char* Text(const CPropertyValue& value) {
    return value.GetText() ? value.GetText() : "";
}

// How one key sets the record: `n` is the item read last (0 before the first), `index` the key's axis or variable
// (0-2) among the keys of its kind.
using KeyReader = void (*)(CPlotRecord& record, const CPropertyValue& value, int n, int index);

struct PlotKeyRow {
    const char* key; // as the property key table spells it
    // Mostly the axis or variable, but the axes style rows keep the number of dimensions here: 2,
    // 3, or 0 to let the plot type decide.
    int index;
    KeyReader read;
};

// A variable range's bound: for the scene and every item read so far.
void ReadBound(CPlotRecord& record, const CPropertyValue& value, int n, int axis, bool high) {
    // The loop includes 0, the scene, so a bound read before the first function still has a
    // target. Read after the second function, xmin sets the scene and items 1 and 2.
    for (int i = 0; i <= n; ++i)
        std::invoke(high ? &CPlotRecord::SetRangeHighText : &CPlotRecord::SetRangeLowText, record, axis, i, Text(value),
                    false);
}

// A view's bound: written as stored, logarithms on a logarithmic axis, and read back in that same form.
void ReadViewBound(CPlotRecord& record, const CPropertyValue& value, int axis, bool high) {
    // The view axes are set through the same methods as the variable ranges, numbered from
    // AXIS_VIEW_X on. The item is 0 because a view belongs to the scene.
    axis += CPlotRecord::AXIS_VIEW_X;
    std::invoke(high ? &CPlotRecord::SetRangeHighText : &CPlotRecord::SetRangeLowText, record, axis, 0, Text(value),
                record.IsLogViewAxis(axis));
}

void ReadWholeRange(CPlotRecord& record, const CPropertyValue& value, int n, int axis) {
    // Parsed once and given to the scene and the items read so far. The text has ".." between its
    // bounds, unlike the comma of the var1range keys.
    const CDecimalRange range = ParseRangeText(Text(value), "..");
    for (int i = 0; i <= n; ++i)
        record.SetRange(axis, i, range, false);
}

void ReadGridSize(CPlotRecord& record, const CPropertyValue& value, int n, int k) {
    // "numpoints" and "num-x-gridlines" both have index 0 and set the same component, so a
    // one-dimensional grid and the x side of a larger one share their place.
    record.SetGridSizeComponent(n, k, value.GetNumber());
}

void ReadPointsPerImageCurve(CPlotRecord& record, const CPropertyValue& value, int n, int k) {
    // The key has no effect unless the record is already a conformal plot, so "plottype" has to be
    // read before it. WritePlotSettings writes the two in that order.
    if (record.GetPlotType() == PT_CONFORMAL)
        record.SetPtsPerImageCurveComponent(n, k, value.GetNumber());
}

void ReadCurveColor(CPlotRecord& record, const CPropertyValue& value, int n, int) {
    record.SetCurveColorText(n, CCharString(Text(value)));
}

void ReadRecompute(CPlotRecord& record, const CPropertyValue& value, int, int) {
    // Serves the spellings "recompute" and "mustRecompute"; the writer uses the second.
    record.SetMustRecompute(value.GetBoolean() ? 1 : 0);
}

void ReadAxesStyle(CPlotRecord& record, const CPropertyValue& value, int, int dimensions) {
    // Plain "axesstyle" has index 0 and follows the plot type the record has at that moment, so it
    // too depends on "plottype" having been read. The 2d and 3d spellings name their set
    // themselves.
    const bool plane = dimensions == 2 || (dimensions == 0 && record.IsPlotType2D());
    std::invoke(plane ? &CPlotRecord::SetAxesStyle2DByName : &CPlotRecord::SetAxesStyle3DByName, record, Text(value));
}

// Keys of one item method taking the item read last and the key's text.
template <void (CPlotRecord::*Set)(int, const char*)>
void ReadItemName(CPlotRecord& record, const CPropertyValue& value, int n, int) {
    (record.*Set)(n, Text(value));
}

// The setter is a template argument, so each instance is an ordinary function whose address fits
// KeyReader.
template <void (CPlotRecord::*Set)(int, int)>
void ReadItemNumber(CPlotRecord& record, const CPropertyValue& value, int n, int) {
    (record.*Set)(n, value.GetNumber());
}

// Every key of the record and its items; the keys of one kind for x, y, z or variables 1-3 differ by their index.
const PlotKeyRow kPlotKeys[] = {
    {"function", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int) {
         // The item number is not used: this key starts a new item, and the keys that follow are
         // then read with the new item count.
         r.AddItemFromLatex(nullptr, Text(v), TextLength(Text(v)), nullptr);
     }},
    {"radius", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int n, int) {
         r.SetItemRadiusFromLatex(n, Text(v), TextLength(Text(v)), nullptr);
     }},
    {"phi", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetPhi(v.GetNumber()); }},
    {"theta", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetTheta(v.GetNumber()); }},
    {"xmin", 0, [](CPlotRecord& r, const CPropertyValue& v, int n, int k) { ReadBound(r, v, n, k, false); }},
    {"xmax", 0, [](CPlotRecord& r, const CPropertyValue& v, int n, int k) { ReadBound(r, v, n, k, true); }},
    {"ymin", 1, [](CPlotRecord& r, const CPropertyValue& v, int n, int k) { ReadBound(r, v, n, k, false); }},
    {"ymax", 1, [](CPlotRecord& r, const CPropertyValue& v, int n, int k) { ReadBound(r, v, n, k, true); }},
    {"zmin", 2, [](CPlotRecord& r, const CPropertyValue& v, int n, int k) { ReadBound(r, v, n, k, false); }},
    {"zmax", 2, [](CPlotRecord& r, const CPropertyValue& v, int n, int k) { ReadBound(r, v, n, k, true); }},
    {"xviewmin", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int k) { ReadViewBound(r, v, k, false); }},
    {"xviewmax", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int k) { ReadViewBound(r, v, k, true); }},
    {"yviewmin", 1, [](CPlotRecord& r, const CPropertyValue& v, int, int k) { ReadViewBound(r, v, k, false); }},
    {"yviewmax", 1, [](CPlotRecord& r, const CPropertyValue& v, int, int k) { ReadViewBound(r, v, k, true); }},
    {"zviewmin", 2, [](CPlotRecord& r, const CPropertyValue& v, int, int k) { ReadViewBound(r, v, k, false); }},
    {"zviewmax", 2, [](CPlotRecord& r, const CPropertyValue& v, int, int k) { ReadViewBound(r, v, k, true); }},
    {"xrange", 0, ReadWholeRange},
    {"yrange", 1, ReadWholeRange},
    {"zrange", 2, ReadWholeRange},
    {"var1range", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int n, int k) {
         // Sets the item read last and no other, while "xrange" and its kind also set the scene
         // and the earlier items.
         r.SetRange(k, n, ParseRangeText(Text(v), ","), false);
     }},
    {"var2range", 1,
     [](CPlotRecord& r, const CPropertyValue& v, int n, int k) {
         r.SetRange(k, n, ParseRangeText(Text(v), ","), false);
     }},
    {"var3range", 2,
     [](CPlotRecord& r, const CPropertyValue& v, int n, int k) {
         r.SetRange(k, n, ParseRangeText(Text(v), ","), false);
     }},
    {"viewset", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int) {
         // The view letters are kept three bits up in the option word: "XZ" gives 5 and is stored
         // as 40. The old view bits are cleared first, so letters that are absent from the text
         // are switched off, and the other option bits stay.
         r.SetOptionBits((r.GetOptionBits() & ~CPlotRecord::VIEW_SET_BITS) | (LetterBits(Text(v)) << 3));
     }},
    {"rangeset", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int n, int) { r.SetRangeSetBits(n, LetterBits(Text(v)), 7); }},
    {"recompute", 0, ReadRecompute},
    {"mustRecompute", 0, ReadRecompute},
    {"xis", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetVarName1(Text(v)); }},
    {"yis", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetVarName2(Text(v)); }},
    {"zis", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetVarName3(Text(v)); }},
    {"var1name", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetVarDisplayName1(Text(v), TextLength(Text(v))); }},
    {"var2name", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetVarDisplayName2(Text(v), TextLength(Text(v))); }},
    {"var3name", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetVarDisplayName3(Text(v), TextLength(Text(v))); }},
    {"plottype", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetPlotType(v.GetNumber()); }},
    {"plotticks", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetTickMode(static_cast<uint16_t>(v.GetNumber())); }},
    {"plottickdisable", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetTicksDisabled(v.GetBoolean()); }},
    {"num-x-ticks", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int k) {
         r.SetTickCount(k, static_cast<uint16_t>(v.GetNumber()));
     }},
    {"num-y-ticks", 1,
     [](CPlotRecord& r, const CPropertyValue& v, int, int k) {
         r.SetTickCount(k, static_cast<uint16_t>(v.GetNumber()));
     }},
    {"num-z-ticks", 2,
     [](CPlotRecord& r, const CPropertyValue& v, int, int k) {
         r.SetTickCount(k, static_cast<uint16_t>(v.GetNumber()));
     }},
    {"labeloverrides", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetLabelOverrides(v.GetNumber()); }},
    {"x-label", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetAxisLabelTextX(Text(v)); }},
    {"y-label", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetAxisLabelTextY(Text(v)); }},
    {"z-label", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetAxisLabelTextZ(Text(v)); }},
    {"numpoints", 0, ReadGridSize},
    {"num-x-gridlines", 0, ReadGridSize},
    {"num-y-gridlines", 1, ReadGridSize},
    {"num-z-gridlines", 2, ReadGridSize},
    {"numpts-xgridline", 0, ReadPointsPerImageCurve},
    {"numpts-ygridline", 1, ReadPointsPerImageCurve},
    {"boxtype", 0, ReadItemNumber<&CPlotRecord::SetApproxIntBoxType>},
    {"approxIntBoxType", 0, ReadItemName<&CPlotRecord::SetApproxIntBoxTypeText>},
    {"numboxes", 0, ReadItemNumber<&CPlotRecord::SetNumApproxIntBoxes>},
    {"plotstyle", 0, ReadItemName<&CPlotRecord::SetPlotStyleByName>},
    {"surfaceStyle", 0, ReadItemName<&CPlotRecord::SetSurfaceStyleByName>},
    {"surfaceMesh", 0, ReadItemName<&CPlotRecord::SetSurfaceMeshByName>},
    {"lighting", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetLighting(static_cast<uint16_t>(v.GetNumber())); }},
    {"axesstyle", 0, ReadAxesStyle},
    {"axesstyle2d", 2, ReadAxesStyle},
    {"axesstyle3d", 3, ReadAxesStyle},
    {"plotshading", 0, ReadItemName<&CPlotRecord::SetPlotShadingByName>},
    {"linecolor", 0, ReadCurveColor},
    {"curveColor", 0, ReadCurveColor},
    {"surfaceColor", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int n, int) { r.SetSurfaceColorText(n, CCharString(Text(v))); }},
    {"curveStyle", 0, ReadItemName<&CPlotRecord::SetCurveStyleByName>},
    {"linestyle", 0, ReadItemNumber<&CPlotRecord::SetLineStyle>},
    {"lineAttributes", 0, ReadItemName<&CPlotRecord::SetLineStyleByName>},
    {"linethickness", 0, ReadItemNumber<&CPlotRecord::SetLineWidth>},
    {"pointstyle", 0, ReadItemName<&CPlotRecord::SetPointStyleByName>},
    {"pointplot", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int n, int) { r.SetCurveStyle(n, v.GetBoolean() ? 2 : 1); }},
    {"constrained", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetConstrained(v.GetBoolean()); }},
    {"discont", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int n, int) { r.SetDiscontBehavior(n, v.GetBoolean() ? 4 : 2); }},
    {"coordinateSystem", 0,
     [](CPlotRecord& r, const CPropertyValue& v, int n, int) { r.SetCoordinateSystemText(n, CCharString(Text(v))); }},
    {"lastEngine", 0, [](CPlotRecord& r, const CPropertyValue& v, int, int) { r.SetLastEngineByName(Text(v)); }},
};

} // namespace

// The scene's settings go out before the first item, so that a reader starting from a record
// without items applies them to item 0. Within them "plottype" precedes the axes style and the
// points per image curve, whose readers look at the plot type. Settings at their neutral value are
// largely left out, but mustRecompute and plottype are written in all cases.
void WritePlotSettings(const CPlotRecord& record, CByteBuffer& out) {
    const bool plane = record.IsPlotType2D();
    Boolean(out, "mustRecompute", record.GetMustRecompute());
    Name(out, "lastEngine", EngineName(record));
    Bounds(out, record.FindOwnRangeValue(), kMinKeys, kMaxKeys);
    // The view is kept under separate attributes for plane and space plots. The one matching the
    // plot type is written, and a record without it gets no view bounds.
    const auto& view = record.GetViewAttributes();
    if (const auto found = view.find(plane ? PA_VIEW_2D : PA_VIEW_3D); found != view.end())
        Bounds(out, &found->second, kViewMinKeys, kViewMaxKeys);
    if (record.GetOptionBits() & CPlotRecord::VIEW_SET_BITS)
        AxisLetters(out, "viewset", (record.GetOptionBits() & CPlotRecord::VIEW_SET_BITS) >> 3);
    // These bits need no shift, unlike the view bits above. WriteItem uses the same key for an
    // item's own bits; which of the two is meant follows from whether a function has been read
    // before it.
    if (record.GetOptionBits() & CPlotRecord::RANGE_SET_BITS)
        AxisLetters(out, "rangeset", record.GetOptionBits() & CPlotRecord::RANGE_SET_BITS);
    if (!plane) {
        Number(out, "phi", record.GetPhi());
        Number(out, "theta", record.GetTheta());
    }
    Number(out, "plottype", record.GetPlotType());
    if (record.GetTickMode() != 0)
        Number(out, "plotticks", record.GetTickMode());
    if (record.GetTicksDisabled())
        Boolean(out, "plottickdisable", true);
    const char* tickKeys[] = {"num-x-ticks", "num-y-ticks", "num-z-ticks"};
    for (int k = 0; k < 3; ++k)
        if (record.GetTickCounts()[k] != 0)
            Number(out, tickKeys[k], record.GetTickCounts()[k]);
    if (record.GetLabelOverrides() != 0)
        Number(out, "labeloverrides", record.GetLabelOverrides());
    const char* labelKeys[] = {"x-label", "y-label", "z-label"};
    // A label is written when its bit among the overrides is set: 5 writes x-label and z-label. An
    // empty label is left out by Name although its bit is still in "labeloverrides".
    for (int k = 0; k < 3; ++k)
        if (record.GetLabelOverrides() & (1 << k))
            Name(out, labelKeys[k], record.GetAxisLabelText(k));
    if (record.GetConstrained())
        Boolean(out, "constrained", true);
    // The scene's grid and points per image curve, under the keys the reader gives them.
    const auto grid = record.GetGridSizes(0);
    const bool conformal = record.GetPlotType() == PT_CONFORMAL;
    // A missing or zero second component means a one-dimensional grid: {50, 0} gives "numpoints
    // 50;", while {30, 20} gives num-x-gridlines 30 and num-y-gridlines 20.
    if (grid.size() < 2 || grid[1] == 0) {
        if (!grid.empty() && grid[0] != 0)
            Number(out, "numpoints", grid[0]);
    } else {
        for (size_t k = 0; k < grid.size() && k < 3; ++k)
            if (grid[k] != 0)
                Number(out, kGridKeys[k], grid[k]);
    }
    if (conformal) {
        const auto points = record.GetPtsPerImageCurve(0);
        for (size_t k = 0; k < points.size() && k < 2; ++k)
            Number(out, k == 0 ? "numpts-xgridline" : "numpts-ygridline", points[k]);
    }
    // Style, shading and box settings of the scene block are taken from item 1. If that item has
    // no plot style name, its curve style name goes under the same key.
    CCharString style = record.GetPlotStyleName(1);
    if (style.IsEmpty())
        style = record.GetCurveStyleName(1);
    Name(out, "plotstyle", style);
    Name(out, "axesstyle", plane ? record.GetAxesStyle2DName(true) : record.GetAxesStyle3DName(true));
    if (!plane) {
        Name(out, "plotshading", record.GetPlotShadingName(1));
        const CPlotValue* lighting = record.FindViewValue(PA_LIGHTING_3D);
        // A lighting value in the view attributes takes precedence and is written even when it is
        // 0. The record's own lighting is used when that value is absent, empty or of another
        // kind, and then just when it isn't 0.
        if (lighting && (lighting->GetKind() == PV_CHOICE || lighting->GetKind() == PV_INTEGER) &&
            !lighting->GetIntegers().empty())
            Number(out, "lighting", lighting->GetIntegers()[0]);
        else if (record.GetLighting() != 0)
            Number(out, "lighting", record.GetLighting());
    }
    const char* isKeys[] = {"xis", "yis", "zis"};
    for (int v = 1; v <= 3; ++v)
        if (const char* name = record.GetVarName(v))
            Key(out, isKeys[v - 1], "\\TEXUX{" + std::string(name) + "}");
    const char* nameKeys[] = {"var1name", "var2name", "var3name"};
    for (int v = 1; v <= 3; ++v)
        Latex(record.GetKeywordCatalog(), out, nameKeys[v - 1], record.GetVarDisplayName(v));
    // The box type is written along with a positive box count and is left out when the count is 0
    // or the type is 0.
    if (const int boxes = record.GetNumApproxIntBoxes(1); boxes > 0) {
        if (const int type = record.GetApproxIntBoxType(1); type != 0)
            Number(out, "boxtype", type);
        Number(out, "numboxes", boxes);
    }
    // Items are numbered from 1, since 0 stands for the scene.
    for (int n = 1; n <= record.GetItemCount(); ++n)
        WriteItem(out, record, n);
}

// Applies one parsed key to the record and says whether the key belongs to a plot; on false the
// record has not been touched. True means that a reader was found, not that the value was taken:
// points per image curve, for example, are ignored outside conformal plots.
bool ReadPlotSetting(CPlotRecord& record, const CPropertyValue& value) {
    const int row = FindPropertyKeyRowById(value.GetId());
    if (row < 0)
        return false;
    for (const PlotKeyRow& key : kPlotKeys) {
        // The comparison is exact, including case, so a row's spelling has to equal the one in the
        // property key table. The search stops at the first match.
        if (std::strcmp(key.key, g_PropertyKeys[row].name) == 0) {
            // The item count is taken anew for each key: in "function ...; linestyle 2;" read into
            // a record without items, the function is read with 0 and the line style with 1. In a
            // record that already holds items, scene keys read here would go to its last item.
            key.read(record, value, record.GetItemCount(), key.index);
            return true;
        }
    }
    return false;
}
