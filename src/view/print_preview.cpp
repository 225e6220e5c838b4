/*
 * Shows a job's pages on the screen before printing. Start begins the job, builds the paging from
 * its driver and covers the frame's document area; until then there is no paging, and the input
 * handlers test for it. Bar commands, keys, clicks and scroll actions change the paging, after
 * which Refresh draws the pages needed, sets the scroll bar and asks for a repaint; zoomed in,
 * scrolling only moves an offset. Images pass through two caches, one at the page's resolution and
 * one at the size on the screen. Closing ends the job before the document's window returns.
 */
#include "view/print_preview.h"

#include "app/program_resources.h"
#include "app/view_frame.h"
#include "editing/print_driver.h"
#include "foundation/char_string.h"
#include "foundation/command_ids.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"
#include "view/view_printing.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Room around the pages, in screen pixels.
constexpr int kGap = 8;

} // namespace

CPrintPreview::CPrintPreview(CTesvikView& view, QWidget* documentWindow)
    : QWidget(view.window(), Qt::Window), m_view(&view), m_documentWindow(documentWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ResText(57609));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QToolBar(this);
    // Neither the bar nor the scroll bar takes the focus, so that keys keep reaching
    // keyPressEvent.
    m_bar->setFocusPolicy(Qt::NoFocus);
    for (unsigned command : {ID_PREVIEW_PRINT, ID_PREVIEW_NEXT, ID_PREVIEW_PREVIOUS, ID_PREVIEW_PAGES,
                             ID_PREVIEW_ZOOM_IN, ID_PREVIEW_ZOOM_OUT, ID_PREVIEW_CLOSE}) {
        QAction* action = m_bar->addAction(ResText(command));
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    layout->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    m_area = new QWidget(this);
    m_area->setAttribute(Qt::WA_OpaquePaintEvent);
    // The area is a plain widget; its paint, mouse and resize events are handled in eventFilter.
    m_area->installEventFilter(this);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    connect(m_scroll, &QAbstractSlider::actionTriggered, this, [this](int action) { OnScrollAction(action); });
    // Releasing the thumb triggers no slider action of its own, so it is passed on as
    // SliderNoAction, which OnScrollAction reads as the thumb's final position.
    connect(m_scroll, &QAbstractSlider::sliderReleased, this,
            [this] { OnScrollAction(QAbstractSlider::SliderNoAction); });
    row->addWidget(m_area, 1);
    row->addWidget(m_scroll);
    layout->addLayout(row, 1);
}

CPrintPreview::~CPrintPreview() {
    EndJob();
}

bool CPrintPreview::Start() {
    if (!m_view)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // A 600 dpi printer is previewed at 150; the page size in pixels below is taken at the same
    // resolution, so the two must change together.
    m_resolution = std::min(printer.resolution(), int{MAX_RESOLUTION});
    m_pagePixels = printer.pageLayout().fullRectPixels(m_resolution).size();
    m_dc.SetDpi(m_resolution, m_resolution);
    m_info.preview = true;
    m_info.previewPages = 1;
    m_job = m_view->GetPrinting().BeginPrinting(m_dc, m_info, 1);
    if (!m_job)
        return false;
    m_paging = std::make_unique<CPreviewPaging>(m_job->driver->GetFirstPage(), !m_job->driver->IsAlternateMode());
    // Over the frame's document area: its bars and status line stay in sight.
    if (auto* frame = qobject_cast<QMainWindow*>(parentWidget()); frame && frame->centralWidget()) {
        const QWidget* area = frame->centralWidget();
        setGeometry(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
    } else if (QWidget* frame = parentWidget()) {
        setGeometry(frame->geometry());
    }
    if (m_documentWindow)
        m_documentWindow->hide();
    // The paging exists by now, so the resize events that showing brings can already refresh.
    show();
    activateWindow();
    setFocus();
    Refresh();
    return true;
}

// Runs from closeEvent and again from the destructor, where the job is already null. If the view
// has gone, EndPrinting is skipped and the reset alone destroys the job, which deletes its copy.
void CPrintPreview::EndJob() {
    if (m_job && m_view)
        m_view->GetPrinting().EndPrinting(std::move(m_job));
    m_job.reset();
    m_pages.clear();
    m_shownPages.clear();
}

// The pointer returned leads into m_pages, so it must not be kept across a clear of that cache.
const QImage* CPrintPreview::PageImage(int page) {
    if (!m_job || !m_view || page > m_paging->GetLastPage())
        return nullptr;
    if (auto found = m_pages.constFind(page); found != m_pages.constEnd())
        return &*found;
    // A new image for each page: the cached one shares its pixels with m_drawing, and drawing on
    // into it would mix two pages.
    m_drawing = QImage(m_pagePixels, QImage::Format_RGB32);
    m_drawing.fill(Qt::white);
    m_dc.SetImage(&m_drawing);
    m_info.currentPage = page;
    m_info.minPage = m_paging->GetFirstPage();
    m_info.previewPages = m_paging->GetPagesShown();
    m_view->GetPrinting().PreparePrintContext(m_dc, m_info, m_job.get());
    if (!m_info.continuePrinting)
        return nullptr;
    m_view->GetPrinting().PrintPage(*m_job, m_info, m_pagePixels, QMargins());
    m_dc.SetImage(nullptr);
    // Drawing can reveal the end. Asked for page 6 when the text ends on 5, the driver gives 5,
    // SetLastPage pulls the current page back, and the surplus image is dropped uncached.
    const int last = m_job->driver->GetLastPage();
    m_paging->SetLastPage(last);
    if (page > last)
        return nullptr;
    return &*m_pages.insert(page, m_drawing);
}

const QImage* CPrintPreview::ShownPageImage(int page, QSize size) {
    const QImage* image = PageImage(page);
    if (!image)
        return nullptr;
    auto shown = m_shownPages.find(page);
    // One scaled image is kept per page and remade only when the size changes, so repaints are
    // cheap. Ignoring the aspect ratio gives exactly the size asked for; otherwise this comparison
    // could fail at every paint.
    if (shown == m_shownPages.end() || shown->size() != size)
        shown = m_shownPages.insert(page, image->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return &*shown;
}

QString CPrintPreview::PageLabels() const {
    if (!m_job || !m_paging)
        return QString();
    const int first = m_paging->GetCurrentPage();
    // Two pages may be set while the second lies past the end; the label then names one.
    const int shown = first + 1 <= m_paging->GetLastPage() ? m_paging->GetPagesShown() : 1;
    // The resource holds one line per number of pages shown, the first for one page and the second
    // for two.
    const QStringList lines = ResText(STRING_PREVIEW_PAGE_LABELS).split(QLatin1Char('\n'));
    QString line = lines.value(shown - 1);
    // With one page shown both rounds name the same page, and the loop stops once no %u is left to
    // fill.
    for (int page : {first, first + shown - 1}) {
        CCharString label;
        m_job->driver->FormatPageField(CFormatterDriver::FIELD_PAGE_NUMBER, label, page);
        const int at = line.indexOf(QLatin1String("%u"));
        if (at < 0)
            break;
        line.replace(at, 2, FromAnsi(label));
    }
    return line;
}

void CPrintPreview::RunCommand(unsigned command) {
    if (!m_paging)
        return;
    switch (command) {
    case ID_PREVIEW_CLOSE:
        close();
        return;
    case ID_PREVIEW_PRINT: {
        // Held in a local because close() marks this window for deletion. Closing first also ends
        // the preview's job before the print starts.
        QPointer<CTesvikView> view = m_view;
        close();
        if (view)
            view->GetPrinting().OnFilePrint(false);
        return;
    }
    case ID_PREVIEW_PAGES:
        m_paging->TogglePages();
        // The page before the first shows beside it only in pairs.
        m_pages.clear();
        m_shownPages.clear();
        break;
    case ID_PREVIEW_NEXT:
        m_paging->Next();
        break;
    case ID_PREVIEW_PREVIOUS:
        m_paging->Previous();
        break;
    case ID_PREVIEW_ZOOM_IN:
        m_paging->ZoomIn();
        break;
    case ID_PREVIEW_ZOOM_OUT:
        m_paging->ZoomOut();
        break;
    default:
        return;
    }
    // Another page or zoom state starts at the top of the page.
    m_offset = 0;
    Refresh();
}

void CPrintPreview::Refresh() {
    const int page = m_paging->GetCurrentPage();
    // Drawing the pages shown first lets the driver find out where the text ends.
    for (int n = 0; n < m_paging->GetPagesShown(); ++n)
        PageImage(page + n);
    // Drawing may have found the end and moved the current page back, say from 6 to 5; that page
    // needs its image too.
    if (m_paging->GetCurrentPage() != page)
        PageImage(m_paging->GetCurrentPage());
    // Moving the slider from here would otherwise trigger its action signal and come back through
    // OnScrollAction.
    const QSignalBlocker blocker(m_scroll);
    if (m_paging->GetZoomState() == 0) {
        // While the end is unknown the range reaches just past the pages shown: on page 3 with one
        // shown it ends at 4, leaving room to scroll on.
        const int last = m_paging->GetLastPage() == CPreviewPaging::UNKNOWN_LAST_PAGE
                             ? m_paging->GetCurrentPage() + m_paging->GetPagesShown()
                             : m_paging->GetLastPage();
        m_scroll->setRange(m_paging->GetFirstPage(), std::max(m_paging->GetFirstPage(), last));
        m_scroll->setPageStep(m_paging->GetPagesShown());
        m_scroll->setSingleStep(m_paging->GetPagesShown());
        m_scroll->setValue(m_paging->GetCurrentPage());
        m_scroll->setSliderPosition(m_paging->GetCurrentPage());
    } else {
        // Zoomed in, the bar counts screen pixels, not pages: a page 877 pixels high makes 893
        // with its gaps, and in an area of 600 the range is 0 to 293.
        const int height = static_cast<int>(m_pagePixels.height() * Scale()) + 2 * kGap;
        m_scroll->setRange(0, std::max(0, height - m_area->height()));
        m_scroll->setPageStep(std::max(1, m_area->height()));
        m_scroll->setSingleStep(std::max(1, m_area->height() / 10));
        // A taller window shortens the range, so an offset that was valid before may now be too
        // large.
        m_offset = std::clamp(m_offset, 0, m_scroll->maximum());
        m_scroll->setValue(m_offset);
        m_scroll->setSliderPosition(m_offset);
    }
    // The parent is whatever window held the view; only a CViewFrame has the status line.
    if (auto* frame = dynamic_cast<CViewFrame*>(parentWidget()))
        frame->SetStatusText(CViewFrame::STATUS_MESSAGE, CCharString(PageLabels().toLatin1().constData()));
    m_area->update();
}

double CPrintPreview::Scale() const {
    if (m_pagePixels.isEmpty())
        return 1.0;
    // At least 1, so that a tiny area never gives a zero or negative scale.
    const double width = std::max(1, m_area->width() - 2 * kGap);
    const double height = std::max(1, m_area->height() - 2 * kGap);
    switch (m_paging->GetZoomState()) {
    case 0: {
        const int shown = m_paging->GetPagesShown();
        // The gap between two pages is taken off before sharing the width: an area of 1000 leaves
        // 984, less 8 is 976, and two pages 1240 wide get a scale of about 0.39.
        const double across = (width - (shown - 1) * kGap) / (shown * m_pagePixels.width());
        return std::min(across, height / m_pagePixels.height());
    }
    case 1:
        // Fits the width alone; the height may overflow, which the scroll bar covers.
        return width / m_pagePixels.width();
    default:
        // Never below one screen pixel per page pixel; where the area is wider than the page, this
        // equals state 1.
        return std::max(1.0, width / m_pagePixels.width());
    }
}

void CPrintPreview::PaintPages(QWidget& area) {
    QPainter painter(&area);
    // The area is set as opaque, so Qt does not erase it and the whole rectangle must be filled
    // here.
    painter.fillRect(area.rect(), palette().color(QPalette::Dark));
    if (!m_paging)
        return;
    const double scale = Scale();
    const QSize size(static_cast<int>(m_pagePixels.width() * scale), static_cast<int>(m_pagePixels.height() * scale));
    int x = kGap;
    const int y = kGap - (m_paging->GetZoomState() == 0 ? 0 : m_offset);
    for (int n = 0; n < m_paging->GetPagesShown(); ++n) {
        const QImage* image = ShownPageImage(m_paging->GetCurrentPage() + n, size);
        if (!image)
            break;
        painter.drawImage(QPoint(x, y), *image);
        painter.setPen(Qt::black);
        // The outline falls just outside the image: one 100 pixels wide at x 8 covers 8 to 107,
        // and its sides are drawn at 7 and 108.
        painter.drawRect(QRect(QPoint(x, y), size).adjusted(-1, -1, 0, 0));
        x += size.width() + kGap;
    }
}

void CPrintPreview::OnScrollAction(int action) {
    if (!m_paging)
        return;
    if (m_paging->GetZoomState() != 0) {
        // The action signal comes before the bar's value changes, so the new place is read from
        // the slider position.
        m_offset = m_scroll->sliderPosition();
        m_area->update();
        return;
    }
    int code = CPreviewPaging::END_SCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = CPreviewPaging::LINE_DOWN;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = CPreviewPaging::LINE_UP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = CPreviewPaging::PAGE_DOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = CPreviewPaging::PAGE_UP;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = CPreviewPaging::TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = CPreviewPaging::BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = CPreviewPaging::THUMB_TRACK;
        break;
    case QAbstractSlider::SliderNoAction:
        code = CPreviewPaging::THUMB_POSITION;
        break;
    default:
        break;
    }
    m_paging->Scroll(code, m_scroll->sliderPosition());
    // While the thumb is dragged the page stays as it is, and a refresh would pull the thumb back
    // to it.
    if (code != CPreviewPaging::THUMB_TRACK)
        Refresh();
}

void CPrintPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        RunCommand(ID_PREVIEW_CLOSE);
        return;
    case Qt::Key_PageDown:
        RunCommand(ID_PREVIEW_NEXT);
        return;
    case Qt::Key_PageUp:
        RunCommand(ID_PREVIEW_PREVIOUS);
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // These keys act on whole pages only; zoomed in they are swallowed. The 0 passed as thumb
        // page is not read for these codes.
        if (m_paging && m_paging->GetZoomState() == 0) {
            const int key = event->key();
            m_paging->Scroll(key == Qt::Key_Home  ? CPreviewPaging::TOP
                             : key == Qt::Key_End ? CPreviewPaging::BOTTOM
                             : key == Qt::Key_Up  ? CPreviewPaging::LINE_UP
                                                  : CPreviewPaging::LINE_DOWN,
                             0);
            Refresh();
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool CPrintPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area) {
        if (event->type() == QEvent::Paint) {
            PaintPages(*m_area);
            // Reporting the event as handled keeps the widget's own painting from running
            // afterwards.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && m_paging) {
            m_paging->Click();
            m_offset = 0;
            Refresh();
            return true;
        }
        // The scale depends on the area's size, so the scroll range is worked out again; the event
        // still goes on to the widget.
        if (event->type() == QEvent::Resize && m_paging)
            Refresh();
    }
    return QWidget::eventFilter(watched, event);
}

void CPrintPreview::closeEvent(QCloseEvent* event) {
    // From here on PageImage finds no job and returns null, so a late paint shows only the
    // background.
    EndJob();
    if (auto* frame = dynamic_cast<CViewFrame*>(parentWidget()))
        frame->SetStatusText(CViewFrame::STATUS_MESSAGE, CCharString());
    if (m_documentWindow)
        m_documentWindow->show();
    // The keyboard goes back to the frame's window, which this window took it from.
    if (QWidget* frame = parentWidget())
        frame->activateWindow();
    if (m_view)
        m_view->ActivateInHostFrame();
    QWidget::closeEvent(event);
}
