/*
 * Connects the bibliography, citation and lead-in key dialogs to the document's dialog table by
 * filling its callbacks; a callback has to be set here before it can open its dialog.
 */
#include "typeset/dialogs/bib_dialogs_install.h"

#include "app/document_dialogs.h"
#include "typeset/dialogs/bib_mode_dlg.h"
#include "typeset/dialogs/bibliography_dlg.h"
#include "typeset/dialogs/citation_dlg.h"
#include "typeset/dialogs/leadin_key_panel.h"

void InstallBibliographyDialogs(CDocumentDialogs& dialogs) {
    dialogs.editBibliographyMode = CBibModeDlg::Edit;
    // The lambdas drop the view, which these Edit functions do not take.
    dialogs.editBibliography = [](CCharString& text, bool editing, CDocumentView&) {
        return CBibliographyDlg::Edit(text, editing);
    };
    dialogs.editKeyPair = [](CDocumentView&, KeyPairDialogData& data) { return CCitationDlg::Edit(data); };
    dialogs.makeRequestPanel = CLeadinKeyPanel::Make;
}
