#pragma once

#include <array>
#include <cstdint>
#include <memory>

// One plot of the kernel as the engine keeps it: the kernel's handle, which holds the geometry and draws it, and the
// plot record that took it.
struct MaplePlotEntry {
    void* kernelPlot = nullptr;
    // The record whose engine plot index names this entry; null until the plot command that made it took it. A
    // record's index from before a kernel restart may name another record's entry: only the owner lets it go.
    const void* owner = nullptr;
};

// The process-wide table of the kernel's plots: a plot record names its plot by its index here; null when free.
inline constexpr int kMaplePlotTableSize = 300;
extern std::array<std::unique_ptr<MaplePlotEntry>, kMaplePlotTableSize> g_MaplePlotTable;
// The entry the kernel's last new plot took, until TakeNewPlotIndex answers it; -1 when none.
extern int16_t g_MapleNewPlotIndex;

// The entry of the index; null for -1, an index outside the table or a free entry.
MaplePlotEntry* MaplePlotEntryAt(int index);
