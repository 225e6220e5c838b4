/*
 * Reads choice lists in place, splitting them at each '|'. One walker numbers and trims the items,
 * and the lookups by number and by text differ in the visitor that stops it.
 */
#include "plots/plot_choices.h"

#include "plots/plot_attribute_table.h"

#include <cstring>

namespace {

// Calls `visit(item, number)` with each item, trimmed, until it answers true; answers whether one did.
template <typename Visit>
bool ForEachChoiceItem(const char* choices, Visit visit) {
    if (!choices)
        return false;
    // Empty items count too: "a| b |" gives a, b and an empty item, numbered 0, 1 and 2.
    for (int number = 0;; ++number) {
        const char* separator = std::strchr(choices, '|');
        const int length = separator ? static_cast<int>(separator - choices) : static_cast<int>(std::strlen(choices));
        CCharString item(choices, length);
        item.TrimRight();
        item.TrimLeft();
        if (visit(item, number))
            return true;
        if (!separator)
            return false;
        choices = separator + 1;
    }
}

} // namespace

CCharString PlotChoiceItem(int index, const char* choices) {
    CCharString found;
    ForEachChoiceItem(choices, [&](const CCharString& item, int number) {
        // An index below 0 or past the end meets no item, so the whole list is walked and found
        // stays empty.
        if (number != index)
            return false;
        found = item;
        return true;
    });
    return found;
}

CCharString PlotAttributeChoiceText(int id, int choice) {
    const PlotAttributeDescriptor* entry = FindPlotAttribute(id);
    return entry ? PlotChoiceItem(choice, entry->choices) : CCharString();
}

int FindPlotChoice(const char* text, const char* choices) {
    int found = -1;
    ForEachChoiceItem(choices, [&](const CCharString& item, int number) {
        // Empty items are passed over but keep their numbers, so an empty text finds nothing.
        if (item.IsEmpty() || item.CompareNoCase(text) != 0)
            return false;
        found = number;
        return true;
    });
    return found;
}

int PlotAttributeChoiceIndex(int id, const char* text) {
    const PlotAttributeDescriptor* entry = FindPlotAttribute(id);
    return entry ? FindPlotChoice(text, entry->choices) : -1;
}
