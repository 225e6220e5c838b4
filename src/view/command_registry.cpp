// The command registry: one row for every command of the menus and every other command the view takes, with the
// rule of its state (command_state_table.cpp), the stop of the command road that runs it and, for the view's own
// commands, the work the view does (view_command_handlers.cpp) and whether it can be done (its dialog installed).
// The view binds its rows when it is made; a command of the view that nobody on the road runs shows disabled.

#include "view/command_registry.h"

#include "app/dialog_registry.h"
#include "app/frame_dialog_keys.h"
#include "app/tesvik_app.h"
#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/object_constructors.h"
#include "foundation/command_ids.h"
#include "graphics/pictures/graphics_manager.h"
#include "storage/style_table.h"
#include "view/object_dialog_keys.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"
#include "view/view_pictures.h"
#include "view/view_printing.h"

#include <algorithm>

namespace {

using Handler = void (*)(CTesvikView& view, unsigned id);
using Available = bool (*)(const CTesvikView& view, unsigned id);

// A command the view runs, when it is available.
constexpr CCommandRow View(unsigned id, CommandRule rule, Handler handler, Available available = nullptr) {
    return {id, rule, CCommandRoute::STOP_VIEW, handler, available, nullptr};
}
// A command that another stop of the road runs, or whose work the view does not bind here (the symbol panels' table
// binds theirs; nobody runs the panes' window commands yet).
constexpr CCommandRow Elsewhere(unsigned id, CommandRule rule, CCommandRoute::Stop runner) {
    return {id, rule, runner, nullptr, nullptr, nullptr};
}
// A command of the view's whose work is not built yet: nobody runs it, and its entry is greyed for the reason.
constexpr CCommandRow Greyed(unsigned id, CommandRule rule, const char* reason) {
    return {id, rule, CCommandRoute::STOP_VIEW, nullptr, nullptr, reason};
}

// Whether the key's dialog is installed: the state of a command that opens it.
template <typename Key>
bool Installed(const CTesvikView&, unsigned) {
    return bool(InstalledDialog<Key>());
}

// The work of an Insert menu's object command: the object's dialog, opened without a request.
template <bool (CTesvikView::*opener)(CCommandMessage*)>
void Open(CTesvikView& view, unsigned) {
    (view.*opener)(nullptr);
}

} // namespace

std::span<const CCommandRow> CommandRows() {
    // The view's work for its commands: its handlers, named as the rows name them (a friend of the view's).
    constexpr Handler RunMessage = [](CTesvikView& v, unsigned id) { v.RunCommandMessage(id); };
    constexpr Handler RunPaste = [](CTesvikView& v, unsigned) { v.OnEditPaste(); };
    constexpr Handler RunPasteSpecial = [](CTesvikView& v, unsigned) { v.OnPasteSpecial(); };
    constexpr Handler RunReplace = [](CTesvikView& v, unsigned) { InstalledDialog<ReplaceDialog>()(v); };
    constexpr Handler RunDocumentInfo = [](CTesvikView& v, unsigned) { v.EditDocumentInfo(); };
    constexpr Handler RunPageSetup = [](CTesvikView& v, unsigned) { InstalledDialog<PageSetupSheet>()(v); };
    constexpr Handler RunFunctionKeys = [](CTesvikView& v, unsigned) {
        InstalledDialog<FunctionKeysDialog>()(*v.m_source.styles, v);
    };
    constexpr Handler RunChooseTag = [](CTesvikView& v, unsigned) { v.ChooseTag(); };
    constexpr Handler RunAutoSubstitution = [](CTesvikView& v, unsigned) { v.OnAutoSubst(); };
    constexpr Handler RunPanePanel = [](CTesvikView& v, unsigned) { InstalledDialog<PanePanelDialog>()(v); };
    constexpr Handler RunPreamble = [](CTesvikView& v, unsigned) { v.EditPreamble(); };
    constexpr Handler RunBibliographyMode = [](CTesvikView& v, unsigned) { v.EditBibliographyMode(); };
    constexpr Handler RunDocumentComputeSettings = [](CTesvikView& v, unsigned) {
        InstalledDialog<DocumentComputeSettingsSheet>()(*v.m_source.owner);
    };
    constexpr Handler RunInsertRows = [](CTesvikView& v, unsigned) { v.InsertRowsOrColumns(1); };
    constexpr Handler RunInsertColumns = [](CTesvikView& v, unsigned) { v.InsertRowsOrColumns(0); };
    constexpr Handler RunZoom = [](CTesvikView& v, unsigned) { v.ChooseZoom(); };
    constexpr Handler RunZoom100 = [](CTesvikView& v, unsigned) { v.SetZoom(100); };
    constexpr Handler RunZoom200 = [](CTesvikView& v, unsigned) { v.SetZoom(200); };
    constexpr Handler RunDisplayFlag = [](CTesvikView& v, unsigned id) {
        v.ToggleDisplayFlag(1u << (id - ID_VIEW_INVISIBLE_OBJECTS));
    };
    constexpr Handler RunDisplayOptions = [](CTesvikView& v, unsigned) { v.OnDisplayOptionsChanged(); };
    constexpr Handler RunPreviousHeading = [](CTesvikView& v, unsigned) { v.GoToPreviousHeading(); };
    constexpr Handler RunNextHeading = [](CTesvikView& v, unsigned) { v.GoToNextHeading(); };
    constexpr Handler RunGoToMarker = [](CTesvikView& v, unsigned) { v.GoToMarker(); };
    constexpr Handler RunGoToParagraph = [](CTesvikView& v, unsigned) { v.GoToParagraph(); };
    constexpr Handler RunSubdocument = [](CTesvikView& v, unsigned) { v.EditSubdocuments(nullptr); };
    constexpr Handler RunBibliography = [](CTesvikView& v, unsigned) { v.EditBibliography(nullptr); };
    constexpr Handler RunPrint = [](CTesvikView& v, unsigned) { v.GetPrinting().OnFilePrint(false); };
    constexpr Handler RunPrintDirect = [](CTesvikView& v, unsigned) { v.GetPrinting().OnFilePrint(true); };
    constexpr Handler RunPrintPreview = [](CTesvikView& v, unsigned) { v.GetPrinting().OnFilePrintPreview(); };
    constexpr Handler RunCopyPicture = [](CTesvikView& v, unsigned) { v.GetPictures().OnCopyPicture(); };
    constexpr Handler RunInsertFile = [](CTesvikView& v, unsigned) { v.OnInsertFile(); };
    constexpr Handler RunInsertFragment = [](CTesvikView& v, unsigned) { v.OnInsertFragment(); };
    constexpr Handler RunSaveFragment = [](CTesvikView& v, unsigned) { v.OnSaveFragment(); };
    constexpr Handler RunExportPicture = [](CTesvikView& v, unsigned) { v.OnExportPicture(); };
    constexpr Handler RunImportPicture = [](CTesvikView& v, unsigned) { v.OnImportPicture(); };
    constexpr Handler RunContextMenuKey = [](CTesvikView& v, unsigned) { v.OnContextMenuKey(); };
    constexpr Handler RunFind = [](CTesvikView& v, unsigned) { v.OnEditFind(); };
    constexpr Handler RunSpellCheck = [](CTesvikView& v, unsigned) { v.OnSpellCheck(); };
    // The compute dialogs serve the compute menu's commands after its settings command.
    constexpr Handler RunCompute = [](CTesvikView& v, unsigned id) { InstalledDialog<ComputeCommand>(id)(v, id); };
    constexpr Available ServesCompute = [](const CTesvikView&, unsigned id) {
        return bool(InstalledDialog<ComputeCommand>(id));
    };

    // By number.
    static const CCommandRow rows[] = {
        Elsewhere(ID_OPEN_FROM_LIST, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        Elsewhere(ID_FILE_SAVE_ALL, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        View(ID_EXPORT_PICTURE, CommandRule::SELECTION, RunExportPicture,
             [](const CTesvikView& view, unsigned) { return view.GetGraphicsManager() != nullptr; }),
        View(ID_SAVE_FRAGMENT, CommandRule::RELATION, RunSaveFragment),
        View(ID_INSERT_FRAGMENT, CommandRule::WRITABLE, RunInsertFragment),
        View(
            ID_IMPORT_PICTURE, CommandRule::WRITABLE, RunImportPicture,
            [](const CTesvikView& view, unsigned) { return view.GetGraphicsManager() && HasObjectConstructor(FRAME); }),
        View(ID_INSERT_FILE, CommandRule::PLAIN_DOCUMENT, RunInsertFile),
        Elsewhere(ID_OPEN_DOCUMENT_STORE, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        View(ID_DOCUMENT_INFO, CommandRule::ALWAYS, RunDocumentInfo,
             [](const CTesvikView& v, unsigned) { return Installed<DocumentInfoSheet>(v, 0) && v.m_source.owner; }),
        View(ID_EDIT_PROPERTIES, CommandRule::REDO, RunMessage),
        View(ID_EDIT_DELETE, CommandRule::DELETE, RunMessage),
        View(ID_EDIT_SELECT_ALL, CommandRule::ALWAYS, RunMessage),
        View(ID_EDIT_COPY_PICTURE, CommandRule::SELECTION, RunCopyPicture),
        View(ID_MODE_MATH, CommandRule::WRITABLE, RunMessage),
        View(ID_MODE_TEXT, CommandRule::WRITABLE, RunMessage),
        View(ID_INSERT_FRACTION, CommandRule::WRITABLE, RunMessage),
        View(ID_INSERT_RADICAL, CommandRule::WRITABLE, RunMessage),
        View(ID_INSERT_SUPERSCRIPT, CommandRule::WRITABLE, RunMessage),
        View(ID_INSERT_SUBSCRIPT, CommandRule::WRITABLE, RunMessage),
        View(ID_INSERT_DISPLAY, CommandRule::WRITABLE, RunMessage),
        View(ID_INSERT_FENCE, CommandRule::WRITABLE, Open<&CTesvikView::EditFence>, Installed<FenceDialog>),
        View(ID_INSERT_BIG_OPERATOR, CommandRule::WRITABLE, Open<&CTesvikView::EditOperator>,
             Installed<OperatorDialog>),
        View(ID_INSERT_MATRIX, CommandRule::WRITABLE, Open<&CTesvikView::InsertMatrix>, Installed<MatrixSizeDialog>),
        View(ID_INSERT_TABLE, CommandRule::WRITABLE, Open<&CTesvikView::InsertTable>, Installed<TableSizeDialog>),
        View(ID_INSERT_FUNCTION, CommandRule::WRITABLE, Open<&CTesvikView::EditFunction>, Installed<FunctionDialog>),
        View(ID_INSERT_FUNCTION_PANEL, CommandRule::WRITABLE, Open<&CTesvikView::ShowFunctionBar>,
             Installed<FunctionPanelMaker>),
        View(ID_INSERT_HORIZONTAL_SPACE, CommandRule::WRITABLE, Open<&CTesvikView::EditHorizontalSpace>,
             [](const CTesvikView&, unsigned) { return InstalledDialog<HorizontalSpaceDialog>().IsInstalled(); }),
        View(ID_INSERT_VERTICAL_SPACE, CommandRule::WRITABLE, Open<&CTesvikView::EditVerticalSpace>,
             [](const CTesvikView&, unsigned) { return InstalledDialog<VerticalSpaceDialog>().IsInstalled(); }),
        View(ID_INSERT_RULE, CommandRule::WRITABLE, Open<&CTesvikView::EditRuleSpace>,
             [](const CTesvikView&, unsigned) { return InstalledDialog<RuleDialog>().IsInstalled(); }),
        View(ID_INSERT_BREAK, CommandRule::WRITABLE, Open<&CTesvikView::EditBreakSpace>,
             [](const CTesvikView&, unsigned) { return InstalledDialog<BreakDialog>().IsInstalled(); }),
        View(ID_INSERT_GENERALIZED_FRACTION, CommandRule::WRITABLE, Open<&CTesvikView::EditGeneralizedFraction>,
             Installed<GeneralizedFractionDialog>),
        View(ID_INSERT_LABEL, CommandRule::WRITABLE, Open<&CTesvikView::EditLabel>, Installed<LabelDialog>),
        View(ID_INSERT_DECORATION, CommandRule::WRITABLE, Open<&CTesvikView::EditDecoration>,
             Installed<DecorationDialog>),
        View(ID_INSERT_TEX_COMMAND, CommandRule::NO_FLAG_40, Open<&CTesvikView::EditTexCommandField>,
             Installed<TexCommandDialog>),
        View(ID_INSERT_FORMULA, CommandRule::COMPUTE, Open<&CTesvikView::EditFormula>, Installed<FormulaDialog>),
        View(ID_INSERT_LINK, CommandRule::WRITABLE, Open<&CTesvikView::EditTexLink>, Installed<TexLinkDialog>),
        View(ID_INSERT_EXTERNAL_CALL, CommandRule::WRITABLE, Open<&CTesvikView::EditExtCall>, Installed<ExtCallDialog>),
        View(ID_INSERT_KEY_FIELD, CommandRule::WRITABLE, Open<&CTesvikView::EditKeyField>, Installed<KeyFieldDialog>),
        View(ID_INSERT_INDEX_ENTRY, CommandRule::WRITABLE, Open<&CTesvikView::EditIndexEntry>,
             Installed<IndexEntryDialog>),
        View(ID_INSERT_KEY_OPTION_FIELD, CommandRule::WRITABLE, Open<&CTesvikView::EditKeyOptionField>,
             Installed<KeyOptionDialog>),
        View(ID_INSERT_CITATION, CommandRule::WRITABLE, Open<&CTesvikView::EditKeyPairField>,
             [](const CTesvikView& v, unsigned id) {
                 return Installed<KeyPairDialog>(v, id) || Installed<KeyFieldDialog>(v, id);
             }),
        View(ID_INSERT_BIBLIOGRAPHY, CommandRule::BIBLIOGRAPHY, RunBibliography, Installed<BibliographyDialog>),
        View(ID_INSERT_TEX_BUTTON, CommandRule::WRITABLE, Open<&CTesvikView::EditTexButton>,
             Installed<TexButtonDialog>),
        View(ID_INSERT_SUBDOCUMENT, CommandRule::SUBDOCUMENT, RunSubdocument, Installed<SubdocumentDialog>),
        View(ID_VIEW_INVISIBLE_OBJECTS, CommandRule::DISPLAY_FLAG, RunDisplayFlag),
        View(ID_VIEW_NULL_DELIMITERS, CommandRule::DISPLAY_FLAG, RunDisplayFlag),
        View(ID_VIEW_FRAME_BOXES, CommandRule::DISPLAY_FLAG, RunDisplayFlag),
        View(ID_VIEW_FIELD_BOXES, CommandRule::DISPLAY_FLAG, RunDisplayFlag),
        View(ID_VIEW_DISPLAY_BOXES, CommandRule::DISPLAY_FLAG, RunDisplayFlag),
        View(ID_VIEW_ZOOM_100, CommandRule::ZOOM, RunZoom100),
        View(ID_VIEW_ZOOM_200, CommandRule::ZOOM, RunZoom200),
        View(ID_VIEW_ZOOM, CommandRule::OTHER_ZOOM, RunZoom, Installed<ZoomDialog>),
        Elsewhere(ID_VIEW_TOOLBARS, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
        View(ID_DISPLAY_OPTIONS, CommandRule::ALWAYS, RunDisplayOptions),
        View(ID_PREVIOUS_HEADING, CommandRule::PREVIOUS_HEADING, RunPreviousHeading),
        View(ID_NEXT_HEADING, CommandRule::NEXT_HEADING, RunNextHeading),
        View(ID_GO_TO_MARKER, CommandRule::ALWAYS, RunGoToMarker, Installed<GoToMarkerDialog>),
        View(ID_GO_TO_PARAGRAPH, CommandRule::ALWAYS, RunGoToParagraph, Installed<GoToParagraphDialog>),
        Elsewhere(ID_NAV_HISTORY, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        Elsewhere(ID_NAV_BACK, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        Elsewhere(ID_NAV_FORWARD, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        Elsewhere(ID_TAG_APPEARANCE, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
        View(ID_FUNCTION_KEYS, CommandRule::ALWAYS, RunFunctionKeys,
             [](const CTesvikView& v, unsigned) { return Installed<FunctionKeysDialog>(v, 0) && v.m_source.styles; }),
        View(ID_APPLY_TAG, CommandRule::WRITABLE, RunChooseTag,
             [](const CTesvikView& v, unsigned) { return Installed<TagChooserDialog>(v, 0) && v.m_source.styles; }),
        View(ID_SPELL_CHECK, CommandRule::NONE, RunSpellCheck),
        Elsewhere(ID_USER_SETUP, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        Elsewhere(ID_USER_COMPUTE_SETTINGS, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
        Elsewhere(ID_ENGINE_SETTINGS, CommandRule::NONE, CCommandRoute::STOP_MAIN_FRAME),
        View(ID_AUTO_SUBSTITUTION, CommandRule::WRITABLE, RunAutoSubstitution, Installed<AutoSubstitutionDialog>),
        View(ID_REQUEST_PANEL, CommandRule::DOCUMENT_COMMAND, RunPanePanel, Installed<PanePanelDialog>),
        View(ID_PREAMBLE, CommandRule::STYLE_COMMAND, RunPreamble,
             [](const CTesvikView& v, unsigned) { return Installed<PreambleDialog>(v, 0) && v.m_source.owner; }),
        View(
            ID_BIBLIOGRAPHY_MODE, CommandRule::DOCUMENT_COMMAND, RunBibliographyMode,
            [](const CTesvikView& v, unsigned) { return Installed<BibliographyModeDialog>(v, 0) && v.m_source.owner; }),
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
        View(ID_TABLE_INSERT_ROWS, CommandRule::WRITABLE, RunInsertRows, Installed<RowsColumnsDialog>),
        View(ID_TABLE_INSERT_COLUMNS, CommandRule::WRITABLE, RunInsertColumns, Installed<RowsColumnsDialog>),
        View(ID_TABLE_TEXT, CommandRule::WRITABLE, RunMessage),
        View(ID_TABLE_COLUMNS, CommandRule::WRITABLE, RunMessage),
        View(ID_TABLE_SPANNING, CommandRule::WRITABLE, RunMessage),
        View(ID_TABLE_ALIGNMENT_TAB, CommandRule::WRITABLE, RunMessage),
        View(ID_TABLE_PROPERTIES, CommandRule::WRITABLE, RunMessage, Installed<TablePropertiesSheet>),
        View(ID_DROP_MOVE, CommandRule::WRITABLE, RunMessage),
        View(ID_DROP_COPY, CommandRule::WRITABLE, RunMessage),
        View(ID_DROP_DELETE, CommandRule::WRITABLE, RunMessage),
        View(ID_DROP_CANCEL, CommandRule::WRITABLE, RunMessage),
        View(ID_CONTEXT_MENU_KEY, CommandRule::NONE, RunContextMenuKey),
        View(ID_INSERT_PARENTHESES, CommandRule::WRITABLE, RunMessage),
        View(ID_INSERT_BRACKETS, CommandRule::WRITABLE, RunMessage),
        View(ID_INSERT_SUM, CommandRule::WRITABLE, RunMessage),
        View(ID_INSERT_INTEGRAL, CommandRule::WRITABLE, RunMessage),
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
        View(ID_DOC_COMPUTE_SETTINGS, CommandRule::COMPUTE, RunDocumentComputeSettings,
             [](const CTesvikView& v, unsigned) {
                 return Installed<DocumentComputeSettingsSheet>(v, 0) && v.m_source.owner;
             }),
        View(ID_COMPUTE_FILL_MATRIX, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_RESHAPE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_CHANGE_VARIABLE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_IMPLICIT_DIFFERENTIATION, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_INTEGRATE_BY_PARTS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ITERATE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SHOW_DEFINITIONS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_CLEAR_DEFINITIONS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SAVE_DEFINITIONS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_RESTORE_DEFINITIONS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_POWER_SERIES, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_VECTOR_BASIS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_FIT_CURVE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_QUANTILE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_MOMENT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_RANDOM_NUMBERS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SEND_ENGINE_TEXT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_EVALUATE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_EVALUATE_NUMERICALLY, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SIMPLIFY, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_FACTOR, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_EXPAND, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SOLVE_EXACT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SOLVE_NUMERIC, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SOLVE_RECURSION, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ODE_EXACT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PARTIAL_FRACTIONS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_EXTREMA, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SIMPLEX_DUAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SIMPLEX_FEASIBLE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SIMPLEX_MAXIMIZE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SIMPLEX_MINIMIZE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SIMPLEX_STANDARDIZE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_MEAN, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_MEDIAN, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_MODE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_CORRELATION, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_COVARIANCE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_MEAN_DEVIATION, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_STANDARD_DEVIATION, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_VARIANCE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_NEW_DEFINITION, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_UNDEFINE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_JACOBIAN, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_HESSIAN, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SCALAR_POTENTIAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_VECTOR_POTENTIAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ADJUGATE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_CONCATENATE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_CHARACTERISTIC_POLYNOMIAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_CONDITION_NUMBER, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_DETERMINANT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_EIGENVALUES, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_EIGENVECTORS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_GAUSS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_LU_DECOMPOSITION, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_HERMITIAN, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_NORM, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_NULLSPACE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PERMANENT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_QR_DECOMPOSITION, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_REDUCED_ROW_ECHELON, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SINGULAR_VALUES, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SVD, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_TRACE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_TRANSPOSE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_DIVIDE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ROOTS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SORT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_COMPANION_MATRIX, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_COLLECT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_GRADIENT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_DIVERGENCE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_CURL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_LAPLACIAN, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ODE_CLASSIFY, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ODE_SERIES, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_2D_RECTANGULAR, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_2D_GRADIENT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_2D_IMPLICIT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_2D_PARAMETRIC, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_2D_POLAR, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_2D_VECTOR_FIELD, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_3D_RECTANGULAR, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_3D_CYLINDRICAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_3D_SPHERICAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_RANDOM_MATRIX, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_DEFINE_ENGINE_FUNCTION, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_COMBINE_EXPONENTIALS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_COMBINE_LOGS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_COMBINE_POWERS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_COMBINE_TRIG_FUNCTIONS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SOLVE_INTEGER, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ODE_LAPLACE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ODE_NUMERIC, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_APPROXIMATE_INTEGRAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_CHECK_EQUALITY, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_COLUMN_BASIS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_DEFINITENESS_TESTS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_FRACTION_FREE_GAUSS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_FROBENIUS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_GRAM_SCHMIDT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_INVERSE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_JORDAN, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_MINIMAL_POLYNOMIAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ORTHOGONALITY, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_RANK, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_ROW_BASIS, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_SMITH_NORMAL_FORM, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_2D_CONFORMAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_3D_PARAMETRIC, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_3D_GRADIENT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_3D_IMPLICIT, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_3D_VECTOR_FIELD, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_3D_TUBE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_2D_ODE, CommandRule::COMPUTE, RunCompute, ServesCompute),
        View(ID_COMPUTE_PLOT_2D_APPROXIMATE_INTEGRAL, CommandRule::COMPUTE, RunCompute, ServesCompute),
        Elsewhere(ID_FILE_NEW, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        Elsewhere(ID_FILE_OPEN, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        Elsewhere(ID_FILE_CLOSE, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
        Elsewhere(ID_FILE_SAVE, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
        Elsewhere(ID_FILE_SAVE_AS, CommandRule::NONE, CCommandRoute::STOP_DOCUMENT),
        View(ID_FILE_PAGE_SETUP, CommandRule::NONE, RunPageSetup,
             [](const CTesvikView& v, unsigned) { return Installed<PageSetupSheet>(v, 0) && v.m_source.owner; }),
        View(ID_FILE_PRINT, CommandRule::PRINTABLE, RunPrint),
        View(ID_FILE_PRINT_DIRECT, CommandRule::NONE, RunPrintDirect),
        View(ID_FILE_PRINT_PREVIEW, CommandRule::NONE, RunPrintPreview),
        Elsewhere(ID_FILE_MRU_FILE1, CommandRule::NONE, CCommandRoute::STOP_APPLICATION),
        View(ID_EDIT_COPY, CommandRule::COPY, RunMessage),
        View(ID_EDIT_CUT, CommandRule::CUT, RunMessage),
        View(ID_EDIT_FIND, CommandRule::FIND, RunFind),
        View(ID_EDIT_PASTE, CommandRule::PASTE, RunPaste),
        View(ID_EDIT_PASTE_SPECIAL, CommandRule::PASTE, RunPasteSpecial, Installed<PasteSpecialDialog>),
        View(ID_EDIT_REPLACE, CommandRule::WRITABLE, RunReplace, Installed<ReplaceDialog>),
        View(ID_EDIT_UNDO, CommandRule::UNDO, RunMessage),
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
    return rows;
}

const CCommandRow* FindCommandRow(unsigned id) {
    const std::span<const CCommandRow> rows = CommandRows();
    const auto row =
        std::lower_bound(rows.begin(), rows.end(), id, [](const CCommandRow& r, unsigned n) { return r.id < n; });
    return row != rows.end() && row->id == id ? &*row : nullptr;
}

const char* CommandName(unsigned id) {
    const auto* end = std::end(kCommandNames);
    const auto* name = std::lower_bound(std::begin(kCommandNames), end, id,
                                        [](const CCommandName& n, unsigned i) { return n.id < i; });
    return name != end && name->id == id ? name->name : nullptr;
}
