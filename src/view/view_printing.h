#pragma once

#include <QMargins>
#include <QPointer>
#include <QSize>
#include <memory>

class CPrintPreview;
class CTesvikView;
class CViewDeviceContext;
class QPrinter;
struct CPrintInfo;
struct CPrintJob;

// Printing and the print preview of a view's document: the print dialog, the page loop on the printer and the
// preview window, and the printing jobs that lay the pages out and draw them.
class CViewPrinting {
public:
    explicit CViewPrinting(CTesvikView& view) : m_view(view) {}
    CViewPrinting(const CViewPrinting&) = delete;
    CViewPrinting& operator=(const CViewPrinting&) = delete;

    // Print, print directly and print preview do nothing for a document whose information flags forbid copying.
    bool MayPrint() const;
    // The context set up for the info's current page (logical units of the device's pixels, y up) and whether that
    // page is printed.
    void PreparePrintContext(CViewDeviceContext& dc, CPrintInfo& info, const CPrintJob* job);
    static void UpdateContinuePrinting(const CPrintJob* job, CPrintInfo& info);
    // A job on the context: the document's working file copied and opened on its own, the job's editor set on the
    // context and the print driver. The first page (for a two-page preview the page shown beside the first) becomes
    // the dialog's minimum and the current page. Null when the document may not be printed or its copy could not be
    // made or opened (no copy is left then).
    std::unique_ptr<CPrintJob> BeginPrinting(CViewDeviceContext& dc, CPrintInfo& info, int pagesShown);
    // Lays out the info's current page and draws it on the job's context over the device's drawing area of `pixels`,
    // whose edges lie the unprintable margins in from the paper's; the dialog's maximum follows the driver's pages.
    void PrintPage(CPrintJob& job, CPrintInfo& info, QSize pixels, const QMargins& unprintable);
    void EndPrinting(std::unique_ptr<CPrintJob> job);
    // Prints the document on the printer, after the print dialog unless `direct`; the pages printed.
    int PrintDocument(QPrinter& printer, bool direct);
    // File Print (57607) and Print Directly (57608) on the default printer; File Print Preview (57609).
    void OnFilePrint(bool direct);
    void OnFilePrintPreview();
    // The preview closes: its job reads through the view's engine objects, which are about to go.
    void ClosePreview();

private:
    CTesvikView& m_view;
    // The print preview of the document while it shows.
    QPointer<CPrintPreview> m_preview;
};
