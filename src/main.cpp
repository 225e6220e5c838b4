#include "mupad_giac_server.h"

#include "app/tesvik_app.h"
#include "automation/automation_factory.h"
#include "automation/automation_server.h"
#include "dialogs/dialog_folders.h"
#include "view/document_view_factory.h"

#include <QCoreApplication>
#include <memory>

// The application object runs the program: start-up, the event loop, the end. A start-up that stops early (another
// instance took the documents, registration only, no resource library) still frees what it made.
int main(int argc, char** argv) {
    CTesvikApp app(argc, argv);
    app.SetViewFactory(MakeDocumentViewFactory());
    RegisterDialogs(app.GetDialogs());
    // The MuPAD engine's server runs its Giac child from beside the program.
    RegisterGiacMupadServer(QCoreApplication::applicationDirPath().toStdString() + "/tesvik-giac");
    if (!app.InitInstance())
        return app.ExitInstance();
    // Other programs drive the editor over the session bus unless the command line turned that off.
    std::unique_ptr<CAutomationServer> automation;
    if (app.GetStartupOptions().m_oleServer)
        automation = StartAutomationServer(app.GetStartupOptions().m_userControl);
    app.Run();
    return app.ExitInstance();
}
