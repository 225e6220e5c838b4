// The base answer to the engine's set of free names of a plot item: which name plots along which axis, the names the
// plot type fills in, and what the item draws.
#include "compute/engines/cas_engine.h"
#include "compute/engines/engine_connection.h"
#include "compute/engines/plot_texts.h"
#include "foundation/string_ids.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The names of the set after its '{': each ends at a ',' or the '}', and a rest without either at the text's end
// is one more. Trimmed, without one trailing '~' (an assumption's mark) and without the document's prefix.
std::vector<std::string> FoundPlotNames(const std::string& text, size_t open, const std::string& prefix) {
    std::vector<std::string> names;
    std::string current;
    const auto keep = [&names, &prefix](const std::string& raw) {
        std::string name = TrimmedPlotText(raw);
        if (!name.empty() && name.back() == '~')
            name.pop_back();
        if (!prefix.empty() && name.compare(0, prefix.size(), prefix) == 0)
            name.erase(0, prefix.size());
        names.push_back(name);
    };
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == ',' || text[i] == '}') {
            keep(current);
            current.clear();
        } else {
            current += text[i];
        }
    }
    if (!current.empty())
        keep(current);
    return names;
}

// Which of the first, second and third variables a default fills, from which axis defaults in turn, and whether
// a list expression (one that begins with '[') skips it.
struct PlotVariableFill {
    int target; // 0 S, 1 R, 2 Q
    std::array<int, 3> from;
    bool unlessList;
};

// What a plot type makes of an item's style once its variables are chosen.
enum class PlotStyleRule { KEEP, LIST_CURVE, LIST_SURFACE, TUBE, SPACE_CURVE, SURFACE };

struct PlotTypeFills {
    std::vector<int> types;
    std::vector<PlotVariableFill> fills;
    PlotStyleRule style;
};

constexpr std::array<int, 3> kFillFromFirst{0, 1, 2};
constexpr std::array<int, 3> kFillFromSecond{1, 2, 0};
constexpr std::array<int, 3> kFillFromThird{2, 1, 0};

const std::vector<PlotTypeFills>& PlotFillTable() {
    static const std::vector<PlotTypeFills> table = {
        {{PT_RECTANGULAR_2D, PT_LOG, PT_LOG_LOG}, {{0, kFillFromFirst, true}}, PlotStyleRule::LIST_CURVE},
        {{PT_RECTANGULAR_3D, PT_CYLINDRICAL, PT_SPHERICAL},
         {{0, kFillFromFirst, true}, {1, kFillFromSecond, true}},
         PlotStyleRule::LIST_SURFACE},
        {{PT_ODE, PT_ODE_NUMERIC, PT_POLAR}, {{0, kFillFromFirst, true}}, PlotStyleRule::KEEP},
        {{PT_GRADIENT_2D, PT_VECTOR_FIELD_2D, PT_IMPLICIT_2D},
         {{0, kFillFromFirst, false}, {1, kFillFromSecond, false}},
         PlotStyleRule::KEEP},
        {{PT_TUBE}, {{0, kFillFromFirst, true}}, PlotStyleRule::TUBE},
        {{PT_SPACE_CURVE}, {{0, kFillFromFirst, true}}, PlotStyleRule::SPACE_CURVE},
        {{PT_GRADIENT_3D, PT_VECTOR_FIELD_3D, PT_IMPLICIT_3D},
         {{0, kFillFromFirst, true}, {1, kFillFromSecond, true}, {2, kFillFromThird, true}},
         PlotStyleRule::KEEP},
        {{PT_PARAMETRIC_SURFACE}, {{0, kFillFromFirst, true}, {1, kFillFromSecond, true}}, PlotStyleRule::SURFACE},
    };
    return table;
}

// Every other type: the first variable from the defaults, list or not.
const PlotTypeFills& PlotFillsOf(int type) {
    static const PlotTypeFills other{{}, {{0, kFillFromFirst, false}}, PlotStyleRule::KEEP};
    for (const PlotTypeFills& row : PlotFillTable())
        for (int listed : row.types)
            if (listed == type)
                return row;
    return other;
}

void ApplyPlotStyleRule(PlotStyleRule rule, bool list, const std::array<std::string, 3>& chosen,
                        PlotObjectStyle& style) {
    switch (rule) {
    case PlotStyleRule::LIST_CURVE:
        if (list && chosen[0].empty() && chosen[1].empty()) {
            style.kind = PO_EXPLICIT_LIST;
            style.parameterCount = 0;
        } else if (list) {
            style.kind = PO_FUNCTION_IMAGE;
        }
        break;
    case PlotStyleRule::LIST_SURFACE:
        if (list && chosen[0].empty() && chosen[1].empty()) {
            style.kind = PO_EXPLICIT_LIST;
            style.parameterCount = 0;
        } else if (list) {
            if (chosen[1].empty())
                style.parameterCount = 1;
            style.kind = PO_FUNCTION_IMAGE;
        }
        break;
    case PlotStyleRule::TUBE:
        style.kind = PO_CURVI_LINEAR;
        style.parameterCount = 1;
        break;
    case PlotStyleRule::SPACE_CURVE:
        style.kind = PO_FUNCTION_IMAGE;
        style.parameterCount = 1;
        break;
    case PlotStyleRule::SURFACE:
        style.kind = PO_FUNCTION_IMAGE;
        style.parameterCount = 2;
        break;
    case PlotStyleRule::KEEP:
        break;
    }
}

// The first, second and third variables from the found names F (k of them in all), given the item's names D and
// which names the record has as defaults: the rules for one, two and three variables.
std::array<std::string, 3> ChoosePlotVariables(int count, size_t k, const std::array<std::string, 3>& f,
                                               const std::array<std::string, 3>& d, bool hasSecond, bool hasThird) {
    const auto isD1 = [&](int i) { return !f[i].empty() && f[i] == d[0]; };
    const auto isG = [&](int i) { return hasSecond && !f[i].empty() && f[i] == d[1]; };
    const auto isH = [&](int i) { return hasThird && !f[i].empty() && f[i] == d[2]; };
    std::string s, r, q;
    if (count == 1) {
        if (k > 0)
            s = f[0];
    } else if (count == 2 && k == 1) {
        (isG(0) ? r : s) = f[0];
    } else if (count == 2 && k == 2) {
        if (isD1(1) || isG(0)) {
            s = f[1];
            r = f[0];
        } else {
            s = f[0];
            r = f[1];
        }
    } else if (count == 3 && k == 1) {
        (isG(0) ? r : isH(0) ? q : s) = f[0];
    } else if (count == 3 && k == 2) {
        if (isD1(0)) {
            s = f[0];
            (isH(1) ? q : r) = f[1];
        } else if (isD1(1)) {
            s = f[1];
            (isH(0) ? q : r) = f[0];
        } else if (isG(0)) {
            r = f[0];
            (isH(1) ? q : s) = f[1];
        } else if (isG(1)) {
            r = f[1];
            (isH(0) ? q : s) = f[0];
        } else if (isH(0)) {
            q = f[0];
            s = f[1];
        } else if (isH(1)) {
            q = f[1];
            s = f[0];
        } else {
            s = f[0];
            r = f[1];
        }
    } else if (count == 3 && k == 3) {
        // The name that is the item's first goes first; the others by the second and third names they match.
        const auto order = [&](int first, int second, int third) {
            return std::array<std::string, 3>{f[first], f[second], f[third]};
        };
        std::array<std::string, 3> chosen;
        if (isD1(2))
            chosen = isG(1) || isH(0) ? order(2, 1, 0) : order(2, 0, 1);
        else if (isD1(1))
            chosen = isG(0) || isH(2) ? order(1, 0, 2) : order(1, 2, 0);
        else if (isD1(0))
            chosen = isG(2) || isH(1) ? order(0, 2, 1) : order(0, 1, 2);
        else if (isG(0))
            chosen = isH(1) ? order(2, 0, 1) : order(1, 0, 2);
        else if (isG(1))
            chosen = isH(0) ? order(2, 1, 0) : order(0, 1, 2);
        else if (isG(2))
            chosen = isH(0) ? order(1, 2, 0) : order(0, 2, 1);
        else if (isH(0))
            chosen = order(1, 2, 0);
        else if (isH(1))
            chosen = order(0, 2, 1);
        else
            chosen = order(0, 1, 2);
        return chosen;
    }
    return {s, r, q};
}

} // namespace

bool CCasEngine::ProcessPlotData(CPlotRecord& record, int n, const CByteBuffer& answer, int count,
                                 const CCharString& prefix, CByteBuffer* expression) {
    const std::string text = FirstBufferText(&answer);
    const size_t open = text.find('{');
    if (text.empty() || open == std::string::npos)
        return false;
    const std::vector<std::string> names = FoundPlotNames(text, open, prefix.GetString());
    if (names.size() > static_cast<size_t>(count)) {
        RefusePlot(record, MSG_PLOT_TOO_MANY_VARIABLES);
        return false;
    }
    std::array<std::string, 3> found;
    for (size_t i = 0; i < names.size() && i < found.size(); ++i)
        found[i] = names[i];
    const bool list = FirstBufferText(expression).rfind('[', 0) == 0;

    std::array<std::string, 3> itemNames;
    for (int v = 1; v <= 3; ++v)
        itemNames[v - 1] = record.GetVarNameOrDefault(n, v).GetString();
    std::array<std::string, 3> chosen = ChoosePlotVariables(
        count, names.size(), found, itemNames, record.GetVarName(2) != nullptr, record.GetVarName(3) != nullptr);
    if (!chosen[0].empty())
        record.SetVarName1(chosen[0].c_str());
    if (!chosen[1].empty())
        record.SetVarName2(chosen[1].c_str());
    if (!chosen[2].empty())
        record.SetVarName3(chosen[2].c_str());

    PlotObjectStyle style = record.GetItemStyle(n);
    std::array<std::string, 3> defaults;
    for (int v = 1; v <= 3; ++v) {
        defaults[v - 1] =
            DefaultPlotVarName(record.GetPlotType(), v, style.kind, m_connection.GetEngineId()).GetString();
        for (const std::string& taken : chosen)
            if (defaults[v - 1] == taken)
                defaults[v - 1].clear();
    }
    const PlotTypeFills& fills = PlotFillsOf(record.GetPlotType());
    for (const PlotVariableFill& fill : fills.fills) {
        if (fill.unlessList && list)
            continue;
        for (int axis : fill.from) {
            if (!chosen[fill.target].empty())
                break;
            chosen[fill.target] = defaults[axis];
        }
    }
    ApplyPlotStyleRule(fills.style, list, chosen, style);
    record.SetItemStyle(n, style);
    for (int v = 1; v <= 3; ++v)
        record.SetItemVarName(n, v, chosen[v - 1].c_str());
    return true;
}
