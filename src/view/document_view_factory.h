#pragma once

#include "app/vmr_multi_doc_template.h"

// The views a document opens in: a view of the document's content and style table, editing the table the content
// keeps for the document.
CVMRMultiDocTemplate::ViewFactory MakeDocumentViewFactory();
