/*
 * Connects the typesetting dialogs and commands to the registry, so that a caller holding only a
 * request type or command id can reach them. Most requests go straight to a dialog's static
 * function, and small lambdas drop or reorder arguments where the signatures differ. The four
 * typesetting commands all share RunTypesetCommand, which tells them apart by the id it receives.
 */
#include "dialogs/typeset/typeset_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "app/document_dialog_keys.h"
#include "app/tesvik_doc.h"
#include "dialogs/typeset/bib_mode_dlg.h"
#include "dialogs/typeset/bibliography_dlg.h"
#include "dialogs/typeset/citation_dlg.h"
#include "dialogs/typeset/class_options_dlg.h"
#include "dialogs/typeset/counter_dlg.h"
#include "dialogs/typeset/leadin_key_panel.h"
#include "dialogs/typeset/pane_panel.h"
#include "dialogs/typeset/preamble_dlg.h"
#include "dialogs/typeset/subdocument_dlg.h"
#include "dialogs/typeset/typeset_commands.h"
#include "view/object_dialog_keys.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

namespace {

// The counters a run beside the document starts from, asked before its export.
bool ConfirmTypeset(CTesvikView& view) {
    CTesvikDoc* owner = view.GetSource().owner;
    // A view without an owning document or a preamble gives the same false as a refused dialog, so
    // the caller gets one answer for all three. The tests run in this order because Edit works on
    // the dereferenced preamble.
    if (!owner || !owner->GetPreamble() || !CCounterDlg::Edit(*owner->GetPreamble()))
        return false;
    owner->MarkContentModified();
    return true;
}

} // namespace

bool RegisterTypesetMenuDialogs(CDialogRegistry& dialogs) {
    // The && chain stops at the first registration that fails. The two statements after it put the
    // call on the left of &&, so they register their entries whatever happened before and still
    // carry an earlier false through to the result.
    bool registered = dialogs.Register<ClassOptionsDialog>(CLaTeXClassDialog::Edit) &&
                      dialogs.Register<PreambleDialog>(CPreambleDlg::Edit) &&
                      dialogs.Register<TypesetConfirmation>(ConfirmTypeset) &&
                      dialogs.Register<SubdocumentDialog>(
                          [](CSubdocumentChoice& choice, CTesvikView&) { return CSubDocumentDlg::Choose(choice); }) &&
                      dialogs.Register<BibliographyModeDialog>(CBibModeDlg::Edit) &&
                      dialogs.Register<BibliographyDialog>([](CCharString& text, bool editing, CTesvikView&) {
                          return CBibliographyDlg::Edit(text, editing);
                      }) &&
                      dialogs.Register<KeyPairDialog>(
                          [](CTesvikView&, KeyPairDialogData& data) { return CCitationDlg::Edit(data); }) &&
                      dialogs.Register<RequestPanel>(CLeadinKeyPanel::Make);
    registered = dialogs.Register<PanePanelDialog>(CPanePanel::Open) && registered;
    for (const unsigned command : {ID_TYPESET_PREVIEW, ID_TYPESET_PRINT, ID_TYPESET_COMPILE, ID_TYPESET_OPTIONS})
        registered = dialogs.Register<TypesetCommand>(command, RunTypesetCommand) && registered;
    return registered;
}
