#pragma once

#include "foundation/char_string.h"

// The choice of the temporary folder at start-up. Work files go into a private subfolder of the chosen folder, so
// that another user of a shared folder cannot replace them with links.

// Whether a candidate can hold the work files: not empty, an existing folder that can be written, a TeX-safe
// name, and its private subfolder can be had.
bool ProbeTempFolder(const CCharString& candidate);

// Tries the setting, the environment variables, a "temp" or "tmp" folder in the settings folder and the working
// folder, in that order (messages and settings as each step asks), and answers the private subfolder of the folder
// taken: the temporary folder of the program.
CCharString ChooseTempFolder(const CCharString& settingsFolder);
