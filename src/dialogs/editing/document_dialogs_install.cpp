#include "dialogs/editing/document_dialogs_install.h"

#include "dialogs/editing/zoom_dlg.h"
#include "typeset/dialogs/typeset_commands.h"

CDocumentDialogs MakeDocumentDialogs() {
    CDocumentDialogs dialogs;
    dialogs.chooseZoom = CZoomDlg::Choose;
    dialogs.typeset = RunTypesetCommand;
    dialogs.servesTypeset = ServesTypesetCommand;
    return dialogs;
}
