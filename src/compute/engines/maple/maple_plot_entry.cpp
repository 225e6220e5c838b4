/*
 * Finds a plot's entry by index, answering null when out of range.
 */
#include "compute/engines/maple/maple_plot_entry.h"

MaplePlotEntry* MaplePlotTable::At(int index) const {
    return index >= 0 && index < kMaplePlotTableSize ? entries[index].get() : nullptr;
}
