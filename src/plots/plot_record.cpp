/*
 * Handles a plot record's lifetime, its ties to the engine, its comparison with other records and
 * the filling in of defaults. The state and the handle together say whether the engine holds a
 * plot, and the must-recompute flag says whether it has to be made again. Engine and document
 * changes reach that flag through SetMustRecompute, which also lifts an earlier failure.
 * InitDefaults fills gaps in a fixed order, because later steps use the type, names and ranges set
 * by earlier ones.
 */
#include "plots/plot_record.h"

#include "document/objects/cached_box.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "foundation/cas_session.h"
#include "foundation/keyword_catalog.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "plots/plot_area_insets.h"
#include "plots/plot_defaults.h"
#include "plots/plot_lists.h"

#include <cstring>
#include <strings.h>

namespace {

int ActiveEngine(const CCasSession* session) {
    return session ? session->GetActiveEngine() : CCasSession::ENGINE_NONE;
}

} // namespace

CPlotRecord::CPlotRecord(CTexParagraph* context, CCasSession* session, CSettingsStore* settings,
                         const CResourceModule* resources)
    : m_engineId(ActiveEngine(session)), m_context(context), m_session(session), m_settings(settings),
      m_resources(resources) {}

// State, handle, must-recompute and refused flags are left at their initial values. Were the state
// and handle copied, both records would release the same engine plot.
CPlotRecord::CPlotRecord(const CPlotRecord& other, CTexParagraph* context)
    : CBoxCacheOwner(other), m_tickMode(other.m_tickMode), m_ticksDisabled(other.m_ticksDisabled),
      m_labelOverrides(other.m_labelOverrides), m_lighting(other.m_lighting), m_tickCounts(other.m_tickCounts),
      m_constrained(other.m_constrained), m_phi(other.m_phi), m_theta(other.m_theta), m_optionBits(other.m_optionBits),
      m_plotType(other.m_plotType), m_axisLabels(other.m_axisLabels), m_engineId(other.m_engineId),
      m_engineChanged(other.m_engineChanged), m_view(other.m_view), m_scene(other.m_scene), m_context(context),
      m_session(context && context->GetCasSession() ? context->GetCasSession() : other.m_session),
      m_settings(SettingsOf(context) ? SettingsOf(context) : other.m_settings), m_resources(other.m_resources) {
    for (size_t v = 0; v < m_varNames.size(); ++v) {
        if (other.m_varNames[v])
            m_varNames[v] = std::make_unique<std::string>(*other.m_varNames[v]);
        m_varDisplayNames[v] = ClonePlotList(other.m_varDisplayNames[v].get(), context);
    }
    for (const auto& item : other.m_items)
        AppendItem(std::make_unique<CPlotItem>(*item, context));
}

CPlotRecord::~CPlotRecord() {
    // Goes through the session pointer, so the session must outlive a record that holds an engine
    // plot.
    ReleaseEnginePlot();
}

const CResourceCatalog* CPlotRecord::GetKeywordCatalog() const {
    return KeywordCatalogOf(AppServicesOf(m_session));
}

// Each item takes the first untaken item of the other record that has equal LaTeX, so order does
// not matter but duplicates count: x, x against x, y fails at the second x. An item without an
// expression takes whichever is free.
int CPlotRecord::Match(const CPlotRecord& other, int partial, CTexParagraph* /*context*/) const {
    if (m_plotType != other.m_plotType)
        return 0;
    std::vector<bool> taken(other.m_items.size(), false);
    for (const auto& item : m_items) {
        bool found = false;
        for (size_t j = 0; j < other.m_items.size() && !found; ++j) {
            if (taken[j])
                continue;
            CObjectList* pattern = item->expression.get();
            CObjectList* target = other.m_items[j]->expression.get();
            // Equal LaTeX is equal mathematics; the tree walker's whole-object search does not see into scripts,
            // fractions or functions.
            found = !pattern || (target && PlotListLatex(GetKeywordCatalog(), *pattern) ==
                                               PlotListLatex(GetKeywordCatalog(), *target));
            taken[j] = found;
        }
        if (!found)
            return 0;
    }
    // Without `partial` nothing may be left over: x against x, y gives 2 when partial and 0
    // otherwise.
    if (!partial) {
        for (bool t : taken) {
            if (!t)
                return 0;
        }
    }
    return 2;
}

int CPlotRecord::QueryEnginePlot() {
    return m_session ? m_session->PlotViewItem(m_engineHandle) : 0;
}

bool CPlotRecord::IsLogViewAxis(int axis) const {
    // Axes 0-2 are variable ranges and answer false; 3, 4 and 5 become the plot axes 0, 1 and 2.
    return axis >= AXIS_VIEW_X && IsPlotAxisLogarithmic(m_plotType, axis - AXIS_VIEW_X);
}

// Here v is a 0-based index that is not checked, while GetVarName counts from 1: the name set with
// 0 is read with 1.
void CPlotRecord::SetVarName(int v, const char* name) {
    if (name && *name)
        m_varNames[v] = std::make_unique<std::string>(name);
    else
        m_varNames[v].reset();
}

const char* CPlotRecord::GetVarName(int v) const {
    return v >= 1 && v <= 3 && m_varNames[v - 1] ? m_varNames[v - 1]->c_str() : nullptr;
}

void CPlotRecord::SetAxisLabelText(int axis, const char* text) {
    m_axisLabels[axis] = CCharString(text ? text : "");
}

void CPlotRecord::SetVarDisplayName(int v, const char* text, uint16_t length) {
    // Empty text still stores a list, so InitDefaults then finds a display name and does not put
    // the default in its place.
    m_varDisplayNames[v] = ReadPlotList(text, length, m_context, nullptr, ReadingApp());
}

CObjectList* CPlotRecord::GetVarDisplayName(int v) const {
    return v >= 1 && v <= 3 ? m_varDisplayNames[v - 1].get() : nullptr;
}

std::array<int32_t, 4> CPlotRecord::GetPlotAreaInsets(int engine) const {
    // Engines other than the two listed, and a record without an engine, keep no margin.
    switch (engine == PLOT_ENGINE_NONE ? m_engineId : engine) {
    case PLOT_ENGINE_MAPLE:
        return kMaplePlotAreaInsets;
    case PLOT_ENGINE_MUPAD:
        return kMupadPlotAreaInsets;
    default:
        return {0, 0, 0, 0};
    }
}

void CPlotRecord::SetMustRecompute(uint8_t flag) {
    m_mustRecompute = flag != 0;
    // Only a failure is reset. A plot the engine still holds keeps its state and handle, so that
    // it can still be released; a flag of 0 touches neither the state nor the refusal.
    if (flag && m_state == STATE_UNPLOTTABLE)
        m_state = STATE_NONE;
    if (flag)
        m_refused = false;
}

void CPlotRecord::ClearRecomputeUnlessFailed() {
    // Both a held plot and a failure are results and clear the flag; STATE_NONE means there is no
    // result yet, so the flag stays.
    if (m_state == STATE_UNPLOTTABLE || m_state == STATE_ENGINE_PLOT)
        m_mustRecompute = false;
}

bool CPlotRecord::CheckEngineChanged() {
    const int engine = ActiveEngine(m_session);
    // Having no active engine does not count as a change. The record's engine id is not updated
    // here, so later calls mark the record again until it is set.
    if (engine != CCasSession::ENGINE_NONE && engine != m_engineId) {
        m_engineChanged = true;
        SetMustRecompute(1);
    }
    return m_mustRecompute;
}

void CPlotRecord::ReleaseEnginePlot() {
    if (m_state != STATE_ENGINE_PLOT || m_engineHandle == -1)
        return;
    if (m_session)
        m_session->ReleasePlot(*this);
    // Cleared only after ReleasePlot, which receives the whole record and so may read the handle;
    // a second call then returns early.
    m_engineHandle = -1;
}

void CPlotRecord::SetLastEngineByName(const char* name) {
    // Reset first, so a null or unknown name leaves no engine rather than the previous one.
    m_engineId = PLOT_ENGINE_NONE;
    const struct {
        unsigned string;
        int engine;
    } names[] = {{STRING_ENGINE_MAPLE, PLOT_ENGINE_MAPLE},
                 {STRING_ENGINE_MATHEMATICA, PLOT_ENGINE_MATHEMATICA},
                 {STRING_ENGINE_MUPAD, PLOT_ENGINE_MUPAD}};
    for (const auto& n : names) {
        CCharString text;
        if (name && LoadResString(m_resources, text, n.string) && strcasecmp(text.GetString(), name) == 0)
            m_engineId = n.engine;
    }
}

void CPlotRecord::SetCachedWidth(LayoutKey key, int32_t width) {
    if (CCachedBox* box = GetOrCreateBox(key))
        box->GetBox()->width = width;
}

void CPlotRecord::SetCachedHeight(LayoutKey key, int32_t height) {
    if (CCachedBox* box = GetOrCreateBox(key))
        box->GetBox()->height = height;
}

int CPlotRecord::QueryEnginePoint(int x, int y, int width, int height, CCharString* out, int flag) {
    return m_session ? m_session->PlotPointQuery(*this, x, y, width, height, out, flag) : -1;
}

uint8_t CPlotRecord::OnDocumentNotify(CDocumentHost* document, int code, int& flags, CTexParagraph* context) {
    if (code != NOTIFY_DEPENDENTS && code != NOTIFY_ENGINE_CHANGED)
        return 0;
    uint8_t result = 0;
    if (code == NOTIFY_ENGINE_CHANGED) {
        // The handle belongs to the engine that was active before. With -1, ReleaseEnginePlot will
        // not pass it on to the new one.
        m_engineHandle = -1;
        result = ActiveEngine(m_session) != m_engineId ? 1 : 0;
    }
    // The loop does not stop at the first dependent expression, because `flags` must gather the
    // answers of all items.
    for (const auto& item : m_items) {
        if (!item->expression)
            continue;
        const int answer = item->expression->CollectDependents(code, context);
        flags |= answer;
        if (answer)
            result = 1;
    }
    // A plot whose expressions claim nothing may still depend on what changed: the user's choice decides.
    if (!result && code == NOTIFY_DEPENDENTS)
        result = GetPlotGeneralDefault(document, m_settings, PLOT_GENERAL_RECOMPUTE) ? 1 : 0;
    // Sets the flag but never clears it, so a recomputation already due survives a notification
    // that does not concern this plot.
    if (result)
        SetMustRecompute(1);
    return result;
}

void CPlotRecord::InitDefaults(CDocumentHost* document, int type) {
    // Stored first, since IsPlotType2D and GetDimensionCount below read it.
    m_plotType = type;
    const bool plane = IsPlotType2D();
    const int axesId = plane ? PA_AXES_STYLE_2D : PA_AXES_STYLE_3D;
    // A style already in the view, for example one read with the document, is kept.
    if (!m_view.contains(axesId)) {
        int choice = 0;
        CCharString text;
        if (plane)
            GetPlot2DDefault(document, m_settings, m_resources, PLOT_2D_AXES_STYLE, choice, text);
        else
            GetPlot3DDefault(document, m_settings, m_resources, PLOT_3D_AXES_STYLE, choice, text);
        m_view[axesId].SetChoice(axesId, choice);
    }
    const PlotObjectStyle style = GetPlotTypeStyle(type);
    // Bounded by 3 as well, the size of the name arrays. A type with two parameters gets names 1
    // and 2, stored at indexes 0 and 1.
    for (int v = 1; v <= 3 && v <= style.parameterCount; ++v) {
        if (!GetVarName(v))
            SetVarName(v - 1, DefaultPlotVarName(type, v, style.kind, m_engineId).GetString());
        if (!GetVarDisplayName(v)) {
            const CCharString display = DefaultPlotVarDisplayName(type, v, style.kind, m_engineId);
            SetVarDisplayName(v - 1, display.GetString(), static_cast<uint16_t>(display.GetLength()));
        }
    }
    // Must come before the loop below, which fills empty views from the variable ranges.
    FillRangeDefaults(document, m_settings, m_scene, style, type);
    for (int k = 0; k < GetDimensionCount(); ++k) {
        const CDecimalRange* view = FindRange(AXIS_VIEW_X + k, 0);
        const CDecimalRange* variable = FindRange(k, 0);
        // View k starts from variable range k only when it is missing or empty, so a view already
        // set stays. The false marks the bounds as plain values, not logarithms.
        if ((!view || IsEmptyRange(*view)) && variable && !IsEmptyRange(*variable))
            SetRange(AXIS_VIEW_X + k, 0, CDecimalRange(*variable), false);
        // Runs for kept views as well as new ones, as the cached width may be missing for either.
        UpdateViewWidth(AXIS_VIEW_X + k);
    }
}

CAppServices* CPlotRecord::ReadingApp() const {
    CAppServices* app = AppServicesOf(m_context);
    return app ? app : AppServicesOf(m_session);
}
