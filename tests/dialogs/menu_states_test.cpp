#include "dialogs_fixture.h"
#include "menu_states_fixture.h"

#include "app/program_settings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every entry of the menu bar as the program shows it: each popup is opened as the user opens it, so that its
// entries take their states from the command road.
void ListEntries(QMenu& menu, const std::string& path, const std::string& situation, std::vector<std::string>& rows) {
    Q_EMIT menu.aboutToShow();
    for (QAction* entry : menu.actions()) {
        if (entry->isSeparator())
            continue;
        if (entry->menu()) {
            ListEntries(*entry->menu(), path + " > " + entry->text().toStdString(), situation, rows);
            continue;
        }
        // An entry by its command: its text may name a file of the test's folder.
        std::string row = situation + "\t" + path + "\t" + std::to_string(entry->data().toUInt()) + "\t" +
                          (entry->isEnabled() ? "on" : "off");
        if (entry->isCheckable() && entry->isChecked())
            row += " checked";
        rows.push_back(row);
    }
}

class MenuStatesTest : public AnsweredDialogsTest {
protected:
    void AddMenuBar(const std::string& situation) {
        for (QAction* popup : m_app->GetMainFrame()->menuBar()->actions()) {
            if (popup->menu())
                ListEntries(*popup->menu(), popup->text().toStdString(), situation, m_rows);
        }
    }
    std::vector<std::string> m_rows;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

} // namespace

// The menus show the same entries, enabled and checked alike, as the table recorded: without a document, on a
// document with the caret in its text, with a selection (and the compute menu of every command), and on a read-only
// document.
TEST_F(MenuStatesTest, EveryEntryOfEveryMenuShowsTheRecordedState) {
    QApplication::clipboard()->clear();
    AddMenuBar("none");
    CTesvikView* view = OpenView("Some text $x+1$ and more.");
    ASSERT_NE(view, nullptr);
    AddMenuBar("caret");
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    AddMenuBar("selection");
    // The compute menu with every command of the engine.
    for (const auto& [section, key] :
         {std::pair{SECTION_MAPLE, KEY_MAPLE_EXTRA_COMMANDS}, std::pair{SECTION_MU_PAD, KEY_MU_PAD_EXTRA_COMMANDS}})
        g_Settings->SetInt(section, key, 1, SETTINGS_LEVEL_USER);
    m_app->GetMainFrame()->InsertComputeMenu();
    AddMenuBar("every compute command");
    view->GetSource().owner->OnCloseDocument();
    Settle();
    CTesvikView* readOnly = OpenView("Read only text.", "docs/b.tex", true);
    ASSERT_NE(readOnly, nullptr);
    ASSERT_TRUE(readOnly->GetDocument()->IsReadOnly());
    AddMenuBar("read-only");

    const std::vector<std::string> expected = Lines(kRecordedMenuStates);
    std::string differences;
    for (size_t i = 0; i < std::max(expected.size(), m_rows.size()); ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(none)";
        const std::string have = i < m_rows.size() ? m_rows[i] : "(none)";
        if (want != have)
            differences += "row " + std::to_string(i) + ": recorded " + want + ", now " + have + "\n";
    }
    EXPECT_EQ(differences, "");
    if (!differences.empty()) {
        std::string table;
        for (const std::string& row : m_rows)
            table += row + "\n";
        ADD_FAILURE() << "the states now:\n" << table;
    }
}
