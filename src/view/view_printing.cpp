// Printing and print preview: every job reads a copy of the document's working file through an editor set of its
// own, so the document on screen, its editor and its file stay as they are; the print driver lays the pages out and
// draws them on the printer's context or, for the preview, on images.

#include "view/view_printing.h"

#include "app/program_messages.h"
#include "app/tesvik_doc.h"
#include "app/view_frame.h"
#include "editing/edit_controller.h"
#include "editing/layout_manager.h"
#include "editing/page_loop.h"
#include "editing/print_driver.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/fonts/font_cache.h"
#include "platform/modal/modal_seam.h"
#include "storage/doc_content.h"
#include "view/print_job.h"
#include "view/print_preview.h"
#include "view/tesvik_view.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

// Information flag: the document can be neither saved nor copied.
constexpr uint32_t kInfoNoCopy = 0x8000;
// Display flag: no back colours or fills.
constexpr uint32_t kDisplayNoBackColours = 0x200;
constexpr int32_t kPaperWhite = 0xFFFFFF;

} // namespace

// Both the engine's document and its owner must be there before the flags are read; a view without
// either may not print.
bool CViewPrinting::MayPrint() const {
    const CViewSource& source = m_view.GetSource();
    return source.document && source.owner && (source.document->GetInfoFlags() & kInfoNoCopy) == 0;
}

// Builds the job in stages, each needing the one before: copy of the file, content opened from it,
// editor attached to that content, render state, print driver. Any stage that fails returns null
// before the main frame is marked, so only a job that is returned has to go through EndPrinting.
std::unique_ptr<CPrintJob> CViewPrinting::BeginPrinting(CViewDeviceContext& dc, CPrintInfo& info, int pagesShown) {
    const CViewSource& source = m_view.GetSource();
    CTesvikDoc* document = source.owner;
    CPageStyle* style = document ? document->GetPageSetup() : nullptr;
    if (!MayPrint() || !style || !m_view.GetOutputDevice() || !source.styles || !m_view.GetShell())
        return nullptr;
    auto job = std::make_unique<CPrintJob>();
    job->dc = &dc;
    if (!document->MakeDatabaseCopy(job->copy))
        return nullptr;
    // The content opened here belongs to the job alone; it takes over the read-only state and
    // flags of the document on screen and is handed to the driver below, together with the editor
    // and layout that work on it.
    std::unique_ptr<CDocContent> content = document->OpenDatabaseCopy(job->copy);
    if (!content) {
        job->copy.Empty();
        return nullptr;
    }
    content->SetReadOnly(document->IsReadOnly());
    if (!content->AttachEditor(source.contentEditor, source.styles, static_cast<int>(document->GetFlags())))
        return nullptr;
    std::unique_ptr<CEditController> editor;
    std::unique_ptr<CLayoutManager> layout;
    if (!m_view.InitEditor(editor, *m_view.GetOutputDevice(), layout, &dc, content.get(), nullptr, nullptr))
        return nullptr;
    if (CViewRenderState* state = m_view.GetRenderState(editor.get())) {
        // An inch has 2540 hundredths of a millimetre, so this is their number per dot in 16.16:
        // at 600 dpi 65536 * 2540 / 600 gives 277435, about 4.23. The lower bound of 1 keeps a
        // context without a resolution from dividing by zero.
        state->m_deviceScale = static_cast<int32_t>(int64_t(0x10000) * 2540 / std::max(1, dc.GetDpiX()));
        state->m_colourCount = 1 << 24;
        state->m_paletteColours = info.preview;
        state->m_defaultBackColour = kPaperWhite;
        state->m_backColour = kPaperWhite;
    }
    job->driver =
        std::make_unique<CPrintDriver>(std::move(editor), std::move(layout), *m_view.GetOutputDevice(), *style,
                                       document->GetPathName(), std::move(content), m_view.GetDocumentEngine(), 0);
    // Pages that do not face each other pair as they come: a two-page preview starts on the first page.
    job->driver->SetAlternateMode(!style->HasFacingPages());
    // The driver may choose another page than its own first one, depending on the preview and the
    // pages shown; minimum and current page both start from its answer.
    const int first = job->driver->AdjustPageFlags(job->driver->GetFirstPage(), info.preview, pagesShown);
    info.minPage = first;
    info.currentPage = first;
    if (CViewFrame* frame = m_view.GetMainFrame())
        frame->MarkRequestOpen(true);
    return job;
}

// With a driver, a page is printed as long as it is not past the driver's last page: of 3 pages,
// page 3 goes on and page 4 stops. Both numbers are compared as 16-bit values. Without a driver
// nothing is printed, and the current page is pushed past the minimum: minimum 1 and current 1
// become current 2.
void CViewPrinting::UpdateContinuePrinting(const CPrintJob* job, CPrintInfo& info) {
    if (job && job->driver) {
        info.continuePrinting =
            static_cast<uint16_t>(job->driver->GetLastPage()) >= static_cast<uint16_t>(info.currentPage);
        return;
    }
    info.continuePrinting = false;
    if (info.minPage >= info.currentPage)
        info.currentPage = info.minPage + 1;
}

// Runs before each page, because PrintPage sets a mapping of its own on the same context. The job
// may be null: the mapping is still set, but the back colour stays as it was.
void CViewPrinting::PreparePrintContext(CViewDeviceContext& dc, CPrintInfo& info, const CPrintJob* job) {
    // One logical unit per device pixel, y growing upward.
    dc.SetWindowExtent(DeviceSize{1, 1});
    // The negative y extent turns the axis: a page 3000 pixels high reaches from logical 0 down to
    // -3000.
    dc.SetViewportExtent(DeviceSize{1, -1});
    dc.SetWindowOrigin(DevicePoint{});
    dc.SetViewportOrigin(DevicePoint{});
    UpdateContinuePrinting(job, info);
    dc.SetBackMode(CViewDeviceContext::BACK_TRANSPARENT);
    const CViewRenderState* state = job && job->driver ? m_view.GetRenderState(job->driver->GetEditor()) : nullptr;
    if (state && !(state->m_displayFlags & kDisplayNoBackColours))
        dc.SetBackColour(state->m_backColour.value_or(kPaperWhite));
}

// Expects PreparePrintContext to have run for this page. Returns without drawing when the job has
// no driver, editor, render state or context.
void CViewPrinting::PrintPage(CPrintJob& job, CPrintInfo& info, QSize pixels, const QMargins& unprintable) {
    CPrintDriver* driver = job.driver.get();
    LayoutKey key = driver ? driver->GetEditor() : nullptr;
    CViewRenderState* state = key ? m_view.GetRenderState(key) : nullptr;
    if (!state || !job.dc)
        return;
    CViewDeviceContext& dc = *job.dc;
    CViewFrame* frame = m_view.GetMainFrame();
    // The earlier redraw setting is remembered, so that a frame whose redraw was already off is
    // not switched on at the end.
    const bool redrawWasOn = frame ? frame->EnableRedraw(false) : false;
    m_view.BeginDrawing(key, &dc);

    // Converted with the plain mapping of PreparePrintContext, before SetMapping receives the
    // rectangle; the viewport origin is saved at the same point and put back after drawing.
    ViewRect rect = dc.DPtoLP(ViewRect{0, 0, pixels.width(), pixels.height()});
    const DevicePoint viewportOrigin = dc.GetViewportOrigin();
    m_view.Mapping().SetMapping(key, 100, false, &rect, 0, nullptr);
    const DevicePoint origin = dc.DPtoLP(DevicePoint{});
    // Turns a margin in pixels into a logical length: taking off the converted origin leaves only
    // the distance, and the absolute value is needed because y runs the other way.
    const auto logical = [&](int x, int y) {
        const DevicePoint point = dc.DPtoLP(DevicePoint{x, y});
        return DevicePoint{std::abs(point.x - origin.x), std::abs(point.y - origin.y)};
    };
    const DevicePoint topLeft = logical(unprintable.left(), unprintable.top());
    const DevicePoint bottomRight = logical(unprintable.right(), unprintable.bottom());
    // The page keeps its width but starts at 0 on the left: a rectangle from 50 to 2450 becomes 0
    // to 2400.
    const FixRect page{0, rect.top, rect.right - rect.left, 0};
    driver->SetPageRect(page);
    CViewMapping::StoreArea(*state, key, ViewRect{0, rect.top, rect.right - rect.left, 0});
    // The fonts held for this editor are released at the end of every page, so the font has to be
    // realised again for this one.
    state->m_fontDirty = true;

    CPageLoop loop;
    loop.currentPage = info.currentPage;
    loop.firstPage = info.minPage;
    loop.lastPage = info.maxPage;
    loop.twoPages = info.preview && info.previewPages == 2;
    loop.drawRect = page;
    loop.unprintableLeft = topLeft.x;
    loop.unprintableTop = topLeft.y;
    loop.unprintableRight = bottomRight.x;
    loop.unprintableBottom = bottomRight.y;
    const int n = info.currentPage;
    // The lower bound is the minimum set by BeginPrinting; the upper one is asked of the driver
    // again, since its page count can change as pages are laid out.
    if (n >= info.minPage && n <= driver->GetLastPage())
        driver->GoToPage(n, &loop, false);
    driver->DrawPage(page);

    dc.SetViewportOrigin(viewportOrigin);
    // Keeps the info in step with the driver after the page is drawn.
    if (info.maxPage != driver->GetLastPage())
        info.maxPage = driver->GetLastPage();
    if (g_FontCache)
        g_FontCache->ReleaseOwner(key);
    m_view.EndDrawing(key, &dc);
    if (frame && redrawWasOn)
        frame->EnableRedraw(true);
}

// Takes the job over and accepts null. The render state is found by the editor's address, so it
// must be removed while the driver still holds the editor; only then is the job destroyed. The
// context belongs to the caller, and the state lets go of it first.
void CViewPrinting::EndPrinting(std::unique_ptr<CPrintJob> job) {
    if (job && job->driver) {
        if (CViewRenderState* state = m_view.GetRenderState(job->driver->GetEditor()))
            state->ClearDC();
        m_view.RemoveRenderState(job->driver->GetEditor());
    }
    job.reset();
    if (CViewFrame* frame = m_view.GetMainFrame())
        frame->MarkRequestOpen(false);
}

// Returns 0 when printing is refused, the dialog is cancelled, or the job or the printer cannot be
// started.
int CViewPrinting::PrintDocument(QPrinter& printer, bool direct) {
    CTesvikDoc* document = m_view.GetSource().owner;
    CPageStyle* style = document ? document->GetPageSetup() : nullptr;
    if (!MayPrint() || !style)
        return 0;
    CPrintInfo info;
    info.minPage = style->m_firstPage;
    // Zero in both means no range: printing then starts at the minimum page and runs to the
    // driver's last page. A range of 3 to 5 prints at most those three pages.
    int from = 0;
    int to = 0;
    if (!direct) {
        QPrintDialog dialog(&printer, &m_view);
        dialog.setMinMax(info.minPage, info.maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (m_view.DoModalDialog(dialog) != QDialog::Accepted)
            return 0;
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        }
    }
    const int resolution = printer.resolution();
    const QPageLayout pageLayout = printer.pageLayout();
    const QRect full = pageLayout.fullRectPixels(resolution);
    const QRect paintable = pageLayout.paintRectPixels(resolution);
    // QRect's right and bottom name the last pixel inside, so differences of equal edges are
    // exact: paper 0 to 4959 with a paintable part from 100 to 4859 gives 100 on either side.
    const QMargins unprintable(paintable.left() - full.left(), paintable.top() - full.top(),
                               full.right() - paintable.right(), full.bottom() - paintable.bottom());
    QPainter painter;
    CViewDeviceContext dc(&painter, paintable.size());
    // Must come before BeginPrinting, which works out the device scale from it.
    dc.SetDpi(resolution, resolution);
    std::unique_ptr<CPrintJob> job = BeginPrinting(dc, info, 1);
    if (!job)
        return 0;
    // The printer is opened only once the job exists, so a job that fails starts no output. If
    // opening fails, the job must still be ended to take the mark off the frame.
    if (!painter.begin(&printer)) {
        EndPrinting(std::move(job));
        return 0;
    }
    int printed = 0;
    const int last = to > 0 ? to : 0xFFFF;
    // A start below the minimum is raised to it. The loop ends at the end of the range or, through
    // continuePrinting, after the driver's last page.
    for (info.currentPage = std::max(from, info.minPage); info.currentPage <= last; ++info.currentPage) {
        PreparePrintContext(dc, info, job.get());
        if (!info.continuePrinting)
            break;
        // The printer already stands on a fresh page after begin, so a new one is asked for only
        // between pages.
        if (printed > 0)
            printer.newPage();
        PrintPage(*job, info, paintable.size(), unprintable);
        ++printed;
    }
    painter.end();
    EndPrinting(std::move(job));
    return printed;
}

void CViewPrinting::OnFilePrint(bool direct) {
    if (!MayPrint())
        return;
    QPrinter printer(QPrinter::HighResolution);
    PrintDocument(printer, direct);
}

void CViewPrinting::OnFilePrintPreview() {
    // One preview at a time: the guarded pointer turns null by itself once the preview is deleted.
    if (!MayPrint() || m_preview)
        return;
    QWidget* frame = m_view.GetParentFrame();
    // The parent frame is passed on only when it is not the view's own top-level window.
    auto* preview = new CPrintPreview(m_view, frame != m_view.window() ? frame : nullptr);
    if (!preview->Start()) {
        delete preview;
        ShowMessage(MSG_WARNING, MSG_COMMAND_FAILURE);
        return;
    }
    m_preview = preview;
}

void CViewPrinting::ClosePreview() {
    // Deleting null does nothing, so this may be called with no preview showing.
    delete m_preview.data();
}
