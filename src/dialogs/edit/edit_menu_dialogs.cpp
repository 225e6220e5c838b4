/*
 * Ties each dialog key of the Edit menu to the static function that opens its dialog.
 */
#include "dialogs/edit/edit_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "app/document_dialog_keys.h"
#include "dialogs/edit/apply_tag_dlg.h"
#include "dialogs/edit/find_dlg.h"
#include "dialogs/edit/go_to_marker_dlg.h"
#include "dialogs/edit/go_to_paragraph_dlg.h"
#include "dialogs/edit/keyboard_dlg.h"
#include "dialogs/edit/paste_special_dlg.h"
#include "dialogs/edit/replace_dlg.h"
#include "dialogs/edit/style_chooser_dlg.h"
#include "view/view_dialog_keys.h"

bool RegisterEditMenuDialogs(CDialogRegistry& dialogs) {
    // The chain stops at the first failure: if ReplaceDialog is refused, FindDialog stays
    // registered and the six after it are not tried. RegisterDialogs still goes on to the other
    // folders.
    return dialogs.Register<FindDialog>(CFindDlg::Open) && dialogs.Register<ReplaceDialog>(CReplaceDlg::Open) &&
           dialogs.Register<PasteSpecialDialog>(CPasteSpecialDlg::Choose) &&
           dialogs.Register<FunctionKeysDialog>(CKeyboardDlg::Open) &&
           dialogs.Register<StyleChooserDialog>(CStyleChooserDlg::Choose) &&
           dialogs.Register<TagChooserDialog>(CApplyTagDlg::Choose) &&
           dialogs.Register<GoToMarkerDialog>(CGoToMarkerDlg::Choose) &&
           dialogs.Register<GoToParagraphDialog>(CGoToParagraphDlg::Choose);
}
