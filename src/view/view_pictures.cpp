// Pictures of the selection: the selection's markup is laid out by a picture driver with an editor set of its own
// and drawn through the view's drawing services into an SVG drawing (the vector picture of the program), sized in
// 0.01 mm against the view's screen. Copy as Picture puts the drawing on the clipboard with a PNG rendered from it.

#include "view/view_pictures.h"

#include "app/program_messages.h"
#include "app/program_session.h"
#include "document/objects/cached_box.h"
#include "document/objects/dimension.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/page_style.h"
#include "editing/para_block.h"
#include "editing/picture_driver.h"
#include "editing/tex_paragraph.h"
#include "foundation/app_services.h"
#include "foundation/atomic_file.h"
#include "foundation/cas_session.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/fixed_point.h"
#include "foundation/himetric.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/plot_draw_record.h"
#include "foundation/string_ids.h"
#include "foundation/wait_cursor.h"
#include "graphics/frames/geo_space.h"
#include "graphics/frames/graphic_frame.h"
#include "graphics/pictures/graphic_file_entry.h"
#include "graphics/pictures/graphics_manager.h"
#include "platform/picture_filters/clipboard_picture.h"
#include "platform/picture_filters/drawing_pdf.h"
#include "platform/picture_filters/image_picture_filter.h"
#include "platform/picture_filters/plot_picture.h"
#include "platform/picture_filters/raster_picture.h"
#include "plots/plot_record.h"
#include "view/plot_snapshot_writer.h"
#include "view/tesvik_view.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <algorithm>

namespace {

// The display flags that hide the markers, the null delimiters and the frame, field and display boxes.
constexpr uint32_t kPictureHiddenMarks = 0x1F;
// Argument 3 of the copy that hands the selection back: the record form, into the message only.
constexpr unsigned kCopyRecordsIntoMessage = 11;

int CeilDiv(int32_t a, int32_t b) {
    return static_cast<int>((a + b - 1) / std::max(1, b));
}

// The image's full height over the columns from its first to its last one that is not all white; empty when every
// column is.
QRect InkColumns(const QImage& image) {
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last < first ? QRect() : QRect(first, 0, last - first + 1, image.height());
}

} // namespace

int CViewPictures::GetPictureFormat() {
    return CViewPicture::KIND_ENHANCED;
}

PictureReference CViewPictures::GetPictureReference() const {
    PictureReference reference;
    const QScreen* shown = m_view.screen();
    if (!shown)
        return reference;
    reference.dpiX = std::max(1, qRound(shown->logicalDotsPerInchX()));
    reference.dpiY = std::max(1, qRound(shown->logicalDotsPerInchY()));
    reference.pixelsX = std::max(1, shown->geometry().width());
    reference.pixelsY = std::max(1, shown->geometry().height());
    const QSizeF millimetres = shown->physicalSize();
    // A screen that does not know its size is taken at its logical resolution.
    reference.millimetresX =
        millimetres.width() > 0 ? qRound(millimetres.width()) : qRound(reference.pixelsX * 25.4 / reference.dpiX);
    reference.millimetresY =
        millimetres.height() > 0 ? qRound(millimetres.height()) : qRound(reference.pixelsY * 25.4 / reference.dpiY);
    return reference;
}

DeviceSize CViewPictures::PictureSizeHimetric(DeviceSize logical, int32_t scale, int zoom) const {
    return ::PictureSizeHimetric(logical, scale, GetPictureReference(), zoom);
}

void CViewPictures::OnCopyPicture() {
    const CWaitCursor wait(m_view.GetAppServices());
    const std::unique_ptr<CViewPicture> picture = CopySelectionAsPicture(GetPictureFormat(), CCharString());
    if (!picture)
        return;
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/svg+xml"), picture->svg);
    // For the programs that take raster images only.
    QByteArray png;
    QBuffer pngBuffer(&png);
    const QImage image = picture->Render();
    if (!image.isNull() && pngBuffer.open(QIODevice::WriteOnly) && image.save(&pngBuffer, "PNG"))
        data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

namespace {

// Screen pixels of a 16.16 TeX point length on a screen of 96 to the inch.
int ScreenPixelsOf(int32_t length) {
    return static_cast<int>(static_cast<int64_t>(length) * 96 * 100 / 7227 / 65536);
}

// A lone plot frame's picture: its plot as the engine draws it now, at the frame's size; without one, the snapshot it
// keeps. Empty PNG bytes when it has neither.
CClipboardPicture PlotClipboardPicture(CGraphicsManager& pictures, const void* view, CGeoSpace& frame,
                                       CDocumentHost* host) {
    CClipboardPicture made;
    const int width = std::clamp(ScreenPixelsOf(frame.GetWidth().GetValue()), 1, CRasterPicture::LARGEST_SIDE);
    const int height = std::clamp(ScreenPixelsOf(frame.GetHeight().GetValue()), 1, CRasterPicture::LARGEST_SIDE);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool drawn =
        frame.GetPlotRecord() && DrawMadePlot(view, painter, width, height, *frame.GetPlotRecord(), &frame, host);
    painter.end();
    QBuffer buffer(&made.png);
    if (drawn && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
        return made;
    made.png.clear();
    const std::string& snapshot = frame.GetSnapshotPath();
    const int handle =
        snapshot.empty() ? 0 : pictures.AcquirePicture(std::string(), 0, snapshot, 0, PICTURE_CLIPBOARD_SLOT);
    if (handle && pictures.LoadForDisplay(handle))
        made = MakeClipboardPicture(snapshot, pictures.FindPicture(handle)->GetLoaded());
    if (handle)
        pictures.ReleaseUse(handle, PICTURE_CLIPBOARD_SLOT, false, false);
    return made;
}

} // namespace

void CViewPictures::OfferCopiedPicture() {
    CGraphicsManager* pictures = m_view.GetGraphicsManager();
    if (!m_view.GetEditor() || !pictures)
        return;
    // The lone object selected, or the frame selected by a click on it (its controls stand beside the caret).
    const CEditRange* caret = m_view.GetEditor()->GetCaret();
    const CEditRange* other = m_view.GetEditor()->HasSelection() ? m_view.GetEditor()->GetOther() : nullptr;
    if (!caret || !caret->GetParagraph() || (other && caret->GetParagraph() != other->GetParagraph()))
        return;
    CDocObject* object = other ? caret->GetParagraph()->SingleObjectBetween(caret->GetMark(), other->GetMark())
                               : caret->GetParagraph()->SelectedFrameAt(caret->GetMark(), m_view.GetEditor());
    if (auto* plot = dynamic_cast<CGeoSpace*>(object)) {
        CClipboardPicture picture =
            PlotClipboardPicture(*pictures, m_view.GetEditor(), *plot, m_view.GetDocumentEngine());
        // A plot the engine holds is a drawing too.
        picture.svg = RecordPlotFramePicture(*plot, m_view.GetEditor());
        OfferClipboardPicture(picture);
    } else if (const auto* frame = dynamic_cast<const CGraphicFrame*>(object)) {
        // The picture the frame shows: a frame just inserted has no entry in the document's store until its
        // paragraph is written.
        pictures->CopyPictureToClipboard(frame->GetPictureHandle());
    }
}

QByteArray CViewPictures::RecordPlotFramePicture(CGeoSpace& frame, LayoutKey key) {
    CPlotRecord* plot = frame.GetPlotRecord();
    CCachedBox* box = plot ? plot->FindBox(key) : nullptr;
    if (!box || !g_CasSession || !g_CasSession->IsEngineRunning() ||
        plot->GetState() != CPlotRecord::STATE_ENGINE_PLOT || plot->GetMustRecompute())
        return {};
    const int32_t width = box->GetBox()->width;
    const int32_t height = box->GetBox()->height;
    const int zoom = m_view.Mapping().GetObjectZoom(key);
    const int32_t unitsPerPixel = std::max(1, m_view.Mapping().GetUnitsPerPixel(key));
    const CPlotPictureSize size = PlotPictureSize(width, height, zoom, m_view.logicalDpiX(), m_view.logicalDpiY());
    return RecordPlotPicture(size, [&](QPainter& painter) {
        // The engine draws in the view's pixels at its zoom, as on the screen; the recording's coordinates cover
        // the same plot.
        const int pixelsWide = std::max(1, CeilDiv(width, unitsPerPixel));
        const int pixelsHigh = std::max(1, CeilDiv(height, unitsPerPixel));
        painter.scale(static_cast<qreal>(size.drawnWidth) / pixelsWide,
                      static_cast<qreal>(size.drawnHeight) / pixelsHigh);
        DrawMadePlot(key, painter, pixelsWide, pixelsHigh, *plot, &frame, m_view.GetDocumentEngine());
    });
}

std::unique_ptr<CViewPicture> CViewPictures::CopySelectionAsPicture(int kind, const CCharString& path) {
    if (!m_view.GetEditor())
        return nullptr;
    CCommandMessage copy(CMD_COPY, m_view.GetDocumentEngine());
    copy.SetUnsigned(0, 0);
    copy.SetUnsigned(3, kCopyRecordsIntoMessage);
    m_view.ExecuteRequest(copy);
    const int length = copy.GetSlotSize(4);
    if (length <= 0)
        return nullptr;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (!copy.GetBytes(4, bytes.data(), length))
        return nullptr;
    return MakePicture(CCharString(bytes.data(), length), m_view.GetEditor(), kind, path);
}

std::unique_ptr<CViewPicture> CViewPictures::MakePicture(const CCharString& text, LayoutKey source, int kind,
                                                         const CCharString& path) {
    if (!m_view.GetOutputDevice() || !m_view.GetSource().content || text.IsEmpty())
        return nullptr;
    if (g_MessageService)
        g_MessageService->BeginBusy(CMessageService::BUSY_BOTH);
    unsigned message = 0;
    std::unique_ptr<CViewPicture> picture = RenderPicture(text, source, kind, path, message);
    if (g_MessageService)
        g_MessageService->EndBusy(CMessageService::BUSY_BOTH);
    if (message)
        ShowMessage(MSG_WARNING, message);
    return picture;
}

std::unique_ptr<CViewPicture> CViewPictures::RenderPicture(const CCharString& text, LayoutKey source, int kind,
                                                           const CCharString& path, unsigned& message) {
    // Bitmap pictures are the graphics manager's: without one there is none.
    if (!CViewPicture::IsVectorKind(kind) && !m_view.GetGraphicsManager())
        return nullptr;
    // The content is laid out as wide as the source editor's area, on a page without margins.
    int32_t width = m_view.Mapping().GetAreaWidth(source);
    if (width <= 0)
        width = CTesvikView::MAX_LINE_WIDTH;
    FixRect page{0, CTesvikView::MAX_VERTICAL, width, 0};
    CPictureDriver driver(m_view.GetSource().content, m_view.GetDocumentEngine(), CPageStyle(), CPathName(),
                          *m_view.GetOutputDevice(), 0, 0);
    driver.SetPageRect(page);
    bool attached = false;
    int32_t previous = 0;
    const PictureFit fit = FitPictureScale(m_view.Mapping().GetUnitsPerPixel(source), 100, [&](int32_t scale) {
        if (!attached) {
            attached = true;
            previous = scale;
            return driver.Attach(text) && LayOutAsPrinted(driver);
        }
        // Fewer units per pixel give the layout a larger area.
        page.right = std::min(CTesvikView::MAX_LINE_WIDTH, FixMulDiv(page.right, previous, scale));
        previous = scale;
        driver.SetPageRect(page);
        return driver.GoToPage(driver.GetFirstPage(), nullptr, true);
    });
    LayoutKey key = driver.GetEditor();
    CViewRenderState* state = key ? m_view.GetRenderState(key) : nullptr;
    if (!fit.laidOut || !state) {
        message = MSG_NO_PICTURE;
        return nullptr;
    }
    if (fit.IsReduced())
        message = MSG_PICTURE_REDUCED;

    // The content's extent: its widest line and the depth of its lines.
    const CParaBlock* block = driver.GetLayout() ? driver.GetLayout()->GetBlock() : nullptr;
    const DeviceSize logical{std::max<int32_t>(1, driver.GetPageContext()->GetWidestLine()),
                             std::max<int32_t>(1, block ? block->GetVisibleExtent() : 0)};
    const int32_t unitsPerPixel = std::max(1, m_view.Mapping().GetUnitsPerPixel(key));
    const QSize pixels(CeilDiv(logical.width, unitsPerPixel), CeilDiv(logical.height, unitsPerPixel));

    auto picture = std::make_unique<CViewPicture>();
    picture->kind = kind;
    picture->pixels = pixels;
    picture->himetric = PictureSizeHimetric(logical, state->m_scale, 100);
    // Drawn on an image first: a display's line is as wide as the page, and the picture keeps the columns that have
    // ink. The image so cut is the drawing's raster, or the bitmap picture itself.
    QImage raster;
    int sixteenths = 16;
    if (CViewPicture::IsVectorKind(kind)) {
        raster = QImage(pixels, QImage::Format_RGB32);
    } else {
        // A bitmap as large as the screen allows, else a smaller one.
        sixteenths = MakeReducedBitmap(DeviceSize{pixels.width(), pixels.height()}, [&](DeviceSize size) {
            raster = QImage(size.width, size.height, QImage::Format_RGB32);
            return !raster.isNull();
        });
    }
    if (raster.isNull()) {
        message = MSG_NO_PICTURE;
        return nullptr;
    }
    raster.fill(Qt::white);
    if (!DrawPicturePage(driver, *state, page, raster, pixels, sixteenths / 16.0)) {
        message = MSG_PICTURE_NOT_CREATED;
        return nullptr;
    }
    const QRect inked = InkColumns(raster);
    const QRect box = inked.isEmpty() ? raster.rect() : inked;
    picture->pixels = box.size();
    // A reduced bitmap covers as many units as the full one would.
    picture->himetric = PictureSizeHimetric(DeviceSize{box.width() * unitsPerPixel * 16 / sixteenths, logical.height},
                                            state->m_scale, 100);
    picture->bitmap = raster.copy(box);
    if (!CViewPicture::IsVectorKind(kind)) {
        if (!path.IsEmpty() &&
            !WritePictureImage(*m_view.GetGraphicsManager(), picture->bitmap, CPathName::FromNative(path))) {
            message = MSG_PICTURE_NOT_CREATED;
            return nullptr;
        }
        return picture;
    }
    if (!DrawPictureSvg(driver, *state, page, box, picture->himetric, picture->svg)) {
        message = MSG_PICTURE_NOT_CREATED;
        return nullptr;
    }
    // Exported as a PDF page when the path asks for one, else as the drawing itself.
    const bool asPdf = CPathName::FromNative(path).GetExtension().GetText().CompareNoCase(".pdf") == 0;
    if (!path.IsEmpty() &&
        !(asPdf
              ? WriteDrawingPdf(picture->svg, picture->himetric.width, picture->himetric.height, path.GetString())
              : ReplaceFileContents(path, picture->svg.constData(), static_cast<size_t>(picture->svg.size()), 0666))) {
        message = MSG_PICTURE_NOT_CREATED;
        return nullptr;
    }
    return picture;
}

bool CViewPictures::DrawPictureSvg(CPictureDriver& driver, CViewRenderState& state, const FixRect& page,
                                   const QRect& viewBox, DeviceSize himetric, QByteArray& svg) {
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(HIMETRIC_PER_INCH);
    generator.setSize(QSize(himetric.width, himetric.height));
    generator.setViewBox(viewBox);
    return DrawPicturePage(driver, state, page, generator, QSize(viewBox.right() + 1, viewBox.bottom() + 1));
}

bool CViewPictures::DrawPicturePage(CPictureDriver& driver, CViewRenderState& state, const FixRect& page,
                                    QPaintDevice& device, QSize pixels, qreal reduction) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A bitmap smaller than the drawing shows all of it.
    painter.scale(reduction, reduction);
    LayoutKey key = driver.GetEditor();
    CViewDeviceContext dc(&painter, pixels, false);
    if (m_view.GetDrawingDC())
        dc.SetDpi(m_view.GetDrawingDC()->GetDpiX(), m_view.GetDrawingDC()->GetDpiY());
    else
        dc.SetDpi(m_view.logicalDpiX(), m_view.logicalDpiY());
    // The context is borrowed for the drawing: the bracket gives it back whatever BeginDrawing answers.
    m_view.BeginDrawing(key, &dc);
    m_view.Mapping().SetMapping(key, 100, false, nullptr, 0, nullptr);
    // The picture's area is its page, not the window.
    CViewMapping::StoreArea(state, key, ViewRect{0, page.top, page.right, 0});
    // The page's top-left corner at the device's.
    const DevicePoint corner = dc.LPtoDP(DevicePoint{page.left, page.top});
    const DevicePoint origin = dc.GetViewportOrigin();
    dc.SetViewportOrigin(DevicePoint{origin.x - corner.x, origin.y - corner.y});
    driver.DrawPage(page);
    m_view.EndDrawing(key, &dc);
    return painter.end();
}

bool CViewPictures::LayOutAsPrinted(CPictureDriver& driver) {
    CViewRenderState* state = m_view.GetRenderState(driver.GetEditor());
    if (!state)
        return false;
    // A picture shows what printing shows, and never the markers of invisible objects, the null delimiters or the
    // frame, field and display boxes, whatever the screen shows.
    const uint32_t printed = m_view.StartDisplayFlags(true) | kPictureHiddenMarks;
    if (state->m_displayFlags == printed)
        return true;
    state->m_displayFlags = printed;
    return driver.GoToPage(driver.GetFirstPage(), nullptr, true);
}
