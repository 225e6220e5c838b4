#pragma once

#include "plots/plot_attribute_ids.h"

// The built-in table of plot attributes: each attribute's name, the kinds and number of values it takes (descriptive:
// nothing checks a value against them) and its choice list, items separated by '|'.
struct PlotAttributeDescriptor {
    const char* name;
    int id;
    int kinds;
    int minimumCount;
    int maximumCount; // -1: no limit
    const char* choices;
};

// 53 entries, not in the order of their ids; the last two both carry PA_UNKNOWN_ATTRIBUTE, and every search stops at
// the first of them.
extern const PlotAttributeDescriptor g_PlotAttributeTable[];
// The entries before the first with PA_UNKNOWN_ATTRIBUTE (51).
extern const int g_PlotAttributeCount;

int CountPlotAttributes();
// The entry of an id, or null; PA_UNKNOWN_ATTRIBUTE finds its own entry.
const PlotAttributeDescriptor* FindPlotAttribute(int id);
// The entry whose name equals the name without regard to case, or null.
const PlotAttributeDescriptor* FindPlotAttributeByName(const char* name);
// The id of a name, PA_UNKNOWN_ATTRIBUTE when the table lacks it.
int PlotAttributeIdFromName(const char* name);
// Steps the id by one, never beyond PA_LAST_ATTRIBUTE; answers the new id.
int NextPlotAttributeId(int& id);
