/*
 * Steps a current page through a range. Each change ends in SetCurrentPage, which clamps to that
 * range, and switching between one and two pages first realigns both the range's start and the
 * current page.
 */
#include "view/preview_paging.h"

#include "editing/formatter_driver.h"

#include <algorithm>

CPreviewPaging::CPreviewPaging(int firstPage, bool pairs)
    : m_driverFirst(firstPage), m_pairs(pairs), m_first(firstPage), m_current(firstPage) {}

void CPreviewPaging::SetLastPage(int last) {
    m_last = last;
    // The current page may lie past the end just learned, so it is clamped again.
    SetCurrentPage(m_current);
}

int CPreviewPaging::Adjust(int page, int pagesShown) const {
    return m_pairs ? CFormatterDriver::FirstShownPage(page, pagesShown == 2) : page;
}

void CPreviewPaging::SetCurrentPage(int page) {
    // The upper bound is raised to the first page because std::clamp needs bounds in order.
    m_current = std::clamp(page, m_first, std::max(m_first, m_last));
}

void CPreviewPaging::TogglePages() {
    m_zoomedOutPages = 3 - m_zoomedOutPages;
    // Derived from the driver's first page, not from m_first, so that going back to one page
    // undoes the pairing.
    m_first = Adjust(m_driverFirst, GetPagesShown());
    SetCurrentPage(Adjust(m_current, GetPagesShown()));
}

void CPreviewPaging::Next() {
    if (m_current + GetPagesShown() <= m_last)
        SetCurrentPage(m_current + GetPagesShown());
}

void CPreviewPaging::Previous() {
    SetCurrentPage(m_current - GetPagesShown());
}

void CPreviewPaging::SetZoom(int zoom) {
    const bool wasOut = m_zoom == 0;
    m_zoom = zoom;
    // States 1 and 2 both show one page, so moving between them needs no realigning.
    if (wasOut == (zoom == 0))
        return;
    m_first = Adjust(m_driverFirst, GetPagesShown());
    SetCurrentPage(Adjust(std::max(m_current, m_first), GetPagesShown()));
}

void CPreviewPaging::ZoomIn() {
    SetZoom(std::min(m_zoom + 1, 2));
}

void CPreviewPaging::ZoomOut() {
    if (m_zoom > 0)
        SetZoom(m_zoom - 1);
}

void CPreviewPaging::Click() {
    SetZoom((m_zoom + 1) % 3);
}

void CPreviewPaging::Scroll(int code, int thumbPage) {
    const int shown = GetPagesShown();
    const int range = std::max(0, m_last - m_first);
    int page = m_current;
    switch (code) {
    case LINE_UP:
        if (m_current - shown >= m_first)
            page = m_current - shown;
        break;
    case LINE_DOWN:
        if (m_current + shown <= m_last)
            page = m_current + shown;
        break;
    case PAGE_UP:
    case PAGE_DOWN: {
        // A tenth of the range, rounded up: 25 pages after the first give a step of 3.
        const int step = (range + 9) / 10;
        const int sign = code == PAGE_UP ? -1 : 1;
        page = Adjust(std::clamp(m_current + sign * step, m_first, std::max(m_first, m_last)), shown);
        // Pairing can undo a short step, as when 4 plus 1 is aligned back to 4; then move by the
        // pages shown instead.
        if (page == m_current) {
            const int next = m_current + sign * shown;
            if (next >= m_first && next <= m_last)
                page = next;
        }
        break;
    }
    case TOP:
        page = m_first;
        break;
    case BOTTOM:
        page = Adjust(m_last, shown);
        break;
    case THUMB_POSITION:
        page = Adjust(thumbPage, shown);
        break;
    default:
        // Thumb tracking and the end of a scroll leave the page as it is.
        return;
    }
    SetCurrentPage(page);
}
