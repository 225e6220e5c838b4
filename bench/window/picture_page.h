#pragma once

#include "bench_display.h"
#include "bench_folders.h"
#include "bench_program.h"

#include <memory>
#include <optional>
#include <string>

// A page of picture frames for the program benchmarks: photographs of 640 x 480 pixels of noise over a tint of their
// own (no two alike, none compressing to nothing), saved as PNG in the run's "docs" folder, and a document whose
// frames of 2.5 by 1.875 inches show them, each after a paragraph of text.
constexpr int kPagePictures = 20;

// Writes the photographs; false when one could not be written.
bool WritePagePhotos(const BenchFolders& folders);
// The document; `letters` are the frames' placement letters ("ftbpFU" a figure, "ihF" in line).
std::string PicturePageDocument(const std::string& letters);

// The program in its real window on such a page, opened as `tesvik FILE.tex` opens it: on the X server DISPLAY names
// or one of its own, with the run's folders, the photographs and the document.
class PicturePageProgram {
public:
    // `bench` names the run's folders; `program` is the benchmark's own path.
    PicturePageProgram(const char* bench, const char* program, const std::string& letters);

    // What went wrong in starting, or null when the program shows the page.
    const char* Failure() const { return m_failure; }
    CTesvikView& View() { return m_program->View(); }

private:
    std::unique_ptr<VirtualDisplay> m_display;
    BenchFolders m_folders;
    std::optional<BenchProgram> m_program;
    const char* m_failure = nullptr;
};
