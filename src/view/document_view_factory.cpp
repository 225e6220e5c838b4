/*
 * Makes a factory that describes a document as a CViewSource and returns a new CTesvikView on it;
 * the shell is captured by reference and must outlive the factory.
 */
#include "view/document_view_factory.h"

#include "app/tesvik_doc.h"
#include "view/tesvik_view.h"

CVMRMultiDocTemplate::ViewFactory MakeDocumentViewFactory(CViewShell& shell) {
    return [&shell](CTesvikDoc& document) -> CDocumentView* {
        CViewSource source;
        source.document = &document;
        source.content = document.GetContent();
        source.styles = document.GetDocStyleTable();
        source.contentEditor = document.EditorKey();
        source.owner = &document;
        return new CTesvikView(source, &shell);
    };
}
