#include "../dialogs_fixture.h"

#include "app/main_frame.h"
#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/dialog_frame.h"
#include "dialogs/typeset/latex_print_dlg.h"
#include "foundation/command_ids.h"
#include "platform/resources/resource_pictures.h"
#include "typeset/typeset_request.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTextDocument>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The labels of the widget that show a mnemonic mark as it stands: a text with a single "&" and no control to go
// to ("&&" is a literal ampersand).
std::vector<std::string> BareMnemonicLabels(const QWidget& root) {
    std::vector<std::string> bare;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        QString text = label->text();
        if (!label->isVisibleTo(&root) || Qt::mightBeRichText(text))
            continue;
        text.replace(QStringLiteral("&&"), QString());
        if (text.contains(u'&') && label->buddy() == nullptr)
            bare.push_back(label->text().toStdString());
    }
    return bare;
}

// The commands of the entries that open a dialog ("...") in a menu resource and its submenus.
void MenuDialogCommands(const QMenu& menu, std::vector<std::pair<unsigned, QString>>& commands) {
    for (const QAction* entry : menu.actions()) {
        if (entry->menu())
            MenuDialogCommands(*entry->menu(), commands);
        else if (entry->text().endsWith(QStringLiteral("...")))
            commands.emplace_back(entry->data().toUInt(), entry->text());
    }
}

using DialogLabelsTest = AnsweredDialogsTest;

// Every dialog that an entry of the document's menus opens, modal or beside the document, as a user first sees it.
TEST_F(DialogLabelsTest, NoDialogOfTheMenusShowsAMnemonicMark) {
    CTesvikView* view = OpenView("Some text $x+1$ here.");
    ASSERT_NE(view, nullptr);
    std::vector<std::pair<unsigned, QString>> commands;
    std::vector<std::unique_ptr<QMenu>> menus;
    for (const unsigned id : {CMainFrame::MENU_DOCUMENT, CMainFrame::MENU_TYPESET, CMainFrame::MENU_COMPUTE_EXTRA}) {
        menus.push_back(std::make_unique<QMenu>());
        ASSERT_TRUE(LoadResourceMenu(GetResourceModule(), id, *menus.back())) << id;
        MenuDialogCommands(*menus.back(), commands);
    }
    // File dialogs and the print system's dialogs are the platform's.
    const std::set<unsigned> platformDialogs = {ID_FILE_OPEN, ID_FILE_SAVE_AS, 6481, 6482, 6483, 6484, 6485};
    QString current;
    int checked = 0;
    m_answer = [&](QDialog& dialog) {
        ++checked;
        for (const std::string& label : BareMnemonicLabels(dialog))
            ADD_FAILURE() << current.toStdString() << " (" << dialog.windowTitle().toStdString() << "): " << label;
        return static_cast<int>(QDialog::Rejected);
    };
    for (const auto& [command, text] : commands) {
        if (platformDialogs.count(command) || !m_app->GetCommandRoute().QueryState(command).m_enabled)
            continue;
        current = text;
        QApplication::setActiveWindow(view->window());
        view->setFocus();
        m_app->GetCommandRoute().Execute(command);
        Settle();
        // Closing a frame deletes the top-level windows it owns (a combo's list among them): each is held weakly.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            windows.emplace_back(widget);
        for (const QPointer<QWidget>& widget : windows) {
            auto* frame = dynamic_cast<CDialogFrame*>(widget.data());
            if (frame == nullptr || !frame->isVisible())
                continue;
            ++checked;
            for (const std::string& label : BareMnemonicLabels(*frame))
                ADD_FAILURE() << text.toStdString() << " (" << frame->windowTitle().toStdString() << "): " << label;
            frame->close();
            Settle();
        }
    }
    EXPECT_GT(checked, 10);
}

// The print dialog with every feature offered: its labels name their controls, and no spin control covers another
// item.
TEST_F(DialogLabelsTest, ThePrintDialogsLabelsNameTheirFieldsAndItsSpinControlsCoverNothing) {
    TypesetRequest request;
    request.m_capabilities = TypesetRequest::WANT_PAGE_RANGE | TypesetRequest::WANT_COPIES |
                             TypesetRequest::WANT_REVERSE | TypesetRequest::WANT_COLLATE |
                             TypesetRequest::WANT_PRINT_FILE;
    CLaTeXPrintDlg dialog("LaTeX", request, {"Office", "", ""}, nullptr, {{"Office", "Laser", ""}});
    EXPECT_EQ(BareMnemonicLabels(dialog), std::vector<std::string>());
    dialog.show();
    QCoreApplication::processEvents();
    int spins = 0;
    for (CSpinEdit* edit : dialog.findChildren<CSpinEdit*>()) {
        ++spins;
        const QRect button = edit->GetButton().geometry();
        for (const QObject* child : dialog.children()) {
            const auto* item = qobject_cast<const QWidget*>(child);
            if (item == nullptr || item == edit || item == &edit->GetButton() || !item->isVisible())
                continue;
            EXPECT_FALSE(button.intersects(item->geometry()))
                << edit->objectName().toStdString() << "'s spin control covers " << item->metaObject()->className()
                << " " << item->objectName().toStdString();
        }
    }
    EXPECT_EQ(spins, 4);
}

} // namespace
