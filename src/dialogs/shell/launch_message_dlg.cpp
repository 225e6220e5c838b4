/*
 * Builds a frameless tool window that stays on top, holding one label per line of text; each label
 * is named by its control number, and the window is centred.
 */
#include "dialogs/shell/launch_message_dlg.h"

#include "platform/code_pages/file_name_bytes.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

CLaunchMessageDlg::CLaunchMessageDlg(const CCharString& line1, const CCharString& line2)
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint) {
    auto* layout = new QVBoxLayout(this);
    const std::pair<int, const CCharString*> lines[] = {{LINE1_ID, &line1}, {LINE2_ID, &line2}};
    for (const auto& [id, text] : lines) {
        auto* label = new QLabel(FileNameString(*text), this);
        label->setObjectName(QString::number(id));
        layout->addWidget(label);
    }
    // The size must be settled before the move, which offsets the screen's centre by the centre of
    // rect().
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
