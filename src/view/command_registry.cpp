// The command registry: one row for every command of the menus and every other command the view takes, with the
// rule of its state (command_state_table.cpp), the stop of the command road that runs it and, for the view's own
// commands, the member of the menu's handler object that does the work and the one that tells whether it can be done
// (its dialog installed); for every command that an editor action does, the action, which the key map binds; and for
// every command that automation calls, its member of the View objects. The view binds its rows when it is made; a
// command of the view that nobody on the road runs shows disabled.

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

// A handler gets the command's number and returns nothing, so one member can serve many rows and
// RunCommandRow has no result to pass back: a failure has to be dealt with inside the member.
// RunMessage is bound this way for ID_INSERT_FRACTION, ID_INSERT_RADICAL and many others, and only
// the number it receives tells them apart. A member with another signature, for instance one that
// takes no argument, does not convert to this type, and its row fails to compile.
template <typename Menu>
using MenuWork = void (Menu::*)(unsigned command);
// The const in this type matters: IsCommandAvailable asks through a const CMenuCommandSet, so a
// question about a command's state goes to a handler object it may not change. A non-const member
// does not convert to this type, which keeps a test that alters the handler out of the table. The
// command's number comes along here too, so one test can answer differently for different
// commands.
template <typename Menu>
using MenuAvailability = bool (Menu::*)(unsigned command) const;

// A command the view runs through the menu's handler object, when the object says it is available.
template <typename Menu>
CCommandRow ViewRow(unsigned id, CommandRule rule, MenuWork<Menu> work, MenuAvailability<Menu> available = nullptr) {
    // Both casts turn a pointer to a member of Menu into one to a member of its base class, so
    // that rows of all the menus fit one row type. The language allows a call through such a
    // pointer only on an object that really has the member. Menu::kMenu therefore goes into the
    // same row: it picks the object on which the pointer is later used. Taking both from the one
    // template argument keeps them matched; a row with File's member and another menu's kMenu
    // would be undefined behaviour when called. A null availability stays null through its cast.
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
    // Each compute row shares one rule, one worker and one test, so Compute::Run and
    // Compute::Serves have to tell the commands apart by the id they are given. Adding a command
    // here therefore takes more than a row: those two members must know its number as well. The
    // settings command, ID_DOC_COMPUTE_SETTINGS, is built with ViewRow directly because it has a
    // worker and a test of its own.
    CCommandRow row = ViewRow<Compute>(id, CommandRule::COMPUTE, &Compute::Run, &Compute::Serves);
    // Zero stands for a command that sends no operation at once. ID_COMPUTE_EVALUATE, for example,
    // stores 20001, while ID_COMPUTE_FILL_MATRIX gives no second argument and stores 0. The
    // operation is set after ViewRow has returned, since ViewRow knows nothing of it and the rows
    // of the other menus leave it at its default.
    row.operation = operation;
    // The finished row goes back by value, so it can be wrapped at once. In the row of
    // ID_COMPUTE_FACTOR the call here gives the id, the compute members and operation 20005, and
    // Automated then adds ACT_FACTOR and the automation member 73, "Factor". The wrapping works
    // only in that direction, because Automated and Acting need a row to start from.
    return row;
}
// A command that another stop of the road runs, or whose work the view does not bind here (the symbol panels' table
// binds theirs; nobody runs the panes' window commands yet).
constexpr CCommandRow Elsewhere(unsigned id, CommandRule rule, CCommandRoute::Stop runner) {
    // Just the first three values are given, and the rest of the row keeps its defaults, so no
    // work and no test is bound. STOP_VIEW as the runner does not mean that the registry can run
    // the command: the symbol panels and the window panes name the view too, yet they bind no
    // handler here. Code that goes through the view's rows must look at the handler and not only
    // at the stop. No member pointer is converted, which is why this function can be constexpr
    // while ViewRow is not.
    return {id, rule, runner};
}
// A command of the view's whose work is not built yet: nobody runs it, and its entry is greyed for the reason.
constexpr CCommandRow Greyed(unsigned id, CommandRule rule, const char* reason) {
    // CommandMenu::FILE only fills its place, because the values go by position and the reason
    // comes after the menu and the two member pointers. It does not make the command one of the
    // file menu's: with both pointers null, nothing looks up a handler object for it.
    // IsCommandAvailable answers true for such a row, as it does for every row without a test, so
    // the greying cannot be taken from that answer. The row keeps the pointer to the reason for
    // the whole run of the program, so the text should be a literal.
    return {id, rule, CCommandRoute::STOP_VIEW, CommandMenu::FILE, nullptr, nullptr, reason};
}

// A command that an editor action does as well: keys run the action.
CCommandRow Acting(CCommandRow row, int action) {
    // The row is a parameter taken by value, so the change is made to this function's own copy and
    // the caller's temporary is left as it was. The automation part is not touched: a command
    // wrapped here, such as ID_DISPLAY_OPTIONS with ACT_RELAYOUT, can be run by the action without
    // gaining a member in the View objects.
    row.action = action;
    // Everything the inner call set comes back unchanged beside the action. For
    // ID_COMPUTE_SEND_ENGINE_TEXT that is the rule COMPUTE, the two compute members and operation
    // 20166.
    return row;
}
// A command that an editor action does, as automation calls it, too.
CCommandRow Automated(CCommandRow row, int action, const CCommandAutomation& automation) {
    // An action does not identify a row. The plot commands share ACT_PLOT and differ in their id,
    // operation and automation member: ID_COMPUTE_PLOT_2D_RECTANGULAR has operation 20142 and
    // member 124, ID_COMPUTE_PLOT_2D_GRADIENT has 20148 and 129. A search of the table by action
    // alone would stop at the first of them, so code that needs one particular plot has to go by
    // the id or by the automation member.
    row.action = action;
    // The four values in the braces are the member's number, its name, the form of its arguments
    // and a string that goes with that form; InsertMatrix, for instance, has 175, CHECKED_LIST and
    // "nnnn". The braces make a temporary that ends with the table entry's initialiser, so the row
    // must take a copy here and cannot hold on to the reference. The numbers follow neither the
    // order of the rows nor the ids: Copy is 195, Paste 196 and Cut 197, while the rows stand as
    // Copy, Cut, Paste.
    row.automation = automation;
    // One call here does the work of Acting as well, so a row needs one wrapper or the other and
    // never both. A command that only automation should reach through an action still has to name
    // that action here, since the two are set together.
    return row;
}
// An editor action that no menu holds, which keys or automation run: the view's, though it binds no work for it.
constexpr CCommandRow ActionRow(unsigned id, int action, const CCommandAutomation& automation = {}) {
    // The rule is NONE and the handler and its test stay at their defaults, so such a row tells
    // which action belongs to the number and no more. The row must not be given to RunCommandRow,
    // which calls the handler without looking whether there is one. The command runs by its action
    // instead: ID_MOVE_LEFT, for example, leads to ACT_MOVE_LEFT.
    CCommandRow row = {id, CommandRule::NONE, CCommandRoute::STOP_VIEW};
    // The action has to be given for each row built here, as it is the one thing that makes the
    // row useful. If a command later gets a place in a menu and a member to run it, its row
    // changes to ViewRow inside Acting or Automated, with the same id and action, and keeps its
    // place in the table.
    row.action = action;
    // Rows that give no third argument get an empty automation entry. ID_REPAINT and ID_MATH_KEY
    // are such rows: they have an action, but no member name and no argument form. Code that lists
    // the automation members must therefore skip the rows whose entry is empty.
    row.automation = automation;
    // Filling in a local row and returning it is allowed in a constexpr function. The table as a
    // whole is still filled at run time, because the rows from ViewRow stand in it as well.
    return row;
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
    Automated(ViewRow<Edit>(ID_EDIT_PROPERTIES, CommandRule::REDO, &Edit::RunMessage), ACT_PROPERTIES,
              {193, "Properties", PLAIN, ""}),
    ViewRow<Edit>(ID_EDIT_DELETE, CommandRule::DELETE, &Edit::RunMessage),
    ViewRow<Edit>(ID_EDIT_SELECT_ALL, CommandRule::ALWAYS, &Edit::RunMessage),
    ViewRow<Edit>(ID_EDIT_COPY_PICTURE, CommandRule::SELECTION, &Edit::CopyPicture),
    ViewRow<Insert>(ID_MODE_MATH, CommandRule::WRITABLE, &Insert::RunMessage),
    ViewRow<Insert>(ID_MODE_TEXT, CommandRule::WRITABLE, &Insert::RunMessage),
    Automated(ViewRow<Insert>(ID_INSERT_FRACTION, CommandRule::WRITABLE, &Insert::RunMessage), ACT_INSERT_FRACTION,
              {176, "InsertFraction", PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_RADICAL, CommandRule::WRITABLE, &Insert::RunMessage), ACT_INSERT_RADICAL,
              {177, "InsertRadical", PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_SUPERSCRIPT, CommandRule::WRITABLE, &Insert::RunMessage),
              ACT_INSERT_SUPERSCRIPT, {178, "InsertSuperscript", PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_SUBSCRIPT, CommandRule::WRITABLE, &Insert::RunMessage), ACT_INSERT_SUBSCRIPT,
              {179, "InsertSubscript", PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_DISPLAY, CommandRule::WRITABLE, &Insert::RunMessage), ACT_INSERT_DISPLAY,
              {174, "InsertDisplay", PLAIN, ""}),
    ViewRow<Insert>(ID_INSERT_FENCE, CommandRule::WRITABLE, &Insert::InsertFence, &Insert::Installed<FenceDialog>),
    ViewRow<Insert>(ID_INSERT_BIG_OPERATOR, CommandRule::WRITABLE, &Insert::InsertBigOperator,
                    &Insert::Installed<OperatorDialog>),
    Automated(ViewRow<Insert>(ID_INSERT_MATRIX, CommandRule::WRITABLE, &Insert::InsertMatrix,
                              &Insert::Installed<MatrixSizeDialog>),
              ACT_INSERT_MATRIX, {175, "InsertMatrix", CHECKED_LIST, "nnnn"}),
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
    Acting(ViewRow<ViewMenu>(ID_DISPLAY_OPTIONS, CommandRule::ALWAYS, &ViewMenu::DisplayOptionsChanged), ACT_RELAYOUT),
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
              ACT_INSERT_EXPANDING_PARENS, {180, "InsertExpandingParens", PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_BRACKETS, CommandRule::WRITABLE, &Insert::RunMessage),
              ACT_INSERT_EXPANDING_BRACKETS, {181, "InsertExpandingBrackets", PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_SUM, CommandRule::WRITABLE, &Insert::RunMessage), ACT_INSERT_SUM,
              {184, "InsertSum", PLAIN, ""}),
    Automated(ViewRow<Insert>(ID_INSERT_INTEGRAL, CommandRule::WRITABLE, &Insert::RunMessage), ACT_INSERT_INTEGRAL,
              {186, "InsertIntegral", PLAIN, ""}),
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
    ActionRow(ID_COMPUTE_SEND_MATH_STRING, ACT_SEND_MATH_STRING, {63, "SendMathString", PLAIN, ""}),
    ActionRow(ID_COMPUTE_APPROXIMATE_AREA, ACT_APPROX_AREA, {122, "ApproxArea", CHECKED_LIST, "nnss"}),
    ActionRow(ID_INSERT_CHARACTER, ACT_INSERT_CHAR, {171, "InsertChar", TEXT, "c"}),
    ActionRow(ID_INSERT_KEY, ACT_INSERT_KEY, {172, "InsertKey", PLAIN, ""}),
    ActionRow(ID_INSERT_TEX_CHARACTER, ACT_INSERT_TEX_CHAR, {173, "InsertTeXChar", TEXT, "s"}),
    ActionRow(ID_INSERT_BRACES, ACT_INSERT_EXPANDING_BRACES, {182, "InsertExpandingBraces", PLAIN, ""}),
    ActionRow(ID_INSERT_VERTICAL_BARS, ACT_INSERT_EXPANDING_VERTS, {183, "InsertExpandingVerts", PLAIN, ""}),
    ActionRow(ID_INSERT_PRODUCT, ACT_INSERT_PRODUCT, {185, "InsertProduct", PLAIN, ""}),
    ActionRow(ID_INSERT_SPACE, ACT_INSERT_SPACE, {187, "InsertSpace", PLAIN, ""}),
    ActionRow(ID_INSERT_SMART_SPACE, ACT_INSERT_SMART_SPACE, {188, "InsertSmartSpace", PLAIN, ""}),
    ActionRow(ID_INSERT_THIN_SPACE, ACT_INSERT_THIN_SPACE, {189, "InsertThinSpace", PLAIN, ""}),
    ActionRow(ID_INSERT_THICK_SPACE, ACT_INSERT_THICK_SPACE, {190, "InsertThickSpace", PLAIN, ""}),
    ActionRow(ID_INSERT_QUAD_SPACE, ACT_INSERT_QUAD_SPACE, {191, "InsertQuadSpace", PLAIN, ""}),
    ActionRow(ID_INSERT_NEW_LINE, ACT_INSERT_NEW_LINE, {192, "InsertNewLine", PLAIN, ""}),
    ActionRow(ID_SPLIT, ACT_SPLIT, {194, "Split", PLAIN, ""}),
    ActionRow(ID_DELETE_LEFT, ACT_DELETE_LEFT, {199, "DeleteLeft", PLAIN, ""}),
    ActionRow(ID_DELETE_RIGHT, ACT_DELETE_RIGHT, {200, "DeleteRight", PLAIN, ""}),
    ActionRow(ID_MOVE_LEFT, ACT_MOVE_LEFT, {201, "MoveLeft", PLAIN, ""}),
    ActionRow(ID_MOVE_RIGHT, ACT_MOVE_RIGHT, {202, "MoveRight", PLAIN, ""}),
    ActionRow(ID_MOVE_UP, ACT_MOVE_UP, {203, "MoveUp", PLAIN, ""}),
    ActionRow(ID_MOVE_DOWN, ACT_MOVE_DOWN, {204, "MoveDown", PLAIN, ""}),
    ActionRow(ID_MOVE_OBJECT_LEFT, ACT_MOVE_OBJECT_LEFT, {205, "MoveObjectLeft", PLAIN, ""}),
    ActionRow(ID_MOVE_OBJECT_RIGHT, ACT_MOVE_OBJECT_RIGHT, {206, "MoveObjectRight", PLAIN, ""}),
    ActionRow(ID_PREVIOUS_PARAGRAPH, ACT_PREVIOUS_PARAGRAPH, {207, "PreviousParagraph", PLAIN, ""}),
    ActionRow(ID_NEXT_PARAGRAPH, ACT_NEXT_PARAGRAPH, {208, "NextParagraph", PLAIN, ""}),
    ActionRow(ID_PREVIOUS_FIELD, ACT_PREVIOUS_FIELD, {209, "PreviousField", PLAIN, ""}),
    ActionRow(ID_NEXT_FIELD, ACT_NEXT_FIELD, {210, "NextField", PLAIN, ""}),
    ActionRow(ID_START_OF_LINE, ACT_START_OF_LINE, {211, "StartOfLine", PLAIN, ""}),
    ActionRow(ID_END_OF_LINE, ACT_END_OF_LINE, {212, "EndOfLine", PLAIN, ""}),
    ActionRow(ID_PAGE_UP, ACT_PAGE_UP, {213, "PageUp", PLAIN, ""}),
    ActionRow(ID_PAGE_DOWN, ACT_PAGE_DOWN, {214, "PageDown", PLAIN, ""}),
    ActionRow(ID_START_OF_DOCUMENT, ACT_START_OF_DOCUMENT, {215, "StartOfDocument", PLAIN, ""}),
    ActionRow(ID_END_OF_DOCUMENT, ACT_END_OF_DOCUMENT, {216, "EndOfDocument", PLAIN, ""}),
    ActionRow(ID_EXTEND_LEFT, ACT_EXTEND_LEFT, {217, "ExtendLeft", PLAIN, ""}),
    ActionRow(ID_EXTEND_RIGHT, ACT_EXTEND_RIGHT, {218, "ExtendRight", PLAIN, ""}),
    ActionRow(ID_EXTEND_UP, ACT_EXTEND_UP, {219, "ExtendUp", PLAIN, ""}),
    ActionRow(ID_EXTEND_DOWN, ACT_EXTEND_DOWN, {220, "ExtendDown", PLAIN, ""}),
    ActionRow(ID_EXTEND_OBJECT_LEFT, ACT_EXTEND_OBJECT_LEFT, {221, "ExtendObjectLeft", PLAIN, ""}),
    ActionRow(ID_EXTEND_OBJECT_RIGHT, ACT_EXTEND_OBJECT_RIGHT, {222, "ExtendObjectRight", PLAIN, ""}),
    ActionRow(ID_EXTEND_START_OF_LINE, ACT_EXTEND_START_OF_LINE, {223, "ExtendStartOfLine", PLAIN, ""}),
    ActionRow(ID_EXTEND_END_OF_LINE, ACT_EXTEND_END_OF_LINE, {224, "ExtendEndOfLine", PLAIN, ""}),
    ActionRow(ID_EXTEND_PAGE_UP, ACT_EXTEND_PAGE_UP, {225, "ExtendPageUp", PLAIN, ""}),
    ActionRow(ID_EXTEND_PAGE_DOWN, ACT_EXTEND_PAGE_DOWN, {226, "ExtendPageDown", PLAIN, ""}),
    ActionRow(ID_EXTEND_START_OF_DOCUMENT, ACT_EXTEND_START_OF_DOCUMENT, {227, "ExtendStartOfDocument", PLAIN, ""}),
    ActionRow(ID_EXTEND_END_OF_DOCUMENT, ACT_EXTEND_END_OF_DOCUMENT, {228, "ExtendEndOfDocument", PLAIN, ""}),
    ActionRow(ID_NEGATE, ACT_NEGATE, {229, "Negate", PLAIN, ""}),
    ActionRow(ID_ADD_ACUTE_ACCENT, ACT_ADD_ACCENT_ACUTE_LEFT, {230, "AddAccentAcuteLeft", PLAIN, ""}),
    ActionRow(ID_ADD_UMLAUT, ACT_ADD_ACCENT_UMLAUTE_LEFT, {231, "AddAccentUmlauteLeft", PLAIN, ""}),
    ActionRow(ID_ADD_CIRCUMFLEX, ACT_ADD_ACCENT_CIRCUMFLEX_LEFT, {232, "AddAccentCircumflexLeft", PLAIN, ""}),
    ActionRow(ID_ADD_GRAVE_ACCENT, ACT_ADD_ACCENT_GRAVE_LEFT, {233, "AddAccentGraveLeft", PLAIN, ""}),
    ActionRow(ID_ADD_TILDE, ACT_ADD_ACCENT_TILDE_LEFT, {234, "AddAccentTildeLeft", PLAIN, ""}),
    ActionRow(ID_ADD_BAR_ACCENT, ACT_ADD_ACCENT_BAR_LEFT, {235, "AddAccentBarLeft", PLAIN, ""}),
    ActionRow(ID_ADD_VECTOR_ACCENT, ACT_ADD_ACCENT_VECTOR_LEFT, {236, "AddAccentVectorLeft", PLAIN, ""}),
    ActionRow(ID_ADD_DOT_ACCENT, ACT_ADD_ACCENT_DOT_LEFT, {237, "AddAccentDotLeft", PLAIN, ""}),
    ActionRow(ID_FUNCTION_KEY_TAG, ACT_FKEY_TAG, {238, "FKeyTag", TEXT, "s"}),
    ActionRow(ID_REPAINT, ACT_REPAINT),
    ActionRow(ID_MESSAGE_48, ACT_SEND_48),
    ActionRow(ID_MESSAGE_57, ACT_SEND_57),
    ActionRow(ID_MATH_KEY, ACT_MATH_KEY),
    ActionRow(ID_TEXT_KEY, ACT_TEXT_KEY),
    ActionRow(ID_PARAGRAPH_CURSOR_BACK, ACT_PARAGRAPH_CURSOR_BACK),
    ActionRow(ID_PARAGRAPH_CURSOR_FORWARD, ACT_PARAGRAPH_CURSOR_FORWARD),
    ViewRow<Compute>(ID_DOC_COMPUTE_SETTINGS, CommandRule::COMPUTE, &Compute::DocumentSettings,
                     &Compute::CanChangeDocumentSettings),
    Automated(ComputeRow(ID_COMPUTE_FILL_MATRIX), ACT_FILL_MATRIX, {117, "FillMatrix", CHECKED_LIST, "nnnt"}),
    Automated(ComputeRow(ID_COMPUTE_RESHAPE), ACT_MATRIX_RESHAPE, {98, "MatrixReshape", CHECKED_TEXT, "n"}),
    Automated(ComputeRow(ID_COMPUTE_CHANGE_VARIABLE), ACT_CHANGE_VARIABLE, {159, "ChangeVariable", TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_IMPLICIT_DIFFERENTIATION), ACT_IMPLICIT_DIFF, {154, "ImplicitDiff", TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_INTEGRATE_BY_PARTS), ACT_INTEGRATE_PARTS, {158, "IntegrateParts", TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_ITERATE), ACT_ITERATES, {153, "Iterates", CHECKED_LIST, "nns"}),
    ComputeRow(ID_COMPUTE_SHOW_DEFINITIONS),
    Automated(ComputeRow(ID_COMPUTE_CLEAR_DEFINITIONS, 20083), ACT_CLEAR_DEFINITIONS,
              {68, "ClearDefinitions", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_SAVE_DEFINITIONS, 20082), ACT_SAVE_DEFINITIONS, {66, "SaveDefinitions", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_RESTORE_DEFINITIONS, 20078), ACT_RESTORE_DEFINITIONS,
              {67, "RestoreDefinitions", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_POWER_SERIES), ACT_POWER_SERIES, {152, "PowerSeries", CHECKED_LIST, "ns"}),
    Automated(ComputeRow(ID_COMPUTE_VECTOR_BASIS), ACT_VECTOR_BASIS, {165, "VectorBasis", TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_FIT_CURVE), ACT_FITCURVE, {143, "Fitcurve", CHECKED_LIST, "nnn"}),
    Automated(ComputeRow(ID_COMPUTE_QUANTILE), ACT_QUANTILE, {141, "Quantile", CHECKED_TEXT, "s"}),
    Automated(ComputeRow(ID_COMPUTE_MOMENT), ACT_MOMENT, {142, "Moment", CHECKED_LIST, "nm"}),
    Automated(ComputeRow(ID_COMPUTE_RANDOM_NUMBERS), ACT_RANDOM_NUMBER, {140, "RandomNumber", CHECKED_LIST, "nnst"}),
    Acting(ComputeRow(ID_COMPUTE_SEND_ENGINE_TEXT, 20166), ACT_SEND_MATH_STRING_NO_ENGINE),
    Automated(ComputeRow(ID_COMPUTE_EVALUATE, 20001), ACT_EVALUATE, {70, "Evaluate", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_EVALUATE_NUMERICALLY, 20002), ACT_EVALUATE_NUMERIC,
              {71, "EvaluateNumeric", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLIFY, 20003), ACT_SIMPLIFY, {72, "Simplify", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_FACTOR, 20005), ACT_FACTOR, {73, "Factor", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_EXPAND, 20004), ACT_EVALUATE, {74, "Expand", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SOLVE_EXACT, 20066), ACT_SOLVE_EXACT, {81, "SolveExact", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_SOLVE_NUMERIC, 20068), ACT_SOLVE_NUMERIC, {82, "SolveNumeric", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SOLVE_RECURSION, 20074), ACT_SOLVE_RECURSION, {83, "SolveRecursion", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_ODE_EXACT, 20069), ACT_SOLVE_ODE_EXACT, {84, "SolveODEExact", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_PARTIAL_FRACTIONS, 20088), kPartialFractionsCode,
              {157, "PartialFractions", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_EXTREMA, 20089), ACT_EXTREMA, {160, "Extrema", LIST, "ns"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_DUAL, 20098), ACT_SIMPLEX_DUAL, {166, "SimplexDual", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_FEASIBLE, 20099), ACT_SIMPLEX_FEASIBLE,
              {167, "SimplexFeasible", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_MAXIMIZE, 20100), ACT_SIMPLEX_MAXIMIZE,
              {168, "SimplexMaximize", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_MINIMIZE, 20101), ACT_SIMPLEX_MINIMIZE,
              {169, "SimplexMinimize", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SIMPLEX_STANDARDIZE, 20102), ACT_SIMPLEX_STANDARD,
              {170, "SimplexStandard", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_MEAN, 20105), ACT_MEAN, {144, "Mean", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_MEDIAN, 20106), ACT_MEDIAN, {145, "Median", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_MODE, 20107), ACT_MODE, {146, "Mode", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_CORRELATION, 20103), ACT_CORRELATION, {147, "Correlation", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_COVARIANCE, 20104), ACT_COVARIANCE, {148, "Covariance", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_MEAN_DEVIATION, 20113), ACT_MEAN_DEVIATION, {149, "MeanDeviation", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_STANDARD_DEVIATION, 20112), ACT_STD_DEVIATION, {150, "StdDeviation", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_VARIANCE, 20114), ACT_VARIANCE, {151, "Variance", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_NEW_DEFINITION, 20078), ACT_NEW_DEFINITION, {64, "NewDefinition", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_UNDEFINE, 20079), ACT_UNDEFINE, {65, "Undefine", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_JACOBIAN, 20128), ACT_JACOBIAN, {161, "Jacobian", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_HESSIAN, 20129), ACT_HESSIAN, {162, "Hessian", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SCALAR_POTENTIAL, 20130), ACT_SCALAR_POTENTIAL,
              {163, "ScalarPotential", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_VECTOR_POTENTIAL, 20131), ACT_VECTOR_POTENTIAL,
              {164, "VectorPotential", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_ADJUGATE, 20009), ACT_ADJUGATE, {88, "Adjugate", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_CONCATENATE, 20033), ACT_CONCATENATE, {101, "Concatenate", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_CHARACTERISTIC_POLYNOMIAL, 20034), ACT_CHARPOLY, {102, "Charpoly", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_CONDITION_NUMBER, 20018), ACT_CONDITION_NO, {103, "ConditionNo", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_DETERMINANT, 20015), ACT_DETERMINANT, {104, "Determinant", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_EIGENVALUES, 20011), ACT_EIGENVALUES, {105, "Eigenvalues", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_EIGENVECTORS, 20012), ACT_EIGENVECTORS, {106, "Eigenvectors", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_GAUSS, 20023), ACT_GAUSS, {107, "Gauss", TEXT, "f"}),
    ComputeRow(ID_COMPUTE_LU_DECOMPOSITION, 20027),
    Automated(ComputeRow(ID_COMPUTE_HERMITIAN, 20025), ACT_HERMITIAN, {108, "Hermitian", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_NORM, 20029), ACT_NORM, {109, "Norm", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_NULLSPACE, 20030), ACT_NULLSPACE, {110, "Nullspace", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_PERMANENT, 20032), ACT_PERMANENT, {111, "Permanent", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_QR_DECOMPOSITION, 20046), ACT_QR_DECOMP, {112, "QRDecomp", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_REDUCED_ROW_ECHELON, 20035), ACT_RED_ROW_ECHELON,
              {113, "RedRowEchelon", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SINGULAR_VALUES, 20037), ACT_SINGULAR_VALS, {114, "SingularVals", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SVD, 20043), ACT_SVD, {115, "SVD", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_TRACE, 20040), ACT_TRACE, {116, "Trace", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_TRANSPOSE, 20016), ACT_TRANSPOSE, {118, "Transpose", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_DIVIDE, 20060), ACT_POLY_DIVIDE, {120, "PolyDivide", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_ROOTS, 20059), ACT_POLY_ROOTS, {155, "PolyRoots", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_SORT, 20061), ACT_POLY_SORT, {156, "PolySort", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_COMPANION_MATRIX, 20063), ACT_COMPANION_MATRIX,
              {119, "CompanionMatrix", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_COLLECT, 20062), ACT_POLY_COLLECT, {121, "PolyCollect", TEXT, "s"}),
    ComputeRow(ID_COMPUTE_GRADIENT, 20119),
    ComputeRow(ID_COMPUTE_DIVERGENCE, 20120),
    ComputeRow(ID_COMPUTE_CURL, 20123),
    ComputeRow(ID_COMPUTE_LAPLACIAN, 20124),
    ComputeRow(ID_COMPUTE_ODE_CLASSIFY, 20073),
    Automated(ComputeRow(ID_COMPUTE_ODE_SERIES, 20072), ACT_SOLVE_ODE_SERIES, {87, "SolveODESeries", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_RECTANGULAR, 20142), ACT_PLOT, {124, "Plot2DRect", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_GRADIENT, 20148), ACT_PLOT, {129, "Plot2DGradient", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_IMPLICIT, 20150), ACT_PLOT, {127, "Plot2DImplicit", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_PARAMETRIC, 20157), ACT_PLOT, {126, "Plot2DParametric", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_POLAR, 20146), ACT_PLOT, {125, "Plot2DPolar", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_VECTOR_FIELD, 20149), ACT_PLOT, {130, "Plot2DVectorField", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_RECTANGULAR, 20143), ACT_PLOT, {133, "Plot3DRect", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_CYLINDRICAL, 20152), ACT_PLOT, {134, "Plot3DCylinder", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_SPHERICAL, 20153), ACT_PLOT, {135, "Plot3DSphere", PLOT, ""}),
    ComputeRow(ID_COMPUTE_RANDOM_MATRIX),
    ComputeRow(ID_COMPUTE_DEFINE_ENGINE_FUNCTION),
    Automated(ComputeRow(ID_COMPUTE_COMBINE_EXPONENTIALS, 20049), ACT_COMBINE_EXPONENTIALS,
              {75, "CombineExponentials", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_COMBINE_LOGS, 20050), ACT_COMBINE_LOGS, {76, "CombineLogs", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_COMBINE_POWERS, 20051), ACT_COMBINE_POWERS, {77, "CombinePowers", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_COMBINE_TRIG_FUNCTIONS, 20053), ACT_COMBINE_TRIG_FUNCS,
              {78, "CombineTrigFuncs", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SOLVE_INTEGER, 20067), ACT_SOLVE_INTEGER, {79, "SolveInteger", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_ODE_LAPLACE, 20070), ACT_SOLVE_ODE_LAPLACE, {86, "SolveODELaplace", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_ODE_NUMERIC, 20071), ACT_SOLVE_ODE_NUMERIC, {85, "SolveODENumeric", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_APPROXIMATE_INTEGRAL, 20090), ACT_APPROX_INT,
              {123, "ApproxInt", CHECKED_LIST, "nn--"}),
    Automated(ComputeRow(ID_COMPUTE_CHECK_EQUALITY, 20064), ACT_CHECK_EQUALITY, {80, "CheckEquality", PLAIN, ""}),
    Automated(ComputeRow(ID_COMPUTE_COLUMN_BASIS, 20017), ACT_COLUMN_BASIS, {89, "ColumnBasis", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_DEFINITENESS_TESTS, 20019), ACT_DEFINITE_TESTS, {90, "DefiniteTests", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_FRACTION_FREE_GAUSS, 20020), ACT_FF_GAUSS, {91, "FFGauss", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_FROBENIUS, 20022), ACT_FROBENIUS, {92, "Frobenius", TEXT, "f"}),
    ComputeRow(ID_COMPUTE_GRAM_SCHMIDT, 20024),
    Automated(ComputeRow(ID_COMPUTE_INVERSE, 20013), ACT_MATRIX_INVERSE, {93, "MatrixInverse", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_JORDAN, 20026), ACT_JORDAN, {94, "Jordan", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_MINIMAL_POLYNOMIAL, 20028), ACT_MINPOLY, {95, "Minpoly", TEXT, "t"}),
    Automated(ComputeRow(ID_COMPUTE_ORTHOGONALITY, 20031), ACT_ORTHOGONALITY, {96, "Orthogonality", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_RANK, 20014), ACT_RANK, {97, "Rank", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_ROW_BASIS, 20036), ACT_ROW_BASIS, {99, "RowBasis", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_SMITH_NORMAL_FORM, 20038), ACT_SMITH_NORMAL, {100, "SmithNormal", TEXT, "f"}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_CONFORMAL, 20147), ACT_PLOT, {128, "Plot2DConformal", PLOT, ""}),
    ComputeRow(ID_COMPUTE_PLOT_3D_PARAMETRIC, 20145),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_GRADIENT, 20154), ACT_PLOT, {138, "Plot3DGradient", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_IMPLICIT, 20156), ACT_PLOT, {136, "Plot3DImplicit", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_VECTOR_FIELD, 20155), ACT_PLOT, {139, "Plot3DVectorField", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_3D_TUBE, 20151), ACT_PLOT, {137, "Plot3DTube", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_ODE, 20144), ACT_PLOT, {131, "Plot2DODE", PLOT, ""}),
    Automated(ComputeRow(ID_COMPUTE_PLOT_2D_APPROXIMATE_INTEGRAL, 20141), ACT_PLOT, {132, "Plot2DApproxInt", PLOT, ""}),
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
    Automated(ViewRow<Edit>(ID_EDIT_COPY, CommandRule::COPY, &Edit::RunMessage), ACT_COPY, {195, "Copy", PLAIN, ""}),
    Automated(ViewRow<Edit>(ID_EDIT_CUT, CommandRule::CUT, &Edit::RunMessage), ACT_CUT, {197, "Cut", PLAIN, ""}),
    ViewRow<Edit>(ID_EDIT_FIND, CommandRule::FIND, &Edit::Find),
    Automated(ViewRow<Edit>(ID_EDIT_PASTE, CommandRule::PASTE, &Edit::Paste), ACT_PASTE, {196, "Paste", PLAIN, ""}),
    ViewRow<Edit>(ID_EDIT_PASTE_SPECIAL, CommandRule::PASTE, &Edit::PasteSpecial, &Edit::Installed<PasteSpecialDialog>),
    ViewRow<Edit>(ID_EDIT_REPLACE, CommandRule::WRITABLE, &Edit::Replace, &Edit::Installed<ReplaceDialog>),
    Automated(ViewRow<Edit>(ID_EDIT_UNDO, CommandRule::UNDO, &Edit::RunMessage), ACT_EDIT_UNDO,
              {198, "EditUndo", PLAIN, ""}),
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

// Hands out the whole table for callers that go through the rows, such as the view when it binds
// its commands or a search by action or automation member. The rows are const and shared, so
// nobody can adapt one for a single view; what differs between views belongs in the
// CMenuCommandSet passed to the two functions that use a row. The table is filled by a run-time
// initialiser, so a static object in another source file must not call this from its constructor:
// the order between files is not fixed, and it could find the rows still zeroed.
std::span<const CCommandRow> CommandRows() {
    // The span takes its length from the array, whose size is counted from the rows, so a new row
    // needs no other number changed. It owns nothing and stays valid until the program ends,
    // because the table has static storage. The rows come in order of their ids, which is not the
    // order of the menus: commands of the file menu stand near the start and again after the
    // compute commands.
    return kRows;
}

// Finds the row of one command, or gives null for a number the table does not have. Callers must
// test for null before they use the result, as IsCommandAvailable and RunCommandRow both take a
// reference. The pointer leads into the table itself: it must not be deleted, may be kept, and is
// the same one each time for the same id.
const CCommandRow* FindCommandRow(unsigned id) {
    // The search halves the range, so a few hundred rows take at most nine comparisons, but it
    // relies on the rows standing in ascending order of id. Nothing here checks that order. A row
    // put in the wrong place can go unfound, and it can hide others as well, so a new row goes
    // where the value of its id belongs and not beside related commands. If an id stood twice, the
    // first row would be found and the second never. The comparison takes the row first and the
    // number second, as lower_bound requires.
    const auto row = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                                      [](const CCommandRow& r, unsigned n) { return r.id < n; });
    // The search gives the first row whose id is not below the one asked for, which need not be a
    // match. With ids 10, 20 and 30, asking for 20 gives the row of 20, asking for 15 also stops
    // at 20 and is turned down by the comparison, and asking for 35 gives the end. The end has to
    // be ruled out first, because there is no row there whose id could be read.
    return row != std::end(kRows) && row->id == id ? &*row : nullptr;
}

// Answers one question only: whether the handler object can do the work now, for instance because
// its dialog is installed. It reads neither the row's rule nor its runner, so a true answer is not
// enough to enable a menu entry. The caller must also apply the rule, which covers the state of
// the document and the selection, and must know that somebody runs the command. ID_WINDOW_PANE_1
// has no test and so counts as available here, though no work is bound to it.
bool IsCommandAvailable(const CCommandRow& row, const CMenuCommandSet& menus) {
    // The null test comes first for two reasons: a call through a null member pointer is
    // undefined, and a row without a test need not name a menu that means anything. For
    // ID_INSERT_MATRIX, menus.Of picks the insert menu's object and Installed<MatrixSizeDialog> is
    // called on it with that id. The brackets around the object and the member pointer are needed,
    // since the call would otherwise bind before the .* operator.
    return row.available == nullptr || (menus.Of(row.menu).*row.available)(row.id);
}

// Does the work of a row on the handler object of its menu. The row must have a handler, which
// holds for those built by ViewRow and ComputeRow and not for those from Elsewhere, Greyed or
// ActionRow; there is no test here, and a null handler would be undefined behaviour. Neither the
// rule nor the availability is asked again, so the caller settles both beforehand. The menu set is
// not const, unlike in IsCommandAvailable, because handlers may change their object. The handler
// gets the id alone: the row's operation and action are not passed along.
void RunCommandRow(const CCommandRow& row, CMenuCommandSet& menus) {
    (menus.Of(row.menu).*row.handler)(row.id);
}

// Gives the name of a command's number, or null if the number has no entry. It reads kCommandNames
// and not the rows, so the two tables are independent: finding a row does not promise a name, nor
// the other way round. A caller that prints or compares the result has to deal with null first.
// The text belongs to the table, so the caller does not free it.
const char* CommandName(unsigned id) {
    // The end is kept because it is needed twice, as the limit of the search and as the mark for
    // nothing found. Writing auto* makes the compiler insist on a plain pointer, which an ordinary
    // array gives; a container with iterators of its own class would not compile here.
    const auto* end = std::end(kCommandNames);
    // The same kind of search as in FindCommandRow, with the same condition: kCommandNames must be
    // in ascending order of id. An entry out of order would not raise an error but make this
    // function return null for numbers that do have a name. Whoever adds a command has two sorted
    // tables to keep in order, this one and the rows.
    const auto* name = std::lower_bound(std::begin(kCommandNames), end, id,
                                        [](const CCommandName& n, unsigned i) { return n.id < i; });
    // A number that falls between two entries stops at the higher one, so the ids are compared
    // before the name is given out; otherwise an unknown command would be reported under its
    // neighbour's name. As in the search for rows, the test for the end must stand before the
    // entry is read.
    return name != end && name->id == id ? name->name : nullptr;
}
