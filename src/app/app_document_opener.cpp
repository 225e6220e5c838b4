/*
 * Passes each request on to the application, turning a path from user text into a path name first.
 */
#include "app/app_document_opener.h"

#include "app/open_kinds.h"
#include "app/tesvik_app.h"
#include "foundation/path_name.h"

bool CAppDocumentOpener::OpenDocumentFile(const CCharString& path) {
    return m_app.OpenDocumentFile(PathFromUserText(path)) != nullptr;
}

void CAppDocumentOpener::OpenLinkTarget(const CCharString& target) {
    m_app.OpenLinkTarget(CPathName(), target);
}
