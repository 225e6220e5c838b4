/*
 * Writes generated text to a uniquely named temporary .tex file and opens it as a document marked
 * as coming from a temporary file. OpenGeneratedDocument leaves the path in m_pendingWorkFile and
 * posts a request; OpenPendingWorkFile takes the path, opens the document and deletes the file.
 */
#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"

#include <fstream>

bool CTesvikApp::OpenGeneratedDocument(const CCharString& text) {
    const CPathName file = MakeUniqueName(CPathName::FromNative(GetFolder(FOLDER_TEMP)), "tmp", ".tex", false);
    if (file.IsEmpty() || !m_mainFrame)
        return false;
    std::ofstream out(file.GetOsText().GetString(), std::ios::binary | std::ios::trunc);
    out.write(text.GetString(), text.GetLength());
    out.close();
    // The stream is tested after close, so that a failed open, write or final flush all end here.
    if (!out) {
        DeletePathItem(file);
        return false;
    }
    m_pendingWorkFile = file;
    m_mainFrame->PostOpenTempDocument(0);
    return true;
}

CTesvikDoc* CTesvikApp::OpenPendingWorkFile(int folder) {
    CPathName file = m_pendingWorkFile;
    m_pendingWorkFile.Empty();
    if (file.IsEmpty())
        return nullptr;
    if (!PathExists(file) && folder != 0)
        file = CPathName(CPathName::FromNative(GetFolder(folder)), file.GetFileName(false));
    // Read-only while it opens, so that the document does not take the file for one to save into.
    SetFileAttrs(file, 0);
    // OpenDocumentFile reads this flag and keeps the file out of the recent list.
    m_openingWorkFile = true;
    CTesvikDoc* document = OpenDocumentFile(file);
    SetFileAttrs(file, FILE_ATTR_WRITABLE);
    DeletePathItem(file);
    if (document)
        document->SetFromTempFile(true);
    return document;
}
