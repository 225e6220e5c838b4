#pragma once

#include "compute/engines/maple/maple_kernel_api.h"

#include <string>

// The Maple kernel library loaded by path and its ten entry points, all found or none kept.
class CMapleKernelBinding {
public:
    enum BindResult { BOUND, NOT_LOADED, ENTRY_MISSING };

    CMapleKernelBinding() = default;
    CMapleKernelBinding(const CMapleKernelBinding&) = delete;
    CMapleKernelBinding& operator=(const CMapleKernelBinding&) = delete;
    ~CMapleKernelBinding() { Unbind(); }

    // A bare file name is looked for as the system looks for libraries (beside the program first).
    BindResult Bind(const std::string& path);
    void Unbind();
    bool IsBound() const { return m_module != nullptr; }

    MapleInitializeFn initialize = nullptr;
    MapleEvaluateFn evaluate = nullptr;
    MapleQuitFn quit = nullptr;
    PlotSetAttributeFn plotSetAttribute = nullptr;
    PlotGetAttributeFn plotGetAttribute = nullptr;
    PlotGetDimensionsFn plotGetDimensions = nullptr;
    PlotDisposeFn plotDispose = nullptr;
    PlotGetAxisRangesFn plotGetAxisRanges = nullptr;
    PlotRenderFn plotRender = nullptr;
    PlotGetFontFn plotGetFont = nullptr;
    // Optional: null when the library has none.
    MaplePermitReadFn permitRead = nullptr;

private:
    void* m_module = nullptr;
};
