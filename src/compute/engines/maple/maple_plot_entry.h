#pragma once

#include "compute/engines/maple/maple_kernel_api.h"
#include "foundation/plot_canvas.h"

#include <array>
#include <cstdint>
#include <memory>

// One plot of the kernel as the engine draws it: where its rectangle lies on the canvases it is drawn on, and the
// drawing state that the driver's callbacks carry from one call to the next while the kernel draws.
struct MaplePlotEntry {
    // Origin of the plot rectangle on the output canvas.
    int32_t left = 0;
    int32_t top = 0;
    // The canvas text is measured on.
    CPlotCanvas* attribute = nullptr;
    // The plot frame's view (SetPlotWindow).
    const void* window = nullptr;
    CPlotCanvas* secondOutput = nullptr;
    // The canvas lines, markers, polygons and text are drawn on.
    CPlotCanvas* output = nullptr;
    // The pen of the last marker or line (width -1: none made) and the brush of the last polygon (-1: none).
    int32_t penWidth = -1;
    uint32_t penColor = 0;
    int64_t brushColor = -1;
    // Metrics learnt when the kernel begins to draw: the text ascent, units per 1/360 inch, the marker's half-size
    // (a quarter of the width of "X") and its diagonal step.
    int32_t ascent = 0;
    float unit = 0;
    int32_t markerSize = 0;
    int32_t markerDiagonal = 0;
    // The last dashed line in device units and its dash phase at both ends, so that joined segments keep the pattern.
    CPlotCanvas::Point previousStart;
    CPlotCanvas::Point previousEnd;
    int32_t startPhase = 0;
    int32_t endPhase = 0;
    // The kernel's handle of the plot, and its entry for the fonts of texts drawn with one.
    void* kernelPlot = nullptr;
    PlotGetFontFn getFont = nullptr;
    // The record whose engine plot index names this entry; null until the plot command that made it took it. A
    // record's index from before a kernel restart may name another record's entry: only the owner lets it go.
    const void* owner = nullptr;
    // Size of the plot rectangle.
    int32_t height = 0;
    int32_t width = 0;
};

// One engine's table of the kernel's plots: a plot record names its plot by its index here.
inline constexpr int kMaplePlotTableSize = 300;
struct MaplePlotTable {
    // Null when free.
    std::array<std::unique_ptr<MaplePlotEntry>, kMaplePlotTableSize> entries;
    // The entry the kernel's last new plot took, until TakeNewPlotIndex answers it; -1 when none.
    int16_t newPlotIndex = -1;

    // The entry of the index; null for -1, an index outside the table or a free entry.
    MaplePlotEntry* At(int index) const;
};
