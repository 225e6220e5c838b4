#pragma once

#include "document/objects/device_types.h"
#include "editing/page_style.h"
#include "foundation/char_string.h"
#include "foundation/fix_geometry.h"
#include "foundation/path_name.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDocContent;
class CDocumentHost;
class CEditController;
class CLayoutManager;
class COutputDevice;
class CPageContext;
class CPageEditor;
struct CPageLoop;

// Lays a document out page by page onto a device and draws one page at a time, for printing, print preview and
// pictures. It keeps one record per page reached (where its text starts, its text area, its header and footer
// areas), so that going back to a page lays it out again from its own start. Lengths are device units, y up.
//
// The editor that formats the pages and its layout manager are the driver's; the device is the caller's and
// outlives the driver.
class CFormatterDriver {
public:
    // `lastPage` while the text goes on.
    static constexpr int NO_LAST_PAGE = 0xFFFF;
    // Options: bit 0 (added by the header and footer contexts) marks an area, bit 1 formats page numbers.
    enum : uint32_t { OPTION_AREA = 1, OPTION_PAGE_NUMBERS = 2 };
    // Output flags: rectangles drawn without their backgrounds (display flag 0x200), areas not erased before they
    // are drawn (display flag 0x1000).
    enum : uint32_t { OUTPUT_NO_BACKGROUNDS = 1, OUTPUT_NO_ERASE = 2 };
    // Page fields: code 17 writes the page number; 18 and 19 are known and write nothing.
    enum : int { FIELD_PAGE_NUMBER = 17, FIELD_LAST = 19 };
    // Output modes of DefaultPageDepth that print or preview.
    static constexpr int32_t OUTPUT_PRINT_OR_PREVIEW = 0xC;

    // A header or footer of one page.
    struct PageArea {
        enum : uint16_t { ORIGIN_SET = 1, SIZE_SET = 2 };
        int area = 0;
        int pageKind = 0;
        const CByteBuffer* source = nullptr;
        DevicePoint origin;
        int32_t width = 0;
        int32_t height = 0;
        uint16_t flags = 0;
        // Where the area's text begins, as a position text.
        CCharString start;
    };
    struct PageRecord {
        enum : uint16_t { ORIGIN_SET = 1, END_STORED = 2 };
        std::unique_ptr<PageArea> header;
        std::unique_ptr<PageArea> footer;
        // The page rectangle the page was laid out on.
        FixRect page;
        // The text area: its top-left corner and size.
        DevicePoint origin;
        int32_t width = 0;
        int32_t height = 0;
        uint16_t flags = 0;
        // Where the page's text begins and where it goes on after the page, as position texts.
        CCharString start;
        CCharString end;
    };

    CFormatterDriver(std::unique_ptr<CEditController> editor, std::unique_ptr<CLayoutManager> layout,
                     COutputDevice& device, CDocContent* content, uint32_t options, const CPageStyle& style,
                     const CPathName& path, CDocumentHost* host, uint32_t outputFlags);
    CFormatterDriver(const CFormatterDriver&) = delete;
    CFormatterDriver& operator=(const CFormatterDriver&) = delete;
    virtual ~CFormatterDriver();

    // Draws the current page within the clip; false when it has no record.
    virtual bool DrawPage(const FixRect& clip);
    // Lays pages out up to the page; whether it exists (false past the end of the text).
    virtual bool GoToPage(int page, const CPageLoop* loop, bool force);
    // Lays out page `current` + 1.
    virtual bool LayoutNextPage(bool remeasure, const CPageLoop* loop);
    // Whether the driver lays out headers and footers.
    virtual bool HasHeaders() const { return false; }
    // Whether the page needs no more laying out to be drawn: a page before the first, or one whose record is made.
    virtual bool IsPageLaidOut(int page) const;
    // The page a print or preview starts on.
    virtual int GetStartPage(const CPageLoop*) const { return m_first; }

    // After an edit, lays the page out again from its start: on a page of another size (or with `force`) as when it
    // is first reached, else in its text area as it stands. The pages after it are laid out afresh when reached
    // again. False when the page was the last one and the text now goes on after it.
    bool UpdatePage(int page, const CPageLoop* loop, bool force);

    // Shrinks two opposite margins so that at least the minimum of the room remains: an excess up to the larger
    // margin comes from it, a larger one from both by halves. No margin goes below 0.
    static void FitMargins(int32_t& a, int32_t& b, int32_t available, int32_t minimum);
    // In a two-page preview the page rounded down to an even one.
    static int FirstShownPage(int page, bool twoPages);
    // The depth of a page without setup, as (x, -x): 870 big points for printing and preview, else 1080.
    static DevicePoint DefaultPageDepth(int32_t outputMode);
    static uint32_t CombineFlags(uint32_t& word, uint32_t flags) { return word |= flags; }

    // Code 17 writes the page number (of the page, else the current one) in the page style's numbering, when
    // page numbers are formatted; true for the codes 17 to 19.
    bool FormatPageField(int code, CCharString& text, int page = 0) const;
    // The display flags of the output flags.
    uint32_t GetDisplayFlags() const;

    // The page's record, made on first use (taking up the text where the page before ended); pages before the
    // first use the first page's.
    PageRecord& GetPageRecord(int page);
    PageRecord* FindPageRecord(int page);
    // The text area of a laid-out page (empty when none).
    FixRect GetPageBox(int page);
    // The page rectangle, y up.
    void SetPageRect(const FixRect& rect) { m_pageRect = rect; }

    // What the page contexts forward.
    void SetCurrentPage(int page) { m_current = page; }
    void SetLastPage(int page) { m_lastPage = page; }
    void SetPageEnd(const CCharString& position);
    // Where the text of the page's body (area 0), header or footer begins, as a position text.
    void SetPageText(const CCharString& position, int area, int page);
    int GetPagesLaidOut() const;

    int GetCurrentPage() const { return m_current; }
    int GetFirstPage() const { return m_first; }
    int GetLastPage() const { return m_lastPage; }
    uint32_t GetOptions() const { return m_options; }
    const CPageStyle& GetPageStyle() const { return m_style; }
    CEditController* GetEditor() const { return m_editor.get(); }
    CLayoutManager* GetLayout() const { return m_layout.get(); }
    CPageContext* GetPageContext() const { return m_pageContext.get(); }
    COutputDevice& GetDevice() const { return m_device; }
    CDocContent* GetContent() const { return m_content; }
    const CPathName& GetPath() const { return m_path; }

protected:
    // The page rectangle of the page being laid out.
    virtual FixRect GetPageRect(const CPageLoop* loop) const;
    // The smallest text area, in big points.
    virtual int32_t MinimumTextArea() const { return 1; }
    // Margins taken off the page style's before they are fitted (the printer's unprintable margins).
    virtual void TakeUnprintable(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom,
                                 const CPageLoop* loop) const;
    // The page's text area within the page rectangle.
    FixRect TextArea(int page, const FixRect& pageRect, const CPageLoop* loop) const;
    // Steps 1 to 4 of laying out the next page: the record, its text area and the body laid out in it. Null when
    // there is no next page.
    PageRecord* LayOutBody(const CPageLoop* loop, FixRect& pageRect);
    // Draws the page's text area within the clip, with or without its background.
    void DrawBody(const PageRecord& record, const FixRect& clip, bool fill);
    // Lays the current page's body out in the record's text area from the page's start, which the first page
    // takes from the document's start; the page's end is stored as the laying out finds it.
    void AttachBody(PageRecord& record);
    // Headers and footers of a new page record.
    virtual void AddAreas(PageRecord&, int /*page*/) {}

    static FixRect Intersect(const FixRect& a, const FixRect& b);
    static bool IsEmpty(const FixRect& rect) { return rect.left >= rect.right || rect.top <= rect.bottom; }
    static FixRect RecordRect(const PageRecord& record);

    std::unique_ptr<CEditController> m_editor;
    std::unique_ptr<CLayoutManager> m_layout;
    COutputDevice& m_device;
    CDocContent* m_content;
    CPathName m_path;
    std::unique_ptr<CPageContext> m_pageContext;
    CPageStyle m_style;
    int m_current;
    int m_first;
    int m_lastPage = NO_LAST_PAGE;
    FixRect m_pageRect;
    CDocumentHost* m_host;
    uint32_t m_options;
    std::vector<std::unique_ptr<PageRecord>> m_pages;
    uint32_t m_outputFlags;
};
