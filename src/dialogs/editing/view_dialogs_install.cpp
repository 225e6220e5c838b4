/*
 * Supplies the table whose find slot opens the Find dialog for a CTesvikView and returns false for
 * other views.
 */
#include "dialogs/editing/view_dialogs_install.h"

#include "dialogs/editing/find_dlg.h"
#include "view/tesvik_view.h"

CViewDialogs MakeViewDialogs() {
    CViewDialogs dialogs;
    dialogs.find = [](CDocumentView& view) {
        auto* documentView = dynamic_cast<CTesvikView*>(&view);
        return documentView && CFindDlg::Open(*documentView);
    };
    return dialogs;
}
