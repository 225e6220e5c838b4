#include "app/startup_window.h"

#include "app/program_resources.h"
#include "platform/resources/resource_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

CStartupWnd::CStartupWnd(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {}

bool CStartupWnd::Create() {
    const QPixmap picture = ResourceImage(GetResourceModule(), IDB_STARTUP);
    if (picture.isNull())
        return false;
    resize(picture.size());
    // Centred on the screen: the main window is still hidden.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    return true;
}

void CStartupWnd::paintEvent(QPaintEvent*) {
    // The picture is loaded again for each paint and the window follows its size, whatever size it was given.
    const QPixmap picture = ResourceImage(GetResourceModule(), IDB_STARTUP);
    if (picture.isNull())
        return;
    if (size() != picture.size())
        resize(picture.size());
    QPainter(this).drawPixmap(0, 0, picture);
}
