#pragma once

#include "document/objects/box_cache_owner.h"
#include "foundation/char_string.h"
#include "foundation/decimal_range.h"
#include "plots/plot_attribute_map.h"
#include "plots/plot_item.h"
#include "plots/plot_item_properties.h"
#include "plots/plot_object_kinds.h"
#include "plots/plot_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CAppServices;
class CCasSession;
class CCustomColors;
class CDocumentHost;
class CObjectList;
class CPlotCoordSystem;
class CResourceCatalog;
class CResourceModule;
class CSettingsStore;
class CStyleTable;
class CTexParagraph;

// Everything that defines one plot of a document: its type, its items, the plot's view and scene attributes, the
// names of its variables, and the bookkeeping that ties it to the engine that draws it. The plot frame owns it; the
// block, the dialogs and both engines' command writers reach it only through these operations.
class CPlotRecord : public CBoxCacheOwner {
public:
    // The engine-facing state: no plot, the engine holds one (the handle names it), nothing can be plotted.
    enum : int16_t { STATE_NONE = 0, STATE_ENGINE_PLOT = 1234, STATE_UNPLOTTABLE = 4321 };
    // Option bits: bits 0-2 the scene's range-set flags, bits 3-5 the view-set flags of x, y, z.
    enum : int { RANGE_SET_BITS = 7, VIEW_SET_X = 8, VIEW_SET_Y = 16, VIEW_SET_Z = 32, VIEW_SET_BITS = 56 };
    // Range axes: variables 1-3, then the views of x, y, z.
    enum : int { AXIS_VIEW_X = 3 };
    // Document notifications the record answers.
    enum : int { NOTIFY_DEPENDENTS = 7, NOTIFY_ENGINE_CHANGED = 8 };

    // An empty record of type 0 for the engine that is active now in the session, whose engine makes and answers for
    // the plot (null: none does); the plot defaults it takes what it lacks from are read from the settings store, and
    // the names of its choices from the resource library's tables.
    CPlotRecord(CTexParagraph* context, CCasSession* session, CSettingsStore* settings,
                const CResourceModule* resources);
    // A deep copy, in the session and with the settings of its context's document (the other's where the context
    // has none) and the other's resource library, that holds no engine plot and must be computed again.
    CPlotRecord(const CPlotRecord& other, CTexParagraph* context);
    CPlotRecord& operator=(const CPlotRecord&) = delete;
    // Releases the engine's plot when the record holds one.
    ~CPlotRecord() override;

    // 2 when the other record has the same type and each item here matches a distinct item there (and, unless
    // `partial`, every item there is matched); 0 otherwise.
    virtual int Match(const CPlotRecord& other, int partial, CTexParagraph* context) const;
    // The engine's view item of the plot; 0 without an engine.
    virtual int QueryEnginePlot();

    // Fills what a new or just-read record lacks from the user's and the document's plot defaults.
    void InitDefaults(CDocumentHost* document, int type);

    int GetPlotType() const { return m_plotType; }
    void SetPlotType(int type) { m_plotType = type; }
    bool IsPlotType2D() const { return ::IsPlotType2D(m_plotType); }
    bool IsPlotTypeCartesian() const { return ::IsPlotTypeCartesian(m_plotType); }
    int GetPlotAxesMask() const { return PlotTypeAxesMask(m_plotType); }
    int GetDimensionCount() const { return PlotTypeDimensions(m_plotType); }
    // Whether range axis 3-5 is a logarithmic view axis of this plot.
    bool IsLogViewAxis(int axis) const;

    // Default variable names in engine syntax; null or "" stores none.
    void SetVarName1(const char* name) { SetVarName(0, name); }
    void SetVarName2(const char* name) { SetVarName(1, name); }
    void SetVarName3(const char* name) { SetVarName(2, name); }
    // Variable v (1-3); null for none.
    const char* GetVarName(int v) const;
    void SetAxisLabelTextX(const char* text) { SetAxisLabelText(0, text); }
    void SetAxisLabelTextY(const char* text) { SetAxisLabelText(1, text); }
    void SetAxisLabelTextZ(const char* text) { SetAxisLabelText(2, text); }
    const CCharString& GetAxisLabelText(int axis) const { return m_axisLabels[axis]; }
    // The display names of the variables, read from LaTeX.
    void SetVarDisplayName1(const char* text, uint16_t length) { SetVarDisplayName(0, text, length); }
    void SetVarDisplayName2(const char* text, uint16_t length) { SetVarDisplayName(1, text, length); }
    void SetVarDisplayName3(const char* text, uint16_t length) { SetVarDisplayName(2, text, length); }
    // Variable v (1-3); null for none.
    CObjectList* GetVarDisplayName(int v) const;

    // The four 16.16 fractions of the frame that the engine keeps for its axes (left, larger y, right, smaller y);
    // engine 0 means the record's own.
    std::array<int32_t, 4> GetPlotAreaInsets(int engine) const;

    int16_t GetState() const { return m_state; }
    // The engines' new-plot operations and the Maple command writer set the state and the handle.
    void SetState(int16_t state) { m_state = state; }
    int16_t GetEngineHandle() const { return m_engineHandle; }
    void SetEngineHandle(int16_t handle) { m_engineHandle = handle; }
    int GetEngineId() const { return m_engineId; }
    void SetEngineId(int engine) { m_engineId = engine; }
    bool GetEngineChanged() const { return m_engineChanged; }
    void SetEngineChanged(bool changed) { m_engineChanged = changed; }
    bool GetMustRecompute() const { return m_mustRecompute; }
    // Whether the engine, asked for the plot, turned it down and told the user why: a new plot so refused is not
    // inserted. Setting the must-recompute flag clears it with the failure.
    bool IsRefused() const { return m_refused; }
    void SetRefused() { m_refused = true; }
    // Setting the flag lets a record that could not be plotted try again.
    void SetMustRecompute(uint8_t flag);
    void ClearRecomputeUnlessFailed();
    // Marks the record for recomputation when the session's engine is another one; answers the flag.
    bool CheckEngineChanged();
    void ReleaseEnginePlot();
    // The engine id of a name (string resources 4229-4231, without regard to case); 0 for any other.
    void SetLastEngineByName(const char* name);
    void SetCachedWidth(LayoutKey key, int32_t width);
    void SetCachedHeight(LayoutKey key, int32_t height);
    // The active engine's answer for a point of the plot; -1 without an engine.
    int QueryEnginePoint(int x, int y, int width, int height, CCharString* out, int flag);
    // A change of the document reaches the plot: code 8 the session's engine changed, code 7 what the expressions
    // depend on changed. 1 when the plot must be computed again (the flag is then set); the expressions' answers are
    // ORed into `flags`.
    uint8_t OnDocumentNotify(CDocumentHost* document, int code, int& flags, CTexParagraph* context);

    // The scene's settings the block stores beside the attribute maps: the tick mode (1: the tick counts apply),
    // whether ticks are off, the bits of the axes whose labels the user typed, the lighting scheme, the tick counts of
    // x, y, z, whether the scaling is constrained, the view angles in degrees, and the option bits above.
    uint16_t GetTickMode() const { return m_tickMode; }
    void SetTickMode(uint16_t mode) { m_tickMode = mode; }
    uint8_t GetTicksDisabled() const { return m_ticksDisabled; }
    void SetTicksDisabled(uint8_t disabled) { m_ticksDisabled = disabled; }
    int32_t GetLabelOverrides() const { return m_labelOverrides; }
    void SetLabelOverrides(int32_t bits) { m_labelOverrides = bits; }
    uint16_t GetLighting() const { return m_lighting; }
    void SetLighting(uint16_t lighting) { m_lighting = lighting; }
    const std::array<uint16_t, 3>& GetTickCounts() const { return m_tickCounts; }
    void SetTickCount(size_t axis, uint16_t count) { m_tickCounts[axis] = count; }
    uint8_t GetConstrained() const { return m_constrained; }
    void SetConstrained(uint8_t constrained) { m_constrained = constrained; }
    int32_t GetPhi() const { return m_phi; }
    void SetPhi(int32_t phi) { m_phi = phi; }
    int32_t GetTheta() const { return m_theta; }
    void SetTheta(int32_t theta) { m_theta = theta; }
    int32_t GetOptionBits() const { return m_optionBits; }
    void SetOptionBits(int32_t bits) { m_optionBits = bits; }

    // Items (n 1-based; 0 is the scene where an operation takes an index).
    uint16_t GetItemCount() const { return static_cast<uint16_t>(m_items.size()); }
    CPlotItem* FindItem(int n) const;
    // An item without expression is destroyed.
    void AppendItem(std::unique_ptr<CPlotItem> item);
    // Index 0 removes the first item.
    void RemoveItem(int n);
    void AddItemFromLatex(CDocumentHost* document, const char* text, uint16_t length, CStyleTable* styleTable);
    void AddItemFromObject(CDocumentHost* document, const CObjectList* object);
    void AddItemWithExpression(CDocumentHost* document, std::unique_ptr<CObjectList> expression);
    std::unique_ptr<CObjectList> GetItemExpressionCopy(int n, CTexParagraph* context) const;
    void SetItemExpression(int n, std::unique_ptr<CObjectList> list);
    std::unique_ptr<CObjectList> GetItemRadiusCopy(int n, CTexParagraph* context) const;
    void SetItemRadius(int n, std::unique_ptr<CObjectList> list);
    void SetItemRadiusFromLatex(int n, const char* text, uint16_t length, CStyleTable* styleTable);
    void ResetItemRadius(int n);
    void SetItemVarName(int n, int variable, const char* name);
    CCharString GetItemVarName(int n, int variable) const;
    // The item's name, else the record's default, trimmed.
    CCharString GetVarNameOrDefault(int n, int variable) const;
    void SetItemVarDisplayName(int n, int variable, const char* text);
    std::unique_ptr<CObjectList> GetItemVarDisplayNameCopy(int n, int variable) const;
    // The display list's LaTeX without '$' and '\', trimmed.
    CCharString GetItemVarDisplayText(int n, int variable) const;
    void ExchangeItemVariables(int n, int i, int j);
    PlotObjectStyle GetItemStyle(int n) const;
    // Drops the attributes the new style makes irrelevant and fits range and grid arrays to its parameter count.
    void SetItemStyle(int n, const PlotObjectStyle& style);
    int GetItemColorAttribute(int n) const { return ItemColorAttribute(GetItemStyle(n)); }
    int GetItemStyleAttribute(int n) const { return ItemStyleAttribute(GetItemStyle(n)); }
    int GetRangeSetBits(int n) const;
    int SetRangeSetBits(int n, int bits, int mask);
    // The item pages' OK: expression, style (dropping what it makes irrelevant), then the values they edit into the
    // item's own map; nothing for a missing item.
    void SetItemProperties(PlotItemProperties properties);

    // Attribute lookup: item n's own map, the scene's for 0; FindValueRef falls to the scene for a missing item.
    const CPlotValue* FindValue(int n, int id) const;
    const CPlotValue* FindValueRef(int n, int id) const;
    const CPlotValue* FindViewValue(int id) const;
    // Item n's own value, else the scene's.
    const CPlotValue* FindEffectiveValue(int n, int id) const;
    int GetViewChoice(int id) const;
    // The view's axes style of a plane plot, else of a spatial one.
    int GetAxesStyleChoice(bool plane) const;
    int GetChoiceValue(int n, int id) const;
    const CPlotAttributeMap& GetViewAttributes() const { return m_view; }
    const CPlotAttributeMap& GetSceneAttributes() const { return m_scene; }
    // The map an operation on item n sets: the item's when it exists, else the scene's.
    CPlotAttributeMap& TargetMap(int n);
    CPlotAttributeMap& ViewMap() { return m_view; }

    void SetSurfaceStyle(int n, int choice);
    void SetSurfaceStyleByName(int n, const char* name);
    void SetSurfaceMesh(int n, int choice);
    void SetSurfaceMeshByName(int n, const char* name);
    void SetLineStyle(int n, int choice);
    void SetLineStyleByName(int n, const char* name);
    void SetCurveStyle(int n, int choice);
    void SetCurveStyleByName(int n, const char* name);
    void SetPointStyle(int n, int choice);
    void SetPointStyleByName(int n, const char* name);
    void SetLineWidth(int n, int width);
    void SetNumApproxIntBoxes(int n, int count);
    void SetApproxIntBoxType(int n, int choice);
    // The choice of the attribute's choice list the text names (-1 for none).
    void SetApproxIntBoxTypeText(int n, const char* text);
    void SetCoordinateSystemText(int n, const CCharString& text);
    // Only for the scene (0) or an existing item.
    void SetCurveColorText(int n, const CCharString& text);
    void SetSurfaceColorText(int n, const CCharString& text);
    // The grid of a plane plot in gridSize2d, else in gridSize3d.
    void SetGridSizes(int n, std::span<const int32_t> sizes);
    // Element k (below the dimension count) of the grid already in item n's own map (the scene's for 0), else of a
    // new grid that is 0 elsewhere.
    void SetGridSizeComponent(int n, int k, int32_t size);
    void SetPtsPerImageCurve(int n, std::span<const int32_t> counts);
    void SetPtsPerImageCurveComponent(int n, int k, int32_t count);
    // The view's axes style by its name, or its alternative name; only for a plot of the matching dimensions.
    void SetAxesStyle2DByName(const char* name);
    void SetAxesStyle3DByName(const char* name);
    // The new discontinuity bits into an existing value; answers its old value, 0 when a new one was made.
    int SetDiscontBehavior(int n, int value);
    // A plot style word of the engine's table: surface style, mesh and curve style as the item draws.
    void SetPlotStyleByName(int n, const char* name);
    int GetLineStyle(int n) const;
    int GetLineWidth(int n) const;
    int GetPointStyle(int n) const;
    int GetDiscontBehavior(int n) const;
    bool HasDiscontinuities(int n) const;
    int GetCoordinateSystemIndex(int n) const;
    // Item n's effective coordinate system (the scene's for 0); null for none.
    const CPlotCoordSystem* GetCoordinateSystem(int n) const;
    // Item n's own line style, 1 when it has none.
    int GetItemOwnLineStyle(int n) const;
    bool IsPointPlot(int n) const;
    // Item n's (the scene's for 0) own values.
    int GetNumApproxIntBoxes(int n) const;
    int GetApproxIntBoxType(int n) const;
    // The effective integers; empty when there are none.
    std::span<const int32_t> GetGridSizes(int n) const;
    std::span<const int32_t> GetPtsPerImageCurve(int n) const;
    int GetPlotStyleCode(int n) const;

    // The item's own value of the id, never the scene's; null for none.
    static const CPlotValue* FindItemOwnValue(const CPlotItem* item, int id);
    // The effective colour of item n's colour attribute (curveColor or surfaceColor): its RGBs while `out` has room
    // (answers how many it has), its first RGB, the components of its first RGBs.
    int GetItemColorRGBs(int n, std::span<uint32_t> out) const;
    bool GetItemFirstColorRGB(int n, uint32_t& rgb) const;
    int GetItemColorComponents(int n, std::span<double> red, std::span<double> green, std::span<double> blue) const;
    // The choice that names the effective colour and the name table that names it; 0 when none does.
    int GetItemColorChoice(int n, unsigned& nameTable) const;
    // The named colours that colour texts name, those of the record's settings; null without settings.
    CCustomColors* GetNamedColors() const;
    // A surface colour preset with its RGBs into item n's own colour value (the scene's for 0); nothing for a
    // missing item.
    void SetItemColorPreset(int n, int preset, std::span<const uint32_t> rgbs);
    // A surface colour preset by its shading name, or by its preset name; nothing for a name that is neither.
    void SetPlotShadingByName(int n, const char* name);
    // Items whose own surface colour is a preset take the RGBs of the 3D default colour, keeping their preset.
    void ApplyDefaultSurfaceColors(CDocumentHost* document);

    // Names of effective values as the block and the pages write them; empty when there is no value. A choice is
    // named by its setting's name table, a value of another kind by its own text.
    CCharString GetCurveStyleName(int n) const;
    CCharString GetLineStyleName(int n) const;
    // A width without a name is written as its number.
    CCharString GetLineWidthName(int n) const;
    // `alternative`: the engine's symbol name.
    CCharString GetPointStyleName(int n, bool alternative) const;
    CCharString GetAxesStyle2DName(bool alternative) const;
    CCharString GetAxesStyle3DName(bool alternative) const;
    CCharString GetSurfaceStyleName(int n) const;
    CCharString GetSurfaceMeshName(int n) const;
    // A curve or surface colour value: a surface preset's name (from the library's tables), a curve colour's name, or
    // the colour text.
    static CCharString GetColorName(const CResourceModule* resources, const CPlotValue& value);
    // The resource library whose tables name the choices.
    const CResourceModule* GetResources() const { return m_resources; }
    // The keyword catalogue of the session's application, which names the control words of the lists' LaTeX; null
    // without one.
    const CResourceCatalog* GetKeywordCatalog() const;
    // The item's surface colour (else curve colour) as a preset name, the engine's shading name with `alternative`;
    // the value's text when no preset names it.
    CCharString GetItemColorName(int n, bool alternative) const;
    // The engine's shading name of a preset, or the engine's name of a curve colour.
    CCharString GetPlotShadingName(int n) const;
    // The engine's plot style word of the item's surface or curve style.
    CCharString GetPlotStyleName(int n) const;

    // Ranges: axes 0-2 the variable ranges of item n (the scene for 0), axes 3-5 the view ranges of x, y, z. A
    // logarithmic view axis holds base-10 logarithms; `inLog` says whether the caller's range is in that form.
    const CDecimalRange* FindRange(int axis, int n) const;
    // The variable ranges of the plot's dimensions that the first item holds itself, else the scene's; null for none.
    const CPlotValue* FindOwnRangeValue() const;
    bool GetRange(int axis, int n, CDecimalRange& out, bool inLog) const;
    bool SetRange(int axis, int n, const CDecimalRange& range, bool inLog);
    bool SetRangeFromTexts(int axis, int n, const char* low, const char* high, bool inLog);
    // The two bounds as "low..high" (format 1) or "low, high"; empty when either is missing.
    CCharString GetRangeText(int axis, int n, int format, bool inLog) const;
    // One bound written with at most `digits` digits; empty when it or the range is missing.
    CCharString GetRangeLowText(int axis, int n, int digits, bool inLog) const;
    CCharString GetRangeHighText(int axis, int n, int digits, bool inLog) const;
    // One bound of the range (a null text empties it); without a range, a range whose bounds are both the text.
    void SetRangeLowText(int axis, int n, const char* text, bool inLog) {
        SetRangeBoundText(axis, n, text, inLog, false);
    }
    void SetRangeHighText(int axis, int n, const char* text, bool inLog) {
        SetRangeBoundText(axis, n, text, inLog, true);
    }
    // The views of the axes the user did not set take the engine's visible ranges; false when the record holds no
    // engine plot or the engine does not answer.
    bool SyncViewFromEngine();
    // Variable ranges and views made to agree: a view the user set wins over a variable range (always when
    // `viewsWin`, else where the range was not set explicitly); otherwise a set variable range widens the view.
    void SyncRanges(bool viewsWin);
    // For every logarithmic view axis still empty, the view from the variable range; then each view's cached width.
    int SyncLogViews();

    // What the engines' command writers hand on. The ids of the scene's attributes, and of an item's of the style.
    void SceneAttributeIds(std::vector<int>& ids) const;
    void ItemAttributeIds(const PlotObjectStyle& style, std::vector<int>& ids) const;
    void ItemAttributeIdsOf(int n, std::vector<int>& ids) const { ItemAttributeIds(GetItemStyle(n), ids); }
    // The value the scene hands on for the id, made from the view, the scene and the record's own fields; false for
    // nothing.
    bool ResolveSceneAttribute(int id, CPlotValue& out) const;
    // Item n's effective value, else the scene's resolved one; false for a missing item or an id its style does not
    // use.
    bool ResolveItemAttribute(int n, int id, CPlotValue& out) const;
    // Stores every id that resolves into the map; whether any did.
    bool CollectSceneAttributes(const std::vector<int>& ids, CPlotAttributeMap& map) const;
    // The same for item n, removing from the map the ids its style does not use.
    bool CollectItemAttributes(int n, const std::vector<int>& ids, CPlotAttributeMap& map) const;
    void RemoveIrrelevantAttributes(int n, CPlotAttributeMap& map) const;

private:
    // The application whose keyword catalogue and picture maker read the plot's mathematics: the context
    // paragraph's, else the session's.
    CAppServices* ReadingApp() const;
    void SetVarName(int v, const char* name);
    void SetAxisLabelText(int axis, const char* text);
    void SetVarDisplayName(int v, const char* text, uint16_t length);
    void SetChoice(int n, int id, int choice);
    void SetChoiceByName(int n, int id, unsigned table, const char* name);
    void SetColorText(int n, int id, const CCharString& text);
    void SetIntegers(int n, int id, std::span<const int32_t> values);
    void SetIntegerComponent(int n, int id, int k, int32_t value);
    void SetAxesStyleByName(int id, unsigned table, const char* name);
    CCharString GetAxesStyleName(int id, unsigned table, bool alternative) const;
    // Item n's effective colour value: its surface colour, else its curve colour.
    const CPlotValue* FindItemColorValue(int n) const;
    // Item n's own map (the scene's for 0); null for a missing item.
    CPlotAttributeMap* OwnMap(int n);
    // The item of index n, counting 0 as the first (the walks over the list itself).
    CPlotItem* ItemAtOrFirst(int n) const;
    // A new item of the record's type with its defaults and the expression; appended.
    void AddItem(CDocumentHost* document, std::unique_ptr<CObjectList> expression);
    // The range value's map for the axis and item; null for a missing item.
    CPlotAttributeMap* RangeMap(int axis, int n);
    const CPlotAttributeMap* RangeMap(int axis, int n) const;
    int RangeAttribute(int axis) const;
    void SetRangeBoundText(int axis, int n, const char* text, bool inLog, bool high);
    CCharString GetRangeBoundText(int axis, int n, int digits, bool inLog, bool high) const;
    // Brings the cached width of the view range of the axis up to date (3 digits); nothing for an empty range.
    void UpdateViewWidth(int axis);

    uint16_t m_tickMode = 0;
    uint8_t m_ticksDisabled = 0;
    int32_t m_labelOverrides = 0;
    uint16_t m_lighting = 0;
    std::array<uint16_t, 3> m_tickCounts{};
    uint8_t m_constrained = 0;
    int32_t m_phi = 45;
    int32_t m_theta = 45;
    int32_t m_optionBits = 0;
    int32_t m_plotType = PT_NONE;
    std::array<std::unique_ptr<std::string>, 3> m_varNames;
    std::array<CCharString, 3> m_axisLabels;
    int16_t m_state = STATE_NONE;
    int16_t m_engineHandle = -1;
    int32_t m_engineId = 0;
    bool m_engineChanged = false;
    CPlotAttributeMap m_view;
    CPlotAttributeMap m_scene;
    bool m_mustRecompute = true;
    bool m_refused = false;
    CTexParagraph* m_context;
    CCasSession* m_session;
    CSettingsStore* m_settings;
    const CResourceModule* m_resources;
    std::vector<std::unique_ptr<CPlotItem>> m_items;
    std::array<std::unique_ptr<CObjectList>, 3> m_varDisplayNames;
};
