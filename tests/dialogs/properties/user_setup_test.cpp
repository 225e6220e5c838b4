/*
 * Opens the user setup sheet on a chosen page, works its controls by their numeric ids, ends it
 * with OK or Cancel, and reads the settings store or a fresh sheet to see what was kept. A page is
 * chosen by writing its number to the settings before the sheet is made, and the helpers look for
 * controls on the active page alone. Dialogs opened from a page are answered by the m_answer
 * callback. Settings carry over between the cases of one test, so several loops depend on the
 * order of their cases. A derived fixture adds a small tree of shell files.
 */
#include "../dialogs_fixture.h"
#include "control_places.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/tile_picker.h"
#include "dialogs/objects/fraction_dlg.h"
#include "dialogs/objects/math_name_options_dlg.h"
#include "dialogs/objects/radical_dlg.h"
#include "dialogs/properties/edit_page.h"
#include "dialogs/properties/files_page.h"
#include "dialogs/properties/frame_defaults_page.h"
#include "dialogs/properties/general_page.h"
#include "dialogs/properties/math_page.h"
#include "dialogs/properties/style_page.h"
#include "dialogs/properties/user_setup_dlg.h"
#include "foundation/command_message.h"
#include "foundation/file_type_list.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "graphics/pictures/graphics_manager.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Page positions, used for the stored page number and compared with the active index, so they
// follow the order of the sheet's tabs.
enum : int { GENERAL = 0, EDIT = 1, SHELLS = 2, FRAME = 3, FILES = 4, MATH = 5 };

class UserSetupTest : public AnsweredDialogsTest {
protected:
    std::unique_ptr<CUserSetupDlg> OpenSheet(int page) {
        // The sheet opens on the page stored here, so this precedes its construction. It is
        // created but not shown, and the caller owns it, which lets a test look at it after
        // ApplyAll or reject.
        g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_SETUP, page, SETTINGS_LEVEL_USER);
        auto sheet = std::make_unique<CUserSetupDlg>(m_app->GetMainFrame(), 0);
        sheet->Create();
        return sheet;
    }
    template <typename Control>
    static Control* Item(CUserSetupDlg& sheet, int id) {
        // Controls are named by their id in decimal. The result is null if the active page has no
        // such control of that type, so the page that holds it must be open.
        return sheet.GetPage(sheet.GetActiveIndex())->findChild<Control*>(QString::number(id));
    }
    static void Type(CSpinEdit& field, const char* text) {
        // setText clears the modified mark, which is put back so the text counts as typed.
        field.setText(text);
        field.setModified(true);
    }
    static std::string Text(int section, int key) {
        CCharString text;
        g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
        return text.GetString();
    }
    // Clicks the page's control as a user would.
    static void Click(CUserSetupDlg& sheet, int id) { Item<QAbstractButton>(sheet, id)->click(); }
    static int Int(int section, int key) {
        int value = -1;
        g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
        return value;
    }
};

TEST_F(UserSetupTest, TheMarkerColourIsReadInAnyOrderAndTakesEffectAtOnce) {
    for (const char* stored : {"10r,200g,30b", "30b,10r,200g"}) {
        g_Settings->SetString(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, CCharString(stored),
                              SETTINGS_LEVEL_USER);
        // Cleared so that the colour found after ApplyAll is known to come from this sheet.
        CTesvikView::SetMarkerColour(0);
        auto sheet = OpenSheet(GENERAL);
        auto* colour = Item<CColorCombo>(*sheet, CGeneralPage::COLOUR_ID);
        ASSERT_NE(colour, nullptr);
        // Red is the lowest byte, then green, then blue: 10 + 51200 + 1966080 = 2017290, the
        // figure checked below.
        EXPECT_EQ(colour->GetColor(), 10u + 200u * 256u + 30u * 65536u) << stored;
        ASSERT_TRUE(sheet->ApplyAll());
        EXPECT_EQ(CTesvikView::GetMarkerColour(), 2017290) << stored;
        // Whichever of the two orders was read, the colour is written back as red, green, blue.
        EXPECT_EQ(Text(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR), "10r,200g,30b") << stored;
    }
}

TEST_F(UserSetupTest, TheParagraphCacheIsShownAFifthAndStoredFiveTimes) {
    g_Settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT, 100, SETTINGS_LEVEL_USER);
    auto sheet = OpenSheet(GENERAL);
    auto* cache = Item<CSpinEdit>(*sheet, CGeneralPage::CACHE_ID);
    // 100 is shown as 100 / 5 = 20, and 21 typed is stored as 21 * 5 = 105.
    EXPECT_EQ(cache->text(), "20");
    Type(*cache, "21");
    ASSERT_TRUE(sheet->ApplyAll());
    EXPECT_EQ(Int(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT), 105);
}

TEST_F(UserSetupTest, TablesMayHoldNoMoreCellsThanTheLimit) {
    g_Settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_MAX_CELLS, 10000, SETTINGS_LEVEL_USER);
    struct Case {
        const char* rows;
        const char* columns;
        bool accepted;
    };
    // 101 by 100 is 10100 cells and refused; 100 by 100 is exactly 10000 and allowed. The refused
    // case comes first, because its check expects the row setting still at 10, which the accepted
    // one changes to 100.
    for (const Case& c : {Case{"101", "100", false}, Case{"100", "100", true}}) {
        m_presenter->m_shown.clear();
        auto sheet = OpenSheet(EDIT);
        Type(*Item<CSpinEdit>(*sheet, CEditPage::ROWS_ID), c.rows);
        Type(*Item<CSpinEdit>(*sheet, CEditPage::COLUMNS_ID), c.columns);
        EXPECT_EQ(sheet->ApplyAll(), c.accepted) << c.rows;
        if (c.accepted) {
            EXPECT_TRUE(Shown().empty());
            EXPECT_EQ(Int(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS), 100);
            EXPECT_EQ(Int(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_COLUMNS), 100);
        } else {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], FormatResString(MSG_TOO_MANY_CELLS, 10000).GetString());
            EXPECT_EQ(Int(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS), 10);
        }
    }
}

TEST_F(UserSetupTest, FrameWidthsBelowTheMinimumAreRefused) {
    g_Settings->SetString(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS, CCharString("i,72pt,72pt,0pt"),
                          SETTINGS_LEVEL_USER);
    struct Case {
        const char* width;
        bool accepted;
    };
    // 1584 points is 22 inches. The width of 1 comes last because the record read after the loop
    // must hold it.
    for (const Case& c : {Case{"0.95", false}, Case{"1584", true}, Case{"1", true}}) {
        m_presenter->m_shown.clear();
        auto sheet = OpenSheet(FRAME);
        auto* width = Item<CSpinEdit>(*sheet, CPFramePage::WIDTH_ID);
        ASSERT_NE(width, nullptr);
        EXPECT_EQ(width->GetMode(), UNIT_POINT);
        Type(*width, c.width);
        EXPECT_EQ(sheet->ApplyAll(), c.accepted) << c.width;
        EXPECT_EQ(Shown().size(), c.accepted ? 0u : 1u) << c.width;
        if (!c.accepted) {
            EXPECT_NE(Shown()[0].find("Width"), std::string::npos) << Shown()[0];
        }
    }
    CFrameDefaultsRecord record;
    record.Load(g_Settings.get());
    // The record counts in twentieths of a point, so a width of 1 point is 20.
    EXPECT_EQ(record.GetWidth(), 20);
}

// Every value of the mathematics page, and what its three dialogs chose, is stored on OK and shown again; Cancel
// stores nothing, and OK with nothing changed writes no mode-key choice (a stored value no button stands for stays).
TEST_F(UserSetupTest, TheMathematicsPageStoresWhatIsSetAndShowsItAgain) {
    g_Settings->SetInt(SECTION_INPUT, KEY_INPUT_TEXT_KEY, 5, SETTINGS_LEVEL_USER);
    struct Stored {
        int section, key, value;
    };
    const Stored chosen[] = {{SECTION_MATH, KEY_MATH_EDITING, 1},
                             {SECTION_MATH, KEY_MATH_OPERATOR_SPACE, 720},
                             {SECTION_MATH, KEY_MATH_OPERATOR_SPACE_UNIT, UNIT_CENTIMETRE},
                             {SECTION_INPUT, KEY_INPUT_SMART_SPACE_MATH, 2},
                             {SECTION_INPUT, KEY_INPUT_SMART_SPACE_TOGGLES, 1},
                             {SECTION_INPUT, KEY_INPUT_TEXT_KEY, 3},
                             {SECTION_INPUT, KEY_INPUT_MATH_KEY, 2},
                             {SECTION_INPUT, KEY_INPUT_INSERT_KEY, 2},
                             {SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_BAR, 2},
                             {SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_SIZE, 1},
                             {SECTION_RADICAL_DEFAULTS, KEY_RADICAL_DEFAULTS_RADICAL_KIND, 1},
                             {SECTION_MATH, KEY_MATH_LIMITS_PLACEMENT, 2},
                             {SECTION_MATH_NAMES, KEY_MATH_NAMES_ADD_NAMES, 0}};
    // The values are taken before a sheet is opened, and after the cancelled round the store must
    // still give exactly these.
    std::vector<int> before;
    for (const Stored& s : chosen)
        before.push_back(Int(s.section, s.key));
    // Index 5 is the row of the text key in the list above, so this moves with the rows.
    ASSERT_EQ(before[5], 5);
    // The dialogs of the three buttons, answered by a user who picks the last choices.
    m_answer = [](QDialog& dialog) {
        if (dynamic_cast<CFractionDlg*>(&dialog)) {
            // Offsets from the first button of a group equal the values expected in the store: bar
            // 2, size 1 and, further down, limits 2.
            dialog.findChild<QRadioButton*>(QString::number(CFractionDlg::BAR_FIRST_ID + 2))->click();
            dialog.findChild<QRadioButton*>(QString::number(CFractionDlg::SIZE_FIRST_ID + 1))->click();
        } else if (dynamic_cast<CRadicalDlg*>(&dialog)) {
            dialog.findChild<CTilePicker*>(QString::number(CRadicalDlg::PICKER_ID))->Select(1, false);
        } else if (dynamic_cast<CMathNameOptionsDlg*>(&dialog)) {
            dialog.findChild<QRadioButton*>(QString::number(CMathNameOptionsDlg::LIMITS_FIRST_ID + 2))->click();
            dialog.findChild<QCheckBox*>(QString::number(CMathNameOptionsDlg::ADD_NAMES_ID))->setChecked(false);
        }
        return PressOk(dialog);
    };
    const auto setEverything = [](CUserSetupDlg& sheet) {
        Click(sheet, CMathPage::MATH_EDITING_ID);
        auto* unit = Item<QComboBox>(sheet, CMathPage::UNIT_ID);
        // The list position is the unit's value less one. setCurrentIndex does not emit activated,
        // which Qt keeps for a choice by the user, so it is emitted by hand.
        unit->setCurrentIndex(UNIT_CENTIMETRE - 1);
        Q_EMIT unit->activated(UNIT_CENTIMETRE - 1);
        // Typed after the unit is set, so it is read as centimetres: 1.27 is half an inch, 36
        // points, stored as 720 twentieths of a point.
        Type(*Item<CSpinEdit>(sheet, CMathPage::LENGTH_ID), "1.27");
        // The named ids are turned into int, since a braced list of mixed types gives the loop no
        // common type. The last three clicks open dialogs, answered by the callback above.
        for (int id : {6086, 6076, 6079, 6082, int{CMathPage::TOGGLES_ID}, int{CMathPage::FRACTION_ID},
                       int{CMathPage::RADICAL_ID}, int{CMathPage::MATH_NAMES_ID}})
            Click(sheet, id);
    };
    {
        auto sheet = OpenSheet(MATH);
        setEverything(*sheet);
        // One run for each of the three dialogs. They ended with OK, but what they chose waits for
        // the sheet and is dropped with it.
        EXPECT_EQ(m_runs, 3);
        sheet->reject();
        for (size_t n = 0; n < std::size(chosen); ++n)
            EXPECT_EQ(Int(chosen[n].section, chosen[n].key), before[n]) << "cancelled " << chosen[n].key;
    }
    {
        auto sheet = OpenSheet(MATH);
        ASSERT_TRUE(sheet->ApplyAll());
        EXPECT_EQ(Int(SECTION_INPUT, KEY_INPUT_TEXT_KEY), 5);
    }
    {
        auto sheet = OpenSheet(MATH);
        setEverything(*sheet);
        ASSERT_TRUE(sheet->ApplyAll());
    }
    for (const Stored& s : chosen)
        EXPECT_EQ(Int(s.section, s.key), s.value) << s.key;
    EXPECT_TRUE(g_Option850);
    auto sheet = OpenSheet(MATH);
    EXPECT_TRUE(Item<QCheckBox>(*sheet, CMathPage::MATH_EDITING_ID)->isChecked());
    EXPECT_TRUE(Item<QCheckBox>(*sheet, CMathPage::TOGGLES_ID)->isChecked());
    EXPECT_EQ(Item<QComboBox>(*sheet, CMathPage::UNIT_ID)->currentIndex(), UNIT_CENTIMETRE - 1);
    EXPECT_EQ(Item<CSpinEdit>(*sheet, CMathPage::LENGTH_ID)->text(), "1.27");
    for (int id : {6086, 6076, 6079, 6082})
        EXPECT_TRUE(Item<QRadioButton>(*sheet, id)->isChecked()) << id;
}

class UserSetupShellsTest : public UserSetupTest {
protected:
    void SetUp() override {
        UserSetupTest::SetUp();
        // The files are empty because the tests go by their names and folders alone.
        for (const char* shell :
             {"shells/Articles/a.shl", "shells/Articles/more/b.shl", "shells/Books/c.shl", "shells/top.shl"})
            WriteFile(shell, "");
        // Holds no shell, so it gets no row in the folder list, where Standard follows Books
        // directly; a later test makes it the shells folder.
        std::filesystem::create_directories(Path("shells/Empty"));
        g_Settings->SetString(SECTION_SHELLS, KEY_SHELLS_SHELL_FOLDER, CCharString(Path("shells").c_str()),
                              SETTINGS_LEVEL_USER);
    }
    static QString Selected(CUserSetupDlg& sheet, int id) {
        const QListWidgetItem* item = Item<QListWidget>(sheet, id)->currentItem();
        return item ? item->text() : QString();
    }
};

// The default shell is shown by its folder and name; the one chosen is stored relative to the shells folder without
// extension, and Cancel keeps the one there was.
TEST_F(UserSetupShellsTest, TheDefaultShellChosenIsStoredAndShownAgain) {
    struct Case {
        const char* stored;
        const char* folder;
        const char* shell;
        // Rows to pick, counted from 0. In the second case row 0 is Articles and row 1 within it
        // more/b; in the last, row 2 is Standard and row 0 within it top.
        int folderRow, shellRow;
        bool ok;
        const char* after;
    };
    // The folders in name order: Articles (a, more/b), Books (c), and the shells folder's own as Standard (top).
    for (const Case& c :
         {Case{"Books/c", "Books", "c", 0, 1, false, "Books/c"},
          Case{"books/C", "Books", "c", 0, 1, true, "Articles/more/b"},
          Case{"top", "Standard", "top", 1, 0, true, "Books/c"}, Case{"Gone/x", "Articles", "a", 2, 0, true, "top"}}) {
        // Books/c is also found when spelled books/C, and Gone/x, which names no folder here,
        // falls back to the first folder and its first shell, Articles and a.
        g_Settings->SetString(SECTION_SHELLS, KEY_SHELLS_DEFAULT_SHELL, CCharString(c.stored), SETTINGS_LEVEL_USER);
        auto sheet = OpenSheet(SHELLS);
        EXPECT_EQ(Selected(*sheet, CStylePage::FOLDERS_ID), c.folder) << c.stored;
        EXPECT_EQ(Selected(*sheet, CStylePage::SHELLS_ID), c.shell) << c.stored;
        // The folder is chosen first, because the shell rows belong to the current folder.
        Item<QListWidget>(*sheet, CStylePage::FOLDERS_ID)->setCurrentRow(c.folderRow);
        Item<QListWidget>(*sheet, CStylePage::SHELLS_ID)->setCurrentRow(c.shellRow);
        if (c.ok)
            ASSERT_TRUE(sheet->ApplyAll());
        else
            sheet->reject();
        EXPECT_EQ(Text(SECTION_SHELLS, KEY_SHELLS_DEFAULT_SHELL), c.ok ? c.after : c.stored) << c.stored;
    }
}

// Every page's controls lie inside the page and beside each other, a number field's spin control included.
TEST_F(UserSetupShellsTest, EveryPagesControlsLieInsideThePageAndOverlapNoOther) {
    g_Settings->SetString(SECTION_SHELLS, KEY_SHELLS_DEFAULT_SHELL, CCharString("top"), SETTINGS_LEVEL_USER);
    auto sheet = OpenSheet(GENERAL);
    sheet->show();
    auto* tabs = sheet->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int page = 0; page < sheet->GetPageCount(); ++page) {
        tabs->setCurrentIndex(page);
        // A window system grows the sheet to the page made; the offscreen one leaves that to the test.
        QCoreApplication::processEvents();
        sheet->adjustSize();
        // The new size reaches the controls through events, so these run before places are
        // measured.
        QCoreApplication::processEvents();
        ASSERT_EQ(sheet->GetActiveIndex(), page);
        // Compared with an empty list instead of counted, so a failure prints the entries found.
        EXPECT_EQ(MisplacedControls(*sheet->GetPage(page)), std::vector<std::string>{})
            << sheet->GetPage(page)->GetCaption().toStdString();
    }
    sheet->reject();
}

// A shells folder without shells is reported and the sheet ends unapplied; the next sheet opens on its first page.
TEST_F(UserSetupShellsTest, WithoutShellsTheSheetEnds) {
    g_Settings->SetString(SECTION_SHELLS, KEY_SHELLS_SHELL_FOLDER, CCharString(Path("shells/Empty").c_str()),
                          SETTINGS_LEVEL_USER);
    auto sheet = OpenSheet(SHELLS);
    sheet->show();
    Settle();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    ASSERT_EQ(Shown().size(), 1u);
    // The message gives the folder with a slash at its end, which the setting does not have.
    EXPECT_EQ(Shown()[0],
              FormatResString(MSG_NO_SHELL_FILES, ".shl", (Path("shells/Empty") + "/").c_str()).GetString());
    // The stored page went from the shells page back to the first; otherwise the next sheet would
    // open on shells and end again.
    EXPECT_EQ(Int(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_SETUP), GENERAL);
}

// How new pictures are shown, where they stand and what is printed of them is stored on OK and shown again (each
// box both ways); the option word takes effect at once; Cancel stores nothing.
TEST_F(UserSetupTest, ThePicturesPageStoresItsChoicesAndShowsThemAgain) {
    struct Case {
        int display, kind;
        bool boxes[4], floats[4];
        int options;
    };
    const auto read = [] {
        // Both settings are joined into one text, so a single comparison shows a change in either.
        return Text(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS) + "|" + Text(SECTION_GRAPHICS, KEY_GRAPHICS_OPTIONS);
    };
    const auto set = [](CUserSetupDlg& sheet, const Case& c) {
        Click(sheet, c.display);
        Click(sheet, c.kind);
        for (int n = 0; n < 4; ++n) {
            // The ids of the four boxes and of the four floats run on from the first. setChecked
            // gives the wanted state whatever the sheet opened with, where a click would depend on
            // it.
            Item<QCheckBox>(sheet, CPFramePage::ASPECT_ID + n)->setChecked(c.boxes[n]);
            Item<QCheckBox>(sheet, CPFramePage::FIRST_FLOAT_ID + n)->setChecked(c.floats[n]);
        }
    };
    // The second case has the opposite of the first in each of the eight boxes, so both states are
    // stored and shown once. The option words are 13 and 3.
    const Case cases[] = {{6146, 6151, {true, true, true, false}, {true, false, false, false}, 0x1 | 0x4 | 0x8},
                          {6144, 6149, {false, false, false, true}, {false, true, true, true}, 0x3}};
    const std::string before = read();
    {
        auto sheet = OpenSheet(FRAME);
        set(*sheet, cases[0]);
        sheet->reject();
        EXPECT_EQ(read(), before);
    }
    for (const Case& c : cases) {
        {
            auto sheet = OpenSheet(FRAME);
            set(*sheet, c);
            ASSERT_TRUE(sheet->ApplyAll());
        }
        EXPECT_EQ(m_app->GetGraphicsManager()->GetOptionFlags(), c.options) << c.display;
        auto sheet = OpenSheet(FRAME);
        EXPECT_TRUE(Item<QRadioButton>(*sheet, c.display)->isChecked()) << c.display;
        EXPECT_TRUE(Item<QRadioButton>(*sheet, c.kind)->isChecked()) << c.kind;
        // The kind decides which part can be used: the floats with 6151, the offset with 6149.
        EXPECT_EQ(Item<QWidget>(*sheet, CPFramePage::FLOATS_ID)->isEnabled(), c.kind == 6151);
        EXPECT_EQ(Item<CSpinEdit>(*sheet, CPFramePage::OFFSET_ID)->isEnabled(), c.kind == 6149);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(Item<QCheckBox>(*sheet, CPFramePage::ASPECT_ID + n)->isChecked(), c.boxes[n]) << n;
            EXPECT_EQ(Item<QCheckBox>(*sheet, CPFramePage::FIRST_FLOAT_ID + n)->isChecked(), c.floats[n]) << n;
        }
    }
}

// The key map's request for the program options opens the same sheet as Tools > User Setup: Cancel there stores
// nothing, OK stores what was chosen.
TEST_F(UserSetupTest, TheUserSetupRequestOpensTheSheet) {
    CTesvikView* view = OpenView("alpha");
    ASSERT_NE(view, nullptr);
    // This sheet is opened by the program and not by OpenSheet, so the page that holds the box is
    // stored by hand.
    g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_SETUP, FRAME, SETTINGS_LEVEL_USER);
    const auto read = [] { return Text(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS); };
    const std::string before = read();
    for (const bool ok : {false, true}) {
        bool shown = false;
        m_answer = [&shown, ok](QDialog& dialog) {
            auto* sheet = dynamic_cast<CUserSetupDlg*>(&dialog);
            shown = sheet != nullptr;
            if (!sheet)
                return static_cast<int>(QDialog::Rejected);
            // A toggle differs from the stored state in both rounds, since the cancelled first
            // round leaves it as it was.
            Item<QCheckBox>(*sheet, CPFramePage::ASPECT_ID)->toggle();
            return ok ? PressOk(dialog) : static_cast<int>(QDialog::Rejected);
        };
        CCommandMessage request(169, view->GetDocumentEngine());
        request.SetUnsigned(0, 1);
        // The call returns after the dialog was answered, so shown is settled when it is checked.
        EXPECT_TRUE(view->ExecuteRequest(request));
        EXPECT_TRUE(shown) << ok;
        if (ok)
            EXPECT_NE(read(), before) << "OK stores the choice";
        else
            EXPECT_EQ(read(), before) << "Cancel stores nothing";
    }
}

// The file types Open and Save start with are stored by name, shown again, and kept by Cancel.
TEST_F(UserSetupTest, TheFilesPageStoresTheFileTypesChosen) {
    const int keys[2] = {KEY_DOCUMENT_FILES_OPEN_TYPE, KEY_DOCUMENT_FILES_SAVE_TYPE};
    for (int n = 0; n < 2; ++n) {
        // A name that no entry has, so the list starts at its first entry, as the choice below
        // expects.
        g_Settings->SetString(SECTION_DOCUMENT_FILES, keys[n], CCharString("no such type"), SETTINGS_LEVEL_USER);
        CFileTypeList& types = n == 0 ? m_app->GetOpenTypes() : m_app->GetSaveTypes();
        // Makes sure the list has a second entry; with one alone, choosing the last would change
        // nothing.
        types.AddEntry(CFileTypeEntry("Older document,T,article.so,IO,latex,.ltx", 0), false);
    }
    const auto choose = [](CUserSetupDlg& sheet, int n) {
        auto* combo = Item<QComboBox>(sheet, CFilesPage::OPEN_TYPE_ID + n);
        EXPECT_EQ(combo->currentIndex(), 0);
        combo->setCurrentIndex(combo->count() - 1);
        // Emitted by hand, because setCurrentIndex does not signal a user's choice.
        Q_EMIT combo->activated(combo->count() - 1);
        return combo->currentText();
    };
    {
        auto sheet = OpenSheet(FILES);
        choose(*sheet, 0);
        choose(*sheet, 1);
        sheet->reject();
    }
    EXPECT_EQ(Text(SECTION_DOCUMENT_FILES, keys[0]), "no such type");
    QString chosen[2];
    {
        auto sheet = OpenSheet(FILES);
        for (int n = 0; n < 2; ++n) {
            ASSERT_GE(Item<QComboBox>(*sheet, CFilesPage::OPEN_TYPE_ID + n)->count(), 2) << n;
            chosen[n] = choose(*sheet, n);
        }
        ASSERT_TRUE(sheet->ApplyAll());
    }
    auto sheet = OpenSheet(FILES);
    for (int n = 0; n < 2; ++n) {
        // What is stored is the text before the first parenthesis, trimmed of spaces, and not the
        // whole line of the list.
        EXPECT_EQ(Text(SECTION_DOCUMENT_FILES, keys[n]), chosen[n].section('(', 0, 0).trimmed().toStdString());
        EXPECT_EQ(Item<QComboBox>(*sheet, CFilesPage::OPEN_TYPE_ID + n)->currentText(), chosen[n]);
    }
}

// The folder list has a line for each folder the program keeps, the help index's among them.
TEST_F(UserSetupTest, TheFilesPageListsEveryFolder) {
    g_Settings->SetString(SECTION_HELP_FILES, KEY_HELP_FILES_INDEX_FOLDER, CCharString("/usr/share/help"),
                          SETTINGS_LEVEL_USER);
    auto sheet = OpenSheet(FILES);
    const auto* folders = Item<QListWidget>(*sheet, CFilesPage::FOLDERS_ID);
    ASSERT_EQ(folders->count(), 8);
    // Row 6 is the seventh of the eight lines; a tab parts the folder's label from its path.
    EXPECT_EQ(folders->item(6)->text(), ResText(STRING_FOLDER_HELP_INDEX) + "\t/usr/share/help");
}

} // namespace
