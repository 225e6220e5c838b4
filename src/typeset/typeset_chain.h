#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"
#include "typeset/typeset_request.h"

#include <deque>
#include <string>
#include <vector>

// One program of a typesetting run, started for a number of passes one after the other.
struct CTypesetStep {
    enum Program : int { FORMATTER, BIBTEX, MAKEINDEX, DVI_TO_PDF };
    Program m_program = FORMATTER;
    int m_passes = 1;
    CTypesetCommand m_command;
    CCharString m_title;
    // The window state of the program: 0 minimized, 1 normal, 2 maximized.
    int m_show = 0;
};

// The programs of a run in order: the formatter passes (none when the result is up to date), for a compile BibTeX
// with two more formatter passes and MakeIndex with one more, and last, when the formatter left a DVI file newer
// than the PDF, the DVI-to-PDF program. A step is asked for only once the one before it succeeded.
class CTypesetChain {
public:
    CTypesetChain(const TypesetJob& job, const TypesetRequest& request, const CTypesetCommand& formatter);

    // The next step; false when the run is complete.
    bool Next(CTypesetStep& step);
    // Whether a program's end counts as success: a normal exit with status 0 (BibTeX: below 2, 1 being warnings).
    static bool Succeeded(CTypesetStep::Program program, bool normalExit, int exitCode);

private:
    std::deque<CTypesetStep> m_steps;
    CPathName m_workTex;
    CCharString m_dviToPdfFormat;
    bool m_formatterRan = false;
    bool m_pdfChecked = false;
};

// The formatter passes that a filter's close status asks for: 3 for 0x2, 0x4 or 0x8, 2 for 0x10 (references,
// citations or contents) or 0x20, else 1.
int PassesOfCloseStatus(int status);
// A format's command line: "%s" gives the value (within one argument), "%" and any other character that character.
CTypesetCommand BuildFormatCommand(const CCharString& format, const CCharString& value);
// The extensions of a "|"-separated list (".bbl|.ind"), empty ones left out.
std::vector<CCharString> SplitExtensions(const CCharString& list);
// The work file's companion of the extension (".pdf", ".dvi", ...).
CPathName WorkCompanion(const CPathName& workTex, const char* extension);
// Whether the formatter left a DVI file and no PDF that is at least as new.
bool NeedsDviToPdf(const CPathName& workTex);
// The formatter's log of the work file; empty when there is none.
std::string ReadWorkLog(const CPathName& workTex);
// Whether the work file's PDF is the complete result of the file as it is: not older than the file, and, when a log
// of the file as it is lies beside it, written by a pass that finished and asked for no further one.
bool IsResultCurrent(const CPathName& workTex);
