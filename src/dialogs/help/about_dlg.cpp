#include "dialogs/help/about_dlg.h"

#include "app/application_title.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "dialogs/framework/chooser_run.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(FromAnsi(FormatResString(IDS_ABOUT_CAPTION, APPLICATION_TITLE)));
    auto* layout = new QVBoxLayout(this);
    const std::pair<int, CCharString> lines[] = {{PRODUCT_ID, CCharString(APPLICATION_TITLE)},
                                                 {VERSION_ID, CTesvikApp::GetVersionText()}};
    for (const auto& [id, text] : lines) {
        auto* label = new QLabel(FromAnsi(text), this);
        label->setObjectName(QString::number(id));
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CAboutDlg::Show() {
    QWidget* owner = QApplication::activeWindow();
    CAboutDlg dialog(owner);
    RunChooser(dialog, owner);
}
