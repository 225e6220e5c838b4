#pragma once

// The page stepping of the print preview: the current page, the pages shown at once (1 or 2 while zoomed out, 1
// while zoomed in), the zoom state (0 the whole pages, 1 and 2 zoomed in) and what each bar command and scroll action
// makes of them. With a pairing driver, pages shown side by side start on the first page of a facing pair, an even
// one; the range runs from the first page shown to the driver's last page once the driver knows it.
class CPreviewPaging {
public:
    // The scroll actions of the vertical bar while zoomed out.
    enum ScrollCode : int {
        LINE_UP,
        LINE_DOWN,
        PAGE_UP,
        PAGE_DOWN,
        THUMB_POSITION,
        THUMB_TRACK,
        TOP,
        BOTTOM,
        END_SCROLL
    };
    static constexpr int UNKNOWN_LAST_PAGE = 0xFFFF;

    // The driver's first page; whether the driver pairs facing pages.
    CPreviewPaging(int firstPage, bool pairs);

    int GetCurrentPage() const { return m_current; }
    int GetPagesShown() const { return m_zoom == 0 ? m_zoomedOutPages : 1; }
    int GetZoomState() const { return m_zoom; }
    int GetFirstPage() const { return m_first; }
    int GetLastPage() const { return m_last; }
    // The driver's last page, as it becomes known.
    void SetLastPage(int last);
    // The first page shown when the page is shown with that many pages.
    int Adjust(int page, int pagesShown) const;

    // One or two pages (58113), next (58114) and previous (58115), zoom in (58117) and out (58118), and a click on
    // a page, which goes round the zoom states.
    void TogglePages();
    void Next();
    void Previous();
    void ZoomIn();
    void ZoomOut();
    void Click();
    // A scroll action while zoomed out; `thumbPage` is the page the released thumb stands on.
    void Scroll(int code, int thumbPage);

private:
    // Changes to or from the zoomed-out state adjust the current page to the pages then shown.
    void SetZoom(int zoom);
    // The page kept within the range.
    void SetCurrentPage(int page);

    int m_driverFirst;
    bool m_pairs;
    int m_first;
    int m_last = UNKNOWN_LAST_PAGE;
    int m_current;
    int m_zoomedOutPages = 1;
    int m_zoom = 0;
};
