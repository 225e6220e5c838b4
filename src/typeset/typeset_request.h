#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <cstdint>
#include <vector>

class CDviProgram;

// The command line of an outside TeX program: its text as the template reads, and from the same walk the arguments
// handed to the program (the first names it). Nothing goes through a shell.
struct CTypesetCommand {
    CCharString m_text;
    std::vector<CCharString> m_arguments;
};

// What a run hands to the command lines: the printer, the work paths and the print options. The ".dvi" path is the
// run's result file, which is a PDF here.
struct TypesetRequest {
    // Requested flags of the print dialog (and the capability bits of a print driver).
    enum : uint32_t {
        WANT_PAGE_RANGE = 1,
        WANT_REVERSE = 2,
        WANT_LANDSCAPE = 4,
        WANT_COLLATE = 8,
        WANT_COPIES = 16,
        WANT_PRINT_FILE = 32,
        WANT_PORT_FILE = 64,
    };

    CCharString m_device;
    CCharString m_driver;
    CCharString m_port;
    CPathName m_dviPath;
    CPathName m_printFile;
    CPathName m_texPath;
    bool m_dviUpToDate = false;
    bool m_canWriteBeside = false;
    bool m_runIndex = false;
    uint32_t m_requested = 0;
    uint32_t m_capabilities = 0;
    int32_t m_copies = 1;
    int32_t m_firstPage = 1;
    int32_t m_thirdPage = 1;
    int32_t m_lastPage = 1;

    void SetPrinter(const CCharString& device, const CCharString& driver, const CCharString& port, uint32_t requested,
                    int32_t firstPage, int32_t lastPage, int32_t thirdPage, int32_t copies);
    // The print file when one is requested through %O, else an empty path.
    CPathName GetPrintFile() const;
};

// What a typesetting command asks of a run.
struct TypesetJob {
    enum : int { ACTION_PRINT = 1, ACTION_PREVIEW = 2, ACTION_COMPILE = 3 };
    // The previewer's or print driver's window state: 0 minimized, 1 normal, 2 maximized.
    int m_show = 1;
    // The BibTeX and MakeIndex programs each followed by " %s"; empty for no such pass.
    CCharString m_bibtexFormat;
    CCharString m_makeIndexFormat;
    // The DVI-to-PDF program's format (the settings' {716,"DVIPDF"}); "dvipdfmx %s" when empty.
    CCharString m_dviToPdfFormat;
    int m_action = ACTION_PREVIEW;
    // Formatter passes of the first formatter run.
    int m_passes = 1;
    // The previewer or print driver (borrowed); none for a compile.
    CDviProgram* m_program = nullptr;
};
