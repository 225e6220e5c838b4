#pragma once

#include <QPointer>

class CPrintPreview;
class CTesvikView;
class CViewDeviceContext;
class QPrinter;
struct CPrintInfo;
struct CPrintJob;

// Printing and the print preview of a view's document: the print dialog, the page loop on the printer and the
// preview window; the view's printing jobs lay the pages out and draw them.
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
