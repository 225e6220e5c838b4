/*
 * Fills the document dialog table with functions that run the bibliography dialogs.
 */
#include "dialogs/typeset/bib_dialogs_install.h"

#include "app/document_dialogs.h"
#include "dialogs/typeset/bib_mode_dlg.h"
#include "dialogs/typeset/bibliography_dlg.h"
#include "dialogs/typeset/citation_dlg.h"
#include "dialogs/typeset/leadin_key_panel.h"

void InstallBibliographyDialogs(CDocumentDialogs& dialogs) {
    dialogs.editBibliographyMode = CBibModeDlg::Edit;
    // The lambdas adapt signatures: the table passes a document view that these Edit functions do
    // not take, so it is dropped here.
    dialogs.editBibliography = [](CCharString& text, bool editing, CDocumentView&) {
        return CBibliographyDlg::Edit(text, editing);
    };
    dialogs.editKeyPair = [](CDocumentView&, KeyPairDialogData& data) { return CCitationDlg::Edit(data); };
    dialogs.makeRequestPanel = CLeadinKeyPanel::Make;
}
