#pragma once

#include "bench_folders.h"

#include <string>

// A page of picture frames for the program benchmarks: photographs of 640 x 480 pixels of noise over a tint of their
// own (no two alike, none compressing to nothing), saved as PNG in the run's "docs" folder, and a document whose
// frames of 2.5 by 1.875 inches show them, each after a paragraph of text.
constexpr int kPagePictures = 20;

// Writes the photographs; false when one could not be written.
bool WritePagePhotos(const BenchFolders& folders);
// The document; `letters` are the frames' placement letters ("ftbpFU" a figure, "ihF" in line).
std::string PicturePageDocument(const std::string& letters);
