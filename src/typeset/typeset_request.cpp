/*
 * Records the printer settings of a run in its request, and yields the print file path only while
 * the matching flag is set.
 */
#include "typeset/typeset_request.h"

// Paths, capabilities and index flags keep their values.
void TypesetRequest::SetPrinter(const CCharString& device, const CCharString& driver, const CCharString& port,
                                uint32_t requested, int32_t firstPage, int32_t lastPage, int32_t thirdPage,
                                int32_t copies) {
    m_device = device;
    m_driver = driver;
    m_port = port;
    m_requested = requested;
    m_firstPage = firstPage;
    m_lastPage = lastPage;
    m_thirdPage = thirdPage;
    m_copies = copies;
}

CPathName TypesetRequest::GetPrintFile() const {
    return (m_requested & WANT_PRINT_FILE) ? m_printFile : CPathName();
}
