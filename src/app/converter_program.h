#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <vector>

// An outside program named by the settings: the key of its path, the key of its extra arguments (values 1, 2, 3 ...
// up to the first missing one), and whether the caller waits for it to end.
struct ConverterProgram {
    int section;
    int programKey;
    int argumentKey;
    bool wait;
};

// The converter that makes a LaTeX file of an ".rtf" file, written beside it under the name with ".tex".
extern const ConverterProgram kTextConverter;
// The store program started for the user to work in: nothing to open, no waiting.
extern const ConverterProgram kDocumentStore;

// The program's arguments, each whole: its extra arguments, the caller's argument text split as a command line is,
// and the path when one is given.
std::vector<CCharString> ConverterArguments(const ConverterProgram& program, const CCharString& argumentText,
                                            const CPathName& path);

// Runs the program with those arguments (never through a shell). Without waiting: whether it started. Waiting: at
// most setting {626,633} + 1 seconds, and whether it ended in time (message 4977 when not; the program is left to
// run). Message 4950 when it cannot start; false without a program set.
bool RunConverterProgram(const ConverterProgram& program, const CCharString& argumentText, const CPathName& path);

// How long a caller waits for an outside program to end: setting {626,633} + 1 seconds.
int OutsideProgramWaitMilliseconds();
// Message 4977: the program (its path in `command`) did not end in time.
void ReportProgramStillRunning(const CCharString& command);
