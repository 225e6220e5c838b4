// Every dialog the program opens, pinned: each row opens its dialog as the program does (by its menu command, by a
// button of the dialog that opens it, by an object's request, or from the dialog registry on a record), the
// dialog's controls are written out as text (widget_tree_dump.h) and compared with the row's file under golden/.
// The dialogs that need an engine, a table or frame under the caret, a running typesetting, the machine's printers
// or its TeX installation have no row. A row that round-trips then gives every control another value, presses OK,
// opens the dialog again and pins what it shows then, so that a value bound to the settings or to the record the
// dialog edits comes back as it was set.
//
// The rows run in one session of the program, in the table's order, each over a document of its own, as a user
// would open them one after another: a value one row leaves in the settings is there for the rows after it.
//
// To rewrite the golden files after an intended change of a dialog, run the test with TESVIK_REWRITE_GOLDEN=1 in
// the environment and review the difference:
//     TESVIK_REWRITE_GOLDEN=1 build/dialogs_tests --gtest_filter='DialogSnapshotTest.*'

#include "dialogs_fixture.h"
#include "widget_tree_dump.h"

#include "app/dialog_registry.h"
#include "app/program_lists.h"
#include "app/program_settings.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/list_settings.h"
#include "view/object_dialog_keys.h"
#include "view/view_dialog_keys.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Opens a dialog over the view from the registry, with the record the row keeps between its openings.
using DirectOpener = void (*)(CTesvikView& view, std::shared_ptr<void>& record);

struct DialogRow {
    // The golden file's name.
    const char* name;
    // The menu command that opens the dialog, or 0 for a dialog opened from the registry.
    unsigned command = 0;
    DirectOpener open = nullptr;
    // Whether the row changes every control, presses OK and opens the dialog again (not where OK waits for the
    // content of a document pane, which the row does not fill).
    bool roundTrip = true;
    // The button (its text) that opens the row's dialog from the one the command opens, or null.
    const char* button = nullptr;
};

DialogRow Command(const char* name, unsigned command, bool roundTrip = true) {
    return {name, command, nullptr, roundTrip};
}

// A dialog that another opens with a button; only it is pinned, as it opens.
DialogRow Button(const char* name, unsigned command, const char* button) {
    return {name, command, nullptr, false, button};
}

// A dialog of the registry run on its record as the request or entry that asks runs it, starting from the record's
// defaults.
template <typename Key, typename Data>
DialogRow Record(const char* name, bool roundTrip = true) {
    return {name, 0,
            [](CTesvikView& view, std::shared_ptr<void>& record) {
                if (!record)
                    record = std::make_shared<Data>();
                Data& data = *static_cast<Data*>(record.get());
                const auto& open = InstalledDialog<Key>();
                if constexpr (std::is_invocable_v<decltype(open), CTesvikView&, Data&>)
                    open(view, data);
                else
                    open(data);
            },
            roundTrip};
}

// The request of the code as an object of the view's document sends it, without the object's contents.
template <unsigned code>
void Request(CTesvikView& view, std::shared_ptr<void>&) {
    CCommandMessage request(code, static_cast<CTesvikDoc*>(view.GetSource().owner)->GetDocumentHost());
    view.ExecuteRequest(request);
}

void ConfirmTypeset(CTesvikView& view, std::shared_ptr<void>&) {
    InstalledDialog<TypesetConfirmation>()(view);
}

const DialogRow kDialogs[] = {
    Command("about", ID_APP_ABOUT, false),
    Command("apply_tag", ID_APPLY_TAG),
    Command("auto_substitution", ID_AUTO_SUBSTITUTION, false),
    Command("bibliography_mode", ID_BIBLIOGRAPHY_MODE),
    Command("choose_style", ID_CHOOSE_STYLE),
    Command("class_options", ID_CLASS_OPTIONS),
    Command("document_compute_settings", ID_DOC_COMPUTE_SETTINGS),
    Command("document_info", ID_DOCUMENT_INFO),
    Command("edit_find", ID_EDIT_FIND, false),
    Command("edit_replace", ID_EDIT_REPLACE, false),
    Command("file_new", ID_FILE_NEW),
    Command("function_keys", ID_FUNCTION_KEYS),
    Command("go_to_marker", ID_GO_TO_MARKER),
    Command("go_to_paragraph", ID_GO_TO_PARAGRAPH),
    Command("help_topic_index", ID_HELP_TOPIC_INDEX),
    Command("insert_big_operator", ID_INSERT_BIG_OPERATOR),
    Command("insert_break", ID_INSERT_BREAK),
    Command("insert_citation", ID_INSERT_CITATION),
    Command("insert_decoration", ID_INSERT_DECORATION),
    Command("insert_external_call", ID_INSERT_EXTERNAL_CALL, false),
    Command("insert_fence", ID_INSERT_FENCE),
    Command("insert_formula", ID_INSERT_FORMULA, false),
    Command("insert_function", ID_INSERT_FUNCTION),
    Command("insert_function_panel", ID_INSERT_FUNCTION_PANEL, false),
    Command("insert_generalized_fraction", ID_INSERT_GENERALIZED_FRACTION),
    Command("insert_horizontal_space", ID_INSERT_HORIZONTAL_SPACE),
    Command("insert_index_entry", ID_INSERT_INDEX_ENTRY, false),
    Command("insert_key_field", ID_INSERT_KEY_FIELD),
    Command("insert_key_option_field", ID_INSERT_KEY_OPTION_FIELD),
    Command("insert_label", ID_INSERT_LABEL),
    Command("insert_link", ID_INSERT_LINK, false),
    Command("insert_matrix", ID_INSERT_MATRIX),
    Command("insert_rule", ID_INSERT_RULE),
    Command("insert_subdocument", ID_INSERT_SUBDOCUMENT),
    Command("insert_table", ID_INSERT_TABLE),
    Command("insert_tex_button", ID_INSERT_TEX_BUTTON),
    Command("insert_tex_command", ID_INSERT_TEX_COMMAND, false),
    Command("insert_vertical_space", ID_INSERT_VERTICAL_SPACE),
    Command("nav_history", ID_NAV_HISTORY),
    Command("open_from_list", ID_OPEN_FROM_LIST),
    Command("page_setup", ID_FILE_PAGE_SETUP),
    Command("preamble", ID_PREAMBLE),
    Command("request_panel", ID_REQUEST_PANEL),
    Command("spell_check", ID_SPELL_CHECK),
    Command("tag_appearance", ID_TAG_APPEARANCE),
    Command("typeset_compile", ID_TYPESET_COMPILE, false),
    Command("edit_paste_special", ID_EDIT_PASTE_SPECIAL, false),
    Command("user_compute_settings", ID_USER_COMPUTE_SETTINGS),
    Command("user_setup", ID_USER_SETUP),
    Command("view_toolbars", ID_VIEW_TOOLBARS),
    Command("view_zoom", ID_VIEW_ZOOM),
    Button("class_options_add", ID_CLASS_OPTIONS, "&Add..."),
    Button("class_options_edit_as_text", ID_CLASS_OPTIONS, "&Edit as Text..."),
    Button("class_options_options", ID_CLASS_OPTIONS, "&Options..."),
    Button("external_call_locations", ID_INSERT_EXTERNAL_CALL, "L&ocations..."),
    Button("external_call_programs", ID_INSERT_EXTERNAL_CALL, "P&rograms..."),
    Button("key_field_picture", ID_INSERT_CITATION, "P&icture..."),
    Button("spell_dictionary_information", ID_SPELL_CHECK, "Dictionary &Information..."),
    Button("spell_languages", ID_SPELL_CHECK, "&Languages..."),
    Button("spell_options", ID_SPELL_CHECK, "&Options..."),
    Button("spell_personal_dictionary", ID_SPELL_CHECK, "&Personal Dictionary..."),
    Button("tag_appearance_change", ID_TAG_APPEARANCE, "&Change..."),
    Button("user_setup_fractions", ID_USER_SETUP, "&Fractions..."),
    Button("user_setup_math_names", ID_USER_SETUP, "Math &names..."),
    Button("user_setup_radicals", ID_USER_SETUP, "&Radicals..."),
    Button("user_setup_second_space", ID_USER_SETUP, "&Second space..."),
    Button("user_setup_space_after_fields", ID_USER_SETUP, "&Space after fields..."),
    Button("user_setup_vertical_space", ID_USER_SETUP, "&Vertical space..."),
    Record<AccentDialog, AccentDialogData>("record_accent"),
    Record<DecorationDialog, DecorationDialogData>("record_decoration"),
    Record<FenceDialog, FenceDialogData>("record_fence"),
    Record<FractionDialog, FractionDialogData>("record_fraction"),
    Record<FunctionDialog, FunctionDialogData>("record_function"),
    Record<GeneralizedFractionDialog, GenFractionDialogData>("record_generalized_fraction"),
    Record<InputFieldDialog, InputFieldDialogData>("record_input_field"),
    Record<KeyFieldDialog, KeyFieldDialogData>("record_key_field"),
    Record<KeyOptionDialog, KeyOptionDialogData>("record_key_option"),
    Record<KeyPairDialog, KeyPairDialogData>("record_key_pair"),
    Record<LabelDialog, LabelDialogData>("record_label"),
    Record<MatrixSizeDialog, ArraySizeDialogData>("record_matrix_size"),
    Record<OperatorDialog, OperatorDialogData>("record_operator"),
    Record<RadicalDialog, RadicalDialogData>("record_radical"),
    Record<SpaceDefaultsDialog, SpaceDefaultsDialogData>("record_space_defaults"),
    Record<TableSizeDialog, ArraySizeDialogData>("record_table_size"),
    Record<TexButtonDialog, TexButtonDialogData>("record_tex_button"),
    Record<LocationEntryDialog, CListEntryInput>("record_location_entry"),
    Record<ProgramEntryDialog, CListEntryInput>("record_program_entry"),
    {"record_bibliography", 0,
     [](CTesvikView& view, std::shared_ptr<void>& record) {
         if (!record)
             record = std::make_shared<CCharString>();
         InstalledDialog<BibliographyDialog>()(*static_cast<CCharString*>(record.get()), false, view);
     }},
    {"request_leadin", 0, Request<CMD_LEADIN_PROPERTIES>, false},
    {"request_table_cell", 0, Request<CMD_TABLE_CELL_PROPERTIES>, false},
    {"request_description", 0, Request<CMD_DESCRIPTION_PROPERTIES>, false},
    {"request_tex_command_field", 0, Request<CMD_TEX_COMMAND_FIELD_PROPERTIES>, false},
    {"request_index_entry", 0, Request<CMD_INDEX_ENTRY_PROPERTIES>, false},
    {"request_texlink", 0, Request<CMD_TEXLINK_PROPERTIES>, false},
    {"request_formula", 0, Request<CMD_FORMULA_PROPERTIES>, false},
    {"request_table", 0, Request<CMD_TABLE_PROPERTIES>, false},
    {"request_array", 0, Request<CMD_ARRAY_PROPERTIES>, false},
    {"typeset_confirmation", 0, ConfirmTypeset, false},
    {"typeset_confirmation_other_counters", 0, ConfirmTypeset, false, "&Other Counters..."},
};

std::filesystem::path GoldenFile(const DialogRow& row) {
    return std::filesystem::path(__FILE__).parent_path() / "golden" / (std::string(row.name) + ".txt");
}

std::string ReadGolden(const std::filesystem::path& golden) {
    std::ifstream file(golden, std::ios::binary);
    if (!file)
        return "(" + golden.filename().string() + " is missing: run the test with TESVIK_REWRITE_GOLDEN=1)";
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class DialogSnapshotTest : public AnsweredDialogsTest {
protected:
    void SetUp() override {
        AnsweredDialogsTest::SetUp();
        // The program and location lists live through the process: the snapshots start from this test's settings,
        // not from what a test before them in the same process defined.
        LoadListSettings(GetProgramList(), *g_Settings);
        LoadListSettings(GetLocationList(), *g_Settings);
    }

    // One opening of a row's dialog and what it showed.
    struct Opening {
        Opening(const DialogRow& row, bool change) : row(row), change(change), viaButton(row.button != nullptr) {}

        const DialogRow& row;
        // The first dialog gets new values and OK.
        bool change;
        bool changed = false;
        // The next window is the one that opens the row's dialog with the row's button.
        bool viaButton;
        std::string dump;
    };

    // Opens the row's dialog and pins every window that opens: a modal dialog as its modal run shows it, then
    // answered (cancelled as its Escape key does, unless OK took new values); a modeless one in a window of its own,
    // then closed.
    std::string Snapshot(const DialogRow& row, CTesvikView& view, std::shared_ptr<void>& record, bool change) {
        Opening opening(row, change);
        m_answer = [&](QDialog& dialog) {
            dialog.show();
            Visit(opening, dialog, [&] { return PressOk(dialog) == QDialog::Accepted; });
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        };
        const std::set<QWidget*> before = ShownWindows();
        QApplication::setActiveWindow(view.window());
        view.setFocus();
        if (row.open)
            row.open(view, record);
        else if (!m_app->GetCommandRoute().Execute(row.command))
            opening.dump += "-- command refused\n";
        Settle();
        // A modeless window may delete itself once OK closes it, and take others with it.
        std::vector<QPointer<QWidget>> opened;
        for (QWidget* window : ShownWindows())
            if (!before.count(window))
                opened.emplace_back(window);
        for (const QPointer<QWidget>& window : opened) {
            if (!window)
                continue;
            Visit(opening, *window, [&] {
                QAbstractButton* ok = OkButton(*window);
                if (ok)
                    ok->click();
                Settle();
                return ok && (!window || !window->isVisible());
            });
            if (window && window->isVisible())
                window->close();
        }
        Settle();
        m_answer = nullptr;
        return opening.dump;
    }
    // Pins a window that opened, every page shown once; the window that opens the row's dialog only has the row's
    // button pressed. The first window of a changing opening then gets new values and OK (`pressOk`: whether OK
    // took them).
    void Visit(Opening& opening, QWidget& window, const std::function<bool()>& pressOk) const {
        ShowEveryPage(window);
        if (opening.viaButton) {
            opening.viaButton = false;
            opening.dump += Press(window, opening.row.button);
            return;
        }
        opening.dump += DumpWidgetTree(window, Replacements());
        if (!opening.change || opening.changed)
            return;
        opening.changed = true;
        ChangeEveryControl(window);
        opening.dump += "-- changed\n" + DumpWidgetTree(window, Replacements());
        opening.dump += pressOk() ? "-- accepted\n" : "-- not accepted\n";
    }
    // Clicks the window's enabled button with the text; the dialogs it opens are answered meanwhile.
    static std::string Press(QWidget& window, const char* text) {
        for (auto* button : window.findChildren<QAbstractButton*>())
            if (button->text() == text && button->isEnabled()) {
                button->click();
                Settle();
                return "";
            }
        return std::string("-- no button ") + text + "\n";
    }
    static QAbstractButton* OkButton(QWidget& window) {
        for (auto* button : window.findChildren<QAbstractButton*>())
            if (button->text() == "OK" && button->isEnabled())
                return button;
        return nullptr;
    }
    static std::set<QWidget*> ShownWindows() {
        std::set<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                windows.insert(widget);
        return windows;
    }
    // The test's folder, the program's resources and the build's folder under fixed names.
    std::vector<std::pair<QString, QString>> Replacements() const {
        const std::filesystem::path resources(TESVIK_RESOURCE_DIR);
        return {{QString::fromStdString(Path("")), "<folder>/"},
                {QString::fromStdString(resources.string()), "<resources>"},
                {QString::fromStdString(resources.parent_path().string()), "<build>"}};
    }
};

TEST_F(DialogSnapshotTest, EveryDialogShowsTheControlsTextsAndValuesOfItsGoldenFile) {
    const bool rewrite = std::getenv("TESVIK_REWRITE_GOLDEN") != nullptr;
    for (const DialogRow& row : kDialogs) {
        CTesvikView* view = OpenView("One.\n\nTwo.", std::string("docs/") + row.name + ".tex");
        ASSERT_NE(view, nullptr) << row.name;
        std::shared_ptr<void> record;
        std::string dump = "== opened\n" + Snapshot(row, *view, record, row.roundTrip);
        if (row.roundTrip) {
            EXPECT_NE(dump.find("\n-- changed\n"), std::string::npos) << row.name << " took no new values";
            dump += "== opened again\n" + Snapshot(row, *view, record, false);
        }
        EXPECT_NE(dump.find("\nwindow "), std::string::npos) << row.name << " opened no dialog";
        const std::filesystem::path golden = GoldenFile(row);
        if (rewrite)
            std::ofstream(golden, std::ios::binary) << dump;
        else
            EXPECT_EQ(dump, ReadGolden(golden)) << row.name;
    }
}

} // namespace
