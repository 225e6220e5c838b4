#pragma once

#include <string>

// The files that frames hold, each behind a document item over it, watched from the first time it is drawn or opened
// for as long as the program runs: a double click's verb on the frame of another program's file reaches the item's
// frame, which opens the file with its program, and a rewrite of any of them (in place or by a rename over it)
// redraws every view.
namespace FrameFileItems {

// Holds and watches the file (the graphics manager's watch of the files it reads for display).
void Watch(const std::string& path);
// The verb of a double click on the frame of the file: the file opened with its program; false, after one message
// naming it, when the file is gone or its opener could not be started.
bool Open(const std::string& path);

} // namespace FrameFileItems
