// A kernel library that lacks PlotGetFont, the last of the ten entry points: the engine must refuse it.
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
STUB_ENTRY int PlotGetAxisRanges(void*, double*) {
    return 0;
}
STUB_ENTRY const char* PlotRender(void*, void*, void*) {
    return nullptr;
}
