/*
 * Fills a table of callbacks with the entry points of the editing dialogs, so a caller reaches
 * each dialog through its slot and needs no dialog class of its own. Typesetting commands go
 * through two slots of the same table.
 */
#include "dialogs/editing/document_dialogs_install.h"

#include "dialogs/editing/about_dlg.h"
#include "dialogs/editing/auto_subst_dlg.h"
#include "dialogs/editing/index_dlg.h"
#include "dialogs/editing/list_choice_dlg.h"
#include "dialogs/editing/open_from_list_dlg.h"
#include "dialogs/editing/paste_special_dlg.h"
#include "dialogs/editing/shell_chooser_dlg.h"
#include "dialogs/editing/zoom_dlg.h"
#include "view/tesvik_view.h"
#include "typeset/dialogs/bib_dialogs_install.h"
#include "typeset/dialogs/typeset_commands.h"

CDocumentDialogs MakeDocumentDialogs() {
    CDocumentDialogs dialogs;
    dialogs.chooseZoom = CZoomDlg::Choose;
    dialogs.choosePasteFormat = CPasteSpecialDlg::Choose;
    dialogs.chooseNewDocumentShell = CShellChooserDlg::Choose;
    dialogs.openFromList = COpenFromListDlg::Choose;
    dialogs.chooseFromList = CListChoiceDlg::Choose;
    dialogs.chooseIndexEntry = CIndexDlg::Choose;
    dialogs.showAbout = CAboutDlg::Show;
    // The slot is called with the base view, while the dialog works on a CTesvikView. A view of
    // another class fails the cast: the result is false and no dialog opens.
    dialogs.showAutoSubstitution = [](CDocumentView& view) {
        auto* documentView = dynamic_cast<CTesvikView*>(&view);
        return documentView && CAutoSubstDlg::Open(*documentView);
    };
    dialogs.typeset = RunTypesetCommand;
    dialogs.servesTypeset = ServesTypesetCommand;
    InstallBibliographyDialogs(dialogs);
    return dialogs;
}
