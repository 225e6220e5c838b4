/*
 * Passes the layout's page questions and results on to the formatter driver for the one area the
 * context was made for. The calls that steer the run of pages (current page, page end, last page)
 * go through only for the body, so laying out a header or footer cannot disturb them. Without a
 * driver the setters do nothing and the getters give fixed answers.
 */
#include "editing/page_context.h"

#include "editing/formatter_driver.h"

void CPageContext::RaiseWidestLine(int32_t width) {
    if (width > m_widestLine)
        m_widestLine = width;
}

void CPageContext::SetTextEnded() {
    if (m_driver && m_area == AREA_BODY)
        m_driver->SetLastPage(m_driver->GetCurrentPage());
}

int CPageContext::GetCurrentPage() const {
    return m_driver ? m_driver->GetCurrentPage() : 1;
}

// With first page 5 and 3 pages laid out this gives 5 - 1 + 3 = 7; with none laid out it gives 4,
// the page before the first.
int CPageContext::GetLastPageLaidOut() const {
    // The driver counts its pages from its first one, which need not be page 1.
    return m_driver ? m_driver->GetFirstPage() - 1 + m_driver->GetPagesLaidOut() : 0;
}

void CPageContext::SetCurrentPage(int page) {
    if (m_driver && m_area == AREA_BODY)
        m_driver->SetCurrentPage(page);
}

void CPageContext::SetPageEnd(const CCharString& position) {
    if (m_driver && m_area == AREA_BODY)
        m_driver->SetPageEnd(position);
}

// Unlike the page end, a start is passed on for headers and footers too, told apart by the area.
void CPageContext::SetPageStart(const CCharString& position) {
    if (m_driver)
        m_driver->SetPageText(position, m_area, m_driver->GetCurrentPage());
}

int CPageContext::GetFirstPage() const {
    return m_driver ? m_driver->GetFirstPage() : 0;
}

uint32_t CPageContext::GetOptions() const {
    if (!m_driver)
        return 0;
    return m_driver->GetOptions() | (m_area != AREA_BODY ? uint32_t{CFormatterDriver::OPTION_AREA} : 0u);
}

uint8_t CPageContext::GetStyleOption() const {
    return m_driver ? m_driver->GetPageStyle().m_option : 0;
}

uint32_t CPageContext::GetDisplayFlags() const {
    return m_driver ? m_driver->GetDisplayFlags() : 0;
}

bool CPageContext::FormatPageField(int code, CCharString& text) const {
    return m_driver && m_driver->FormatPageField(code, text);
}
