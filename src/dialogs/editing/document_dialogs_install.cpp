#include "dialogs/editing/document_dialogs_install.h"

#include "dialogs/editing/zoom_dlg.h"

CDocumentDialogs MakeDocumentDialogs() {
    CDocumentDialogs dialogs;
    dialogs.chooseZoom = CZoomDlg::Choose;
    return dialogs;
}
