/*
 * Connects the Tools menu's dialog keys to the functions that run them.
 */
#include "dialogs/tools/tools_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "dialogs/tools/auto_subst_dlg.h"
#include "dialogs/tools/spell_options_dlg.h"
#include "dialogs/tools/spell_word_dlg.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

bool RegisterToolsMenuDialogs(CDialogRegistry& dialogs) {
    // The chain stops at the first failed registration, leaving the later dialogs unregistered.
    // The word dialog returns its action code, not a yes or no.
    return dialogs.Register<AutoSubstitutionDialog>(CAutoSubstDlg::Open) &&
           dialogs.Register<SpellOptionsDialog>(CSpellOptionsDlg::Choose) &&
           dialogs.Register<SpellWordDialog>([](CTesvikView& view, CProofingSession& record) {
               CSpellWordDlg dialog(record, &view);
               return view.DoModalDialog(dialog);
           });
}
