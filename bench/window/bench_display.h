#pragma once

#include "qt_support/virtual_display.h"

#include <memory>

// The X server the benchmark's window shows on: the one DISPLAY names, else an Xvfb of its own (returned, to live
// as long as the window). Qt is told to use X. False when no server could be started.
bool UseXDisplay(std::unique_ptr<VirtualDisplay>& own);
