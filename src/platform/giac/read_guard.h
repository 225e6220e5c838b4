#pragma once

#include <string>

// While an evaluation runs, every file the process opens is refused but the one permitted file: Giac's secure mode
// forbids writing files but still reads any. The process's own opens between evaluations pass.
void BeginReadGuard(const std::string& permitted);
void EndReadGuard();
