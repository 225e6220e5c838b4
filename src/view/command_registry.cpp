// The command registry: one row for every command of the menus and every other command the view takes, with the
// rule of its state (command_state_table.cpp), the stop of the command road that runs it and, for the view's own
// commands, the member of the menu's handler object that does the work and the one that tells whether it can be done
// (its dialog installed). The view binds its rows when it is made; a command of the view that nobody on the road runs
// shows disabled.

#include "view/command_registry.h"

#include "app/frame_dialog_keys.h"
#include "foundation/command_ids.h"
#include "view/menu_command_set.h"
#include "view/object_dialog_keys.h"
#include "view/view_dialog_keys.h"

#include <algorithm>

namespace {

using File = CFileMenuCommands;
using Edit = CEditMenuCommands;
using Insert = CInsertMenuCommands;
using ViewMenu = CViewMenuCommands;
using Format = CFormatMenuCommands;
using Tools = CToolsMenuCommands;
using Compute = CComputeMenuCommands;
using Typeset = CTypesetMenuCommands;

template <typename Menu>
using MenuWork = void (Menu::*)(unsigned command);
template <typename Menu>
using MenuAvailability = bool (Menu::*)(unsigned command) const;

// A command the view runs through the menu's handler object, when the object says it is available.
template <typename Menu>
CCommandRow ViewRow(unsigned id, CommandRule rule, MenuWork<Menu> work, MenuAvailability<Menu> available = nullptr) {
    return {id,
            rule,
            CCommandRoute::STOP_VIEW,
            Menu::kMenu,
            static_cast<CCommandRow::Work>(work),
            static_cast<CCommandRow::Availability>(available),
            nullptr};
}
// A command of the compute menu after its settings command: the compute dialogs serve it.
CCommandRow ComputeRow(unsigned id) {
    return ViewRow<Compute>(id, CommandRule::COMPUTE, &Compute::Run, &Compute::Serves);
}
// A command that another stop of the road runs, or whose work the view does not bind here (the symbol panels' table
// binds theirs; nobody runs the panes' window commands yet).
constexpr CCommandRow Elsewhere(unsigned id, CommandRule rule, CCommandRoute::Stop runner) {
    return {id, rule, runner};
}
// A command of the view's whose work is not built yet: nobody runs it, and its entry is greyed for the reason.
constexpr CCommandRow Greyed(unsigned id, CommandRule rule, const char* reason) {
    return {id, rule, CCommandRoute::STOP_VIEW, CommandMenu::FILE, nullptr, nullptr, reason};
}

// By number. Filled when the program starts (before any view is made): the compiler does not convert a member
// pointer to its base class's in a constant expression.
const CCommandRow kRows[] = {
    Elsewhere(ID_OPEN_FROM_LIST, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    Elsewhere(ID_FILE_SAVE_ALL, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    ViewRow<File>(ID_EXPORT_PICTURE, CommandRule::SELECTION, &File::ExportPicture, &File::CanExportPicture),
    ViewRow<File>(ID_SAVE_FRAGMENT, CommandRule::RELATION, &File::SaveFragment),
    ViewRow<File>(ID_INSERT_FRAGMENT, CommandRule::WRITABLE, &File::InsertFragment),
    ViewRow<File>(ID_IMPORT_PICTURE, CommandRule::WRITABLE, &File::ImportPicture, &File::CanImportPicture),
    ViewRow<File>(ID_INSERT_FILE, CommandRule::PLAIN_DOCUMENT, &File::InsertFile),
    Elsewhere(ID_OPEN_DOCUMENT_STORE, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    ViewRow<File>(ID_DOCUMENT_INFO, CommandRule::ALWAYS, &File::DocumentInfo, &File::CanEditDocumentInfo),
    ViewRow<Edit>(ID_EDIT_PROPERTIES, CommandRule::REDO, &Edit::RunMessage),
    ViewRow<Edit>(ID_EDIT_DELETE, CommandRule::DELETE, &Edit::RunMessage),
    ViewRow<Edit>(ID_EDIT_SELECT_ALL, CommandRule::ALWAYS, &Edit::RunMessage),
    ViewRow<Edit>(ID_EDIT_COPY_PICTURE, CommandRule::SELECTION, &Edit::CopyPicture),
    ViewRow<Insert>(ID_MODE_MATH, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_MODE_TEXT, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_INSERT_FRACTION, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_INSERT_RADICAL, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_INSERT_SUPERSCRIPT, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_INSERT_SUBSCRIPT, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_INSERT_DISPLAY, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_INSERT_FENCE, CommandRule::WRITABLE, &Insert::InsertFence, &Insert::Installed<FenceDialog>),
    ViewRow<Insert>(ID_INSERT_BIG_OPERATOR, CommandRule::WRITABLE, &Insert::InsertBigOperator,
                    &Insert::Installed<OperatorDialog>),
    ViewRow<Insert>(ID_INSERT_MATRIX, CommandRule::WRITABLE, &Insert::InsertMatrix,
                    &Insert::Installed<MatrixSizeDialog>),
    ViewRow<Insert>(ID_INSERT_TABLE, CommandRule::WRITABLE, &Insert::InsertTable, &Insert::Installed<TableSizeDialog>),
    ViewRow<Insert>(ID_INSERT_FUNCTION, CommandRule::WRITABLE, &Insert::InsertFunction,
                    &Insert::Installed<FunctionDialog>),
    ViewRow<Insert>(ID_INSERT_FUNCTION_PANEL, CommandRule::WRITABLE, &Insert::InsertFunctionPanel,
                    &Insert::Installed<FunctionPanelMaker>),
    ViewRow<Insert>(ID_INSERT_HORIZONTAL_SPACE, CommandRule::WRITABLE, &Insert::InsertHorizontalSpace,
                    &Insert::Installed<HorizontalSpaceDialog>),
    ViewRow<Insert>(ID_INSERT_VERTICAL_SPACE, CommandRule::WRITABLE, &Insert::InsertVerticalSpace,
                    &Insert::Installed<VerticalSpaceDialog>),
    ViewRow<Insert>(ID_INSERT_RULE, CommandRule::WRITABLE, &Insert::InsertRule, &Insert::Installed<RuleDialog>),
    ViewRow<Insert>(ID_INSERT_BREAK, CommandRule::WRITABLE, &Insert::InsertBreak, &Insert::Installed<BreakDialog>),
    ViewRow<Insert>(ID_INSERT_GENERALIZED_FRACTION, CommandRule::WRITABLE, &Insert::InsertGeneralizedFraction,
                    &Insert::Installed<GeneralizedFractionDialog>),
    ViewRow<Insert>(ID_INSERT_LABEL, CommandRule::WRITABLE, &Insert::InsertLabel, &Insert::Installed<LabelDialog>),
    ViewRow<Insert>(ID_INSERT_DECORATION, CommandRule::WRITABLE, &Insert::InsertDecoration,
                    &Insert::Installed<DecorationDialog>),
    ViewRow<Insert>(ID_INSERT_TEX_COMMAND, CommandRule::NO_FLAG_40, &Insert::InsertTexCommand,
                    &Insert::Installed<TexCommandDialog>),
    ViewRow<Insert>(ID_INSERT_FORMULA, CommandRule::COMPUTE, &Insert::InsertFormula, &Insert::Installed<FormulaDialog>),
    ViewRow<Insert>(ID_INSERT_LINK, CommandRule::WRITABLE, &Insert::InsertLink, &Insert::Installed<TexLinkDialog>),
    ViewRow<Insert>(ID_INSERT_EXTERNAL_CALL, CommandRule::WRITABLE, &Insert::InsertExternalCall,
                    &Insert::Installed<ExtCallDialog>),
    ViewRow<Insert>(ID_INSERT_KEY_FIELD, CommandRule::WRITABLE, &Insert::InsertKeyField,
                    &Insert::Installed<KeyFieldDialog>),
    ViewRow<Insert>(ID_INSERT_INDEX_ENTRY, CommandRule::WRITABLE, &Insert::InsertIndexEntry,
                    &Insert::Installed<IndexEntryDialog>),
    ViewRow<Insert>(ID_INSERT_KEY_OPTION_FIELD, CommandRule::WRITABLE, &Insert::InsertKeyOptionField,
                    &Insert::Installed<KeyOptionDialog>),
    ViewRow<Insert>(ID_INSERT_CITATION, CommandRule::WRITABLE, &Insert::InsertCitation, &Insert::CanInsertCitation),
    ViewRow<Insert>(ID_INSERT_BIBLIOGRAPHY, CommandRule::BIBLIOGRAPHY, &Insert::InsertBibliography,
                    &Insert::Installed<BibliographyDialog>),
    ViewRow<Insert>(ID_INSERT_TEX_BUTTON, CommandRule::WRITABLE, &Insert::InsertTexButton,
                    &Insert::Installed<TexButtonDialog>),
    ViewRow<Insert>(ID_INSERT_SUBDOCUMENT, CommandRule::SUBDOCUMENT, &Insert::InsertSubdocument,
                    &Insert::Installed<SubdocumentDialog>),
    ViewRow<ViewMenu>(ID_VIEW_INVISIBLE_OBJECTS, CommandRule::DISPLAY_FLAG, &ViewMenu::ToggleDisplayFlag),
    ViewRow<ViewMenu>(ID_VIEW_NULL_DELIMITERS, CommandRule::DISPLAY_FLAG, &ViewMenu::ToggleDisplayFlag),
    ViewRow<ViewMenu>(ID_VIEW_FRAME_BOXES, CommandRule::DISPLAY_FLAG, &ViewMenu::ToggleDisplayFlag),
    ViewRow<ViewMenu>(ID_VIEW_FIELD_BOXES, CommandRule::DISPLAY_FLAG, &ViewMenu::ToggleDisplayFlag),
    ViewRow<ViewMenu>(ID_VIEW_DISPLAY_BOXES, CommandRule::DISPLAY_FLAG, &ViewMenu::ToggleDisplayFlag),
    ViewRow<ViewMenu>(ID_VIEW_ZOOM_100, CommandRule::ZOOM, &ViewMenu::Zoom100),
    ViewRow<ViewMenu>(ID_VIEW_ZOOM_200, CommandRule::ZOOM, &ViewMenu::Zoom200),
    ViewRow<ViewMenu>(ID_VIEW_ZOOM, CommandRule::OTHER_ZOOM, &ViewMenu::ChooseZoom, &ViewMenu::Installed<ZoomDialog>),
    Elsewhere(ID_VIEW_TOOLBARS, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    ViewRow<ViewMenu>(ID_DISPLAY_OPTIONS, CommandRule::ALWAYS, &ViewMenu::DisplayOptionsChanged),
    ViewRow<ViewMenu>(ID_PREVIOUS_HEADING, CommandRule::PREVIOUS_HEADING, &ViewMenu::PreviousHeading),
    ViewRow<ViewMenu>(ID_NEXT_HEADING, CommandRule::NEXT_HEADING, &ViewMenu::NextHeading),
    ViewRow<Edit>(ID_GO_TO_MARKER, CommandRule::ALWAYS, &Edit::GoToMarker, &Edit::Installed<GoToMarkerDialog>),
    ViewRow<Edit>(ID_GO_TO_PARAGRAPH, CommandRule::ALWAYS, &Edit::GoToParagraph, &Edit::Installed<GoToParagraphDialog>),
    Elsewhere(ID_NAV_HISTORY, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    Elsewhere(ID_NAV_BACK, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    Elsewhere(ID_NAV_FORWARD, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    Elsewhere(ID_TAG_APPEARANCE, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
    ViewRow<Format>(ID_FUNCTION_KEYS, CommandRule::ALWAYS, &Format::FunctionKeys, &Format::CanSetFunctionKeys),
    ViewRow<Format>(ID_APPLY_TAG, CommandRule::WRITABLE, &Format::ApplyTag, &Format::CanApplyTag),
    ViewRow<Tools>(ID_SPELL_CHECK, CommandRule::NONE, &Tools::SpellCheck),
    Elsewhere(ID_USER_SETUP, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    Elsewhere(ID_USER_COMPUTE_SETTINGS, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Elsewhere(ID_ENGINE_SETTINGS, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    ViewRow<Tools>(ID_AUTO_SUBSTITUTION, CommandRule::WRITABLE, &Tools::AutoSubstitution,
                   &Tools::Installed<AutoSubstitutionDialog>),
    ViewRow<Tools>(ID_REQUEST_PANEL, CommandRule::DOCUMENT_COMMAND, &Tools::RequestPanel,
                   &Tools::Installed<PanePanelDialog>),
    ViewRow<Typeset>(ID_PREAMBLE, CommandRule::STYLE_COMMAND, &Typeset::Preamble, &Typeset::CanEditPreamble),
    ViewRow<Typeset>(ID_BIBLIOGRAPHY_MODE, CommandRule::DOCUMENT_COMMAND, &Typeset::BibliographyMode,
                     &Typeset::CanChooseBibliographyMode),
    Elsewhere(ID_CLASS_OPTIONS, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
    Elsewhere(ID_TYPESET_PREVIEW, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
    Elsewhere(ID_TYPESET_PRINT, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
    Elsewhere(ID_TYPESET_COMPILE, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
    Elsewhere(ID_TYPESET_OPTIONS, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
    Elsewhere(ID_HELP_CONTENTS, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Elsewhere(ID_HELP_GETTING_STARTED, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Elsewhere(ID_HELP_SAMPLE_DOCUMENT, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Elsewhere(ID_HELP_WEB_PAGE, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Elsewhere(ID_HELP_SUPPORT_PAGE, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Elsewhere(ID_HELP_PRODUCT_PAGE, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Elsewhere(ID_HELP_TOPIC_INDEX, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    ViewRow<Insert>(ID_TABLE_INSERT_ROWS, CommandRule::WRITABLE, &Insert::InsertRows,
                    &Insert::Installed<RowsColumnsDialog>),
    ViewRow<Insert>(ID_TABLE_INSERT_COLUMNS, CommandRule::WRITABLE, &Insert::InsertColumns,
                    &Insert::Installed<RowsColumnsDialog>),
    ViewRow<Insert>(ID_TABLE_TEXT, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_TABLE_COLUMNS, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_TABLE_SPANNING, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_TABLE_ALIGNMENT_TAB, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_TABLE_PROPERTIES, CommandRule::WRITABLE, &Insert::RunMessage,
                    &Insert::Installed<TablePropertiesSheet>),
    ViewRow<Edit>(ID_DROP_MOVE, CommandRule::WRITABLE, &Edit::RunMessage),
    ViewRow<Edit>(ID_DROP_COPY, CommandRule::WRITABLE, &Edit::RunMessage),
    ViewRow<Edit>(ID_DROP_DELETE, CommandRule::WRITABLE, &Edit::RunMessage),
    ViewRow<Edit>(ID_DROP_CANCEL, CommandRule::WRITABLE, &Edit::RunMessage),
    ViewRow<Edit>(ID_CONTEXT_MENU_KEY, CommandRule::NONE, &Edit::ContextMenu),
    ViewRow<Insert>(ID_INSERT_PARENTHESES, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_INSERT_BRACKETS, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_INSERT_SUM, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_INSERT_INTEGRAL, CommandRule::WRITABLE, &Insert::RunMessage),
    Elsewhere(ID_PANEL_GREEK, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_GREEK_CAPITALS, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_BINARY_OPERATORS, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_RELATIONS, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_NEGATED_RELATIONS, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_ARROWS, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_MISCELLANEOUS_SYMBOLS, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_DELIMITERS, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_LATIN_1, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_LATIN_EXTENDED_A, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_PANEL_PUNCTUATION, CommandRule::NONE, CCommandRoute::STOP_VIEW),
    ViewRow<Compute>(ID_DOC_COMPUTE_SETTINGS, CommandRule::COMPUTE, &Compute::DocumentSettings,
                     &Compute::CanChangeDocumentSettings),
    ComputeRow(ID_COMPUTE_FILL_MATRIX),
    ComputeRow(ID_COMPUTE_RESHAPE),
    ComputeRow(ID_COMPUTE_CHANGE_VARIABLE),
    ComputeRow(ID_COMPUTE_IMPLICIT_DIFFERENTIATION),
    ComputeRow(ID_COMPUTE_INTEGRATE_BY_PARTS),
    ComputeRow(ID_COMPUTE_ITERATE),
    ComputeRow(ID_COMPUTE_SHOW_DEFINITIONS),
    ComputeRow(ID_COMPUTE_CLEAR_DEFINITIONS),
    ComputeRow(ID_COMPUTE_SAVE_DEFINITIONS),
    ComputeRow(ID_COMPUTE_RESTORE_DEFINITIONS),
    ComputeRow(ID_COMPUTE_POWER_SERIES),
    ComputeRow(ID_COMPUTE_VECTOR_BASIS),
    ComputeRow(ID_COMPUTE_FIT_CURVE),
    ComputeRow(ID_COMPUTE_QUANTILE),
    ComputeRow(ID_COMPUTE_MOMENT),
    ComputeRow(ID_COMPUTE_RANDOM_NUMBERS),
    ComputeRow(ID_COMPUTE_SEND_ENGINE_TEXT),
    ComputeRow(ID_COMPUTE_EVALUATE),
    ComputeRow(ID_COMPUTE_EVALUATE_NUMERICALLY),
    ComputeRow(ID_COMPUTE_SIMPLIFY),
    ComputeRow(ID_COMPUTE_FACTOR),
    ComputeRow(ID_COMPUTE_EXPAND),
    ComputeRow(ID_COMPUTE_SOLVE_EXACT),
    ComputeRow(ID_COMPUTE_SOLVE_NUMERIC),
    ComputeRow(ID_COMPUTE_SOLVE_RECURSION),
    ComputeRow(ID_COMPUTE_ODE_EXACT),
    ComputeRow(ID_COMPUTE_PARTIAL_FRACTIONS),
    ComputeRow(ID_COMPUTE_EXTREMA),
    ComputeRow(ID_COMPUTE_SIMPLEX_DUAL),
    ComputeRow(ID_COMPUTE_SIMPLEX_FEASIBLE),
    ComputeRow(ID_COMPUTE_SIMPLEX_MAXIMIZE),
    ComputeRow(ID_COMPUTE_SIMPLEX_MINIMIZE),
    ComputeRow(ID_COMPUTE_SIMPLEX_STANDARDIZE),
    ComputeRow(ID_COMPUTE_MEAN),
    ComputeRow(ID_COMPUTE_MEDIAN),
    ComputeRow(ID_COMPUTE_MODE),
    ComputeRow(ID_COMPUTE_CORRELATION),
    ComputeRow(ID_COMPUTE_COVARIANCE),
    ComputeRow(ID_COMPUTE_MEAN_DEVIATION),
    ComputeRow(ID_COMPUTE_STANDARD_DEVIATION),
    ComputeRow(ID_COMPUTE_VARIANCE),
    ComputeRow(ID_COMPUTE_NEW_DEFINITION),
    ComputeRow(ID_COMPUTE_UNDEFINE),
    ComputeRow(ID_COMPUTE_JACOBIAN),
    ComputeRow(ID_COMPUTE_HESSIAN),
    ComputeRow(ID_COMPUTE_SCALAR_POTENTIAL),
    ComputeRow(ID_COMPUTE_VECTOR_POTENTIAL),
    ComputeRow(ID_COMPUTE_ADJUGATE),
    ComputeRow(ID_COMPUTE_CONCATENATE),
    ComputeRow(ID_COMPUTE_CHARACTERISTIC_POLYNOMIAL),
    ComputeRow(ID_COMPUTE_CONDITION_NUMBER),
    ComputeRow(ID_COMPUTE_DETERMINANT),
    ComputeRow(ID_COMPUTE_EIGENVALUES),
    ComputeRow(ID_COMPUTE_EIGENVECTORS),
    ComputeRow(ID_COMPUTE_GAUSS),
    ComputeRow(ID_COMPUTE_LU_DECOMPOSITION),
    ComputeRow(ID_COMPUTE_HERMITIAN),
    ComputeRow(ID_COMPUTE_NORM),
    ComputeRow(ID_COMPUTE_NULLSPACE),
    ComputeRow(ID_COMPUTE_PERMANENT),
    ComputeRow(ID_COMPUTE_QR_DECOMPOSITION),
    ComputeRow(ID_COMPUTE_REDUCED_ROW_ECHELON),
    ComputeRow(ID_COMPUTE_SINGULAR_VALUES),
    ComputeRow(ID_COMPUTE_SVD),
    ComputeRow(ID_COMPUTE_TRACE),
    ComputeRow(ID_COMPUTE_TRANSPOSE),
    ComputeRow(ID_COMPUTE_DIVIDE),
    ComputeRow(ID_COMPUTE_ROOTS),
    ComputeRow(ID_COMPUTE_SORT),
    ComputeRow(ID_COMPUTE_COMPANION_MATRIX),
    ComputeRow(ID_COMPUTE_COLLECT),
    ComputeRow(ID_COMPUTE_GRADIENT),
    ComputeRow(ID_COMPUTE_DIVERGENCE),
    ComputeRow(ID_COMPUTE_CURL),
    ComputeRow(ID_COMPUTE_LAPLACIAN),
    ComputeRow(ID_COMPUTE_ODE_CLASSIFY),
    ComputeRow(ID_COMPUTE_ODE_SERIES),
    ComputeRow(ID_COMPUTE_PLOT_2D_RECTANGULAR),
    ComputeRow(ID_COMPUTE_PLOT_2D_GRADIENT),
    ComputeRow(ID_COMPUTE_PLOT_2D_IMPLICIT),
    ComputeRow(ID_COMPUTE_PLOT_2D_PARAMETRIC),
    ComputeRow(ID_COMPUTE_PLOT_2D_POLAR),
    ComputeRow(ID_COMPUTE_PLOT_2D_VECTOR_FIELD),
    ComputeRow(ID_COMPUTE_PLOT_3D_RECTANGULAR),
    ComputeRow(ID_COMPUTE_PLOT_3D_CYLINDRICAL),
    ComputeRow(ID_COMPUTE_PLOT_3D_SPHERICAL),
    ComputeRow(ID_COMPUTE_RANDOM_MATRIX),
    ComputeRow(ID_COMPUTE_DEFINE_ENGINE_FUNCTION),
    ComputeRow(ID_COMPUTE_COMBINE_EXPONENTIALS),
    ComputeRow(ID_COMPUTE_COMBINE_LOGS),
    ComputeRow(ID_COMPUTE_COMBINE_POWERS),
    ComputeRow(ID_COMPUTE_COMBINE_TRIG_FUNCTIONS),
    ComputeRow(ID_COMPUTE_SOLVE_INTEGER),
    ComputeRow(ID_COMPUTE_ODE_LAPLACE),
    ComputeRow(ID_COMPUTE_ODE_NUMERIC),
    ComputeRow(ID_COMPUTE_APPROXIMATE_INTEGRAL),
    ComputeRow(ID_COMPUTE_CHECK_EQUALITY),
    ComputeRow(ID_COMPUTE_COLUMN_BASIS),
    ComputeRow(ID_COMPUTE_DEFINITENESS_TESTS),
    ComputeRow(ID_COMPUTE_FRACTION_FREE_GAUSS),
    ComputeRow(ID_COMPUTE_FROBENIUS),
    ComputeRow(ID_COMPUTE_GRAM_SCHMIDT),
    ComputeRow(ID_COMPUTE_INVERSE),
    ComputeRow(ID_COMPUTE_JORDAN),
    ComputeRow(ID_COMPUTE_MINIMAL_POLYNOMIAL),
    ComputeRow(ID_COMPUTE_ORTHOGONALITY),
    ComputeRow(ID_COMPUTE_RANK),
    ComputeRow(ID_COMPUTE_ROW_BASIS),
    ComputeRow(ID_COMPUTE_SMITH_NORMAL_FORM),
    ComputeRow(ID_COMPUTE_PLOT_2D_CONFORMAL),
    ComputeRow(ID_COMPUTE_PLOT_3D_PARAMETRIC),
    ComputeRow(ID_COMPUTE_PLOT_3D_GRADIENT),
    ComputeRow(ID_COMPUTE_PLOT_3D_IMPLICIT),
    ComputeRow(ID_COMPUTE_PLOT_3D_VECTOR_FIELD),
    ComputeRow(ID_COMPUTE_PLOT_3D_TUBE),
    ComputeRow(ID_COMPUTE_PLOT_2D_ODE),
    ComputeRow(ID_COMPUTE_PLOT_2D_APPROXIMATE_INTEGRAL),
    Elsewhere(ID_FILE_NEW, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    Elsewhere(ID_FILE_OPEN, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    Elsewhere(ID_FILE_CLOSE, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
    Elsewhere(ID_FILE_SAVE, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
    Elsewhere(ID_FILE_SAVE_AS, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
    ViewRow<File>(ID_FILE_PAGE_SETUP, CommandRule::NONE, &File::PageSetup, &File::CanSetUpPage),
    ViewRow<File>(ID_FILE_PRINT, CommandRule::PRINTABLE, &File::Print),
    ViewRow<File>(ID_FILE_PRINT_DIRECT, CommandRule::NONE, &File::PrintDirect),
    ViewRow<File>(ID_FILE_PRINT_PREVIEW, CommandRule::NONE, &File::PrintPreview),
    Elsewhere(ID_FILE_MRU_FILE1, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    ViewRow<Edit>(ID_EDIT_COPY, CommandRule::COPY, &Edit::RunMessage),
    ViewRow<Edit>(ID_EDIT_CUT, CommandRule::CUT, &Edit::RunMessage),
    ViewRow<Edit>(ID_EDIT_FIND, CommandRule::FIND, &Edit::Find),
    ViewRow<Edit>(ID_EDIT_PASTE, CommandRule::PASTE, &Edit::Paste),
    ViewRow<Edit>(ID_EDIT_PASTE_SPECIAL, CommandRule::PASTE, &Edit::PasteSpecial, &Edit::Installed<PasteSpecialDialog>),
    ViewRow<Edit>(ID_EDIT_REPLACE, CommandRule::WRITABLE, &Edit::Replace, &Edit::Installed<ReplaceDialog>),
    ViewRow<Edit>(ID_EDIT_UNDO, CommandRule::UNDO, &Edit::RunMessage),
    Elsewhere(ID_WINDOW_CASCADE, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Elsewhere(ID_WINDOW_TILE_HORZ, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Elsewhere(ID_APP_ABOUT, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    Elsewhere(ID_APP_EXIT, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
    Elsewhere(ID_HELP_INDEX, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
    Greyed(ID_STATUS_BAR, CommandRule::NONE, "hiding the status bar is not built yet"),
    // The panes' window commands: the view decides their state, and nobody runs them yet.
    Elsewhere(ID_WINDOW_PANE_1, CommandRule::NOT_IN_DIALOG, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_WINDOW_PANE_2, CommandRule::NOT_IN_DIALOG, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_WINDOW_PANE_3, CommandRule::NOT_IN_DIALOG, CCommandRoute::STOP_VIEW),
    Elsewhere(ID_WINDOW_PANE_4, CommandRule::NOT_IN_DIALOG, CCommandRoute::STOP_VIEW),
};

} // namespace

std::span<const CCommandRow> CommandRows() {
    return kRows;
}

const CCommandRow* FindCommandRow(unsigned id) {
    const auto row = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                                      [](const CCommandRow& r, unsigned n) { return r.id < n; });
    return row != std::end(kRows) && row->id == id ? &*row : nullptr;
}

bool IsCommandAvailable(const CCommandRow& row, const CMenuCommandSet& menus) {
    return row.available == nullptr || (menus.Of(row.menu).*row.available)(row.id);
}

void RunCommandRow(const CCommandRow& row, CMenuCommandSet& menus) {
    (menus.Of(row.menu).*row.handler)(row.id);
}

const char* CommandName(unsigned id) {
    const auto* end = std::end(kCommandNames);
    const auto* name = std::lower_bound(std::begin(kCommandNames), end, id,
                                        [](const CCommandName& n, unsigned i) { return n.id < i; });
    return name != end && name->id == id ? name->name : nullptr;
}
