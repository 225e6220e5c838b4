#pragma once

#include "foundation/path_name.h"

#include <memory>

class CPrintDriver;
class CViewDeviceContext;

// Where a print or preview stands, as the print dialog and the pages see it: the dialog's page range (the maximum
// follows the pages the driver found), the page under way and whether it is printed, and for a preview the pages
// shown at once.
struct CPrintInfo {
    int minPage = 1;
    int maxPage = 0xFFFF;
    int currentPage = 1;
    bool continuePrinting = true;
    bool preview = false;
    int previewPages = 1;
};

// One print or preview job of a view: the copy of the document's working file it reads, and the print driver, which
// owns the copy's content and the job's editor and layout manager and lays out and draws the pages on the job's
// context. The copy is deleted when the job goes, after the driver has closed it.
struct CPrintJob {
    CPrintJob() = default;
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;
    ~CPrintJob();

    CPathName copy;
    std::unique_ptr<CPrintDriver> driver;
    CViewDeviceContext* dc = nullptr;
};
