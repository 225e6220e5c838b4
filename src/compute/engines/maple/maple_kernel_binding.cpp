/*
 * Loads the kernel library with dlopen and fills the entry pointers by name; Bind drops an earlier
 * library first, and Unbind returns the object to its empty state.
 */
#include "compute/engines/maple/maple_kernel_binding.h"

#include <dlfcn.h>

namespace {

template <typename Fn>
bool Find(void* module, const char* name, Fn& entry) {
    entry = reinterpret_cast<Fn>(::dlsym(module, name));
    return entry != nullptr;
}

} // namespace

CMapleKernelBinding::BindResult CMapleKernelBinding::Bind(const std::string& path) {
    Unbind();
    // RTLD_NOW makes unresolved symbols fail here, not in a later call; RTLD_LOCAL keeps the
    // library's symbols from libraries loaded afterwards.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return NOT_LOADED;
    m_module = module;
    // The search stops at the first missing name, so later pointers may still be null; Unbind then
    // clears those already found.
    const bool all = Find(module, "MapleInitialize", initialize) && Find(module, "MapleEvaluate", evaluate) &&
                     Find(module, "MapleQuit", quit) && Find(module, "PlotSetAttribute", plotSetAttribute) &&
                     Find(module, "PlotGetAttribute", plotGetAttribute) &&
                     Find(module, "PlotGetDimensions", plotGetDimensions) && Find(module, "PlotDispose", plotDispose) &&
                     Find(module, "PlotGetAxisRanges", plotGetAxisRanges) && Find(module, "PlotRender", plotRender) &&
                     Find(module, "PlotGetFont", plotGetFont);
    if (all) {
        // The result is ignored because this entry may be absent.
        Find(module, "MaplePermitRead", permitRead);
        return BOUND;
    }
    Unbind();
    return ENTRY_MISSING;
}

void CMapleKernelBinding::Unbind() {
    if (m_module)
        ::dlclose(m_module);
    m_module = nullptr;
    // The pointers lead into the closed library, so none may outlive it.
    initialize = nullptr;
    evaluate = nullptr;
    quit = nullptr;
    plotSetAttribute = nullptr;
    plotGetAttribute = nullptr;
    plotGetDimensions = nullptr;
    plotDispose = nullptr;
    plotGetAxisRanges = nullptr;
    plotRender = nullptr;
    plotGetFont = nullptr;
    permitRead = nullptr;
}
