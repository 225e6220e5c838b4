#pragma once

#include "document/objects/cached_box.h"
#include "editing/formatter_driver.h"

#include <memory>

class CPageEditor;

// The formatter driver of printing and print preview: pages on the drawing rectangle of the page loop, less the
// printer's unprintable margins, with the page style's headers and footers laid out and drawn by two area editors.
// It owns the content it prints (opened for the print from a file the document prepared) and formats page numbers.
class CPrintDriver : public CFormatterDriver {
public:
    CPrintDriver(std::unique_ptr<CEditController> editor, std::unique_ptr<CLayoutManager> layout, COutputDevice& device,
                 const CPageStyle& style, const CPathName& path, std::unique_ptr<CDocContent> content,
                 CDocumentHost* host, uint32_t outputFlags);
    ~CPrintDriver() override;

    // Without a page loop there is no page.
    bool GoToPage(int page, const CPageLoop* loop, bool force) override;
    // The body as the base driver lays it out, then the header and footer heights measured and the body moved in
    // where they would overlap it.
    bool LayoutNextPage(bool remeasure, const CPageLoop* loop) override;
    // Header, body (without filling the background) and footer; false when an area was never measured.
    bool DrawPage(const FixRect& clip) override;
    bool HasHeaders() const override { return true; }
    // Of the pages before the first, only the one a two-page preview shows beside it.
    bool IsPageLaidOut(int page) const override;
    // The first page asked for, else the first a two-page preview shows.
    int GetStartPage(const CPageLoop* loop) const override;

    CPageEditor* GetAreaEditor(int area) const;

    // In the alternate mode a two-page preview shows the pages as they come, from the first one, and no page before
    // the first stands beside it.
    void SetAlternateMode(bool on) { m_alternateMode = on; }
    bool IsAlternateMode() const { return m_alternateMode; }
    // The first page shown from the page: in a two-page preview an even one, unless in the alternate mode.
    int AdjustPageFlags(int page, bool preview, int pagesShown) const;

protected:
    FixRect GetPageRect(const CPageLoop* loop) const override;
    int32_t MinimumTextArea() const override { return 144; }
    void TakeUnprintable(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom,
                         const CPageLoop* loop) const override;
    void AddAreas(PageRecord& record, int page) override;

private:
    // The header and footer editors, made once at the first page's width.
    void CreateAreaEditors(const FixRect& text);
    // The area's height, measured by laying its text out unless it is known and `remeasure` is clear.
    int32_t MeasureArea(PageArea* area, const FixRect& text, int32_t pageHeight, bool remeasure);
    // The area editor holds the area's text, laid out in the box.
    void HandOver(PageArea& area, const CBox& box);
    bool DrawArea(PageArea* area, const FixRect& clip);

    std::unique_ptr<CDocContent> m_ownedContent;
    std::unique_ptr<CPageEditor> m_areaEditors[2];
    // The text each area editor holds.
    const CByteBuffer* m_lastSource[2] = {};
    bool m_alternateMode = false;
};
