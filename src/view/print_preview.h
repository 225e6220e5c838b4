#pragma once

#include "view/preview_paging.h"
#include "view/print_job.h"
#include "view/view_device_context.h"

#include <QImage>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <memory>

class CTesvikView;
class QScrollBar;
class QToolBar;

// The print preview: a window of its own over the main frame that shows the pages of a preview job, one or two side
// by side or one zoomed in, each drawn by the job's driver into an image at the preview's resolution and scaled to
// the window. Its bar runs the preview commands (close, one or two pages, next, previous, print, zoom in and out),
// which keys run too (Page Down and Page Up next and previous, Home and End the first and last page, Escape
// closes); the labels of the pages shown go to the main frame's status line. While it shows, the document's window
// is hidden; closing it ends the job and brings the window back.
class CPrintPreview : public QWidget {
public:
    // The highest resolution pages are drawn at: enough for the screen, small enough for two page images.
    static constexpr int MAX_RESOLUTION = 150;

    // A preview of the view's document, hiding `documentWindow`; `Start` begins its job.
    CPrintPreview(CTesvikView& view, QWidget* documentWindow);
    ~CPrintPreview() override;
    // Begins the job and shows the first pages; false when the job could not begin.
    bool Start();
    // Runs a bar command.
    void RunCommand(unsigned command);
    const CPreviewPaging& GetPaging() const { return *m_paging; }
    // The status line's text for the pages shown.
    QString PageLabels() const;
    // The image of a page shown (drawn on first use); null for a page past the end.
    const QImage* PageImage(int page);
    // The page's image at the size it is shown, each of its pixels the mean of the page's pixels it covers: a thin
    // line of the page (a rule, a plot's curve) stays a line on the screen, where sampling would drop most of it.
    const QImage* ShownPageImage(int page, QSize size);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The scroll bar and the page area follow the paging; the status line shows the labels.
    void Refresh();
    void PaintPages(QWidget& area);
    void OnScrollAction(int action);
    // The scale of the page images on the screen for the zoom state.
    double Scale() const;
    void EndJob();

    QPointer<CTesvikView> m_view;
    QPointer<QWidget> m_documentWindow;
    QToolBar* m_bar = nullptr;
    QWidget* m_area = nullptr;
    QScrollBar* m_scroll = nullptr;
    int m_resolution = MAX_RESOLUTION;
    QSize m_pagePixels;
    QImage m_drawing;
    CViewDeviceContext m_dc{&m_drawing, true};
    CPrintInfo m_info;
    std::unique_ptr<CPrintJob> m_job;
    std::unique_ptr<CPreviewPaging> m_paging;
    QMap<int, QImage> m_pages;
    QMap<int, QImage> m_shownPages;
    // The vertical offset of a zoomed-in page, in screen pixels.
    int m_offset = 0;
};
