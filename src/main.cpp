#include "app/application_title.h"
#include "app/command_line.h"
#include "app/desktop_registration.h"
#include "app/resource_library.h"
#include "app/single_instance.h"
#include "foundation/registry_store.h"
#include "foundation/resource_module.h"
#include "platform/clipboard/qt_clipboard.h"
#include "platform/modal/qt_message_box_presenter.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <vector>

// Start-up up to the first window: one instance per user, the resource library, the registration of the program
// ("/R" or "/REGSERVER" register and end).
// The application object and its windows are not there yet: after these steps the program says what it is.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QString::fromLatin1(APPLICATION_TITLE));
    // Qt has taken its own options out of the arguments.
    std::vector<CCharString> tokens;
    for (int i = 1; i < argc; ++i)
        tokens.emplace_back(argv[i]);
    const CStartupOptions options = ReadStartupOptions(tokens);

    CSingleInstance instance;
    if (!CheckSingleInstance(instance, tokens))
        return 0;

    CQtMessageBoxPresenter presenter;
    SetMessageBoxPresenter(&presenter);
    const CCharString programFolder(QFile::encodeName(QApplication::applicationDirPath()).constData());
    const CResourceLocations locations{programFolder, UserSettingsFolder() + "/settings.conf",
                                       programFolder + "/settings.conf"};
    CResourceModule resources;
    if (!LoadResourceLibrary(locations, resources))
        return 1;
    SetResourceModule(&resources);
    CQtClipboard clipboard;

    CRegistration registration;
    registration.m_program = QFile::encodeName(QApplication::applicationFilePath()).constData();
    registration.m_version = TESVIK_VERSION;
    registration.m_settingsFolder = options.m_settingsFolder;
    RegisterDesktopFiles(registration);
    if (options.m_registerOnly)
        return 0;
    std::printf("%s %s\n", APPLICATION_TITLE, TESVIK_VERSION);
    return 0;
}
