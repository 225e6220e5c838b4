/*
 * Ties dialog keys to the functions that answer them. RegisterObjectMenuDialogs gives the registry
 * one value for each key: for the four space keys a record of three functions built by SpaceEntry,
 * and for the others a static Run, Make or Edit function of the dialog's class. Registration
 * itself opens no dialog, because it passes functions without calling them. A dialog appears when
 * the holder of a registered function calls it with a view and its data.
 */
#include "dialogs/objects/object_menu_dialogs.h"

#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "dialogs/objects/accent_dlg.h"
#include "dialogs/objects/alignment_dlg.h"
#include "dialogs/objects/break_dlg.h"
#include "dialogs/objects/cell_content_dlg.h"
#include "dialogs/objects/decoration_dlg.h"
#include "dialogs/objects/display_panel.h"
#include "dialogs/objects/ext_call_panel.h"
#include "dialogs/objects/fence_dlg.h"
#include "dialogs/objects/formula_panel.h"
#include "dialogs/objects/fraction_dlg.h"
#include "dialogs/objects/gen_fraction_dlg.h"
#include "dialogs/objects/horizontal_space_dlg.h"
#include "dialogs/objects/index_entry_panel.h"
#include "dialogs/objects/input_field_dlg.h"
#include "dialogs/objects/insert_rows_cols_dlg.h"
#include "dialogs/objects/key_name_dlg.h"
#include "dialogs/objects/key_reference_dlg.h"
#include "dialogs/objects/label_dlg.h"
#include "dialogs/objects/leadin_panel.h"
#include "dialogs/objects/list_entry_dlg.h"
#include "dialogs/objects/math_name_dlg.h"
#include "dialogs/objects/matrix_dlg.h"
#include "dialogs/objects/operator_dlg.h"
#include "dialogs/objects/radical_dlg.h"
#include "dialogs/objects/rule_dlg.h"
#include "dialogs/objects/space_defaults_dlg.h"
#include "dialogs/objects/tex_button_dlg.h"
#include "dialogs/objects/tex_field_panel.h"
#include "dialogs/objects/tex_field_viewer.h"
#include "dialogs/objects/tex_link_panel.h"
#include "dialogs/objects/unit_name_dlg.h"
#include "dialogs/objects/vertical_space_dlg.h"
#include "view/object_dialog_keys.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"

#include <QDialog>

namespace {

// Gives the four space dialogs one shared way to run, with a signature that does not depend on the
// dialog class. A class used here must be constructible from a descriptor, a mode and a parent
// widget. The dialog lives on the stack for the length of the modal run, so nothing may keep a
// pointer to it afterwards.
template <typename Dialog>
bool RunSpaceDialog(CTesvikView& view, CSpaceDescriptor& descriptor, int mode) {
    Dialog dialog(descriptor, mode, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}

template <typename Dialog>
SpaceDialogEntry SpaceEntry() {
    // The values are matched by position: running, loading defaults, saving defaults. The last two
    // are named without an object, so a class used here must offer them as static functions or the
    // template does not compile.
    return SpaceDialogEntry{RunSpaceDialog<Dialog>, Dialog::LoadDefaults, Dialog::SaveDefaults};
}

} // namespace

// The && chain runs from left to right and stops at the first Register that returns false. If
// FractionDialog failed, the five keys before it would stay registered, and
// GeneralizedFractionDialog and the rest would not be tried. A false result can therefore mean a
// partly filled registry, not an empty one.
bool RegisterObjectMenuDialogs(CDialogRegistry& dialogs) {
    // Key and class names do not always match: FunctionDialog is answered by CMathNameDlg and
    // FunctionPanelMaker by CUnitNameDlg, so look up the key here to find its class.
    return dialogs.Register<HorizontalSpaceDialog>(SpaceEntry<CHorizontalSpaceDlg>()) &&
           dialogs.Register<VerticalSpaceDialog>(SpaceEntry<CVerticalSpaceDlg>()) &&
           dialogs.Register<RuleDialog>(SpaceEntry<CRuleDlg>()) &&
           dialogs.Register<BreakDialog>(SpaceEntry<CBreakDlg>()) &&
           dialogs.Register<SpaceDefaultsDialog>(CSpaceDefaultsDlg::Run) &&
           dialogs.Register<FractionDialog>(CFractionDlg::Run) &&
           dialogs.Register<GeneralizedFractionDialog>(CGenFractionDlg::Run) &&
           dialogs.Register<RadicalDialog>(CRadicalDlg::Run) &&
           dialogs.Register<ArrayAlignmentDialog>(CAlignmentDlg::Run) &&
           dialogs.Register<FunctionDialog>(CMathNameDlg::Run) && dialogs.Register<FenceDialog>(CFenceDlg::Run) &&
           dialogs.Register<DecorationDialog>(CDecorationDlg::Run) &&
           dialogs.Register<OperatorDialog>(COperatorDlg::Run) && dialogs.Register<AccentDialog>(CAccentDlg::Run) &&
           dialogs.Register<LabelDialog>(CLabelDlg::Run) && dialogs.Register<MatrixSizeDialog>(CMatrixDlg::Run) &&
           dialogs.Register<TableSizeDialog>(CTableSizeDlg::Run) &&
           dialogs.Register<RowsColumnsDialog>(CInsertRowsColsDlg::Run) &&
           dialogs.Register<TableCellDialog>(CCellContentDlg::Make) &&
           dialogs.Register<FunctionPanelMaker>(CUnitNameDlg::Make) &&
           dialogs.Register<IndexEntryDialog>(CIndexEntryPanel::Make) &&
           dialogs.Register<KeyOptionDialog>(CKeyReferenceDlg::Run) &&
           dialogs.Register<FormulaDialog>(CFormulaPanel::Make) && dialogs.Register<LeadinDialog>(CLeadinPanel::Make) &&
           dialogs.Register<DisplayDialog>(CDisplayPanel::Make) &&
           dialogs.Register<TexCommandDialog>(CTexFieldPanel::Make) &&
           dialogs.Register<TexCommandViewer>(CTexFieldViewer::Make) &&
           dialogs.Register<InputFieldDialog>(CInputFieldDlg::Run) &&
           dialogs.Register<TexButtonDialog>(CTexButtonDlg::Run) &&
           dialogs.Register<KeyFieldDialog>(CKeyNameDlg::Run) && dialogs.Register<ExtCallDialog>(CExtCallPanel::Make) &&
           dialogs.Register<TexLinkDialog>(CTexLinkPanel::Make) &&
           dialogs.Register<ProgramEntryDialog>(CProgramEntryDlg::Edit) &&
           dialogs.Register<LocationEntryDialog>(CLocationEntryDlg::Edit);
}
