/*
 * Sets the environment Qt reads when its application object is constructed, so the call must come
 * before that; an empty DISPLAY counts as unset.
 */
#include "bench_display.h"

#include <QtGlobal>
#include <cstdlib>

bool UseXDisplay(std::unique_ptr<VirtualDisplay>& own) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        own = std::make_unique<VirtualDisplay>("1280x900x24");
        if (own->Name().empty())
            return false;
        setenv("DISPLAY", own->Name().c_str(), 1);
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}
