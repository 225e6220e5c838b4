/*
 * Keeps the plot's list of items: adding and removing them, and reading or changing their
 * expressions, radii, variable names, styles and range bits. Item numbers start at 1. Number 0 has
 * no single meaning: it stands for the first item in the expression, radius and removal calls, for
 * the plot itself in the style and range bit getters, and for no item where FindItem is used
 * alone. Mathematical content is held as object lists owned by the item, and the getters hand out
 * copies that the caller owns.
 */
#include "document/objects/object_list.h"
#include "plots/plot_defaults.h"
#include "plots/plot_lists.h"
#include "plots/plot_record.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Returned by GetItemStyle for a number that matches no item, so callers always get a usable style
// value.
constexpr PlotObjectStyle kMissingItemStyle{PO_FUNCTION_GRAPH, 2, 1, 1, 0, 0};

bool IsVariable(int variable) {
    return variable >= 1 && variable <= 3;
}

// The text without blanks at either end.
CCharString WithoutEndBlanks(CCharString text) {
    text.TrimRight();
    text.TrimLeft();
    return text;
}

// Makes the array `count` long, new elements copies of the last one (defaults when there is none).
template <typename T>
void FitArray(CPlotValue& value, int kind, std::span<const T> elements, int count) {
    // With count 3, five elements are cut to three, while two elements gain a copy of the second
    // at index 2.
    if (static_cast<int>(elements.size()) > count) {
        value.Truncate(count);
        return;
    }
    // Copied out before the loop, because SetElement writes to the same value the elements were
    // taken from.
    const T last = elements.empty() ? T() : elements.back();
    for (int k = static_cast<int>(elements.size()); k < count; ++k)
        value.SetElement(kind, k, last);
}

} // namespace

// Item 1 is m_items[0]. The list keeps ownership, so the pointer must not be used after the item
// is removed.
CPlotItem* CPlotRecord::FindItem(int n) const {
    return n >= 1 && n <= static_cast<int>(m_items.size()) ? m_items[n - 1].get() : nullptr;
}

CPlotItem* CPlotRecord::ItemAtOrFirst(int n) const {
    return FindItem(n == 0 ? 1 : n);
}

// An item without an expression is not stored and is destroyed when the call ends.
void CPlotRecord::AppendItem(std::unique_ptr<CPlotItem> item) {
    if (item && item->expression)
        m_items.push_back(std::move(item));
}

// Items after the removed one move down by one, so after removing item 1 the former item 3 is item
// 2. The range test is needed because erasing outside the vector is undefined.
void CPlotRecord::RemoveItem(int n) {
    const int index = n == 0 ? 1 : n;
    if (index >= 1 && index <= static_cast<int>(m_items.size()))
        m_items.erase(m_items.begin() + (index - 1));
}

// The style comes from the plot type first, since the defaults are filled in for that style.
// AppendItem comes last and decides whether the finished item is kept, so a null expression adds
// nothing.
void CPlotRecord::AddItem(CDocumentHost* document, std::unique_ptr<CObjectList> expression) {
    auto item = std::make_unique<CPlotItem>(GetPlotTypeStyle(m_plotType));
    FillItemDefaults(document, m_settings, m_resources, m_plotType, item->style, item->attributes, m_engineId);
    item->expression = std::move(expression);
    if (m_plotType == PT_TUBE)
        item->radius = ReadPlotList("$0$", 3, m_context, nullptr, ReadingApp());
    AppendItem(std::move(item));
}

void CPlotRecord::AddItemFromLatex(CDocumentHost* document, const char* text, uint16_t length,
                                   CStyleTable* styleTable) {
    AddItem(document, ReadPlotList(text, length, m_context, styleTable, ReadingApp()));
}

// Without an object, the expression is read from empty text instead of being cloned.
void CPlotRecord::AddItemFromObject(CDocumentHost* document, const CObjectList* object) {
    AddItem(document,
            object ? ClonePlotList(object, m_context) : ReadPlotList(nullptr, 0, m_context, nullptr, ReadingApp()));
}

void CPlotRecord::AddItemWithExpression(CDocumentHost* document, std::unique_ptr<CObjectList> expression) {
    AddItem(document, std::move(expression));
}

// A null context means the copy is made for the plot's own context.
std::unique_ptr<CObjectList> CPlotRecord::GetItemExpressionCopy(int n, CTexParagraph* context) const {
    const CPlotItem* item = ItemAtOrFirst(n);
    return item ? ClonePlotList(item->expression.get(), context ? context : m_context) : nullptr;
}

// Stores a clone made for m_context, not the list passed in, which is freed once the call is over.
void CPlotRecord::SetItemExpression(int n, std::unique_ptr<CObjectList> list) {
    if (CPlotItem* item = ItemAtOrFirst(n))
        item->expression = ClonePlotList(list.get(), m_context);
}

std::unique_ptr<CObjectList> CPlotRecord::GetItemRadiusCopy(int n, CTexParagraph* context) const {
    const CPlotItem* item = ItemAtOrFirst(n);
    return item ? ClonePlotList(item->radius.get(), context ? context : m_context) : nullptr;
}

void CPlotRecord::SetItemRadius(int n, std::unique_ptr<CObjectList> list) {
    if (CPlotItem* item = ItemAtOrFirst(n))
        item->radius = ClonePlotList(list.get(), m_context);
}

void CPlotRecord::SetItemRadiusFromLatex(int n, const char* text, uint16_t length, CStyleTable* styleTable) {
    if (CPlotItem* item = ItemAtOrFirst(n))
        item->radius = ReadPlotList(text, length, m_context, styleTable, ReadingApp());
}

void CPlotRecord::ResetItemRadius(int n) {
    // 3 is the length of the text "$0$", the same radius that AddItem gives a new tube item.
    SetItemRadiusFromLatex(n, "$0$", 3, nullptr);
}

// Variables 1 to 3 map to indexes 0 to 2. A null name is stored as empty, which makes
// GetVarNameOrDefault turn to the plot's own name for that variable.
void CPlotRecord::SetItemVarName(int n, int variable, const char* name) {
    CPlotItem* item = FindItem(n);
    if (item && IsVariable(variable))
        item->varNames[variable - 1] = CCharString(name ? name : "");
}

CCharString CPlotRecord::GetItemVarName(int n, int variable) const {
    const CPlotItem* item = FindItem(n);
    return item && IsVariable(variable) ? item->varNames[variable - 1] : CCharString();
}

CCharString CPlotRecord::GetVarNameOrDefault(int n, int variable) const {
    CCharString name = GetItemVarName(n, variable);
    if (name.IsEmpty()) {
        const char* fallback = GetVarName(variable);
        name = CCharString(fallback ? fallback : "");
    }
    return WithoutEndBlanks(name);
}

void CPlotRecord::SetItemVarDisplayName(int n, int variable, const char* text) {
    CPlotItem* item = FindItem(n);
    if (!item || !IsVariable(variable))
        return;
    const size_t length = text ? std::char_traits<char>::length(text) : 0;
    // The length parameter is 16 bits wide, so longer text is cut at 65535 characters. A bare cast
    // would wrap instead: 70000 would become 4464.
    item->varDisplayNames[variable - 1] = ReadPlotList(
        text, static_cast<uint16_t>(std::min<size_t>(length, UINT16_MAX)), m_context, nullptr, ReadingApp());
}

std::unique_ptr<CObjectList> CPlotRecord::GetItemVarDisplayNameCopy(int n, int variable) const {
    const CPlotItem* item = FindItem(n);
    return item && IsVariable(variable) ? ClonePlotList(item->varDisplayNames[variable - 1].get(), m_context) : nullptr;
}

CCharString CPlotRecord::GetItemVarDisplayText(int n, int variable) const {
    const CPlotItem* item = FindItem(n);
    CObjectList* list = item && IsVariable(variable) ? item->varDisplayNames[variable - 1].get() : nullptr;
    if (!list)
        return {};
    std::string text = PlotListLatex(GetKeywordCatalog(), *list);
    // Dropping the math delimiters and backslashes turns "$\theta$" into "theta". Trimming comes
    // afterwards because this can expose blanks at the ends, as in "$ x $".
    std::erase_if(text, [](char c) { return c == '$' || c == '\\'; });
    return WithoutEndBlanks(CCharString(text.c_str()));
}

// Names and display names are judged separately. Each pair is swapped only if both sides are set;
// otherwise that pair stays as it is.
void CPlotRecord::ExchangeItemVariables(int n, int i, int j) {
    CPlotItem* item = FindItem(n);
    if (!item || !IsVariable(i) || !IsVariable(j))
        return;
    if (!item->varNames[i - 1].IsEmpty() && !item->varNames[j - 1].IsEmpty())
        std::swap(item->varNames[i - 1], item->varNames[j - 1]);
    if (item->varDisplayNames[i - 1] && item->varDisplayNames[j - 1])
        std::swap(item->varDisplayNames[i - 1], item->varDisplayNames[j - 1]);
}

PlotObjectStyle CPlotRecord::GetItemStyle(int n) const {
    if (n == 0)
        return GetPlotTypeStyle(m_plotType);
    const CPlotItem* item = FindItem(n);
    return item ? item->style : kMissingItemStyle;
}

void CPlotRecord::SetItemStyle(int n, const PlotObjectStyle& style) {
    CPlotItem* item = FindItem(n);
    if (!item || item->style == style)
        return;
    // Entries needed under the new style, doubled when complex is 1: two parameters then need four
    // ranges and four grid sizes.
    const int count = style.parameterCount * (style.complex == 1 ? 2 : 1);
    for (auto it = item->attributes.begin(); it != item->attributes.end();) {
        const int id = it->first;
        // Attributes that mean nothing to the new style are dropped. erase returns the next
        // iterator, so the loop must not advance again here.
        if (PlotAttributeRelevance(style, id) == 0) {
            it = item->attributes.erase(it);
            continue;
        }
        CPlotValue& value = it->second;
        if (id == PA_RANGE_2D || id == PA_RANGE_3D)
            FitArray(value, PV_RANGE, value.GetRanges(), count);
        else if (id == PA_GRID_SIZE_2D || id == PA_GRID_SIZE_3D)
            FitArray(value, PV_INTEGER, value.GetIntegers(), count);
        ++it;
    }
    item->style = style;
}

int CPlotRecord::GetRangeSetBits(int n) const {
    if (n == 0)
        return m_optionBits & RANGE_SET_BITS;
    const CPlotItem* item = FindItem(n);
    return item ? item->rangeSetBits : 0;
}

// Clears the mask's bits, then sets the given ones, and returns the result. For an item holding 6,
// mask 3 and bits 1 give 4 | 1 = 5. For the plot itself, both are limited to RANGE_SET_BITS,
// because m_optionBits also holds other options.
int CPlotRecord::SetRangeSetBits(int n, int bits, int mask) {
    if (n == 0) {
        m_optionBits = (m_optionBits & ~(mask & RANGE_SET_BITS)) | (bits & RANGE_SET_BITS);
        return m_optionBits & RANGE_SET_BITS;
    }
    CPlotItem* item = FindItem(n);
    if (!item)
        return 0;
    item->rangeSetBits = bits | (item->rangeSetBits & ~mask);
    return item->rangeSetBits;
}

void CPlotRecord::SetItemProperties(PlotItemProperties properties) {
    const int n = properties.item;
    CPlotItem* item = FindItem(n);
    if (!item)
        return;
    item->expression = ClonePlotList(properties.expression.get(), m_context);
    // Must come before the values below: it removes attributes irrelevant to the new style and
    // would otherwise drop ones just written.
    SetItemStyle(n, properties.style);
    SetChoice(n, PA_LINE_STYLE, properties.lineStyle);
    SetChoice(n, PA_POINT_STYLE, properties.pointStyle);
    SetChoice(n, ItemStyleAttribute(properties.style), properties.styleValue);
    const int colorAttribute = ItemColorAttribute(properties.style);
    // The attribute is derived from the new style, so the colour lands where that style looks for
    // it.
    item->attributes[colorAttribute].SetColor(colorAttribute, properties.color);
    SetLineWidth(n, properties.lineWidth);
    CPlotValue system;
    system.SetCoordSystem(properties.coordSystem);
    // std::move is only a cast, so GetAttribute still reads the intact value before the assignment
    // moves it into the map.
    item->attributes[system.GetAttribute()] = std::move(system);
    item->attributes[PA_DISCONT_BEHAVIOR].SetInteger(PA_DISCONT_BEHAVIOR, properties.discontinuity);
}
