#pragma once

#include "typeset/typeset_request.h"

#include <string>

// What the print dialog's user chose.
struct PrintChoices {
    std::string device;
    std::string driver;
    std::string port;
    bool reverse = false;
    bool pageRange = false;
    bool collate = false;
    bool landscape = false;
    bool printToFile = false;
    int32_t firstPage = 1;
    int32_t lastPage = 9999;
    int32_t thirdPage = 1;
    int32_t copies = 1;
};

// The features of the print dialog the driver's command line serves (capability bits of a request): only those are
// offered, as the printer's own defaults are never changed for a run.
bool OffersPrintFeature(uint32_t capabilities, uint32_t feature);
// The request of a print: the printer, the flags asked for that the driver's capabilities (already in the request)
// serve, and the page numbers (first 0, last 0, third 1 without a page range) and copies. Printing to a file goes
// through the driver's print-file placeholder, else through its port, named `filePort`.
void FillPrintRequest(const PrintChoices& choices, const std::string& filePort, TypesetRequest& request);
