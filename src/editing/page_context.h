#pragma once

#include <cstdint>

// What the paragraph block asks of the formatter driver's page context while it lays pages out. A view lays its
// window out without one.
class CPageContext {
public:
    virtual ~CPageContext() = default;

    // True while the driver formats pages with margins of its own: the tags' indents and paragraph spacing are not
    // applied.
    virtual bool IsPageMode() const = 0;
    // True when the layout stops after a line that ends a page.
    virtual bool BuildsPages() const = 0;
    // Raises the widest line of the page to the width, when it is wider.
    virtual void RaiseWidestLine(int32_t width) = 0;
    // The text of the document ended on this page.
    virtual void SetTextEnded() = 0;
    // The page being laid out (the first, 1, without a driver) and the pages laid out so far: an editor attached to a
    // page below that count takes up the text where the page before it ended.
    virtual int GetCurrentPage() const { return 1; }
    virtual int GetPageCount() const { return 0; }
    // The text starts again on the current page: it is the last one known.
    virtual void SetLastPage(int /*page*/) {}

protected:
    CPageContext() = default;
    CPageContext(const CPageContext&) = default;
    CPageContext& operator=(const CPageContext&) = default;
};
