#pragma once

#include "app/vmr_multi_doc_template.h"

class CViewShell;

// The views a document opens in: a view of the document's content and style table, editing the table the content
// keeps for the document, in the application's shell.
CVMRMultiDocTemplate::ViewFactory MakeDocumentViewFactory(CViewShell& shell);
