/*
 * Creates, tracks and destroys the documents of one kind, and tells whether a path is already open
 * among them. OpenDocumentFile drives the usual route: CreateDocument puts an object on the list,
 * the document reads a file or starts empty, and CreateNewFrame adds a view and frame. The list
 * holds owning raw pointers, so a document is deleted either through RemoveDocument or by the
 * destructor. The view and frame factories must be installed before a frame can be made.
 */
#include "app/vmr_multi_doc_template.h"

#include "app/document_view.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/path_name.h"

#include <QWidget>
#include <algorithm>

CVMRMultiDocTemplate::CVMRMultiDocTemplate(unsigned resourceId, DocumentFactory makeDocument)
    : m_resourceId(resourceId), m_makeDocument(std::move(makeDocument)) {}

CVMRMultiDocTemplate::~CVMRMultiDocTemplate() {
    // Each document frees its work files as it goes.
    while (!m_documents.empty()) {
        CTesvikDoc* document = m_documents.back();
        // The pointer leaves the list before the delete, so a RemoveDocument call for it during
        // destruction would find nothing and not delete it twice.
        m_documents.pop_back();
        delete document;
    }
}

CCharString CVMRMultiDocTemplate::GetDocString(int index) const {
    const CCharString strings = ResString(m_resourceId);
    int start = 0;
    for (int i = 0; i < index && start >= 0; ++i) {
        // For "a\nb\nc" and index 1, start moves to 2 and the result is "b"; an index past the
        // last field leaves start negative and gives an empty text.
        start = strings.Find('\n', start);
        if (start >= 0)
            ++start;
    }
    if (start < 0)
        return CCharString();
    const int end = strings.Find('\n', start);
    return end < 0 ? strings.Mid(start) : strings.Mid(start, end - start);
}

CTesvikDoc* CVMRMultiDocTemplate::FindOpenDocument(const CPathName& first, const CPathName& second) const {
    const auto matches = [&](const CPathName& path) {
        return !path.IsEmpty() &&
               ((!first.IsEmpty() && path.Compare(first) == 0) || (!second.IsEmpty() && path.Compare(second) == 0));
    };
    for (CTesvikDoc* document : m_documents) {
        if (matches(document->GetPathName()) || matches(document->GetOpenInfo().m_packedDocPath))
            return document;
    }
    return nullptr;
}

CVMRMultiDocTemplate::Confidence CVMRMultiDocTemplate::MatchDocType(const CPathName& path,
                                                                    CTesvikDoc*& document) const {
    const CDocOpenInfo pending = g_App ? g_App->GetPendingOpenInfo() : CDocOpenInfo();
    // A pending path outranks the argument for the open check, while the extension test below
    // still looks at the argument.
    const CPathName& wanted = pending.m_path.IsEmpty() ? path : pending.m_path;
    document = FindOpenDocument(wanted, pending.m_packedDocPath);
    if (document)
        return MATCH_ALREADY_OPEN;
    const CCharString extension = GetDocString(DOC_STRING_FILTER_EXT);
    if (!extension.IsEmpty() && path.GetExtension().GetText().CompareNoCase(extension.GetString()) == 0)
        return MATCH_NATIVE;
    return MATCH_FOREIGN;
}

CTesvikDoc* CVMRMultiDocTemplate::CreateDocument() {
    std::unique_ptr<CTesvikDoc> made = m_makeDocument ? m_makeDocument() : nullptr;
    if (!made)
        return nullptr;
    // Ownership passes from the unique_ptr to m_documents here.
    CTesvikDoc* document = made.release();
    document->SetDocTemplate(this);
    m_documents.push_back(document);
    return document;
}

void CVMRMultiDocTemplate::RemoveDocument(CTesvikDoc* document) {
    const auto at = std::find(m_documents.begin(), m_documents.end(), document);
    if (at == m_documents.end())
        return;
    m_documents.erase(at);
    delete document;
}

bool CVMRMultiDocTemplate::CreateNewFrame(CTesvikDoc& document, bool visible) {
    if (!m_makeView || !m_makeFrame)
        return false;
    CDocumentView* view = m_makeView(document);
    if (!view)
        return false;
    document.AddView(view);
    QWidget* frame = m_makeFrame(document, view->GetWidget(), visible);
    // The view was attached before the frame was built, so a failed frame has to detach it again;
    // the document itself stays on the list.
    if (!frame) {
        document.RemoveView(view);
        delete view->GetWidget();
        return false;
    }
    document.AddFrame(frame);
    view->OnInitialUpdate();
    return true;
}

CTesvikDoc* CVMRMultiDocTemplate::OpenDocumentFile(const CPathName* path, bool makeVisible) {
    CTesvikDoc* document = CreateDocument();
    if (!document)
        return nullptr;
    const bool read = path ? document->OnOpenDocument(*path) : document->OnNewDocument();
    // The closing document calls RemoveDocument, which deletes it, so the pointer must not be used
    // afterwards.
    if (!read) {
        // The document is discarded with whatever the attempt left.
        document->OnCloseDocument();
        return nullptr;
    }
    // The untitled number grows only after OnNewDocument succeeded, so a failed attempt uses up no
    // number.
    if (path) {
        document->SetPathName(*path, true);
    } else {
        // New documents are numbered for their titles as they are made in this run.
        document->SetTitle(GetDocString(DOC_STRING_NEW_NAME) + CCharString(std::to_string(++m_untitledCount).c_str()));
    }
    if (makeVisible && m_makeView && m_makeFrame)
        CreateNewFrame(*document);
    return document;
}
