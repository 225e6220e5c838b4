/*
 * Sends one request to every view of the documents in the application's template: a
 * display-options command, a palette realization or a pending repaint. All three walk through
 * ForEachView, which picks documents with one callable and acts on their views with another. Each
 * document's view list is iterated by reference, so a visited view must not add or remove views.
 */
#include "app/document_view.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "storage/doc_content.h"

#include <QApplication>

namespace {

// Calls `visit` with every view of every document of the template that `take` lets through.
template <typename Take, typename Visit>
void ForEachView(const CVMRMultiDocTemplate* docTemplate, Take take, Visit visit) {
    if (!docTemplate)
        return;
    for (CTesvikDoc* document : docTemplate->GetDocuments()) {
        if (!take(*document))
            continue;
        for (CDocumentView* view : document->GetViews())
            visit(*document, *view);
    }
}

bool AnyDocument(const CTesvikDoc&) {
    return true;
}

} // namespace

void CTesvikApp::BroadcastDisplayOptionsChanged(bool loadedOnly) {
    const auto take = [loadedOnly](const CTesvikDoc& document) {
        CDocContent* content = document.GetContent();
        // With loadedOnly set, a document without content or with an empty handle table is
        // skipped.
        return !loadedOnly || (content && content->GetHandleTable().GetCount() > 0);
    };
    ForEachView(GetDocTemplate(), take, [](CTesvikDoc& document, CDocumentView& view) {
        CCommandMessage message(CMD_DISPLAY_OPTIONS_CHANGED, document.GetDocumentHost());
        view.ExecuteRequest(message);
    });
}

void CTesvikApp::RealizePaletteInViews(const QWidget* window) {
    if (!window)
        window = QApplication::focusWidget();
    ForEachView(GetDocTemplate(), AnyDocument,
                [window](CTesvikDoc&, CDocumentView& view) { view.RealizeViewPalette(window, false); });
}

bool CTesvikApp::RepaintPendingInViews(bool post) {
    bool any = false;
    // The call stands left of the or, so every view is asked even after an earlier one has
    // answered true.
    ForEachView(GetDocTemplate(), AnyDocument,
                [post, &any](CTesvikDoc&, CDocumentView& view) { any = view.RepaintPending(post) || any; });
    return any;
}
