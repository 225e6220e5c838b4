#include <QApplication>
#include <QLabel>

// Shows one top-level window with a child until it is ended.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("started program"));
    window.resize(200, 80);
    window.show();
    return application.exec();
}
