#pragma once

#include "bench_folders.h"

#include <filesystem>
#include <functional>
#include <ostream>

// The article style beside the program copied into the run's own style folder with `count` more tags (each written
// by `writeTag` after its "[bench<i>]" line), and the run's settings pointing at that folder. False when the article
// style is not beside the program.
bool MakeBenchStyles(const BenchFolders& folders, const std::filesystem::path& program, int count,
                     const std::function<void(std::ostream&, int)>& writeTag);
