#include "compute/engines/maple/maple_plot_entry.h"

std::array<std::unique_ptr<MaplePlotEntry>, kMaplePlotTableSize> g_MaplePlotTable;

MaplePlotEntry* MaplePlotEntryAt(int index) {
    return index >= 0 && index < kMaplePlotTableSize ? g_MaplePlotTable[index].get() : nullptr;
}
