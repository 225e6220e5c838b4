/*
 * Translates the print dialog's choices into a typesetting request, limited by the capability bits
 * the request already holds. These must be set before FillPrintRequest runs, since it reads them
 * first.
 */
#include "typeset/print_choices.h"

bool OffersPrintFeature(uint32_t capabilities, uint32_t feature) {
    // Printing to a file is one feature for the user, so either of the two ways of doing it is
    // enough to offer it.
    if (feature == TypesetRequest::WANT_PRINT_FILE || feature == TypesetRequest::WANT_PORT_FILE)
        return (capabilities & (TypesetRequest::WANT_PRINT_FILE | TypesetRequest::WANT_PORT_FILE)) != 0;
    return (capabilities & feature) != 0;
}

void FillPrintRequest(const PrintChoices& choices, const std::string& filePort, TypesetRequest& request) {
    const uint32_t capabilities = request.m_capabilities;
    uint32_t requested = choices.reverse ? uint32_t{TypesetRequest::WANT_REVERSE} : 0u;
    int32_t first = 0;
    int32_t last = 0;
    int32_t third = 1;
    if (choices.pageRange && (capabilities & TypesetRequest::WANT_PAGE_RANGE)) {
        requested |= TypesetRequest::WANT_PAGE_RANGE;
        first = choices.firstPage;
        last = choices.lastPage;
        third = choices.thirdPage;
    }
    if (choices.collate)
        requested |= TypesetRequest::WANT_COLLATE;
    if (choices.landscape)
        requested |= TypesetRequest::WANT_LANDSCAPE;
    std::string port = choices.port;
    if (choices.printToFile) {
        // The print-file way is preferred. With neither capability its flag is still set here, but
        // the mask at the end removes it and the chosen port stays.
        if ((capabilities & TypesetRequest::WANT_PRINT_FILE) || !(capabilities & TypesetRequest::WANT_PORT_FILE)) {
            requested |= TypesetRequest::WANT_PRINT_FILE;
        } else {
            port = filePort;
            requested |= TypesetRequest::WANT_PORT_FILE;
        }
    }
    int32_t copies = choices.copies;
    if (copies > 1)
        requested |= TypesetRequest::WANT_COPIES;
    // A driver that cannot take a copy count gets 1, whatever was chosen.
    if (!(capabilities & TypesetRequest::WANT_COPIES))
        copies = 1;
    // The mask drops every flag the driver does not serve, so the choices above may be added
    // unchecked.
    request.SetPrinter(CCharString(choices.device.c_str()), CCharString(choices.driver.c_str()),
                       CCharString(port.c_str()), requested & capabilities, first, last, third, copies);
}
