#include "mupad_giac_server.h"

#include "app/tesvik_app.h"
#include "automation/automation_factory.h"
#include "automation/automation_server.h"
#include "dialogs/dialog_folders.h"
#include "view/cached_picture.h"
#include "view/document_view_factory.h"
#include "view/frame_file_items.h"
#include "view/image_cache.h"

#include <QCoreApplication>
#include <memory>

// The application object runs the program: start-up, the event loop, the end. A start-up that stops early (another
// instance took the documents, registration only, no resource library) still frees what it made.
int main(int argc, char** argv) {
    CTesvikApp app(argc, argv);
    // The pictures of buttons, links and fields share their images through the cache while the program runs.
    g_ImageCache = std::make_unique<CImageCache>();
    app.SetPictureMaker(&CCachedPicture::Make);
    app.SetViewFactory(MakeDocumentViewFactory(app));
    // Pictures and other programs' files in frames are redrawn when rewritten.
    app.SetPictureFileWatch(FrameFileItems::Watch);
    RegisterDialogs(app.GetDialogs());
    // The MuPAD engine's server runs its Giac child from beside the program.
    RegisterGiacMupadServer(QCoreApplication::applicationDirPath().toStdString() + "/tesvik-giac");
    if (!app.InitInstance()) {
        const int status = app.ExitInstance();
        g_ImageCache.reset();
        return status;
    }
    // Other programs drive the editor over the session bus unless the command line turned that off.
    std::unique_ptr<CAutomationServer> automation;
    if (app.GetStartupOptions().m_oleServer)
        automation = StartAutomationServer(app.GetStartupOptions().m_userControl);
    app.Run();
    const int status = app.ExitInstance();
    g_ImageCache.reset();
    return status;
}
