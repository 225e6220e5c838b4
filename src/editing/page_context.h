#pragma once

#include <cstdint>

class CCharString;
class CFormatterDriver;

// What the layout and the editor ask of the formatter driver while it lays pages out, for the page's body or for one
// of its header and footer areas. A view lays its window out without one. Without a driver it answers as for a
// single first page.
class CPageContext {
public:
    enum : uint16_t { AREA_BODY = 0, AREA_HEADER = 1, AREA_FOOTER = 2 };

    CPageContext(CFormatterDriver* driver, uint16_t area) : m_driver(driver), m_area(area) {}
    virtual ~CPageContext() = default;

    // True while the driver formats pages with margins of its own: the tags' indents and paragraph spacing are not
    // applied.
    virtual bool IsPageMode() const { return m_pageMode; }
    // True when the layout stops after a line that ends a page and leaves a line crossing the page's bottom to the
    // next page.
    virtual bool BuildsPages() const { return m_buildsPages; }
    // Raises the widest line of the page to the width, when it is wider.
    virtual void RaiseWidestLine(int32_t width);
    // The text of the document ended on this page: it is the last one.
    virtual void SetTextEnded();
    // The page being laid out (the first, 1, without a driver) and the number of the last page whose end is known (0
    // without a driver), both counted as page numbers are: an editor attached to a page below that one takes up the
    // text where the page before it ended.
    virtual int GetCurrentPage() const;
    virtual int GetLastPageLaidOut() const;
    // The text starts on the page (ignored for headers and footers).
    virtual void SetCurrentPage(int page);
    // Where the text goes on after the page just laid out, as a position text.
    virtual void SetPageEnd(const CCharString& position);
    // Where the text laid out for the current page begins, as a position text: the body's start, or its header's or
    // footer's for their contexts.
    virtual void SetPageStart(const CCharString& position);

    // The driver's first page (0 without one), its options (bit 0 added for headers and footers), the page style's
    // option and the display flags of its output options.
    int GetFirstPage() const;
    uint32_t GetOptions() const;
    uint8_t GetStyleOption() const;
    uint32_t GetDisplayFlags() const;
    // The text of a page field (code 17 the page number); false without a driver or for another code.
    bool FormatPageField(int code, CCharString& text) const;

    CFormatterDriver* GetDriver() const { return m_driver; }
    uint16_t GetArea() const { return m_area; }
    int32_t GetWidestLine() const { return m_widestLine; }

protected:
    CPageContext() = default;
    CPageContext(const CPageContext&) = default;
    CPageContext& operator=(const CPageContext&) = default;

private:
    bool m_pageMode = true;
    bool m_buildsPages = true;
    int32_t m_widestLine = 0;
    CFormatterDriver* m_driver = nullptr;
    uint16_t m_area = AREA_BODY;
};
