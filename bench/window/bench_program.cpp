/*
 * Brings the application up in a fixed order: object, view factory, dialogs, then InitInstance,
 * after which the first view is looked up. A failure is kept as a text, and View() may be used
 * only when Failure() is null.
 */
#include "bench_program.h"

#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "view/document_view_factory.h"
#include "view/tesvik_view.h"

namespace {

CTesvikView* FirstDocumentView(CTesvikApp& app) {
    const CVMRMultiDocTemplate* docTemplate = app.GetDocTemplate();
    if (!docTemplate || docTemplate->GetDocuments().empty())
        return nullptr;
    CTesvikDoc* document = docTemplate->GetDocuments().front();
    return document->FirstView() ? static_cast<CTesvikView*>(document->FirstView()->GetWidget()) : nullptr;
}

} // namespace

BenchProgram::BenchProgram(const std::string& program, const std::string& document, DialogRegistrar registrar)
    : m_arguments({program, document}) {
    m_app = std::make_unique<CTesvikApp>(m_arguments.Count(), m_arguments.Values());
    m_app->SetViewFactory(MakeDocumentViewFactory(*m_app));
    if (registrar)
        registrar(m_app->GetDialogs());
    // The factory and dialogs are in place before this call, after which the document's view is
    // expected to exist.
    m_started = m_app->InitInstance();
    if (!m_started) {
        m_failure = "the program did not start";
        return;
    }
    m_view = FirstDocumentView(*m_app);
    if (!m_view)
        m_failure = "the document did not open";
}

// ExitInstance also runs when the program started but no view was found. The argument texts
// outlive the application, being declared before it.
BenchProgram::~BenchProgram() {
    if (m_started)
        m_app->ExitInstance();
}
