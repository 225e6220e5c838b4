// A kernel library whose plots are six doubles, the plot's axis ranges: PlotGetAxisRanges answers them and
// PlotRender draws one line across the whole size the driver reports, so that the engine's drawing can be watched.
#include "compute/engines/maple/maple_plot_driver_api.h"

#include <cstring>

#define STUB_ENTRY extern "C" __attribute__((visibility("default")))

STUB_ENTRY int MapleInitialize(int, char**, char*) {
    return 1;
}
STUB_ENTRY int MapleEvaluate(int, const char*, const void*, void*) {
    return 0;
}
STUB_ENTRY void MapleQuit(int) {}
STUB_ENTRY int PlotSetAttribute(void*, int, const void*) {
    return 0;
}
STUB_ENTRY int PlotGetAttribute(void*, int, void*) {
    return 0;
}
STUB_ENTRY int PlotGetDimensions(void*, int*) {
    return 0;
}
STUB_ENTRY int PlotDispose(void*) {
    return 0;
}
STUB_ENTRY int PlotGetAxisRanges(void* plot, double* ranges) {
    std::memcpy(ranges, plot, 6 * sizeof(double));
    return 0;
}
STUB_ENTRY const char* PlotRender(void*, void* driverTable, void* entry) {
    const auto* driver = static_cast<const MaplePlotDriver*>(driverTable);
    driver->begin(entry, 0, 0);
    const int width = driver->deviceQuery(entry, 0, 0, MAPLE_QUERY_WIDTH);
    const int height = driver->deviceQuery(entry, 0, 0, MAPLE_QUERY_HEIGHT);
    driver->line(entry, 0, 0, 0, 0, width, height, 1u << MAPLE_STYLE_COUNT_SHIFT);
    return nullptr;
}
STUB_ENTRY int PlotGetFont(void*, int, char*, int, char*, int, int*) {
    return 0;
}
