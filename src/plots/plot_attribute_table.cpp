/*
 * Defines the plot attribute table, whose rows come from an included list, and searches it from
 * front to back. The searches and the count rely on an end mark with PA_UNKNOWN_ATTRIBUTE instead
 * of a length.
 */
#include "plots/plot_attribute_table.h"

#include "plots/plot_name_tables.h"

#include <strings.h>

const PlotAttributeDescriptor g_PlotAttributeTable[] = {
#include "plots/plot_attribute_rows.inc"
};

const int g_PlotAttributeCount = CountPlotAttributes();

namespace {

// The first entry that matches, walking from the first entry up to the end mark, which is found only when it
// matches itself.
template <typename Match>
const PlotAttributeDescriptor* FindEntry(Match match) {
    for (const PlotAttributeDescriptor* entry = g_PlotAttributeTable;; ++entry) {
        if (match(*entry))
            return entry;
        // Tested after the match, so that a search for the mark itself succeeds. Without a mark in
        // the table the walk would not stop.
        if (entry->id == PA_UNKNOWN_ATTRIBUTE)
            return nullptr;
    }
}

} // namespace

int CountPlotAttributes() {
    int count = 0;
    while (g_PlotAttributeTable[count].id != PA_UNKNOWN_ATTRIBUTE)
        ++count;
    return count;
}

const PlotAttributeDescriptor* FindPlotAttribute(int id) {
    return FindEntry([id](const PlotAttributeDescriptor& entry) { return entry.id == id; });
}

const PlotAttributeDescriptor* FindPlotAttributeByName(const char* name) {
    if (!name)
        return nullptr;
    return FindEntry([name](const PlotAttributeDescriptor& entry) { return strcasecmp(entry.name, name) == 0; });
}

int PlotAttributeIdFromName(const char* name) {
    const PlotAttributeDescriptor* entry = FindPlotAttributeByName(name);
    return entry ? entry->id : PA_UNKNOWN_ATTRIBUTE;
}

int NextPlotAttributeId(int& id) {
    // PA_LAST_ATTRIBUTE - 1 steps to PA_LAST_ATTRIBUTE, and an id at or above that is set to it.
    id = id >= PA_LAST_ATTRIBUTE - 1 ? PA_LAST_ATTRIBUTE : id + 1;
    return id;
}
