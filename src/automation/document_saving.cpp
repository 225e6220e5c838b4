/*
 * Runs a document's save for a client and turns a failure into an error reply that names the
 * document.
 */
#include "automation/document_saving.h"

#include "app/tesvik_doc.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"

QString DocumentName(const CTesvikDoc& document) {
    return document.GetPathName().IsEmpty() ? FromAnsi(document.GetTitle())
                                            : FileNameString(document.GetPathName().GetOsText());
}

CAutomationReply SaveDocument(CTesvikDoc& document) {
    if (document.OnFileSave())
        return CAutomationReply();
    // The name is read after the attempt, so a path set during the save is the one reported.
    return CAutomationReply::Error(QString::fromLatin1(ERROR_SAVE_FAILED),
                                   QStringLiteral("Not saved: %1").arg(DocumentName(document)));
}
