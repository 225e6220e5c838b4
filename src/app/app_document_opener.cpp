#include "app/app_document_opener.h"

#include "app/tesvik_app.h"
#include "foundation/path_name.h"

bool CAppDocumentOpener::OpenDocumentFile(const CCharString& path) {
    return m_app.OpenDocumentFile(CPathName::FromNative(path)) != nullptr;
}

void CAppDocumentOpener::OpenAtMarker(const CCharString& path, const CCharString& /*marker*/) {
    // Following the marker as a link target joins here with the navigation history; the document opens already.
    m_app.OpenDocumentFile(CPathName::FromNative(path));
}
