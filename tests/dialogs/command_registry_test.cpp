#include "dialogs_fixture.h"

#include "app/dialog_registry.h"
#include "app/document_dialog_keys.h"
#include "app/main_frame.h"
#include "app/program_resources.h"
#include "dialogs/dialog_folders.h"
#include "editing/range_compute.h"
#include "platform/resources/resource_pictures.h"
#include "view/command_registry.h"
#include "view/menu_command_set.h"
#include "view/object_dialog_keys.h"
#include "view/view_dialog_keys.h"

#include <QAction>
#include <QMenu>
#include <string>

namespace {

class CommandRegistryTest : public AnsweredDialogsTest {
protected:
    // Every entry of the menu and its submenus finds its row: the stop the row names runs it, or nobody does and
    // the row names why the entry is greyed, as it shows: the work is not built yet, or not installed in the view
    // (a dialog the program does not have yet).
    void CheckEntries(const QMenu& menu, const std::string& path) {
        CCommandRoute& route = m_app->GetCommandRoute();
        for (const QAction* entry : menu.actions()) {
            if (entry->isSeparator())
                continue;
            const std::string name = path + " > " + entry->text().toStdString();
            if (entry->menu()) {
                CheckEntries(*entry->menu(), name);
                continue;
            }
            const unsigned id = entry->data().toUInt();
            const CCommandRow* row = FindCommandRow(id);
            ASSERT_NE(row, nullptr) << name << " (" << id << ") has no row";
            ASSERT_NE(CommandName(id), nullptr) << name;
            ++m_entries;
            if (route.IsHandled(id)) {
                const CCommandTarget* runner = route.GetTarget(row->runner);
                EXPECT_TRUE(runner != nullptr && runner->HasHandler(id))
                    << name << " (" << CommandName(id) << ") is run by another stop than its row's";
                continue;
            }
            const bool notInstalled = !IsCommandAvailable(*row, m_view->GetMenuCommands());
            EXPECT_TRUE(row->greyed != nullptr || notInstalled)
                << name << " (" << CommandName(id) << ") is run by nobody, for no reason";
            EXPECT_FALSE(route.QueryState(id).m_enabled) << name << " is greyed, yet enabled";
        }
    }
    CTesvikView* m_view = nullptr;
    int m_entries = 0;
};

} // namespace

TEST_F(CommandRegistryTest, EveryEntryOfEveryMenuFindsItsRowAndItsRunnerOrWhyItIsGreyed) {
    m_view = OpenView("Some text $x+1$.");
    ASSERT_NE(m_view, nullptr);
    for (const unsigned menu : {CMainFrame::MENU_NO_DOCUMENT, CMainFrame::MENU_DOCUMENT, CMainFrame::MENU_COMPUTE,
                                CMainFrame::MENU_COMPUTE_EXTRA, CMainFrame::MENU_COMPUTE_ENGINE_4,
                                CMainFrame::MENU_COMPUTE_ENGINE_4_EXTRA, CMainFrame::MENU_TYPESET}) {
        QMenu loaded;
        ASSERT_TRUE(LoadResourceMenu(GetResourceModule(), menu, loaded)) << menu;
        CheckEntries(loaded, "menu " + std::to_string(menu));
    }
    EXPECT_GT(m_entries, 400);
}

TEST(CommandRegistry, RowsStandByNumberOnceEachWithTheirNames) {
    unsigned last = 0;
    for (const CCommandRow& row : CommandRows()) {
        EXPECT_GT(row.id, last) << "rows by number, each once";
        last = row.id;
        EXPECT_NE(CommandName(row.id), nullptr) << row.id;
        EXPECT_EQ(FindCommandRow(row.id), &row);
        // A command the view runs has its work, or names why nobody runs it.
        if (row.runner == CCommandRoute::STOP_VIEW && row.handler == nullptr && row.greyed == nullptr) {
            EXPECT_GE(row.id, unsigned{ID_PANEL_GREEK}) << CommandName(row.id) << ": the symbol panels bind theirs";
        }
    }
    EXPECT_EQ(std::string(CommandName(ID_EXPORT_PICTURE)), "ID_EXPORT_PICTURE");
    EXPECT_EQ(FindCommandRow(1), nullptr);
    EXPECT_EQ(CommandName(1), nullptr);
}

TEST(DialogRegistry, EveryFolderRegistersItsDialogsOnceEachUnderItsKey) {
    CDialogRegistry dialogs;
    EXPECT_TRUE(RegisterDialogs(dialogs));
    EXPECT_FALSE(RegisterDialogs(dialogs)) << "one key, one dialog";
    // Two dialogs of one command stand apart; a family key finds its dialog under each command it serves.
    EXPECT_NE(dialogs.Find<SpellOptionsDialog>(), nullptr);
    EXPECT_NE(dialogs.Find<SpellWordDialog>(), nullptr);
    EXPECT_NE(dialogs.Find<TypesetCommand>(ID_TYPESET_COMPILE), nullptr);
    EXPECT_NE(dialogs.Find<ComputeCommand>(ID_COMPUTE_FILL_MATRIX), nullptr);
    EXPECT_EQ(dialogs.Find<ComputeCommand>(ID_DOC_COMPUTE_SETTINGS), nullptr) << "the settings sheet is its own key";
    EXPECT_NE(dialogs.Find<ComputeRequest>(REQUEST_DEFINE), nullptr);
    EXPECT_EQ(dialogs.Find<ComputeRequest>(REQUEST_DEFINE + 1), nullptr);
    // The TeX field's panel and viewer serve one request under keys of their own; an empty opener is not a dialog.
    EXPECT_NE(dialogs.Find<TexCommandDialog>(), nullptr);
    EXPECT_NE(dialogs.Find<TexCommandViewer>(), nullptr);
    CDialogRegistry empty;
    EXPECT_FALSE(empty.Register<TexCommandDialog>(ModelessDialogMaker()));
    EXPECT_EQ(empty.Find<TexCommandDialog>(), nullptr);
}
