/*
 * Checks that the settings sheets show stored values, refuse bad ones and write the rest to the
 * right place. A test stores its settings, creates the sheet, works the controls found by numeric
 * id and ends with `accept` or `reject`. The user and engine sheets write to `g_Settings`, while
 * the document sheet writes to slots 41 and 42 of a `CPreamble`. The scripted engines keep a log
 * in `m_script`, from which the tests read whether an engine was started, stopped or sent an
 * option. Values and the page to open on have to be stored before the sheet is created, and the
 * engine selected before its sheet is made.
 */
#include "../scripted_session_fixture.h"

#include "app/program_settings.h"
#include "compute/engines/computation_session.h"
#include "dialogs/compute/compute_settings_sheets.h"
#include "dialogs/compute/def_opts_page.h"
#include "dialogs/compute/def_vars_page.h"
#include "dialogs/compute/engine_choice_page.h"
#include "dialogs/compute/engine_settings_pages.h"
#include "foundation/app_services.h"
#include "foundation/command_ids.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"
#include "storage/preamble.h"
#include "support/scripted_cas_engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The settings sheets over the program's computation session whose engines are scripted: Maple (1) and MuPAD (4)
// start unless the script says otherwise.
class ComputeSettingsTest : public ScriptedSessionDialogsTest {
protected:
    // Writes at the user level, whereas `Setting` reads with `SETTINGS_LEVEL_USER_MACHINE`.
    static void SetSetting(int section, int key, int value) {
        g_Settings->SetInt(section, key, value, SETTINGS_LEVEL_USER);
    }
    static int Setting(int section, int key) {
        int value = -1;
        g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
        return value;
    }
    template <class Control>
    static Control* Find(QWidget& parent, int id) {
        // A control that is not found is reported with `ADD_FAILURE`, since an ASSERT cannot be
        // used in a function that returns a value. The null is still returned and the callers use
        // it directly, so a wrong id ends in a crash right after the report.
        auto* control = parent.findChild<Control*>(QString::number(id));
        if (!control)
            ADD_FAILURE() << "no control " << id;
        return control;
    }
    static void Type(QLineEdit* edit, const QString& text) {
        // Selecting first makes the keys replace the old text. Real key events are sent, so the
        // field's input rules apply as they do for a user, unlike with `setText`.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static std::string Raw(const CPreamble& properties, int index) {
        // Gives the slot exactly as it is stored, with "(none)" for a slot that has no text, so
        // tests can tell whether a property was written at all.
        CCharString text;
        if (!properties.GetSlotRawText(index, text))
            return "(none)";
        return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
    }
    // The ids of the radios of the group that are checked.
    static std::vector<int> Checked(QWidget& page, std::initializer_list<int> ids) {
        // The result follows the order of `ids`, so an expected list has to name the radios in
        // that same order.
        std::vector<int> checked;
        for (int id : ids)
            if (Find<QRadioButton>(page, id)->isChecked())
                checked.push_back(id);
        return checked;
    }
    std::string LogFile() const {
        // Asks the traffic log for its own path. A file that cannot be opened reads as empty text,
        // so "" stands for an absent log as well as a cleared one.
        std::ifstream in(
            CTrafficLog::ForProgram(g_Settings.get(), nullptr, m_app.get()).GetPath().GetOsText().GetString(),
            std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The command ids of the compute menu in the menu bar.
    std::vector<unsigned> ComputeMenu() const {
        // Lists the direct items only and does not enter submenus. An item without a command id,
        // such as a separator, appears as 0, and the list is empty if there is no such menu.
        std::vector<unsigned> ids;
        for (const QAction* popup : m_app->GetMainFrame()->menuBar()->actions())
            if (popup->text() == QStringLiteral("&Compute") && popup->menu())
                for (const QAction* item : popup->menu()->actions())
                    ids.push_back(item->data().toUInt());
        return ids;
    }

    // The document's properties. The test framework builds a new fixture object for each test, so
    // they start out empty every time.
    CPreamble m_properties;
};

TEST_F(ComputeSettingsTest, TheDefinitionsPageReadsTwoValuesAsTheDocumentsOwn) {
    // The user's values are both 0, shown as radios 6075 and 6078. The documents below hold 2 and
    // 1, so the two sources can be told apart on the page.
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_RESTORE_DEFINITIONS, 0);
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_SAVE_DEFINITIONS, 0);
    // Slot 42 holds an optional flag, then restore, then save. With flag 0, or with only two
    // values, the document uses its own; with flag 1 it follows the user but keeps its numbers. So
    // "2,1" shows 6078 + 2 = 6080 and 6075 + 1 = 6076, and becomes "1,2,1" when the user's
    // settings are chosen.
    const struct {
        const char* property;
        std::vector<int> shown;
        bool own;
        // What OK stores after the user's settings are chosen.
        const char* afterUser;
    } cases[] = {
        // Restore 2 is radio 6080, save 1 radio 6076.
        {"2,1", {6076, 6080}, true, "1,2,1"},
        {"0,2,1", {6076, 6080}, true, "1,2,1"},
        {"1,2,1", {6075, 6078}, false, "1,2,1"},
        {nullptr, {6075, 6078}, false, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property ? c.property : "none");
        CPreamble properties;
        // Without a property the slot is left unset, and OK must not create one: the last row
        // still expects "(none)".
        if (c.property)
            properties.SetSlot(42, c.property, static_cast<int>(strlen(c.property)), CPreamble::TYPE_RAW);
        SetSetting(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_DOC_COMP_SETTINGS, 1);
        CDocCompSettingsDlg sheet(properties, nullptr);
        sheet.Create();
        QWidget& page = *sheet.GetPage(1);
        EXPECT_EQ(page.objectName(), "6376");
        EXPECT_EQ(Checked(page, {6075, 6076, 6077, 6078, 6079, 6080}), c.shown);
        // Radio 6084 stands for the document's own values and 6083 for the user's. The value
        // radios and their label are enabled only with the first.
        EXPECT_EQ(Find<QRadioButton>(page, 6084)->isChecked(), c.own);
        EXPECT_EQ(Find<QRadioButton>(page, 6075)->isEnabled(), c.own);
        EXPECT_EQ(Find<QLabel>(page, 6096)->isEnabled(), c.own);
        Find<QRadioButton>(page, 6083)->click();
        // The user's values are shown and cannot be changed.
        EXPECT_EQ(Checked(page, {6075, 6076, 6077, 6078, 6079, 6080}), (std::vector<int>{6075, 6078}));
        EXPECT_FALSE(Find<QRadioButton>(page, 6077)->isEnabled());
        sheet.accept();
        EXPECT_EQ(Raw(properties, 42), c.afterUser);
    }
}

TEST_F(ComputeSettingsTest, TheDocumentsOwnValuesComeBackWhenChosenAgainAndAreStored) {
    // The flag 1 makes the document follow the user, yet the numbers 0 and 2 behind it are kept.
    // Choosing the own values brings them back as radios 6078 and 6077.
    m_properties.SetSlot(42, "1,0,2", 5, CPreamble::TYPE_RAW);
    SetSetting(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_DOC_COMP_SETTINGS, 1);
    CDocCompSettingsDlg sheet(m_properties, nullptr);
    sheet.Create();
    QWidget& page = *sheet.GetPage(1);
    Find<QRadioButton>(page, 6084)->click();
    EXPECT_EQ(Checked(page, {6075, 6076, 6077, 6078, 6079, 6080}), (std::vector<int>{6077, 6078}));
    Find<QRadioButton>(page, 6079)->click();
    sheet.accept();
    // Choosing 6079 changes restore from 0 to 1, and the flag turns to 0 because the values are
    // now the document's own. `Parse` counts its values after the flag, so `values[0]` is the
    // restore value.
    EXPECT_EQ(Raw(m_properties, 42), "0,1,2");
    // The session reads the document's value from the same text.
    EXPECT_EQ(CDocumentOptions::Parse(42, CCharString("0,1,2")).values[0], 1);
}

TEST_F(ComputeSettingsTest, DigitsBeyondTheEnginesAreWarnedOnceAndAThresholdAboveTheDigitsIsRefused) {
    SetSetting(SECTION_MAPLE, KEY_MAPLE_COMPUTE_DIGITS, 10);
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_DISPLAY_DIGITS, 10);
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_SCI_NOT_THRESHOLD, 10);
    // The session holds its own copy of the settings, so it has to read them again after they were
    // stored directly.
    m_session->ReadUserSettings();
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    SetSetting(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_COMP_SETTINGS, 0);
    CUserCompSettingsDlg sheet(STRING_USER_COMPUTE_SETTINGS_TITLE, nullptr);
    sheet.Create();
    QWidget& page = *sheet.GetPage(0);
    EXPECT_EQ(page.objectName(), "6372");
    // Twelve digits are more than the ten the engine computes with. The first OK only warns: the
    // sheet stays open and 10 remains stored.
    Type(Find<QLineEdit>(page, 6036), "12");
    sheet.accept();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(
        Shown()[0],
        "The engine computes with 10 digits: digits shown beyond them are not exact. Press OK again to keep them.");
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(Setting(SECTION_COMPUTATION, KEY_COMPUTATION_DISPLAY_DIGITS), 10);
    // The same value confirmed by a second OK goes through without another message, and it reaches
    // both the settings and the running session.
    sheet.accept();
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(Setting(SECTION_COMPUTATION, KEY_COMPUTATION_DISPLAY_DIGITS), 12);
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_DISPLAY_DIGITS, nullptr), 12);
    EXPECT_EQ(Setting(SECTION_COMPUTATION, KEY_COMPUTATION_SCI_NOT_THRESHOLD), 10);

    CUserCompSettingsDlg again(STRING_USER_COMPUTE_SETTINGS_TITLE, nullptr);
    again.Create();
    QWidget& second = *again.GetPage(0);
    // Ten digits no longer exceed the engine's, so the only objection left is the threshold of 20
    // above 10. Unlike the digits, this is a refusal and not a warning to be confirmed.
    Type(Find<QLineEdit>(second, 6036), "10");
    Type(Find<QLineEdit>(second, 6037), "20");
    again.accept();
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1], "The scientific notation threshold cannot be larger than the display digits.");
    EXPECT_NE(again.result(), QDialog::Accepted);
    // A page that refuses to be left keeps the sheet on it.
    again.findChild<QTabWidget*>()->setCurrentIndex(1);
    // Changing the page runs the same check as OK, so the tab springs back to page 0 while the
    // threshold is wrong.
    EXPECT_EQ(again.GetActiveIndex(), 0);
    EXPECT_EQ(Setting(SECTION_COMPUTATION, KEY_COMPUTATION_SCI_NOT_THRESHOLD), 10);
}

TEST_F(ComputeSettingsTest, TheDocumentsVariablesAreItsPropertyAndTheUsersStayUntouched) {
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_DISPLAY_DIGITS, 10);
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_SCI_NOT_THRESHOLD, 10);
    // The user's settings are given fixed values, so the numbers in the document's slot can be
    // traced to what is entered below.
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_IMAGINARY_J, 0);
    SetSetting(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_DOC_COMP_SETTINGS, 0);
    CDocCompSettingsDlg sheet(m_properties, nullptr);
    sheet.Create();
    QWidget& page = *sheet.GetPage(0);
    EXPECT_EQ(page.objectName(), "6373");
    // Without a property the document follows the user's settings.
    EXPECT_TRUE(Find<QRadioButton>(page, 6083)->isChecked());
    EXPECT_FALSE(Find<QLineEdit>(page, 6036)->isEnabled());
    Find<QRadioButton>(page, 6084)->click();
    // Both fields are lowered together. The threshold may not be above the digits, so 4 digits
    // with a threshold of 10 would not fit.
    Type(Find<QLineEdit>(page, 6036), "4");
    Type(Find<QLineEdit>(page, 6037), "4");
    Find<QCheckBox>(page, 6102)->setChecked(true);
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // The leading 0 marks the values as the document's own, followed by the digits and the
    // threshold. The 1 in fifth place comes from check box 6102; the last test leaves that box
    // alone and finds 0 there.
    EXPECT_EQ(Raw(m_properties, 41), "0,4,4,0,1,0,0");
    EXPECT_EQ(Setting(SECTION_COMPUTATION, KEY_COMPUTATION_DISPLAY_DIGITS), 10);
}

TEST_F(ComputeSettingsTest, TheEnginePagesOfMuPADKeepToItsSectionAndWriteOnlyWhatChanged) {
    // The two engines get different digits, 15 and 7, so reading or writing the wrong section
    // would show.
    SetSetting(SECTION_MU_PAD, KEY_MU_PAD_COMPUTE_DIGITS, 15);
    SetSetting(SECTION_MAPLE, KEY_MAPLE_COMPUTE_DIGITS, 7);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    EXPECT_EQ(CMapleSetDlg::CaptionOfActiveEngine(), static_cast<unsigned>(STRING_MUPAD_SETTINGS_TITLE));
    // Every value stored, the sheet's page among them: OK with nothing changed leaves the file as it was.
    for (const auto& [key, value] : {std::pair{KEY_MU_PAD_ODE_SERIES_ORDER, 9}, std::pair{KEY_MU_PAD_ERROR_LEVEL, 2},
                                     std::pair{KEY_MU_PAD_COMMAND_ECHO, 1}, std::pair{KEY_MU_PAD_LOG_FLAGS, 5},
                                     std::pair{KEY_MU_PAD_EXTRA_COMMANDS, 1}})
        SetSetting(SECTION_MU_PAD, key, value);
    SetSetting(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_ENGINE_SETTINGS, 0);
    // The whole file is kept as text, which also catches a value written again in another form or
    // a key added by the sheet. The search for the digits makes sure that the settings have
    // reached the file.
    const std::string stored = ReadFile("config/tesvik/settings.conf");
    ASSERT_NE(stored.find("ComputeDigits=15"), std::string::npos);
    m_script.log.clear();
    {
        CMapleSetDlg sheet(STRING_MUPAD_SETTINGS_TITLE, nullptr);
        sheet.Create();
        EXPECT_EQ(Find<QLineEdit>(*sheet.GetPage(0), 6035)->text(), "15");
        EXPECT_EQ(Find<QLineEdit>(*sheet.GetPage(0), 6038)->text(), "9");
        EXPECT_TRUE(Find<QCheckBox>(*sheet.GetPage(0), 6100)->isChecked());
        // Visits the other page and comes back. The sheet remembers the page last shown, so ending
        // on page 1 would change the file that must stay the same.
        sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
        sheet.findChild<QTabWidget*>()->setCurrentIndex(0);
        sheet.accept();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ReadFile("config/tesvik/settings.conf"), stored);
    // Nothing changed, so the engine must not be sent its options again either.
    EXPECT_TRUE(m_script.Logged("option").empty());

    // Defaults, then OK: beep on errors, no command shown, nothing logged but the kept flag.
    SetSetting(SECTION_MU_PAD, KEY_MU_PAD_ERROR_LEVEL, 3);
    SetSetting(SECTION_MU_PAD, KEY_MU_PAD_COMMAND_ECHO, 2);
    // 0x1b is 0x10 + 0x08 + 0x02 + 0x01. The defaults button clears the lower three bits and has
    // to keep 0x10, which is the value expected after OK.
    SetSetting(SECTION_MU_PAD, KEY_MU_PAD_LOG_FLAGS, 0x1b);
    SetSetting(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_ENGINE_SETTINGS, 1);
    CMapleSetDlg sheet(STRING_MUPAD_SETTINGS_TITLE, nullptr);
    sheet.Create();
    QWidget& page = *sheet.GetPage(1);
    EXPECT_EQ(page.objectName(), "6377");
    EXPECT_TRUE(Find<QRadioButton>(page, 6078)->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(page, 6103)->isChecked());
    Find<QPushButton>(page, 6067)->click();
    // The defaults were set on page 1 and the digits are typed on page 0. A single OK has to write
    // the changes of both pages.
    sheet.findChild<QTabWidget*>()->setCurrentIndex(0);
    Type(Find<QLineEdit>(*sheet.GetPage(0), 6035), "20");
    sheet.accept();
    EXPECT_EQ(Setting(SECTION_MU_PAD, KEY_MU_PAD_ERROR_LEVEL), 1);
    EXPECT_EQ(Setting(SECTION_MU_PAD, KEY_MU_PAD_COMMAND_ECHO), 0);
    EXPECT_EQ(Setting(SECTION_MU_PAD, KEY_MU_PAD_LOG_FLAGS), 0x10);
    EXPECT_EQ(Setting(SECTION_MU_PAD, KEY_MU_PAD_COMPUTE_DIGITS), 20);
    // Maple's digits must not follow a change made while MuPAD is the active engine.
    EXPECT_EQ(Setting(SECTION_MAPLE, KEY_MAPLE_COMPUTE_DIGITS), 7);
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_ERROR_REACTION, nullptr), 1);
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_LOG_FLAGS, nullptr), 0x10);
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_ENGINE_DIGITS, nullptr), 20);
    // The digits reach the engine at once.
    EXPECT_EQ(m_script.Logged("option"), (std::vector<std::string>{"option-b 20"}));
}

TEST_F(ComputeSettingsTest, TheLogButtonsActAtOnceAndClearingStaysWhenTheSheetIsCancelled) {
    // These flags must still be 6 at the end: the buttons switch the running log and do not change
    // the stored setting.
    SetSetting(SECTION_MAPLE, KEY_MAPLE_LOG_FLAGS, 0x06);
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // Starts from a log that is off, so that the on button is enabled and the off button is not.
    m_session->SetTrafficLogOn(false);
    SetSetting(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_ENGINE_SETTINGS, 1);
    CMapleSetDlg sheet(STRING_MAPLE_SETTINGS_TITLE, nullptr);
    sheet.Create();
    QWidget& page = *sheet.GetPage(1);
    auto* on = Find<QPushButton>(page, 6064);
    auto* off = Find<QPushButton>(page, 6065);
    EXPECT_TRUE(on->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    on->click();
    EXPECT_TRUE(m_session->IsTrafficLogOn());
    EXPECT_FALSE(on->isEnabled());
    EXPECT_TRUE(off->isEnabled());
    CByteBuffer command("x");
    ASSERT_TRUE(m_session->Evaluate(command, 1));
    // One evaluation leaves two lines: the command with a semicolon added, and a line that begins
    // with <<.
    EXPECT_EQ(LogFile(), "x;\n<<x\n");
    Find<QPushButton>(page, 6066)->click();
    EXPECT_EQ(LogFile(), "");
    off->click();
    EXPECT_FALSE(m_session->IsTrafficLogOn());
    on->click();
    // Cancel takes back neither the clearing nor the last press of the on button, because both
    // acted when they were pressed.
    sheet.reject();
    EXPECT_EQ(LogFile(), "");
    EXPECT_TRUE(m_session->IsTrafficLogOn());
    EXPECT_EQ(Setting(SECTION_MAPLE, KEY_MAPLE_LOG_FLAGS), 6);
}

TEST_F(ComputeSettingsTest, TheEngineChoiceGoesThroughTheApplicationsEngineChange) {
    ASSERT_NE(OpenView("Some text."), nullptr);
    SetSetting(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE, 1);
    ASSERT_TRUE(m_app->SelectEngine(CCasSession::ENGINE_MAPLE));
    // The entry is a position in the list, not an engine number: 1 is Maple, stored as 1, but 2 is
    // MuPAD, stored as 4, and 0 is no engine. The sheet is told to open on page 2, where the
    // choice stands.
    const auto choose = [](int entry) {
        SetSetting(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_COMP_SETTINGS, 2);
        CUserCompSettingsDlg sheet(STRING_USER_COMPUTE_SETTINGS_TITLE, nullptr);
        sheet.Create();
        QWidget& page = *sheet.GetPage(2);
        EXPECT_EQ(page.objectName(), "6340");
        auto* combo = Find<QComboBox>(page, 6132);
        EXPECT_EQ(combo->count(), 3);
        combo->setCurrentIndex(entry);
        sheet.accept();
    };
    // The stored engine again: written, nothing restarted.
    m_script.log.clear();
    // Choosing the engine that already runs must not disturb it, so the log, emptied just before,
    // has to stay empty.
    choose(1);
    EXPECT_EQ(Setting(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE), 1);
    EXPECT_TRUE(m_script.log.empty());
    EXPECT_EQ(m_session->GetActiveEngine(), CCasSession::ENGINE_MAPLE);
    // None stops the engine and starts none.
    choose(0);
    EXPECT_EQ(m_session->GetActiveEngine(), CCasSession::ENGINE_NONE);
    // The log has not been emptied since the first choice, so the single quit and the absence of a
    // start cover both choices.
    EXPECT_EQ(m_script.Logged("quit").size(), 1u);
    EXPECT_TRUE(m_script.Logged("start").empty());
    EXPECT_EQ(Setting(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE), 0);
    EXPECT_TRUE(Shown().empty());
    // A start that fails is reported and leaves no engine chosen.
    m_script.starts = false;
    // The script now lets no engine start. The failure must be shown, and the stored engine must
    // stay 0 instead of becoming 4, so that the setting agrees with the session.
    choose(2);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].find("The MuPAD engine could not be started"), 0u);
    EXPECT_EQ(Setting(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE), 0);
    EXPECT_EQ(m_session->GetActiveEngine(), CCasSession::ENGINE_NONE);
    m_script.starts = true;
    choose(2);
    EXPECT_EQ(m_session->GetActiveEngine(), CCasSession::ENGINE_MUPAD);
    EXPECT_EQ(Setting(SECTION_COMPUTATION, KEY_COMPUTATION_ENGINE), 4);
}

TEST_F(ComputeSettingsTest, TheMenuChoiceBuildsTheComputeMenuAgain) {
    ASSERT_NE(OpenView("Some text."), nullptr);
    // Stored before the engine is selected, so that the menu is first seen without the extra
    // commands.
    SetSetting(SECTION_MAPLE, KEY_MAPLE_EXTRA_COMMANDS, 0);
    ASSERT_TRUE(m_app->SelectEngine(CCasSession::ENGINE_MAPLE));
    constexpr unsigned kCheckEquality = 7097;
    const std::vector<unsigned> plain = ComputeMenu();
    ASSERT_FALSE(plain.empty());
    // The command has to be absent at first, or finding it later would prove nothing.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), kCheckEquality), 0);
    SetSetting(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_ENGINE_SETTINGS, 0);
    CMapleSetDlg sheet(STRING_MAPLE_SETTINGS_TITLE, nullptr);
    sheet.Create();
    Find<QCheckBox>(*sheet.GetPage(0), 6100)->setChecked(true);
    sheet.accept();
    EXPECT_EQ(Setting(SECTION_MAPLE, KEY_MAPLE_EXTRA_COMMANDS), 1);
    // The ids are copied out of the menu, so the list has to be fetched anew after OK. A count of
    // exactly one also shows that the items were not added a second time.
    const std::vector<unsigned> extra = ComputeMenu();
    EXPECT_EQ(std::count(extra.begin(), extra.end(), kCheckEquality), 1);
}

TEST_F(ComputeSettingsTest, EachSheetReopensOnThePageLastShown) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // The sheets are given as functions because each is needed twice, and the second has to be
    // made after the first has stored its page.
    const struct {
        int key;
        std::function<std::unique_ptr<CZJPropertySheet>()> make;
        int page;
    } cases[] = {
        {KEY_PROPERTY_SHEETS_USER_COMP_SETTINGS,
         [] { return std::make_unique<CUserCompSettingsDlg>(STRING_USER_COMPUTE_SETTINGS_TITLE, nullptr); }, 2},
        {KEY_PROPERTY_SHEETS_DOC_COMP_SETTINGS,
         [this] { return std::make_unique<CDocCompSettingsDlg>(m_properties, nullptr); }, 1},
        {KEY_PROPERTY_SHEETS_ENGINE_SETTINGS,
         [] { return std::make_unique<CMapleSetDlg>(STRING_MAPLE_SETTINGS_TITLE, nullptr); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SetSetting(SECTION_PROPERTY_SHEETS, c.key, 0);
        {
            auto sheet = c.make();
            sheet->Create();
            EXPECT_EQ(sheet->GetActiveIndex(), 0);
            // The target page is never 0, the page stored at the start, so a sheet that ignored
            // the remembered page would fail. Cancelling must store the page too, though it drops
            // the values.
            sheet->findChild<QTabWidget*>()->setCurrentIndex(c.page);
            sheet->reject();
        }
        EXPECT_EQ(Setting(SECTION_PROPERTY_SHEETS, c.key), c.page);
        auto sheet = c.make();
        sheet->Create();
        EXPECT_EQ(sheet->GetActiveIndex(), c.page);
        sheet->reject();
    }
}

TEST_F(ComputeSettingsTest, TheCommandsOpenTheSheetsAndTheDocumentsSheetMarksItModified) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    CCommandRoute& route = m_app->GetCommandRoute();
    // Without an engine the engine's settings and the compute menu's settings are off.
    EXPECT_TRUE(route.QueryState(ID_USER_COMPUTE_SETTINGS).m_enabled);
    EXPECT_FALSE(route.QueryState(ID_ENGINE_SETTINGS).m_enabled);
    ASSERT_TRUE(m_app->SelectEngine(CCasSession::ENGINE_MAPLE));
    EXPECT_TRUE(route.QueryState(ID_ENGINE_SETTINGS).m_enabled);
    EXPECT_TRUE(route.QueryState(ID_DOC_COMPUTE_SETTINGS).m_enabled);
    std::vector<QString> opened;
    // Runs inside `route.Execute` whenever a sheet opens. It records the title, cancels the user's
    // and the engine's sheets and accepts only the document's, so the modified mark can come from
    // that sheet alone.
    SetModalAnswerer([&](QDialog& shown) {
        opened.push_back(shown.windowTitle());
        if (shown.windowTitle() == "Document Computation Settings") {
            auto& sheet = static_cast<CZJPropertySheet&>(shown);
            // The sheet may open on another page than the one with the digits, so page 0 is
            // brought up before anything is typed into it.
            sheet.findChild<QTabWidget*>()->setCurrentIndex(0);
            QWidget& page = *sheet.GetPage(0);
            page.findChild<QRadioButton*>("6084")->click();
            Type(page.findChild<QLineEdit*>("6036"), "4");
            Type(page.findChild<QLineEdit*>("6037"), "4");
            shown.accept();
        } else {
            shown.reject();
        }
        return shown.result();
    });
    CTesvikDoc* document = view->GetSource().owner;
    ASSERT_NE(document, nullptr);
    // Opening the view alone must not count as a change, otherwise the same question after the
    // sheet would say nothing.
    EXPECT_FALSE(document->IsContentModified());
    EXPECT_TRUE(route.Execute(ID_USER_COMPUTE_SETTINGS));
    EXPECT_TRUE(route.Execute(ID_ENGINE_SETTINGS));
    EXPECT_TRUE(route.Execute(ID_DOC_COMPUTE_SETTINGS));
    EXPECT_EQ(opened,
              (std::vector<QString>{"Computation Settings", "Maple Engine Settings", "Document Computation Settings"}));
    EXPECT_EQ(Raw(*document->GetPreamble(), 41), "0,4,4,0,0,0,0");
    EXPECT_TRUE(document->IsContentModified());
    // The session must give the document's value as soon as the sheet is accepted, when asked on
    // behalf of this document.
    EXPECT_EQ(m_session->GetUserSetting(CCasSession::OPTION_DISPLAY_DIGITS, document->GetDocumentHost()), 4);
    // Saved, the document keeps its own options in its file.
    ASSERT_TRUE(document->OnSaveDocument(PathName("docs/a.tex")));
    // The slot is written as a comment line of the TeX file, with the same text as in the
    // preamble.
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("%tesvik-slot 41=0,4,4,0,0,0,0\n", "Some text."));
}

} // namespace
