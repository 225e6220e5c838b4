#include "dialogs/editing/document_dialogs_install.h"

#include "dialogs/editing/auto_subst_dlg.h"
#include "dialogs/editing/zoom_dlg.h"
#include "view/tesvik_view.h"
#include "typeset/dialogs/bib_dialogs_install.h"
#include "typeset/dialogs/typeset_commands.h"

CDocumentDialogs MakeDocumentDialogs() {
    CDocumentDialogs dialogs;
    dialogs.chooseZoom = CZoomDlg::Choose;
    dialogs.showAutoSubstitution = [](CDocumentView& view) {
        auto* documentView = dynamic_cast<CTesvikView*>(&view);
        return documentView && CAutoSubstDlg::Open(*documentView);
    };
    dialogs.typeset = RunTypesetCommand;
    dialogs.servesTypeset = ServesTypesetCommand;
    InstallBibliographyDialogs(dialogs);
    return dialogs;
}
