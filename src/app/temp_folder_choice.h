#pragma once

#include "foundation/char_string.h"

// The choice of the temporary folder at start-up. Work files go into a private subfolder of the chosen folder, so
// that another user of a shared folder cannot replace them with links.

// The setting of the accepted folder, the names of the two environment variables tried, and the messages.
enum : int { SECTION_FILES = 634, KEY_TEMP_FOLDER = 637 };
enum : unsigned {
    IDS_TEMP_VARIABLE_SECOND = 4271,
    IDS_TEMP_VARIABLE_FIRST = 4272,
    MSG_NO_TEMP_FOLDER = 4952,
    MSG_TEMP_FOLDER_REPLACED = 4957,
};

// Whether a candidate can hold the work files: not empty, an existing folder that can be written, a TeX-safe
// name, and its private subfolder can be had.
bool ProbeTempFolder(const CCharString& candidate);

// Tries the setting, the environment variables, a "temp" or "tmp" folder in the settings folder and the working
// folder, in that order (messages and settings as each step asks), and answers the private subfolder of the folder
// taken: the temporary folder of the program.
CCharString ChooseTempFolder(const CCharString& settingsFolder);
