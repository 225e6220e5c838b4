/*
 * Lays out and draws pages for printing and preview, each body framed by a header and footer where
 * the style has them. AddAreas puts these areas into a page's record; LayoutNextPage measures
 * them, pulls in the body where they collide and stores the final places; DrawPage works from that
 * record and refuses a page whose areas have no size yet. One editor serves the headers and
 * another the footers of all pages, so HandOver must load the right text before each measuring or
 * drawing. The y axis points up: a rectangle's top is its larger number.
 */
#include "editing/print_driver.h"

#include "document/objects/output_device.h"
#include "editing/document_adaptor.h"
#include "editing/edit_controller.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/page_editor.h"
#include "editing/page_loop.h"
#include "storage/doc_content.h"

#include <algorithm>

namespace {

int AreaIndex(int area) {
    return area == CPageStyle::AREA_HEADER ? 0 : 1;
}

} // namespace

// The base class is built first and gets the raw content pointer; only then does m_ownedContent
// take over the ownership. Moving the content any earlier would hand the base a null pointer.
CPrintDriver::CPrintDriver(std::unique_ptr<CEditController> editor, std::unique_ptr<CLayoutManager> layout,
                           COutputDevice& device, const CPageStyle& style, const CPathName& path,
                           std::unique_ptr<CDocContent> content, CDocumentHost* host, uint32_t outputFlags)
    : CFormatterDriver(std::move(editor), std::move(layout), device, content.get(), OPTION_PAGE_NUMBERS, style, path,
                       host, outputFlags),
      m_ownedContent(std::move(content)) {}

CPrintDriver::~CPrintDriver() {
    // Everything that reads the content goes before it.
    for (auto& editor : m_areaEditors)
        editor.reset();
    if (m_editor)
        m_device.ReleaseEditor(m_editor.get());
    // Editor and layout are members of the base class and would otherwise outlive m_ownedContent,
    // which is destroyed with this class's own members.
    m_editor.reset();
    m_layout.reset();
}

CPageEditor* CPrintDriver::GetAreaEditor(int area) const {
    return m_areaEditors[AreaIndex(area)].get();
}

FixRect CPrintDriver::GetPageRect(const CPageLoop* loop) const {
    return loop ? loop->drawRect : m_pageRect;
}

void CPrintDriver::TakeUnprintable(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom,
                                   const CPageLoop* loop) const {
    if (!loop)
        return;
    // A margin loses the part the printer cannot reach anyway: 1000 with 250 unprintable leaves
    // 750, and 200 leaves 0 rather than a negative margin.
    left = std::max(0, left - loop->unprintableLeft);
    top = std::max(0, top - loop->unprintableTop);
    right = std::max(0, right - loop->unprintableRight);
    bottom = std::max(0, bottom - loop->unprintableBottom);
}

void CPrintDriver::AddAreas(PageRecord& record, int page) {
    const int kind = m_style.PageKind(page);
    for (int area : {CPageStyle::AREA_HEADER, CPageStyle::AREA_FOOTER}) {
        const CByteBuffer* source = m_style.GetAreaText(area, kind);
        // An empty text makes no area. The null pointer then measures as height 0 and is passed
        // over in drawing.
        if (!source || source->GetLength() == 0)
            continue;
        auto made = std::make_unique<PageArea>();
        made->area = area;
        made->pageKind = kind;
        made->source = source;
        (area == CPageStyle::AREA_HEADER ? record.header : record.footer) = std::move(made);
    }
}

int CPrintDriver::AdjustPageFlags(int page, bool preview, int pagesShown) const {
    return FirstShownPage(page, preview && pagesShown == 2 && !m_alternateMode);
}

bool CPrintDriver::IsPageLaidOut(int page) const {
    // If the first page is 3 and the pair shown starts at 2, page 2 counts as laid out and page 1
    // does not.
    if (page < m_first)
        return page == AdjustPageFlags(m_first, true, 2);
    return CFormatterDriver::IsPageLaidOut(page);
}

int CPrintDriver::GetStartPage(const CPageLoop* loop) const {
    return loop ? loop->firstPage : AdjustPageFlags(m_first, true, 2);
}

bool CPrintDriver::GoToPage(int page, const CPageLoop* loop, bool force) {
    return loop && CFormatterDriver::GoToPage(page, loop, force);
}

// Both editors are made together even if the page has just one area, so LayoutNextPage needs to
// test only the first. The box has no height yet; HandOver supplies the real one.
void CPrintDriver::CreateAreaEditors(const FixRect& text) {
    const CBox box{0, 0, text.right - text.left};
    for (int area : {CPageStyle::AREA_HEADER, CPageStyle::AREA_FOOTER}) {
        auto& editor = m_areaEditors[AreaIndex(area)];
        editor = std::make_unique<CPageEditor>(std::make_unique<CPageContext>(this, static_cast<uint16_t>(area)));
        editor->Attach(m_device, box, CDocumentAdaptor::FLAGS_PRINT_AREA, nullptr);
    }
}

void CPrintDriver::HandOver(PageArea& area, const CBox& box) {
    CPageEditor& editor = *m_areaEditors[AreaIndex(area.area)];
    const CByteBuffer*& last = m_lastSource[AreaIndex(area.area)];
    // Buffers are compared by address, so pages that share one only need the new box. A text
    // changed in place would go unnoticed here.
    if (area.source != last) {
        editor.LayOutText(CCharString(reinterpret_cast<const char*>(area.source->GetData()),
                                      static_cast<int>(area.source->GetLength())),
                          box);
        last = area.source;
    } else {
        editor.Resize(box, true);
    }
}

int32_t CPrintDriver::MeasureArea(PageArea* area, const FixRect& text, int32_t pageHeight, bool remeasure) {
    if (!area)
        return 0;
    // The stored height is the one LayoutNextPage settled on, which may have been cut to fit;
    // remeasure asks the editor afresh.
    if (!remeasure && (area->flags & PageArea::SIZE_SET))
        return area->height;
    area->origin = DevicePoint{text.left, text.top};
    // The text gets the full page height to spread in, so that the size read back is not bound by
    // the smaller box of an earlier drawing.
    HandOver(*area, CBox{pageHeight, 0, text.right - text.left});
    int32_t width = 0;
    int32_t height = 0;
    m_areaEditors[AreaIndex(area->area)]->GetPageSize(width, height);
    return height;
}

bool CPrintDriver::LayoutNextPage(bool remeasure, const CPageLoop* loop) {
    if (!loop)
        return false;
    // Pages before the first are left to the base driver and get no header or footer measured
    // here.
    if (m_current + 1 < m_first)
        return CFormatterDriver::LayoutNextPage(remeasure, loop);
    FixRect pageRect;
    PageRecord* record = LayOutBody(loop, pageRect);
    if (!record)
        return false;
    const FixRect text = RecordRect(*record);
    const int32_t pageHeight = pageRect.top - pageRect.bottom;
    if (!m_areaEditors[0])
        CreateAreaEditors(text);
    int32_t headerHeight = MeasureArea(record->header.get(), text, pageHeight, remeasure);
    int32_t footerHeight = MeasureArea(record->footer.get(), text, pageHeight, remeasure);

    const int kind = m_style.PageKind(m_current);
    const auto scaled = [&](int32_t bigPoints) { return m_device.ScaleToDevice(m_editor.get(), bigPoints); };
    // The distance counts from the paper's edge, while the page rectangle starts inside it: 720
    // with 200 unprintable leaves a gap of 520, and 100 leaves 0. Without a header there is no gap
    // to keep.
    int32_t headerGap = headerHeight ? std::max(0, scaled(m_style.m_headerDistance[kind]) - loop->unprintableTop) : 0;
    int32_t footerGap =
        footerHeight ? std::max(0, scaled(m_style.m_footerDistance[kind]) - loop->unprintableBottom) : 0;
    const int32_t minimum = scaled(MinimumTextArea());
    // The gaps are fitted before the totals are built from them.
    FitMargins(footerGap, headerGap, pageHeight, minimum);
    int32_t headerTotal = headerHeight + headerGap;
    int32_t footerTotal = footerGap + footerHeight;
    // With the page top at 0 and the text top at -900, a header total of 1100 exceeds the 900
    // available, so the body's top moves down to -1100.
    const bool headerOverlaps = pageRect.top - text.top < headerTotal;
    const bool footerOverlaps = text.bottom - pageRect.bottom < footerTotal;
    if (headerOverlaps || footerOverlaps) {
        FitMargins(headerTotal, footerTotal, pageHeight, minimum);
        headerHeight = std::min(headerHeight, std::max(0, headerTotal - headerGap));
        footerHeight = std::min(footerHeight, std::max(0, footerTotal - footerGap));
        FixRect body = text;
        if (headerOverlaps)
            body.top = pageRect.top - headerTotal;
        if (footerOverlaps)
            body.bottom = pageRect.bottom + footerTotal;
        // The smaller area must be in the record before AttachBody is given it.
        record->origin = DevicePoint{body.left, body.top};
        record->height = body.top - body.bottom;
        // Laid out again from the page's start, so that the page's end follows the smaller area.
        AttachBody(*record);
    }
    if (PageArea* header = record->header.get()) {
        header->origin = DevicePoint{text.left, pageRect.top - headerGap};
        header->width = record->width;
        // This is the measured height unless the total was refitted; then the gap stays whole and
        // the area takes the cut.
        header->height = headerTotal - headerGap;
        // SIZE_SET lets MeasureArea reuse the height and DrawPage accept the page.
        header->flags |= PageArea::ORIGIN_SET | PageArea::SIZE_SET;
    }
    if (PageArea* footer = record->footer.get()) {
        // The origin is the footer's top edge. With the page bottom at -12000, a gap of 300 and a
        // height of 500, it lies at -11200 and the footer ends at -11700, the gap above the
        // bottom.
        footer->origin = DevicePoint{text.left, pageRect.bottom + footerTotal};
        footer->width = record->width;
        footer->height = footerTotal - footerGap;
        footer->flags |= PageArea::ORIGIN_SET | PageArea::SIZE_SET;
    }
    return true;
}

bool CPrintDriver::DrawArea(PageArea* area, const FixRect& clip) {
    if (!area)
        return true;
    const FixRect rect{area->origin.x, area->origin.y, area->origin.x + area->width, area->origin.y - area->height};
    const FixRect clipped = Intersect(rect, clip);
    if (IsEmpty(clipped))
        return true;
    // The editor may hold another page's text when this page's size was known.
    HandOver(*area, CBox{area->height, 0, area->width});
    m_areaEditors[AreaIndex(area->area)]->Draw(area->origin, clipped);
    return true;
}

bool CPrintDriver::DrawPage(const FixRect& clip) {
    // A page before the first stays blank, which counts as success.
    if (m_current < m_first)
        return true;
    PageRecord* record = FindPageRecord(m_current);
    if (!record || !(record->flags & PageRecord::ORIGIN_SET))
        return false;
    // A missing area counts as measured. Both areas are checked before anything is drawn, so a
    // refused page leaves no partial output.
    const auto measured = [](const PageArea* area) { return !area || (area->flags & PageArea::SIZE_SET); };
    if (!measured(record->header.get()) || !measured(record->footer.get()))
        return false;
    DrawArea(record->header.get(), clip);
    DrawBody(*record, clip, false);
    DrawArea(record->footer.get(), clip);
    return true;
}
