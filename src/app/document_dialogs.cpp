/*
 * Hands out the application's dialogs, or a lasting set of empty openers without one.
 */
#include "app/document_dialogs.h"

#include "app/tesvik_app.h"

const CDocumentDialogs& InstalledDocumentDialogs() {
    static const CDocumentDialogs none;
    return g_App ? g_App->GetDocumentDialogs() : none;
}
