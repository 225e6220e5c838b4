#pragma once

#include <string>
#include <string_view>

// The definitions with which LaTeX sets the program's frame command: a preamble block of ours between two marker
// lines, written when the body holds a frame and dropped when the file is read, so that it is never doubled.
inline constexpr std::string_view kFramesBegin = "%tesvik-frames";
inline constexpr std::string_view kFramesEnd = "%end tesvik-frames";

// Whether the body holds the frame command outside comments.
bool BodyHoldsFrame(std::string_view body);
// The block, its marker lines included, each line ended; graphicx is loaded in it unless the preamble loads it.
std::string FramesBlock(bool loadGraphicx);
