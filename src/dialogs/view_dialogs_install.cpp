/*
 * Fills the set of callbacks through which a view opens its find and spelling dialogs. Those that
 * receive a general view cast it to CTesvikView first and return false or 0 when it is of another
 * class.
 */
#include "dialogs/view_dialogs_install.h"

#include "dialogs/edit/find_dlg.h"
#include "dialogs/tools/spell_options_dlg.h"
#include "dialogs/tools/spell_word_dlg.h"
#include "view/tesvik_view.h"

CViewDialogs MakeViewDialogs() {
    CViewDialogs dialogs;
    dialogs.find = [](CDocumentView& view) {
        auto* documentView = dynamic_cast<CTesvikView*>(&view);
        return documentView && CFindDlg::Open(*documentView);
    };
    dialogs.spellOptions = CSpellOptionsDlg::Choose;
    dialogs.spellWord = [](CDocumentView& view, CProofingSession& record) {
        auto* documentView = dynamic_cast<CTesvikView*>(&view);
        if (!documentView)
            return 0;
        CSpellWordDlg dialog(record, documentView);
        return documentView->DoModalDialog(dialog);
    };
    return dialogs;
}
