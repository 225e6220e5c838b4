/*
 * Builds and copies plot items; a copy takes the plain values as they are and gets its own clone
 * of each list, made with the new context.
 */
#include "plots/plot_item.h"

#include "document/objects/object_list.h"
#include "plots/plot_lists.h"

CPlotItem::CPlotItem(const PlotObjectStyle& itemStyle) : style(itemStyle) {}

CPlotItem::CPlotItem(const CPlotItem& other, CTexParagraph* context)
    : expression(ClonePlotList(other.expression.get(), context)), radius(ClonePlotList(other.radius.get(), context)),
      attributes(other.attributes), varNames(other.varNames), style(other.style), rangeSetBits(other.rangeSetBits) {
    for (size_t v = 0; v < varDisplayNames.size(); ++v)
        varDisplayNames[v] = ClonePlotList(other.varDisplayNames[v].get(), context);
}

// Defined where CObjectList is complete, since the owning pointers delete it.
CPlotItem::~CPlotItem() = default;
