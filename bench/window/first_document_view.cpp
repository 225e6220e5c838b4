/*
 * Goes from the template to its front document and that document's first view; the cast is
 * unchecked, so the widget must be a CTesvikView.
 */
#include "first_document_view.h"

#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "view/tesvik_view.h"

CTesvikView* FirstDocumentView(CTesvikApp& app) {
    const CVMRMultiDocTemplate* docTemplate = app.GetDocTemplate();
    if (!docTemplate || docTemplate->GetDocuments().empty())
        return nullptr;
    CTesvikDoc* document = docTemplate->GetDocuments().front();
    return document->FirstView() ? static_cast<CTesvikView*>(document->FirstView()->GetWidget()) : nullptr;
}
