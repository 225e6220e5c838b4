/*
 * Fills a described dialog with the application title and version, and runs it over the active
 * window.
 */
#include "dialogs/help/about_dlg.h"

#include "app/application_title.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "dialogs/framework/chooser_run.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

CAboutDlg::CAboutDlg(QWidget* parent) : CDescribedDlg(DESCRIPTION, parent) {
    setWindowTitle(FromAnsi(FormatResString(IDS_ABOUT_CAPTION, APPLICATION_TITLE)));
    GetControl<QLabel>(CONTROL_PRODUCT).setText(FromAnsi(CCharString(APPLICATION_TITLE)));
    GetControl<QLabel>(CONTROL_VERSION).setText(FromAnsi(CTesvikApp::GetVersionText()));
    // Must follow the texts and precede the move, which uses the final size: a 400 by 200 box
    // starts about 200 left of and 100 above the middle.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CAboutDlg::Show() {
    QWidget* owner = QApplication::activeWindow();
    CAboutDlg dialog(owner);
    RunChooser(dialog, owner);
}
