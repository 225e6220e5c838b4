// The command registry: one row for every command of the menus and every other command the view takes, with the
// rule of its state (command_state_table.cpp), the stop of the command road that runs it and, for the view's own
// commands, the member of the menu's handler object that does the work and the one that tells whether it can be done
// (its dialog installed); and for every command that automation calls, its member of the View objects. The view binds
// its rows when it is made; a command of the view that nobody on the road runs shows disabled.

#include "view/command_registry.h"

#include "app/frame_dialog_keys.h"
#include "editing/action_codes.h"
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
// A command of the compute menu after its settings command, with the engine's operation of those that send a
// message at once: the compute dialogs serve it.
CCommandRow ComputeRow(unsigned id, unsigned operation = 0) {
    CCommandRow row = ViewRow<Compute>(id, CommandRule::COMPUTE, &Compute::Run, &Compute::Serves);
    row.operation = operation;
    return row;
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

// The command as automation calls it, too.
CCommandRow Automated(CCommandRow row, const CCommandAutomation& automation) {
    row.automation = automation;
    return row;
}
// An editor action that only automation calls: the view's, though it binds no work for it.
constexpr CCommandRow Automation(unsigned id, const CCommandAutomation& automation) {
    return {id, CommandRule::NONE, CCommandRoute::STOP_VIEW, CommandMenu::FILE, nullptr, nullptr, nullptr, automation};
}

using enum ArgumentForm;
// The code that the partial-fractions member names: no action has it, so the member does nothing.
constexpr int kPartialFractionsCode = 155;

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
    Automated(ViewRow<Edit>(ID_EDIT_PROPERTIES, CommandRule::REDO, &Edit::RunMessage),
              {193, "Properties", ACT_PROPERTIES, PLAIN, ""}),
    ViewRow<Edit>(ID_EDIT_DELETE, CommandRule::DELETE, &Edit::RunMessage),
    ViewRow<Edit>(ID_EDIT_SELECT_ALL, CommandRule::ALWAYS, &Edit::RunMessage),
    ViewRow<Edit>(ID_EDIT_COPY_PICTURE, CommandRule::SELECTION, &Edit::CopyPicture),
    ViewRow<Insert>(ID_MODE_MATH, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_MODE_TEXT, CommandRule::WRITABLE, &Insert::RunMessage),
    Automated(ViewRow<Insert>(ID_INSERT_FRACTION, CommandRule::WRITABLE, &Insert::RunMessage),
              {176, "InsertFraction", ACT_INSERT_FRACTION, PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_RADICAL, CommandRule::WRITABLE, &Insert::RunMessage),
              {177, "InsertRadical", ACT_INSERT_RADICAL, PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_SUPERSCRIPT, CommandRule::WRITABLE, &Insert::RunMessage),
              {178, "InsertSuperscript", ACT_INSERT_SUPERSCRIPT, PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_SUBSCRIPT, CommandRule::WRITABLE, &Insert::RunMessage),
              {179, "InsertSubscript", ACT_INSERT_SUBSCRIPT, PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_DISPLAY, CommandRule::WRITABLE, &Insert::RunMessage),
              {174, "InsertDisplay", ACT_INSERT_DISPLAY, PLAIN, ""}),
    ViewRow<Insert>(ID_INSERT_FENCE, CommandRule::WRITABLE, &Insert::InsertFence, &Insert::Installed<FenceDialog>),
    ViewRow<Insert>(ID_INSERT_BIG_OPERATOR, CommandRule::WRITABLE, &Insert::InsertBigOperator,
                    &Insert::Installed<OperatorDialog>),
    Automated(ViewRow<Insert>(ID_INSERT_MATRIX, CommandRule::WRITABLE, &Insert::InsertMatrix,
                              &Insert::Installed<MatrixSizeDialog>),
              {175, "InsertMatrix", ACT_INSERT_MATRIX, CHECKED_LIST, "nnnn"}),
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
    Automated(ViewRow<Insert>(ID_INSERT_PARENTHESES, CommandRule::WRITABLE, &Insert::RunMessage),
              {180, "InsertExpandingParens", ACT_INSERT_EXPANDING_PARENS, PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_BRACKETS, CommandRule::WRITABLE, &Insert::RunMessage),
              {181, "InsertExpandingBrackets", ACT_INSERT_EXPANDING_BRACKETS, PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_SUM, CommandRule::WRITABLE, &Insert::RunMessage),
              {184, "InsertSum", ACT_INSERT_SUM, PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_INTEGRAL, CommandRule::WRITABLE, &Insert::RunMessage),
              {186, "InsertIntegral", ACT_INSERT_INTEGRAL, PLAIN, ""}),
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
    Automation(ID_COMPUTE_SEND_MATH_STRING, {63, "SendMathString", ACT_SEND_MATH_STRING, PLAIN, ""}),
    Automation(ID_COMPUTE_APPROXIMATE_AREA, {122, "ApproxArea", ACT_APPROX_AREA, CHECKED_LIST, "nnss"}),
    Automation(ID_INSERT_CHARACTER, {171, "InsertChar", ACT_INSERT_CHAR, TEXT, "c"}),
    Automation(ID_INSERT_KEY, {172, "InsertKey", ACT_INSERT_KEY, PLAIN, ""}),
    Automation(ID_INSERT_TEX_CHARACTER, {173, "InsertTeXChar", ACT_INSERT_TEX_CHAR, TEXT, "s"}),
    Automation(ID_INSERT_BRACES, {182, "InsertExpandingBraces", ACT_INSERT_EXPANDING_BRACES, PLAIN, ""}),
    Automation(ID_INSERT_VERTICAL_BARS, {183, "InsertExpandingVerts", ACT_INSERT_EXPANDING_VERTS, PLAIN, ""}),
    Automation(ID_INSERT_PRODUCT, {185, "InsertProduct", ACT_INSERT_PRODUCT, PLAIN, ""}),
    Automation(ID_INSERT_SPACE, {187, "InsertSpace", ACT_INSERT_SPACE, PLAIN, ""}),
    Automation(ID_INSERT_SMART_SPACE, {188, "InsertSmartSpace", ACT_INSERT_SMART_SPACE, PLAIN, ""}),
    Automation(ID_INSERT_THIN_SPACE, {189, "InsertThinSpace", ACT_INSERT_THIN_SPACE, PLAIN, ""}),
    Automation(ID_INSERT_THICK_SPACE, {190, "InsertThickSpace", ACT_INSERT_THICK_SPACE, PLAIN, ""}),
    Automation(ID_INSERT_QUAD_SPACE, {191, "InsertQuadSpace", ACT_INSERT_QUAD_SPACE, PLAIN, ""}),
    Automation(ID_INSERT_NEW_LINE, {192, "InsertNewLine", ACT_INSERT_NEW_LINE, PLAIN, ""}),
    Automation(ID_SPLIT, {194, "Split", ACT_SPLIT, PLAIN, ""}),
    Automation(ID_DELETE_LEFT, {199, "DeleteLeft", ACT_DELETE_LEFT, PLAIN, ""}),
    Automation(ID_DELETE_RIGHT, {200, "DeleteRight", ACT_DELETE_RIGHT, PLAIN, ""}),
    Automation(ID_MOVE_LEFT, {201, "MoveLeft", ACT_MOVE_LEFT, PLAIN, ""}),
    Automation(ID_MOVE_RIGHT, {202, "MoveRight", ACT_MOVE_RIGHT, PLAIN, ""}),
    Automation(ID_MOVE_UP, {203, "MoveUp", ACT_MOVE_UP, PLAIN, ""}),
    Automation(ID_MOVE_DOWN, {204, "MoveDown", ACT_MOVE_DOWN, PLAIN, ""}),
    Automation(ID_MOVE_OBJECT_LEFT, {205, "MoveObjectLeft", ACT_MOVE_OBJECT_LEFT, PLAIN, ""}),
    Automation(ID_MOVE_OBJECT_RIGHT, {206, "MoveObjectRight", ACT_MOVE_OBJECT_RIGHT, PLAIN, ""}),
    Automation(ID_PREVIOUS_PARAGRAPH, {207, "PreviousParagraph", ACT_PREVIOUS_PARAGRAPH, PLAIN, ""}),
    Automation(ID_NEXT_PARAGRAPH, {208, "NextParagraph", ACT_NEXT_PARAGRAPH, PLAIN, ""}),
    Automation(ID_PREVIOUS_FIELD, {209, "PreviousField", ACT_PREVIOUS_FIELD, PLAIN, ""}),
    Automation(ID_NEXT_FIELD, {210, "NextField", ACT_NEXT_FIELD, PLAIN, ""}),
    Automation(ID_START_OF_LINE, {211, "StartOfLine", ACT_START_OF_LINE, PLAIN, ""}),
    Automation(ID_END_OF_LINE, {212, "EndOfLine", ACT_END_OF_LINE, PLAIN, ""}),
    Automation(ID_PAGE_UP, {213, "PageUp", ACT_PAGE_UP, PLAIN, ""}),
    Automation(ID_PAGE_DOWN, {214, "PageDown", ACT_PAGE_DOWN, PLAIN, ""}),
    Automation(ID_START_OF_DOCUMENT, {215, "StartOfDocument", ACT_START_OF_DOCUMENT, PLAIN, ""}),
    Automation(ID_END_OF_DOCUMENT, {216, "EndOfDocument", ACT_END_OF_DOCUMENT, PLAIN, ""}),
    Automation(ID_EXTEND_LEFT, {217, "ExtendLeft", ACT_EXTEND_LEFT, PLAIN, ""}),
    Automation(ID_EXTEND_RIGHT, {218, "ExtendRight", ACT_EXTEND_RIGHT, PLAIN, ""}),
    Automation(ID_EXTEND_UP, {219, "ExtendUp", ACT_EXTEND_UP, PLAIN, ""}),
    Automation(ID_EXTEND_DOWN, {220, "ExtendDown", ACT_EXTEND_DOWN, PLAIN, ""}),
    Automation(ID_EXTEND_OBJECT_LEFT, {221, "ExtendObjectLeft", ACT_EXTEND_OBJECT_LEFT, PLAIN, ""}),
    Automation(ID_EXTEND_OBJECT_RIGHT, {222, "ExtendObjectRight", ACT_EXTEND_OBJECT_RIGHT, PLAIN, ""}),
    Automation(ID_EXTEND_START_OF_LINE, {223, "ExtendStartOfLine", ACT_EXTEND_START_OF_LINE, PLAIN, ""}),
    Automation(ID_EXTEND_END_OF_LINE, {224, "ExtendEndOfLine", ACT_EXTEND_END_OF_LINE, PLAIN, ""}),
    Automation(ID_EXTEND_PAGE_UP, {225, "ExtendPageUp", ACT_EXTEND_PAGE_UP, PLAIN, ""}),
    Automation(ID_EXTEND_PAGE_DOWN, {226, "ExtendPageDown", ACT_EXTEND_PAGE_DOWN, PLAIN, ""}),
    Automation(ID_EXTEND_START_OF_DOCUMENT, {227, "ExtendStartOfDocument", ACT_EXTEND_START_OF_DOCUMENT, PLAIN, ""}),
    Automation(ID_EXTEND_END_OF_DOCUMENT, {228, "ExtendEndOfDocument", ACT_EXTEND_END_OF_DOCUMENT, PLAIN, ""}),
    Automation(ID_NEGATE, {229, "Negate", ACT_NEGATE, PLAIN, ""}),
    Automation(ID_ADD_ACUTE_ACCENT, {230, "AddAccentAcuteLeft", ACT_ADD_ACCENT_ACUTE_LEFT, PLAIN, ""}),
    Automation(ID_ADD_UMLAUT, {231, "AddAccentUmlauteLeft", ACT_ADD_ACCENT_UMLAUTE_LEFT, PLAIN, ""}),
    Automation(ID_ADD_CIRCUMFLEX, {232, "AddAccentCircumflexLeft", ACT_ADD_ACCENT_CIRCUMFLEX_LEFT, PLAIN, ""}),
    Automation(ID_ADD_GRAVE_ACCENT, {233, "AddAccentGraveLeft", ACT_ADD_ACCENT_GRAVE_LEFT, PLAIN, ""}),
    Automation(ID_ADD_TILDE, {234, "AddAccentTildeLeft", ACT_ADD_ACCENT_TILDE_LEFT, PLAIN, ""}),
    Automation(ID_ADD_BAR_ACCENT, {235, "AddAccentBarLeft", ACT_ADD_ACCENT_BAR_LEFT, PLAIN, ""}),
    Automation(ID_ADD_VECTOR_ACCENT, {236, "AddAccentVectorLeft", ACT_ADD_ACCENT_VECTOR_LEFT, PLAIN, ""}),
    Automation(ID_ADD_DOT_ACCENT, {237, "AddAccentDotLeft", ACT_ADD_ACCENT_DOT_LEFT, PLAIN, ""}),
    Automation(ID_FUNCTION_KEY_TAG, {238, "FKeyTag", ACT_FKEY_TAG, TEXT, "s"}),
    ViewRow<Compute>(ID_DOC_COMPUTE_SETTINGS, CommandRule::COMPUTE, &Compute::DocumentSettings,
                     &Compute::CanChangeDocumentSettings),
    Automated(ComputeRow(ID_COMPUTE_FILL_MATRIX), {117, "FillMatrix", ACT_FILL_MATRIX, CHECKED_LIST, "nnnt"}),
    Automated(ComputeRow(ID_COMPUTE_RESHAPE), {98, "MatrixReshape", ACT_MATRIX_RESHAPE, CHECKED_TEXT, "n"}),
    Automated(ComputeRow(ID_COMPUTE_CHANGE_VARIABLE), {159, "ChangeVariable", ACT_CHANGE_VARIABLE, TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_IMPLICIT_DIFFERENTIATION), {154, "ImplicitDiff", ACT_IMPLICIT_DIFF, TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_INTEGRATE_BY_PARTS), {158, "IntegrateParts", ACT_INTEGRATE_PARTS, TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_ITERATE), {153, "Iterates", ACT_ITERATES, CHECKED_LIST, "nns"}),
    ComputeRow(ID_COMPUTE_SHOW_DEFINITIONS),
    Automated(ComputeRow(ID_COMPUTE_CLEAR_DEFINITIONS, 20083),
              {68, "ClearDefinitions", ACT_CLEAR_DEFINITIONS, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_SAVE_DEFINITIONS, 20082), {66, "SaveDefinitions", ACT_SAVE_DEFINITIONS, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_RESTORE_DEFINITIONS, 20078),
              {67, "RestoreDefinitions", ACT_RESTORE_DEFINITIONS, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_POWER_SERIES), {152, "PowerSeries", ACT_POWER_SERIES, CHECKED_LIST, "ns"}),
    Automated(ComputeRow(ID_COMPUTE_VECTOR_BASIS), {165, "VectorBasis", ACT_VECTOR_BASIS, TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_FIT_CURVE), {143, "Fitcurve", ACT_FITCURVE, CHECKED_LIST, "nnn"}),
    Automated(ComputeRow(ID_COMPUTE_QUANTILE), {141, "Quantile", ACT_QUANTILE, CHECKED_TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_MOMENT), {142, "Moment", ACT_MOMENT, CHECKED_LIST, "nm"}),
    Automated(ComputeRow(ID_COMPUTE_RANDOM_NUMBERS), {140, "RandomNumber", ACT_RANDOM_NUMBER, CHECKED_LIST, "nnst"}),
    ComputeRow(ID_COMPUTE_SEND_ENGINE_TEXT, 20166),
    Automated(ComputeRow(ID_COMPUTE_EVALUATE, 20001), {70, "Evaluate", ACT_EVALUATE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_EVALUATE_NUMERICALLY, 20002),
              {71, "EvaluateNumeric", ACT_EVALUATE_NUMERIC, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLIFY, 20003), {72, "Simplify", ACT_SIMPLIFY, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_FACTOR, 20005), {73, "Factor", ACT_FACTOR, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_EXPAND, 20004), {74, "Expand", ACT_EVALUATE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SOLVE_EXACT, 20066), {81, "SolveExact", ACT_SOLVE_EXACT, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_SOLVE_NUMERIC, 20068), {82, "SolveNumeric", ACT_SOLVE_NUMERIC, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SOLVE_RECURSION, 20074), {83, "SolveRecursion", ACT_SOLVE_RECURSION, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_ODE_EXACT, 20069), {84, "SolveODEExact", ACT_SOLVE_ODE_EXACT, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_PARTIAL_FRACTIONS, 20088),
              {157, "PartialFractions", kPartialFractionsCode, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_EXTREMA, 20089), {160, "Extrema", ACT_EXTREMA, LIST, "ns"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_DUAL, 20098), {166, "SimplexDual", ACT_SIMPLEX_DUAL, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_FEASIBLE, 20099),
              {167, "SimplexFeasible", ACT_SIMPLEX_FEASIBLE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_MAXIMIZE, 20100),
              {168, "SimplexMaximize", ACT_SIMPLEX_MAXIMIZE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_MINIMIZE, 20101),
              {169, "SimplexMinimize", ACT_SIMPLEX_MINIMIZE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_STANDARDIZE, 20102),
              {170, "SimplexStandard", ACT_SIMPLEX_STANDARD, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_MEAN, 20105), {144, "Mean", ACT_MEAN, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_MEDIAN, 20106), {145, "Median", ACT_MEDIAN, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_MODE, 20107), {146, "Mode", ACT_MODE, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_CORRELATION, 20103), {147, "Correlation", ACT_CORRELATION, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_COVARIANCE, 20104), {148, "Covariance", ACT_COVARIANCE, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_MEAN_DEVIATION, 20113), {149, "MeanDeviation", ACT_MEAN_DEVIATION, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_STANDARD_DEVIATION, 20112), {150, "StdDeviation", ACT_STD_DEVIATION, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_VARIANCE, 20114), {151, "Variance", ACT_VARIANCE, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_NEW_DEFINITION, 20078), {64, "NewDefinition", ACT_NEW_DEFINITION, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_UNDEFINE, 20079), {65, "Undefine", ACT_UNDEFINE, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_JACOBIAN, 20128), {161, "Jacobian", ACT_JACOBIAN, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_HESSIAN, 20129), {162, "Hessian", ACT_HESSIAN, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SCALAR_POTENTIAL, 20130),
              {163, "ScalarPotential", ACT_SCALAR_POTENTIAL, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_VECTOR_POTENTIAL, 20131),
              {164, "VectorPotential", ACT_VECTOR_POTENTIAL, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_ADJUGATE, 20009), {88, "Adjugate", ACT_ADJUGATE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_CONCATENATE, 20033), {101, "Concatenate", ACT_CONCATENATE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_CHARACTERISTIC_POLYNOMIAL, 20034), {102, "Charpoly", ACT_CHARPOLY, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_CONDITION_NUMBER, 20018), {103, "ConditionNo", ACT_CONDITION_NO, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_DETERMINANT, 20015), {104, "Determinant", ACT_DETERMINANT, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_EIGENVALUES, 20011), {105, "Eigenvalues", ACT_EIGENVALUES, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_EIGENVECTORS, 20012), {106, "Eigenvectors", ACT_EIGENVECTORS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_GAUSS, 20023), {107, "Gauss", ACT_GAUSS, TEXT, "f"}),
    ComputeRow(ID_COMPUTE_LU_DECOMPOSITION, 20027),
    Automated(ComputeRow(ID_COMPUTE_HERMITIAN, 20025), {108, "Hermitian", ACT_HERMITIAN, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_NORM, 20029), {109, "Norm", ACT_NORM, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_NULLSPACE, 20030), {110, "Nullspace", ACT_NULLSPACE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_PERMANENT, 20032), {111, "Permanent", ACT_PERMANENT, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_QR_DECOMPOSITION, 20046), {112, "QRDecomp", ACT_QR_DECOMP, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_REDUCED_ROW_ECHELON, 20035),
              {113, "RedRowEchelon", ACT_RED_ROW_ECHELON, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SINGULAR_VALUES, 20037), {114, "SingularVals", ACT_SINGULAR_VALS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SVD, 20043), {115, "SVD", ACT_SVD, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_TRACE, 20040), {116, "Trace", ACT_TRACE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_TRANSPOSE, 20016), {118, "Transpose", ACT_TRANSPOSE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_DIVIDE, 20060), {120, "PolyDivide", ACT_POLY_DIVIDE, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_ROOTS, 20059), {155, "PolyRoots", ACT_POLY_ROOTS, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_SORT, 20061), {156, "PolySort", ACT_POLY_SORT, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_COMPANION_MATRIX, 20063),
              {119, "CompanionMatrix", ACT_COMPANION_MATRIX, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_COLLECT, 20062), {121, "PolyCollect", ACT_POLY_COLLECT, TEXT, "s"}),
    ComputeRow(ID_COMPUTE_GRADIENT, 20119),
    ComputeRow(ID_COMPUTE_DIVERGENCE, 20120),
    ComputeRow(ID_COMPUTE_CURL, 20123),
    ComputeRow(ID_COMPUTE_LAPLACIAN, 20124),
    ComputeRow(ID_COMPUTE_ODE_CLASSIFY, 20073),
    Automated(ComputeRow(ID_COMPUTE_ODE_SERIES, 20072), {87, "SolveODESeries", ACT_SOLVE_ODE_SERIES, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_RECTANGULAR, 20142), {124, "Plot2DRect", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_GRADIENT, 20148), {129, "Plot2DGradient", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_IMPLICIT, 20150), {127, "Plot2DImplicit", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_PARAMETRIC, 20157), {126, "Plot2DParametric", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_POLAR, 20146), {125, "Plot2DPolar", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_VECTOR_FIELD, 20149), {130, "Plot2DVectorField", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_RECTANGULAR, 20143), {133, "Plot3DRect", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_CYLINDRICAL, 20152), {134, "Plot3DCylinder", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_SPHERICAL, 20153), {135, "Plot3DSphere", ACT_PLOT, PLOT, ""}),
    ComputeRow(ID_COMPUTE_RANDOM_MATRIX),
    ComputeRow(ID_COMPUTE_DEFINE_ENGINE_FUNCTION),
    Automated(ComputeRow(ID_COMPUTE_COMBINE_EXPONENTIALS, 20049),
              {75, "CombineExponentials", ACT_COMBINE_EXPONENTIALS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_COMBINE_LOGS, 20050), {76, "CombineLogs", ACT_COMBINE_LOGS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_COMBINE_POWERS, 20051), {77, "CombinePowers", ACT_COMBINE_POWERS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_COMBINE_TRIG_FUNCTIONS, 20053),
              {78, "CombineTrigFuncs", ACT_COMBINE_TRIG_FUNCS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SOLVE_INTEGER, 20067), {79, "SolveInteger", ACT_SOLVE_INTEGER, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_ODE_LAPLACE, 20070), {86, "SolveODELaplace", ACT_SOLVE_ODE_LAPLACE, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_ODE_NUMERIC, 20071), {85, "SolveODENumeric", ACT_SOLVE_ODE_NUMERIC, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_APPROXIMATE_INTEGRAL, 20090),
              {123, "ApproxInt", ACT_APPROX_INT, CHECKED_LIST, "nn--"}),
    Automated(ComputeRow(ID_COMPUTE_CHECK_EQUALITY, 20064), {80, "CheckEquality", ACT_CHECK_EQUALITY, PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_COLUMN_BASIS, 20017), {89, "ColumnBasis", ACT_COLUMN_BASIS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_DEFINITENESS_TESTS, 20019), {90, "DefiniteTests", ACT_DEFINITE_TESTS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_FRACTION_FREE_GAUSS, 20020), {91, "FFGauss", ACT_FF_GAUSS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_FROBENIUS, 20022), {92, "Frobenius", ACT_FROBENIUS, TEXT, "f"}),
    ComputeRow(ID_COMPUTE_GRAM_SCHMIDT, 20024),
    Automated(ComputeRow(ID_COMPUTE_INVERSE, 20013), {93, "MatrixInverse", ACT_MATRIX_INVERSE, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_JORDAN, 20026), {94, "Jordan", ACT_JORDAN, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_MINIMAL_POLYNOMIAL, 20028), {95, "Minpoly", ACT_MINPOLY, TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_ORTHOGONALITY, 20031), {96, "Orthogonality", ACT_ORTHOGONALITY, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_RANK, 20014), {97, "Rank", ACT_RANK, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_ROW_BASIS, 20036), {99, "RowBasis", ACT_ROW_BASIS, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SMITH_NORMAL_FORM, 20038), {100, "SmithNormal", ACT_SMITH_NORMAL, TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_CONFORMAL, 20147), {128, "Plot2DConformal", ACT_PLOT, PLOT, ""}),
    ComputeRow(ID_COMPUTE_PLOT_3D_PARAMETRIC, 20145),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_GRADIENT, 20154), {138, "Plot3DGradient", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_IMPLICIT, 20156), {136, "Plot3DImplicit", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_VECTOR_FIELD, 20155), {139, "Plot3DVectorField", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_TUBE, 20151), {137, "Plot3DTube", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_ODE, 20144), {131, "Plot2DODE", ACT_PLOT, PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_APPROXIMATE_INTEGRAL, 20141), {132, "Plot2DApproxInt", ACT_PLOT, PLOT, ""}),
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
    Automated(ViewRow<Edit>(ID_EDIT_COPY, CommandRule::COPY, &Edit::RunMessage), {195, "Copy", ACT_COPY, PLAIN, ""}),
    Automated(ViewRow<Edit>(ID_EDIT_CUT, CommandRule::CUT, &Edit::RunMessage), {197, "Cut", ACT_CUT, PLAIN, ""}),
    ViewRow<Edit>(ID_EDIT_FIND, CommandRule::FIND, &Edit::Find),
    Automated(ViewRow<Edit>(ID_EDIT_PASTE, CommandRule::PASTE, &Edit::Paste), {196, "Paste", ACT_PASTE, PLAIN, ""}),
    ViewRow<Edit>(ID_EDIT_PASTE_SPECIAL, CommandRule::PASTE, &Edit::PasteSpecial, &Edit::Installed<PasteSpecialDialog>),
    ViewRow<Edit>(ID_EDIT_REPLACE, CommandRule::WRITABLE, &Edit::Replace, &Edit::Installed<ReplaceDialog>),
    Automated(ViewRow<Edit>(ID_EDIT_UNDO, CommandRule::UNDO, &Edit::RunMessage),
              {198, "EditUndo", ACT_EDIT_UNDO, PLAIN, ""}),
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
